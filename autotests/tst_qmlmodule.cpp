// SPDX-License-Identifier: MIT
// The QML module and the viewer under the offscreen platform: loading with its errors, the
// image provider, the card item on both sides, and the viewer's screenshot and keys.

#include "packagebuilder.h"

#include <Tessera/passstore.h>

#include <QFile>
#include <QGuiApplication>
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

const QString sample = QStringLiteral(TESSERA_EXAMPLES_BUILD_DIR "/boardingpass.pkpass");

} // namespace

class TestQmlModule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_engine.addImportPath(QStringLiteral(TESSERA_QML_BUILD_DIR));
        // A bundle of the coupon and the boarding pass, in this order.
        QVERIFY(m_dir.isValid());
        QFile coupon(QStringLiteral(TESSERA_EXAMPLES_BUILD_DIR "/coupon.pkpass"));
        QFile boardingPass(sample);
        QVERIFY(coupon.open(QIODevice::ReadOnly) && boardingPass.open(QIODevice::ReadOnly));
        QFile bundle(bundleFile());
        QVERIFY(bundle.open(QIODevice::WriteOnly));
        bundle.write(TesseraTest::PackageBuilder()
                             .addFile(QStringLiteral("1-coupon.pkpass"), coupon.readAll())
                             .addFile(QStringLiteral("2-boarding.pkpass"), boardingPass.readAll())
                             .build());
    }

    void loading_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("file url") << QUrl::fromLocalFile(sample).toString()
                                  << QStringLiteral("ready") << QString();
        QTest::newRow("plain file name") << sample << QStringLiteral("ready") << QString();
        QTest::newRow("missing file") << QStringLiteral("/no/such/pass.pkpass")
                                      << QStringLiteral("error") << QStringLiteral("no such file");
        QTest::newRow("not a zip archive")
                << QStringLiteral(TESSERA_QML_BUILD_DIR "/Tessera/qmldir")
                << QStringLiteral("error") << QStringLiteral("ZIP");
        QTest::newRow("network url") << QStringLiteral("https://example.com/a.pkpass")
                                     << QStringLiteral("error") << QStringLiteral("only files");
        QTest::newRow("empty") << QString() << QStringLiteral("null") << QString();
        const QString bundle = QUrl::fromLocalFile(bundleFile()).toString();
        QTest::newRow("bundle member 1")
                << bundle + QLatin1String("#1") << QStringLiteral("ready") << QString();
        QTest::newRow("bundle member past the end")
                << bundle + QLatin1String("#2") << QStringLiteral("error")
                << QStringLiteral("no pass number 2");
        QTest::newRow("bundle member not a number")
                << bundle + QLatin1String("#x") << QStringLiteral("error")
                << QStringLiteral("no pass number x");
    }

    void loading()
    {
        QFETCH(QString, source);
        QFETCH(QString, status);
        QFETCH(QString, error);
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick 2.15\nimport Tessera 1.0\n"
                          "PassLoader {\n"
                          "  property string state: status === PassLoader.Ready ? 'ready' : status "
                          "=== PassLoader.Error ? 'error' : 'null'\n"
                          "  property string organization: pass ? pass.organizationName : ''\n"
                          "}\n",
                          QUrl());
        std::unique_ptr<QObject> loader(component.create());
        QVERIFY2(loader, qPrintable(component.errorString()));
        loader->setProperty("source", QUrl(source));
        QCOMPARE(loader->property("state").toString(), status);
        if (status == QLatin1String("ready")) {
            QCOMPARE(loader->property("organization").toString(), QStringLiteral("Vantorra Air"));
            QVERIFY(loader->property("errorString").toString().isEmpty());
        } else {
            QVERIFY(loader->property("pass").value<QObject *>() == nullptr);
            QVERIFY2(loader->property("errorString").toString().contains(error, Qt::CaseInsensitive),
                     qPrintable(loader->property("errorString").toString()));
        }
    }

    // A window with the pass's logo and barcode through the image provider and the card on both sides.
    void cardAndImages()
    {
        QQmlComponent component(&m_engine);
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
        loader->setProperty("source", QUrl::fromLocalFile(sample));

        auto *front = root->property("front").value<QQuickItem *>();
        QCOMPARE(front->implicitWidth(), 320.0);
        QVERIFY(front->implicitHeight() >= 420);
        auto *back = root->property("back").value<QQuickItem *>();
        QVERIFY(back->property("back").toBool());
        QMetaObject::invokeMethod(back, "turn");
        QVERIFY(!back->property("back").toBool());
        QMetaObject::invokeMethod(back, "turn");

        auto *logo = root->property("logo").value<QQuickItem *>();
        QTRY_COMPARE(logo->property("status").toInt(), 1); // Image.Ready
        QVERIFY(logo->property("implicitWidth").toReal() > 0);
        auto *symbol = root->property("symbol").value<QQuickItem *>();
        QTRY_COMPARE(symbol->property("status").toInt(), 1);
        QCOMPARE(symbol->property("implicitWidth").toReal(), 300.0); // exactly the size asked for

        auto *window = qobject_cast<QQuickWindow *>(root.get());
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
        viewer.start(QStringLiteral(TESSERA_VIEWER_PATH),
                     { QStringLiteral("--store"), storeDirectory, QStringLiteral("--screenshot"),
                       output, sample, QStringLiteral(TESSERA_EXAMPLES_BUILD_DIR "/eventticket.pkpass"),
                       bundleFile(), QStringLiteral(TESSERA_QML_BUILD_DIR "/Tessera/qmldir") });
        QVERIFY(viewer.waitForFinished(60000));
        QCOMPARE(viewer.exitCode(), 0);
        Tessera::PassStore store;
        QVERIFY2(store.open(storeDirectory), qPrintable(store.errorString()));
        QCOMPARE(store.passes().size(), 3); // the bundle's boarding pass is the sample's
        const QImage screenshot(output);
        QVERIFY(!screenshot.isNull());
        QCOMPARE(screenshot.size(), QSize(760, 560));
        const QColor card = screenshot.pixelColor(400, 100); // the sample's background colour, #16305a
        QVERIFY2(qAbs(card.red() - 0x16) <= 3 && qAbs(card.green() - 0x30) <= 3
                         && qAbs(card.blue() - 0x5a) <= 3,
                 qPrintable(card.name()));
        // TESSERA_UPDATE_SCREENSHOT=1 refreshes the README's picture.
        if (qEnvironmentVariableIntValue("TESSERA_UPDATE_SCREENSHOT")) {
            QFile::remove(QStringLiteral(TESSERA_SCREENSHOT_PATH));
            QVERIFY(QFile::copy(output, QStringLiteral(TESSERA_SCREENSHOT_PATH)));
        }
    }

    // The back and the large barcode are a key away: T turns the card, B shows the barcode,
    // Escape puts it away.
    void viewerKeys()
    {
        QTemporaryDir dir;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(TESSERA_QML_BUILD_DIR));
        QQmlContext context(engine.rootContext());
        context.setContextProperty(QStringLiteral("initialFiles"),
                                   QVariant::fromValue(QList<QUrl>{ QUrl::fromLocalFile(sample) }));
        context.setContextProperty(QStringLiteral("storeDirectory"), dir.path());
        context.setContextProperty(QStringLiteral("fileChooser"), nullptr);
        QQmlComponent component(&engine, QUrl::fromLocalFile(QStringLiteral(TESSERA_VIEWER_QML)));
        std::unique_ptr<QObject> root(component.create(&context));
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(window);
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto *card = root->findChild<QQuickItem *>(QStringLiteral("card"));
        auto *scanner = root->findChild<QQuickItem *>(QStringLiteral("scanner"));
        QVERIFY(card && scanner);
        QTRY_VERIFY(card->isVisible()); // the pass is stored and shown

        QTest::keyClick(window, Qt::Key_T);
        QTRY_VERIFY(card->property("flipped").toBool());
        QTest::keyClick(window, Qt::Key_T);
        QTRY_VERIFY(!card->property("flipped").toBool());
        QTest::keyClick(window, Qt::Key_B);
        QTRY_VERIFY(scanner->isVisible());
        QTest::keyClick(window, Qt::Key_T); // the card stays as it is under the barcode
        QVERIFY(!card->property("flipped").toBool());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!scanner->isVisible());
    }

private:
    static QImage grab(QQuickWindow *window)
    {
        QImage image = window->grabWindow();
        if (image.isNull() && window->screen())
            image = window->screen()->grabWindow(window->winId()).toImage();
        return image;
    }

    QString bundleFile() const { return m_dir.filePath(QStringLiteral("trip.pkpasses")); }

    QTemporaryDir m_dir;
    QQmlEngine m_engine;
};

QTEST_MAIN(TestQmlModule)
#include "tst_qmlmodule.moc"
