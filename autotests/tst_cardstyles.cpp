// SPDX-License-Identifier: MIT
// The newer card styles: poster event tickets and semantic boarding passes drawn from their
// semantic tags and artwork, the classic layout when what they need is missing, and the
// additional info on the back; checked through the layout's boxes and the PDF's text.

#include "packagebuilder.h"

#include <Tessera/pass.h>
#include <Tessera/passrenderer.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// A field with the three members these tests look at. Label and value come out as separate texts,
// as additionalInfoOnBack() expects.
QJsonObject field(const QString &key, const QString &label, const QString &value)
{
    return QJsonObject{ { QStringLiteral("key"), key },
                        { QStringLiteral("label"), label },
                        { QStringLiteral("value"), value } };
}

QJsonArray strings(const QStringList &list)
{
    return QJsonArray::fromStringList(list);
}

// A poster event ticket: the classic face would show "Classic primary".
QJsonObject posterMembers()
{
    // The order of the schemes matters: the poster is asked for first, and styles_data() turns the
    // order round to get the classic face. No text of the fields occurs in the semantic tags, so a
    // single text tells which of the two layouts was drawn.
    return QJsonObject{
        { QStringLiteral("preferredStyleSchemes"),
          strings({ QStringLiteral("posterEventTicket"), QStringLiteral("eventTicket") }) },
        { QStringLiteral("eventTicket"),
          QJsonObject{ { QStringLiteral("primaryFields"),
                         QJsonArray{ field(QStringLiteral("event"), QStringLiteral("Event"),
                                           QStringLiteral("Classic primary")) } },
                       { QStringLiteral("additionalInfoFields"),
                         QJsonArray{ field(QStringLiteral("parking"), QStringLiteral("Parking"),
                                           QStringLiteral("Lot C opens at six")) } },
                       { QStringLiteral("backFields"),
                         QJsonArray{ field(QStringLiteral("terms"), QStringLiteral("Terms"),
                                           QStringLiteral("No refunds")) } } } },
        { QStringLiteral("semantics"),
          QJsonObject{ { QStringLiteral("eventName"), QStringLiteral("Harbour Jazz Night") },
                       { QStringLiteral("venueName"), QStringLiteral("Pier Hall") },
                       { QStringLiteral("eventStartDate"), QStringLiteral("2025-06-14T19:30:00Z") },
                       { QStringLiteral("seats"),
                         QJsonArray{ QJsonObject{
                                 { QStringLiteral("seatSection"), QStringLiteral("S7") },
                                 { QStringLiteral("seatRow"), QStringLiteral("R12") },
                                 { QStringLiteral("seatNumber"), QStringLiteral("N31") } } } } } },
    };
}

// A boarding pass that carries its content in semantic tags and none in fields but one.
QJsonObject semanticBoardingMembers()
{
    // "Faro" occurs in the primary field and in no tag, so it marks the classic layout. The Tokyo
    // time zone on a Lisbon departure matters to tagNames(): 07:35 UTC becomes 16:35 there, while
    // Lisbon's own summer time would give 08:35.
    return QJsonObject{
        { QStringLiteral("preferredStyleSchemes"),
          strings({ QStringLiteral("semanticBoardingPass"), QStringLiteral("boardingPass") }) },
        { QStringLiteral("boardingPass"),
          QJsonObject{ { QStringLiteral("transitType"), QStringLiteral("PKTransitTypeAir") },
                       { QStringLiteral("primaryFields"),
                         QJsonArray{ field(QStringLiteral("from"), QStringLiteral("From"),
                                           QStringLiteral("Faro")) } } } },
        { QStringLiteral("semantics"),
          QJsonObject{ { QStringLiteral("airlineCode"), QStringLiteral("TS") },
                       { QStringLiteral("flightNumber"), 482 },
                       { QStringLiteral("departureAirportCode"), QStringLiteral("LIS") },
                       { QStringLiteral("departureCityName"), QStringLiteral("Lisbon") },
                       { QStringLiteral("destinationAirportCode"), QStringLiteral("OPO") },
                       { QStringLiteral("destinationCityName"), QStringLiteral("Porto") },
                       { QStringLiteral("departureGate"), QStringLiteral("B12") },
                       { QStringLiteral("departureLocationTimeZone"), QStringLiteral("Asia/Tokyo") },
                       { QStringLiteral("originalDepartureDate"), QStringLiteral("2025-06-14T07:35:00Z") },
                       { QStringLiteral("passengerName"),
                         QJsonObject{ { QStringLiteral("givenName"), QStringLiteral("Ana") },
                                      { QStringLiteral("familyName"), QStringLiteral("Moura") } } },
                       { QStringLiteral("seats"),
                         QJsonArray{ QJsonObject{ { QStringLiteral("seatIdentifier"),
                                                    QStringLiteral("14A") } } } } } },
    };
}

