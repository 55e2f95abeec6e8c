// SPDX-License-Identifier: MIT
#include "commandline.h"

#include "alignedtext.h"
#include "output.h"
#include "passloader.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QStringBuilder>

#include <algorithm>
#include <memory>

namespace {

// The largest --ratio: pass images come in densities 1x to 3x, and a larger card would
// only spend memory.
constexpr unsigned int maxRatio = 3;

// Where the help starts the descriptions of commands and options.
constexpr int helpColumn = 28;

// Every option of the tool, each described once; a command takes those the table names.
QList<QCommandLineOption> toolOptions()
{
    return {
        { { QStringLiteral("lang") },
          QStringLiteral("Translations and dates in the language <tag>\n"
                         "(such as de or fr-CH) instead of the user's."),
          QStringLiteral("tag") },
        { { QStringLiteral("ratio") },
          QStringLiteral("The device pixel ratio: 1, 2 or 3 (default 1).\n"
                         "image picks the picture made for it, render\n"
                         "draws the card at that scale."),
          QStringLiteral("n"),
          QStringLiteral("1") },
        { { QStringLiteral("o"), QStringLiteral("output") },
          QStringLiteral("Where to write: a file, its format after its\n"
                         "extension, or - for PNG on standard output\n"
                         "(never a terminal); for image also a folder,\n"
                         "to write into under the entry's name."),
          QStringLiteral("file") },
        { { QStringLiteral("back") },
          QStringLiteral("The back of the card instead of the front\n"
                         "(PNG only; the PDF holds both sides).") },
        { { QStringLiteral("trust") },
          QStringLiteral("Also trust the certificates in <file> (PEM or\n"
                         "DER); repeatable."),
          QStringLiteral("file") },
        { { QStringLiteral("json") }, QStringLiteral("The verdict as JSON.") },
        { { QStringLiteral("h"), QStringLiteral("help") },
          QStringLiteral("This help; after a command, the command's.") },
        { { QStringLiteral("version") }, QStringLiteral("The tool's version.") },
    };
}

// The options that every command takes.
const QStringList commonOptions = { QStringLiteral("lang"), QStringLiteral("help"),
                                    QStringLiteral("version") };

const QString filesNote =
        QLatin1String("A FILE of - reads the package from standard input (at most ")
        % QString::number(maxStandardInputSize / (1024 * 1024))
        % QLatin1String(" MiB); put --\nbefore a file name that starts with a dash.");
const QString exitStatusNote = QStringLiteral(
        "Exit status: 0 on success, 1 if a file is no readable pass or the output\n"
        "failed, 2 for a wrong command line, 3 when verify finds a pass not authentic.");

QString longName(const QCommandLineOption &option)
{
    return option.names().constLast();
}

QCommandLineOption findOption(const QString &name)
{
    const QList<QCommandLineOption> options = toolOptions();
    return *std::find_if(options.cbegin(), options.cend(),
                         [&](const QCommandLineOption &option) { return longName(option) == name; });
}

const Command *findCommand(const QVector<Command> &commands, const QString &name)
{
    const auto it = std::find_if(commands.cbegin(), commands.cend(),
                                 [&](const Command &command) { return command.name == name; });
    return it == commands.cend() ? nullptr : &*it;
}

// "-o, --output <file>"
QString optionLabel(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names.append((name.size() == 1 ? QLatin1String("-") : QLatin1String("--")) % name);
    QString label = names.join(QLatin1String(", "));
    if (!option.valueName().isEmpty())
        label += QLatin1String(" <") % option.valueName() % QLatin1Char('>');
    return label;
}

void writeOptions(AlignedText &out, const QStringList &names, int indent)
{
    for (const QString &name : names) {
        const QCommandLineOption option = findOption(name);
        out.row(optionLabel(option), option.description(), indent);
    }
}

QString toolHelp(const QVector<Command> &commands)
{
    AlignedText out(helpColumn, LineBreaks::Keep);
    out.line(QStringLiteral("Usage: tessera COMMAND [OPTIONS] ARGUMENTS..."));
    out.line(QStringLiteral("Shows what pass packages (.pkpass) and bundles of them (.pkpasses) "
                            "hold."));
    out.heading(QStringLiteral("Commands:"));
    for (const Command &command : commands) {
        QStringList options;
        for (const QString &name : command.options)
            options.append(QLatin1String("--") % name);
        const QString optionsLine = options.isEmpty() ? QString()
                                                      : QLatin1String("\nIts options: ")
                        % options.join(QLatin1String(", ")) % QLatin1Char('.');
        out.row(command.name % QLatin1Char(' ') % command.operands, command.summary % optionsLine, 2);
    }
    out.heading(QStringLiteral("Options (--lang, --help and --version go with every command):"));
    QStringList allOptions;
    for (const QCommandLineOption &option : toolOptions())
        allOptions.append(longName(option));
    writeOptions(out, allOptions, 2);
    out.line();
    out.line(filesNote);
    out.line();
    out.line(exitStatusNote);
    return out.text();
}

QString commandHelp(const Command &command)
{
    AlignedText out(helpColumn, LineBreaks::Keep);
    out.line(QLatin1String("Usage: tessera ") % command.name % QLatin1Char(' ') % command.operands
             % QLatin1String(" [OPTIONS]"));
    out.line(command.summary);
    out.heading(QStringLiteral("Options:"));
    writeOptions(out, command.options + commonOptions, 2);
    out.line();
    out.line(filesNote);
    out.line();
    out.line(exitStatusNote);
    return out.text();
}

ExitStatus usageError(const Command *command, const QString &message)
{
    const QString help = command ? QLatin1String("tessera ") % command->name % QLatin1String(" --help")
                                 : QStringLiteral("tessera --help");
    writeErr(QLatin1String("tessera: ") % message % QLatin1String("\nTry '") % help
             % QLatin1String("' for more information.\n"));
    return ExitUsage;
}

// Catalogue choice reads QLocale().uiLanguages() while loading, date formatting the
// default locale: making the tag the default locale serves both.
bool applyLanguage(const QString &tag)
{
    const QLocale locale(tag);
    if (locale == QLocale::c() && tag.compare(QLatin1String("C"), Qt::CaseInsensitive) != 0)
        return false;
    QLocale::setDefault(locale);
    // A drawn card aligns natural fields after the application's direction.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(locale.textDirection());
    return true;
}

// The command that a command line runs, read before any application exists to decode it (the
// names of commands and options are ASCII, whatever the locale); empty for the help.
QString commandToRun(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLatin1(argv[i]));
    QCommandLineParser parser;
    parser.addOptions(toolOptions());
    parser.parse(arguments);
    // The help and the version draw nothing.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version")))
        return QString();
    return parser.positionalArguments().value(0);
}

