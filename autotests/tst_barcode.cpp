// SPDX-License-Identifier: MIT
// Barcodes: the list with its single-barcode fallback, the format names, the texts, and
// the lifetime of a barcode against its pass.

#include "packagebuilder.h"
#include "pass/pass_p.h"
#include "values/barcode_p.h"

#include <Tessera/barcode.h>
#include <Tessera/pass.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// Checks how the barcode members of a pass's JSON become Barcode values. Most tests build a whole
// package in memory with loadPass(), so the JSON and the string catalogue take the same way in as
// a real pass; some also call BarcodePrivate::create() directly, to choose the catalogue or do
// without one. The slots with a table run once per row of the _data() slot of the same name. The
// last tests copy, move and keep barcodes while the list or the pass they came from is destroyed.
const QString messageKey = QStringLiteral("message");
const QString formatKey = QStringLiteral("format");
const QString altTextKey = QStringLiteral("altText");

// en.lproj is the fallback catalogue, read whatever the interface languages are.
const QByteArray catalogue = "\"Ticket number\" = \"Numero du billet\";\n\"Blank\" = \"\";\n";

// Without a parent the returned pointer is the sole owner. With one, the parent deletes the pass
// too, so a caller that destroys the parent first must release() the pointer before, or the pass
// is deleted twice. Callers check the result with QVERIFY before using it.
std::unique_ptr<Pass> loadPass(const QJsonObject &members, QObject *parent = nullptr)
{
    return std::unique_ptr<Pass>(Pass::fromData(
            PackageBuilder()
                    .addPassJson(passJsonOfStyle(QStringLiteral("eventTicket"), members))
                    .addFile(QStringLiteral("en.lproj/pass.strings"), catalogue)
                    .build(),
            parent));
}

// The alternative text is a key of the catalogue above, so a test can tell a translated barcode
// ("Numero du billet") from one that was not translated. Only the message varies, which lets it
// identify the barcode.
QJsonObject barcodeObject(const QString &message)
{
    return QJsonObject{ { formatKey, QStringLiteral("PKBarcodeFormatQR") },
                        { messageKey, message },
                        { QStringLiteral("messageEncoding"), QStringLiteral("iso-8859-1") },
                        { altTextKey, QStringLiteral("Ticket number") } };
}

// Keeps the order and gives an empty string for a barcode without a message, so the result also
// shows how many elements the list has and where the unusable ones are.
QStringList messages(const QVector<Barcode> &barcodes)
{
    QStringList result;
    for (const Barcode &barcode : barcodes)
        result.append(barcode.message());
    return result;
}

} // namespace

// QtTest calls the private slots as tests in the order of their declaration, except those ending
// in _data, which it calls beforehand to fill the table.
class TestBarcode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void list_data();
    void list();
    void format_data();
    void format();
    void texts_data();
    void texts();
    void withoutPass();
    void copiesOutliveOriginals();
    void barcodeOutlivesPass();
};

void TestBarcode::list_data()
{
    QTest::addColumn<QJsonObject>("members");
    QTest::addColumn<QStringList>("messages");

    const QString barcodes = QStringLiteral("barcodes");
    const QString barcode = QStringLiteral("barcode");
    const QJsonObject single = barcodeObject(QStringLiteral("single"));

    QTest::newRow("two in barcodes, barcode ignored") << QJsonObject{
        { barcodes,
          QJsonArray{ barcodeObject(QStringLiteral("one")), barcodeObject(QStringLiteral("two")) } },
        { barcode, single }
    } << QStringList{ QStringLiteral("one"), QStringLiteral("two") };
    // An empty array counts as no list at all, so the single barcode is used.
    QTest::newRow("barcodes empty: barcode")
            << QJsonObject{ { barcodes, QJsonArray() }, { barcode, single } }
            << QStringList{ QStringLiteral("single") };
    QTest::newRow("barcodes missing: barcode")
            << QJsonObject{ { barcode, single } } << QStringList{ QStringLiteral("single") };
    QTest::newRow("barcodes an object: barcode")
            << QJsonObject{ { barcodes, barcodeObject(QStringLiteral("x")) }, { barcode, single } }
            << QStringList{ QStringLiteral("single") };
    QTest::newRow("barcodes a text: barcode")
            << QJsonObject{ { barcodes, QStringLiteral("x") }, { barcode, single } }
            << QStringList{ QStringLiteral("single") };
    // One unknown member is enough for the object to count as a barcode, though nothing in it is
    // readable; the wholly empty object in the next row gives none.
    QTest::newRow("barcode with one member")
            << QJsonObject{ { barcode, QJsonObject{ { QStringLiteral("unknown"), 1 } } } }
            << QStringList{ QString() };
    QTest::newRow("barcode empty") << QJsonObject{ { barcode, QJsonObject() } } << QStringList();
    QTest::newRow("barcode an array")
            << QJsonObject{ { barcode, QJsonArray{ single } } } << QStringList();
    QTest::newRow("neither") << QJsonObject() << QStringList();
    // The fallback depends on whether the array has elements, not on whether they are usable: [7]
    // gives one barcode with an empty message, and "single" is not taken.
    QTest::newRow("number element kept, barcode ignored")
            << QJsonObject{ { barcodes, QJsonArray{ 7 } }, { barcode, single } }
            << QStringList{ QString() };
    // Five elements in, five barcodes out, so positions match the JSON. Only index 1 is an object
    // with a message; the nested array is not unfolded, and its "c" does not appear.
    QTest::newRow("elements of every kind kept") << QJsonObject{
        { barcodes,
          QJsonArray{ QJsonValue(), barcodeObject(QStringLiteral("a")), QStringLiteral("b"),
                      QJsonArray{ barcodeObject(QStringLiteral("c")) }, QJsonObject() } }
    } << QStringList{ QString(), QStringLiteral("a"), QString(), QString(), QString() };
    QTest::newRow("barcodes inside the style object ignored") << QJsonObject{
        { QStringLiteral("eventTicket"),
          QJsonObject{ { barcodes, QJsonArray{ barcodeObject(QStringLiteral("inner")) } } } }
    } << QStringList();
}

