// SPDX-License-Identifier: MIT
#ifndef TESSERA_LOCALEFORMAT_P_H
#define TESSERA_LOCALEFORMAT_P_H

// What the number and date formatters share: the ICU name of a QLocale, the conversion of
// ICU's UTF-16 buffers to QString, and a small per-thread cache of opened formatters.

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <unicode/utypes.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace Tessera {

/**
 * The ICU locale ID of @p locale, from its BCP 47 name ("de-CH" gives "de_CH"); en_US_POSIX for
 * Qt's C locale and for a name ICU cannot read.
 */
QByteArray icuLocaleId(const QLocale &locale);

// A formatted text is a line of a pass; ICU is asked again with a larger buffer up to this,
// which also bounds a spelled-out number or a long date.
constexpr int maxFormattedLength = 4096;

/**
 * Runs @p format(buffer, capacity, &status), ICU's preflighting convention, and returns what
 * it wrote; empty when ICU fails or the text would exceed maxFormattedLength.
 */
template<typename Format>
QString formatWithIcu(Format format)
{
    UChar buffer[256];
    UErrorCode status = U_ZERO_ERROR;
    const int length = format(buffer, int(sizeof buffer / sizeof *buffer), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && length > 0 && length <= maxFormattedLength) {
        QString text(length, Qt::Uninitialized);
        status = U_ZERO_ERROR;
        const int written = format(reinterpret_cast<UChar *>(text.data()), length, &status);
        return U_FAILURE(status) ? QString() : text.left(written);
    }
    // A warning (no room for the terminator) is not a failure.
    return U_FAILURE(status) ? QString() : QString(reinterpret_cast<const QChar *>(buffer), length);
}

/**
 * Formatters of one kind opened by this thread, by the settings they were opened with.
 * Opening one costs far more than using it, and a formatter may be used by one thread only.
 */
template<typename Handle, void (*close)(Handle *)>
class FormatterCache
{
public:
    // Settings seen in practice are a handful; hostile passes cycling through currency
    // codes or zones only empty the cache more often.
    static constexpr size_t maxEntries = 32;

    /** The formatter opened for @p key, opening it with @p open on first use; may be null. */
    template<typename Open>
    Handle *get(const std::string &key, Open open)
    {
        const auto found = m_formatters.find(key);
        if (found != m_formatters.end())
            return found->second.get();
        if (m_formatters.size() >= maxEntries)
            m_formatters.clear();
        Handle *handle = open();
        if (!handle)
            return nullptr;
        m_formatters.emplace(key, Owned(handle));
        return handle;
    }

private:
    struct Closer
    {
        void operator()(Handle *handle) const { close(handle); }
    };
    using Owned = std::unique_ptr<Handle, Closer>;
    std::unordered_map<std::string, Owned> m_formatters;
};

} // namespace Tessera

#endif
