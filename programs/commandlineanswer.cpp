// SPDX-License-Identifier: MIT
#include "commandlineanswer.h"

#include "qttranslation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace Programs {

int answerCommandLine(QCommandLineParser &parser,
                      const std::function<void(QCommandLineParser &)> &addOptions, int &argc,
                      char **argv, int usageStatus)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    addOptions(parser);
    const bool parsed = parser.parse(arguments);
    if (parsed && !parser.isSet(helpOption) && !parser.isSet(versionOption))
        return runProgram;

    // An application without a display: Qt 5's help takes the program's name from one, and
    // Qt's texts need one for their catalogue. The parser writes its texts (the lines of
    // -h and -v, some errors) as it is set up and parses: a second one, after the catalogue.
    const QCoreApplication application(argc, argv);
    QtTranslation qtTranslation;
    qtTranslation.install();
    QCommandLineParser answering;
    answering.addHelpOption();
    answering.addVersionOption();
    addOptions(answering);
    if (!answering.parse(arguments)) {
        const QString message = QCoreApplication::applicationName() + QLatin1String(": ")
                + answering.errorText() + QLatin1Char('\n');
        std::fputs(message.toLocal8Bit().constData(), stderr);
        return usageStatus;
    }
    const QString text = answering.isSet(helpOption) ? answering.helpText()
                                                     : QCoreApplication::applicationName()
                    + QLatin1Char(' ') + QCoreApplication::applicationVersion() + QLatin1Char('\n');
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return 0;
}

} // namespace Programs
