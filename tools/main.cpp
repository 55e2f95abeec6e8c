// tessera: shows what a pass package (.pkpass) holds, through the library's public API.

#include "bundlecommand.h"
#include "imagecommand.h"
#include "jsonexport.h"
#include "output.h"
#include "passloader.h"
#include "rendercommand.h"
#include "summary.h"
#include "verifycommand.h"

#include <Tessera/pass.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QLocale>
#include <QStringBuilder>

namespace {

// Carries no line break at the end; usageError() adds it, so the hint forms a second line below
// the message.
const QString helpHint = QStringLiteral("Try 'tessera --help' for more information.");

// Returns the status instead of ending the process, so main() can leave with one return statement.
// It is for a wrong command line only, status 2; a package or an output that fails goes through
// reportFailure(), status 1.
int usageError(const QString &message)
{
    writeErr(QLatin1String("tessera: ") % message % QLatin1Char('\n') % helpHint % QLatin1Char('\n'));
    return ExitUsage;
}

// render is listed here although the parser in main() does not handle it: rendercommand.cpp parses
// that command. Status 3 is not in ExitStatus either, so this text has to be kept in step by hand.
QString description()
{
    return QStringLiteral(
            "Shows what a pass package (.pkpass) holds.\n"
            "\n"
            "Commands:\n"
            "  show FILE...           A summary of each pass for a person to read; of each\n"
            "                         pass in turn for a bundle (.pkpasses).\n"
            "  json FILE...           Each pass's properties as one JSON document; for a\n"
            "                         bundle, {\"passes\": [...], \"failures\": [...]}.\n"
            "  image FILE NAME        Writes the image NAME (icon, logo, strip, background,\n"
            "                         footer, thumbnail) that the pass chooses for the\n"
            "                         device pixel ratio; needs --output.\n"
            "  render FILE -o OUT     Draws the card: OUT.png the front (--back: the back)\n"
            "                         at --ratio 1 to 3, OUT.pdf both sides on one page.\n"
            "  verify FILE            Whether the pass is authentic: its manifest, its\n"
            "                         signature and the signer's certificates.\n"
            "\n"
            "A FILE of - reads the package from standard input; put -- before a file name\n"
            "that starts with a dash.\n"
            "\n"
            "Exit status: 0 on success, 1 if a file is no readable pass or the output\n"
            "failed, 2 for a wrong command line, 3 when verify finds the pass not authentic.");
}

// show and json: one section or document per file, in order; a failed file is reported
// and the others are still shown.
int showPasses(const QString &command, const QStringList &fileNames)
{
    // main() lets only show and json get here, so whatever is not show is json.
    const bool isShow = command == QLatin1String("show");
    int status = ExitSuccess;
    bool wroteSection = false;
    for (const QString &fileName : fileNames) {
        // Standard input can be read only once: it is taken for a single pass.
        if (fileName != QLatin1String("-")) {
            // A negative result means the file was not handled as a bundle and goes on to
            // loadPass() below; zero or more is the exit status of a bundle already dealt with.
            const int bundleStatus =
                    runOnBundle(fileName, isShow ? BundleOutput::Summary : BundleOutput::Json);
            if (bundleStatus >= 0) {
                // Success never overwrites an earlier failure: if the second of three files fails,
                // the third is still shown and the status stays that of the second.
                if (bundleStatus != ExitSuccess)
                    status = bundleStatus;
                wroteSection = true;
                continue;
            }
        }
        const LoadedPass loaded = loadPass(fileName);
        if (!loaded.pass) {
            // Only the status remembers the failure; wroteSection stays as it was, since nothing
            // went to standard output.
            status = reportFailure(displayName(fileName), loaded.failure);
            continue;
        }
        // Notes go to standard error, so the JSON on standard output stays parseable.
        reportNotes(fileName, loaded);

        QByteArray text;
        if (isShow) {
            QString section = passSummary(*loaded.pass);
            // A heading appears only when several files were named. For a.pkpass and b.pkpass the
            // output starts with "==> a.pkpass <==", and a blank line comes before "==> b.pkpass
            // <==". If a.pkpass failed to load, b's heading comes first and has no blank line
            // before it.
            if (fileNames.size() > 1)
                section = QLatin1String(wroteSection ? "\n==> " : "==> ") % displayName(fileName)
                        % QLatin1String(" <==\n") % section;
            text = section.toUtf8();
        } else {
            // Several files give several documents one after the other, not one array.
            text = QJsonDocument(passToJson(*loaded.pass)).toJson(QJsonDocument::Indented);
        }
        // A full disk or a closed pipe must not pass for success.
        if (!writeOutBytes(text))
            return reportFailure(QStringLiteral("standard output"), QStringLiteral("write failed"));
        wroteSection = true;
    }
    return status;
}

// Catalogue choice reads QLocale().uiLanguages() while loading, date formatting the
// default locale: making the tag the default locale serves both.
bool applyLanguage(const QString &tag)
{
    // QLocale falls back to the C locale for a tag it does not know. A C result is therefore
    // accepted only when the tag was "C" or "c"; anything else that ends there is reported as
    // unknown.
    const QLocale locale(tag);
    if (locale == QLocale::c() && tag.compare(QLatin1String("C"), Qt::CaseInsensitive) != 0)
        return false;
    // Only QLocale objects constructed by default after this call pick up the change, so it has to
    // run before a pass is loaded.
    QLocale::setDefault(locale);
    return true;
}

} // namespace

