// SPDX-License-Identifier: MIT
// tessera: shows what a pass package (.pkpass) holds, keeps passes in a store and asks their web
// services for new versions, through the libraries' public API.

#include "commandline.h"
#include "diffcommand.h"
#ifdef TESSERA_TOOL_HAS_CALENDAR
#include "icscommand.h"
#endif
#include "imagecommand.h"
#include "jsonexport.h"
#include "rendercommand.h"
#include "showpasses.h"
#include "storecommand.h"
#include "summary.h"
#include "updatecommand.h"
#include "verifycommand.h"

#include <opensslexit.h>

namespace {

// Describes the tool's commands as a table and hands it to runTool() together with the program's
// arguments. Each entry joins a command's name to its operand limits, the options it takes, its
// help text and the function that carries it out, so a new command needs an entry as well as a
// handler. The handlers come from the included headers, except those of show and json: these stand
// here because each is just a call of showPasses() with a callback that turns one pass into a
// PassReport. The table is built once, in main(), and nothing here keeps state between calls.
ExitStatus runShow(const CommandLine &commandLine)
{
    // The format and the callback belong together: Text goes with report.text here, as Json goes
    // with report.json in runJson(). Change one and the other has to follow. The operands are
    // passed on whole; no file is opened at this level.
    return showPasses(commandLine.operands(), ReportFormat::Text, [](const Tessera::Pass &pass) {
        PassReport report;
        report.text = passSummary(pass);
        return report;
    });
}

// passToJson() walks the properties of the pass's class, starting after those of QObject, so a
// property added to Tessera::Pass turns up in this output under its own name with no change here.
// Renaming a property likewise renames a key that scripts may read. The one property skipped by
// name is authenticationToken.
ExitStatus runJson(const CommandLine &commandLine)
{
    return showPasses(commandLine.operands(), ReportFormat::Json, [](const Tessera::Pass &pass) {
        PassReport report;
        // A property without a usable value, such as an invalid date-time, is written as null and
        // not dropped, so passes of the same class have the same top-level keys.
        report.json = passToJson(pass);
        return report;
    });
}

// A text of the table as written: marked for lupdate, translated when the help or a usage error
// shows it (commandline.cpp), after --lang.
QString marked(const char *english)
{
    // QT_TRANSLATE_NOOP expands to its second argument, so what arrives here is the plain English
    // literal; the context "ToolHelp" is seen by lupdate alone and is not kept in the result. Qt
    // finds a translation by its source text, so the string has to stay exactly as marked, line
    // feeds included, until it is looked up.
    return QString::fromUtf8(english);
}

// The commands in the order the help lists them.
QVector<Command> toolCommands()
{
    // Words for the operands a command requires. The entries that need at least one operand have
    // such a text; those with a minimum of 0 (store, store list, store relevant, store update)
    // leave it empty.
    const QString file = marked(QT_TRANSLATE_NOOP("ToolHelp", "a file"));
    // For store show, store export and store remove, whose operand is a number the store gave and
    // not a file. The ID of store update is optional, so that entry does without this text.
    const QString id = marked(QT_TRANSLATE_NOOP("ToolHelp", "a pass number (ID)"));
    // The same word in two roles: this one begins the names of the store commands, as in "store
    // add", while storeOption is the option --store. They are kept apart so that renaming the
    // option leaves the command names alone.
    const QString store = QStringLiteral("store");
    const QString storeOption = QStringLiteral("store");
    // The entries are filled in by position: name, operands as the help shows them, least and
    // greatest number of operands, the operands in words, options, help text, a flag, handler. The
    // limits have to agree with the syntax: "FILE NAME -o OUT" has 2 and 2, "[ID]" has 0 and 1,
    // and "FILE..." has 1 and -1, where -1 sets no upper limit. Handlers build on them:
    // runRender() takes operand 0 without checking that there is one. The flag is true for render
    // alone, which needs a QGuiApplication. Plain "store" has a null handler, since its actions
    // are entries of their own.
    return {
        { QStringLiteral("show"),
          QStringLiteral("FILE..."),
          1,
          -1,
          file,
          {},
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "A summary of each pass for a person to read;\n"
                                   "for a bundle (.pkpasses), of each of its passes.")),
          false,
          runShow },
        { QStringLiteral("json"),
          QStringLiteral("FILE..."),
          1,
          -1,
          file,
          {},
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "Each pass's properties as a JSON object; for a\n"
                                   "bundle {\"passes\": [...], \"failures\": [...]};\n"
                                   "for several files one array of those.")),
          false,
          runJson },
        { QStringLiteral("image"),
          QStringLiteral("FILE NAME -o OUT"),
          2,
          2,
          marked(QT_TRANSLATE_NOOP("ToolHelp", "a file and an image name")),
          { QStringLiteral("ratio"), QStringLiteral("output") },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "Writes the image NAME (icon, logo, strip,\n"
                                   "background, footer or thumbnail) that the pass\n"
                                   "chooses for the device pixel ratio.")),
          false,
          runImage },
        { QStringLiteral("render"),
          QStringLiteral("FILE -o OUT"),
          1,
          1,
          file,
          { QStringLiteral("back"), QStringLiteral("ratio"), QStringLiteral("output") },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "Draws the card: OUT.png (or -) the front, or\n"
                                   "with --back the back; OUT.pdf both sides on\n"
                                   "one page.")),
          true,
          runRender },
        { QStringLiteral("verify"),
          QStringLiteral("FILE..."),
          1,
          -1,
          file,
          { QStringLiteral("trust"), QStringLiteral("json") },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "Whether each pass is authentic: its manifest,\n"
                                   "its signature and the signer's certificates.")),
          false,
          runVerify },
        { QStringLiteral("diff"),
          QStringLiteral("OLD NEW"),
          2,
          2,
          marked(QT_TRANSLATE_NOOP("ToolHelp", "two files")),
          { QStringLiteral("json") },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "What changed from the pass OLD to the pass NEW:\n"
                                   "field values, with the notifications a wallet\n"
                                   "shows, fields added, removed or moved, dates,\n"
                                   "voided, locations and barcode messages. Exits\n"
                                   "with 0 when both opened, changed or not.")),
          false,
          runDiff },