// Gives back the members with one semantic tag removed. They are taken by value, so the caller's
// object keeps the tag; a tag that is not there changes nothing.
QJsonObject without(QJsonObject members, const QString &semanticTag)
{
    QJsonObject semantics = members.value(QStringLiteral("semantics")).toObject();
    semantics.remove(semanticTag);
    // toObject() returned a copy, so without this insert the removal would be lost.
    members.insert(QStringLiteral("semantics"), semantics);
    return members;
}

// Wraps the members as a package of the given style. The artwork file is the one thing the flag
// changes, so two packages that differ in it alone show what the missing image does.
QByteArray package(const QString &style, const QJsonObject &members, bool withArtwork)
{
    PackageBuilder builder;
    builder.addPassJson(passJsonOfStyle(style, members));
    if (withArtwork)
        builder.addFile(QStringLiteral("artwork.png"), pngImage(QSize(320, 214)));
    return builder.build();
}

// What the side shows as text, box by box.
QStringList texts(const PassRenderer &renderer, PassRenderer::Side side)
{
    // Boxes without text are left out and the renderer's order is kept; additionalInfoOnBack()
    // relies on that order.
    QStringList shown;
    for (const LayoutItem &item : renderer.items(side)) {
        if (!item.text().isEmpty())
            shown.append(item.text());
    }
    return shown;
}

// Looks at the front only, and at the kind alone, so that boxes without any text, which texts()
// drops, can be found too.
bool hasItem(const PassRenderer &renderer, LayoutItem::Kind kind)
{
    for (const LayoutItem &item : renderer.items(PassRenderer::Front)) {
        if (item.kind() == kind)
            return true;
    }
    return false;
}

// Renders the PDF into memory, saves it under the given directory and has pdftotext print its
// text. Each failure on the way gives a null string, in which the caller then finds none of the
// texts it looks for. The file name is fixed, so one call overwrites the file of the call before.
QString pdfText(const PassRenderer &renderer, const QString &directory)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    if (!buffer.open(QIODevice::WriteOnly) || !renderer.writePdf(&buffer))
        return QString();
    const QString fileName = directory + QLatin1String("/card.pdf");
    QFile file(fileName);
    // Comparing the sizes catches a short write as well as an error.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return QString();
    // Closed before the other program starts, so that nothing is left in the write buffer when it
    // reads the file.
    file.close();
    QProcess process;
    // The "-" sends the text to standard output, where it is read below.
    process.start(QStringLiteral("pdftotext"), { fileName, QStringLiteral("-") });
    // This is false as well when the program could not be started, so no separate check is needed.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    // simplified() turns line breaks and runs of blanks into single spaces: "Harbour Jazz" and
    // "Night" on two lines still match "Harbour Jazz Night".
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

} // namespace

