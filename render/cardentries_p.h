// SPDX-License-Identifier: MIT
#ifndef TESSERA_CARDENTRIES_P_H
#define TESSERA_CARDENTRIES_P_H

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <QVector>

namespace Tessera {

class CardCanvas;

// A label and value the newer layouts draw from a semantic tag rather than from a field; the
// tag's name stands where a field's key would.
struct CardEntry
{
    QString label;
    QString value;
    QString tagName;
    Qt::Alignment alignment = Qt::AlignLeft;
};

enum class DatePart {
    Date,
    Time,
    DateAndTime,
};

// @p dateTime shown in the user's locale, in @p timeZoneId ("Europe/Berlin") when that names a
// zone, else in local time as date fields are; empty for an invalid date.
QString shownDate(const QDateTime &dateTime, DatePart part, const QString &timeZoneId = QString());

// A seat of the "seats" tag in one short text: its identifier, else its row and number.
QString seatText(const QVariantMap &seat);

// The entries with a value, label over value in equal columns across the card's content
// width; returns where the next row starts, a gap below this one, or @p top when none has a
// value.
qreal addEntryRow(CardCanvas &canvas, const QVector<CardEntry> &entries, qreal top, qreal labelSize,
                  qreal valueSize);

} // namespace Tessera

#endif
