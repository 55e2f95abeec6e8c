// SPDX-License-Identifier: MIT
// The library's own texts in the interface language: the reasons of the reader, the verifier,
// the web service client and the store in German and French, English otherwise, chosen as the
// pass's catalogue is (beside them, the change notifications the pass's catalogue gives), and
// catalogues that are complete.

#include "packagebuilder.h"

#include <Tessera/pass.h>
#include <Tessera/passbundle.h>
#include <Tessera/passchanges.h>
#include <Tessera/passreader.h>
#include <Tessera/verification.h>
#ifdef TESSERA_TEST_STORE
#include <Tessera/passstore.h>
#endif
#ifdef TESSERA_TEST_NETWORK
#include <Tessera/passwebservice.h>
#include <Tessera/passwebservicereply.h>
#endif

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

using namespace Tessera;
using namespace TesseraTest;

namespace {

// A boarding pass whose gate field announces its changes through the pass's own catalogue.
QByteArray gatePass(const QString &gate)
{
    // The label and the change message are keys, not texts: "gate_changed" has an entry in the
    // three catalogues below, where %@ stands for the new value. A notification that showed the
    // bare key would mean that no catalogue was read.
    const QJsonObject field{ { QStringLiteral("key"), QStringLiteral("gate") },
                             { QStringLiteral("label"), QStringLiteral("gate_label") },
                             { QStringLiteral("value"), gate },
                             { QStringLiteral("changeMessage"), QStringLiteral("gate_changed") } };
    const QJsonObject style{
        { QStringLiteral("transitType"), QStringLiteral("PKTransitTypeAir") },
        { QStringLiteral("primaryFields"), QJsonArray{ field } },
    };
    QJsonObject passJson = passJsonOfStyle(QStringLiteral("boardingPass"));
    // QJsonObject::insert() replaces a member of the same name, so the boarding pass keeps this
    // style object, with the gate as its one primary field, whatever the helper put there.
    passJson.insert(QStringLiteral("boardingPass"), style);
    // No manifest.json is added here. texts() relies on that: it hands this package to the
    // verifier and expects ManifestMissing, so a manifest added for another test would break it.
    return PackageBuilder()
            .addPassJson(passJson)
            .addFile(QStringLiteral("en.lproj/pass.strings"), "\"gate_changed\" = \"Gate changed to %@\";")
            .addFile(QStringLiteral("de.lproj/pass.strings"),
                     "\"gate_changed\" = \"Neuer Flugsteig: %@\";")
            .addFile(QStringLiteral("fr.lproj/pass.strings"),
                     "\"gate_changed\" = \"Nouvelle porte : %@\";")
            .build();
}

// The messages of the catalogue @p fileName, as "context: source".
QStringList catalogueMessages(const QString &fileName)
{
    // A file that cannot be opened gives an empty list, the same as one without messages. The
    // caller must therefore check that its reference list is not empty, or two unreadable files
    // would count as equal.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    // A parse error also makes atEnd() true, so a damaged file ends the loop early with the
    // messages read so far; cataloguesComplete() is the test that reports the error itself.
    QXmlStreamReader xml(&file);
    QString context;
    QStringList messages;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The name of a context stands before its messages, so it is kept until the next name and
        // put before each source. The same source text in two contexts thus stays two different
        // messages.
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            messages.append(context + QLatin1String(": ") + xml.readElementText());
    }
    // Sorted, so that the order of messages in the file does not count in a comparison. Duplicates
    // stay in the list, so a message that occurs twice in one language and once in another makes a
    // difference.
    messages.sort();
    return messages;
}

// The placeholders of a text: %1 to %99, %n and %@, each as often as it occurs.
QStringList placeholders(const QString &text)
{
    // Up to two digits are taken at once, so "%10" is one placeholder and not "%1" before a zero.
    // The L of a localised number belongs to the match: "%L1" and "%1" count as different.
    static const QRegularExpression placeholder(QStringLiteral("%(?:L?[0-9]{1,2}|L?n|@)"));
    QStringList found;
    auto matches = placeholder.globalMatch(text);
    while (matches.hasNext())
        found.append(matches.next().captured());
    // A translation may reorder its placeholders: "%1 of %2" and "%2 von %1" both come out as %1,
    // %2. One that uses %1 twice where the source has it once still differs.
    found.sort();
    return found;
}

} // namespace

// The default locale is the state these tests share: texts() and placeholdersTakeHostileValues()
// set it, and cleanup() takes it back. The catalogue tests read the .ts files as XML and do not
// depend on it.
class tst_OurTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, failed ones included, so the
    // language of one row cannot leak into the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void texts_data();
    void texts();
    void placeholdersTakeHostileValues();
    void cataloguesComplete_data();
    void cataloguesComplete();
    void languagesAgree();
};

