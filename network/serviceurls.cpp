// SPDX-License-Identifier: MIT
#include "serviceurls_p.h"

#include <QByteArray>
#include <QStringList>

#include <initializer_list>

namespace Tessera {
namespace ServiceUrls {

namespace {

// The protocol's fixed path segments and query key, version 1.
const char versionSegment[] = "v1";
const char passesSegment[] = "passes";
const char devicesSegment[] = "devices";
const char registrationsSegment[] = "registrations";
const char logSegment[] = "log";
const char passesUpdatedSinceKey[] = "passesUpdatedSince";

// Other than ASCII is encoded by its UTF-8 bytes, so the result is plain ASCII and passes through
// Latin-1 unchanged. "a/b" becomes "a%2Fb".
QByteArray encoded(const QString &segment)
{
    // Everything but the unreserved characters: "/", "?", "#", "%" and ";" stay data.
    return QUrl::toPercentEncoding(segment);
}

// The base with the segments appended, each already percent-encoded.
QUrl withSegments(const QUrl &webServiceUrl, std::initializer_list<QByteArray> segments)
{
    QUrl url = base(webServiceUrl);
    // Taken in encoded form, so that a "%2F" in the base path does not turn into a separator.
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    // Each segment brings its own slash: "/api/" becomes "/api" and then "/api/v1/log". A path of
    // "/" alone becomes empty and starts again with the first segment.
    while (path.endsWith('/'))
        path.chop(1);
    for (const QByteArray &segment : segments)
        path += '/' + segment;
    // StrictMode takes the path as already encoded; the default mode would encode each "%" again
    // and make "a%2Fb" into "a%252Fb".
    url.setPath(QString::fromLatin1(path), QUrl::StrictMode);
    return url;
}

} // namespace

bool isUsableSegment(const QString &segment)
{
    // Dots are unreserved, so encoded() leaves them as they are. The address functions below do
    // not ask this themselves; their caller has to, before passing an identifier.
    return !segment.isEmpty() && segment != QLatin1String(".") && segment != QLatin1String("..");
}

QUrl base(const QUrl &webServiceUrl)
{
    return webServiceUrl.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

QUrl pass(const QUrl &webServiceUrl, const QString &passTypeIdentifier, const QString &serialNumber)
{
    // Only the identifiers need encoding: the fixed segments are plain letters and digits.
    return withSegments(
            webServiceUrl,
            { versionSegment, passesSegment, encoded(passTypeIdentifier), encoded(serialNumber) });
}

QUrl registration(const QUrl &webServiceUrl, const QString &deviceLibraryIdentifier,
                  const QString &passTypeIdentifier, const QString &serialNumber)
{
    return withSegments(webServiceUrl,
                        { versionSegment, devicesSegment, encoded(deviceLibraryIdentifier),
                          registrationsSegment, encoded(passTypeIdentifier), encoded(serialNumber) });
}

QUrl registrations(const QUrl &webServiceUrl, const QString &deviceLibraryIdentifier,
                   const QString &passTypeIdentifier, const QString &passesUpdatedSince)
{
    QUrl url = withSegments(webServiceUrl,
                            { versionSegment, devicesSegment, encoded(deviceLibraryIdentifier),
                              registrationsSegment, encoded(passTypeIdentifier) });
    // An empty tag leaves the query off altogether instead of sending a key without a value. A "&"
    // or "=" in the tag is encoded and stays part of it.
    if (!passesUpdatedSince.isEmpty())
        url.setQuery(QString::fromLatin1(QByteArray(passesUpdatedSinceKey) + '='
                                         + encoded(passesUpdatedSince)),
                     QUrl::StrictMode);
    return url;
}

QUrl log(const QUrl &webServiceUrl)
{
    return withSegments(webServiceUrl, { versionSegment, logSegment });
}

} // namespace ServiceUrls
} // namespace Tessera
