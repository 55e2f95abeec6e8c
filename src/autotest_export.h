#ifndef TESSERA_AUTOTEST_EXPORT_H
#define TESSERA_AUTOTEST_EXPORT_H

#include <Tessera/tessera_export.h>

// Internal classes are visible outside the library only in builds with the tests.
#ifdef TESSERA_WITH_AUTOTESTS
#define TESSERA_AUTOTEST_EXPORT TESSERA_EXPORT
#else
#define TESSERA_AUTOTEST_EXPORT
#endif

#endif