void TestBarcode::list()
{
    QFETCH(QJsonObject, members);
    QFETCH(QStringList, messages);

    const auto pass = loadPass(members);
    QVERIFY(pass);
    const QVector<Barcode> barcodes = pass->barcodes();
    // The :: is needed because QFETCH has declared a local variable called messages, which hides
    // the function.
    QCOMPARE(::messages(barcodes), messages);
    for (const Barcode &barcode : barcodes) {
        // Every element made by barcodeObject() in the table has a message, so an empty one marks
        // an element that was unusable.
        if (barcode.message().isEmpty()) {
            // Over an empty object (or one without the members read).
            QCOMPARE(barcode.format(), Barcode::Invalid);
            QVERIFY(barcode.messageEncoding().isEmpty());
            QVERIFY(barcode.alternativeText().isEmpty());
        } else {
            QCOMPARE(barcode.format(), Barcode::QR);
            QCOMPARE(barcode.messageEncoding(), QStringLiteral("iso-8859-1"));
            QCOMPARE(barcode.alternativeText(), QStringLiteral("Numero du billet"));
        }
    }
}

// Names match whole and exactly: another case, a missing prefix or a trailing space each give
// Invalid.
void TestBarcode::format_data()
{
    QTest::addColumn<QJsonValue>("format");
    QTest::addColumn<Barcode::Format>("expected");

    QTest::newRow("QR") << QJsonValue(QStringLiteral("PKBarcodeFormatQR")) << Barcode::QR;
    QTest::newRow("PDF417") << QJsonValue(QStringLiteral("PKBarcodeFormatPDF417")) << Barcode::PDF417;
    QTest::newRow("Aztec") << QJsonValue(QStringLiteral("PKBarcodeFormatAztec")) << Barcode::Aztec;
    QTest::newRow("Code128") << QJsonValue(QStringLiteral("PKBarcodeFormatCode128")) << Barcode::Code128;
    QTest::newRow("PDF417 in lower case")
            << QJsonValue(QStringLiteral("pkbarcodeformatpdf417")) << Barcode::Invalid;
    QTest::newRow("QR alone") << QJsonValue(QStringLiteral("QR")) << Barcode::Invalid;
    QTest::newRow("trailing space")
            << QJsonValue(QStringLiteral("PKBarcodeFormatQR ")) << Barcode::Invalid;
    QTest::newRow("empty") << QJsonValue(QString()) << Barcode::Invalid;
    QTest::newRow("a number") << QJsonValue(1) << Barcode::Invalid;
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << Barcode::Invalid;
}

void TestBarcode::format()
{
    QFETCH(QJsonValue, format);
    QFETCH(Barcode::Format, expected);

    QJsonObject object{ { messageKey, QStringLiteral("m") } };
    // An undefined value stands for an absent member, so the object then holds the message alone.
    if (!format.isUndefined())
        object.insert(formatKey, format);
    const auto pass = loadPass(QJsonObject{ { QStringLiteral("barcodes"), QJsonArray{ object } } });
    QVERIFY(pass);
    QCOMPARE(pass->barcodes().value(0).format(), expected);
    // The same object without a catalogue gives the same format: the name is not looked up there.
    QCOMPARE(BarcodePrivate::create(object, nullptr).format(), expected);
}

