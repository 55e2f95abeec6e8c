// SPDX-License-Identifier: MIT
#ifndef TESSERA_NETWORK_SERVICEURLS_P_H
#define TESSERA_NETWORK_SERVICEURLS_P_H

#include <QString>
#include <QUrl>

namespace Tessera {

/**
 * The addresses of the web service's endpoints under a pass's "webServiceURL". Every path
 * segment taken from a pass or a caller (type, serial number, device) is percent-encoded
 * whole, so that a "/", "?", "#" or ".." in it stays inside its segment.
 */
namespace ServiceUrls {

/**
 * Whether @p segment can be a path segment of its own: not empty, and not "." or "..", which
 * a server would read as a step in the path however they are encoded.
 */
bool isUsableSegment(const QString &segment);

/** The webServiceURL without query, fragment or user info: what the endpoints go under. */
QUrl base(const QUrl &webServiceUrl);
/** v1/passes/{passTypeIdentifier}/{serialNumber} */
QUrl pass(const QUrl &webServiceUrl, const QString &passTypeIdentifier, const QString &serialNumber);
/** v1/devices/{device}/registrations/{passTypeIdentifier}/{serialNumber} */
QUrl registration(const QUrl &webServiceUrl, const QString &deviceLibraryIdentifier,
                  const QString &passTypeIdentifier, const QString &serialNumber);
/** v1/devices/{device}/registrations/{passTypeIdentifier}?passesUpdatedSince={tag} */
QUrl registrations(const QUrl &webServiceUrl, const QString &deviceLibraryIdentifier,
                   const QString &passTypeIdentifier, const QString &passesUpdatedSince);
/** v1/log */
QUrl log(const QUrl &webServiceUrl);

} // namespace ServiceUrls
} // namespace Tessera

#endif
