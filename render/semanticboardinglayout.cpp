// SPDX-License-Identifier: MIT
#include "semanticboardinglayout_p.h"

#include "cardcanvas_p.h"
#include "cardentries_p.h"

#include <Tessera/pass.h>
#include <Tessera/semantictags.h>

#include <QCoreApplication>

namespace Tessera {

namespace {

// The glyph between the airport codes is as wide as on the classic boarding pass.
constexpr qreal glyphWidth = 40;

QString label(const char *text)
{
    return QCoreApplication::translate("Tessera::SemanticBoardingLayout", text);
}

// A tag that is absent gives an empty string, which callers use to choose a fallback.
QString text(const SemanticTags &tags, const char *name)
{
    return tags.tag(QLatin1String(name)).toString();
}

// Takes the full flight code if there is one, else builds it: airline "XY" and number 456 give "XY
// 456", and the number alone gives "456". A number of zero or less counts as absent and leaves the
// airline code, which may itself be empty.
QString flightOf(const SemanticTags &tags)
{
    if (!tags.flightCode().isEmpty())
        return tags.flightCode();
    if (tags.flightNumber() <= 0)
        return tags.airlineCode();
    return tags.airlineCode() + (tags.airlineCode().isEmpty() ? QString() : QStringLiteral(" "))
            + QString::number(tags.flightNumber());
}

} // namespace

// Both codes are required, as they are the two ends of the layout's main row. With only one,
// cardStyleOf tries the next scheme.
bool canDrawSemanticBoardingPass(const Pass &pass)
{
    const SemanticTags tags = pass.semantics();
    return !tags.departureAirportCode().isEmpty() && !tags.destinationAirportCode().isEmpty();
}

// Works down the card with y as the top of the next free space: header, flight line, airports,
// rows of entries, barcode. Each block must advance y before the next is placed, or the two
// overlap.
qreal layOutSemanticBoardingFront(const Pass &pass, CardCanvas &canvas)
{
    const SemanticTags tags = pass.semantics();
    // Departure and boarding times are shown in the departure airport's zone and the arrival in
    // the destination's, so each reads as the local time there.
    const QString departureZone = text(tags, "departureLocationTimeZone");
    const QString destinationZone = text(tags, "destinationLocationTimeZone");
    const qreal margin = canvas.margin();
    const qreal gap = canvas.gap();
    const qreal contentWidth = canvas.cardWidth() - 2 * margin;
    // Two halves with one gap between them: a content width of 296 and a gap of 8 give 144 each.
    const qreal halfWidth = (contentWidth - gap) / 2;

    qreal y = canvas.addHeader();

    // The flight and its day on one line.
    const QFont flightFont = canvas.font(13, true);
    const qreal flightHeight = canvas.lineHeight(flightFont);
    canvas.addText(LayoutItem::Value, QRectF(margin, y, halfWidth, flightHeight), flightOf(tags),
                   flightFont, canvas.foreground(), Qt::AlignLeft, QStringLiteral("flightCode"));
    canvas.addText(LayoutItem::Value,
                   QRectF(canvas.cardWidth() - margin - halfWidth, y, halfWidth, flightHeight),
                   shownDate(tags.departureDate(), DatePart::Date, departureZone), flightFont,
                   canvas.foreground(), Qt::AlignRight, QStringLiteral("departureDate"));
    y += flightHeight + gap;

    // The airports, their codes large and their cities under them, the glyph between.
    const QFont codeFont = canvas.font(30, false);
    const QFont cityFont = canvas.font(11, false);
    const qreal codeHeight = canvas.lineHeight(codeFont);
    const qreal cityHeight = canvas.lineHeight(cityFont);
    // What the glyph and a gap on either side of it leave, halved. On a card 320 wide with margins
    // of 12 and gaps of 8 that is (296 - 40 - 16) / 2 = 120.
    const qreal columnWidth = (contentWidth - glyphWidth - 2 * gap) / 2;
    // Measured back from the right margin. In the same example the departure column spans 12 to
    // 132, the glyph 140 to 180 and this column 188 to 308.
    const qreal destinationLeft = canvas.cardWidth() - margin - columnWidth;
    canvas.addText(LayoutItem::Value, QRectF(margin, y, columnWidth, codeHeight),
                   tags.departureAirportCode(), codeFont, canvas.foreground(), Qt::AlignLeft,
                   QStringLiteral("departureAirportCode"));
    canvas.addText(LayoutItem::Value, QRectF(destinationLeft, y, columnWidth, codeHeight),
                   tags.destinationAirportCode(), codeFont, canvas.foreground(), Qt::AlignRight,
                   QStringLiteral("destinationAirportCode"));
    // As tall as the code line, so the glyph is level with the codes and not with the cities
    // below.
    canvas.addTransitGlyph(QRectF((canvas.cardWidth() - glyphWidth) / 2, y, glyphWidth, codeHeight));
    y += codeHeight;
    const QString departureCity = text(tags, "departureCityName");
    const QString destinationCity = text(tags, "destinationCityName");
    // Falls back to the airport's name when the city is missing, but the item keeps the city's
    // key, so a key here doesn't prove which tag the text came from.
    canvas.addText(LayoutItem::Label, QRectF(margin, y, columnWidth, cityHeight),
                   departureCity.isEmpty() ? tags.departureAirportName() : departureCity, cityFont,
                   canvas.label(), Qt::AlignLeft, QStringLiteral("departureCityName"));
    canvas.addText(LayoutItem::Label, QRectF(destinationLeft, y, columnWidth, cityHeight),
                   destinationCity.isEmpty() ? tags.destinationAirportName() : destinationCity,
                   cityFont, canvas.label(), Qt::AlignRight, QStringLiteral("destinationCityName"));
    y += cityHeight + gap;

    // Label over value, a row at a time; an entry without a value leaves no gap.
    const auto addRow = [&](const QVector<CardEntry> &entries) {
        // The row returns where the next one starts, and y is captured by reference, so calls to
        // addRow stack downwards in order.
        y = addEntryRow(canvas, entries, y, 10, 15);
    };
    addRow({ { label("Departs"), shownDate(tags.departureDate(), DatePart::Time, departureZone),
               QStringLiteral("departureDate") },
             { label("Arrives"), shownDate(tags.arrivalDate(), DatePart::Time, destinationZone),
               QStringLiteral("arrivalDate"), Qt::AlignRight } });
    QString group = tags.boardingGroup();
    // The boarding zone stands in for a missing group, under the same label and key.
    if (group.isEmpty())
        group = text(tags, "boardingZone");
    addRow({ { label("Terminal"), tags.departureTerminal(), QStringLiteral("departureTerminal") },
             { label("Gate"), tags.departureGate(), QStringLiteral("departureGate") },
             { label("Boarding"), shownDate(tags.boardingDate(), DatePart::Time, departureZone),
               QStringLiteral("boardingDate") },
             { label("Group"), group, QStringLiteral("boardingGroup") } });
    // Only the first seat is listed; without seats the lookup gives an empty map, not an
    // out-of-range access.
    addRow({ { label("Passenger"), tags.passengerName(), QStringLiteral("passengerName") },
             { label("Seat"), seatText(tags.seats().value(0).toMap()), QStringLiteral("seats") },
             { label("Confirmation"), tags.confirmationNumber(), QStringLiteral("confirmationNumber") } });
    // Placed last because it needs the final y; the bottom it returns is the height the front has
    // used.
    return canvas.addBarcode(y);
}

} // namespace Tessera
