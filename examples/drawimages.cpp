// SPDX-License-Identifier: MIT
// drawimages: draws the pictures of a sample pass.
//
//     drawimages OUTPUT_FOLDER SAMPLE FILE...
//
// Each FILE names a picture and its density as a pass package does ("icon.png",
// "logo@3x.png"); it is drawn at the standard size of that picture times the density,
// in the colours and with the emblem of SAMPLE. Only shapes are drawn, no text, so no
// fonts or display are needed.

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegularExpression>
#include <QSize>
#include <QStringBuilder>
#include <QStringList>

#include <cmath>
#include <cstdio>

namespace {

// Sizes of the pictures at density 1, in points, as pass designers use them.
struct PictureKind
{
    QLatin1String name;
    QSize size;
};
const PictureKind pictureKinds[] = {
    { QLatin1String("icon"), QSize(29, 29) },    { QLatin1String("logo"), QSize(160, 50) },
    { QLatin1String("strip"), QSize(375, 123) }, { QLatin1String("background"), QSize(180, 220) },
    { QLatin1String("footer"), QSize(286, 15) }, { QLatin1String("thumbnail"), QSize(90, 90) },
};

// Each value needs a case in emblemPath(); one without a case would give an empty path and draw
// nothing.
enum class Emblem {
    Aeroplane,
    Percent,
    Star,
    Book,
    Cup,
};

// One sample's look, found by matching the SAMPLE argument exactly against its name.
struct SampleStyle
{
    QLatin1String sample;
    QColor background;
    QColor foreground;
    // Starts the gradients and fills the thumbnail's disc, on which the emblem is drawn in the
    // background colour.
    QColor accent;
    Emblem emblem;
};
// The same colours as the samples' pass.json.
const SampleStyle sampleStyles[] = {
    { QLatin1String("boardingpass"), QColor(22, 48, 92), QColor(255, 255, 255),
      QColor(0x9c, 0xc3, 0xff), Emblem::Aeroplane },
    { QLatin1String("coupon"), QColor(0x2f, 0x6b, 0x3a), QColor(0xff, 0xff, 0xff),
      QColor(0xd7, 0xf0, 0xc2), Emblem::Percent },
    { QLatin1String("eventticket"), QColor(58, 20, 74), QColor(255, 236, 179), QColor(247, 183, 51),
      Emblem::Star },
    { QLatin1String("generic"), QColor(15, 94, 99), QColor(0xff, 0xff, 0xff),
      QColor(0xa6, 0xe3, 0xe0), Emblem::Book },
    { QLatin1String("storecard"), QColor(0x5b, 0x3a, 0x29), QColor(0xff, 0xf8, 0xee),
      QColor(230, 190, 140), Emblem::Cup },
};

// The emblem filling the unit square (0,0)-(1,1).
QPainterPath emblemPath(Emblem emblem)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    switch (emblem) {
    case Emblem::Aeroplane:
        path.addPolygon(QPolygonF({ { 0.50, 0.05 },
                                    { 0.57, 0.14 },
                                    { 0.57, 0.40 },
                                    { 0.95, 0.62 },
                                    { 0.95, 0.70 },
                                    { 0.57, 0.58 },
                                    { 0.57, 0.80 },
                                    { 0.68, 0.89 },
                                    { 0.68, 0.95 },
                                    { 0.50, 0.90 },
                                    { 0.32, 0.95 },
                                    { 0.32, 0.89 },
                                    { 0.43, 0.80 },
                                    { 0.43, 0.58 },
                                    { 0.05, 0.70 },
                                    { 0.05, 0.62 },
                                    { 0.43, 0.40 },
                                    { 0.43, 0.14 } }));
        path.closeSubpath();
        break;
    case Emblem::Percent: {
        path.addEllipse(QPointF(0.28, 0.28), 0.16, 0.16);
        path.addEllipse(QPointF(0.72, 0.72), 0.16, 0.16);
        // A slanted bar from top right to bottom left, passing between the two dots without
        // touching them.
        path.addPolygon(QPolygonF({ { 0.78, 0.12 }, { 0.88, 0.22 }, { 0.22, 0.88 }, { 0.12, 0.78 } }));
        path.closeSubpath();
        break;
    }
    case Emblem::Star: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Even points lie on the outer radius and odd ones on the inner, which makes five tips
            // with notches between them.
            const double radius = i % 2 ? 0.2 : 0.47;
            // Starts at minus 90 degrees, which is straight up because y grows downwards, and
            // advances 36 degrees a point. Point 0 is (0.5, 0.06) and point 1, a notch, about
            // (0.62, 0.37).
            const double angle = -M_PI / 2 + i * M_PI / 5;
            // The centre sits a little below 0.5 because a five-pointed star reaches further up
            // than down: it spans about 0.06 to 0.91.
            star << QPointF(0.5 + radius * std::cos(angle), 0.53 + radius * std::sin(angle));
        }
        path.addPolygon(star);
        path.closeSubpath();
        break;
    }
    case Emblem::Book:
        path.addPolygon(QPolygonF({ { 0.08, 0.22 }, { 0.46, 0.28 }, { 0.46, 0.86 }, { 0.08, 0.80 } }));
        path.closeSubpath();
        path.addPolygon(QPolygonF({ { 0.54, 0.28 }, { 0.92, 0.22 }, { 0.92, 0.80 }, { 0.54, 0.86 } }));
        path.closeSubpath();
        break;
    case Emblem::Cup: {
        path.addRoundedRect(QRectF(0.12, 0.30, 0.56, 0.48), 0.12, 0.12);
        QPainterPath handle;
        handle.addEllipse(QPointF(0.72, 0.50), 0.15, 0.13);
        QPainterPath hole;
        hole.addEllipse(QPointF(0.72, 0.50), 0.07, 0.06);
        // The hole is cut from the handle before the handle joins the cup. The hole starts at x
        // 0.65 and the cup's body ends at 0.68, so cutting it from the joined shape would also
        // bite into the body.
        path = path.united(handle.subtracted(hole));
        path.addRoundedRect(QRectF(0.06, 0.82, 0.80, 0.07), 0.035, 0.035);
        break;
    }
    }
    return path;
}