#ifdef TESSERA_TOOL_HAS_CALENDAR
        { QStringLiteral("ics"),
          QStringLiteral("FILE [-o OUT]"),
          1,
          1,
          file,
          { QStringLiteral("output") },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "The pass's events as iCalendar (.ics): its event,\n"
                                   "its journey or its relevant dates, to standard\n"
                                   "output or written whole to OUT. Exits with 1\n"
                                   "when the pass gives no date.")),
          false,
          runIcs },
#endif
        { QStringLiteral("update"),
          QStringLiteral("FILE [-o NEW]"),
          1,
          1,
          file,
          { QStringLiteral("output"), QStringLiteral("ca"), QStringLiteral("trust"),
            QStringLiteral("allow-http"), QStringLiteral("json") },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "Asks the pass's web service for its latest\n"
                                   "version: not modified, or updated with what\n"
                                   "changed, the new package written whole to NEW\n"
                                   "(nothing without -o). Exits with 1 when the\n"
                                   "service fails or its package is refused.")),
          false,
          runUpdate },
        // The actions on the store: none draws, none needs more than a core application.
        { store,
          QStringLiteral("ACTION ..."),
          0,
          -1,
          QString(),
          {},
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "The passes kept in a store: the shared store of\n"
                                   "Tessera's programs, or the folder of --store.")),
          false,
          nullptr },
        { store + QLatin1String(" add"),
          QStringLiteral("FILE..."),
          1,
          -1,
          file,
          { storeOption },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "Adds each pass, or each pass of a bundle: one\n"
                                   "line each, added, replaced, unchanged or\n"
                                   "refused, with its ID or the reason.")),
          false,
          runStoreAdd },
        { store + QLatin1String(" list"),
          QString(),
          0,
          0,
          QString(),
          { storeOption, QStringLiteral("json") },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "The passes in the store's order: ID, style,\n"
                                   "organisation, description, relevant date, and\n"
                                   "expired, voided or not authentic.")),
          false,
          runStoreList },
        { store + QLatin1String(" show"),
          QStringLiteral("ID"),
          1,
          1,
          id,
          { storeOption },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "What the store keeps of the pass, then the pass\n"
                                   "as show writes it.")),
          false,
          runStoreShow },
        { store + QLatin1String(" export"),
          QStringLiteral("ID -o FILE"),
          1,
          1,
          id,
          { storeOption, QStringLiteral("output") },
          marked(QT_TRANSLATE_NOOP("ToolHelp", "Writes the package exactly as it was added.")),
          false,
          runStoreExport },
        { store + QLatin1String(" remove"),
          QStringLiteral("ID"),
          1,
          1,
          id,
          { storeOption },
          marked(QT_TRANSLATE_NOOP("ToolHelp", "Removes the pass, with its previous version.")),
          false,
          runStoreRemove },
        { store + QLatin1String(" relevant"),
          QString(),
          0,
          0,
          QString(),
          { storeOption, QStringLiteral("at"), QStringLiteral("near") },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "The passes to suggest now (or --at) and here\n"
                                   "(--near), the most pressing first: why, the\n"
                                   "date or distance, the relevant text.")),
          false,
          runStoreRelevant },
        { store + QLatin1String(" update"),
          QStringLiteral("[ID]"),
          0,
          1,
          QString(),
          { storeOption, QStringLiteral("ca"), QStringLiteral("allow-http"), QStringLiteral("json") },
          marked(QT_TRANSLATE_NOOP("ToolHelp",
                                   "Asks the web service of the pass ID, or of\n"
                                   "each updatable pass, for its latest version and\n"
                                   "stores it: one line each, updated with its\n"
                                   "notifications, not modified, failed or skipped\n"
                                   "with the reason.")),
          false,
          runStoreUpdate },
    };
}

} // namespace

int main(int argc, char **argv)
{
    // Has to stay ahead of runTool(), because the commands that check signatures or ask a web
    // service run inside that call.
    Programs::leaveOpenSslToProcessExit();
    // The table is a temporary that lives until runTool() has returned, so it stays valid for the
    // whole run of a command. The value returned becomes the exit status of the process.
    return runTool(toolCommands(), argc, argv);
}
