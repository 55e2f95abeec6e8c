// SPDX-License-Identifier: MIT
// Translation catalogues: which "pass.strings" a pass loads for the interface languages,
// how the file is decoded and scanned, and how texts are looked up.
//
// QLocale().uiLanguages() is read once per process, from the environment (LANGUAGE, then
// LC_ALL, LC_MESSAGES, LANG). The catalogue choice is therefore tested in child processes:
// the test runs its own binary with TESSERA_TRANSLATIONS_CHILD naming a package and the
// language variables set, and the child prints its interface languages and what it loaded.

#include "catalogue/catalogue_p.h"
#include "messagecapture.h"
#include "packagebuilder.h"
#include "pass/pass_p.h"

#include <Tessera/pass.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <utility>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// Set, it turns this binary into the child, and its value is the path of the package to load.
// catalogueChoice() writes it into the child's environment and main() reads it.
const char childVariable[] = "TESSERA_TRANSLATIONS_CHILD";

// The hash as sorted "key => value" lines; line breaks and NULs made visible.
QString dump(const QHash<QString, QString> &translations)
{
    // A raw line feed inside a text would look like the start of another entry, since the lines
    // are joined with one. With the marks, the value of "N" in the line feed row prints as "N =>
    // one<LF>two<CR>three" on a single line.
    const auto visible = [](QString text) {
        text.replace(QLatin1Char('\n'), QLatin1String("<LF>"));
        text.replace(QLatin1Char('\r'), QLatin1String("<CR>"));
        text.replace(QChar(0), QLatin1String("<NUL>"));
        return text;
    };
    // QHash has no fixed order, so the keys are sorted to make two dumps comparable as text. An
    // empty hash gives an empty string, while a key with an empty value still gives "Gate => ";
    // the tests rely on that to tell "no entries" from "one empty entry".
    QStringList keys = translations.keys();
    keys.sort();
    QStringList lines;
    for (const QString &key : std::as_const(keys))
        lines.append(visible(key) + QLatin1String(" => ") + visible(translations.value(key)));
    return lines.join(QLatin1Char('\n'));
}

QString dump(const TranslationTable &table)
{
    // Goes through the table's own value() instead of reading the entries directly, so the dump
    // shows what a lookup would return. A key that the table lists more than once still ends up as
    // one line.
    QHash<QString, QString> translations;
    for (const Translation &entry : table.entries())
        translations.insert(entry.key.toString(), table.value(entry.key));
    return dump(translations);
}

// The expected hash, from UTF-8 key and value pairs, as dump() writes it.
QString entries(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    // Expected and actual entries pass through the same dump(), so neither the order of the pairs
    // nor the marks for line breaks can make them differ.
    QHash<QString, QString> translations;
    for (const auto &pair : pairs)
        translations.insert(QString::fromUtf8(pair.first), QString::fromUtf8(pair.second));
    return dump(translations);
}

// Adds no byte-order mark; the rows that need one put "\xfe\xff" in front themselves.
QByteArray utf16be(const char *utf8)
{
    return utf16Bytes(QString::fromUtf8(utf8), BigEndian);
}

// The little-endian counterpart; here the rows put "\xff\xfe" in front when they want a byte-order
// mark.
QByteArray utf16le(const char *utf8)
{
    return utf16Bytes(QString::fromUtf8(utf8), LittleEndian);
}

// An archive open over @p package, as the loader has it when it reads the catalogue.
struct OpenPackage
{
    // The archive is built on the address of this buffer. Members are destroyed in reverse order,
    // so declaring the buffer first keeps it alive until the archive is gone; do not swap the two.
    QBuffer device;
    std::unique_ptr<ZipReader> archive;
    // Dereferences the archive, so it may be called only once openPackage() has created it. The
    // directory is reached through the archive: keep the OpenPackage alive while using the
    // pointer.
    const ZipDirectory *root() const { return archive->rootDirectory(); }
};

// Returns null when the archive cannot be opened, which callers check with QVERIFY before they use
// root(). The result lives on the heap because the buffer's address must not change after the
// reader has been given it.
std::unique_ptr<OpenPackage> openPackage(const QByteArray &package)
{
    auto opened = std::make_unique<OpenPackage>();
    // The data has to be set before open(), as QBuffer ignores setData() on an open device.
    opened->device.setData(package);
    opened->device.open(QIODevice::ReadOnly);
    opened->archive = std::make_unique<ZipReader>(&opened->device);
    if (!opened->archive->openForReading())
        return nullptr;
    return opened;
}

// A catalogue that tells where it came from: "Gate" gives the directory's name.
QByteArray catalogueOf(const QString &directory)
{
    // For "fr" this writes "Gate" = "fr" and "fr" = "loaded". The second key differs from
    // directory to directory, so if two catalogues were merged, an extra line would show up in the
    // dump even though "Gate" can hold only one name.
    return "\"Gate\" = \"" + directory.toUtf8() + "\";\n\"" + directory.toUtf8() + "\" = \"loaded\";\n";
}

// What dump() prints for the catalogue that catalogueOf() writes for the same directory. Keep the
// two in step.
QString entriesOf(const QString &directory)
{
    // An empty name stands for "no catalogue loaded" and has to match the dump of an empty table,
    // which is an empty string.
    if (directory.isEmpty())
        return QString();
    QHash<QString, QString> translations{ { QStringLiteral("Gate"), directory },
                                          { directory, QStringLiteral("loaded") } };
    return dump(translations);
}

