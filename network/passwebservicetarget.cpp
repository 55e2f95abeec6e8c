// SPDX-License-Identifier: MIT
#include <Tessera/pass.h>
#include <Tessera/passwebservice.h>

namespace Tessera {

// Gathers from a pass the values that address its web service, and tells whether they suffice to
// ask that service for a new version.
PassWebServiceTarget PassWebServiceTarget::fromPass(const Pass &pass, bool authentic)
{
    PassWebServiceTarget target;
    target.webServiceUrl = pass.webServiceUrl();
    target.authenticationToken = pass.authenticationToken();
    target.passTypeIdentifier = pass.passTypeIdentifier();
    target.serialNumber = pass.serialNumber();
    target.teamIdentifier = pass.teamIdentifier();
    target.authentic = authentic;
    return target;
}

bool PassWebServiceTarget::isUpdatable() const
{
    // The team identifier is left out on purpose: no endpoint address holds it, and it matters
    // only when checkReplacement() compares a received package.
    return webServiceUrl.isValid() && !webServiceUrl.isEmpty() && !authenticationToken.isEmpty()
            && !passTypeIdentifier.isEmpty() && !serialNumber.isEmpty();
}

} // namespace Tessera
