// SPDX-License-Identifier: MIT
// Images: the presence tests over the root's entry names, the density fallback of the
// loaders, decoding by content, and the refusal of images too large to decode.

#include "packagebuilder.h"

#include <Tessera/pass.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QLocale>
#include <QTest>

#include <iterator>
#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// The picture of density N is N * 10 pixels square, so its size tells which file was read.
QSize densitySize(int density)
{
    // Density 3 gives 30 x 30 and density 12 gives 120 x 120, so a size of 20 x 20 can only stand
    // for the density 2 picture.
    return QSize(10 * density, 10 * density);
}

// Encodes the square as PNG bytes ready for a package entry. The rows may store them under a name
// of another density, so that the decoded size still tells which entry was picked.
QByteArray densityPng(int density)
{
    return pngImage(densitySize(density));
}

// A package holding pass.json; the rows add their image entries.
PackageBuilder package()
{
    // The builder is returned by value, so a row can chain addFile() and build() on its own copy
    // without touching another row's package. Inside the test functions the fetched variable of
    // the same name hides this function.
    PackageBuilder builder;
    builder.addPassJson(passJsonOfStyle(QStringLiteral("generic")));
    return builder;
}

// Produces a one-colour picture in the named format, for entries whose bytes do not match their
// .png name. Format_RGB32 has no transparency, so formats without an alpha channel can hold the
// picture too.
QByteArray encoded(const QSize &size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    // The buffer writes straight into bytes, which therefore has to be declared first and outlive
    // it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

using HasImage = bool (Pass::*)() const;
using LoadImage = QImage (Pass::*)(unsigned int) const;

// Ties a base name to the two Pass members that answer for it. Member pointers let one test body
// call every pair and check it against the pictures of the others.
struct StandardPicture
{
    const char *baseName;
    HasImage has;
    // Takes the wanted ratio; a null image means that nothing suitable was found.
    LoadImage load;
};

// The rows of standardPictures() are indexes into this table. The test slot has the same name and
// hides it inside the class, which is why the members write ::standardPictures.
const StandardPicture standardPictures[] = {
    { "icon", &Pass::hasIcon, &Pass::icon },
    { "logo", &Pass::hasLogo, &Pass::logo },
    { "strip", &Pass::hasStrip, &Pass::strip },
    { "background", &Pass::hasBackground, &Pass::background },
    { "footer", &Pass::hasFooter, &Pass::footer },
    { "thumbnail", &Pass::hasThumbnail, &Pass::thumbnail },
};

} // namespace

// QTest runs the private slots, and a slot ending in _data fills the table for the slot it is
// named after. Packages are built in memory and loaded anew for each row, so rows share no pass.
class TestPassImages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void densities_data();
    void densities();
    void presence_data();
    void presence();
    void decodedByContent_data();
    void decodedByContent();
    void standardPictures_data();
    void standardPictures();
    void sizeLimit_data();
    void sizeLimit();
    void localized_data();
    void localized();
};