// The package of the catalogue-choice rows: a catalogue per directory name given.
PackageBuilder withCatalogues(const QStringList &directories)
{
    // The child loads this package as a whole pass and exits with 1 if that fails, so a pass.json
    // has to be in it. Rows can add further entries to the returned builder before building it.
    PackageBuilder builder;
    builder.addPassJson(passJsonOfStyle(QStringLiteral("generic")));
    // The catalogues go in as listed, which lets a row store them in another order than the one in
    // which the languages are preferred.
    for (const QString &directory : directories)
        builder.addFile(directory + QLatin1String(".lproj/pass.strings"), catalogueOf(directory));
    return builder;
}

// The child: loads the package and prints its interface languages and its translations.
int runChild(const QString &packagePath)
{
    // Has to exist before the pass is loaded, so that messages from loading are counted. The count
    // is taken right after fromFile(), before the languages are asked for and the table is dumped.
    MessageCapture capture;
    const std::unique_ptr<Pass> pass(Pass::fromFile(packagePath));
    const int messages = capture.messages.size();
    // Two header lines, then the dump. catalogueChoice() composes the same text and compares it as
    // a whole, so a change to the format has to be made in both places.
    QString out = QLatin1String("languages: ")
            + catalogueLanguages(QLocale().uiLanguages()).join(QLatin1Char(','))
            + QLatin1String("\nmessages: ") + QString::number(messages) + QLatin1Char('\n');
    // Without a pass there is no table to dump. The parent sees the exit code 1 and shows this
    // output in its failure message.
    if (!pass)
        out += QLatin1String("no pass\n");
    else
        out += dump(*PassPrivate::get(pass.get())->translations);
    const QByteArray bytes = out.toUtf8();
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return pass ? 0 : 1;
}

} // namespace

// Qt Test calls each slot with a "_data" partner once per row of that partner; the two translated
// tests have none and build their own package. Only catalogueChoice() starts child processes, the
// other tests work in this process.
class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parseStrings_data();
    void parseStrings();
    void firstByteDecidesEncoding_data();
    void firstByteDecidesEncoding();
    void findingTheCatalogue_data();
    void findingTheCatalogue();
    void translated();
    void translatedWithoutCatalogue();
    void catalogueLanguages_data();
    void catalogueLanguages();
    void catalogueChoice_data();
    void catalogueChoice();
};