// Each row gives a locale and the texts expected under it, compared letter by letter, punctuation
// included.
void tst_OurTranslations::texts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("readerReason");
    QTest::addColumn<QString>("versionReason");
    QTest::addColumn<QString>("bundleReason");
    QTest::addColumn<QString>("verifierReason");
    QTest::addColumn<QString>("notification");
    // This column and the next are filled in every build, as a row needs a value for each column;
    // texts() fetches them only where the web service client or the store is built in.
    QTest::addColumn<QString>("serviceReason");
    QTest::addColumn<QString>("storeReason");

    // The web service client's reason for a pass with neither address nor token.
    const QString germanService =
            QStringLiteral("der Pass hat keine Webdienst-Adresse, kein Authentifizierungstoken");
    const QString frenchService = QStringLiteral(
            "la carte n’a pas d’adresse de service web, pas de jeton d’authentification");
    const QString englishService =
            QStringLiteral("the pass has no web service address, no authentication token");

    QTest::newRow("German") << QStringLiteral("de_DE") << QStringLiteral("kein ZIP-Archiv")
                            << QStringLiteral("nicht unterstützte Formatversion 7")
                            << QStringLiteral("kein .pkpass-Paket im Bündel")
                            << QStringLiteral("das Paket enthält keine manifest.json")
                            << QStringLiteral("Neuer Flugsteig: B12") << germanService
                            << QStringLiteral("es wurde kein Ordner angegeben");
    // A region without a catalogue of its own falls back to its language.
    QTest::newRow("Austrian German") << QStringLiteral("de_AT") << QStringLiteral("kein ZIP-Archiv")
                                     << QStringLiteral("nicht unterstützte Formatversion 7")
                                     << QStringLiteral("kein .pkpass-Paket im Bündel")
                                     << QStringLiteral("das Paket enthält keine manifest.json")
                                     << QStringLiteral("Neuer Flugsteig: B12") << germanService
                                     << QStringLiteral("es wurde kein Ordner angegeben");
    QTest::newRow("French") << QStringLiteral("fr_FR") << QStringLiteral("pas une archive ZIP")
                            << QStringLiteral("version de format 7 non prise en charge")
                            << QStringLiteral("aucun paquet .pkpass dans le lot")
                            << QStringLiteral("le paquet ne contient pas de manifest.json")
                            << QStringLiteral("Nouvelle porte : B12") << frenchService
                            << QStringLiteral("aucun dossier n’a été indiqué");
    QTest::newRow("Canadian French")
            << QStringLiteral("fr_CA") << QStringLiteral("pas une archive ZIP")
            << QStringLiteral("version de format 7 non prise en charge")
            << QStringLiteral("aucun paquet .pkpass dans le lot")
            << QStringLiteral("le paquet ne contient pas de manifest.json")
            << QStringLiteral("Nouvelle porte : B12") << frenchService
            << QStringLiteral("aucun dossier n’a été indiqué");
    // The reasons are the English source texts, but the notification comes from the pass's
    // en.lproj. The Italian row below expects the same one, since the pass has no it.lproj and
    // falls back to en.lproj, not to the bare key "gate_changed".
    QTest::newRow("English") << QStringLiteral("en_GB") << QStringLiteral("not a ZIP archive")
                             << QStringLiteral("unsupported format version 7")
                             << QStringLiteral("no .pkpass package in the bundle")
                             << QStringLiteral("the package has no manifest.json")
                             << QStringLiteral("Gate changed to B12") << englishService
                             << QStringLiteral("no folder was given");
    // Without a catalogue of ours or the pass's, texts stay as written.
    QTest::newRow("Italian") << QStringLiteral("it_IT") << QStringLiteral("not a ZIP archive")
                             << QStringLiteral("unsupported format version 7")
                             << QStringLiteral("no .pkpass package in the bundle")
                             << QStringLiteral("the package has no manifest.json")
                             << QStringLiteral("Gate changed to B12") << englishService
                             << QStringLiteral("no folder was given");
}

