// SPDX-License-Identifier: MIT
#ifndef TESSERA_TOOL_SHOWPASSES_H
#define TESSERA_TOOL_SHOWPASSES_H

#include "exitstatus.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace Tessera {
class Pass;
}

/** What a command makes of one pass. */
struct PassReport
{
    QString text; // for text output: the pass's section
    QJsonObject json; // for JSON output: the pass's object
    ExitStatus status = ExitSuccess;
};

enum class ReportFormat {
    Text,
    Json,
};

/**
 * Reports every pass of @p fileNames in order: the pass of a package, each pass of a bundle
 * (.pkpasses). A file that fails is reported on standard error and the others still shown.
 *
 * As text, each file's sections come under a line "==> FILE <==" when there are several
 * files, and each pass of a bundle under "Pass 1 of 3". As JSON, a package gives its pass's
 * object and a bundle {"passes": [...], "failures": [...]}; several files give one array of
 * those, in order, so that the output is always one JSON document.
 *
 * Returns the combined exit status of the files and their reports.
 */
ExitStatus showPasses(const QStringList &fileNames, ReportFormat format,
                      const std::function<PassReport(const Tessera::Pass &)> &report);

#endif
