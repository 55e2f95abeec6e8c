// SPDX-License-Identifier: MIT
// The QML module and the viewer under the offscreen platform: loading with its errors, the
// image provider, the card item on both sides, and the viewer's screenshot and keys.

#include "packagebuilder.h"
#include "testfiles.h"

#include <QDir>
#include <QJsonObject>

#include <Tessera/passstore.h>

#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

// Loads passes through the QML types of the module and through the viewer, and checks what an
// interface would see: states, error texts, model rows, images, colours and key handling. Most
// tests compile a few lines of QML on one shared engine, set a property from C++ and read the
// results back by property name. A bundle written to a temporary directory before the first test
// is shared by the tests for loading, translation, relative sources and the screenshot. The viewer
// runs once as a separate process and once inside the test with an engine of its own.
const QString sample = QStringLiteral(TESSERA_EXAMPLES_BUILD_DIR "/boardingpass.pkpass");

} // namespace

class TestQmlModule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Makes "import Tessera 1.0" resolve to the module in the build tree. It has to precede
        // the first component compiled on this engine.
        m_engine.addImportPath(QStringLiteral(TESSERA_QML_BUILD_DIR));
        // A bundle of the coupon and the boarding pass, in this order.
        QVERIFY(m_dir.isValid());
        QFile coupon(QStringLiteral(TESSERA_EXAMPLES_BUILD_DIR "/coupon.pkpass"));
        QFile boardingPass(sample);
        // Both examples are required here; without them the suite stops, since most tests read one
        // of them.
        QVERIFY(coupon.open(QIODevice::ReadOnly) && boardingPass.open(QIODevice::ReadOnly));
        QFile bundle(bundleFile());
        QVERIFY(bundle.open(QIODevice::WriteOnly));
        // Members are counted from zero, so "#0" is the coupon, "#1" the boarding pass and "#2" is
        // past the end. The names start with 1 and 2, which lets "#2-boarding.pkpass" show that a
        // fragment that merely begins with a digit is taken as a name.
        bundle.write(TesseraTest::PackageBuilder()
                             .addFile(QStringLiteral("1-coupon.pkpass"), coupon.readAll())
                             .addFile(QStringLiteral("2-boarding.pkpass"), boardingPass.readAll())
                             .build());
    }

    // The error column holds a part of the expected message. It is empty for rows that expect no
    // error, and each row that expects "ready" leads to the boarding pass.
    void loading_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("file url") << QUrl::fromLocalFile(sample).toString()
                                  << QStringLiteral("ready") << QString();
        // A bare absolute path becomes a URL without a scheme, and it has to load like a file URL
        // does.
        QTest::newRow("plain file name") << sample << QStringLiteral("ready") << QString();
        QTest::newRow("missing file") << QStringLiteral("/no/such/pass.pkpass")
                                      << QStringLiteral("error") << QStringLiteral("no such file");
        // This file exists and can be opened, so the row reaches the check of the content and not
        // the one for a missing file.
        QTest::newRow("not a zip archive")
                << QStringLiteral(TESSERA_QML_BUILD_DIR "/Tessera/qmldir")
                << QStringLiteral("error") << QStringLiteral("ZIP");
        QTest::newRow("network url") << QStringLiteral("https://example.com/a.pkpass")
                                     << QStringLiteral("error") << QStringLiteral("only files");
        // An empty source is a state of its own, neither ready nor an error.
        QTest::newRow("empty") << QString() << QStringLiteral("null") << QString();
        const QString bundle = QUrl::fromLocalFile(bundleFile()).toString();
        QTest::newRow("bundle member 1")
                << bundle + QLatin1String("#1") << QStringLiteral("ready") << QString();
        // The bundle has two members with the indexes 0 and 1, so 2 is the first number that
        // fails.
        QTest::newRow("bundle member past the end")
                << bundle + QLatin1String("#2") << QStringLiteral("error")
                << QStringLiteral("no pass number 2");
        QTest::newRow("bundle member by name") << bundle + QLatin1String("#2-boarding.pkpass")
                                               << QStringLiteral("ready") << QString();
        QTest::newRow("bundle member not in it")
                << bundle + QLatin1String("#x") << QStringLiteral("error")
                << QStringLiteral("no member x");
        // A bundle needs a fragment to say which pass is meant; no member is picked by default.
        QTest::newRow("bundle without a member")
                << bundle << QStringLiteral("error") << QStringLiteral("names no member");
    }

    void loading()
    {
        QFETCH(QString, source);
        QFETCH(QString, status);
        QFETCH(QString, error);
        QQmlComponent component(&m_engine);
        // The helper property turns the status into a word inside QML, so the test needs no
        // enumeration values. The organisation is read through a binding, which also shows that
        // the change of the pass is notified.
        component.setData("import QtQuick 2.15\nimport Tessera 1.0\n"
                          "PassLoader {\n"
                          "  property string state: status === PassLoader.Ready ? 'ready' : status "
                          "=== PassLoader.Error ? 'error' : 'null'\n"
                          "  property string organization: pass ? pass.organizationName : ''\n"
                          "}\n",
                          QUrl());
        std::unique_ptr<QObject> loader(component.create());
        // create() gives null when the QML does not compile or the import fails, and the component
        // then holds the reason.
        QVERIFY2(loader, qPrintable(component.errorString()));
        // The state is read straight after this line without running the event loop, so the loader
        // has to finish its work while the property is being set.
        loader->setProperty("source", QUrl(source));
        QCOMPARE(loader->property("state").toString(), status);
        if (status == QLatin1String("ready")) {
            // Each ready row names the same pass, be it a file or a bundle member, so one
            // organisation name is enough to confirm the right one.
            QCOMPARE(loader->property("organization").toString(), QStringLiteral("Vantorra Air"));
            QVERIFY(loader->property("errorString").toString().isEmpty());
        } else {
            // Without a ready pass the property is null, for an empty source as well as after an
            // error.
            QVERIFY(loader->property("pass").value<QObject *>() == nullptr);
            // Every text contains the empty string, so the row with the empty source passes here
            // whatever the message is.
            QVERIFY2(loader->property("errorString").toString().contains(error, Qt::CaseInsensitive),
                     qPrintable(loader->property("errorString").toString()));
        }
    }

    // The module's own reasons follow the interface language, as the library's do.
    void reasonsTranslated_data()
    {
        // The rows differ in language, in the QML type that reports the error and in the input.
        // The expected text may be a part of the message, as in the row for the missing folder,
        // where the path follows.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("type"); // PassLoader or PassFolderModel
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("error");
        const QString bundle = QUrl::fromLocalFile(bundleFile()).toString();
        const QString german = QStringLiteral("de_DE");
        const QString loader = QStringLiteral("PassLoader");
        QTest::newRow("not a file")
                << german << loader << QStringLiteral("https://example.com/a.pkpass")
                << QStringLiteral("nur Dateien werden gelesen");
        QTest::newRow("member past the end")
                << german << loader << bundle + QLatin1String("#2")
                << QStringLiteral("das B\u00fcndel hat keinen Pass Nummer 2");
        QTest::newRow("member not in it") << german << loader << bundle + QLatin1String("#x")
                                          << QStringLiteral("das B\u00fcndel hat kein Mitglied x");
        // Checks the count inside the message: the bundle has two members, so the German plural
        // form is expected.
        QTest::newRow("no member") << german << loader << bundle << QStringLiteral("(2 Mitglieder)");
        QTest::newRow("no such folder")
                << german << QStringLiteral("PassFolderModel")
                << QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("missing"))).toString()
                << QStringLiteral("kein solcher Ordner und kein solches B\u00fcndel: ");
        QTest::newRow("French") << QStringLiteral("fr_FR") << loader << bundle + QLatin1String("#x")
                                << QStringLiteral("le lot n\u2019a pas de membre x");
    }

    void reasonsTranslated()
    {
        QFETCH(QString, locale);
        QFETCH(QString, type);
        QFETCH(QString, source);
        QFETCH(QString, error);
        // A failing check returns from the function at once, so the locale is reset by a
        // destructor. Left in German or French, the default would carry over to later tests that
        // look for English messages.
        struct RestoreLocale
        {
            ~RestoreLocale() { QLocale::setDefault(QLocale::c()); }
        } restore;
        // The default locale changes before the object exists and before its source is set, so the
        // message is made under the new language.
        QLocale::setDefault(QLocale(locale));
        QQmlComponent component(&m_engine);
        component.setData("import Tessera 1.0\n" + type.toLatin1() + " {}\n", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        // The two types take their input under different property names but report errors under
        // the same one.
        object->setProperty(type == QLatin1String("PassLoader") ? "source" : "folder", QUrl(source));
        const QString text = object->property("errorString").toString();
        QVERIFY2(text.contains(error), qPrintable(text));
    }

    // A relative source is taken from the QML file that sets it, even when set later from C++.
    void relativeSources()
    {
        QQmlComponent component(&m_engine);
        // QtObject has no default property for child objects, so both are declared as properties
        // of their own. The bundle name has to agree with bundleFile().
        component.setData("import QtQml 2.15\nimport Tessera 1.0\n"
                          "QtObject {\n"
                          "  property PassLoader loader: PassLoader { source: 'trip.pkpasses#1' }\n"
                          "  property PassFolderModel folder: PassFolderModel { folder: '.' }\n"
                          "}\n",
                          QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("view.qml"))));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *loader = root->property("loader").value<QObject *>();
        // The component was given the address of view.qml in the temporary directory. That file is
        // never written: its address serves as the base that "trip.pkpasses#1" is resolved
        // against.
        QUrl expected = QUrl::fromLocalFile(bundleFile());
        expected.setFragment(QStringLiteral("1"));
        QCOMPARE(loader->property("source").toUrl(), expected);
        QVERIFY2(loader->property("errorString").toString().isEmpty(),
                 qPrintable(loader->property("errorString").toString()));
        // Set from C++ there is no QML binding to supply a base, so the loader has to fall back on
        // the file it was created in. The pass check then confirms that the resolved address loads
        // member 0.
        loader->setProperty("source", QUrl(QStringLiteral("trip.pkpasses#0")));
        QCOMPARE(loader->property("source").toUrl().path(), QUrl::fromLocalFile(bundleFile()).path());
        QVERIFY(loader->property("pass").value<QObject *>() != nullptr);

        auto *folder = root->property("folder").value<QObject *>();
        // Resolving "." against a file address gives its directory with a trailing slash, so the
        // slash is part of the expected value.
        QCOMPARE(folder->property("folder").toUrl(),
                 QUrl::fromLocalFile(m_dir.path() + QLatin1Char('/')));
        QCOMPARE(folder->property("errorString").toString(), QString());
    }

    // A folder laid out by the row's files: "name=organisation" a package, "name=!" a package
    // cut short, "name=text" a file of text, "name->target" a link (target relative to the
    // folder); "../outside.pkpass" is a package beside the folder.
    void folderModel_data()
    {
        // Each row describes a directory in the small notation above, and folderModel() unpacks
        // it. Expected rows use the notation of listed(), where "!" without "=" marks a package
        // that did not read.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("maximumCount");
        QTest::addColumn<QStringList>("rows"); // "name=organisation", or "name!" for one that did not read
        QTest::addColumn<bool>("truncated");
        QTest::addColumn<QString>("error"); // of the folder; empty when it is listed

        // The files are given out of order, and the text file and the package in the subfolder
        // must be missing from the result.
        QTest::newRow("packages, by name, not in subfolders")
                << QStringList{ QStringLiteral("b.pkpass=Beta"), QStringLiteral("a.pkpass=Alpha"),
                                QStringLiteral("notes.txt=text"), QStringLiteral("sub/c.pkpass=Gamma") }
                << 200
                << QStringList{ QStringLiteral("a.pkpass=Alpha"), QStringLiteral("b.pkpass=Beta") }
                << false << QString();
        // A package that cannot be read keeps its row, so an interface can show that it is there.
        QTest::newRow("a package cut short and one that is text")
                << QStringList{ QStringLiteral("a.pkpass=Alpha"), QStringLiteral("b.pkpass=!"),
                                QStringLiteral("c.pkpass=text") }
                << 200
                << QStringList{ QStringLiteral("a.pkpass=Alpha"), QStringLiteral("b.pkpass!"),
                                QStringLiteral("c.pkpass!") }
                << false << QString();
        // Five packages with a limit of three: the first three by name remain, and the flag tells
        // that there were more.
        QTest::newRow("more packages than the most rows")
                << QStringList{ QStringLiteral("e.pkpass=E"), QStringLiteral("d.pkpass=D"),
                                QStringLiteral("c.pkpass=C"), QStringLiteral("b.pkpass=B"),
                                QStringLiteral("a.pkpass=A") }
                << 3
                << QStringList{ QStringLiteral("a.pkpass=A"), QStringLiteral("b.pkpass=B"),
                                QStringLiteral("c.pkpass=C") }
                << true << QString();
        // The link to a.pkpass stays inside the folder and is listed under its own name. The other
        // two lead to the package beside the folder and to the parent directory, and they give no
        // rows.
        QTest::newRow("links out of the folder are not followed")
                << QStringList{ QStringLiteral("a.pkpass=Alpha"), QStringLiteral("in.pkpass->a.pkpass"),
                                QStringLiteral("out.pkpass->../outside.pkpass"),
                                QStringLiteral("up.pkpass->..") }
                << 200
                << QStringList{ QStringLiteral("a.pkpass=Alpha"), QStringLiteral("in.pkpass=Alpha") }
                << false << QString();
        QTest::newRow("an empty folder")
                << QStringList() << 200 << QStringList() << false << QString();
        // The entry "-" removes the folder again, so the model gets an address where nothing
        // exists.
        QTest::newRow("no such folder") << QStringList{ QStringLiteral("-") } << 200 << QStringList()
                                        << false << QStringLiteral("no such folder");
    }

    void folderModel()
    {
        QFETCH(QStringList, files);
        QFETCH(int, maximumCount);
        QFETCH(QStringList, rows);
        QFETCH(bool, truncated);
        QFETCH(QString, error);

        // Each row starts with a directory of its own, so files of one row cannot appear in the
        // next.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // The listed folder is one level down, which leaves room beside it for a package that a
        // link can point to.
        QDir folder(root.filePath(QStringLiteral("passes")));
        QVERIFY(QDir().mkpath(folder.path()));
        QVERIFY(TesseraTest::writeFile(root.filePath(QStringLiteral("outside.pkpass")),
                                       package(QStringLiteral("Outside"))));
        for (const QString &file : qAsConst(files)) {
            if (file == QLatin1String("-")) { // the folder is missing
                QVERIFY(folder.removeRecursively());
                continue;
            }
            // Links are recognised before the "=" notation is split. For "in.pkpass->a.pkpass" the
            // arrow is at 9, so the first 9 characters are the link's name and the text from 11 on
            // is its target.
            const int link = int(file.indexOf(QLatin1String("->")));
            if (link > 0) {
                // The target is made absolute against the folder, so it does not depend on the
                // directory the test runs in.
                QVERIFY(QFile::link(folder.absoluteFilePath(file.mid(link + 2)),
                                    folder.filePath(file.left(link))));
                continue;
            }
            const QString name = file.section(QLatin1Char('='), 0, 0);
            const QString content = file.section(QLatin1Char('='), 1);
            // Creates the subfolder for names such as "sub/c.pkpass"; for the others the folder is
            // already there.
            QVERIFY(QDir().mkpath(QFileInfo(folder.filePath(name)).path()));
            QByteArray bytes = content == QLatin1String("text") ? QByteArray("not a package\n")
                                                                : package(content);
            // Half of the bytes are cut from the end, so 1001 bytes would leave 501. A ZIP archive
            // keeps its directory at the end, so the rest has a valid beginning but no list of its
            // members.
            if (content == QLatin1String("!"))
                bytes.chop(bytes.size() / 2);
            QVERIFY(TesseraTest::writeFile(folder.filePath(name), bytes));
        }

        QQmlComponent component(&m_engine);
        component.setData("import Tessera 1.0\nPassFolderModel {}\n", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *model = qobject_cast<QAbstractItemModel *>(object.get());
        QVERIFY(model);
        // The limit is set before the folder, so the first listing already respects it.
        model->setProperty("maximumCount", maximumCount);
        model->setProperty("folder", QUrl::fromLocalFile(folder.path()));
        // For a row without an expected error this holds for any text; the status on the next line
        // is what tells success from failure there.
        QCOMPARE(model->property("errorString").toString().contains(error), true);
        QCOMPARE(model->property("status").toInt(), error.isEmpty() ? 1 : 2); // Ready, Error
        QCOMPARE(listed(model), rows);
        QCOMPARE(model->property("count").toInt(), int(rows.size()));
        QCOMPARE(model->property("truncated").toBool(), truncated);

        // A package written later shows once asked.
        if (error.isEmpty() && !truncated) {
            // The name sorts after those used in the rows, so the new package can only be the last
            // row. Rows with truncation are left out, because the limit would hide it.
            QVERIFY(TesseraTest::writeFile(folder.filePath(QStringLiteral("z.pkpass")),
                                           package(QStringLiteral("Zeta"))));
            // The count has to stay as it was: the model does not pick up the new file by itself
            // at this point.
            QCOMPARE(model->rowCount(), int(rows.size()));
            QMetaObject::invokeMethod(model, "refresh");
            // value() gives an empty string when the row is missing, which fails the comparison
            // without an index out of range.
            QCOMPARE(listed(model).value(int(rows.size())), QStringLiteral("z.pkpass=Zeta"));
        }
    }

    // A bundle lists a row per member, those that did not read too, and each row's source
    // loads that member.
    void folderModelOfBundle()
    {
        QFile coupon(QStringLiteral(TESSERA_EXAMPLES_BUILD_DIR "/coupon.pkpass"));
        QFile boardingPass(sample);
        QVERIFY(coupon.open(QIODevice::ReadOnly) && boardingPass.open(QIODevice::ReadOnly));
        const QString fileName = m_dir.filePath(QStringLiteral("with a broken member.pkpasses"));
        // The order in the archive differs from the order by name, which would put the boarding
        // pass first, so the rows show that a bundle keeps its own order. The name "broken
        // #1.pkpass" has a space and a number sign, and both must survive the way through a URL.
        QVERIFY(TesseraTest::writeFile(
                fileName,
                TesseraTest::PackageBuilder()
                        .addFile(QStringLiteral("coupon.pkpass"), coupon.readAll())
                        .addFile(QStringLiteral("broken #1.pkpass"), "not a package")
                        .addFile(QStringLiteral("boarding.pkpass"), boardingPass.readAll())
                        .build()));
        QQmlComponent component(&m_engine);
        component.setData("import Tessera 1.0\nPassFolderModel {}\n", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *model = qobject_cast<QAbstractItemModel *>(object.get());
        model->setProperty("folder", QUrl::fromLocalFile(fileName));
        const QStringList rows = listed(model);
        // Checked before the rows are read by index, which needs all three to exist.
        QCOMPARE(rows.size(), 3);
        QVERIFY2(rows.at(0).startsWith(QLatin1String("coupon.pkpass=")), qPrintable(rows.at(0)));
        QCOMPARE(rows.at(1), QStringLiteral("broken #1.pkpass!"));
        QCOMPARE(rows.at(2), QStringLiteral("boarding.pkpass=Vantorra Air"));

        QQmlComponent loaderComponent(&m_engine);
        loaderComponent.setData("import Tessera 1.0\nPassLoader {}\n", QUrl());
        std::unique_ptr<QObject> loader(loaderComponent.create());
        QVERIFY2(loader, qPrintable(loaderComponent.errorString()));
        // Role numbers are looked up by name, as a QML delegate does, so the test does not depend
        // on their values.
        const int sourceRole = model->roleNames().key("source");
        const QUrl broken = model->index(1, 0).data(sourceRole).toUrl();
        // The number sign in the name belongs to the fragment and must not be taken for its start.
        // Decoded, the fragment has to be the exact member name.
        QCOMPARE(broken.fragment(QUrl::FullyDecoded), QStringLiteral("broken #1.pkpass"));
        loader->setProperty("source", broken);
        // The message begins with the member's name, so a reader knows which pass of the bundle
        // did not load.
        QVERIFY(loader->property("errorString").toString().startsWith(QLatin1String("broken #1.pkpass: ")));
        // The same loader is used after its error, which shows that a failed source does not keep
        // it from loading the next one.
        loader->setProperty("source", model->index(2, 0).data(sourceRole).toUrl());
        auto *pass = loader->property("pass").value<QObject *>();
        QVERIFY2(pass, qPrintable(loader->property("errorString").toString()));
        QCOMPARE(pass->property("organizationName").toString(), QStringLiteral("Vantorra Air"));
    }

    // A window with the pass's logo and barcode through the image provider and the card on both sides.
    void cardAndImages()
    {
        QQmlComponent component(&m_engine);
        // The window starts without a source, so the images have an empty address until the loader
        // has a pass. The aliases make the inner items reachable from C++ by property name.
        component.setData("import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport Tessera 1.0\n"
                          "Window {\n"
                          "  width: 700; height: 460; visible: true\n"
                          "  property alias loader: loader\n"
                          "  property alias front: front\n"
                          "  property alias back: back\n"
                          "  property alias logo: logo\n"
                          "  property alias symbol: symbol\n"
                          "  PassLoader { id: loader }\n"
                          "  PassCard { id: front; pass: loader.pass }\n"
                          "  PassCard { id: back; x: 330; pass: loader.pass; back: true; width: "
                          "implicitWidth; height: implicitHeight }\n"
                          "  Image { id: logo; source: loader.passId ? loader.imageUrl('logo') : "
                          "''; sourceSize.width: 320; visible: false }\n"
                          "  Image { id: symbol; source: loader.passId ? loader.barcodeUrl(0) : "
                          "''; sourceSize: Qt.size(300, 300); visible: false }\n"
                          "}\n",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *loader = root->property("loader").value<QObject *>();
        // Setting the source after creation makes the cards and both images update through their
        // bindings.
        loader->setProperty("source", QUrl::fromLocalFile(sample));

        auto *front = root->property("front").value<QQuickItem *>();
        QCOMPARE(front->implicitWidth(), 320.0);
        QVERIFY(front->implicitHeight() >= 420);
        auto *back = root->property("back").value<QQuickItem *>();
        QVERIFY(back->property("back").toBool());
        // Turned twice, the card must end on the side it started on. That leaves the back in view
        // for the rest of the test.
        QMetaObject::invokeMethod(back, "turn");
        QVERIFY(!back->property("back").toBool());
        QMetaObject::invokeMethod(back, "turn");

        auto *logo = root->property("logo").value<QQuickItem *>();
        // The image may become ready later, so the check repeats while the event loop runs.
        QTRY_COMPARE(logo->property("status").toInt(), 1); // Image.Ready
        QVERIFY(logo->property("implicitWidth").toReal() > 0);
        auto *symbol = root->property("symbol").value<QQuickItem *>();
        QTRY_COMPARE(symbol->property("status").toInt(), 1);
        // The barcode is requested with 300 by 300 pixels, and an image scaled afterwards could
        // blur its modules. The logo is checked just for having a width.
        QCOMPARE(symbol->property("implicitWidth").toReal(), 300.0); // exactly the size asked for

        auto *window = qobject_cast<QQuickWindow *>(root.get());
        // There is nothing dependable to grab before the window has been exposed.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The card's background colour (#16305a in the sample) shows on the window.
        QTRY_VERIFY(qAbs(qRed(grab(window).pixel(5, 250)) - 0x16) <= 3);
    }

    // The viewer adds the files it is given to its store (one that is no package is refused)
    // and shows the first of them.
    void viewerScreenshot()
    {
        QTemporaryDir dir;
        const QString output = dir.filePath(QStringLiteral("viewer.png"));
        const QString storeDirectory = dir.filePath(QStringLiteral("store"));
        QProcess viewer;
        // The viewer gets four files after the screenshot path: two passes, the bundle and a text
        // file from the build tree.
        viewer.start(QStringLiteral(TESSERA_VIEWER_PATH),
                     { QStringLiteral("--store"), storeDirectory, QStringLiteral("--screenshot"),
                       output, sample, QStringLiteral(TESSERA_EXAMPLES_BUILD_DIR "/eventticket.pkpass"),
                       bundleFile(), QStringLiteral(TESSERA_QML_BUILD_DIR "/Tessera/qmldir") });
        QVERIFY(viewer.waitForFinished(60000));
        // The refused file must not turn the whole run into a failure.
        QCOMPARE(viewer.exitCode(), 0);
        // Opened after the process has ended, so the store is read as the viewer left it on disk.
        Tessera::PassStore store;
        QVERIFY2(store.open(storeDirectory), qPrintable(store.errorString()));
        // The sample and the event ticket make two, the bundle adds its coupon as the third, and
        // its boarding pass is already there. The text file adds nothing.
        QCOMPARE(store.passes().size(), 3); // the bundle's boarding pass is the sample's
        const QImage screenshot(output);
        QVERIFY(!screenshot.isNull());
        QCOMPARE(screenshot.size(), QSize(760, 560));
        // The point lies on the card of the sample, the first file given. Each channel may differ
        // by 3, so red, 0x16 or 22, passes from 19 to 25.
        const QColor card = screenshot.pixelColor(400, 100); // the sample's background colour, #16305a
        QVERIFY2(qAbs(card.red() - 0x16) <= 3 && qAbs(card.green() - 0x30) <= 3
                         && qAbs(card.blue() - 0x5a) <= 3,
                 qPrintable(card.name()));
        // TESSERA_UPDATE_SCREENSHOT=1 refreshes the README's picture.
        if (qEnvironmentVariableIntValue("TESSERA_UPDATE_SCREENSHOT")) {
            // QFile::copy() does not overwrite, so the old picture has to go first.
            QFile::remove(QStringLiteral(TESSERA_SCREENSHOT_PATH));
            QVERIFY(QFile::copy(output, QStringLiteral(TESSERA_SCREENSHOT_PATH)));
        }
    }

    // The back and the large barcode are a key away: T turns the card, B shows the barcode,
    // Escape puts it away.
    void viewerKeys()
    {
        // Declared before the engine and the window, so the directory with the store is removed
        // after they are gone.
        QTemporaryDir dir;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(TESSERA_QML_BUILD_DIR));
        // The created objects use this context, so it is declared before the root object and is
        // destroyed after it.
        QQmlContext context(engine.rootContext());
        // Context properties are set before the component is created, because the bindings of the
        // viewer are evaluated during creation. The file chooser is given as null.
        context.setContextProperty(QStringLiteral("initialFiles"),
                                   QVariant::fromValue(QList<QUrl>{ QUrl::fromLocalFile(sample) }));
        context.setContextProperty(QStringLiteral("storeDirectory"), dir.path());
        context.setContextProperty(QStringLiteral("fileChooser"), nullptr);
        QQmlComponent component(&engine, QUrl::fromLocalFile(QStringLiteral(TESSERA_VIEWER_QML)));
        std::unique_ptr<QObject> root(component.create(&context));
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(window);
        // Key events go to the active window, so the test asks for activation and waits for it
        // before it sends a key.
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto *card = root->findChild<QQuickItem *>(QStringLiteral("card"));
        auto *scanner = root->findChild<QQuickItem *>(QStringLiteral("scanner"));
        // The items are found by object name, so a renamed item in the viewer's QML fails here and
        // not at a null pointer later.
        QVERIFY(card && scanner);
        QTRY_VERIFY(card->isVisible()); // the pass is stored and shown

        // Turned and turned back, so the card shows its front again when the barcode is opened.
        QTest::keyClick(window, Qt::Key_T);
        QTRY_VERIFY(card->property("flipped").toBool());
        QTest::keyClick(window, Qt::Key_T);
        QTRY_VERIFY(!card->property("flipped").toBool());
        QTest::keyClick(window, Qt::Key_B);
        QTRY_VERIFY(scanner->isVisible());
        // Relies on the card being unturned at this point: if the key got through beneath the
        // barcode, the property would be true.
        QTest::keyClick(window, Qt::Key_T); // the card stays as it is under the barcode
        QVERIFY(!card->property("flipped").toBool());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!scanner->isVisible());
    }

private:
    // Builds the smallest package these tests need, a generic pass that differs from others by its
    // organisation name. listed() reads that name back.
    static QByteArray package(const QString &organizationName)
    {
        return TesseraTest::PackageBuilder()
                .addPassJson(TesseraTest::passJsonOfStyle(
                        QStringLiteral("generic"),
                        QJsonObject{ { QStringLiteral("organizationName"), organizationName } }))
                .build();
    }

    // The model's rows as "name=organisation", or "name!" for a row that did not read.
    static QStringList listed(const QAbstractItemModel *model)
    {
        // The table leads from role number to name, so key() searches it backwards for the number
        // that data() needs.
        const QHash<int, QByteArray> roles = model->roleNames();
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            const QString name = index.data(roles.key("name")).toString();
            // A row that did not load gets the "!" mark, and its organisation is not looked at.
            if (index.data(roles.key("loaded")).toBool())
                rows.append(name + QLatin1Char('=')
                            + index.data(roles.key("organizationName")).toString());
            else
                rows.append(name + QLatin1Char('!'));
        }
        return rows;
    }

    // Falls back to a grab from the screen when the window yields no image. cardAndImages() reads
    // the pixel at (5, 250) from the result, near the left edge of the front card, which is 320
    // wide.
    static QImage grab(QQuickWindow *window)
    {
        QImage image = window->grabWindow();
        if (image.isNull() && window->screen())
            image = window->screen()->grabWindow(window->winId()).toImage();
        return image;
    }

    // The path is the same on each call, so initTestCase() writes the file that the data functions
    // and tests name later.
    QString bundleFile() const { return m_dir.filePath(QStringLiteral("trip.pkpasses")); }

    // Declared before the engine, so it is destroyed after it and the files stay in place as long
    // as the engine exists.
    QTemporaryDir m_dir;
    // Shared by the tests that compile their QML from text. Objects created on it are held in
    // local pointers and are gone before the engine is.
    QQmlEngine m_engine;
};

// The test object contains a QML engine as a member, so the application object has to exist first;
// the generated main() creates them in that order.
QTEST_MAIN(TestQmlModule)
#include "tst_qmlmodule.moc"
