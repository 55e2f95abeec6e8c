// SPDX-License-Identifier: MIT
#ifndef TESSERA_NETWORK_SERVICEANSWERS_P_H
#define TESSERA_NETWORK_SERVICEANSWERS_P_H

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <QtGlobal>

namespace Tessera {

/**
 * What a server's answer is read into, apart from a package: the "Retry-After" and
 * "Last-Modified" headers and the JSON of the serial-numbers query. A server is as
 * untrusted as a package; each reader bounds what it keeps.
 */
namespace ServiceAnswers {

/** The largest JSON answer read: the protocol's answers are a few lines. */
constexpr qint64 maxJsonAnswerSize = 64 * 1024;
/** The longest wait a "Retry-After" may ask for: a server may not silence a pass for longer. */
constexpr qint64 maxRetryAfterSeconds = 24 * 60 * 60;
/** The longest "Last-Modified" kept: it goes back in a header; a date is 29 characters. */
constexpr int maxLastModifiedLength = 128;

/**
 * When a "Retry-After" of @p value allows asking again, seen at @p now: delta-seconds or an
 * HTTP date (IMF-fixdate, RFC 850 or asctime form), no earlier than @p now and no later than
 * a day after it; invalid when the value reads as neither.
 */
QDateTime retryAfter(const QByteArray &value, const QDateTime &now);

/**
 * The instant an HTTP date of @p text names (the three forms HTTP recipients read), in UTC;
 * invalid when it is none of them.
 */
QDateTime httpDate(const QByteArray &text);

/**
 * A "Last-Modified" of @p value as it is kept and sent back in If-Modified-Since: trimmed
 * printable ASCII up to maxLastModifiedLength; empty when it is anything else.
 */
QString lastModified(const QByteArray &value);

/** What the serial-numbers query answered. */
struct SerialNumbers
{
    QStringList serialNumbers;
    QString lastUpdated;
};

/**
 * Reads @p json, {"serialNumbers": [...], "lastUpdated": "..."}, into @p answer; false with
 * @p reason (a lower-case phrase) when it is not that.
 */
bool readSerialNumbers(const QByteArray &json, SerialNumbers *answer, QString *reason);

} // namespace ServiceAnswers
} // namespace Tessera

#endif