// One catalogue "xx.lproj/pass.strings" and the entries it yields; none means the
// catalogue counts as absent.
void TestTranslations::parseStrings_data()
{
    QTest::addColumn<QByteArray>("catalogue");
    // The entries in the form dump() gives them. An empty string means that the catalogue yields
    // nothing, and parseStrings() then also requires isEmpty() to be true.
    QTest::addColumn<QString>("expected");

    const QString gate = entries({ { "Gate", "Porte" } });

    // Only the quotes and backslashes carry meaning; the rest between strings is skipped.
    QTest::newRow("layout: key = value;") << QByteArray(R"("Gate" = "Porte";)") << gate;
    QTest::newRow("layout: no spaces") << QByteArray(R"("Gate"="Porte";)") << gate;
    QTest::newRow("layout: a space instead of the equals sign")
            << QByteArray(R"("Gate" "Porte";)") << gate;
    QTest::newRow("layout: no semicolon") << QByteArray(R"("Gate" = "Porte")") << gate;
    QTest::newRow("layout: anything between key and value")
            << QByteArray(R"("Gate" := ;; "Porte")") << gate;
    // After a value the next character does count: the quote that opens "B" directly follows the
    // one that closes "1". Only after a key is one character passed over.
    QTest::newRow("layout: entries back to back")
            << QByteArray(R"("A"="1""B"="2")") << entries({ { "A", "1" }, { "B", "2" } });
    QTest::newRow("layout: comments, line breaks and non-ASCII text")
            << QByteArray("/* Catalogue of the boarding pass */\n"
                          "\"Gate\" = \"Porte\";\n"
                          "// seats\n"
                          "\"Seat\" = \"Si\xc3\xa8ge\";\r\n\r\n"
                          "\"T\xc3\xbcr\" = \"Porte \xe2\x86\x92 \xf0\x9f\x9a\xaa\";\n")
            << entries({ { "Gate", "Porte" },
                         { "Seat", "Si\xc3\xa8ge" },
                         { "T\xc3\xbcr", "Porte \xe2\x86\x92 \xf0\x9f\x9a\xaa" } });

    // The character right after a key's closing quote is never read.
    QTest::newRow("key followed directly by its value") << QByteArray(R"("Gate""Porte")") << QString();
    // The key "Gate" ends and the quote after it is passed over. The next quote, after Porte,
    // opens the value, which runs to the quote before Seat and so is a single space. Then " = " is
    // read as a key and ";" as a value that never closes, which ends the scan with one entry.
    QTest::newRow("key followed directly by its value, then an entry")
            << QByteArray(R"("Gate""Porte" "Seat" = "Siege";)") << entries({ { "Gate", " " } });
    // The backslash is the one character passed over after the key, so it cannot escape the quote
    // behind it, and that quote opens the value as usual.
    QTest::newRow("backslash right after the key takes nothing along")
            << QByteArray(R"("Gate"\"Porte";)") << gate;

    QTest::newRow("empty key first") << QByteArray(R"("" = "Porte"; "Gate" = "Porte";)") << QString();
    // An empty key ends the scan instead of being skipped: "C" comes after it and is lost, while
    // "A" and "B" stay. With the empty key first, as in the row above, nothing is left.
    QTest::newRow("empty key after two entries")
            << QByteArray(R"("A" = "1"; "B" = "2"; "" = "3"; "C" = "4";)")
            << entries({ { "A", "1" }, { "B", "2" } });
    // An empty value, unlike an empty key, is an ordinary entry, and the scan goes on to "Seat".
    QTest::newRow("empty value") << QByteArray(R"("Gate" = ""; "Seat" = "Siege";)")
                                 << entries({ { "Gate", "" }, { "Seat", "Siege" } });
    QTest::newRow("same key twice: the last wins") << QByteArray(R"("A" = "1"; "B" = "2"; "A" = "3";)")
                                                   << entries({ { "A", "3" }, { "B", "2" } });

    // Escapes in values; keys keep theirs as written.
    QTest::newRow("escape: quote stays escaped") << QByteArray(R"("Say" = "a \"quoted\" word";)")
                                                 << entries({ { "Say", R"(a \"quoted\" word)" } });
    QTest::newRow("escape: tab stays two characters")
            << QByteArray(R"("T" = "a\tb";)") << entries({ { "T", R"(a\tb)" } });
    QTest::newRow("escape: line feed and carriage return")
            << QByteArray(R"("N" = "one\ntwo\rthree";)") << entries({ { "N", "one\ntwo\rthree" } });
    QTest::newRow("escape: backslash")
            << QByteArray(R"("B" = "C:\\dir";)") << entries({ { "B", R"(C:\dir)" } });
    // The escapes are resolved from left to right in one go. The two backslashes become one, and
    // the n after them is plain text. Replacing "\n" in a separate step first would turn the
    // second backslash and the n into a line feed.
    QTest::newRow("escape: backslash, then n")
            << QByteArray(R"("B" = "a\\n";)") << entries({ { "B", R"(a\n)" } });
    // The second backslash belongs to the first, so the quote after them is not escaped and closes
    // the value. Looking only at the character before the quote would run on into "C".
    QTest::newRow("escape: backslash before the closing quote")
            << QByteArray(R"("B" = "end\\"; "C" = "x";)")
            << entries({ { "B", R"(end\)" }, { "C", "x" } });
    // The first two backslashes become one, and the third keeps its quote as written. The result
    // is a, two backslashes, a quote and b.
    QTest::newRow("escape: three backslashes and a quote")
            << QByteArray(R"("B" = "a\\\"b";)") << entries({ { "B", R"(a\\"b)" } });
    // Only the line feed, carriage return and backslash escapes are resolved in these rows. An
    // escape with another letter stays as it is, backslash included.
    QTest::newRow("escape: other letters")
            << QByteArray(R"("U" = "\u00e9\x\0";)") << entries({ { "U", R"(\u00e9\x\0)" } });
    // The key keeps its "\n" as two characters, whereas a value would get a line feed. A text is
    // therefore looked up under the spelling used in the file.
    QTest::newRow("escape: kept in keys") << QByteArray(R"("Say \"hi\"\n" = "Dis \"salut\"";)")
                                          << entries({ { R"(Say \"hi\"\n)", R"(Dis \"salut\")" } });

    // Outside the strings a backslash takes the next character along, and a quote anywhere
    // opens a string, inside a comment too.
    QTest::newRow("between entries: backslash before a quote")
            << QByteArray(R"("A" = "1"; \"B" = "2"; "C" = "3";)")
            << entries({ { "A", "1" }, { " = ", "; " } });
    // The quoted word in the comment becomes a key and "B" its value. After that "2" is taken as a
    // key, finds no value before the end, and stops the scan, so it leaves no entry.
    QTest::newRow("between entries: quote in a comment")
            << QByteArray(R"("A" = "1"; /* say "hi" */ "B" = "2";)")
            << entries({ { "A", "1" }, { "hi", "B" } });

    // Stops: the entries before them stay.
    QTest::newRow("stop: unterminated value at the end")
            << QByteArray(R"("A" = "1"; "B" = "2)") << entries({ { "A", "1" } });
    QTest::newRow("stop: unterminated key at the end")
            << QByteArray(R"("A" = "1"; "B)") << entries({ { "A", "1" } });
    QTest::newRow("stop: key without value")
            << QByteArray(R"("A" = "1"; "B";)") << entries({ { "A", "1" } });
    QTest::newRow("stop: unterminated first string") << QByteArray(R"("A = 1;)") << QString();
    // The last quote is escaped, so the value of "B" is still open when the text ends, and its
    // entry is dropped.
    QTest::newRow("stop: escaped closing quote at the end")
            << QByteArray(R"("A" = "1"; "B" = "2\")") << entries({ { "A", "1" } });

    QTest::newRow("no entries: comments only")
            << QByteArray("/* nothing here */\n// nor here\n") << QString();
    QTest::newRow("length: empty file") << QByteArray() << QString();
    QTest::newRow("length: 3 bytes") << QByteArray(R"("A")") << QString();
    QTest::newRow("length: 4 bytes") << QByteArray(R"("A"")") << QString();
    // The shortest catalogue in a one-byte encoding that gives an entry: three bytes for a key of
    // one letter, one that is passed over and two for an empty value.
    QTest::newRow("length: 6 bytes, one entry") << QByteArray(R"("A"="")") << entries({ { "A", "" } });

    // UTF-8 ends at the first NUL byte.
    QTest::newRow("UTF-8: NUL byte between entries")
            << QByteArray(QByteArray(R"("A" = "1";)") + '\0' + R"("B" = "2";)")
            << entries({ { "A", "1" } });
    // The text is cut at the NUL byte, which leaves the value of "B" without its closing quote, so
    // only "A" stays. The NUL is appended as a char because a QByteArray made from a plain string
    // literal would end there.
    QTest::newRow("UTF-8: NUL byte inside a value")
            << QByteArray(QByteArray(R"("A" = "1"; "B" = "x)") + '\0' + R"(y";)")
            << entries({ { "A", "1" } });
    // Text without any NUL byte is UTF-8, whatever its first byte; a byte-order mark is
    // passed over.
    QTest::newRow("UTF-8: byte-order mark") << QByteArray("\xef\xbb\xbf\"Gate\" = \"Porte\";") << gate;
    // The byte-order mark settles the encoding, so the later NUL byte only ends the text. Without
    // the mark, a non-punctuation byte in front and a NUL byte further on would lead to UTF-16BE,
    // as the letter row below shows.
    QTest::newRow("UTF-8: byte-order mark, then a NUL byte")
            << QByteArray(QByteArray("\xef\xbb\xbf\"Gate\" = \"Porte\";") + '\0' + R"("B" = "2";)")
            << gate;
    QTest::newRow("UTF-8: line break first") << QByteArray("\n\"Gate\" = \"Porte\";") << gate;
    QTest::newRow("UTF-8: space first") << QByteArray(" \"Gate\" = \"Porte\";") << gate;
    QTest::newRow("UTF-8: letter first") << QByteArray("x\"Gate\" = \"Porte\";") << gate;
    QTest::newRow("UTF-8: non-ASCII letter first")
            << QByteArray("\xc3\xa9\"Gate\" = \"Porte\";") << gate;
    // A letter first and a NUL byte later, but not second: neither UTF-8 nor UTF-16LE.
    QTest::newRow("UTF-16BE: letter first, NUL byte later")
            << QByteArray(QByteArray("x\"Gate\" = \"Porte\";") + '\0') << QString();

    // The door sign lies outside the 16-bit range and takes two UTF-16 units, so these rows also
    // check that such a pair survives decoding in both byte orders.
    const char text[] = "\"Gate\" = \"Porte\";\n\"T\xc3\xbcr\" = \"\xf0\x9f\x9a\xaa\";";
    const QString textEntries = entries({ { "Gate", "Porte" }, { "T\xc3\xbcr", "\xf0\x9f\x9a\xaa" } });
    QTest::newRow("UTF-16BE: without byte-order mark") << utf16be(text) << textEntries;
    QTest::newRow("UTF-16BE: with byte-order mark")
            << QByteArray("\xfe\xff" + utf16be(text)) << textEntries;
    QTest::newRow("UTF-16BE: comment first") << utf16be("/* c */ \"Gate\" = \"Porte\";") << gate;
    // In UTF-16 a NUL character does not end the text, unlike the NUL byte in UTF-8: "B" behind it
    // is still read.
    QTest::newRow("UTF-16BE: NUL character between entries")
            << QByteArray(utf16be("\"A\" = \"1\";") + QByteArray(2, '\0') + utf16be("\"B\" = \"2\";"))
            << entries({ { "A", "1" }, { "B", "2" } });
    // A last byte without a partner makes no UTF-16 unit and must not spoil the entries before it.
    QTest::newRow("UTF-16BE: odd byte at the end")
            << QByteArray(utf16be("\"Gate\" = \"Porte\";") + 'x') << gate;
    QTest::newRow("UTF-16BE: letter first") << utf16be("x\"Gate\" = \"Porte\";") << gate;
    QTest::newRow("UTF-16BE: byte-order mark, then ASCII punctuation")
            << QByteArray("\xfe\xff" + utf16be("\"A\"=\"1\"")) << entries({ { "A", "1" } });
    QTest::newRow("UTF-16LE: with byte-order mark")
            << QByteArray("\xff\xfe" + utf16le(text)) << textEntries;
    // Without a mark the order shows in where the NUL byte stands: the opening quote is 22 00 in
    // little-endian and 00 22 in big-endian.
    QTest::newRow("UTF-16LE: without byte-order mark") << utf16le(text) << textEntries;
    QTest::newRow("UTF-16LE: letter first") << utf16le("x\"Gate\" = \"Porte\";") << gate;
    QTest::newRow("UTF-16LE: comment first") << utf16le("/* c */ \"Gate\" = \"Porte\";") << gate;
    QTest::newRow("UTF-16LE: odd byte at the end")
            << QByteArray(utf16le("\"Gate\" = \"Porte\";") + 'x') << gate;
}