// Stretches the unit-square emblem over the given square. The painter's state is saved and
// restored, so the caller's transform, pen and brush are unchanged afterwards.
void drawEmblem(QPainter &painter, const QRectF &square, const SampleStyle &style, const QColor &color)
{
    painter.save();
    // The translation must come before the scale; the other way round, the offset would be
    // multiplied by the square's size as well.
    painter.translate(square.topLeft());
    painter.scale(square.width(), square.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(emblemPath(style.emblem));
    painter.restore();
}

// Draws one picture at its final pixel size. Apart from the faint emblems' alpha, measures follow
// from the area and its shorter side, so a higher density gives the same layout enlarged. A kind
// without a branch of its own gets the gradient, so main() checks names beforehand.
QImage drawPicture(const QString &kind, const QSize &size, const SampleStyle &style)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels; without this, the parts left undrawn would show
    // garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    const double unit = std::min(area.width(), area.height());

    if (kind == QLatin1String("icon")) {
        painter.setBrush(style.background);
        painter.drawRoundedRect(area, unit * 0.22, unit * 0.22);
        drawEmblem(painter, area.adjusted(unit * 0.16, unit * 0.16, -unit * 0.16, -unit * 0.16),
                   style, style.foreground);
    } else if (kind == QLatin1String("logo")) {
        // An emblem and three bars for a word mark: the logo sits on the pass's background.
        drawEmblem(painter, QRectF(unit * 0.05, unit * 0.05, unit * 0.9, unit * 0.9), style,
                   style.foreground);
        // Set after drawEmblem(), which restores the brush that was there before it.
        painter.setBrush(style.foreground);
        const double bars[] = { 0.62, 0.48, 0.30 };
        // For a 160 by 50 logo the unit is 50: the bars start at x 57.5, at y 9, 22 and 35, each 7
        // high, with widths of 58.9, 45.6 and 28.5.
        for (int i = 0; i < 3; ++i) {
            const QRectF bar(unit * 1.15, unit * (0.18 + 0.26 * i),
                             (area.width() - unit * 1.3) * bars[i], unit * 0.14);
            painter.drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);
        }
    } else if (kind == QLatin1String("thumbnail")) {
        painter.setBrush(style.accent);
        painter.drawEllipse(area);
        drawEmblem(painter, area.adjusted(unit * 0.2, unit * 0.2, -unit * 0.2, -unit * 0.2), style,
                   style.background);
    } else {
        // Strip, background and footer: a gradient with a row of faint emblems.
        QLinearGradient gradient(area.topLeft(),
                                 kind == QLatin1String("background") ? area.bottomLeft()
                                                                     : area.topRight());
        gradient.setColorAt(0, style.accent);
        gradient.setColorAt(1, style.background);
        painter.fillRect(area, gradient);
        QColor faint = style.foreground;
        faint.setAlpha(70);
        const double step = unit * 1.4;
        // Only emblems that fit whole are drawn. On a 375 by 123 strip they are 98.4 wide and
        // start at 24.6 and 196.8; a third at 369 would run over the edge.
        for (double x = unit * 0.2; x + unit * 0.8 <= area.width(); x += step)
            drawEmblem(painter, QRectF(x, unit * 0.1, unit * 0.8, unit * 0.8), style, faint);
    }
    return image;
}

