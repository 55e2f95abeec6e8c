// SPDX-License-Identifier: MIT
#ifndef TESSERA_PROGRAMS_COMMANDLINEANSWER_H
#define TESSERA_PROGRAMS_COMMANDLINEANSWER_H

#include <functional>

class QCommandLineParser;

namespace Programs {

// What answerCommandLine() returns when the program is to go on with its work.
constexpr int runProgram = -1;

/*
 * Parses the command line of a program whose work needs a display or more, and answers
 * --help, --version and a wrong command line without one: as in a terminal over SSH.
 *
 * @p addOptions adds the program's options and arguments to a parser, beside -h/--help and
 * -v/--version, which this adds. The answer is given with a QCoreApplication for its time
 * and Qt's catalogue installed (QtTranslation), so that the parser's errors and its help
 * lines are in the user's language; errors go to standard error after the application's
 * name. Returns 0 after help or the version, @p usageStatus after an error, else runProgram
 * with @p parser holding the command line. The application's name and version are set before.
 */
int answerCommandLine(QCommandLineParser &parser,
                      const std::function<void(QCommandLineParser &)> &addOptions, int &argc,
                      char **argv, int usageStatus);

} // namespace Programs

#endif