void TestTranslations::parseStrings()
{
    QFETCH(QByteArray, catalogue);
    QFETCH(QString, expected);

    // Each row runs for both ways of storing the file, since the result must not depend on whether
    // the archive had to inflate it.
    for (const PackageBuilder::Compression compression :
         { PackageBuilder::Deflated, PackageBuilder::Stored }) {
        const std::unique_ptr<OpenPackage> package = openPackage(
                PackageBuilder()
                        .addFile(QStringLiteral("xx.lproj/pass.strings"), catalogue, compression)
                        .build());
        QVERIFY(package);
        // Starts only after the package is open and is checked after the dump, so it covers
        // reading the catalogue and the lookups. Broken catalogues have to be passed over without
        // a message.
        MessageCapture capture;
        const TranslationTable table = readCatalogue(package->root(), QStringLiteral("xx.lproj"));
        // Checked apart from the text because the emptiness of the table is a result of its own: a
        // catalogue without entries counts as absent.
        QCOMPARE(!table.isEmpty(), !expected.isEmpty());
        QCOMPARE(dump(table), expected);
        QVERIFY2(capture.messages.isEmpty(), qPrintable(capture.dump()));
    }
}

// One byte, then a line feed and one entry in UTF-8: with no NUL byte in the file, every
// first byte but NUL gives UTF-8 (a backslash first takes the line feed along). Before
// catalogues without NUL bytes counted as UTF-8, only the 32 ASCII punctuation characters did.
void TestTranslations::firstByteDecidesEncoding_data()
{
    QTest::addColumn<char>("firstByte");
    QTest::addColumn<bool>("utf8");

    // The counter is an int because a char could not reach 256 and the loop would not end. With
    // the quote left out this gives 255 rows.
    for (int byte = 0; byte < 256; ++byte) {
        if (byte == '"')
            continue; // opens a string: the normal case, tested above
        const bool utf8 = byte != 0;
        QTest::addRow("0x%02x: %s", byte, utf8 ? "UTF-8" : "UTF-16BE") << char(byte) << utf8;
    }
}

