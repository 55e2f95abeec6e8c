// SPDX-License-Identifier: MIT
// tessera: shows what a pass package (.pkpass) holds, through the library's public API.

#include "commandline.h"
#include "imagecommand.h"
#include "jsonexport.h"
#include "rendercommand.h"
#include "showpasses.h"
#include "summary.h"
#include "verifycommand.h"

namespace {

ExitStatus runShow(const CommandLine &commandLine)
{
    return showPasses(commandLine.operands(), ReportFormat::Text, [](const Tessera::Pass &pass) {
        PassReport report;
        report.text = passSummary(pass);
        return report;
    });
}

ExitStatus runJson(const CommandLine &commandLine)
{
    return showPasses(commandLine.operands(), ReportFormat::Json, [](const Tessera::Pass &pass) {
        PassReport report;
        report.json = passToJson(pass);
        return report;
    });
}

// The commands in the order the help lists them.
QVector<Command> toolCommands()
{
    const QString file = QStringLiteral("a file");
    return {
        { QStringLiteral("show"),
          QStringLiteral("FILE..."),
          1,
          -1,
          file,
          {},
          QStringLiteral("A summary of each pass for a person to read;\n"
                         "for a bundle (.pkpasses), of each of its passes."),
          false,
          runShow },
        { QStringLiteral("json"),
          QStringLiteral("FILE..."),
          1,
          -1,
          file,
          {},
          QStringLiteral("Each pass's properties as a JSON object; for a\n"
                         "bundle {\"passes\": [...], \"failures\": [...]};\n"
                         "for several files one array of those."),
          false,
          runJson },
        { QStringLiteral("image"),
          QStringLiteral("FILE NAME -o OUT"),
          2,
          2,
          QStringLiteral("a file and an image name"),
          { QStringLiteral("ratio"), QStringLiteral("output") },
          QStringLiteral("Writes the image NAME (icon, logo, strip,\n"
                         "background, footer or thumbnail) that the pass\n"
                         "chooses for the device pixel ratio."),
          false,
          runImage },
        { QStringLiteral("render"),
          QStringLiteral("FILE -o OUT"),
          1,
          1,
          file,
          { QStringLiteral("back"), QStringLiteral("ratio"), QStringLiteral("output") },
          QStringLiteral("Draws the card: OUT.png (or -) the front, or\n"
                         "with --back the back; OUT.pdf both sides on\n"
                         "one page."),
          true,
          runRender },
        { QStringLiteral("verify"),
          QStringLiteral("FILE..."),
          1,
          -1,
          file,
          { QStringLiteral("trust"), QStringLiteral("json") },
          QStringLiteral("Whether each pass is authentic: its manifest,\n"
                         "its signature and the signer's certificates."),
          false,
          runVerify },
    };
}

} // namespace

int main(int argc, char **argv)
{
    return runTool(toolCommands(), argc, argv);
}
