// SPDX-License-Identifier: MIT
#include "commandline.h"

#include "alignedtext.h"
#include "output.h"
#include "passloader.h"
#include "tooltexts.h"

#include <qttranslation.h>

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
// Only ownOptionsLine() breaks lines to fit this width; other help texts are shown with the line
// feeds they were written with.
constexpr int helpWidth = 80;

// A text of the help as written: marked for lupdate, translated when the help is shown, so that
// it follows --lang.
QString marked(const char *english)
{
    // QT_TRANSLATE_NOOP leaves the literal unchanged, so the English text kept here is also the
    // key that helpText() looks up later.
    return QString::fromUtf8(english);
}

// A help text of the tool's or the command table's, in the interface language of the moment.
QString helpText(const QString &english)
{
    // The text must match the marked literal exactly, line feeds included, or no translation is
    // found for it. The UTF-8 bytes live until the call returns, since the temporary lasts for the
    // whole expression.
    return ToolTexts::translate("ToolHelp", english.toUtf8().constData());
}

// Every option of the tool, each described once; a command takes those the table names.
QList<QCommandLineOption> toolOptions()
{
    // Built anew at each call, as the parsers and the help ask for it. The order here is the order
    // of the tool's help and of a group's collected options. Within an entry the long name comes
    // last, because longName() takes the last one as the option's identity.
    return {
        { { QStringLiteral("lang") },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "Translations and dates in the language <tag>\n"
                                   "(such as de or fr-CH) instead of the user's.")),
          QStringLiteral("tag") },
        { { QStringLiteral("ratio") },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "The device pixel ratio: 1, 2 or 3 (default 1).\n"
                                   "image picks the picture made for it, render\n"
                                   "draws the card at that scale.")),
          QStringLiteral("n"),
          QStringLiteral("1") },
        { { QStringLiteral("o"), QStringLiteral("output") },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "Where to write: a file, its format after its\n"
                                   "extension, or - for PNG on standard output\n"
                                   "(never a terminal); for image also a folder,\n"
                                   "to write into under the entry's name; for store\n"
                                   "export the package as it was added; for update\n"
                                   "the new package.")),
          QStringLiteral("file") },
        { { QStringLiteral("back") },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "The back of the card instead of the front\n"
                                   "(PNG only; the PDF holds both sides).")) },
        { { QStringLiteral("trust") },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "Also trust the certificates in <file> (PEM or\n"
                                   "DER) as signers of passes; repeatable.")),
          QStringLiteral("file") },
        { { QStringLiteral("ca") },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "Also trust the certificate authorities in\n"
                                   "<file> (PEM) for a web service's HTTPS;\n"
                                   "repeatable.")),
          QStringLiteral("file") },
        { { QStringLiteral("allow-http") },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "Allow a web service on plain HTTP, at a\n"
                                   "loopback address only (a test server).")) },
        { { QStringLiteral("json") },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "verify: the verdict as JSON; store list: the\n"
                                   "passes as one JSON array; update: one object;\n"
                                   "store update: one array.")) },
        { { QStringLiteral("store") },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "The store in the folder <dir> instead of the\n"
                                   "shared one of Tessera's programs (tessera/passes\n"
                                   "in the user's data folder).")),
          QStringLiteral("dir") },
        { { QStringLiteral("at") },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "The time to judge relevance at, in ISO 8601\n"
                                   "(2025-06-14T07:00:00+01:00; local time without\n"
                                   "an offset) instead of now.")),
          QStringLiteral("time") },
        { { QStringLiteral("near") },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "The position to judge relevance at, in degrees\n"
                                   "(38.77,-9.13); without it by dates only.")),
          QStringLiteral("lat,lon") },
        { { QStringLiteral("h"), QStringLiteral("help") },
          marked(QT_TRANSLATE_NOOP("ToolHelp", "This help; after a command, the command's.")) },
        { { QStringLiteral("version") }, marked(QT_TRANSLATE_NOOP("ToolHelp", "The tool's version.")) },
    };
}

