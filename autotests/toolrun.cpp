// SPDX-License-Identifier: MIT
#include "toolrun.h"

#include <QProcess>
#include <QTemporaryDir>

namespace TesseraTest {

// Runs the built tool as a child process and hands back its exit code and captured output. Default
// options start from fixedEnvironment(), so a run differs from the caller's settings only where a
// test says so.
QString toolPath()
{
    return QStringLiteral(TESSERA_TOOL_PATH);
}

QProcessEnvironment fixedEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_TIME", "LANG", "QT_LOGGING_RULES", "TZ" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    // A login session's folder; without one, a GUI application complains on standard error.
    static const QTemporaryDir runtimeDir;
    // Both folders are static: runs in one test process share them, so data stored by one run is
    // there for the next.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
    static const QTemporaryDir dataDir;
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataDir.path());
    return environment;
}

ToolRun runTool(const QStringList &arguments, const RunOptions &options)
{
    ToolRun run;
    QProcess process;
    process.setProcessEnvironment(options.environment);
    if (!options.workingDirectory.isEmpty())
        process.setWorkingDirectory(options.workingDirectory);
    if (!options.standardInputFile.isEmpty())
        process.setStandardInputFile(options.standardInputFile);
    if (!options.standardOutputFile.isEmpty())
        process.setStandardOutputFile(options.standardOutputFile);
    // With launcher { "a", "b" } the command is: a b TOOL ARGUMENTS.
    if (options.launcher.isEmpty())
        process.start(toolPath(), arguments);
    else
        process.start(options.launcher.first(),
                      options.launcher.mid(1) + QStringList{ toolPath() } + arguments);
    if (!process.waitForStarted())
        return run;
    // Gives the tool end of file at once; a read from an open pipe would block until the timeout.
    if (options.standardInputFile.isEmpty())
        process.closeWriteChannel();
    // After a timeout, exitCode stays -1 and out and err stay empty.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    // A crash keeps its output but leaves exitCode at -1.
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

} // namespace TesseraTest
