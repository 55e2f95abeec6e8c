// SPDX-License-Identifier: MIT
#include "serviceoptions.h"

#include "commandline.h"
#include "output.h"

#include <Tessera/passwebservice.h>

#include <QFile>
#include <QStringBuilder>

ExitStatus applyServiceOptions(const CommandLine &commandLine, Tessera::PassWebService *service)
{
    for (const QString &fileName : commandLine.values(QStringLiteral("ca"))) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return commandLine.usageError(QLatin1String("--ca: cannot read ")
                                          % printable(fileName, LineBreaks::Replace)
                                          % QLatin1String(": ") % file.errorString());
        if (!service->addCaCertificates(file.readAll()))
            return commandLine.usageError(QLatin1String("--ca: ")
                                          % printable(fileName, LineBreaks::Replace)
                                          % QLatin1String(" holds no PEM certificate"));
    }
    service->setAllowPlainHttpToLoopback(commandLine.isSet(QStringLiteral("allow-http")));
    return ExitSuccess;
}