void TestPassImages::densities_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<uint>("ratio");
    QTest::addColumn<QSize>("expectedSize"); // invalid: a null image
    // The density of the file that was found, not the ratio asked for. The 0.0 of the null rows is
    // a filler, as densities() returns before comparing it.
    QTest::addColumn<qreal>("expectedRatio");

    const QString plain = QStringLiteral("icon.png");
    const QString at2x = QStringLiteral("icon@2x.png");
    const QString at3x = QStringLiteral("icon@3x.png");

    const QByteArray plainAnd2x =
            package().addFile(plain, densityPng(1)).addFile(at2x, densityPng(2)).build();
    QTest::newRow("plain and 2x: 1 takes plain") << plainAnd2x << 1u << densitySize(1) << 1.0;
    QTest::newRow("plain and 2x: 2 takes 2x") << plainAnd2x << 2u << densitySize(2) << 2.0;
    // Nothing exists for 5, 4 or 3, so the 20 x 20 picture is taken and reports 2.0. Reporting 5.0
    // would make it draw at 4 x 4 logical pixels instead of 10 x 10.
    QTest::newRow("plain and 2x: 5 falls back to 2x") << plainAnd2x << 5u << densitySize(2) << 2.0;
    // A ratio of 0 would divide by zero in the painters that draw the image: it counts as 1.
    QTest::newRow("plain and 2x: 0 takes plain at ratio 1") << plainAnd2x << 0u << densitySize(1) << 1.0;

    const QByteArray all = package()
                                   .addFile(plain, densityPng(1))
                                   .addFile(at2x, densityPng(2))
                                   .addFile(at3x, densityPng(3))
                                   .build();
    QTest::newRow("1, 2 and 3x: 3 takes 3x") << all << 3u << densitySize(3) << 3.0;
    QTest::newRow("1, 2 and 3x: 2 takes 2x, not 3x") << all << 2u << densitySize(2) << 2.0;
    QTest::newRow("1, 2 and 3x: 1 takes plain") << all << 1u << densitySize(1) << 1.0;

    const QByteArray only3x = package().addFile(at3x, densityPng(3)).build();
    QTest::newRow("3x only: 3 takes it") << only3x << 3u << densitySize(3) << 3.0;
    QTest::newRow("3x only: 4 falls back to it") << only3x << 4u << densitySize(3) << 3.0;
    // A package with nothing but a 3x picture has no answer for ratio 2: the loader returns a null
    // image and does not scale down. Callers that want a denser one must ask for it.
    QTest::newRow("3x only: 2 never goes up") << only3x << 2u << QSize() << 0.0;
    QTest::newRow("3x only: 1 never goes up") << only3x << 1u << QSize() << 0.0;
    // A ratio of 0 counts as 1, and there is no plain picture to take, so the result is null as it
    // is for ratio 1.
    QTest::newRow("3x only: 0 tries no density") << only3x << 0u << QSize() << 0.0;

    const QByteArray only2x = package().addFile(at2x, densityPng(2)).build();
    QTest::newRow("2x only: 1 never goes up") << only2x << 1u << QSize() << 0.0;
    QTest::newRow("2x only: 0 tries no density") << only2x << 0u << QSize() << 0.0;

    const QByteArray onlyPlain = package().addFile(plain, densityPng(1)).build();
    QTest::newRow("plain only: 3 falls back at ratio 1") << onlyPlain << 3u << densitySize(1) << 1.0;
    QTest::newRow("plain only: 1") << onlyPlain << 1u << densitySize(1) << 1.0;
    QTest::newRow("plain only: 0 takes it at ratio 1") << onlyPlain << 0u << densitySize(1) << 1.0;
    // The distance between the ratio and the nearest entry does not matter: 100 still reaches the
    // plain picture, which reports 1.0.
    QTest::newRow("plain only: 100 falls back at ratio 1") << onlyPlain << 100u << densitySize(1) << 1.0;

    // The digits of a density are read as one number. A reader that looked at a single digit would
    // take 12x for 1x or 2x.
    const QByteArray at12x = package()
                                     .addFile(plain, densityPng(1))
                                     .addFile(QStringLiteral("icon@12x.png"), densityPng(12))
                                     .build();
    QTest::newRow("two digits: 12 takes 12x") << at12x << 12u << densitySize(12) << 12.0;
    QTest::newRow("two digits: 20 falls back to 12x") << at12x << 20u << densitySize(12) << 12.0;
    // 12 is above 11, so the search passes over it and ends at the plain 10 x 10 picture.
    QTest::newRow("two digits: 11 skips to plain") << at12x << 11u << densitySize(1) << 1.0;

    // Ratios beyond the package's entries are answered from the entries, as quickly.
    QTest::newRow("huge ratio: falls back to 12x") << at12x << 4000000000u << densitySize(12) << 12.0;
    // 4294967295 is the largest 32-bit unsigned value; adding one to it would wrap to 0. Counting
    // down from it name by name would take billions of steps.
    QTest::newRow("huge ratio: largest ratio falls back to 12x")
            << at12x << 4294967295u << densitySize(12) << 12.0;
    QTest::newRow("huge ratio: plain only") << onlyPlain << 4000000000u << densitySize(1) << 1.0;
    QTest::newRow("huge ratio: 3x only") << only3x << 4000000000u << densitySize(3) << 3.0;
    // Mixes real densities with names that must not count. The wanted pictures are 10, 120 and 30
    // pixels square, and the others are all 20, so a wrong pick shows up as 20 x 20.
    const QByteArray manyDensities =
            package()
                    .addFile(plain, densityPng(1))
                    .addFile(QStringLiteral("icon@12x.png"), densityPng(12))
                    .addFile(QStringLiteral("icon@4000000000x.png"), densityPng(3))
                    .addFile(QStringLiteral("icon@4000000001x.png"), densityPng(2))
                    .addFile(QStringLiteral("icon@99999999999x.png"), densityPng(2))
                    .addFile(QStringLiteral("icon@040x.png"), densityPng(2))
                    .addFile(QStringLiteral("icon@1x.png"), densityPng(2))
                    .addFile(QStringLiteral("icon@x.png"), densityPng(2))
                    .addFile(QStringLiteral("icon@+50x.png"), densityPng(2))
                    .build();
    // 4000000000x matches exactly. 4000000001x is one too dense, and 99999999999 does not fit in
    // 32 bits, so it must neither be chosen nor wrap to a smaller density.
    QTest::newRow("huge ratio: the densest not above it")
            << manyDensities << 4000000000u << densitySize(3) << 4000000000.0;
    // One less than the big density leaves 12x as the best. If 040x or +50x were read as 40 or 50,
    // they would win over 12 here.
    QTest::newRow("huge ratio: just below a density")
            << manyDensities << 3999999999u << densitySize(12) << 12.0;

    // With no plain picture to fall back on, a null image proves that 02x was not read as 2x.
    QTest::newRow("leading zero is another name")
            << package().addFile(QStringLiteral("icon@02x.png"), densityPng(2)).build() << 2u
            << QSize() << 0.0;
    // Here the plain picture is present, so the 10 x 10 result shows the search going on past the
    // unmatched name.
    QTest::newRow("capital X is another name")
            << package()
                       .addFile(QStringLiteral("icon@2X.png"), densityPng(2))
                       .addFile(plain, densityPng(1))
                       .build()
            << 2u << densitySize(1) << 1.0;

    // Entry names are compared with case, in the base name here and in the extension in the next
    // row.
    QTest::newRow("case: Icon.png")
            << package().addFile(QStringLiteral("Icon.png"), densityPng(1)).build() << 1u << QSize()
            << 0.0;
    QTest::newRow("case: icon.PNG")
            << package().addFile(QStringLiteral("icon.PNG"), densityPng(1)).build() << 1u << QSize()
            << 0.0;
    QTest::newRow("case: ICON@2x.png beside icon.png")
            << package()
                       .addFile(QStringLiteral("ICON@2x.png"), densityPng(2))
                       .addFile(plain, densityPng(1))
                       .build()
            << 2u << densitySize(1) << 1.0;

    // A directory entry has the right name but no picture in it, so the loader must not select it.
    QTest::newRow("directory named icon.png")
            << package().addDirectory(plain).build() << 1u << QSize() << 0.0;
    // The directory also must not end the search: density 2 is skipped and the plain file answers
    // with ratio 1.0.
    QTest::newRow("directory named icon@2x.png falls back to the file")
            << package().addDirectory(at2x).addFile(plain, densityPng(1)).build() << 2u
            << densitySize(1) << 1.0;
    // Folders are searched only as language folders, so pictures in images/ stay out of reach of
    // icon().
    QTest::newRow("only in a folder that is no language")
            << package()
                       .addFile(QStringLiteral("images/icon.png"), densityPng(1))
                       .addFile(QStringLiteral("images/icon@2x.png"), densityPng(2))
                       .build()
            << 2u << QSize() << 0.0;
    // The test sets no locale, so this row rests on English being the fallback language. Density
    // selection works inside the folder as it does in the root: ratio 2 finds the 2x file there.
    QTest::newRow("only in en.lproj, the fallback language")
            << package()
                       .addFile(QStringLiteral("en.lproj/icon.png"), densityPng(1))
                       .addFile(QStringLiteral("en.lproj/icon@2x.png"), densityPng(2))
                       .build()
            << 2u << densitySize(2) << 2.0;
}

