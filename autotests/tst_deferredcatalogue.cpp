// SPDX-License-Identifier: MIT
// Catalogues of more than a few KiB are parsed at their first translation rather than at
// load: they answer as the same catalogue parsed at once would, and decide the choice of
// language in the same way, by whether they have an entry at all.

#include "archive/zipreader_p.h"
#include "catalogue/catalogue_p.h"
#include "packagebuilder.h"

#include <QBuffer>
#include <QLocale>
#include <QTest>

#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// Entries "Label 0" = "Translated 0" and on, about @p size bytes in all.
QByteArray entries(int size)
{
    QByteArray text;
    for (int i = 0; text.size() < size; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "\"Label " + n + "\" = \"Translated " + n + "\\n\";\n";
    }
    return text;
}

QByteArray comment(int size)
{
    return "/*" + QByteArray(size - 4, 'x') + "*/";
}

QByteArray utf16(const QByteArray &utf8, bool bigEndian)
{
    const QString text = QString::fromUtf8(utf8);
    QByteArray bytes;
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xff);
        bytes += bigEndian ? QByteArray(1, high) + low : QByteArray(1, low) + high;
    }
    return bytes;
}

// The package's root, kept open with its bytes.
struct OpenPackage
{
    explicit OpenPackage(const QByteArray &bytes)
        : buffer(std::make_unique<QBuffer>())
    {
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        reader = std::make_unique<ZipReader>(buffer.get());
        opened = reader->openForReading();
    }
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<ZipReader> reader;
    bool opened = false;
};

} // namespace

class TestDeferredCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsParsedAtOnce_data();
    void sameAsParsedAtOnce();
    void languageChoice_data();
    void languageChoice();
};

void TestDeferredCatalogue::sameAsParsedAtOnce_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("translation");

    const QString label = QStringLiteral("Label 7");
    const QString translated = QStringLiteral("Translated 7\n");
    const QByteArray large = entries(20000);
    QTest::newRow("UTF-8") << large << label << translated;
    QTest::newRow("UTF-8 with BOM") << "\xEF\xBB\xBF" + large << label << translated;
    QTest::newRow("UTF-16 LE with BOM") << "\xFF\xFE" + utf16(large, false) << label << translated;
    QTest::newRow("UTF-16 BE") << utf16(large, true) << label << translated;
    QTest::newRow("first entry after the probed start") << comment(9000) + large << label << translated;
    // The probe's end falls inside the first entry, within a two-byte character.
    const QByteArray straddling = comment(4093) + "\"G\xC3\xA4te\" = \"P\xC3\xB6rte\";\n" + large;
    QTest::newRow("first entry across the probed start")
            << straddling << QStringLiteral("G\u00e4te") << QStringLiteral("P\u00f6rte");
    // A backslash as the last probed byte takes the next character along.
    const QByteArray escaped = comment(4093) + "\"A\\\"B\" = \"C\";\n" + large;
    QTest::newRow("escape across the probed start")
            << escaped << QStringLiteral("A\\\"B") << QStringLiteral("C");
    // After a whole first entry, the probe's end cuts a two-byte character.
    QByteArray cut = "\"Label 7\" = \"Translated 7\\n\";\n/*";
    cut += QByteArray(4095 - cut.size(), 'x') + "\xC3\xA4*/" + large;
    QTest::newRow("character cut at the probed start") << cut << label << translated;
    QTest::newRow("no entry at all") << comment(20000) << label << QString();
    QTest::newRow("NUL before the first entry") << comment(100) + '\0' + large << label << QString();
}

void TestDeferredCatalogue::sameAsParsedAtOnce()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, key);
    QFETCH(QString, translation);

    const TranslationTable atOnce = parseCatalogue(decodeCatalogue(bytes));
    const TranslationTable table = catalogueTable(bytes);
    QCOMPARE(table.isEmpty(), atOnce.isEmpty());
    QCOMPARE(table.isEmpty(), translation.isNull());
    QCOMPARE(table.value(key), translation);
    QCOMPARE(table.size(), atOnce.size());
    QVERIFY(table == atOnce);
    const TranslationTable unparsed = catalogueTable(bytes);
    const TranslationTable copy = unparsed; // shares the parse still to come
    QVERIFY(copy == atOnce);
    QCOMPARE(unparsed.value(key), translation);
}

void TestDeferredCatalogue::languageChoice_data()
{
    QTest::addColumn<QByteArray>("german");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("translation");

    QTest::newRow("large German catalogue")
            << entries(20000) << QStringLiteral("de.lproj") << QStringLiteral("Translated 7\n");
    QTest::newRow("large German catalogue without entries")
            << comment(20000) << QStringLiteral("de.lproj") << QStringLiteral("Englisch");
}

void TestDeferredCatalogue::languageChoice()
{
    QFETCH(QByteArray, german);
    QFETCH(QString, directory);
    QFETCH(QString, translation);

    const OpenPackage package(
            PackageBuilder()
                    .addPassJson(passJsonOfStyle(QStringLiteral("generic")))
                    .addFile(QStringLiteral("de.lproj/pass.strings"), german)
                    .addFile(QStringLiteral("en.lproj/pass.strings"), "\"Label 7\" = \"Englisch\";")
                    .build());
    QVERIFY(package.opened);
    const QLocale system;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QString chosen;
    const TranslationTable table = loadCatalogue(package.reader->rootDirectory(), &chosen);
    QLocale::setDefault(system);
    QCOMPARE(chosen, directory);
    QCOMPARE(table.value(QStringLiteral("Label 7")), translation);
}

QTEST_GUILESS_MAIN(TestDeferredCatalogue)

#include "tst_deferredcatalogue.moc"