void TestTranslations::firstByteDecidesEncoding()
{
    QFETCH(char, firstByte);
    QFETCH(bool, utf8);

    // The line feed keeps the tested byte away from the quote; a backslash directly before it
    // would take it along. With NUL first the bytes pair up as UTF-16BE into 000A, 2247, 6174 and
    // so on. None of these units is 0022, so no string opens and the table stays empty.
    const std::unique_ptr<OpenPackage> package =
            openPackage(PackageBuilder()
                                .addFile(QStringLiteral("xx.lproj/pass.strings"),
                                         firstByte + QByteArray("\n\"Gate\" = \"Porte\";"))
                                .build());
    QVERIFY(package);
    const TranslationTable table = readCatalogue(package->root(), QStringLiteral("xx.lproj"));
    QCOMPARE(!table.isEmpty(), utf8);
    QCOMPARE(dump(table), utf8 ? entries({ { "Gate", "Porte" } }) : QString());
}

// Where readCatalogue(root, "fr.lproj") finds its file, and what counts as no catalogue.
void TestTranslations::findingTheCatalogue_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<bool>("found");

    const QByteArray catalogue(R"("Gate" = "Porte";)");
    const QString path = QStringLiteral("fr.lproj/pass.strings");
    // One file and no pass.json is enough here, because the test opens the archive directly and
    // does not load a pass.
    const auto with = [](const QString &name, const QByteArray &content) {
        return PackageBuilder().addFile(name, content).build();
    };

    QTest::newRow("implied directory") << with(path, catalogue) << true;
    QTest::newRow("explicit directory entry")
            << PackageBuilder().addDirectory(QStringLiteral("fr.lproj")).addFile(path, catalogue).build()
            << true;
    QTest::newRow("stored") << PackageBuilder().addFile(path, catalogue, PackageBuilder::Stored).build()
                            << true;
    QTest::newRow("directory missing")
            << with(QStringLiteral("de.lproj/pass.strings"), catalogue) << false;
    QTest::newRow("fr.lproj is a file") << with(QStringLiteral("fr.lproj"), catalogue) << false;
    QTest::newRow("directory without pass.strings")
            << PackageBuilder().addDirectory(QStringLiteral("fr.lproj")).build() << false;
    QTest::newRow("directory with other files")
            << with(QStringLiteral("fr.lproj/icon.png"), catalogue) << false;
    QTest::newRow("pass.strings is a directory")
            << PackageBuilder().addDirectory(QStringLiteral("fr.lproj/pass.strings")).build() << false;
    QTest::newRow("pass.strings one level deeper")
            << with(QStringLiteral("fr.lproj/x/pass.strings"), catalogue) << false;
    QTest::newRow("directory in a folder")
            << with(QStringLiteral("x/fr.lproj/pass.strings"), catalogue) << false;
    // Names in the archive are matched with their case, so neither this spelling of the directory
    // nor "Pass.strings" below is found.
    QTest::newRow("written FR.lproj")
            << with(QStringLiteral("FR.lproj/pass.strings"), catalogue) << false;
    QTest::newRow("written Pass.strings")
            << with(QStringLiteral("fr.lproj/Pass.strings"), catalogue) << false;
    // The same package as in the first row, which is found. The rows below change one header field
    // each, so that field alone accounts for the different result.
    const QByteArray good = with(path, catalogue);
    QTest::newRow("unreadable: bad CRC") << patchEntry(good, path, ZipField::Crc, 0xdeadbeef) << false;
    QTest::newRow("unreadable: unknown compression method")
            << patchEntry(good, path, ZipField::Method, 77) << false;
    QTest::newRow("unreadable: marked encrypted") << patchEntry(good, path, ZipField::Flags, 1) << false;
}

void TestTranslations::findingTheCatalogue()
{
    QFETCH(QByteArray, package);
    QFETCH(bool, found);

    // The archive has to open even in the rows with damaged entries; the damage may only show as
    // an empty table when the catalogue is read. Messages are not checked here.
    const std::unique_ptr<OpenPackage> opened = openPackage(package);
    QVERIFY(opened);
    const TranslationTable table = readCatalogue(opened->root(), QStringLiteral("fr.lproj"));
    QCOMPARE(!table.isEmpty(), found);
    QCOMPARE(dump(table), found ? entries({ { "Gate", "Porte" } }) : QString());
}