// Loads the package and checks size and ratio together: the size tells which entry was read, the
// ratio which density it was taken for.
void TestPassImages::densities()
{
    QFETCH(QByteArray, package);
    QFETCH(uint, ratio);
    QFETCH(QSize, expectedSize);
    QFETCH(qreal, expectedRatio);

    const std::unique_ptr<Pass> pass(Pass::fromData(package));
    QVERIFY(pass);
    const QImage image = pass->icon(ratio);
    // A default QSize is -1 x -1 and thus invalid, which is how a row asks for a null image.
    QCOMPARE(image.isNull(), !expectedSize.isValid());
    if (image.isNull())
        return;
    QCOMPARE(image.size(), expectedSize);
    QCOMPARE(image.devicePixelRatio(), expectedRatio);
    // icon() and the general image() must agree, so a change to the lookup has to reach both.
    QCOMPARE(image, pass->image(QStringLiteral("icon"), ratio));
}

// The presence test is looser than the loader. It accepts a name that goes on after "icon" with a
// dot or an @ and ends in .png, even if no density can be read from it; hence the two separate
// columns.
void TestPassImages::presence_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("loadable"); // whether icon() finds a picture at some ratio up to 4

    // The same valid picture goes into the file entries, so a row that does not load fails because
    // of its name, not its content.
    const QByteArray png = densityPng(1);
    QTest::newRow("plain file") << package().addFile(QStringLiteral("icon.png"), png).build()
                                << true << true;
    QTest::newRow("density file") << package().addFile(QStringLiteral("icon@3x.png"), png).build()
                                  << true << true;
    QTest::newRow("no picture at all") << package().build() << false << false;
    QTest::newRow("looser: icon.old.png")
            << package().addFile(QStringLiteral("icon.old.png"), png).build() << true << false;
    QTest::newRow("looser: icon@abc.png")
            << package().addFile(QStringLiteral("icon@abc.png"), png).build() << true << false;
    QTest::newRow("looser: icon@1x.png")
            << package().addFile(QStringLiteral("icon@1x.png"), png).build() << true << false;
    QTest::newRow("looser: icon..png")
            << package().addFile(QStringLiteral("icon..png"), png).build() << true << false;
    QTest::newRow("looser: directory icon.png")
            << package().addDirectory(QStringLiteral("icon.png")).build() << true << false;
    // The package has no entry for the directory itself; its name follows from the path of the
    // file inside. The presence test counts it all the same, while the loader finds no file to
    // read.
    QTest::newRow("implied directory icon@2x.png")
            << package().addFile(QStringLiteral("icon@2x.png/inner.png"), png).build() << true
            << false;
    // The character after the base name decides: "icon" is followed by "i" here, so this is
    // another picture's name.
    QTest::newRow("iconic.png") << package().addFile(QStringLiteral("iconic.png"), png).build()
                                << false << false;
    QTest::newRow("icon without extension")
            << package().addFile(QStringLiteral("icon"), png).build() << false << false;
    QTest::newRow("icon.png.bak") << package().addFile(QStringLiteral("icon.png.bak"), png).build()
                                  << false << false;
    QTest::newRow("Icon.png") << package().addFile(QStringLiteral("Icon.png"), png).build() << false
                              << false;
    QTest::newRow("icon.PNG") << package().addFile(QStringLiteral("icon.PNG"), png).build() << false
                              << false;
    QTest::newRow("icon.jpg") << package().addFile(QStringLiteral("icon.jpg"), png).build() << false
                              << false;
    QTest::newRow("xicon.png") << package().addFile(QStringLiteral("xicon.png"), png).build()
                               << false << false;
    // The folder is no language folder, so it is left out of the presence test as well, unlike
    // en.lproj below.
    QTest::newRow("images/icon.png")
            << package().addFile(QStringLiteral("images/icon.png"), png).build() << false << false;
    QTest::newRow("en.lproj/icon.png")
            << package().addFile(QStringLiteral("en.lproj/icon.png"), png).build() << true << true;
    QTest::newRow("icon.png among other pictures")
            << package()
                       .addFile(QStringLiteral("logo.png"), png)
                       .addFile(QStringLiteral("iconic.png"), png)
                       .addFile(QStringLiteral("icon.png"), png)
                       .addFile(QStringLiteral("strip.png"), png)
                       .build()
            << true << true;
}

