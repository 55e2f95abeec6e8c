// SPDX-License-Identifier: MIT
// The fuzzed bytes as what a pass's web service answers besides a package: the JSON of the
// serial-numbers query, a "Retry-After" and a "Last-Modified" value, read as the client reads
// them. Each reader must keep to its bounds whatever the server sends.
#include <serviceanswers_p.h>

#include <QByteArray>
#include <QDateTime>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>

namespace {

void discardMessage(QtMsgType, const QMessageLogContext &, const QString &)
{
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    qInstallMessageHandler(discardMessage);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace Tessera::ServiceAnswers;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));

    SerialNumbers answer;
    QString reason;
    if (readSerialNumbers(bytes, &answer, &reason) != reason.isEmpty())
        abort(); // a refusal always says why, a list read never

    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    const QDateTime retry = retryAfter(bytes, now);
    if (retry.isValid() && (retry < now || retry > now.addSecs(maxRetryAfterSeconds)))
        abort(); // never in the past, never more than a day ahead
    (void)httpDate(bytes).toString(Qt::ISODate);

    const QString modified = lastModified(bytes);
    if (modified.size() > maxLastModifiedLength)
        abort();
    for (const QChar c : modified) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            abort(); // it goes back in a header: no line breaks, nothing outside ASCII
    }
    return 0;
}