void TestBarcode::texts_data()
{
    QTest::addColumn<QJsonObject>("barcode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("messageEncoding");
    QTest::addColumn<QString>("alternativeText");

    const QString encoding = QStringLiteral("messageEncoding");
    QTest::newRow("as stored") << QJsonObject{ { messageKey, QStringLiteral(" 0123 ") },
                                               { encoding, QStringLiteral("utf-8") },
                                               { altTextKey, QStringLiteral("Seat 4") } }
                               << QStringLiteral(" 0123 ") << QStringLiteral("utf-8")
                               << QStringLiteral("Seat 4");
    // The euro sign does not exist in ISO 8859-1, so a message passed through its declared
    // encoding would lose it. The text must come back unchanged, with the encoding only reported
    // beside it.
    QTest::newRow("message not re-encoded")
            << QJsonObject{ { messageKey, QStringLiteral("caf\u00e9 \u20ac") },
                            { encoding, QStringLiteral("iso-8859-1") } }
            << QStringLiteral("caf\u00e9 \u20ac") << QStringLiteral("iso-8859-1") << QString();
    QTest::newRow("alternative text translated")
            << QJsonObject{ { altTextKey, QStringLiteral("Ticket number") } } << QString()
            << QString() << QStringLiteral("Numero du billet");
    // The catalogue maps "Blank" to an empty text. That counts as a translation, so the result is
    // empty and not the key "Blank".
    QTest::newRow("alternative text translated to empty")
            << QJsonObject{ { altTextKey, QStringLiteral("Blank") } } << QString() << QString()
            << QString();
    // The same key that is translated as alternative text stays as it is here; what a scanner
    // reads must not depend on the catalogue.
    QTest::newRow("message and encoding not translated")
            << QJsonObject{ { messageKey, QStringLiteral("Ticket number") },
                            { encoding, QStringLiteral("Ticket number") } }
            << QStringLiteral("Ticket number") << QStringLiteral("Ticket number") << QString();
    // Values that are not strings read as empty texts: 123 does not become "123".
    QTest::newRow("numbers") << QJsonObject{ { messageKey, 123 }, { encoding, 8 }, { altTextKey, 4 } }
                             << QString() << QString() << QString();
    QTest::newRow("member names are case-sensitive")
            << QJsonObject{ { QStringLiteral("Message"), QStringLiteral("m") },
                            { QStringLiteral("alttext"), QStringLiteral("a") },
                            { QStringLiteral("alternativeText"), QStringLiteral("a") } }
            << QString() << QString() << QString();
}

void TestBarcode::texts()
{
    QFETCH(QJsonObject, barcode);
    QFETCH(QString, message);
    QFETCH(QString, messageEncoding);
    QFETCH(QString, alternativeText);

    // Add a member that is read by nothing, so that the object is never empty.
    barcode.insert(QStringLiteral("x-other"), true);
    const auto pass = loadPass(QJsonObject{ { QStringLiteral("barcode"), barcode } });
    QVERIFY(pass);
    const QVector<Barcode> barcodes = pass->barcodes();
    // One barcode is expected even where none of its texts is usable, as in the "numbers" row. A
    // failed comparison returns from the test, so at(0) is not reached on an empty list.
    QCOMPARE(barcodes.size(), 1);
    QCOMPARE(barcodes.at(0).message(), message);
    QCOMPARE(barcodes.at(0).messageEncoding(), messageEncoding);
    QCOMPARE(barcodes.at(0).alternativeText(), alternativeText);
}

void TestBarcode::withoutPass()
{
    const Barcode none;
    QCOMPARE(none.format(), Barcode::Invalid);
    QVERIFY(none.message().isEmpty());
    QVERIFY(none.messageEncoding().isEmpty());
    QVERIFY(none.alternativeText().isEmpty());

    QVERIFY(!none.isValid());

    // Without a catalogue the stored members are still read, but the barcode is not valid, and its
    // alternative text is empty instead of the untranslated "Ticket number". A readable format
    // therefore does not imply isValid().
    const Barcode constructed = BarcodePrivate::create(barcodeObject(QStringLiteral("m")), nullptr);
    QVERIFY(!constructed.isValid());
    QCOMPARE(constructed.format(), Barcode::QR);
    QCOMPARE(constructed.message(), QStringLiteral("m"));
    QCOMPARE(constructed.messageEncoding(), QStringLiteral("iso-8859-1"));
    QVERIFY(constructed.alternativeText().isEmpty());

    // With a pass's catalogue, the object is translated through it.
    const auto pass = loadPass(QJsonObject());
    QVERIFY(pass);
    const Barcode translated = BarcodePrivate::create(barcodeObject(QStringLiteral("m")),
                                                      PassPrivate::get(pass.get())->translations);
    QVERIFY(translated.isValid());
    QCOMPARE(translated.alternativeText(), QStringLiteral("Numero du billet"));

    // Equal when the element and the catalogue are; swap exchanges.
    QCOMPARE(translated, pass->barcodes().value(0, translated));
    // Same element, other catalogue: not equal. The next check is the reverse, the same catalogue
    // with message "n" instead of "m".
    QVERIFY(translated != constructed);
    QVERIFY(translated
            != BarcodePrivate::create(barcodeObject(QStringLiteral("n")),
                                      PassPrivate::get(pass.get())->translations));
    QCOMPARE(Barcode(), Barcode());
    Barcode a = translated;
    Barcode b = none;
    swap(a, b);
    QCOMPARE(a, none);
    QCOMPARE(b, translated);
}

void TestBarcode::copiesOutliveOriginals()
{
    const auto pass =
            loadPass(QJsonObject{ { QStringLiteral("barcodes"),
                                    QJsonArray{ barcodeObject(QStringLiteral("one")),
                                                barcodeObject(QStringLiteral("two")) } } });
    QVERIFY(pass);

    Barcode copy;
    Barcode assigned;
    {
        // The list lives only in this block. What is copied out of it must stay usable after its
        // elements are destroyed.
        QVector<Barcode> barcodes = pass->barcodes();
        QCOMPARE(barcodes.size(), 2);
        copy = Barcode(barcodes.at(0));
        assigned = barcodes.at(1);
        // Moves out of the element that assigned was copied from; assigned must still read "two"
        // afterwards.
        Barcode moved(std::move(barcodes[1]));
        QCOMPARE(moved.message(), QStringLiteral("two"));
    }
    QCOMPARE(copy.message(), QStringLiteral("one"));
    QCOMPARE(copy.format(), Barcode::QR);
    QCOMPARE(copy.alternativeText(), QStringLiteral("Numero du billet"));
    QCOMPARE(assigned.message(), QStringLiteral("two"));

    assigned = copy;
    QCOMPARE(assigned.message(), QStringLiteral("one"));
    const Barcode &self = assigned;
    // Source and target are the same object here, so the assignment must not drop its data before
    // taking it over.
    assigned = self;
    QCOMPARE(assigned.message(), QStringLiteral("one"));
    Barcode target;
    target = std::move(assigned);
    QCOMPARE(target.message(), QStringLiteral("one"));
    // A barcode that was moved from must accept a new value; assigned is not read between the move
    // and this line.
    assigned = copy;
    QCOMPARE(assigned.messageEncoding(), QStringLiteral("iso-8859-1"));
}

// A barcode shares its pass's catalogue: once the pass is gone it answers exactly as before.
void TestBarcode::barcodeOutlivesPass()
{
    // On the heap, so that the test decides when the pass dies.
    auto *parent = new QObject;
    auto pass = loadPass(
            QJsonObject{ { QStringLiteral("barcode"), barcodeObject(QStringLiteral("m")) } }, parent);
    QVERIFY(pass);
    // From here the parent is the sole owner. Had the smart pointer kept the pass, it would delete
    // it again at the end of the test.
    Pass *owned = pass.release(); // the parent deletes it
    const Barcode barcode = owned->barcodes().value(0);
    QCOMPARE(barcode.alternativeText(), QStringLiteral("Numero du billet"));

    // Deletes the pass as well, and owned dangles from here on; only the barcode may be used
    // below.
    delete parent;

    QCOMPARE(barcode.format(), Barcode::QR);
    QCOMPARE(barcode.messageEncoding(), QStringLiteral("iso-8859-1"));
    QCOMPARE(barcode.message(), QStringLiteral("m"));
    QCOMPARE(barcode.alternativeText(), QStringLiteral("Numero du billet"));
    // Copying must work after the pass is gone too, and the copy still translates.
    const Barcode late = barcode;
    QCOMPARE(late.alternativeText(), QStringLiteral("Numero du billet"));
}

// The class is declared in a source file, so the moc output for its Q_OBJECT has to be included
// below it.
QTEST_MAIN(TestBarcode)

#include "tst_barcode.moc"
