// SPDX-License-Identifier: MIT
#ifndef TESSERA_NETWORK_ORIGINPOLICY_P_H
#define TESSERA_NETWORK_ORIGINPOLICY_P_H

#include <QString>
#include <QUrl>

namespace Tessera {

/**
 * Where a request may go: the service only over HTTPS (plain HTTP to a loopback address when
 * allowed), and a redirect only within the origin (scheme, host and port) of the pass's
 * webServiceURL, since the pass's token goes with every request there.
 */
namespace OriginPolicy {

/** What a service address is, as a place to send a pass's token. */
enum class ServiceVerdict {
    Allowed, ///< HTTPS, or plain HTTP to a loopback address when that is allowed.
    Insecure, ///< Any other scheme, or plain HTTP where it is not allowed.
    Unusable, ///< Not an absolute address with a host.
};

/** What a redirect's target is, seen from the service. */
enum class RedirectVerdict {
    Follow, ///< The service's own origin.
    PlainHttp, ///< HTTP from an HTTPS service.
    OtherOrigin, ///< Another scheme, host or port.
    Unusable, ///< No target, or not one that reads as an address.
};

/** Whether @p host is "localhost", an address in 127.0.0.0/8 or ::1. */
bool isLoopbackHost(const QString &host);
/** Whether @p url is somewhere to send a pass's requests. */
ServiceVerdict checkService(const QUrl &url, bool allowPlainHttpToLoopback);
/** Whether @p a and @p b have the same scheme, host and port (default ports filled in). */
bool sameOrigin(const QUrl &a, const QUrl &b);
/** Whether a redirect from the service at @p service to @p target may be followed. */
RedirectVerdict checkRedirect(const QUrl &service, const QUrl &target);

} // namespace OriginPolicy
} // namespace Tessera

#endif
