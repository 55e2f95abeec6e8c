// SPDX-License-Identifier: MIT
#ifndef TESSERA_PACKAGEDIGEST_P_H
#define TESSERA_PACKAGEDIGEST_P_H

#include <QByteArray>

namespace Tessera {

namespace PackageDigest {

// The SHA-256 of a package's bytes (32 bytes), which tells an unchanged package from a new
// one; computed with OpenSSL, several times faster than QCryptographicHash on large packages.
QByteArray sha256(const QByteArray &package);

} // namespace PackageDigest

} // namespace Tessera

#endif
