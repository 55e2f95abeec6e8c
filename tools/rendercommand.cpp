/*
 * Draws one side of a pass as PNG or both sides as PDF, with an application object and a parser of
 * its own. isRenderCommand() reads the raw arguments before any application exists;
 * runRenderCommand() then checks the options, sets the language, loads the pass, encodes the card
 * in memory and writes the file. The language has to be set before loading and before the renderer
 * is built, because the renderer is given the layout direction when constructed. Usage errors
 * return before the package is opened.
 */
#include "rendercommand.h"

#include "output.h"
#include "passloader.h"

#include <Tessera/pass.h>
#include <Tessera/passrenderer.h>

#include <QBuffer>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLocale>
#include <QStringBuilder>

#include <cstring>

namespace {

// Images come in densities 1x to 3x; the PDF takes them at 2x at least, for print.
constexpr unsigned int maxRatio = 3;
// Raises the default ratio of 1 to 2 for a PDF; a ratio of 3 stays 3.
constexpr unsigned int minimumPdfRatio = 2;

int usageError(const QString &message)
{
    writeErr(QLatin1String("tessera: ") % message
             % QLatin1String("\nTry 'tessera --help' for more information.\n"));
    return ExitUsage;
}

bool applyLanguage(const QString &tag)
{
    // An unknown tag yields the C locale, so C is accepted only when it was asked for by name.
    const QLocale locale(tag);
    if (locale == QLocale::c() && tag.compare(QLatin1String("C"), Qt::CaseInsensitive) != 0)
        return false;
    QLocale::setDefault(locale);
    // Natural field alignment follows the application's direction.
    QGuiApplication::setLayoutDirection(locale.textDirection());
    return true;
}

// The flush is part of the test because QFile buffers: write() can accept all the bytes and the
// disk still refuse them. On failure the reason is left in error, which stays untouched on
// success.
bool writeFile(const QString &fileName, const QByteArray &bytes, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool isRenderCommand(int argc, char **argv)
{
    // The first argument that is neither an option nor an option's value is the command.
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (argument[0] != '-')
            return std::strcmp(argument, "render") == 0;
        // Steps over the value, so in "--lang render show" the word render is not taken for the
        // command. The form "--lang=de" holds its value in the same argument and skips nothing.
        for (const char *withValue : { "--lang", "--ratio", "-o", "--output" }) {
            if (std::strcmp(argument, withValue) == 0)
                ++i;
        }
    }
    // With no command at all, main() goes on and reports it.
    return false;
}

int runRenderCommand(int argc, char **argv)
{
    // Rendering needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen during this construction, so the variable above must be set by
    // then. A value the user has set is kept.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessera"));
    installMessageFilter();

    QCommandLineParser parser;
    // The descriptions are empty because this parser prints no help; the options are explained in
    // main.cpp.
    const QCommandLineOption langOption(QStringLiteral("lang"), QString(), QStringLiteral("tag"));
    const QCommandLineOption ratioOption(QStringLiteral("ratio"), QString(), QStringLiteral("n"),
                                         QStringLiteral("1"));
    const QCommandLineOption outputOption(QStringList{ QStringLiteral("o"), QStringLiteral("output") },
                                          QString(), QStringLiteral("file"));
    const QCommandLineOption backOption(QStringLiteral("back"));
    parser.addOptions({ langOption, ratioOption, outputOption, backOption });
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());

    const QStringList arguments = parser.positionalArguments();
    // The word render is itself the first positional argument, so two arguments mean exactly one
    // file.
    if (arguments.size() < 2)
        return usageError(QStringLiteral("render needs a file"));
    if (arguments.size() > 2)
        return usageError(QStringLiteral("too many arguments for render"));

    const QString output = parser.value(outputOption);
    if (output.isEmpty())
        return usageError(QStringLiteral("render needs -o FILE ending in .png or .pdf"));
    // The extension alone decides the format, in upper or lower case: "CARD.PDF" gives a PDF.
    const bool isPdf = output.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    if (!isPdf && !output.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return usageError(QLatin1String("render writes .png or .pdf, not \"") % output
                          % QLatin1Char('"'));
    if (isPdf && parser.isSet(backOption))
        return usageError(QStringLiteral("--back is for PNG output; the PDF holds both sides"));

    const QString ratioText = parser.value(ratioOption);
    bool isNumber = false;
    // A failed conversion returns 0, which the range test below refuses as well.
    const unsigned int ratio = ratioText.toUInt(&isNumber, 10);
    if (!isNumber || ratioText.isEmpty() || !ratioText.at(0).isDigit() || ratio < 1 || ratio > maxRatio)
        return usageError(QLatin1String("--ratio wants 1, 2 or 3, not \"") % ratioText
                          % QLatin1Char('"'));

    if (parser.isSet(langOption) && !applyLanguage(parser.value(langOption)))
        return usageError(QLatin1String("unknown language tag \"") % parser.value(langOption)
                          % QLatin1Char('"'));

    const QString fileName = arguments.at(1);
    const LoadedPass loaded = loadPass(fileName);
    if (!loaded.pass)
        return reportFailure(displayName(fileName), loaded.failure);
    reportNotes(fileName, loaded);

    // Encode first, so that a failure leaves no half-written output behind.
    QByteArray bytes;
    // The buffer writes straight into bytes, which must therefore outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const Tessera::PassRenderer renderer(loaded.pass.get(), isPdf ? qMax(ratio, minimumPdfRatio) : ratio,
                                         QGuiApplication::layoutDirection());
    if (isPdf) {
        if (!renderer.writePdf(&buffer))
            return reportFailure(displayName(fileName), QStringLiteral("cannot write the PDF"));
    } else {
        const QImage image = renderer.toImage(parser.isSet(backOption) ? Tessera::PassRenderer::Back
                                                                       : Tessera::PassRenderer::Front);
        // The format is named outright, since a buffer has no file name to derive it from.
        QImageWriter writer(&buffer, "png");
        if (image.isNull() || !writer.write(image))
            return reportFailure(displayName(fileName),
                                 QLatin1String("cannot encode the card as PNG: ")
                                         % writer.errorString());
    }
    QString error;
    // From here on a failure concerns the output, so the report names that file and not the
    // package.
    if (!writeFile(output, bytes, &error))
        return reportFailure(output, error);
    return ExitSuccess;
}