// hasIcon() and hasImage("icon") must give the same answer, whereas loading is checked separately
// because presence does not promise a picture.
void TestPassImages::presence()
{
    QFETCH(QByteArray, package);
    QFETCH(bool, present);
    QFETCH(bool, loadable);

    const std::unique_ptr<Pass> pass(Pass::fromData(package));
    QVERIFY(pass);
    QCOMPARE(pass->hasIcon(), present);
    QCOMPARE(pass->hasImage(QStringLiteral("icon")), present);
    bool loaded = false;
    // Going up to 4 covers the 3x row, which gives null images for the ratios 0, 1 and 2 and loads
    // from 3 on.
    for (unsigned int ratio = 0; ratio <= 4; ++ratio)
        loaded = loaded || !pass->icon(ratio).isNull();
    QCOMPARE(loaded, loadable);
}

// The contents are stored as logo.png whatever they are, so the loader has to recognise the format
// from the bytes and not from the extension.
void TestPassImages::decodedByContent_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QSize>("expectedSize"); // invalid: a null image

    // Unequal sides make a swap of width and height visible.
    const QSize size(14, 9);
    QTest::newRow("PNG") << pngImage(size) << size;
    QTest::newRow("BMP") << encoded(size, "BMP") << size;
    // JPEG support comes from an image plugin that may not be installed. Without it encoded()
    // would return no picture, so the row is left out.
    if (QImageWriter::supportedImageFormats().contains("jpeg"))
        QTest::newRow("JPEG") << encoded(size, "JPEG") << size;
    QTest::newRow("PPM") << encoded(size, "PPM") << size;
    QTest::newRow("XPM") << encoded(size, "XPM") << size;
    QTest::newRow("text") << QByteArray("This is not a picture.\n") << QSize();
    QTest::newRow("empty file") << QByteArray() << QSize();
    QTest::newRow("PNG signature only") << QByteArray("\x89PNG\r\n\x1a\n", 8) << QSize();
    // The signature takes 8 bytes and the IHDR chunk 25, so 40 bytes still hold a readable size
    // but no pixels. The result must be null, not a blank 14 x 9 picture.
    QTest::newRow("truncated PNG") << pngImage(size).left(40) << QSize();
    // Signature (8), chunk length (4), chunk type (4) and header data (13) add up to 29, where the
    // checksum starts. XOR with 0xFF always changes the byte, so the sum can no longer match.
    QTest::newRow("PNG with a corrupt IHDR checksum") << [] {
        QByteArray bytes = craftedPng(14, 9, Rgba8Bit, 9);
        bytes[29] = char(bytes.at(29) ^ 0xFF); // the IHDR CRC starts at byte 29
        return bytes;
    }() << QSize();
}

