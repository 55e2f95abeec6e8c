// The rendered card: its layout boxes, its colours and images, its barcode read back from the
// image and from the PDF rasterised, the PDF's text, mirroring, and hostile passes.

#include "barcodereader.h"
#include "packagebuilder.h"

#include <Tessera/barcodeimage.h>
#include <Tessera/pass.h>
#include <Tessera/passrenderer.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// The kinds of box that must stay apart. Images are left out because text may lie on them, as over
// a background.
bool isText(LayoutItem::Kind kind)
{
    return kind == LayoutItem::LogoText || kind == LayoutItem::Label || kind == LayoutItem::Value
            || kind == LayoutItem::AlternativeText;
}

// The first barcode that the card shows: the first its symbology can encode.
Barcode shownBarcode(const Pass &pass)
{
    for (const Barcode &barcode : pass.barcodes()) {
        if (!BarcodeImage(barcode).isNull())
            return barcode;
    }
    // An invalid barcode stands for "none can be shown", and packages() then expects the card to
    // have no symbol box.
    return Barcode();
}

// Returns what the program writes to standard output. A program that does not start, takes longer
// than 60 seconds or exits with a nonzero code gives an empty string, the same as one that prints
// nothing.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Brings drawn text and extracted text to one form, so it has to be applied to both sides of a
// comparison. Runs of white space, line breaks included, become single spaces.
QString simplified(QString text)
{
    // An elided value is then compared by the part that was kept: "Harbour Ter…" becomes "Harbour
    // Ter".
    text.remove(QChar(0x2026));
    // Text extraction gives ligatures such as "ﬀ" as one character.
    return text.normalized(QString::NormalizationForm_KC).simplified();
}

// Checks that each text box lies within the card and meets no other text box. Boxes that only
// share an edge pass, since QRectF::intersects() needs a common area. A failed QVERIFY2 returns
// from this function alone: the test is marked as failed, but its caller carries on.
void verifyNoTextOverlaps(const PassRenderer &renderer, PassRenderer::Side side)
{
    const QVector<LayoutItem> items = renderer.items(side);
    const QRectF card(QPointF(0, 0), renderer.size(side));
    for (int i = 0; i < items.size(); ++i) {
        if (!isText(items.at(i).kind()))
            continue;
        QVERIFY2(card.contains(items.at(i).rect()), qPrintable(items.at(i).text()));
        // Starting at i + 1 compares each pair once and no box with itself. The work grows with
        // the square of the number of boxes, which is why hostile() bounds that number first.
        for (int j = i + 1; j < items.size(); ++j) {
            if (isText(items.at(j).kind()))
                QVERIFY2(!items.at(i).rect().intersects(items.at(j).rect()),
                         qPrintable(items.at(i).text() + QLatin1String(" | ") + items.at(j).text()));
        }
    }
}

// Builds a package in memory from a pass.json of the given style and members plus extra files, and
// loads it. The caller owns the result and has to check it for null.
std::unique_ptr<Pass> passOf(const QString &style, const QJsonObject &members,
                             const QVector<QPair<QString, QByteArray>> &files = {})
{
    PackageBuilder builder;
    builder.addPassJson(passJsonOfStyle(style, members));
    for (const auto &file : files)
        builder.addFile(file.first, file.second);
    return std::unique_ptr<Pass>(Pass::fromData(builder.build()));
}

QJsonObject field(const QString &key, const QString &label, const QString &value)
{
    return QJsonObject{ { QStringLiteral("key"), key },
                        { QStringLiteral("label"), label },
                        { QStringLiteral("value"), value } };
}

} // namespace

