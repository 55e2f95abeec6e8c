/*
 * Turns ISO 8601 text into a QDateTime in two steps: a hand-written check of the shape, then Qt's
 * own parser. The check looks at digits and separators only, so "2024-13-01" passes it and is left
 * for Qt to turn down as an invalid date-time.
 */
#include "isodatetime_p.h"

#include <QStringView>

namespace Tessera {

namespace {

// False as well when the range runs past the end, which lets callers probe there without a length
// test of their own.
bool isDigits(QStringView text, int from, int count)
{
    if (from + count > text.size())
        return false;
    for (int i = from; i < from + count; ++i) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool hasPortableShape(QStringView text)
{
    const int size = int(text.size());
    // The size test has to come before at(4): "2024" passes the digit test, and reading index 4 of
    // it would be out of range.
    if (!isDigits(text, 0, 4) || size < 10 || text.at(4) != QLatin1Char('-')
        || !isDigits(text, 5, 2) || text.at(7) != QLatin1Char('-') || !isDigits(text, 8, 2))
        return false;
    if (size == 10)
        return true;
    const QChar separator = text.at(10);
    if ((separator != QLatin1Char('T') && separator != QLatin1Char('t') && separator != QLatin1Char(' '))
        || !isDigits(text, 11, 2) || size < 16 || text.at(13) != QLatin1Char(':')
        || !isDigits(text, 14, 2))
        return false;
    int i = 16;
    if (i < size && text.at(i) == QLatin1Char(':')) {
        if (!isDigits(text, i + 1, 2))
            return false;
        i += 3;
        if (i < size && (text.at(i) == QLatin1Char('.') || text.at(i) == QLatin1Char(','))) {
            ++i;
            if (!isDigits(text, i, 1))
                return false;
            while (isDigits(text, i, 1))
                ++i;
        }
    }
    if (i == size)
        return true;
    if (text.at(i) == QLatin1Char('Z') || text.at(i) == QLatin1Char('z'))
        return i + 1 == size;
    if (text.at(i) != QLatin1Char('+') && text.at(i) != QLatin1Char('-'))
        return false;
    if (!isDigits(text, i + 1, 2))
        return false;
    // Offsets may read +02, +0200 or +02:00; a text that stops after the colon fails the digit
    // test at the end.
    i += 3;
    if (i == size)
        return true;
    if (text.at(i) == QLatin1Char(':'))
        ++i;
    return isDigits(text, i, 2) && i + 2 == size;
}

} // namespace

QDateTime dateTimeFromIsoText(const QString &text)
{
    if (!hasPortableShape(text))
        return QDateTime();
    return QDateTime::fromString(text, Qt::ISODate);
}

} // namespace Tessera