void TestPassImages::decodedByContent()
{
    QFETCH(QByteArray, content);
    QFETCH(QSize, expectedSize);

    const std::unique_ptr<Pass> pass(
            Pass::fromData(package().addFile(QStringLiteral("logo.png"), content).build()));
    QVERIFY(pass);
    // Presence goes by the entry name alone, so it holds for the empty and undecodable contents
    // too.
    QVERIFY(pass->hasLogo());
    const QImage image = pass->logo(1);
    QCOMPARE(image.isNull(), !expectedSize.isValid());
    if (image.isNull())
        return;
    QCOMPARE(image.size(), expectedSize);
    QCOMPARE(image.devicePixelRatio(), 1.0);
    // Qt's own detection by content is the reference, so pixels are compared as well as the size.
    QCOMPARE(image, QImage::fromData(content));
}

// A row carries just an index, which QTest can store without registering the member pointers as a
// type. The loop takes its bound from the table, so a new entry gets its row by itself.
void TestPassImages::standardPictures_data()
{
    QTest::addColumn<int>("picture");
    for (int i = 0; i < int(std::size(::standardPictures)); ++i)
        QTest::newRow(::standardPictures[i].baseName) << i;
}

// Each presence test and loader reads its own base name, and only that one.
void TestPassImages::standardPictures()
{
    QFETCH(int, picture);
    const QString baseName = QLatin1String(::standardPictures[picture].baseName);

    // Two densities are stored so that the loads at ratio 2 and ratio 1 give different sizes, 20
    // and 10 pixels square.
    const std::unique_ptr<Pass> pass(
            Pass::fromData(package()
                                   .addFile(baseName + QLatin1String(".png"), densityPng(1))
                                   .addFile(baseName + QLatin1String("@2x.png"), densityPng(2))
                                   .build()));
    QVERIFY(pass);
    for (int i = 0; i < int(std::size(::standardPictures)); ++i) {
        const StandardPicture &other = ::standardPictures[i];
        const bool same = i == picture;
        // unique_ptr has no ->* operator, hence get(). The parentheses around the member access
        // are needed because a call binds tighter than ->*.
        QCOMPARE((pass.get()->*other.has)(), same);
        const QImage image = (pass.get()->*other.load)(2);
        // For the other base names both the presence test and the loader must come back empty,
        // which catches a member wired to the wrong name.
        QCOMPARE(image.isNull(), !same);
        if (same) {
            QCOMPARE(image.size(), densitySize(2));
            QCOMPARE(image.devicePixelRatio(), 2.0);
            QCOMPARE((pass.get()->*other.load)(1).size(), densitySize(1));
        }
    }
}