// Each usage error is returned before a package is opened, so a wrong command line reads no input
// and leaves standard output empty.
int main(int argc, char **argv)
{
    // This has to come before QCoreApplication is constructed: rendering creates a
    // QGuiApplication, and a process can hold only one application object at a time. That is why
    // the raw argv is examined here.
    if (isRenderCommand(argc, argv))
        return runRenderCommand(argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessera"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSERA_TOOL_VERSION));
    installMessageFilter();

    QCommandLineParser parser;
    parser.setApplicationDescription(description());
    // The help and version options are kept because parse() does not act on them; main() tests
    // them itself below.
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption langOption(
            QStringLiteral("lang"),
            QStringLiteral("Use the interface language <tag> (such as de or fr-CH) for the pass's "
                           "translations and for dates, instead of the user's."),
            QStringLiteral("tag"));
    // The default makes value() return "1" when the option is absent, while isSet() stays false,
    // so the check for misplaced options still works.
    const QCommandLineOption ratioOption(
            QStringLiteral("ratio"),
            QStringLiteral("image: the device pixel ratio to load the image for (default 1)."),
            QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption outputOption(
            QStringList{ QStringLiteral("o"), QStringLiteral("output") },
            QStringLiteral(
                    "image: the file to write, its format after its extension (.png, .jpg, ...); "
                    "a folder to write into under the entry's name; or - for PNG on standard "
                    "output."),
            QStringLiteral("file"));
    const QCommandLineOption trustOption(
            QStringLiteral("trust"),
            QStringLiteral(
                    "verify: also trust the certificates in <file> (PEM or DER); repeatable."),
            QStringLiteral("file"));
    const QCommandLineOption jsonOption(QStringLiteral("json"),
                                        QStringLiteral("verify: the verdict as JSON."));
    parser.addOption(trustOption);
    parser.addOption(jsonOption);
    parser.addOption(langOption);
    parser.addOption(ratioOption);
    parser.addOption(outputOption);
    // These descriptions only feed the help text. The parser does not enforce the number of
    // arguments, so the counts are checked by hand below.
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("show, json, image or verify."));
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("The pass package, or - for standard input."),
                                 QStringLiteral("file..."));
    parser.addPositionalArgument(QStringLiteral("name"),
                                 QStringLiteral("image: the image's base name."),
                                 QStringLiteral("[name]"));

    // process() would end the program itself with status 1 on a bad option; parse() leaves room
    // for status 2 and the hint.
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    // Help and version are answered before the positional arguments are checked, so they work
    // without a command.
    if (parser.isSet(helpOption)) {
        writeOut(parser.helpText());
        return ExitSuccess;
    }
    if (parser.isSet(versionOption)) {
        writeOut(QCoreApplication::applicationName() % QLatin1Char(' ')
                 % QCoreApplication::applicationVersion() % QLatin1Char('\n'));
        return ExitSuccess;
    }

    const QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty())
        return usageError(QStringLiteral("no command given"));
    const QString command = arguments.first();
    const bool isImage = command == QLatin1String("image");
    const bool isVerify = command == QLatin1String("verify");
    if (!isImage && !isVerify && command != QLatin1String("show") && command != QLatin1String("json"))
        return usageError(QLatin1String("unknown command \"") % command % QLatin1Char('"'));

    if (arguments.size() < 2)
        return usageError(isImage ? QStringLiteral("image needs a file and an image name")
                                  : command % QLatin1String(" needs a file"));
    if (isImage && arguments.size() < 3)
        return usageError(QStringLiteral("image needs a file and an image name"));
    if (isImage && arguments.size() > 3)
        return usageError(QStringLiteral("too many arguments for image"));
    if (isVerify && arguments.size() > 2)
        return usageError(QStringLiteral("too many arguments for verify"));
    // For "image a.pkpass icon" this takes just a.pkpass and leaves out the image name; for "show
    // a.pkpass b.pkpass" it takes both files.
    const QStringList fileNames = isImage ? arguments.mid(1, 1) : arguments.mid(1);
    // The first read runs to the end of the stream, so a second one would find nothing left.
    if (fileNames.count(standardInputName) > 1)
        return usageError(QStringLiteral("standard input (-) can be read only once"));
    // An option that the command would not use is refused rather than silently ignored.
    if (!isImage && (parser.isSet(ratioOption) || parser.isSet(outputOption)))
        return usageError(QStringLiteral("--ratio and --output belong to the image command"));
    if (!isVerify && (parser.isSet(trustOption) || parser.isSet(jsonOption)))
        return usageError(QStringLiteral("--trust and --json belong to the verify command"));

    ImageRequest request;
    if (isImage) {
        request.fileName = arguments.at(1);
        request.imageName = arguments.at(2);
        bool isNumber = false;
        const QString ratioText = parser.value(ratioOption);
        // Text such as "2x", a negative number or one too large for unsigned int leaves isNumber
        // false. "0" passes.
        request.devicePixelRatio = ratioText.toUInt(&isNumber, 10);
        // toUInt() would accept "+2" and " 2"; a ratio is plain digits.
        if (!isNumber || ratioText.isEmpty() || !ratioText.at(0).isDigit())
            return usageError(QLatin1String("--ratio wants a whole number of 0 or more, not \"")
                              % ratioText % QLatin1Char('"'));
        // The second test catches an option given with an empty value, as in "--output=".
        if (!parser.isSet(outputOption) || parser.value(outputOption).isEmpty())
            return usageError(QStringLiteral(
                    "image needs --output FILE (or --output - for standard output)"));
        request.output = parser.value(outputOption);
        // This also fills in the format and whether the output is a folder, which the request
        // needs before writePassImage() gets it.
        const QString requestError = prepareImageRequest(&request);
        if (!requestError.isEmpty())
            return usageError(requestError);
    }

    // Without --lang the user's own locale stays in force.
    if (parser.isSet(langOption) && !applyLanguage(parser.value(langOption)))
        return usageError(QLatin1String("unknown language tag \"") % parser.value(langOption)
                          % QLatin1Char('"'));

    // showPasses() does its own loading, file by file; the code below handles exactly one package,
    // for image or verify.
    if (!isImage && !isVerify)
        return showPasses(command, fileNames);

    // verify borrows only the file name of the image request, so that both commands share the
    // loading below.
    if (isVerify)
        request.fileName = fileNames.first();
    // loaded owns the pass and must live until the command it is handed to by reference has
    // returned.
    const LoadedPass loaded = loadPass(request.fileName);
    if (!loaded.pass)
        return reportFailure(displayName(request.fileName), loaded.failure);
    reportNotes(request.fileName, loaded);
    if (isVerify)
        return verifyPass(*loaded.pass,
                          VerifyRequest{ parser.values(trustOption), parser.isSet(jsonOption) });
    return writePassImage(*loaded.pass, request);
}