// Provokes one failure after another, each with input that gets just far enough to fail for the
// wanted reason, and compares the text reported with the row's.
void tst_OurTranslations::texts()
{
    QFETCH(QString, locale);
    QFETCH(QString, readerReason);
    QFETCH(QString, versionReason);
    QFETCH(QString, bundleReason);
    QFETCH(QString, verifierReason);
    QFETCH(QString, notification);

    // One process switching languages: each text follows the language of the moment.
    QLocale::setDefault(QLocale(locale));

    // One reader serves both failures, so the second comparison also shows that a new attempt
    // replaces the reason of the one before.
    PassReader reader;
    QVERIFY(!reader.readData(QByteArrayLiteral("not a package")));
    QCOMPARE(reader.errorString(), readerReason);
    // Here the package is a proper archive with a pass.json, and only the format version is out of
    // range. The 7 must turn up inside the translated sentence.
    QJsonObject newer = passJsonOfStyle(QStringLiteral("generic"));
    newer.insert(QStringLiteral("formatVersion"), 7);
    QVERIFY(!reader.readData(PackageBuilder().addPassJson(newer).build()));
    QCOMPARE(reader.errorString(), versionReason);

    // A readable archive that merely holds no package: bytes that are no archive at all would fail
    // earlier and for another reason.
    PassBundle bundle;
    QVERIFY(!bundle.readData(
            PackageBuilder().addFile(QStringLiteral("README"), "no passes here").build()));
    QCOMPARE(bundle.errorString(), bundleReason);

    const VerificationResult result = PassVerifier().verifyData(gatePass(QStringLiteral("A1")));
    QCOMPARE(result.firstFailure(), VerificationResult::ManifestMissing);
    QCOMPARE(result.firstFailureText(), verifierReason);

    // Pass::fromData() hands over a raw pointer, which the unique_ptr owns from here on. Both are
    // checked before they are dereferenced, as QVERIFY leaves the function when it fails.
    const std::unique_ptr<Pass> before(Pass::fromData(gatePass(QStringLiteral("A1"))));
    const std::unique_ptr<Pass> after(Pass::fromData(gatePass(QStringLiteral("B12"))));
    QVERIFY(before && after);
    // The two passes differ in the gate's value alone, so exactly one notification is expected,
    // with the new value in place of %@: "Neuer Flugsteig: B12" in German.
    QCOMPARE(PassChanges::between(*before, *after).notifications(), QStringList{ notification });

#ifdef TESSERA_TEST_NETWORK
    QFETCH(QString, serviceReason);
    // The target names a pass but sets neither address nor token, so the request fails on both
    // counts and the reason has to list the two of them.
    PassWebServiceTarget target;
    target.passTypeIdentifier = QStringLiteral("pass.com.example.gate");
    target.serialNumber = QStringLiteral("1");
    PassWebService service;
    // Declared after the service, the reply is destroyed before it.
    const std::unique_ptr<PassWebServiceReply> reply(service.fetchLatestPass(target));
    // Runs the event loop until the reply is finished or the macro's timeout passes, so the test
    // holds whether the refusal is reported at once or later.
    QTRY_VERIFY(reply->isFinished());
    QCOMPARE(reply->errorString(), serviceReason);
#endif
#ifdef TESSERA_TEST_STORE
    QFETCH(QString, storeReason);
    PassStore store;
    QVERIFY(!store.open(QString()));
    QCOMPARE(store.errorString(), storeReason);
#endif
}

void tst_OurTranslations::placeholdersTakeHostileValues()
{
    // A file name that looks like a placeholder is shown as it is, in every language.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    PassReader reader;
    // The manifest is there but lists nothing, so the files beside it are unlisted: pass.json and
    // four images. That is more than the reason names one by one, and the rest appears as a
    // number.
    const QByteArray parseable = PackageBuilder()
                                         .addPassJson(passJsonOfStyle(QStringLiteral("generic")))
                                         .addFile(QStringLiteral("%2.png"), "a")
                                         .addFile(QStringLiteral("%1.png"), "b")
                                         .addFile(QStringLiteral("c.png"), "c")
                                         .addFile(QStringLiteral("d.png"), "d")
                                         .addFile(QStringLiteral("manifest.json"), "{}")
                                         .build();
    const VerificationResult result = PassVerifier().verifyData(parseable);
    QCOMPARE(result.firstFailure(), VerificationResult::ManifestMismatched);
    const QString text = result.firstFailureText();
    QVERIFY2(text.startsWith(
                     QStringLiteral("das Manifest passt nicht zu den Dateien (nicht aufgeführt: ")),
             qPrintable(text));
    // Were the values filled in by chained arg() calls, the "%2" of a file name would be taken for
    // the next placeholder: "%1 %2" given "%2.png" and then "x" becomes "x.png x". Both names must
    // therefore come through unchanged.
    QVERIFY2(text.contains(QLatin1String("%2.png")) && text.contains(QLatin1String("%1.png")),
             qPrintable(text));
    // The count stands after the names, so it would be the first thing to land in the wrong place
    // if a name were read as a placeholder.
    QVERIFY2(text.endsWith(QLatin1String(" und 2 weitere)")), qPrintable(text));
}

