// SPDX-License-Identifier: MIT
// A small pass viewer on the store that Tessera's programs share: the .pkpass and .pkpasses
// files given on the command line or chosen in a file dialog are added to the store; it lists
// the stored passes with the ones to suggest now above them, shows the card, turns it over and
// shows the barcode large for scanning.
//
//     tessera-viewer [--store DIR] [--screenshot FILE] [FILE|URI...]
//
// --store DIR keeps the passes in DIR instead of the shared store. With --screenshot the
// viewer draws its window once, writes it to FILE as PNG and quits. Files come as paths or,
// from a file manager, as file:// URIs.

#include <commandlineanswer.h>
#include <librarytranslator_p.h>
#include <opensslexit.h>
#include <qttranslation.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QFileDialog>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

#include <cstdio>

// Outside the namespace: Q_INIT_RESOURCE declares the resource's initialiser.
static void initViewerTranslationResources()
{
    Q_INIT_RESOURCE(tessera_viewer_translations);
}

namespace ViewerTexts {

// The viewer's own text in the interface language, from its embedded catalogue
// (translations/tessera_viewer_*.ts): usable before the application exists, for --help.
QString translate(const char *context, const char *sourceText)
{
    static Tessera::Translations::LibraryTranslator translator(QLatin1String("tessera_viewer"),
                                                               initViewerTranslationResources);
    return translator.translate(context, sourceText, nullptr, -1);
}

} // namespace ViewerTexts

namespace {

// What the QML side asks of the desktop: the file dialog lives in Qt Widgets.
class FileChooser : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE QList<QUrl> choose() const
    {
        const QStringList names = QFileDialog::getOpenFileNames(
                nullptr, ViewerTexts::translate("Viewer", "Open passes"), QString(),
                ViewerTexts::translate("Viewer", "Passes (*.pkpass *.pkpasses)"));
        QList<QUrl> urls;
        for (const QString &name : names)
            urls.append(QUrl::fromLocalFile(name));
        return urls;
    }
};

// A command-line file as a URL: a file:// URI as it is, anything else as a path.
QUrl fileUrl(const QString &argument)
{
    QUrl url(argument);
    if (url.isLocalFile())
        return url;
    return QUrl::fromLocalFile(QFileInfo(argument).absoluteFilePath());
}

} // namespace

int main(int argc, char **argv)
{
    Programs::leaveOpenSslToProcessExit();
    QCoreApplication::setApplicationName(QStringLiteral("tessera-viewer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSERA_VIEWER_VERSION));

    const QCommandLineOption screenshotOption(
            QStringLiteral("screenshot"),
            ViewerTexts::translate("Viewer", "Write the window to <file> and quit."),
            ViewerTexts::translate("Viewer", "file"));
    const QCommandLineOption storeOption(
            QStringLiteral("store"),
            ViewerTexts::translate(
                    "Viewer", "Keep the passes in <dir> instead of the store Tessera's programs share."),
            ViewerTexts::translate("Viewer", "dir"));
    const auto addOptions = [&](QCommandLineParser &parser) {
        parser.setApplicationDescription(
                ViewerTexts::translate("Viewer", "Shows and keeps wallet passes."));
        parser.addOption(screenshotOption);
        parser.addOption(storeOption);
        parser.addPositionalArgument(
                QStringLiteral("files"),
                ViewerTexts::translate("Viewer",
                                       "Pass packages or bundles to add and open, as "
                                       "paths or file:// URIs."),
                ViewerTexts::translate("Viewer", "[files...]"));
    };
    // Help, the version and mistakes are answered before the application needs a display.
    QCommandLineParser parser;
    const int answered = Programs::answerCommandLine(parser, addOptions, argc, argv, 2);
    if (answered != Programs::runProgram)
        return answered;

    QApplication app(argc, argv);
    // Qt's texts, of the file dialog, in the same language.
    Programs::QtTranslation qtTranslation;
    qtTranslation.install();
    // The QML texts (qsTr) come from the same catalogue, through the application's translators.
    QTranslator qmlTranslator;
    if (qmlTranslator.load(QLocale(), QStringLiteral("tessera_viewer"), QStringLiteral("_"),
                           QStringLiteral(":/tessera/translations")))
        QCoreApplication::installTranslator(&qmlTranslator);

    QList<QUrl> files;
    for (const QString &argument : parser.positionalArguments())
        files.append(fileUrl(argument));

    QQmlApplicationEngine engine;
    if (QCoreApplication::applicationDirPath() == QLatin1String(TESSERA_VIEWER_BUILD_DIR))
        engine.addImportPath(QStringLiteral(TESSERA_QML_BUILD_DIR));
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
