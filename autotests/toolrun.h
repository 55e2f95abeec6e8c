// SPDX-License-Identifier: MIT
#ifndef TESSERA_TEST_TOOLRUN_H
#define TESSERA_TEST_TOOLRUN_H

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace TesseraTest {

/** The built tessera tool (TESSERA_TOOL_PATH of the test's build). */
QString toolPath();

/** What one run of the tool gave. */
struct ToolRun
{
    int exitCode = -1; // -1: did not start, crashed or hung
    QByteArray out;
    QByteArray err;

    // Every byte, NULs too: the QByteArray overload of fromUtf8() stops at a NUL on Qt 5 only.
    QString outText() const { return QString::fromUtf8(out.constData(), int(out.size())); }
    QString errText() const { return QString::fromUtf8(err.constData(), int(err.size())); }
};

/**
 * The caller's settings are not the test's: the tool sees the language and time zone that
 * the expected outputs were made in, unless a test asks for another, and a data folder of
 * the test's own (XDG_DATA_HOME), so that no run touches the user's shared pass store.
 */
QProcessEnvironment fixedEnvironment();

struct RunOptions
{
    QProcessEnvironment environment = fixedEnvironment();
    QString workingDirectory;
    QString standardInputFile; // empty: no input at all
    QString standardOutputFile; // empty: captured
    QStringList launcher; // a program and its arguments that start the tool, if any
};

/** Runs the tool with @p arguments and waits for it, at most a minute. */
ToolRun runTool(const QStringList &arguments, const RunOptions &options = RunOptions());

} // namespace TesseraTest

#endif
