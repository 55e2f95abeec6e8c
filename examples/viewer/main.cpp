// SPDX-License-Identifier: MIT
// A small pass viewer on the store that Tessera's programs share: the .pkpass and .pkpasses
// files given on the command line or chosen in a file dialog are added to the store; it lists
// the stored passes with the ones to suggest now above them, shows the card, turns it over and
// shows the barcode large for scanning.
//
//     tessera-viewer [--store DIR] [--screenshot FILE] [FILE...]
//
// --store DIR keeps the passes in DIR instead of the shared store. With --screenshot the
// viewer draws its window once, writes it to FILE as PNG and quits.

#include <QApplication>
#include <QCommandLineParser>
#include <QFileDialog>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

// What the QML side asks of the desktop: the file dialog lives in Qt Widgets.
class FileChooser : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE QList<QUrl> choose() const
    {
        const QStringList names =
                QFileDialog::getOpenFileNames(nullptr, QStringLiteral("Open passes"), QString(),
                                              QStringLiteral("Passes (*.pkpass *.pkpasses)"));
        QList<QUrl> urls;
        for (const QString &name : names)
            urls.append(QUrl::fromLocalFile(name));
        return urls;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessera-viewer"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption screenshotOption(
            QStringLiteral("screenshot"), QStringLiteral("Write the window to <file> and quit."),
            QStringLiteral("file"));
    parser.addOption(screenshotOption);
    const QCommandLineOption storeOption(
            QStringLiteral("store"),
            QStringLiteral(
                    "Keep the passes in <dir> instead of the store Tessera's programs share."),
            QStringLiteral("dir"));
    parser.addOption(storeOption);
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("Pass packages or bundles to add and open."),
                                 QStringLiteral("[files...]"));
    parser.process(app);

    QList<QUrl> files;
    for (const QString &name : parser.positionalArguments())
        files.append(QUrl::fromLocalFile(QFileInfo(name).absoluteFilePath()));

    QQmlApplicationEngine engine;
#ifdef TESSERA_QML_BUILD_DIR
    engine.addImportPath(QStringLiteral(TESSERA_QML_BUILD_DIR)); // the module as built beside the viewer
#endif
    FileChooser chooser;
    engine.rootContext()->setContextProperty(QStringLiteral("initialFiles"), QVariant::fromValue(files));
    // Empty for the shared store.
    const QString store = parser.isSet(storeOption)
            ? QFileInfo(parser.value(storeOption)).absoluteFilePath()
            : QString();
    engine.rootContext()->setContextProperty(QStringLiteral("storeDirectory"), store);
    engine.rootContext()->setContextProperty(QStringLiteral("fileChooser"), &chooser);
    engine.load(QUrl(QStringLiteral("qrc:/viewer/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;

    if (parser.isSet(screenshotOption)) {
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        if (!window)
            return 1;
        const QString output = parser.value(screenshotOption);
        // Once the first frames are drawn (images load on the way), grab and quit.
        QTimer::singleShot(500, &app, [window, output] {
            QImage image = window->grabWindow();
            // Some platforms' backing stores (Qt 5's offscreen one) give their pixels only to the screen.
            if (image.isNull() && window->screen())
                image = window->screen()->grabWindow(window->winId()).toImage();
            const bool written = !image.isNull() && image.save(output, "PNG");
            if (!written)
                std::fprintf(stderr, "tessera-viewer: cannot write the screenshot (%s)\n",
                             image.isNull() ? "nothing drawn" : "write failed");
            QCoreApplication::exit(written ? 0 : 1);
        });
    }
    return app.exec();
}

#include "main.moc"