void tst_OurTranslations::cataloguesComplete_data()
{
    QTest::addColumn<QString>("fileName");
    const QDir translations(QStringLiteral(TESSERA_TRANSLATIONS_DIR));
    // Sorted by name, so the rows come in the same order on every file system.
    const QStringList catalogues =
            translations.entryList({ QStringLiteral("*.ts") }, QDir::Files, QDir::Name);
    // A wrong or empty folder would give no rows and so nothing to check; asking for two known
    // catalogues turns that into a failure.
    QVERIFY(catalogues.contains(QLatin1String("tessera_de.ts")));
    QVERIFY(catalogues.contains(QLatin1String("tessera_fr.ts")));
    for (const QString &name : catalogues)
        QTest::newRow(qPrintable(name)) << translations.filePath(name);
}

// Gathers the faults of the whole file and reports them together, one to a line, so that one run
// shows all that a translator has to mend.
void tst_OurTranslations::cataloguesComplete()
{
    QFETCH(QString, fileName);
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    int messages = 0;
    QStringList faults;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            // Kept for the translation that follows it in the same message; the check there needs
            // both texts.
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            ++messages;
            // The attribute has to be read first, as readElementText() moves the reader on to the
            // end of the element. Qt's tools mark messages as "unfinished", "vanished" or
            // "obsolete" here, and any such mark counts as a fault.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            // Takes plain text only: a child element, such as a plural form, is an error to the
            // reader, which ends the loop and shows at hasError() below.
            const QString translation = xml.readElementText();
            const QString where = context + QLatin1String(": \"") + source + QLatin1Char('"');
            if (!type.isEmpty())
                faults.append(where + QLatin1String(" is ") + type);
            else if (translation.isEmpty())
                faults.append(where + QLatin1String(" has no translation"));
            else if (placeholders(translation) != placeholders(source))
                faults.append(where + QLatin1String(" loses or adds a placeholder"));
        }
    }
    // Checked before the faults, because a damaged file ends the loop early and the part read
    // until then may be faultless.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // A file without a single translation has no faults either, so an empty one is refused here.
    QVERIFY(messages > 0);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// Every catalogue comes in every language the catalogues have, each with the same messages:
// a catalogue added in one language only, or updated from the sources in one, fails here.
void tst_OurTranslations::languagesAgree()
{
    const QDir translations(QStringLiteral(TESSERA_TRANSLATIONS_DIR));
    QMap<QString, QStringList> languagesOf; // catalogue: its languages
    QSet<QString> languages;
    for (const QString &name : translations.entryList({ QStringLiteral("*.ts") }, QDir::Files)) {
        // Takes off ".ts"; the entry filter makes sure that the name ends so.
        const QString base = name.chopped(3);
        // The last underscore divides catalogue and language: "tessera_viewer_de" gives
        // "tessera_viewer" and "de", "tessera_de" gives "tessera" and "de". A language code must
        // therefore hold no underscore itself.
        const int separator = int(base.lastIndexOf(QLatin1Char('_')));
        // Fails for a name without an underscore, where the index is -1, and for one that starts
        // with its only underscore, where the catalogue's name would be empty.
        QVERIFY2(separator > 0, qPrintable(name));
        languagesOf[base.left(separator)].append(base.mid(separator + 1));
        languages.insert(base.mid(separator + 1));
    }
    QVERIFY(languagesOf.contains(QLatin1String("tessera_viewer")));
    QVERIFY(languagesOf.contains(QLatin1String("tessera_qml")));
    for (auto it = languagesOf.cbegin(); it != languagesOf.cend(); ++it) {
        // Comparing the counts is enough: file names are unique in a folder, and the set holds the
        // languages of all catalogues together. If one has de and fr and another only de, the
        // second fails with 1 against 2.
        QCOMPARE(int(it.value().size()), int(languages.size()));
        // The first language serves as the reference for the others; it must not be empty, or
        // files that could not be read would agree with each other.
        const QStringList first = catalogueMessages(translations.filePath(
                it.key() + QLatin1Char('_') + it.value().first() + QLatin1String(".ts")));
        QVERIFY(!first.isEmpty());
        for (const QString &language : it.value())
            QCOMPARE(catalogueMessages(translations.filePath(it.key() + QLatin1Char('_') + language
                                                             + QLatin1String(".ts"))),
                     first);
    }
}

// A QCoreApplication without a GUI is enough, and it gives QTRY_VERIFY its event loop.
QTEST_GUILESS_MAIN(tst_OurTranslations)
#include "tst_ourtranslations.moc"