void TestTranslations::translated()
{
    // The empty key has to come last, since it ends the scan and would take any entry after it
    // along. Four pairs are written and three are counted below.
    const std::unique_ptr<OpenPackage> package = openPackage(
            PackageBuilder()
                    .addFile(QStringLiteral("xx.lproj/pass.strings"),
                             R"("Gate" = "Porte"; "Empty" = ""; "Say \"hi\"" = "Dis \"salut\""; "" = "never";)")
                    .build());
    QVERIFY(package);
    const TranslationTable catalogue = readCatalogue(package->root(), QStringLiteral("xx.lproj"));
    const TranslationTable *d = &catalogue; // read as a pass reads it
    QCOMPARE(d->size(), 3);

    QCOMPARE(d->translated(QStringLiteral("Gate")), QStringLiteral("Porte"));
    // A lookup needs the exact key: other case, a trailing space or a missing letter finds
    // nothing, and the text comes back unchanged.
    QCOMPARE(d->translated(QStringLiteral("gate")), QStringLiteral("gate"));
    QCOMPARE(d->translated(QStringLiteral("GATE")), QStringLiteral("GATE"));
    QCOMPARE(d->translated(QStringLiteral("Gate ")), QStringLiteral("Gate "));
    QCOMPARE(d->translated(QStringLiteral("Gat")), QStringLiteral("Gat"));
    // An entry with an empty value counts as found, so the result is empty and not the key
    // "Empty".
    const QString empty = d->translated(QStringLiteral("Empty"));
    QVERIFY(empty.isEmpty());
    // Keys keep their backslashes, so the spelling from the file finds the entry, while the same
    // text with plain quotes in the next check does not.
    QCOMPARE(d->translated(QStringLiteral(R"(Say \"hi\")")), QStringLiteral(R"(Dis \"salut\")"));
    QCOMPARE(d->translated(QStringLiteral(R"(Say "hi")")), QStringLiteral(R"(Say "hi")"));
    QCOMPARE(d->translated(QString()), QString());
    // "Porte" occurs only as a value, and values are not searched.
    QCOMPARE(d->translated(QStringLiteral("Porte")), QStringLiteral("Porte"));
    // Lookups never add to the catalogue.
    QCOMPARE(d->size(), 3);
}

void TestTranslations::translatedWithoutCatalogue()
{
    // Loaded in this process, with whatever languages the machine has set. That does no harm, as
    // the package holds no catalogue that any language could pick.
    const std::unique_ptr<Pass> pass(Pass::fromData(
            PackageBuilder().addPassJson(passJsonOfStyle(QStringLiteral("generic"))).build()));
    QVERIFY(pass);
    const PassPrivate *d = PassPrivate::get(pass.get());
    // The table is dereferenced without a check, here and in runChild(), so a pass without a
    // catalogue has to have an empty table and not a null pointer.
    QVERIFY(d->translations->isEmpty());
    QCOMPARE(d->translated(QStringLiteral("Gate")), QStringLiteral("Gate"));
    QCOMPARE(d->translated(QString::fromUtf8("T\xc3\xbcr")), QString::fromUtf8("T\xc3\xbcr"));
    QVERIFY(d->translations->isEmpty());
}

void TestTranslations::catalogueLanguages_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QStringList>("languages");

    const auto list = [](const char *tags) {
        return QString::fromLatin1(tags).split(QLatin1Char(','), Qt::SkipEmptyParts);
    };
    // What QLocale().uiLanguages() gives for the same environment on each major.
    QTest::newRow("de-DE:fr, Qt 5 order")
            << list("de-DE,de,de-Latn-DE,fr,fr-FR,fr-Latn-FR") << list("de,fr");
    QTest::newRow("de-DE:fr, Qt 6 order")
            << list("de-DE,de-Latn-DE,de,fr,fr-Latn-FR,fr-FR") << list("de,fr");
    // Duplicates are dropped with regard to case, so "FR" and "fr" both stay. "fr-FR" and
    // "fr-Latn-FR" are cut to "fr", which is already there.
    QTest::newRow("FR, Qt 5 order") << list("FR,fr,fr-FR,fr-Latn-FR") << list("FR,fr");
    QTest::newRow("FR, Qt 6 order") << list("FR,fr-Latn-FR,fr-FR,fr") << list("FR,fr");
    // All six tags are cut to "en", and only its first occurrence is kept.
    QTest::newRow("en_US:en, tags repeated")
            << list("en-US,en-Latn-US,en,en,en-Latn-US,en-US") << list("en");
    QTest::newRow("xx-YY, then the C locale") << list("xx-YY,C") << list("xx,C");
    // Cutting at the first dash would leave an empty tag here, and with it a directory named just
    // ".lproj".
    QTest::newRow("a tag starting with a dash is kept whole") << list("-x,de") << list("-x,de");
    QTest::newRow("none") << QStringList() << QStringList();
}

void TestTranslations::catalogueLanguages()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(QStringList, languages);

    // The namespace is needed because the slot of the same name hides the function inside this
    // class.
    QCOMPARE(Tessera::catalogueLanguages(uiLanguages), languages);
}

