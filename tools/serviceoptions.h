// SPDX-License-Identifier: MIT
#ifndef TESSERA_TOOL_SERVICEOPTIONS_H
#define TESSERA_TOOL_SERVICEOPTIONS_H

#include "exitstatus.h"

#include <QEventLoop>
#include <QObject>

class CommandLine;

namespace Tessera {
class PassWebService;
}

/**
 * Applies the web-service options of update and store update to @p service: each --ca
 * file's certificate authorities, and --allow-http. ExitSuccess, or ExitUsage when a --ca
 * file cannot be read or holds no certificate (reported).
 */
ExitStatus applyServiceOptions(const CommandLine &commandLine, Tessera::PassWebService *service);

/**
 * Runs an event loop until @p sender emits the signal @p finished, unless @p done says it is
 * over already. Every request of the service ends within its timeouts, so this returns.
 */
template<typename Object, typename Signal>
void waitUntil(Object *sender, Signal finished, bool done)
{
    if (done)
        return;
    QEventLoop loop;
    QObject::connect(sender, finished, &loop, &QEventLoop::quit);
    loop.exec();
}

#endif
