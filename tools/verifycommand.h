#ifndef TESSERA_TOOL_VERIFYCOMMAND_H
#define TESSERA_TOOL_VERIFYCOMMAND_H

#include <QString>
#include <QStringList>

namespace Tessera {
class Pass;
}

// The exit status of verify for a pass that was checked and is not authentic.
constexpr int ExitNotAuthentic = 3;

struct VerifyRequest
{
    QStringList trustFiles; // certificates to trust beside the built-in authority, PEM or DER
    bool json = false;
};

/** Verifies @p pass and writes the verdict and its reasons; returns the exit status. */
int verifyPass(const Tessera::Pass &pass, const VerifyRequest &request);

/** One line for the summary: "yes", or "no: " and the first reason. */
QString authenticityText(const Tessera::Pass &pass);

#endif