void TestPassImages::sizeLimit_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QSize>("expectedSize"); // invalid: a null image

    // The limit is 256 MiB at no less than 32 bits per pixel: 8192 x 8192 pixels. A
    // one-bit image at that size decodes to 8 MiB, so these two rows stay cheap.
    QTest::newRow("one-bit 8192 x 8192: at the limit")
            << craftedPng(8192, 8192, Grayscale1Bit, 8192) << QSize(8192, 8192);
    // 8192 x 8193 x 4 bytes is 268468224, which is 32768 over 256 MiB. The image itself would need
    // only about 8 MiB, so this shows that the limit counts 32 bits per pixel even for shallower
    // images.
    QTest::newRow("one-bit 8192 x 8193: one row over")
            << craftedPng(8192, 8193, Grayscale1Bit, 8193) << QSize();
    // Decoded to 256 MiB, twice the bound that Qt 6's reader has of its own by default.
    QTest::newRow("RGBA 8192 x 8192: at the limit")
            << craftedPng(8192, 8192, Rgba8Bit, 8192) << QSize(8192, 8192);
    QTest::newRow("RGBA 8192 x 8193: one row over")
            << craftedPng(8192, 8193, Rgba8Bit, 8193) << QSize();
    // The canvas would take 40 GB, so the refusal has to come from the size in the header, before
    // memory for the pixels is requested.
    QTest::newRow("RGBA 100000 x 100000 in a few hundred bytes")
            << craftedPng(100000, 100000, Rgba8Bit, 1) << QSize();
    // The largest side the PNG decoder accepts: 4 TB, far past what 32 bits can count.
    QTest::newRow("RGBA 1000000 x 1000000") << craftedPng(1000000, 1000000, Rgba8Bit, 1) << QSize();
    // An ordinary size as a control: crafted pictures load normally when they are well below the
    // limit.
    QTest::newRow("RGBA 64 x 48, complete") << craftedPng(64, 48, Rgba8Bit, 48) << QSize(64, 48);
}

// The picture is stored as a 2x strip, so the limit is tested on the path that looks up a density.
void TestPassImages::sizeLimit()
{
    QFETCH(QByteArray, content);
    QFETCH(QSize, expectedSize);

    QVERIFY(content.size() < 512 * 1024); // small files, huge canvases
    const std::unique_ptr<Pass> pass(
            Pass::fromData(package().addFile(QStringLiteral("strip@2x.png"), content).build()));
    QVERIFY(pass);
    // Refusing to decode does not change presence: hasStrip() stays true for a picture that
    // strip() returns as null.
    QVERIFY(pass->hasStrip());
    const QImage image = pass->strip(2);
    QCOMPARE(image.isNull(), !expectedSize.isValid());
    if (!image.isNull()) {
        QCOMPARE(image.size(), expectedSize);
        QCOMPARE(image.devicePixelRatio(), 2.0);
    }
}

