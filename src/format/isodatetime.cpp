// SPDX-License-Identifier: MIT
#include "format/isodatetime_p.h"

#include <QStringView>

namespace Tessera {

namespace {

// The widest offset of any zone in use (+14:00, Line Islands); larger ones are typos.
constexpr int maxOffsetMinutes = 14 * 60;

// Reads @p count digits at @p position, moving past them; -1 when they are not all there.
int readDigits(QStringView text, int &position, int count)
{
    if (position + count > text.size())
        return -1;
    int value = 0;
    for (int i = position; i < position + count; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    position += count;
    return value;
}

bool startsWith(QStringView text, int position, char c)
{
    return position < text.size() && text.at(position) == QLatin1Char(c);
}

// The offset east of UTC in minutes after the time at @p position, 0 for "Z"; false when
// what follows the time is neither nothing, "Z" nor an offset.
bool readZone(QStringView text, int position, bool &hasZone, int &offsetMinutes)
{
    hasZone = position < text.size();
    offsetMinutes = 0;
    if (!hasZone)
        return true;
    if (startsWith(text, position, 'Z') || startsWith(text, position, 'z'))
        return position + 1 == text.size();
    const bool east = startsWith(text, position, '+');
    if (!east && !startsWith(text, position, '-'))
        return false;
    ++position;
    const int hours = readDigits(text, position, 2);
    int minutes = 0;
    if (position < text.size()) {
        if (startsWith(text, position, ':'))
            ++position;
        minutes = readDigits(text, position, 2);
    }
    if (hours < 0 || minutes < 0 || minutes > 59 || position != text.size())
        return false;
    offsetMinutes = (east ? 1 : -1) * (hours * 60 + minutes);
    return hours * 60 + minutes <= maxOffsetMinutes;
}

} // namespace

QDateTime dateTimeFromIsoText(const QString &text)
{
    const QStringView view(text);
    int position = 0;
    const int year = readDigits(view, position, 4);
    const bool dateSeparators = startsWith(view, 4, '-') && startsWith(view, 7, '-');
    position = 5;
    const int month = readDigits(view, position, 2);
    position = 8;
    const int day = readDigits(view, position, 2);
    if (year < 1 || !dateSeparators || month < 0 || day < 0 || !QDate::isValid(year, month, day))
        return QDateTime();
    const QDate date(year, month, day);
    if (position == view.size())
        return QDateTime(date.startOfDay());

    // RFC 3339's lower-case "t" is a machine's too; a space is how people write a date to be
    // read as written.
    if (!startsWith(view, position, 'T') && !startsWith(view, position, 't'))
        return QDateTime();
    ++position;
    const int hour = readDigits(view, position, 2);
    int minute = -1; // an hour without minutes is no time
    int second = 0;
    int millisecond = 0;
    if (startsWith(view, position, ':')) {
        ++position;
        minute = readDigits(view, position, 2);
        if (startsWith(view, position, ':')) {
            ++position;
            second = readDigits(view, position, 2);
            if (startsWith(view, position, '.') || startsWith(view, position, ',')) {
                ++position;
                int digits = 0;
                for (; position < view.size() && view.at(position).isDigit()
                     && view.at(position).unicode() < 0x80;
                     ++position, ++digits) {
                    if (digits < 3)
                        millisecond = millisecond * 10 + (view.at(position).unicode() - '0');
                }
                if (digits == 0)
                    return QDateTime();
                for (; digits < 3; ++digits)
                    millisecond *= 10;
            }
        }
    }
    bool hasZone = false;
    int offsetMinutes = 0;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59
        || !readZone(view, position, hasZone, offsetMinutes))
        return QDateTime();

    const QTime time(hour, minute, second, millisecond);
    if (!hasZone)
        return QDateTime(date, time);
    if (offsetMinutes == 0) // "Z", "+00:00" and "-00:00" alike
        return QDateTime(date, time, Qt::UTC);
    return QDateTime(date, time, Qt::OffsetFromUTC, offsetMinutes * 60);
}

} // namespace Tessera
