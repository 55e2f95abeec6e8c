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

// Where the help starts the descriptions of commands and options, and the width of its lines.
constexpr int helpColumn = 28;
constexpr int helpWidth = 80;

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
                         "to write into under the entry's name; for store\n"
                         "export the package as it was added; for update\n"
                         "the new package."),
          QStringLiteral("file") },
        { { QStringLiteral("back") },
          QStringLiteral("The back of the card instead of the front\n"
                         "(PNG only; the PDF holds both sides).") },
        { { QStringLiteral("trust") },
          QStringLiteral("Also trust the certificates in <file> (PEM or\n"
                         "DER) as signers of passes; repeatable."),
          QStringLiteral("file") },
        { { QStringLiteral("ca") },
          QStringLiteral("Also trust the certificate authorities in\n"
                         "<file> (PEM) for a web service's HTTPS;\n"
                         "repeatable."),
          QStringLiteral("file") },
        { { QStringLiteral("allow-http") },
          QStringLiteral("Allow a web service on plain HTTP, at a\n"
                         "loopback address only (a test server).") },
        { { QStringLiteral("json") },
          QStringLiteral("verify: the verdict as JSON; store list: the\n"
                         "passes as one JSON array; update: one object;\n"
                         "store update: one array.") },
        { { QStringLiteral("store") },
          QStringLiteral("The store in the folder <dir> instead of the\n"
                         "shared one of Tessera's programs (tessera/passes\n"
                         "in the user's data folder)."),
          QStringLiteral("dir") },
        { { QStringLiteral("at") },
          QStringLiteral("The time to judge relevance at, in ISO 8601\n"
                         "(2025-06-14T07:00:00+01:00; local time without\n"
                         "an offset) instead of now."),
          QStringLiteral("time") },
        { { QStringLiteral("near") },
          QStringLiteral("The position to judge relevance at, in degrees\n"
                         "(38.77,-9.13); without it by dates only."),
          QStringLiteral("lat,lon") },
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
        "failed, 2 for a wrong command line, 3 when verify finds a pass not authentic;\n"
        "for store also 1 when the store cannot be used or has no pass of that ID;\n"
        "for update 1 when the web service failed or its new package was refused.");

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

// The words of a command's name: "store add" has two.
QStringList nameWords(const Command &command)
{
    return command.name.split(QLatin1Char(' '));
}

// The row that the positional arguments start with: the longest ("store add" before "store").
const Command *findCommand(const QVector<Command> &commands, const QStringList &positional)
{
    const Command *found = nullptr;
    int foundWords = 0;
    for (const Command &command : commands) {
        const QStringList words = nameWords(command);
        if (words.size() > foundWords && positional.mid(0, words.size()) == words) {
            found = &command;
            foundWords = int(words.size());
        }
    }
    return found;
}

// The actions of the group @p group, in the table's order.
QVector<const Command *> actionsOf(const QVector<Command> &commands, const Command &group)
{
    QVector<const Command *> actions;
    for (const Command &command : commands)
        if (command.name.startsWith(group.name + QLatin1Char(' ')))
            actions.append(&command);
    return actions;
}

// "store add FILE...", "store list"
QString usageText(const Command &command)
{
    return command.operands.isEmpty() ? command.name
                                      : command.name % QLatin1Char(' ') % command.operands;
}

// "\nIts options: --back, --ratio." or nothing, broken into lines that fit the help's width.
QString ownOptionsLine(const Command &command)
{
    if (command.options.isEmpty())
        return QString();
    const int width = helpWidth - helpColumn;
    QString text = QStringLiteral("\nIts options:");
    int lineLength = int(text.size()) - 1;
    for (int i = 0; i < command.options.size(); ++i) {
        const QString word = QLatin1String("--") % command.options.at(i)
                % QLatin1Char(i + 1 < command.options.size() ? ',' : '.');
        if (lineLength + 1 + word.size() > width) {
            text += QLatin1Char('\n');
            lineLength = 0;
        } else {
            text += QLatin1Char(' ');
            ++lineLength;
        }
        text += word;
        lineLength += int(word.size());
    }
    return text;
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
    for (const Command &command : commands)
        out.row(usageText(command), command.summary % ownOptionsLine(command), 2);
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

QString commandHelp(const QVector<Command> &commands, const Command &command)
{
    AlignedText out(helpColumn, LineBreaks::Keep);
    out.line(QLatin1String("Usage: tessera ") % usageText(command) % QLatin1String(" [OPTIONS]"));
    out.line(command.summary);
    QStringList options = command.options;
    if (command.isGroup()) {
        out.heading(QStringLiteral("Actions:"));
        const int groupLength = int(command.name.size()) + 1;
        for (const Command *action : actionsOf(commands, command)) {
            out.row(usageText(*action).mid(groupLength), action->summary % ownOptionsLine(*action), 2);
            for (const QString &name : action->options)
                if (!options.contains(name))
                    options.append(name);
        }
        // In the order of the tool's help.
        QStringList ordered;
        for (const QCommandLineOption &option : toolOptions())
            if (options.contains(longName(option)))
                ordered.append(longName(option));
        options = ordered;
    }
    out.heading(QStringLiteral("Options:"));
    writeOptions(out, options + commonOptions, 2);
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

// The positional arguments that name the command a command line runs, read before any
// application exists to decode them (the names of commands and options are ASCII, whatever
// the locale); empty for the help.
QStringList commandToRun(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLatin1(argv[i]));
    QCommandLineParser parser;
    parser.addOptions(toolOptions());
    parser.parse(arguments);
    // The help and the version draw nothing.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version")))
        return QStringList();
    return parser.positionalArguments();
}

ExitStatus runCommandLine(const QVector<Command> &commands, const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addOptions(toolOptions());
    const bool parsed = parser.parse(arguments);
    const QStringList positional = parser.positionalArguments();
    const Command *command = findCommand(commands, positional);
    if (!parsed)
        return usageError(command, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        writeOut(command ? commandHelp(commands, *command) : toolHelp(commands));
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
    if (command->isGroup()) {
        QStringList actions;
        for (const Command *action : actionsOf(commands, *command))
            actions.append(nameWords(*action).constLast());
        const QString last = actions.isEmpty() ? QString() : actions.takeLast();
        if (positional.size() == 1)
            return usageError(command,
                              command->name % QLatin1String(" needs an action: ")
                                      % actions.join(QLatin1String(", ")) % QLatin1String(" or ")
                                      % last);
        return usageError(command,
                          QLatin1String("unknown ") % command->name % QLatin1String(" action \"")
                                  % positional.at(1) % QLatin1Char('"'));
    }

    for (const QCommandLineOption &option : toolOptions()) {
        const QString name = longName(option);
        if (parser.isSet(name) && !command->options.contains(name) && !commonOptions.contains(name))
            return usageError(command, command->name % QLatin1String(" has no option --") % name);
    }
    const QStringList operands = positional.mid(nameWords(*command).size());
    const int operandCount = int(operands.size());
    if (operandCount < command->minOperands)
        return usageError(command, command->name % QLatin1String(" needs ") % command->missingOperands);
    if (command->maxOperands >= 0 && operandCount > command->maxOperands)
        return usageError(command, QLatin1String("too many arguments for ") % command->name);
    if (operands.count(standardInputName) > 1)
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
    return m_parser.positionalArguments().mid(nameWords(m_command).size());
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