void TestTranslations::catalogueChoice_data()
{
    QTest::addColumn<QString>("language"); // LANGUAGE, unset when null
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QStringList>("languages"); // the catalogue directories tried, the same on Qt 5 and 6
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QString>("chosen"); // the directory loaded, without ".lproj"

    // The LC_ALL value of the rows in which LANGUAGE decides.
    const QString utf8Locale = QStringLiteral("C.UTF-8");
    // What is left of the tags once they are cut and freed of duplicates, as the child prints
    // them. The constants are named after the setting, not the content: zhHantTW holds just "zh".
    const QStringList deDEfr = { QStringLiteral("de"), QStringLiteral("fr") };
    const QStringList deDE = { QStringLiteral("de") };
    const QStringList fr = { QStringLiteral("fr") };
    const QStringList enUS = { QStringLiteral("en") };
    const QStringList zhHantTW = { QStringLiteral("zh") };
    const QStringList ptBR = { QStringLiteral("pt") };
    const QStringList upperFR = { QStringLiteral("FR"), QStringLiteral("fr") };
    const QString deFr = QStringLiteral("de-DE:fr");
    const QString french = QStringLiteral("fr");

    const auto build = [](PackageBuilder builder) { return builder.build(); };
    const auto catalogues = [](const QStringList &directories) {
        return withCatalogues(directories).build();
    };
    const QString de = QStringLiteral("de.lproj/pass.strings");

    QTest::newRow("de-DE, fr: fr.lproj, not en.lproj")
            << deFr << utf8Locale << deDEfr
            << catalogues({ QStringLiteral("fr"), QStringLiteral("en") }) << QStringLiteral("fr");
    // The catalogues are stored as en, fr, de, the reverse of the order in which they are tried,
    // so the choice has to follow the languages and not the archive.
    QTest::newRow("de-DE, fr: de.lproj first, nothing merged")
            << deFr << utf8Locale << deDEfr
            << catalogues({ QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("de") })
            << QStringLiteral("de");
    // This row and the next four give "de" a directory whose catalogue is missing, yields no
    // entries or cannot be read. Each time the search has to go on to "fr" instead of settling for
    // an empty table.
    QTest::newRow("de-DE, fr: de.lproj without catalogue")
            << deFr << utf8Locale << deDEfr
            << build(withCatalogues({ QStringLiteral("fr") }).addDirectory(QStringLiteral("de.lproj")))
            << QStringLiteral("fr");
    QTest::newRow("de-DE, fr: de.lproj catalogue of 3 bytes")
            << deFr << utf8Locale << deDEfr
            << build(withCatalogues({ QStringLiteral("fr") }).addFile(de, "\"a\""))
            << QStringLiteral("fr");
    // The quoted word in the comment is read as a key, but no value follows, so the catalogue
    // still has no entries.
    QTest::newRow("de-DE, fr: de.lproj catalogue of comments")
            << deFr << utf8Locale << deDEfr
            << build(withCatalogues({ QStringLiteral("fr") }).addFile(de, "/* \"Gate\" */"))
            << QStringLiteral("fr");
    QTest::newRow("de-DE, fr: de.lproj catalogue with an empty first key")
            << deFr << utf8Locale << deDEfr
            << build(withCatalogues({ QStringLiteral("fr") }).addFile(de, R"("" = "x"; "Gate" = "de";)"))
            << QStringLiteral("fr");
    QTest::newRow("de-DE, fr: de.lproj catalogue unreadable")
            << deFr << utf8Locale << deDEfr
            << patchEntry(catalogues({ QStringLiteral("de"), QStringLiteral("fr") }), de,
                          ZipField::Crc, 1)
            << QStringLiteral("fr");
    // The tag is cut to "de" before directories are tried, so "de-DE.lproj" is not looked at.
    // There is no "en.lproj" either, and nothing is loaded.
    QTest::newRow("de-DE: only de-DE.lproj") << QStringLiteral("de-DE") << utf8Locale << deDE
                                             << catalogues({ QStringLiteral("de-DE") }) << QString();
    QTest::newRow("en-US: en.lproj through the first language")
            << QStringLiteral("en-US") << utf8Locale << enUS << catalogues({ QStringLiteral("en") })
            << QStringLiteral("en");
    // The fallback "en" is tried after the interface languages and is not in the list the child
    // prints. It is not a search for just any catalogue: "de" is there as well and is ignored.
    QTest::newRow("fr: en.lproj through the fallback")
            << french << utf8Locale << fr
            << catalogues({ QStringLiteral("en"), QStringLiteral("de") }) << QStringLiteral("en");
    QTest::newRow("fr: fr.lproj is a file")
            << french << utf8Locale << fr
            << build(withCatalogues({ QStringLiteral("en") })
                             .addFile(QStringLiteral("fr.lproj"), catalogueOf(french)))
            << QStringLiteral("en");
    QTest::newRow("fr: fr.lproj with a directory entry")
            << french << utf8Locale << fr
            << build(PackageBuilder()
                             .addPassJson(passJsonOfStyle(QStringLiteral("generic")))
                             .addDirectory(QStringLiteral("fr.lproj"))
                             .addFile(QStringLiteral("fr.lproj/pass.strings"), catalogueOf(french)))
            << QStringLiteral("fr");
    QTest::newRow("fr: no catalogue at all")
            << french << utf8Locale << fr << catalogues({}) << QString();
    // The fallback follows the same rule as the languages: without entries it counts as absent,
    // and the table stays empty.
    QTest::newRow("fr: fallback catalogue without entries")
            << french << utf8Locale << fr
            << build(withCatalogues({}).addFile(QStringLiteral("en.lproj/pass.strings"), "// empty\n"))
            << QString();

    // A tag is cut at its first "-" only; its case is kept.
    QTest::newRow("zh-Hant-TW: zh.lproj")
            << QStringLiteral("zh-Hant-TW") << utf8Locale << zhHantTW
            << catalogues({ QStringLiteral("zh-Hant"), QStringLiteral("zh-TW"), QStringLiteral("zh") })
            << QStringLiteral("zh");
    QTest::newRow("zh-Hant-TW: only zh-Hant.lproj and zh-TW.lproj")
            << QStringLiteral("zh-Hant-TW") << utf8Locale << zhHantTW
            << catalogues({ QStringLiteral("zh-Hant"), QStringLiteral("zh-TW") }) << QString();
    QTest::newRow("pt_BR: pt.lproj, not pt_BR.lproj")
            << QStringLiteral("pt_BR") << utf8Locale << ptBR
            << catalogues({ QStringLiteral("pt_BR"), QStringLiteral("pt") }) << QStringLiteral("pt");
    // An underscore in the directory name is not matched. The setting "pt_BR" leads to the tag
    // "pt", for which there is no directory, so the fallback is used.
    QTest::newRow("pt_BR: only pt_BR.lproj")
            << QStringLiteral("pt_BR") << utf8Locale << ptBR
            << catalogues({ QStringLiteral("pt_BR"), QStringLiteral("en") }) << QStringLiteral("en");
    QTest::newRow("FR: FR.lproj before fr.lproj")
            << QStringLiteral("FR") << utf8Locale << upperFR
            << catalogues({ QStringLiteral("fr"), QStringLiteral("FR") }) << QStringLiteral("FR");
    QTest::newRow("FR: fr.lproj through the second tag")
            << QStringLiteral("FR") << utf8Locale << upperFR << catalogues({ QStringLiteral("fr") })
            << QStringLiteral("fr");
    // With "FR" set both spellings are tried, but "fr" does not lead to "FR.lproj", and there is
    // no fallback catalogue in this package.
    QTest::newRow("fr: FR.lproj is another directory")
            << french << utf8Locale << fr << catalogues({ QStringLiteral("FR") }) << QString();

    // Without LANGUAGE the locale variables give the languages.
    QTest::newRow("LC_ALL=C: C.lproj, a tag without a dash")
            << QString() << QStringLiteral("C") << QStringList{ QStringLiteral("C") }
            << catalogues({ QStringLiteral("en"), QStringLiteral("C") }) << QStringLiteral("C");
    QTest::newRow("LC_ALL=C: en.lproj through the fallback")
            << QString() << QStringLiteral("C") << QStringList{ QStringLiteral("C") }
            << catalogues({ QStringLiteral("en") }) << QStringLiteral("en");
    QTest::newRow("LC_ALL=fr_FR.UTF-8: fr.lproj")
            << QString() << QStringLiteral("fr_FR.UTF-8") << fr
            << catalogues({ QStringLiteral("en"), QStringLiteral("fr") }) << QStringLiteral("fr");
}

