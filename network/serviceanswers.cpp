// SPDX-License-Identifier: MIT
#include "serviceanswers_p.h"
#include "networktexts_p.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

namespace Tessera {
namespace ServiceAnswers {

namespace {

// Turns text from a web service's answers into bounded values. httpDate() tries three date forms
// in turn; each checks its separators at fixed positions before the small helpers read the fields,
// and makeDate() and utc() turn a part that did not read into an invalid result. retryAfter()
// builds on httpDate() and keeps the outcome between now and a day later. readSerialNumbers()
// fills its answer only once the whole JSON document has been accepted.
const char *const monthNames[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
const char *const dayNames[] = { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
const char *const longDayNames[] = { "Monday", "Tuesday",  "Wednesday", "Thursday",
                                     "Friday", "Saturday", "Sunday" };

// The digits of @p text from @p from, exactly @p count of them; -1 if any is not a digit.
int digits(const QByteArray &text, int from, int count)
{
    // Checked before the loop, since at() needs an index in range.
    if (from < 0 || from + count > text.size())
        return -1;
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char c = text.at(i);
        // Stricter than toInt(): a sign or a space gives -1. Callers ask for at most four digits,
        // so the value cannot overflow.
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Case counts: "Nov" gives 11, "NOV" gives 0, which makeDate() refuses.
int month(const QByteArray &name)
{
    for (int i = 0; i < 12; ++i) {
        if (name == monthNames[i])
            return i + 1;
    }
    return 0;
}

// The array arrives as a pointer without its length, so each list passed must hold seven names.
bool isDayName(const QByteArray &name, const char *const names[])
{
    for (int i = 0; i < 7; ++i) {
        if (name == names[i])
            return true;
    }
    return false;
}

// "HH:MM:SS" at @p from.
QTime clock(const QByteArray &text, int from)
{
    if (from + 8 > text.size() || text.at(from + 2) != ':' || text.at(from + 5) != ':')
        return QTime();
    const int h = digits(text, from, 2), m = digits(text, from + 3, 2), s = digits(text, from + 6, 2);
    if (h < 0 || m < 0 || s < 0)
        return QTime();
    // QTime itself refuses values out of range: 24:00:00 or a seconds value of 60 comes out
    // invalid.
    return QTime(h, m, s);
}

// A calendar date, invalid when a part did not read (digits() gave -1, month() 0).
QDate makeDate(int y, int m, int d)
{
    if (y < 0 || m < 1 || d < 1)
        return QDate();
    // QDate refuses days that do not exist, such as 31 February, and the year 0.
    return QDate(y, m, d);
}

QDateTime utc(const QDate &date, const QTime &time)
{
    // The time needs its own test: QDateTime would take a valid date with an invalid time as
    // midnight of that day.
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::UTC);
}

// "Sun, 06 Nov 1994 08:49:37 GMT"
QDateTime imfFixdate(const QByteArray &t)
{
    // The length is tested first, which keeps the at() calls in range. The day stands at 5, the
    // month at 8, the year at 12 and the clock at 17. The weekday must be a known name but is not
    // compared with the date.
    if (t.size() != 29 || t.mid(3, 2) != ", " || t.at(7) != ' ' || t.at(11) != ' '
        || t.at(16) != ' ' || t.mid(25) != " GMT" || !isDayName(t.left(3), dayNames))
        return QDateTime();
    return utc(makeDate(digits(t, 12, 4), month(t.mid(8, 3)), digits(t, 5, 2)), clock(t, 17));
}

// "Sunday, 06-Nov-94 08:49:37 GMT"; a two-digit year more than 50 years ahead is of the past century.
QDateTime rfc850(const QByteArray &t)
{
    const int comma = t.indexOf(", ");
    // The shortest day names have six letters, so this also refuses the -1 of a missing comma.
    if (comma < 6 || !isDayName(t.left(comma), longDayNames))
        return QDateTime();
    // The day names differ in length, so positions count from the day of the month: for "Sunday, "
    // the comma is at 6 and d is 8. The 22 characters from there bring the text to 30.
    const int d = comma + 2;
    if (t.size() != d + 22 || t.at(d + 2) != '-' || t.at(d + 6) != '-' || t.at(d + 9) != ' '
        || t.mid(d + 18) != " GMT")
        return QDateTime();
    int year = digits(t, d + 7, 2);
    if (year < 0)
        return QDateTime();
    const int thisYear = QDate::currentDate().year();
    // In 2024, "94" first becomes 2094, which is past 2074 and so turns into 1994, while "30"
    // stays 2030.
    year += thisYear - thisYear % 100;
    if (year > thisYear + 50)
        year -= 100;
    return utc(makeDate(year, month(t.mid(d + 3, 3)), digits(t, d, 2)), clock(t, d + 10));
}

// "Sun Nov  6 08:49:37 1994"
QDateTime asctime(const QByteArray &t)
{
    if (t.size() != 24 || t.at(3) != ' ' || t.at(7) != ' ' || t.at(10) != ' ' || t.at(19) != ' '
        || !isDayName(t.left(3), dayNames))
        return QDateTime();
    // A day below ten is padded with a space: "Nov  6" has its only digit at 9, "Nov 16" has two
    // from 8. The form names no zone and is taken as UTC.
    const int day = t.at(8) == ' ' ? digits(t, 9, 1) : digits(t, 8, 2);
    return utc(makeDate(digits(t, 20, 4), month(t.mid(4, 3)), day), clock(t, 11));
}

} // namespace

QDateTime httpDate(const QByteArray &text)
{
    // The order does not affect the result, as the lengths exclude one another: 29 here, 30 to 33
    // for rfc850() and 24 for asctime().
    QDateTime date = imfFixdate(text);
    if (!date.isValid())
        date = rfc850(text);
    if (!date.isValid())
        date = asctime(text);
    return date;
}

QDateTime retryAfter(const QByteArray &value, const QDateTime &now)
{
    const QByteArray text = value.trimmed();
    if (text.isEmpty())
        return QDateTime();
    const QDateTime latest = now.addSecs(maxRetryAfterSeconds);
    bool allDigits = true;
    // The text is not empty here, so the flag left true means at least one digit. "-5" or "1.5"
    // goes on to httpDate() and is refused there.
    for (const char c : text)
        allDigits = allDigits && c >= '0' && c <= '9';
    if (allDigits) {
        // More digits than a day's seconds have is more than a day, however many.
        const qint64 seconds = text.size() > 9 ? maxRetryAfterSeconds : text.toLongLong();
        // "120" gives two minutes from now; "100000" is cut to 86400 seconds.
        return now.addSecs(qMin(seconds, maxRetryAfterSeconds));
    }
    const QDateTime date = httpDate(text);
    if (!date.isValid())
        return QDateTime();
    // A date already past means that asking again is allowed at once.
    if (date < now)
        return now;
    return date > latest ? latest : date;
}

QString lastModified(const QByteArray &value)
{
    const QByteArray text = value.trimmed();
    if (text.size() > maxLastModifiedLength)
        return QString();
    for (const char c : text) {
        // A line break inside the value would split the header it goes back in. Where char is
        // signed, bytes from 0x80 are negative and fail the first comparison; where it is not,
        // they fail the second.
        if (c < 0x20 || c > 0x7e)
            return QString();
    }
    return QString::fromLatin1(text);
}

bool readSerialNumbers(const QByteArray &json, SerialNumbers *answer, QString *reason)
{
    *answer = SerialNumbers();
    // Tested before parsing, so that an oversized answer costs no parsing; exactly 65536 bytes
    // still pass.
    if (json.size() > maxJsonAnswerSize) {
        *reason = NetworkTexts::translate("Tessera::PassWebServiceReply",
                                          "the answer is larger than %1 KiB")
                          .arg(maxJsonAnswerSize / 1024);
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        *reason = NetworkTexts::translate("Tessera::PassWebServiceReply",
                                          "the answer is not valid JSON: %1")
                          .arg(error.errorString());
        return false;
    }
    if (!document.isObject()) {
        *reason = NetworkTexts::translate("Tessera::PassWebServiceReply",
                                          "the answer is not a JSON object");
        return false;
    }
    const QJsonObject object = document.object();
    const QJsonValue serialNumbers = object.value(QLatin1String("serialNumbers"));
    // A missing key reads as an undefined value and is refused here like one of the wrong type. An
    // empty array is accepted.
    if (!serialNumbers.isArray()) {
        *reason = QStringLiteral("\"serialNumbers\" is not an array");
        return false;
    }
    const QJsonValue lastUpdated = object.value(QLatin1String("lastUpdated"));
    if (!lastUpdated.isString()) {
        *reason = QStringLiteral("\"lastUpdated\" is not a string");
        return false;
    }
    // Collected apart from the answer: a number after ten good strings returns false with the
    // answer still empty, not half filled. Order and duplicates are kept.
    SerialNumbers read;
    const QJsonArray array = serialNumbers.toArray();
    for (const auto &element : array) {
        if (!element.isString()) {
            *reason = QStringLiteral("\"serialNumbers\" holds something other than strings");
            return false;
        }
        read.serialNumbers.append(element.toString());
    }
    read.lastUpdated = lastUpdated.toString();
    *answer = read;
    return true;
}

} // namespace ServiceAnswers
} // namespace Tessera