ExitStatus runCommandLine(const QVector<Command> &commands, const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addOptions(toolOptions());
    const bool parsed = parser.parse(arguments);
    const QStringList positional = parser.positionalArguments();
    const Command *command = findCommand(commands, positional.value(0));
    if (!parsed)
        return usageError(command, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        writeOut(command ? commandHelp(*command) : toolHelp(commands));
        return ExitSuccess;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        writeOut(QCoreApplication::applicationName() % QLatin1Char(' ')
                 % QCoreApplication::applicationVersion() % QLatin1Char('\n'));
        return ExitSuccess;
    }
    if (positional.isEmpty())
        return usageError(nullptr, QStringLiteral("no command given"));
    if (!command)
        return usageError(nullptr,
                          QLatin1String("unknown command \"") % positional.first() % QLatin1Char('"'));

    for (const QCommandLineOption &option : toolOptions()) {
        const QString name = longName(option);
        if (parser.isSet(name) && !command->options.contains(name) && !commonOptions.contains(name))
            return usageError(command, command->name % QLatin1String(" has no option --") % name);
    }
    const int operandCount = int(positional.size()) - 1;
    if (operandCount < command->minOperands)
        return usageError(command, command->name % QLatin1String(" needs ") % command->missingOperands);
    if (command->maxOperands >= 0 && operandCount > command->maxOperands)
        return usageError(command, QLatin1String("too many arguments for ") % command->name);
    if (positional.mid(1).count(standardInputName) > 1)
        return usageError(command, QStringLiteral("standard input (-) can be read only once"));

    const QString ratioText = parser.value(QStringLiteral("ratio"));
    bool isNumber = false;
    const unsigned int ratio = ratioText.toUInt(&isNumber, 10);
    // toUInt() would accept "+2" and " 2"; a ratio is plain digits.
    if (!isNumber || ratioText.isEmpty() || !ratioText.at(0).isDigit() || ratio < 1 || ratio > maxRatio)
        return usageError(command,
                          QLatin1String("--ratio wants 1, 2 or 3, not \"") % ratioText
                                  % QLatin1Char('"'));

    const QString language = parser.value(QStringLiteral("lang"));
    if (parser.isSet(QStringLiteral("lang")) && !applyLanguage(language))
        return usageError(command,
                          QLatin1String("unknown language tag \"") % language % QLatin1Char('"'));

    return command->run(CommandLine(*command, parser, ratio));
}

} // namespace

CommandLine::CommandLine(const Command &command, const QCommandLineParser &parser, unsigned int ratio)
    : m_command(command)
    , m_parser(parser)
    , m_ratio(ratio)
{
}

QStringList CommandLine::operands() const
{
    return m_parser.positionalArguments().mid(1);
}

bool CommandLine::isSet(const QString &option) const
{
    return m_parser.isSet(option);
}

QString CommandLine::value(const QString &option) const
{
    return m_parser.value(option);
}

QStringList CommandLine::values(const QString &option) const
{
    return m_parser.values(option);
}

ExitStatus CommandLine::usageError(const QString &message) const
{
    return ::usageError(&m_command, message);
}

int runTool(const QVector<Command> &commands, int &argc, char **argv)
{
    const Command *command = findCommand(commands, commandToRun(argc, argv));
    std::unique_ptr<QCoreApplication> application;
    if (command && command->needsGuiApplication) {
        // Drawing needs fonts, not a screen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("tessera"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSERA_TOOL_VERSION));
    installMessageFilter();
    return runCommandLine(commands, QCoreApplication::arguments());
}