void TestTranslations::catalogueChoice()
{
    QFETCH(QString, language);
    QFETCH(QString, lcAll);
    QFETCH(QStringList, languages);
    QFETCH(QByteArray, package);
    QFETCH(QString, chosen);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pass.pkpass"));
    // The child opens this path on its own, so the file has to be complete and closed before the
    // child starts; bytes still held in the buffer would be missing from its package.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(package), qint64(package.size()));
    file.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Settings of the machine must not reach the child. LC_MESSAGES and LANG stay unset, LANGUAGE
    // comes back only if the row gives it, and LC_ALL is set in each row.
    for (const char *variable : { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" })
        environment.remove(QLatin1String(variable));
    // Tests for null and not for empty: QString() in a row leaves the variable out altogether.
    if (!language.isNull())
        environment.insert(QStringLiteral("LANGUAGE"), language);
    environment.insert(QStringLiteral("LC_ALL"), lcAll);
    environment.insert(QLatin1String(childVariable), path);

    QProcess child;
    child.setProcessEnvironment(environment);
    // Error output goes straight to the test's own, where it can be read in the log, and stays out
    // of the standard output that is compared below.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    // Also false if the child could not be started, in which case errorString() tells why. The
    // limit is in milliseconds, so one minute.
    QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
    const QByteArray outputBytes = child.readAllStandardOutput();
    const QString output = QString::fromUtf8(outputBytes.constData(),
                                             int(outputBytes.size())); // NULs too, on both majors
    // The exit code means something only after a normal exit, so a crash is ruled out first. The
    // code is 1 when the package did not load as a pass.
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));

    // "messages: 0" holds for every row, including the one with the unreadable catalogue: passing
    // over a catalogue has to be silent.
    const QString expected = QLatin1String("languages: ") + languages.join(QLatin1Char(','))
            + QLatin1String("\nmessages: 0\n") + entriesOf(chosen);
    QCOMPARE(output, expected);
}

// Written out instead of using the Qt Test macro, because the same binary also serves as the
// child.
int main(int argc, char *argv[])
{
    // Has to come before the tests are run. Otherwise the child would run the whole test itself
    // and start children of its own.
    if (qEnvironmentVariableIsSet(childVariable))
        return runChild(qEnvironmentVariable(childVariable));
    // catalogueChoice() needs the application object, as it finds its own binary through
    // applicationFilePath(). The child branch above returns without creating one.
    QCoreApplication app(argc, argv);
    TestTranslations test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