// The options that every command takes.
const QStringList commonOptions = { QStringLiteral("lang"), QStringLiteral("help"),
                                    QStringLiteral("version") };

QString filesNote()
{
    // The limit is shown in whole MiB, computed from the constant itself, so that the help follows
    // when it changes.
    return ToolTexts::translate("ToolHelp",
                                "A FILE of - reads the package from standard input (at most %1 "
                                "MiB); put --\nbefore a file name that starts with a dash.")
            .arg(maxStandardInputSize / (1024 * 1024));
}

QString exitStatusNote()
{
    return ToolTexts::translate(
            "ToolHelp",
            "Exit status: 0 on success, 1 if a file is no readable pass or the output\n"
            "failed, 2 for a wrong command line, 3 when verify finds a pass not authentic;\n"
            "for store also 1 when the store cannot be used or has no pass of that ID;\n"
            "for update 1 when the web service failed or its new package was refused.");
}

QString longName(const QCommandLineOption &option)
{
    // For the names "o" and "output" this gives "output". The command table, commonOptions and the
    // checks in runCommandLine() use this form.
    return option.names().constLast();
}

QCommandLineOption findOption(const QString &name)
{
    const QList<QCommandLineOption> options = toolOptions();
    // The name must be the long name of an entry in toolOptions(), since the search result is
    // dereferenced as it is. A name added to a command's options or to commonOptions therefore
    // needs an entry there as well. The option is returned by value, as the list ends with this
    // function.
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
        // For "store add a.pkpass" both "store" (one word) and "store add" (two) match, and the
        // longer wins wherever it stands in the table. With fewer arguments than words, mid()
        // returns a shorter list, which is unequal, so "store" alone finds the group. Without
        // arguments the result is null.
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
    // The space after the group's name keeps the group itself out, and a command whose name merely
    // begins with the same letters. The pointers lead into the given table, which must outlive
    // them.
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
    // The room beside the labels: 80 - 28 = 52 characters for a line of the description column.
    const int width = helpWidth - helpColumn;
    QString text = QLatin1Char('\n') + ToolTexts::translate("ToolHelp", "Its options:");
    // The leading line feed is not part of the line's length. "Its options:" counts 12; a
    // translation may be longer or shorter, so it is measured rather than assumed.
    int lineLength = int(text.size()) - 1;
    for (int i = 0; i < command.options.size(); ++i) {
        const QString word = QLatin1String("--") % command.options.at(i)
                % QLatin1Char(i + 1 < command.options.size() ? ',' : '.');
        // The 1 is the space before the word. After the 12 characters of "Its options:", the word
        // "--back," of 7 makes 20, which fits into 52. A word that would pass the width starts a
        // new line without that space. The comma or full stop is part of the word, so it is never
        // parted from its option.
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
    // One-letter names take one dash and longer names two. The value's name is added only for
    // options that take a value, so a switch such as --back shows its name alone.
    QString label = names.join(QLatin1String(", "));
    if (!option.valueName().isEmpty())
        label += QLatin1String(" <") % option.valueName() % QLatin1Char('>');
    return label;
}

void writeOptions(AlignedText &out, const QStringList &names, int indent)
{
    for (const QString &name : names) {
        const QCommandLineOption option = findOption(name);
        out.row(optionLabel(option), helpText(option.description()), indent);
    }
}

QString toolHelp(const QVector<Command> &commands)
{
    // Keep leaves the line feeds in the descriptions, which row() then indents to the help column.
    AlignedText out(helpColumn, LineBreaks::Keep);
    out.line(ToolTexts::translate("ToolHelp", "Usage: tessera COMMAND [OPTIONS] ARGUMENTS..."));
    out.line(ToolTexts::translate(
            "ToolHelp", "Shows what pass packages (.pkpass) and bundles of them (.pkpasses) hold."));
    out.heading(ToolTexts::translate("ToolHelp", "Commands:"));
    for (const Command &command : commands)
        out.row(usageText(command), helpText(command.summary) % ownOptionsLine(command), 2);
    out.heading(ToolTexts::translate(
            "ToolHelp", "Options (--lang, --help and --version go with every command):"));
    // The options are passed on by long name, and findOption() looks each one up again; this way
    // the tool's help and a command's help share writeOptions().
    QStringList allOptions;
    for (const QCommandLineOption &option : toolOptions())
        allOptions.append(longName(option));
    writeOptions(out, allOptions, 2);
    out.line();
    out.line(filesNote());
    out.line();
    out.line(exitStatusNote());
    return out.text();
}

QString commandHelp(const QVector<Command> &commands, const Command &command)
{
    // For a group the actions are listed first and the options are gathered from them; for a plain
    // command the options stand in the order of its table row. The common options follow in both
    // cases.
    AlignedText out(helpColumn, LineBreaks::Keep);
    out.line(ToolTexts::translate("ToolHelp", "Usage: tessera %1 [OPTIONS]").arg(usageText(command)));
    out.line(helpText(command.summary));
    QStringList options = command.options;
    if (command.isGroup()) {
        out.heading(ToolTexts::translate("ToolHelp", "Actions:"));
        // The group's name and the space after it are cut from each action's usage: for "store"
        // that is 6 characters, so "store add FILE..." is listed as "add FILE...".
        const int groupLength = int(command.name.size()) + 1;
        for (const Command *action : actionsOf(commands, command)) {
            out.row(usageText(*action).mid(groupLength),
                    helpText(action->summary) % ownOptionsLine(*action), 2);
            // Several actions may take the same option, which is to be described once.
            for (const QString &name : action->options)
                if (!options.contains(name))
                    options.append(name);
        }
        // In the order of the tool's help.
        QStringList ordered;
        // Walking toolOptions() and picking those collected gives its order, independent of which
        // action named an option first.
        for (const QCommandLineOption &option : toolOptions())
            if (options.contains(longName(option)))
                ordered.append(longName(option));
        options = ordered;
    }
    out.heading(ToolTexts::translate("ToolHelp", "Options:"));
    writeOptions(out, options + commonOptions, 2);
    out.line();
    out.line(filesNote());
    out.line();
    out.line(exitStatusNote());
    return out.text();
}

ExitStatus usageError(const Command *command, const QString &message)
{
    // The hint names the command's own help when a command was recognised, and the tool's help
    // otherwise, so command may be null.
    const QString help = command ? QLatin1String("tessera ") % command->name % QLatin1String(" --help")
                                 : QStringLiteral("tessera --help");
    writeErr(QLatin1String("tessera: ") % message % QLatin1Char('\n')
             % ToolTexts::translate("UsageError", "Try '%1' for more information.").arg(help)
             % QLatin1Char('\n'));
    return ExitUsage;
}

// Catalogue choice reads QLocale().uiLanguages() while loading, date formatting the
// default locale: making the tag the default locale serves both.
bool applyLanguage(const QString &tag)
{
    const QLocale locale(tag);
    // QLocale falls back to the C locale for a tag it does not know, so getting C means failure
    // unless "C" was asked for. Nothing has been changed at that point, and the caller can still
    // report the error in the user's language.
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
    // The program's name at index 0 is kept, because parse() expects it first and skips it.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLatin1(argv[i]));
    QCommandLineParser parser;
    parser.addOptions(toolOptions());
    // The result is ignored on purpose: runCommandLine() parses again and reports the errors once
    // an application and translations exist. parse() only records errors, unlike process(), which
    // would end the program here.
    parser.parse(arguments);
    // The help and the version draw nothing.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version")))
        return QStringList();
    return parser.positionalArguments();
}

// The order of the steps matters: the language is set before any text is produced, help and
// version are answered before the command is checked, and the command is known before its options
// and operands are judged. Only when everything has passed does the command run, so its code can
// rely on the operand counts and the ratio.
ExitStatus runCommandLine(const QVector<Command> &commands, const QStringList &arguments,
                          Programs::QtTranslation &qtTranslation)
{
    QCommandLineParser parser;
    parser.addOptions(toolOptions());
    // A failed parse is not reported yet, since the message should come in the language of --lang,
    // which is read from this same parser.
    const bool parsed = parser.parse(arguments);
    const QStringList positional = parser.positionalArguments();
    const Command *command = findCommand(commands, positional);
    // The help and the usage errors speak the language of --lang too, Qt's among them.
    const QString language = parser.value(QStringLiteral("lang"));
    // applyLanguage() is called only when --lang was given. A tag that is unknown is remembered
    // here and refused just before the command runs, so --help still works with it.
    const bool languageKnown = !parser.isSet(QStringLiteral("lang")) || applyLanguage(language);
    // A second installation after the one in runTool(), because the default locale has changed
    // since then.
    if (parser.isSet(QStringLiteral("lang")) && languageKnown)
        qtTranslation.install();
    if (!parsed) {
        // The parser writes some of its errors as it parses: again, in the language now set.
        QCommandLineParser again;
        again.addOptions(toolOptions());
        // Parses the same arguments with the same options, so it fails in the same way; only the
        // language of the message can differ.
        again.parse(arguments);
        return usageError(command, again.errorText());
    }
    // Comes before the checks of command and operands, so that "tessera store --help" shows the
    // group's help instead of asking for an action. Without a recognised command the tool's help
    // is shown.
    if (parser.isSet(QStringLiteral("help"))) {
        writeOut(command ? commandHelp(commands, *command) : toolHelp(commands));
        return ExitSuccess;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        writeOut(QCoreApplication::applicationName() % QLatin1Char(' ')
                 % QCoreApplication::applicationVersion() % QLatin1Char('\n'));
        return ExitSuccess;
    }
    // Separate from the unknown command below, whose message needs a first argument to name.
    if (positional.isEmpty())
        return usageError(nullptr, ToolTexts::translate("UsageError", "no command given"));
    if (!command)
        return usageError(
                nullptr,
                ToolTexts::translate("UsageError", "unknown command \"%1\"").arg(positional.first()));
    // findCommand() prefers the longest match, so ending at the group means that no action
    // followed or that the next word is none of its actions. A group itself is never run.
    if (command->isGroup()) {
        QStringList actions;
        for (const Command *action : actionsOf(commands, *command))
            actions.append(nameWords(*action).constLast());
        // takeLast() needs a list that is not empty. The last action is split off for the
        // sentence: with add, list and export it reads "add, list or export".
        const QString last = actions.isEmpty() ? QString() : actions.takeLast();
        if (positional.size() == 1)
            return usageError(command,
                              ToolTexts::translate("UsageError", "%1 needs an action: %2 or %3")
                                      .arg(command->name, actions.join(QLatin1String(", ")), last));
        return usageError(command,
                          ToolTexts::translate("UsageError", "unknown %1 action \"%2\"")
                                  .arg(command->name, positional.at(1)));
    }

    for (const QCommandLineOption &option : toolOptions()) {
        const QString name = longName(option);
        // isSet() is false for an option that has only its default value, so the default of
        // --ratio does not count as given to a command that has no such option.
        if (parser.isSet(name) && !command->options.contains(name) && !commonOptions.contains(name))
            return usageError(
                    command,
                    ToolTexts::translate("UsageError", "%1 has no option --%2").arg(command->name, name));
    }
    // Drops as many words as the command's name has: after "store add" the operands start at the
    // third argument. CommandLine::operands() cuts in the same way, so the counts checked here are
    // those the command sees.
    const QStringList operands = positional.mid(nameWords(*command).size());
    const int operandCount = int(operands.size());
    if (operandCount < command->minOperands)
        return usageError(command,
                          ToolTexts::translate("UsageError", "%1 needs %2")
                                  .arg(command->name, helpText(command->missingOperands)));
    // A negative maximum means that the command takes any number of operands.
    if (command->maxOperands >= 0 && operandCount > command->maxOperands)
        return usageError(
                command,
                ToolTexts::translate("UsageError", "too many arguments for %1").arg(command->name));
    // The first read would consume the input and leave nothing for a second one.
    if (operands.count(standardInputName) > 1)
        return usageError(command,
                          ToolTexts::translate("UsageError", "standard input (-) can be read only once"));

    // Without --ratio the parser returns the option's default "1", so this check passes for
    // commands that do not know the option, and the ratio is always set.
    const QString ratioText = parser.value(QStringLiteral("ratio"));
    bool isNumber = false;
    const unsigned int ratio = ratioText.toUInt(&isNumber, 10);
    // toUInt() would accept "+2" and " 2"; a ratio is plain digits.
    if (!isNumber || ratioText.isEmpty() || !ratioText.at(0).isDigit() || ratio < 1 || ratio > maxRatio)
        return usageError(
                command,
                ToolTexts::translate("UsageError", "--ratio wants 1, 2 or 3, not \"%1\"").arg(ratioText));

    // Left until here, so that a mistake in the command, its options or its operands is reported
    // first.
    if (!languageKnown)
        return usageError(
                command,
                ToolTexts::translate("UsageError", "unknown language tag \"%1\"").arg(language));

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
    // The words of the command's name are positional arguments too and are cut off: "store add
    // a.pkpass" leaves "a.pkpass".
    return m_parser.positionalArguments().mid(nameWords(m_command).size());
}

bool CommandLine::isSet(const QString &option) const
{
    return m_parser.isSet(option);
}

QString CommandLine::value(const QString &option) const
{
    // For an option given more than once this is the last value, and without it the option's
    // default, which is empty for those that declare none. Repeatable options such as --trust need
    // values() instead.
    return m_parser.value(option);
}

QStringList CommandLine::values(const QString &option) const
{
    return m_parser.values(option);
}

ExitStatus CommandLine::usageError(const QString &message) const
{
    // The leading colons are needed: without them the name would mean this member function and not
    // the one above that writes the message.
    return ::usageError(&m_command, message);
}

// argc is taken by reference because the application object keeps a reference to it, so it must
// stay alive as long as the application does.
int runTool(const QVector<Command> &commands, int &argc, char **argv)
{
    // Found before the application exists, because the command decides which kind is created. It
    // serves that choice alone; runCommandLine() looks the command up again from the properly
    // decoded arguments.
    const Command *command = findCommand(commands, commandToRun(argc, argv));
    std::unique_ptr<QCoreApplication> application;
    if (command && command->needsGuiApplication) {
        // Drawing needs fonts, not a screen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // The platform is chosen while this object is constructed, so the variable has to be set
        // before it. A value set by the user is left as it is.
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        // Used for the help, the version and unknown commands too, where command is null, so that
        // they start without the GUI part.
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    // The --version output in runCommandLine() is put together from this name and the version
    // below.
    QCoreApplication::setApplicationName(QStringLiteral("tessera"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSERA_TOOL_VERSION));
    installMessageFilter();
    // Qt's texts (the parser's errors, messages of Qt's classes) in the user's language, then
    // in that of --lang.
    Programs::QtTranslation qtTranslation;
    // Declared after the application, the translation is destroyed before it. It is installed
    // before the command line is parsed, so that errors found before --lang is applied are in the
    // user's language.
    qtTranslation.install();
    // Taken from the application rather than from argv, as it decodes the arguments by the locale
    // and has removed the options that Qt handles itself.
    return runCommandLine(commands, QCoreApplication::arguments(), qtTranslation);
}
