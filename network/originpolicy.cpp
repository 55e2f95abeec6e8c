// SPDX-License-Identifier: MIT
#include "originpolicy_p.h"

#include <QHostAddress>

namespace Tessera {
namespace OriginPolicy {

namespace {

// Sorts addresses into verdicts from their text alone, without a name lookup or stored state.
// checkService() judges the service's own address, while checkRedirect() compares a target with
// that service through sameOrigin(). Schemes are lower-cased before they reach this function,
// which matches lower case only.
int defaultPort(const QString &scheme)
{
    if (scheme == QLatin1String("https"))
        return 443;
    if (scheme == QLatin1String("http"))
        return 80;
    return -1;
}

bool isHttps(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

bool isHttp(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Only a literal address parses; any other host name gives a null address and is not loopback.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

ServiceVerdict checkService(const QUrl &url, bool allowPlainHttpToLoopback)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return ServiceVerdict::Unusable;
    if (isHttps(url))
        return ServiceVerdict::Allowed;
    if (isHttp(url) && allowPlainHttpToLoopback && isLoopbackHost(url.host()))
        return ServiceVerdict::Allowed;
    return ServiceVerdict::Insecure;
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    const QString scheme = a.scheme().toLower();
    // An HTTPS address without a port equals one with port 443, but not one with 8443.
    return scheme == b.scheme().toLower() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
            && a.port(defaultPort(scheme)) == b.port(defaultPort(scheme));
}

RedirectVerdict checkRedirect(const QUrl &service, const QUrl &target)
{
    if (!target.isValid() || target.isRelative() || target.host().isEmpty())
        return RedirectVerdict::Unusable;
    // Tested before the origin, so that a step down from HTTPS to HTTP gets its own verdict.
    if (isHttps(service) && !isHttps(target))
        return isHttp(target) ? RedirectVerdict::PlainHttp : RedirectVerdict::OtherOrigin;
    return sameOrigin(service, target) ? RedirectVerdict::Follow : RedirectVerdict::OtherOrigin;
}

} // namespace OriginPolicy
} // namespace Tessera