// Most checks compare the boxes that items() reports with the pixels that toImage() draws, so a
// box that is reported in one place and drawn in another fails.
class TestPassRenderer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Both programs are needed for the PDF half of packages(), so one missing is the same as
        // none.
        m_hasPoppler = !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()
                && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
        QVERIFY(m_dir.isValid());
    }

    // The rows come from a shared helper and supply the fileName column that packages() fetches.
    void packages_data() { addPackageRows(); }

    // Front and back of every sample and real package: boxes apart, colours and images where
    // they belong, the barcode readable from the card and from the printed page.
    void packages()
    {
        QFETCH(QString, fileName);
        const std::unique_ptr<Pass> pass(Pass::fromFile(fileName));
        if (!pass)
            QSKIP("not a pass package");

        // Boxes and size() are in layout units whatever the ratio, while the images have ratio
        // pixels to a unit. Every box is therefore multiplied by it before pixels are read: x = 27
        // is pixel 54.
        const qreal ratio = 2;
        const PassRenderer renderer(pass.get(), ratio);
        verifyNoTextOverlaps(renderer, PassRenderer::Front);
        verifyNoTextOverlaps(renderer, PassRenderer::Back);
        QCOMPARE(renderer.size(PassRenderer::Front).width(), renderer.size(PassRenderer::Back).width());

        const QImage front = renderer.toImage(PassRenderer::Front);
        const QImage back = renderer.toImage(PassRenderer::Back);
        QCOMPARE(front.size(), (renderer.size(PassRenderer::Front) * ratio).toSize());
        QCOMPARE(back.size(), (renderer.size(PassRenderer::Back) * ratio).toSize());
        QCOMPARE(front.devicePixelRatio(), ratio);

        const QVector<LayoutItem> items = renderer.items(PassRenderer::Front);
        // The first box of a kind, or an invalid item when the card has none, so that isValid()
        // tells whether that part was laid out.
        auto itemOf = [&](LayoutItem::Kind kind) {
            for (const LayoutItem &item : items) {
                if (item.kind() == kind)
                    return item;
            }
            return LayoutItem();
        };

        // The background colour stands wherever no box is, when no background image covers the card.
        if (!itemOf(LayoutItem::Background).isValid()) {
            // A pass that names no valid background colour is expected to be drawn on white.
            const QColor background =
                    pass->backgroundColor().isValid() ? pass->backgroundColor() : QColor(Qt::white);
            int checked = 0;
            // Samples a grid with a step of 7 units, starting 20 units in so that the card's edges
            // are left out.
            for (qreal y = 20; y < renderer.size(PassRenderer::Front).height() - 20; y += 7) {
                for (qreal x = 20; x < 300; x += 7) {
                    bool covered = false;
                    // Each box is grown by 2 units on every side, so that smoothed edges just
                    // outside it are not taken for background.
                    for (const LayoutItem &item : items)
                        covered = covered
                                || item.rect().adjusted(-2, -2, 2, 2).contains(QPointF(x, y));
                    if (covered)
                        continue;
                    const QColor pixel = front.pixelColor(int(x * ratio), int(y * ratio));
                    // Each channel may be off by 2, which leaves room for rounding in the drawing.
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
            // Without this the check would pass unnoticed on a card whose boxes cover every sample
            // point.
            QVERIFY(checked > 0);
        }

        // The logo is drawn: its box shows the logo over the background colour.
        const LayoutItem logo = itemOf(LayoutItem::Logo);
        const QImage logoImage = pass->logo(2);
        // The card has a logo box exactly when the pass has a logo image; an empty box or an
        // undrawn logo both fail.
        QCOMPARE(logo.isValid(), !logoImage.isNull());
        if (logo.isValid()) {
            const QRect box =
                    QRectF(logo.rect().topLeft() * ratio, logo.rect().size() * ratio).toRect();
            const QImage drawn = front.copy(box).convertToFormat(QImage::Format_RGB32);
            // Ignoring the aspect ratio gives the expected image exactly the size of the box, so
            // the loops can use the same x and y in both images. ARGB32 keeps the alpha that picks
            // out the opaque pixels.
            const QImage expected =
                    logoImage.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32);
            // Where the logo is opaque, whatever lies under it, the card shows the logo.
            qint64 difference = 0;
            qint64 opaque = 0;
            for (int y = 0; y < box.height(); ++y) {
                for (int x = 0; x < box.width(); ++x) {
                    if (qAlpha(expected.pixel(x, y)) == 255) {
                        difference += qAbs(qGray(drawn.pixel(x, y)) - qGray(expected.pixel(x, y)));
                        ++opaque;
                    }
                }
            }
            // The mean grey difference may be at most 8 of 255: 1000 opaque pixels may differ by
            // 8000 in sum. Multiplying instead of dividing lets a logo with no opaque pixel pass
            // as 0 <= 0.
            QVERIFY2(difference <= opaque * 8,
                     qPrintable(QString::number(double(difference) / opaque)));
        }

        // The barcode cut out of the card reads back.
        const Barcode barcode = shownBarcode(*pass);
        const LayoutItem symbol = itemOf(LayoutItem::Symbol);
        // The expected barcode is worked out from the pass and not from the layout, so a missing
        // symbol box and an unexpected one both fail.
        QCOMPARE(symbol.isValid(), barcode.isValid());
        if (barcode.isValid()) {
            // toAlignedRect() rounds outwards, so a box at fractional pixels loses nothing of the
            // symbol's edge.
            const QRect box =
                    QRectF(symbol.rect().topLeft() * ratio, symbol.rect().size() * ratio).toAlignedRect();
            const QVector<DecodedBarcode> decoded = readBarcodes(front.copy(box));
            QCOMPARE(decoded.size(), 1);
            QCOMPARE(decoded.first().format, barcode.format());
            QCOMPARE(decoded.first().text, barcode.message());
        }

        QByteArray pdf;
        QBuffer buffer(&pdf);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(renderer.writePdf(&buffer));
        QVERIFY(pdf.startsWith("%PDF"));
        // Everything up to here needs no outside program and has already been checked when the row
        // is skipped.
        if (!m_hasPoppler)
            QSKIP("pdftoppm and pdftotext (poppler-utils) are not installed");
        const QString pdfName = m_dir.filePath(QStringLiteral("card.pdf"));
        QFile file(pdfName);
        // Each row overwrites the same file. It is closed before the programs open it by name.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size());
        file.close();

        // The primary fields' text is text in the PDF.
        const QString text =
                simplified(run(QStringLiteral("pdftotext"), { pdfName, QStringLiteral("-") }));
        // Looks for the text as it was drawn, which may be elided, and not for the field's full
        // value. Only values whose key belongs to a primary field are looked up.
        for (const LayoutItem &item : items) {
            if (item.kind() == LayoutItem::Value && pass->field(item.fieldKey()).isValid()) {
                bool isPrimary = false;
                for (const Field &primary : pass->primaryFields())
                    isPrimary = isPrimary || primary.key() == item.fieldKey();
                if (isPrimary)
                    QVERIFY2(text.contains(simplified(item.text())),
                             qPrintable(item.text() + QLatin1String(" not in ") + text));
            }
        }

        // The printed barcode reads back from the page at 150 dpi, the reader aimed at it as a
        // scanner is (the Aztec reader looks for the bullseye at the middle of its image).
        if (barcode.isValid()) {
            const QString prefix = m_dir.filePath(QStringLiteral("page"));
            // With -singlefile, pdftoppm writes one page and adds no page number to the name, so
            // the result is page.png.
            run(QStringLiteral("pdftoppm"),
                { QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), pdfName, prefix });
            const QImage page =
                    QImage(prefix + QLatin1String(".png")).convertToFormat(QImage::Format_RGB32);
            QVERIFY(!page.isNull());
            // The front stands half an inch from the page's corner, at its natural size.
            const QPointF cardOrigin(150.0 / 2, 150.0 / 2);
            // One layout unit is printed as one point, 1/72 inch, which is 150 / 72 pixels here. A
            // box at x = 36 starts at pixel 75 + 36 * 150 / 72 = 150.
            const qreal scale = 150.0 / 72;
            // Adds 12 units, or 25 pixels, on all four sides alike, which keeps the symbol in the
            // middle of the cut-out.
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
        const std::unique_ptr<Pass> pass(Pass::fromFile(samplePackages().first()));
        QVERIFY(pass);
        const PassRenderer leftToRight(pass.get(), 1, Qt::LeftToRight);
        const PassRenderer rightToLeft(pass.get(), 1, Qt::RightToLeft);
        const qreal width = leftToRight.size(PassRenderer::Front).width();
        for (PassRenderer::Side side : { PassRenderer::Front, PassRenderer::Back }) {
            const QVector<LayoutItem> ltr = leftToRight.items(side);
            const QVector<LayoutItem> rtl = rightToLeft.items(side);
            QCOMPARE(rtl.size(), ltr.size());
            // Items are compared by index, so both directions have to list their boxes in the same
            // order, not only at mirrored places.
            for (int i = 0; i < ltr.size(); ++i) {
                QCOMPARE(rtl.at(i).kind(), ltr.at(i).kind());
                // The right edge becomes the left one: on a card 300 wide, a box from 10 to 60
                // moves to 240 to 290.
                QCOMPARE(rtl.at(i).rect().left(), width - ltr.at(i).rect().right());
                QCOMPARE(rtl.at(i).rect().top(), ltr.at(i).rect().top());
            }
        }
        // The logo, leading, is now on the right.
        for (const LayoutItem &item : rightToLeft.items(PassRenderer::Front)) {
            // The comparison above would also hold with the two directions swapped. This check
            // settles which of them has the logo on the right.
            if (item.kind() == LayoutItem::Logo)
                QVERIFY(item.rect().center().x() > width / 2);
        }
    }

    void eliding_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("group");
        // How many of the two long values the front shows. The coupon row expects 1, as its second
        // primary field is not drawn.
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

    // A long value is cut with an ellipsis inside its box, not drawn over its neighbour.
    void eliding()
    {
        QFETCH(QString, style);
        QFETCH(QString, group);
        QFETCH(int, shown);
        const QString longValue =
                QStringLiteral("Aberystwyth International Conference Centre and Harbour Terminal");
        // Long logo text competes for room at the top as well, and the two fields sit side by side
        // in the group under test.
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
            // Values that belong to no field have an empty key and are not counted.
            if (item.kind() == LayoutItem::Value && !item.fieldKey().isEmpty()) {
                QVERIFY(item.text().endsWith(QChar(0x2026)));
                // Without its last character, the ellipsis, the drawn text has to be an unchanged
                // beginning of the value.
                QVERIFY(longValue.startsWith(item.text().chopped(1)));
                ++elided;
            }
        }
        // Also keeps the loop from passing when no value was drawn at all.
        QCOMPARE(elided, shown);
    }

    void hostile_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QJsonObject>("members");
        QTest::addColumn<QString>("imageName");
        QTest::addColumn<QByteArray>("image");

        QJsonArray manyFields;
        for (int i = 0; i < 50000; ++i)
            manyFields.append(field(QString::number(i), QStringLiteral("Term %1").arg(i),
                                    QStringLiteral("Condition number %1 of the ticket.").arg(i)));
        QTest::newRow("50000 back fields")
                << QStringLiteral("generic")
                << QJsonObject{ { QStringLiteral("generic"),
                                  QJsonObject{ { QStringLiteral("backFields"), manyFields } } } }
                << QString() << QByteArray();
        // A small file with a large picture: 81 million pixels take about 10 MB at one bit each,
        // but 324 MB once decoded to 32 bits.
        QTest::newRow("9000 x 9000 strip")
                << QStringLiteral("coupon") << QJsonObject() << QStringLiteral("strip.png")
                << craftedPng(9000, 9000, Grayscale1Bit, 9000);
        QTest::newRow("9000 x 9000 background")
                << QStringLiteral("eventTicket") << QJsonObject()
                << QStringLiteral("background.png") << craftedPng(9000, 9000, Grayscale1Bit, 9000);
        // 1048576 letters without a space, so there is no word boundary at which a line could
        // break.
        QTest::newRow("oversized logo text")
                << QStringLiteral("generic")
                << QJsonObject{ { QStringLiteral("logoText"), QString(1 << 20, QLatin1Char('W')) } }
                << QString() << QByteArray();
        // Two million characters in a single field, so a limit on the number of fields alone would
        // not bound the layout.
        QTest::newRow("one enormous back value")
                << QStringLiteral("storeCard")
                << QJsonObject{ { QStringLiteral("storeCard"),
                                  QJsonObject{ { QStringLiteral("backFields"),
                                                 QJsonArray{ field(
                                                         QStringLiteral("t"), QStringLiteral("Terms"),
                                                         QStringLiteral("word ").repeated(400000)) } } } } }
                << QString() << QByteArray();
        // The colour's channels lie outside 0 to 255, and no fields are given. The pass still has
        // to load and render.
        QTest::newRow("huge colours and nothing else")
                << QStringLiteral("boardingPass")
                << QJsonObject{ { QStringLiteral("backgroundColor"),
                                  QStringLiteral("rgb(999999999, -5, 3)") } }
                << QString() << QByteArray();
    }

    // Hostile passes render in bounded size and time: only what fits is laid out.
    void hostile()
    {
        QFETCH(QString, style);
        QFETCH(QJsonObject, members);
        QFETCH(QString, imageName);
        QFETCH(QByteArray, image);

        QVector<QPair<QString, QByteArray>> files;
        if (!imageName.isEmpty())
            files.append({ imageName, image });
        const auto pass = passOf(style, members, files);
        // These packages have to load; the bounds tested here are the renderer's, not a refusal by
        // the loader.
        QVERIFY(pass);
        const PassRenderer renderer(pass.get(), 2);
        for (PassRenderer::Side side : { PassRenderer::Front, PassRenderer::Back }) {
            // The bound is in layout units, so at ratio 2 an image is at most 8000 pixels high.
            QVERIFY(renderer.size(side).height() <= 4000);
            // Comes before the overlap check, whose pairs it keeps below half a million: 999 boxes
            // make 498501.
            QVERIFY(renderer.items(side).size() < 1000);
            verifyNoTextOverlaps(renderer, side);
            QVERIFY(!renderer.toImage(side).isNull());
        }
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(renderer.writePdf(&buffer));
    }

    // A renderer made from a null pass is invalid but can still be asked for everything, and
    // answers with empty results. The buffer is opened so that writePdf() has a writable device
    // and fails for want of a pass.
    void noPass()
    {
        const PassRenderer renderer(nullptr);
        QVERIFY(!renderer.isValid());
        QVERIFY(renderer.toImage(PassRenderer::Front).isNull());
        QVERIFY(renderer.items(PassRenderer::Back).isEmpty());
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(!renderer.writePdf(&buffer));
    }

private:
    // Holds card.pdf and page.png, which every row of packages() writes anew.
    QTemporaryDir m_dir;
    // Set in initTestCase(), before any row runs; while false, packages() stops after the checks
    // on the PDF's bytes.
    bool m_hasPoppler = false;
};

// Drawing text needs the fonts of a QGuiApplication, which this main creates and
// QTEST_GUILESS_MAIN would not.
QTEST_MAIN(TestPassRenderer)
#include "tst_passrenderer.moc"
