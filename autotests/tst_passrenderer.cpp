// SPDX-License-Identifier: MIT
// The rendered card: its layout boxes, its colours and images, its barcode read back from the
// image and from the PDF rasterised, the PDF's text, mirroring, and hostile passes.

#include "barcodereader.h"
#include "cardlayout_p.h"
#include "packagebuilder.h"

#include <Tessera/barcodeimage.h>
#include <Tessera/pass.h>
#include <Tessera/passrenderer.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// A new kind of item that draws text has to be added here, or verifyNoTextOverlaps() passes over
// it.
bool isText(LayoutItem::Kind kind)
{
    return kind == LayoutItem::LogoText || kind == LayoutItem::Label || kind == LayoutItem::Value
            || kind == LayoutItem::AlternativeText;
}

// The first barcode that the card shows: the first its symbology can encode.
Barcode shownBarcode(const Pass &pass)
{
    // The order of the pass's list decides. An invalid Barcode comes back when none can be
    // encoded, and packages() then expects no symbol on the card.
    for (const Barcode &barcode : pass.barcodes()) {
        if (!BarcodeImage(barcode).isNull())
            return barcode;
    }
    return Barcode();
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that does not start, runs past 60 seconds or exits with an error gives an empty
    // string, which a caller cannot tell from a program that printed nothing.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString simplified(QString text)
{
    // The ellipsis goes first, because the KC form below would turn it into three full stops.
    // simplified() then folds line breaks and runs of spaces into single spaces, so a value
    // matches however the PDF text was broken into lines.
    text.remove(QChar(0x2026));
    // Text extraction gives ligatures such as "ﬀ" as one character.
    return text.normalized(QString::NormalizationForm_KC).simplified();
}

// Checks that text boxes lie on the card and apart from each other. A failing QVERIFY returns from
// this helper only: the test is marked failed, but the caller carries on.
void verifyNoTextOverlaps(const PassRenderer &renderer, PassRenderer::Side side)
{
    const QVector<LayoutItem> items = renderer.items(side);
    const QRectF card(QPointF(0, 0), renderer.size(side));
    for (int i = 0; i < items.size(); ++i) {
        if (!isText(items.at(i).kind()))
            continue;
        QVERIFY2(card.contains(items.at(i).rect()), qPrintable(items.at(i).text()));
        // Starting at i + 1 compares each pair once. intersects() needs a shared area, so a box
        // that ends at x = 100 and one that starts there count as apart.
        for (int j = i + 1; j < items.size(); ++j) {
            if (isText(items.at(j).kind()))
                QVERIFY2(!items.at(i).rect().intersects(items.at(j).rect()),
                         qPrintable(items.at(i).text() + QLatin1String(" | ") + items.at(j).text()));
        }
    }
}

// The style's name and its extra members become pass.json, and the files join it in the archive.
// The result is null if the package does not load, so callers check it before use.
std::unique_ptr<Pass> passOf(const QString &style, const QJsonObject &members,
                             const QVector<QPair<QString, QByteArray>> &files = {})
{
    PackageBuilder builder;
    builder.addPassJson(passJsonOfStyle(style, members));
    for (const auto &file : files)
        builder.addFile(file.first, file.second);
    return std::unique_ptr<Pass>(Pass::fromData(builder.build()));
}

// The image the card shows for a name: the package's at the ratio, or its nearest denser one.
QImage shownImage(const Pass &pass, const QString &baseName, qreal ratio)
{
    QImage image;
    // A ratio of 1.5 tries density 2 and then 3; a ratio of 2 never falls back to 1. Past 3 the
    // result stays null, which packages() reads as a card without that image.
    for (unsigned int density = unsigned(std::ceil(ratio)); image.isNull() && density <= 3; ++density)
        image = pass.image(baseName, density);
    return image;
}

// A palette PNG with a transparency chunk, as packages often carry.
QByteArray palettePng(const QSize &size)
{
    QImage image(size, QImage::Format_Indexed8);
    // Clear, opaque and half-transparent entries. The table has to be set before the pixels, since
    // setPixel() on an indexed image takes an index into it and refuses one outside.
    image.setColorTable({ qRgba(0, 0, 0, 0), qRgba(200, 40, 40, 255), qRgba(40, 40, 200, 128) });
    for (int y = 0; y < size.height(); ++y) {
        // Squares of 8 pixels step through the three entries: along the top row x = 0 gives 0, x =
        // 8 gives 1, x = 16 gives 2 and x = 24 gives 0 again.
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, uint((x / 8 + y / 8) % 3));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A one-line value of the card's front whose text is not the field's whole value.
bool isCut(const LayoutItemPrivate &item, const QString &value)
{
    QString whole = value;
    // Line breaks turn to spaces one for one, as the card's single line has them, so a value of
    // two lines does not count as cut. A carriage return and line feed together make two spaces.
    whole.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return item.text != whole;
}

// The smallest field the tests need. The key is what later ties a laid-out item back to the value
// it came from.
QJsonObject field(const QString &key, const QString &label, const QString &value)
{
    return QJsonObject{ { QStringLiteral("key"), key },
                        { QStringLiteral("label"), label },
                        { QStringLiteral("value"), value } };
}

} // namespace

// Passes come from package files or are built in memory by passOf(), and go through a
// PassRenderer. The tests then compare what it reports, its sizes and items, with what it draws.
// Item boxes are in card units: multiplied by the ratio they give pixels of the image, multiplied
// by 150/72 they give pixels of the page rasterised at 150 dpi.
class TestPassRenderer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // One tool reads the text of the PDF and the other draws its page, so packages() needs
        // both. Without them it still checks the images and the PDF's header.
        m_hasPoppler = !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()
                && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
        QVERIFY(m_dir.isValid());
    }

    void packages_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<qreal>("ratio");
        for (const QString &fileName : samplePackages() + corpusPackages()) {
            // The folder's name is part of the row's name, so that files of one name in different
            // folders stay apart.
            const QString name = QFileInfo(fileName).dir().dirName() + QLatin1Char('/')
                    + QFileInfo(fileName).fileName();
            for (const qreal ratio : { 1, 2, 3 })
                QTest::newRow(qPrintable(name + QLatin1String(" at ") + QString::number(ratio)))
                        << fileName << ratio;
        }
    }

    // Front and back of every sample and real package at each density a package carries:
    // boxes apart, colours and images where they belong, values whole unless even their
    // smallest size is too wide, the barcode readable from the card and from the printed page.
    void packages()
    {
        QFETCH(QString, fileName);
        QFETCH(qreal, ratio);
        const std::unique_ptr<Pass> pass(Pass::fromFile(fileName));
        // Files that do not load are skipped here and not failed; why a package is refused is a
        // matter for the reader's own test.
        if (!pass)
            QSKIP("not a pass package");

        const PassRenderer renderer(pass.get(), ratio);
        verifyNoTextOverlaps(renderer, PassRenderer::Front);
        verifyNoTextOverlaps(renderer, PassRenderer::Back);
        QCOMPARE(renderer.size(PassRenderer::Front).width(), renderer.size(PassRenderer::Back).width());

        const QImage front = renderer.toImage(PassRenderer::Front);
        const QImage back = renderer.toImage(PassRenderer::Back);
        // The size in card units times the ratio, rounded, is the size in pixels. Both sides are
        // held to it.
        QCOMPARE(front.size(), (renderer.size(PassRenderer::Front) * ratio).toSize());
        QCOMPARE(back.size(), (renderer.size(PassRenderer::Back) * ratio).toSize());
        QCOMPARE(front.devicePixelRatio(), ratio);

        const QVector<LayoutItem> items = renderer.items(PassRenderer::Front);
        // Gives the first item of a kind, or a default LayoutItem whose isValid() is false. The
        // checks below use that as their sign that the card lacks the part.
        auto itemOf = [&](LayoutItem::Kind kind) {
            for (const LayoutItem &item : items) {
                if (item.kind() == kind)
                    return item;
            }
            return LayoutItem();
        };

        // The background colour stands wherever no box is, when no background image covers the card.
        if (!itemOf(LayoutItem::Background).isValid()) {
            // A pass without a valid background colour is expected to come out on white.
            const QColor background =
                    pass->backgroundColor().isValid() ? pass->backgroundColor() : QColor(Qt::white);
            int checked = 0;
            // Samples a grid with steps of 7 units, keeping 20 away from the top, bottom and left
            // edges.
            for (qreal y = 20; y < renderer.size(PassRenderer::Front).height() - 20; y += 7) {
                for (qreal x = 20; x < 300; x += 7) {
                    bool covered = false;
                    // Boxes are widened by 2 units on each side, so that pixels blended at a box's
                    // edge are not taken for background.
                    for (const LayoutItem &item : items)
                        covered = covered
                                || item.rect().adjusted(-2, -2, 2, 2).contains(QPointF(x, y));
                    if (covered)
                        continue;
                    // pixelColor() counts in device pixels and takes no notice of the image's
                    // device pixel ratio, hence the multiplication. Each channel may be off by 2.
                    const QColor pixel = front.pixelColor(int(x * ratio), int(y * ratio));
                    QVERIFY2(qAbs(pixel.red() - background.red()) <= 2
                                     && qAbs(pixel.green() - background.green()) <= 2
                                     && qAbs(pixel.blue() - background.blue()) <= 2,
                             qPrintable(QStringLiteral("%1,%2 is %3, not %4")
                                                .arg(x)
                                                .arg(y)
                                                .arg(pixel.name(), background.name())));
                    ++checked;
                }
            }
            // Without this, a card with no free point at all would pass with nothing compared.
            QVERIFY(checked > 0);
        }

        // The logo is drawn: its box shows the logo over the background colour.
        const LayoutItem logo = itemOf(LayoutItem::Logo);
        const QImage logoImage = shownImage(*pass, QStringLiteral("logo"), ratio);
        // Checked in both directions: a logo in the package must get a box, and a box must have a
        // logo behind it.
        QCOMPARE(logo.isValid(), !logoImage.isNull());
        if (logo.isValid()) {
            const QRect box =
                    QRectF(logo.rect().topLeft() * ratio, logo.rect().size() * ratio).toRect();
            const QImage drawn = front.copy(box).convertToFormat(QImage::Format_RGB32);
            // The logo is stretched to the box exactly, so the two images can be compared pixel by
            // pixel. ARGB32 keeps its alpha readable for the test below.
            const QImage expected =
                    logoImage.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32);
            // Where the logo is opaque, whatever lies under it, the card shows the logo.
            qint64 difference = 0;
            qint64 opaque = 0;
            for (int y = 0; y < box.height(); ++y) {
                for (int x = 0; x < box.width(); ++x) {
                    // Pixels that are even partly clear are left out, because what lies under them
                    // would show through.
                    if (qAlpha(expected.pixel(x, y)) == 255) {
                        difference += qAbs(qGray(drawn.pixel(x, y)) - qGray(expected.pixel(x, y)));
                        ++opaque;
                    }
                }
            }
            // The mean difference in grey may reach 8 of 255, which leaves room for another way of
            // scaling: 1000 opaque pixels may differ by 8000 in all. A logo without an opaque
            // pixel passes as 0 <= 0.
            QVERIFY2(difference <= opaque * 8,
                     qPrintable(QString::number(double(difference) / opaque)));
        }

        // The barcode cut out of the card reads back.
        const Barcode barcode = shownBarcode(*pass);
        const LayoutItem symbol = itemOf(LayoutItem::Symbol);
        // A symbol is on the card exactly when some barcode of the pass can be encoded.
        QCOMPARE(symbol.isValid(), barcode.isValid());
        if (barcode.isValid()) {
            // toAlignedRect() rounds outwards, so no edge of the symbol is lost when its box falls
            // between pixels; toRect() could shave it.
            const QRect box =
                    QRectF(symbol.rect().topLeft() * ratio, symbol.rect().size() * ratio).toAlignedRect();
            const QVector<DecodedBarcode> decoded = readBarcodes(front.copy(box));
            QCOMPARE(decoded.size(), 1);
            QCOMPARE(decoded.first().format, barcode.format());
            QCOMPARE(decoded.first().text, barcode.message());
        }

        // Written to memory first, so that the PDF's header is checked even where the tools to
        // read it are missing.
        QByteArray pdf;
        QBuffer buffer(&pdf);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(renderer.writePdf(&buffer));
        QVERIFY(pdf.startsWith("%PDF"));
        // Stands after the image checks on purpose: QSKIP ends the function, and by now they have
        // all run.
        if (!m_hasPoppler)
            QSKIP("pdftoppm and pdftotext (poppler-utils) are not installed");
        // Every row uses the same name. Opening for writing empties the file, so nothing of the
        // last row's PDF remains in it.
        const QString pdfName = m_dir.filePath(QStringLiteral("card.pdf"));
        QFile file(pdfName);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size());
        file.close();

        // A value of the front's rows is cut only at its smallest size, and what is shown whole
        // is text in the PDF.
        const QString text =
                simplified(run(QStringLiteral("pdftotext"), { pdfName, QStringLiteral("-") }));
        // Header fields are not in this list, so their items find no row below and are passed
        // over.
        QVector<Field> rows = pass->primaryFields() + pass->secondaryFields();
        rows += pass->auxiliaryFields();
        // The layout is asked for directly because the checks need each item's font and its size
        // before shrinking.
        for (const auto &item : layOutFront(*pass, ratio, Qt::LeftToRight).items) {
            // The first field with the item's key is taken, so the comparison counts on keys being
            // distinct across these rows.
            const auto shown = std::find_if(rows.cbegin(), rows.cend(), [&](const Field &row) {
                return row.key() == item->fieldKey;
            });
            if (item->kind != LayoutItem::Value || shown == rows.cend())
                continue;
            const QString value = shown->valueDisplayString();
            if (isCut(*item, value)) {
                // A cut is allowed only once shrinking is used up: the font must stand at the
                // smallest size, rounded up to a whole pixel.
                QCOMPARE(item->font.pixelSize(),
                         int(std::ceil(item->unshrunkPixelSize * minimumTextScale)));
                // Measured in that smallest font, the whole value must really be wider than its
                // box, or there was no need to cut it.
                QVERIFY2(QFontMetricsF(item->font).horizontalAdvance(value) > item->rect.width(),
                         qPrintable(item->text));
            } else {
                QVERIFY2(text.contains(simplified(value)),
                         qPrintable(value + QLatin1String(" not in ") + text));
            }
        }

        // The page is rasterised once per package: at ratio 2.
        if (ratio != 2)
            return;
        // The printed barcode reads back from the page at 150 dpi, the reader aimed at it as a
        // scanner is (the Aztec reader looks for the bullseye at the middle of its image).
        if (barcode.isValid()) {
            const QString prefix = m_dir.filePath(QStringLiteral("page"));
            // The tool adds ".png" to the prefix itself, and -singlefile keeps it from adding a
            // page number, so the result is page.png.
            run(QStringLiteral("pdftoppm"),
                { QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), pdfName, prefix });
            const QImage page =
                    QImage(prefix + QLatin1String(".png")).convertToFormat(QImage::Format_RGB32);
            QVERIFY(!page.isNull());
            // The front stands half an inch from the page's corner, at its natural size.
            const QPointF cardOrigin(150.0 / 2, 150.0 / 2);
            // One card unit is one point on paper. A box that starts 36 units into the card
            // therefore starts at 75 + 36 * 150 / 72 = 150 pixels on the page.
            const qreal scale = 150.0 / 72;
            // The 12 units around the symbol come to 25 pixels at this resolution, and give the
            // reader a margin while keeping the rest of the card out of its view.
            const QRectF aim = symbol.rect().adjusted(-12, -12, 12, 12);
            const QImage aimed =
                    page.copy(QRectF(cardOrigin + aim.topLeft() * scale, aim.size() * scale).toRect());
            const QVector<DecodedBarcode> decoded = readBarcodes(aimed);
            QCOMPARE(decoded.size(), 1);
            QCOMPARE(decoded.first().text, barcode.message());
        }
    }

    // Right to left, every box sits at the mirrored place of its left-to-right twin.
    void mirrored()
    {
        // first() must not be called on an empty list, so this test needs at least one sample
        // package.
        const std::unique_ptr<Pass> pass(Pass::fromFile(samplePackages().first()));
        QVERIFY(pass);
        const PassRenderer leftToRight(pass.get(), 1, Qt::LeftToRight);
        const PassRenderer rightToLeft(pass.get(), 1, Qt::RightToLeft);
        const qreal width = leftToRight.size(PassRenderer::Front).width();
        for (PassRenderer::Side side : { PassRenderer::Front, PassRenderer::Back }) {
            const QVector<LayoutItem> ltr = leftToRight.items(side);
            const QVector<LayoutItem> rtl = rightToLeft.items(side);
            // Items are compared by index, so both directions have to produce them in the same
            // order and not only the same set.
            QCOMPARE(rtl.size(), ltr.size());
            for (int i = 0; i < ltr.size(); ++i) {
                QCOMPARE(rtl.at(i).kind(), ltr.at(i).kind());
                // On a card 320 wide, a box from 20 to 120 has to start at 320 - 120 = 200 when
                // mirrored. Vertical places do not change.
                QCOMPARE(rtl.at(i).rect().left(), width - ltr.at(i).rect().right());
                QCOMPARE(rtl.at(i).rect().top(), ltr.at(i).rect().top());
            }
        }
        // The logo, leading, is now on the right.
        for (const LayoutItem &item : rightToLeft.items(PassRenderer::Front)) {
            if (item.kind() == LayoutItem::Logo)
                QVERIFY(item.rect().center().x() > width / 2);
        }
    }

    void denserImages_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QSize>("size");
        // The kind travels as an int, which QTest can store without a declaration for the enum;
        // denserImages() casts it back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<qreal>("ratio");
        // Both ratios lie below the one density in the package, so the renderer has no exact match
        // to take. At 3x the strip's 1125 x 432 pixels stand for 375 x 144 units.
        for (const qreal ratio : { 1.0, 2.0 }) {
            QTest::addRow("strip only at 3x, ratio %g", ratio)
                    << QStringLiteral("coupon") << QStringLiteral("strip@3x.png")
                    << QSize(1125, 432) << int(LayoutItem::Strip) << ratio;
            QTest::addRow("thumbnail only at 3x, ratio %g", ratio)
                    << QStringLiteral("generic") << QStringLiteral("thumbnail@3x.png")
                    << QSize(270, 270) << int(LayoutItem::Thumbnail) << ratio;
        }
        QTest::newRow("logo only at 2x, ratio 1")
                << QStringLiteral("eventTicket") << QStringLiteral("logo@2x.png") << QSize(320, 100)
                << int(LayoutItem::Logo) << 1.0;
    }

    // An image that a package has only at a higher density is drawn from it, scaled down.
    void denserImages()
    {
        QFETCH(QString, style);
        QFETCH(QString, fileName);
        QFETCH(QSize, size);
        QFETCH(int, kind);
        QFETCH(qreal, ratio);
        const auto pass = passOf(style, QJsonObject(), { { fileName, pngImage(size) } });
        QVERIFY(pass);
        const PassRenderer renderer(pass.get(), ratio);
        const QImage card = renderer.toImage(PassRenderer::Front);
        int found = 0;
        for (const LayoutItem &item : renderer.items(PassRenderer::Front)) {
            if (item.kind() != LayoutItem::Kind(kind))
                continue;
            ++found;
            // The middle of the box must have exactly the colour that pngImage() is expected to
            // paint. One flat colour stays the same when scaled down, so no tolerance is needed.
            const QColor shown = card.pixelColor((item.rect().center() * ratio).toPoint());
            QCOMPARE(shown.rgb(), QColor(0x33, 0x66, 0x99).rgb());
        }
        // Without the count, a card that left the image out would pass, the loop having compared
        // nothing.
        QCOMPARE(found, 1);
    }

    void fitting_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("values");
        // Each row gives one group of a style. The first two are about shrinking a single value;
        // the last two set a long value beside short ones, whose spare room it can use.
        QTest::newRow("coupon primary on the strip, shrunk")
                << QStringLiteral("coupon") << QStringLiteral("primaryFields")
                << QStringList{ QStringLiteral("Johnny Appleseed Junior") };
        QTest::newRow("generic primary, shrunk")
                << QStringLiteral("generic") << QStringLiteral("primaryFields")
                << QStringList{ QStringLiteral("Wien Westbahnhof Hauptbahnhof") };
        QTest::newRow("boarding pass auxiliary, one needs more than its column")
                << QStringLiteral("boardingPass") << QStringLiteral("auxiliaryFields")
                << QStringList{ QStringLiteral("VT 417"), QStringLiteral("14A"),
                                QStringLiteral("Priority"), QStringLiteral("Economy Plus") };
        QTest::newRow("event ticket secondary, a long date beside a short one")
                << QStringLiteral("eventTicket") << QStringLiteral("secondaryFields")
                << QStringList{ QStringLiteral("Saturday, 14 June 2025, 07:35"), QStringLiteral("B") };
    }

    // Values that fit once shrunk or given the room their neighbours do not need are shown
    // whole, and still apart.
    void fitting()
    {
        QFETCH(QString, style);
        QFETCH(QString, group);
        QFETCH(QStringList, values);
        QJsonArray fields;
        for (int i = 0; i < values.size(); ++i)
            fields.append(field(QString::number(i), QStringLiteral("Label"), values.at(i)));
        // The strip goes into every row's package, whatever the style, though it is the coupon's
        // row that is about text on it.
        const auto pass = passOf(style, QJsonObject{ { style, QJsonObject{ { group, fields } } } },
                                 { { QStringLiteral("strip.png"), pngImage(QSize(375, 144)) } });
        QVERIFY(pass);
        const PassRenderer renderer(pass.get());
        verifyNoTextOverlaps(renderer, PassRenderer::Front);
        QStringList shown;
        for (const LayoutItem &item : renderer.items(PassRenderer::Front)) {
            // Values without a field key do not stem from the fields given here, so they stay out
            // of the list.
            if (item.kind() == LayoutItem::Value && !item.fieldKey().isEmpty())
                shown.append(item.text());
        }
        // Equality of the lists covers three things at once: no value is cut, none is left out,
        // and their order is kept.
        QCOMPARE(shown, values);
    }

    // A boarding pass's footer sits on its barcode panel, however far down the panel goes.
    void footerOnPanel()
    {
        const QJsonObject barcode{ { QStringLiteral("format"), QStringLiteral("PKBarcodeFormatQR") },
                                   { QStringLiteral("message"), QStringLiteral("ticket 42") },
                                   { QStringLiteral("messageEncoding"), QStringLiteral("iso-8859-1") } };
        const auto pass = passOf(QStringLiteral("boardingPass"),
                                 QJsonObject{ { QStringLiteral("barcodes"), QJsonArray{ barcode } } },
                                 { { QStringLiteral("footer.png"), pngImage(QSize(286, 15)) } });
        QVERIFY(pass);
        const PassRenderer renderer(pass.get());
        // Both boxes start out null, so one that is never found fails the check after the loop and
        // is not measured as if it stood at the corner.
        QRectF footer;
        QRectF panel;
        for (const LayoutItem &item : renderer.items(PassRenderer::Front)) {
            if (item.kind() == LayoutItem::Footer)
                footer = item.rect();
            else if (item.kind() == LayoutItem::BarcodePanel)
                panel = item.rect();
        }
        QVERIFY(!footer.isNull() && !panel.isNull());
        QVERIFY(footer.bottom() <= panel.top());
        // The check before allows a footer anywhere above the panel; this one holds it to within 8
        // units, so that it moves down along with the panel.
        QVERIFY2(panel.top() - footer.bottom() <= 8,
                 qPrintable(QString::number(panel.top() - footer.bottom())));
    }

    void eliding_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("group");
        // Every row supplies two fields. The number is how many of them the front is expected to
        // show: the coupon has room for one on its strip, the others show both.
        QTest::addColumn<int>("shown");
        QTest::newRow("boarding pass primary")
                << QStringLiteral("boardingPass") << QStringLiteral("primaryFields") << 2;
        QTest::newRow("coupon primary, one on the strip")
                << QStringLiteral("coupon") << QStringLiteral("primaryFields") << 1;
        QTest::newRow("generic secondary")
                << QStringLiteral("generic") << QStringLiteral("secondaryFields") << 2;
        QTest::newRow("event ticket header")
                << QStringLiteral("eventTicket") << QStringLiteral("headerFields") << 2;
    }

    // A value too long even at its smallest size is cut with an ellipsis inside its box, not
    // drawn over its neighbour.
    void eliding()
    {
        QFETCH(QString, style);
        QFETCH(QString, group);
        QFETCH(int, shown);
        const QString longValue =
                QStringLiteral("Aberystwyth International Conference Centre and Harbour Terminal");
        // The logo text is long as well, so the header fields in the last row have to share their
        // line with it and still not touch it.
        const QJsonObject members{
            { QStringLiteral("logoText"), QStringLiteral("Vantorra Regional Ferries and Airlines") },
            { style,
              QJsonObject{ { group,
                             QJsonArray{ field(QStringLiteral("a"), QStringLiteral("From"), longValue),
                                         field(QStringLiteral("b"), QStringLiteral("To"), longValue) } } } }
        };
        const auto pass = passOf(style, members);
        QVERIFY(pass);
        const PassRenderer renderer(pass.get());
        verifyNoTextOverlaps(renderer, PassRenderer::Front);
        int elided = 0;
        for (const LayoutItem &item : renderer.items(PassRenderer::Front)) {
            if (item.kind() == LayoutItem::Value && !item.fieldKey().isEmpty()) {
                QVERIFY(item.text().endsWith(QChar(0x2026)));
                // Less its last character, the ellipsis, the shown text has to be the beginning of
                // the value: "Aberystwyth Int" passes, a text cut in its middle does not.
                QVERIFY(longValue.startsWith(item.text().chopped(1)));
                ++elided;
            }
        }
        // The loop checks only what it finds, so the count is what catches a value that was
        // dropped instead of cut.
        QCOMPARE(elided, shown);
    }

    void hostile_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QJsonObject>("members");
        QTest::addColumn<QString>("imageName");
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<qreal>("ratio");

        QJsonArray manyFields;
        // Keys, labels and values all differ, so no field can be mistaken for a repeat of another.
        for (int i = 0; i < 50000; ++i)
            manyFields.append(field(QString::number(i), QStringLiteral("Term %1").arg(i),
                                    QStringLiteral("Condition number %1 of the ticket.").arg(i)));
        QTest::newRow("50000 back fields")
                << QStringLiteral("generic")
                << QJsonObject{ { QStringLiteral("generic"),
                                  QJsonObject{ { QStringLiteral("backFields"), manyFields } } } }
                << QString() << QByteArray() << qreal(2);
        // 81 million pixels take about 10 MB at one bit each but 324 MB at four bytes, so the cost
        // comes from unpacking the picture and not from its file.
        QTest::newRow("9000 x 9000 strip")
                << QStringLiteral("coupon") << QJsonObject() << QStringLiteral("strip.png")
                << craftedPng(9000, 9000, Grayscale1Bit, 9000) << qreal(2);
        QTest::newRow("9000 x 9000 background")
                << QStringLiteral("eventTicket") << QJsonObject() << QStringLiteral("background.png")
                << craftedPng(9000, 9000, Grayscale1Bit, 9000) << qreal(2);
        // 1048576 wide letters without a space, so there is no word at which the text could be
        // broken.
        QTest::newRow("oversized logo text")
                << QStringLiteral("generic")
                << QJsonObject{ { QStringLiteral("logoText"), QString(1 << 20, QLatin1Char('W')) } }
                << QString() << QByteArray() << qreal(2);
        // Two million characters in a single field. A limit on the number of fields would not help
        // here: the cut has to fall inside the value.
        QTest::newRow("one enormous back value")
                << QStringLiteral("storeCard")
                << QJsonObject{ { QStringLiteral("storeCard"),
                                  QJsonObject{ { QStringLiteral("backFields"),
                                                 QJsonArray{ field(
                                                         QStringLiteral("t"), QStringLiteral("Terms"),
                                                         QStringLiteral("word ").repeated(400000)) } } } } }
                << QString() << QByteArray() << qreal(2);
        // Colour components far above 255 and below 0. No colour is compared; the card has only to
        // be drawn.
        QTest::newRow("huge colours and nothing else")
                << QStringLiteral("boardingPass")
                << QJsonObject{ { QStringLiteral("backgroundColor"),
                                  QStringLiteral("rgb(999999999, -5, 3)") } }
                << QString() << QByteArray() << qreal(2);

        // Palette images with transparency in every slot, at every ratio the renderer takes:
        // scaling them once crashed the card on Qt 6.
        const QByteArray palette = palettePng(QSize(160, 160));
        // Each pair is a style and the image file to put in its package. Names differ in density
        // too, so both an exact match and a denser image get scaled.
        const QVector<QPair<QString, QString>> imageSlots{
            { QStringLiteral("eventTicket"), QStringLiteral("logo.png") },
            { QStringLiteral("eventTicket"), QStringLiteral("thumbnail@2x.png") },
            { QStringLiteral("eventTicket"), QStringLiteral("background.png") },
            { QStringLiteral("coupon"), QStringLiteral("strip.png") },
            { QStringLiteral("boardingPass"), QStringLiteral("footer@3x.png") },
        };
        for (const auto &slot : imageSlots) {
            // The five ratios make 25 rows with the five slots. The ratios between whole numbers
            // have no density of their own, so images are scaled by uneven factors.
            for (const qreal ratio : { 1.0, 1.5, 2.0, 2.5, 3.0 })
                QTest::addRow("palette %s at %g", qPrintable(slot.second), ratio)
                        << slot.first << QJsonObject() << slot.second << palette << ratio;
        }
    }

    // Hostile passes render in bounded size and time: only what fits is laid out.
    void hostile()
    {
        QFETCH(QString, style);
        QFETCH(QJsonObject, members);
        QFETCH(QString, imageName);
        QFETCH(QByteArray, image);
        QFETCH(qreal, ratio);

        QVector<QPair<QString, QByteArray>> files;
        // Rows about fields or colours leave the image name empty and get a package with pass.json
        // alone.
        if (!imageName.isEmpty())
            files.append({ imageName, image });
        const auto pass = passOf(style, members, files);
        // The pass has to load, or the renderer's own limits would never be put to the test.
        QVERIFY(pass);
        const PassRenderer renderer(pass.get(), ratio);
        for (PassRenderer::Side side : { PassRenderer::Front, PassRenderer::Back }) {
            // The height is in card units, so at ratio 3 an image may still be 12000 pixels high.
            QVERIFY(renderer.size(side).height() <= 4000);
            // Fewer than 1000 items for 50000 fields means that the layout stops early. It also
            // keeps the pairwise comparison in the next check affordable.
            QVERIFY(renderer.items(side).size() < 1000);
            verifyNoTextOverlaps(renderer, side);
            QVERIFY(!renderer.toImage(side).isNull());
        }
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        // The PDF is written after both images, so the same limits have to hold on that path too.
        QVERIFY(renderer.writePdf(&buffer));
    }

    void noPass()
    {
        // A renderer without a pass must give empty answers and not crash: no image, no items, no
        // PDF.
        const PassRenderer renderer(nullptr);
        QVERIFY(!renderer.isValid());
        QVERIFY(renderer.toImage(PassRenderer::Front).isNull());
        QVERIFY(renderer.items(PassRenderer::Back).isEmpty());
        QBuffer buffer;
        // The device is open for writing, so the refusal below can only come from the missing
        // pass.
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(!renderer.writePdf(&buffer));
    }

private:
    // Holds card.pdf and page.png, which the rows of packages() write over one after another.
    QTemporaryDir m_dir;
    // Set once in initTestCase(), so the search for the tools is not repeated for every row.
    bool m_hasPoppler = false;
};

// Measuring and drawing text needs the font database of a QGuiApplication, so the guiless main
// would not do here.
QTEST_MAIN(TestPassRenderer)
#include "tst_passrenderer.moc"
