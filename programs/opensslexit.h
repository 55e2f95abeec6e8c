// SPDX-License-Identifier: MIT
#ifndef TESSERA_PROGRAMS_OPENSSLEXIT_H
#define TESSERA_PROGRAMS_OPENSSLEXIT_H

namespace Programs {

/*
 * Keeps OpenSSL from tearing itself down when the process exits; call it first in main(),
 * before anything uses OpenSSL.
 *
 * QThread::wait() returns before the waited thread has run its thread-exit handlers, and
 * Qt Network's HTTP thread, which a program's last request leaves behind, runs OpenSSL's
 * there. When the program ends right after its last request, OpenSSL's exit-time cleanup
 * can come first and withdraw those handlers, and the thread's error queue and random
 * generators are never freed: a leak that LeakSanitizer reports under load. Without that
 * cleanup the thread frees its own state, and the process's goes with the process.
 */
void leaveOpenSslToProcessExit();

} // namespace Programs

#endif