class TestCardStyles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Looked up once. A missing tool only costs the PDF half of styles(); the layout checks do
        // without it.
        m_hasPdfToText = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
        // When initTestCase() fails, QTest runs none of the test functions, so they can count on
        // the directory.
        QVERIFY(m_dir.isValid());
    }

    // Most poster rows start from the same working package and spoil one condition each: the
    // artwork, the event name, the order or place of the scheme, the style. Each of these must
    // give the whole classic face, with its text shown, a poster text absent and no Artwork box.
    void styles_data()
    {
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<bool>("artwork"); // whether the front shows an Artwork box
        QTest::addColumn<QStringList>("shown"); // texts on the front, and in the PDF
        QTest::addColumn<QStringList>("absent"); // texts not on the front

        const QString eventTicket = QStringLiteral("eventTicket");
        const QString boardingPass = QStringLiteral("boardingPass");
        // Section, row and seat are expected as boxes of their own, since styles() looks for whole
        // texts on the front.
        const QStringList posterTexts{ QStringLiteral("Harbour Jazz Night"),
                                       QStringLiteral("Pier Hall"), QStringLiteral("S7"),
                                       QStringLiteral("R12"), QStringLiteral("N31") };
        const QStringList classicPoster{ QStringLiteral("Classic primary") };
        QTest::newRow("poster") << package(eventTicket, posterMembers(), true) << true
                                << posterTexts << classicPoster;
        QTest::newRow("poster without artwork")
                << package(eventTicket, posterMembers(), false) << false << classicPoster
                << QStringList{ QStringLiteral("Harbour Jazz Night") };
        // The artwork is in this package, so the missing name alone has to bring the classic
        // layout. "Pier Hall" is still among the tags and would show if a poster were drawn
        // without its title.
        QTest::newRow("poster without event name")
                << package(eventTicket, without(posterMembers(), QStringLiteral("eventName")), true)
                << false << classicPoster << QStringList{ QStringLiteral("Pier Hall") };
        QJsonObject classicFirst = posterMembers();
        // insert() replaces the list under the same key; both schemes are still named, only in the
        // other order.
        classicFirst.insert(QStringLiteral("preferredStyleSchemes"),
                            strings({ eventTicket, QStringLiteral("posterEventTicket") }));
        QTest::newRow("classic scheme preferred")
                << package(eventTicket, classicFirst, true) << false << classicPoster
                << QStringList{ QStringLiteral("Harbour Jazz Night") };
        // Only the first few schemes are looked at: a package may list thousands.
        QJsonObject posterLate = posterMembers();
        QStringList manySchemes;
        for (int i = 0; i < 1000; ++i)
            manySchemes.append(QStringLiteral("unknownScheme"));
        // The one known scheme ends up at index 1000, behind a thousand that mean nothing, and
        // must have no effect there.
        manySchemes.append(QStringLiteral("posterEventTicket"));
        posterLate.insert(QStringLiteral("preferredStyleSchemes"), strings(manySchemes));
        QTest::newRow("poster scheme after a thousand unknown ones")
                << package(eventTicket, posterLate, true) << false << classicPoster
                << QStringList{ QStringLiteral("Harbour Jazz Night") };
        QJsonObject posterOnCoupon = posterMembers();
        // take() removes the eventTicket object and hands it over, so the same fields now stand
        // under "coupon" while the poster scheme and the tags stay. The scheme must not apply to a
        // pass of another style.
        posterOnCoupon.insert(QStringLiteral("coupon"), posterOnCoupon.take(eventTicket));
        QTest::newRow("poster scheme on a coupon")
                << package(QStringLiteral("coupon"), posterOnCoupon, true) << false << classicPoster
                << QStringList{ QStringLiteral("Harbour Jazz Night") };

        // The package has no artwork, which this style does not need. "TS 482" is put together
        // from the airline code and the number 482, "Ana Moura" from the two parts of the
        // passenger's name.
        QTest::newRow("semantic boarding pass")
                << package(boardingPass, semanticBoardingMembers(), false) << false
                << QStringList{ QStringLiteral("TS 482"),    QStringLiteral("LIS"),
                                QStringLiteral("OPO"),       QStringLiteral("Lisbon"),
                                QStringLiteral("Porto"),     QStringLiteral("B12"),
                                QStringLiteral("Ana Moura"), QStringLiteral("14A") }
                << QStringList{ QStringLiteral("Faro") };
        // "LIS" and "Ana Moura" are still in the tags. Their absence shows that one missing
        // airport code brings back the classic layout as a whole, not a mixture of both.
        QTest::newRow("semantic boarding pass without destination")
                << package(boardingPass,
                           without(semanticBoardingMembers(), QStringLiteral("destinationAirportCode")),
                           false)
                << false << QStringList{ QStringLiteral("Faro") }
                << QStringList{ QStringLiteral("LIS"), QStringLiteral("Ana Moura") };
    }

    // Each package's front: the style chosen, what it shows from its tags, what it leaves out.
    void styles()
    {
        // From here on "package" means the fetched bytes and hides the helper function of that
        // name.
        QFETCH(QByteArray, package);
        QFETCH(bool, artwork);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);

        const std::unique_ptr<Pass> pass(Pass::fromData(package));
        QVERIFY(pass);
        // The renderer is given a plain pointer. It is declared after the pass and so destroyed
        // before it; keep that order.
        const PassRenderer renderer(pass.get());
        QCOMPARE(hasItem(renderer, LayoutItem::Artwork), artwork);
        // contains() on this list asks for a box with exactly that text, so an absent "LIS" would
        // not be noticed inside a longer one. On the PDF's text below it is a plain substring
        // search.
        const QStringList front = texts(renderer, PassRenderer::Front);
        for (const QString &text : shown)
            QVERIFY2(front.contains(text),
                     qPrintable(text + QLatin1String(" not in ") + front.join(QLatin1String(" | "))));
        for (const QString &text : absent)
            QVERIFY2(!front.contains(text), qPrintable(text));

        // Comes after the checks of the front, so those count even where the tool is missing and
        // the row ends as skipped.
        if (!m_hasPdfToText)
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QString printed = pdfText(renderer, m_dir.path());
        for (const QString &text : shown)
            QVERIFY2(printed.contains(text), qPrintable(text + QLatin1String(" not in ") + printed));
    }

    // The semantic boxes name their tag where a field's box names its key.
    void tagNames()
    {
        const std::unique_ptr<Pass> pass(Pass::fromData(
                package(QStringLiteral("boardingPass"), semanticBoardingMembers(), false)));
        QVERIFY(pass);
        const PassRenderer renderer(pass.get());
        QStringList gates;
        for (const LayoutItem &item : renderer.items(PassRenderer::Front)) {
            // Only value boxes are collected, so a label cannot slip into the list.
            if (item.kind() == LayoutItem::Value && item.fieldKey() == QLatin1String("departureGate"))
                gates.append(item.text());
        }
        // Comparing the whole list also makes sure that the gate is shown exactly once.
        QCOMPARE(gates, QStringList{ QStringLiteral("B12") });
        // 07:35 UTC is 16:35 in Tokyo: times are the airport's, not the viewer's.
        QStringList departures;
        // The package gives the date as originalDepartureDate, yet the boxes are looked up under
        // departureDate, the key they carry in the layout.
        for (const LayoutItem &item : renderer.items(PassRenderer::Front)) {
            if (item.kind() == LayoutItem::Value && item.fieldKey() == QLatin1String("departureDate"))
                departures.append(item.text());
        }
        QCOMPARE(departures.size(), 2); // the day beside the flight, the time under "Departs"
        // This is 16:35 on a twelve-hour clock, so the check rests on a locale that writes times
        // that way. last() relies on the time's box coming after the day's.
        QVERIFY2(departures.last().contains(QLatin1String("4:35")), qPrintable(departures.last()));
        QVERIFY(hasItem(renderer, LayoutItem::TransitGlyph));
    }

    // The additional info comes first on the back, before the back fields, also on a poster
    // drawn classic for want of artwork.
    void additionalInfoOnBack_data()
    {
        // The artwork decides which front is drawn, as styles() shows; the back has to be the same
        // in both rows.
        QTest::addColumn<bool>("withArtwork");
        QTest::newRow("poster") << true;
        QTest::newRow("drawn classic") << false;
    }

    void additionalInfoOnBack()
    {
        QFETCH(bool, withArtwork);
        const std::unique_ptr<Pass> pass(
                Pass::fromData(package(QStringLiteral("eventTicket"), posterMembers(), withArtwork)));
        QVERIFY(pass);
        const PassRenderer renderer(pass.get());
        // The whole list is compared, so an extra text, a missing one or another order all fail.
        // The parentheses around the expected list keep the macro from splitting it at its commas.
        QCOMPARE(texts(renderer, PassRenderer::Back),
                 (QStringList{ QStringLiteral("Parking"), QStringLiteral("Lot C opens at six"),
                               QStringLiteral("Terms"), QStringLiteral("No refunds") }));
    }

    void corpus_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("artwork");
        QTest::addColumn<QStringList>("front");
        QTest::addColumn<QStringList>("back");
        // The directory is a macro that expands to a string literal, which the compiler joins with
        // the text that follows it.
        const QString dir =
                QStringLiteral(TESSERA_CORPUS_DIR "/alexandercerutti__passkit-generator/");
        QTest::newRow("glowTime") << dir + QLatin1String("glowTime.pkpass") << true
                                  << QStringList{ QStringLiteral("Special Apple Event"),
                                                  QStringLiteral("Steve Jobs Theater") }
                                  << QStringList{ QStringLiteral("EVENT LOCATION") };
        // An empty list, as for the back here, means that nothing is checked on that side, not
        // that the side has to be empty.
        QTest::newRow("admission level")
                << dir + QLatin1String("posterEventTicketWithAdmissionLevel.pkpass") << true
                << QStringList{ QStringLiteral("Secret meeting place"), QStringLiteral("VIP Access") }
                << QStringList();
        QTest::newRow("new seats")
                << dir + QLatin1String("posterEventTicketWithNewSeats.pkpass") << true
                << QStringList{ QStringLiteral("South Bay Jazz Festival"),
                                QStringLiteral("The Stadium"), QStringLiteral("100") }
                << QStringList{ QStringLiteral("Additional Info 1"),
                                QStringLiteral("The text to show") };
        QTest::newRow("semantic boarding pass")
                << dir + QLatin1String("semanticBoardingPass.pkpass") << false
                << QStringList{ QStringLiteral("MUC"),     QStringLiteral("KEF"),
                                QStringLiteral("Munich"),  QStringLiteral("Reykjavik"),
                                QStringLiteral("FI 533"),  QStringLiteral("A12"),
                                QStringLiteral("John Doe") }
                << QStringList();
    }

    // Real packages of the newer styles, made by a generator of others.
    void corpus()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, artwork);
        QFETCH(QStringList, front);
        QFETCH(QStringList, back);
        // Without the corpus the row is skipped, but a file that is there and does not load fails
        // below.
        if (!QFile::exists(fileName))
            QSKIP("the corpus is not there");
        const std::unique_ptr<Pass> pass(Pass::fromFile(fileName));
        QVERIFY(pass);
        const PassRenderer renderer(pass.get());
        QCOMPARE(hasItem(renderer, LayoutItem::Artwork), artwork);
        const QStringList frontTexts = texts(renderer, PassRenderer::Front);
        for (const QString &text : front)
            QVERIFY2(frontTexts.contains(text),
                     qPrintable(text + QLatin1String(" not in ")
                                + frontTexts.join(QLatin1String(" | "))));
        const QStringList backTexts = texts(renderer, PassRenderer::Back);
        // The lists name only some of a package's texts; what else the side shows is left open.
        for (const QString &text : back)
            QVERIFY2(backTexts.contains(text), qPrintable(text));
    }

private:
    // Removed with its contents when the test object goes, including the PDF that pdfText() leaves
    // in it.
    QTemporaryDir m_dir;
    bool m_hasPdfToText = false;
};

// Laying out text needs fonts, and those need a GUI application object.
QTEST_MAIN(TestCardStyles)
#include "tst_cardstyles.moc"