// Images of the interface language's folder come before the root's, each with its own
// density fallback; the language is chosen as for the catalogue.
void TestPassImages::localized_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<uint>("ratio");
    QTest::addColumn<QSize>("expectedSize");
    // What hasLogo() should say for the chosen language; it must agree with whether a logo can be
    // loaded.
    QTest::addColumn<bool>("present");

    const QByteArray german = "\"Gate\" = \"Flugsteig\";";
    const QByteArray english = "\"Gate\" = \"Gate\";";
    // The German logo is 30 pixels square whatever its density, the root's 10 * density.
    const QByteArray germanLogo = pngImage(QSize(30, 30));
    // Gives a root logo in two densities and catalogues for German and English. Each call makes a
    // new builder, so a row's German logo does not leak into the next.
    const auto withLanguages = [&]() {
        return package()
                .addFile(QStringLiteral("logo.png"), densityPng(1))
                .addFile(QStringLiteral("logo@2x.png"), densityPng(2))
                .addFile(QStringLiteral("de.lproj/pass.strings"), german)
                .addFile(QStringLiteral("en.lproj/pass.strings"), english);
    };
    // The folder is settled before the density: at ratio 2 the plain German logo wins over the
    // root's exact 2x match.
    QTest::newRow("German user, German logo")
            << "de_DE"
            << withLanguages().addFile(QStringLiteral("de.lproj/logo.png"), germanLogo).build()
            << 2u << QSize(30, 30) << true;
    QTest::newRow("English user, root logo")
            << "en_US"
            << withLanguages().addFile(QStringLiteral("de.lproj/logo.png"), germanLogo).build()
            << 2u << densitySize(2) << true;
    // 3x is above the ratio 2, and the rule against denser pictures holds within the folder. The
    // search moves on to the root and finds its 20 x 20 logo.
    QTest::newRow("German user, only a denser German logo than asked: root")
            << "de_DE"
            << withLanguages().addFile(QStringLiteral("de.lproj/logo@3x.png"), germanLogo).build()
            << 2u << densitySize(2) << true;
    // A picture alone is enough to make German available. Were languages taken from catalogues
    // only, English would be chosen and the root's 10 x 10 logo shown.
    QTest::newRow("German user, German folder without a catalogue")
            << "de_DE"
            << package()
                       .addFile(QStringLiteral("logo.png"), densityPng(1))
                       .addFile(QStringLiteral("de.lproj/logo.png"), germanLogo)
                       .addFile(QStringLiteral("en.lproj/pass.strings"), english)
                       .build()
            << 1u << QSize(30, 30) << true;
    // Neither French, the English fallback nor the root has a logo. The German one is not
    // borrowed, and presence is false although the file is in the package.
    QTest::newRow("French user, only a German logo")
            << "fr_FR"
            << package()
                       .addFile(QStringLiteral("de.lproj/logo.png"), germanLogo)
                       .addFile(QStringLiteral("de.lproj/pass.strings"), german)
                       .build()
            << 1u << QSize() << false;
}

void TestPassImages::localized()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, package);
    QFETCH(uint, ratio);
    QFETCH(QSize, expectedSize);
    QFETCH(bool, present);

    // Keeps the current default, because setDefault() acts on the whole process and would affect
    // later tests.
    const QLocale previous;
    QLocale::setDefault(QLocale(locale));
    const std::unique_ptr<Pass> pass(Pass::fromData(package));
    // Restored before the first check, since a failing QVERIFY returns at once. The logo calls
    // below thus run under the old locale, and the language must have been settled during loading.
    QLocale::setDefault(previous);
    QVERIFY(pass);
    QCOMPARE(pass->hasLogo(), present);
    const QImage logo = pass->logo(ratio);
    // A null QImage has the size 0 x 0 while a default QSize is -1 x -1, so the expected value is
    // translated before comparing.
    QCOMPARE(logo.size(), expectedSize.isValid() ? expectedSize : QSize(0, 0));
}

// The class is declared in this source file, so its moc output has to be included here as well;
// without it the meta-object code would be undefined at link time.
QTEST_MAIN(TestPassImages)

#include "tst_passimages.moc"
