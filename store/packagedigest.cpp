// SPDX-License-Identifier: MIT
#include "packagedigest_p.h"

#include <QCryptographicHash>

#include <openssl/evp.h>

namespace Tessera {

namespace PackageDigest {

QByteArray sha256(const QByteArray &package)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(package.constData(), size_t(package.size()), digest, &size, EVP_sha256(), nullptr)
        == 1)
        return QByteArray(reinterpret_cast<const char *>(digest), int(size));
    // OpenSSL refuses only when it cannot allocate: the same digest, more slowly.
    return QCryptographicHash::hash(package, QCryptographicHash::Sha256);
}

} // namespace PackageDigest

} // namespace Tessera
