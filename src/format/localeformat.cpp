// SPDX-License-Identifier: MIT
#include "format/localeformat_p.h"

#include <unicode/uloc.h>

namespace Tessera {

QByteArray icuLocaleId(const QLocale &locale)
{
    // Qt's C locale is untranslated English with no grouping: ICU's POSIX English.
    if (locale.language() == QLocale::C)
        return QByteArrayLiteral("en_US_POSIX");
    const QByteArray tag = locale.bcp47Name().toLatin1();
    char id[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
            uloc_forLanguageTag(tag.constData(), id, int32_t(sizeof id), nullptr, &status);
    if (U_FAILURE(status) || length <= 0 || length >= int32_t(sizeof id))
        return QByteArrayLiteral("en_US_POSIX"); // a name ICU cannot read
    return QByteArray(id, length);
}

} // namespace Tessera
