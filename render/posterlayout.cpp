// SPDX-License-Identifier: MIT
#include "posterlayout_p.h"

#include "cardcanvas_p.h"
#include "cardentries_p.h"

#include <Tessera/pass.h>
#include <Tessera/semantictags.h>

#include <QCoreApplication>

namespace Tessera {

namespace {

// The artwork stands at the top of the card, as tall as two thirds of its width.
constexpr qreal artworkHeight = 214;

// The artwork's image: "artwork", or "background" as some packages name it.
QString artworkName(const Pass &pass)
{
    // "artwork" wins when a package has both; an empty name means it has neither.
    if (pass.hasImage(QStringLiteral("artwork")))
        return QStringLiteral("artwork");
    return pass.hasBackground() ? QStringLiteral("background") : QString();
}

// The context string is the key translations are looked up by, so renaming it loses them.
QString label(const char *text)
{
    return QCoreApplication::translate("Tessera::PosterLayout", text);
}

} // namespace

bool canDrawPoster(const Pass &pass)
{
    // When this is false, cardStyleOf goes on to the pass's next preferred scheme.
    return !pass.semantics().eventName().isEmpty() && !artworkName(pass).isEmpty();
}

qreal layOutPosterFront(const Pass &pass, CardCanvas &canvas)
{
    const SemanticTags tags = pass.semantics();
    const qreal margin = canvas.margin();
    const qreal contentWidth = canvas.cardWidth() - 2 * margin;

    canvas.addImage(LayoutItem::Artwork, QRectF(0, 0, canvas.cardWidth(), artworkHeight),
                    pass.image(artworkName(pass), canvas.imageRatio()), true, Qt::AlignCenter);
    // Added after the artwork because items are painted in order and the header stands on top of
    // it. The return value is dropped, as the text starts below the artwork, not below the header.
    canvas.addHeader();

    qreal y = artworkHeight + canvas.gap();
    // Places one line at y and moves y past it, so the order of the calls is the order on the
    // card. An empty text takes no height.
    const auto addLine = [&](const QString &text, const QFont &font, const QString &tagName) {
        if (text.isEmpty())
            return;
        const qreal height = canvas.lineHeight(font);
        canvas.addText(LayoutItem::Value, QRectF(margin, y, contentWidth, height), text, font,
                       canvas.foreground(), Qt::AlignLeft, tagName);
        y += height;
    };
    addLine(tags.eventName(), canvas.font(22, true), QStringLiteral("eventName"));
    addLine(shownDate(tags.eventStartDate(), DatePart::DateAndTime), canvas.font(14, false),
            QStringLiteral("eventStartDate"));
    QString venue = tags.venueName();
    // The separator appears only between two names: "Hall" and "Room 2" give "Hall · Room 2",
    // while a room alone stands bare. The line keeps the venueName key either way.
    if (!tags.venueRoom().isEmpty())
        venue += (venue.isEmpty() ? QString() : QStringLiteral(" · ")) + tags.venueRoom();
    addLine(venue, canvas.font(14, false), QStringLiteral("venueName"));
    y += canvas.gap();

    // Only the first seat is shown. With no seats, value(0) is an invalid variant, the map is
    // empty and each lookup gives an empty string.
    const QVariantMap seat = tags.seats().value(0).toMap();
    const QVector<CardEntry> seatEntries{
        { label("Section"), seat.value(QStringLiteral("seatSection")).toString(),
          QStringLiteral("seats") },
        { label("Row"), seat.value(QStringLiteral("seatRow")).toString(), QStringLiteral("seats") },
        { label("Seat"), seat.value(QStringLiteral("seatNumber")).toString(), QStringLiteral("seats") },
        { label("Admission"), tags.tag(QStringLiteral("admissionLevel")).toString(),
          QStringLiteral("admissionLevel") },
    };
    y = addEntryRow(canvas, seatEntries, y, 10, 15);
    y = addEntryRow(canvas,
                    { { label("Attendee"), tags.attendeeName(), QStringLiteral("attendeeName") } },
                    y, 10, 15);
    // The barcode is placed from where the last row ended, and its bottom becomes the front's.
    return canvas.addBarcode(y);
}

} // namespace Tessera
