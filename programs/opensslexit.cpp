// SPDX-License-Identifier: MIT
#include "opensslexit.h"

#include <openssl/crypto.h>

namespace Programs {

void leaveOpenSslToProcessExit()
{
    // The flag counts only in OpenSSL's first initialisation, hence first in main().
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
}

} // namespace Programs
