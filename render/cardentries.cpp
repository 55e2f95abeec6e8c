// SPDX-License-Identifier: MIT
#include "cardentries_p.h"

#include "cardcanvas_p.h"

#include <Tessera/field.h>

#include <QTimeZone>

#include <algorithm>

namespace Tessera {

namespace {

// A row shows at most this many entries, as a row of fields does.
constexpr int maxEntriesPerRow = 4;
// IANA zone names are short ("America/Argentina/ComodRivadavia" is among the longest).
constexpr int maxTimeZoneIdLength = 64;

} // namespace

QString shownDate(const QDateTime &dateTime, DatePart part, const QString &timeZoneId)
{
    // The fields' rules, so that a card's dates read as its fields' dates do; in the airport's
    // own zone, without a zone name, when the tag names one.
    QDateTime shown = dateTime;
    Field::DateDisplayOptions options = Field::NoDateDisplayOption;
    if (!timeZoneId.isEmpty() && timeZoneId.size() <= maxTimeZoneIdLength) {
        const QTimeZone zone(timeZoneId.toUtf8());
        if (zone.isValid()) {
            shown = dateTime.toTimeZone(zone);
            options = Field::IgnoreTimeZone;
        }
    }
    switch (part) {
    case DatePart::Date:
        return Field::dateTimeDisplayString(shown, Field::ShortDateStyle, Field::NoDateStyle, options);
    case DatePart::Time:
        return Field::dateTimeDisplayString(shown, Field::NoDateStyle, Field::ShortDateStyle, options);
    case DatePart::DateAndTime:
        break;
    }
    return Field::dateTimeDisplayString(shown, Field::LongDateStyle, Field::ShortDateStyle, options);
}

QString seatText(const QVariantMap &seat)
{
    QString identifier = seat.value(QStringLiteral("seatIdentifier")).toString();
    if (!identifier.isEmpty())
        return identifier;
    return seat.value(QStringLiteral("seatRow")).toString()
            + seat.value(QStringLiteral("seatNumber")).toString();
}

qreal addEntryRow(CardCanvas &canvas, const QVector<CardEntry> &entries, qreal top, qreal labelSize,
                  qreal valueSize)
{
    QVector<CardEntry> shown;
    for (const CardEntry &entry : entries) {
        if (!entry.value.isEmpty() && shown.size() < maxEntriesPerRow)
            shown.append(entry);
    }
    if (shown.isEmpty())
        return top;
    const QFont labelFont = canvas.font(labelSize, false);
    const QFont valueFont = canvas.font(valueSize, false);
    const qreal labelHeight = canvas.lineHeight(labelFont);
    const qreal valueHeight = canvas.lineHeight(valueFont);
    const qreal width = canvas.cardWidth() - 2 * canvas.margin();
    const int count = int(shown.size());
    const qreal columnWidth = (width - canvas.gap() * (count - 1)) / count;
    for (int i = 0; i < count; ++i) {
        const CardEntry &entry = shown.at(i);
        const qreal x = canvas.margin() + i * (columnWidth + canvas.gap());
        canvas.addText(LayoutItem::Label, QRectF(x, top, columnWidth, labelHeight), entry.label,
                       labelFont, canvas.label(), entry.alignment, entry.tagName);
        canvas.addText(LayoutItem::Value, QRectF(x, top + labelHeight, columnWidth, valueHeight),
                       entry.value, valueFont, canvas.foreground(), entry.alignment, entry.tagName);
    }
    return top + labelHeight + valueHeight + canvas.gap();
}

} // namespace Tessera
