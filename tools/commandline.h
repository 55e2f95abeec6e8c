// SPDX-License-Identifier: MIT
#ifndef TESSERA_TOOL_COMMANDLINE_H
#define TESSERA_TOOL_COMMANDLINE_H

#include "exitstatus.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QVector>

class CommandLine;

/**
 * A command of the tool, one row of the table from which the parsing, the help and the usage
 * errors of every command come.
 *
 * A group of commands ("store") is a row without a run function, followed by the rows of its
 * actions, each named with the group's word first ("store add"); the group's help lists them.
 */
struct Command
{
    QString name; // as typed: "show", or "store add" for an action of a group
    QString operands; // for the usage line and the help: "FILE NAME -o OUT"
    int minOperands;
    int maxOperands; // -1: any number
    QString missingOperands; // what an error says it needs: "a file"
    QStringList options; // the long names of its own options, beside those of every command
    QString summary; // for the help, its lines broken with \n
    bool needsGuiApplication; // drawing needs fonts, and fonts a QGuiApplication
    ExitStatus (*run)(const CommandLine &commandLine); // null for a group

    /** Whether the row stands for a group of actions rather than a command that runs. */
    bool isGroup() const { return run == nullptr; }
};

/** A command line that parsed, as the command's function gets it. */
class CommandLine
{
public:
    CommandLine(const Command &command, const QCommandLineParser &parser, unsigned int ratio);

    /** The arguments after the command's name (after the action's, for an action). */
    QStringList operands() const;
    /** Whether the option of the long name @p option was given. */
    bool isSet(const QString &option) const;
    /** The value of @p option, its default when it was not given. */
    QString value(const QString &option) const;
    /** Every value of a repeated @p option, in order. */
    QStringList values(const QString &option) const;
    /** --ratio, checked to be within the range every command accepts. */
    unsigned int ratio() const { return m_ratio; }

    /** Reports a wrong command line, with where the command's help is; returns ExitUsage. */
    ExitStatus usageError(const QString &message) const;

private:
    const Command &m_command;
    const QCommandLineParser &m_parser;
    unsigned int m_ratio;
};

/**
 * Runs the tool: creates the application that the command needs, parses its command line
 * against @p commands, answers --help, --version and usage errors, and runs the command.
 * Returns the exit status.
 */
int runTool(const QVector<Command> &commands, int &argc, char **argv);

#endif
