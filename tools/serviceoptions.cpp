// SPDX-License-Identifier: MIT
#include "serviceoptions.h"

#include "commandline.h"
#include "output.h"
#include "tooltexts.h"

#include <Tessera/passwebservice.h>

#include <QFile>
#include <QStringBuilder>

// Reads the --ca files in the order given and hands their bytes to the service, stopping with a
// usage error at the first that fails, and sets the plain-HTTP permission once the files have gone
// through.
ExitStatus applyServiceOptions(const CommandLine &commandLine, Tessera::PassWebService *service)
{
    for (const QString &fileName : commandLine.values(QStringLiteral("ca"))) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return commandLine.usageError(
                    ToolTexts::translate("UpdateCommand", "--ca: cannot read %1: %2")
                            .arg(printable(fileName, LineBreaks::Replace), file.errorString()));
        if (!service->addCaCertificates(file.readAll()))
            return commandLine.usageError(
                    ToolTexts::translate("UpdateCommand", "--ca: %1 holds no PEM certificate")
                            .arg(printable(fileName, LineBreaks::Replace)));
    }
    // Set in both cases, so leaving out --allow-http turns the permission off explicitly.
    service->setAllowPlainHttpToLoopback(commandLine.isSet(QStringLiteral("allow-http")));
    return ExitSuccess;
}
