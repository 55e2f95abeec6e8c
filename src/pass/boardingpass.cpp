// SPDX-License-Identifier: MIT
#include <Tessera/boardingpass.h>

#include "pass/pass_p.h"

namespace Tessera {

// Fixes the pass type of a boarding pass and maps the transit type text in its style object to an
// enum value.
BoardingPass::BoardingPass(QObject *parent)
    : Pass(Pass::BoardingPass, parent)
{
}

BoardingPass::~BoardingPass() = default;

BoardingPass::TransitType BoardingPass::transitType() const
{
    const QString transitType =
            PassPrivate::get(this)->passStructure().value(QLatin1String("transitType")).toString();
    if (transitType == QLatin1String("PKTransitTypeAir"))
        return Air;
    if (transitType == QLatin1String("PKTransitTypeBoat"))
        return Boat;
    if (transitType == QLatin1String("PKTransitTypeBus"))
        return Bus;
    if (transitType == QLatin1String("PKTransitTypeTrain"))
        return Train;
    // Text that is absent, not a string or unknown ends here, even if it differs only in case.
    return Generic;
}

} // namespace Tessera