// Returns the exit code, so main() can report and leave in one statement. Wrong usage exits with 2
// instead.
int fail(const QString &message)
{
    std::fprintf(stderr, "drawimages: %s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The program name counts as the first argument, so four means a folder, a sample and at least
    // one file.
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: drawimages OUTPUT_FOLDER SAMPLE FILE...\n");
        return 2;
    }

    const SampleStyle *style = nullptr;
    for (const SampleStyle &candidate : sampleStyles) {
        if (candidate.sample == arguments.at(2))
            style = &candidate;
    }
    if (!style)
        return fail(QLatin1String("no style for the sample ") % arguments.at(2));

    const QDir folder(arguments.at(1));
    // Creates the output folder itself with any missing parents, and succeeds if it already
    // exists.
    if (!folder.mkpath(QStringLiteral(".")))
        return fail(QLatin1String("cannot create ") % arguments.at(1));

    // A language folder ("de.lproj/logo.png") holds that language's copy, drawn mirrored so
    // that a viewer shows which one it chose.
    static const QRegularExpression fileNamePattern(
            QStringLiteral("^([a-z]{2}\\.lproj/)?([a-z]+)(?:@([2-9])x)?\\.png$"));
    // The first failure ends the run; pictures written before it stay in the folder.
    for (const QString &fileName : arguments.mid(3)) {
        const QRegularExpressionMatch match = fileNamePattern.match(fileName);
        if (!match.hasMatch())
            return fail(QLatin1String("not a picture file name: ") % fileName);
        const bool localized = !match.captured(1).isEmpty();
        const QString kind = match.captured(2);
        // No suffix means density 1. The pattern takes only 2 to 9, so a name with @1x has already
        // been refused.
        const int density = match.captured(3).isEmpty() ? 1 : match.captured(3).toInt();
        // A default QSize is invalid and counts as empty, so it still marks an unknown picture
        // name after the loop.
        QSize size;
        for (const PictureKind &pictureKind : pictureKinds) {
            if (pictureKind.name == kind)
                size = pictureKind.size * density;
        }
        if (size.isEmpty())
            return fail(QLatin1String("not a pass picture: ") % fileName);
        const QString path = folder.filePath(fileName);
        // QImage::save() does not create folders, so the language folder has to exist before the
        // picture is written.
        if (localized && !folder.mkpath(match.captured(1)))
            return fail(QLatin1String("cannot create ") % folder.filePath(match.captured(1)));
        QImage picture = drawPicture(kind, size, *style);
        // Flips left to right only.
        if (localized)
            picture = picture.mirrored(true, false);
        if (!picture.save(path, "PNG"))
            return fail(QLatin1String("cannot write ") % path);
    }
    return 0;
}
