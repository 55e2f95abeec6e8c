// SPDX-License-Identifier: MIT
#include "format/dateformat_p.h"

#include "format/localeformat_p.h"

#include <QTimeZone>

#include <unicode/ucal.h>
#include <unicode/udat.h>
#include <unicode/udisplaycontext.h>
#include <unicode/ureldatefmt.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>

namespace Tessera {

namespace {

// Dates further from today than this are shown absolutely: "in 40 days" says less than the
// date itself.
constexpr qint64 maxRelativeDays = 6;

std::mutex referenceMutex;
QDateTime referenceOverride; // guarded by referenceMutex

UDateFormatStyle icuStyle(DateFormatStyle style)
{
    switch (style) {
    case DateFormatStyle::Short:
        return UDAT_SHORT;
    case DateFormatStyle::Medium:
        return UDAT_MEDIUM;
    case DateFormatStyle::Long:
        return UDAT_LONG;
    case DateFormatStyle::Full:
        return UDAT_FULL;
    case DateFormatStyle::Omitted:
    case DateFormatStyle::Default:
        break;
    }
    return UDAT_NONE;
}

// Zone fields (z, Z, O, v, V, X, x) and the space before them, outside quoted literals: a
// date shown as written has no zone to name.
QString withoutZone(const QString &pattern)
{
    static const QLatin1String zoneLetters("zZOvVXx");
    auto isSpace = [](QChar c) {
        return c == QLatin1Char(' ') || c == QChar(0x00a0) || c == QChar(0x202f);
    };
    QString result;
    result.reserve(pattern.size());
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || !zoneLetters.contains(c)) {
            result.append(c);
            continue;
        }
        while (i + 1 < pattern.size() && pattern.at(i + 1) == c)
            ++i;
        while (!result.isEmpty() && isSpace(result.back()))
            result.chop(1);
        if (result.isEmpty()) {
            while (i + 1 < pattern.size() && isSpace(pattern.at(i + 1)))
                ++i;
        }
    }
    return result;
}

// A fixed zone of @p offsetSeconds east of UTC, in ICU's custom form ("GMT-08:00").
QString offsetZoneId(int offsetSeconds)
{
    const int minutes = std::abs(offsetSeconds) / 60;
    return QStringLiteral("GMT%1%2:%3")
            .arg(offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
            .arg(minutes / 60, 2, 10, QLatin1Char('0'))
            .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The system's zone is asked again after this long, or at once when TZ changes: asking on
// every date shown costs more than the formatting, and a zone changes rarely.
constexpr std::chrono::seconds systemZoneRecheckInterval(60);

// The system zone's name when ICU knows it, else empty; cached for every thread.
QString systemZoneIcuId()
{
    static std::mutex mutex;
    static bool checked = false;
    static std::chrono::steady_clock::time_point checkedAt;
    static QByteArray checkedTzVariable;
    static QString zoneId;

    const QByteArray tzVariable = qgetenv("TZ");
    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard<std::mutex> lock(mutex);
    if (checked && tzVariable == checkedTzVariable && now - checkedAt < systemZoneRecheckInterval)
        return zoneId;
    checked = true;
    checkedAt = now;
    checkedTzVariable = tzVariable;
    zoneId.clear();
    const QString systemId = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    if (!systemId.isEmpty()) {
        UChar canonical[128];
        UBool isSystemId = false;
        UErrorCode status = U_ZERO_ERROR;
        ucal_getCanonicalTimeZoneID(reinterpret_cast<const UChar *>(systemId.utf16()),
                                    int32_t(systemId.size()), canonical, 128, &isSystemId, &status);
        if (U_SUCCESS(status) && isSystemId)
            zoneId = systemId;
    }
    return zoneId;
}

// The ICU name of the zone QDateTime::toLocalTime() converts to, so that long and full times
// name it; its offset at @p local when ICU does not know the system's name.
QString localZoneId(const QDateTime &local)
{
    const QString systemId = systemZoneIcuId();
    return systemId.isEmpty() ? offsetZoneId(local.offsetFromUtc()) : systemId;
}

UDateFormat *openDateFormat(UDateFormatStyle timeStyle, UDateFormatStyle dateStyle,
                            const QByteArray &localeId, const QString &zoneId, bool stripZone)
{
    UErrorCode status = U_ZERO_ERROR;
    UDateFormat *format = udat_open(timeStyle, dateStyle, localeId.constData(),
                                    reinterpret_cast<const UChar *>(zoneId.utf16()),
                                    int32_t(zoneId.size()), nullptr, 0, &status);
    if (U_FAILURE(status))
        return nullptr;
    if (stripZone) {
        const QString pattern = formatWithIcu([&](UChar *buffer, int32_t capacity, UErrorCode *error) {
            return udat_toPattern(format, false, buffer, capacity, error);
        });
        const QString stripped = withoutZone(pattern);
        if (stripped != pattern)
            udat_applyPattern(format, false, reinterpret_cast<const UChar *>(stripped.utf16()),
                              int32_t(stripped.size()));
    }
    return format;
}

UDateFormat *dateFormat(UDateFormatStyle timeStyle, UDateFormatStyle dateStyle,
                        const QByteArray &localeId, const QString &zoneId, bool stripZone)
{
    thread_local FormatterCache<UDateFormat, udat_close> formatters;
    std::string key = localeId.toStdString();
    key += '|';
    key += std::to_string(int(timeStyle));
    key += '|';
    key += std::to_string(int(dateStyle));
    key += stripZone ? "|s|" : "||";
    key += zoneId.toStdString();
    return formatters.get(
            key, [&] { return openDateFormat(timeStyle, dateStyle, localeId, zoneId, stripZone); });
}

URelativeDateTimeFormatter *relativeFormat(const QByteArray &localeId)
{
    thread_local FormatterCache<URelativeDateTimeFormatter, ureldatefmt_close> formatters;
    return formatters.get(localeId.toStdString(), [&]() -> URelativeDateTimeFormatter * {
        UErrorCode status = U_ZERO_ERROR;
        // Capitalised as a value standing on its own, where the language does that.
        URelativeDateTimeFormatter *format =
                ureldatefmt_open(localeId.constData(), nullptr, UDAT_STYLE_LONG,
                                 UDISPCTX_CAPITALIZATION_FOR_STANDALONE, &status);
        return U_SUCCESS(status) ? format : nullptr;
    });
}

QString formatInstant(UDateFormat *format, const QDateTime &dateTime)
{
    if (!format)
        return QString();
    const UDate instant = UDate(dateTime.toMSecsSinceEpoch());
    return formatWithIcu([&](UChar *buffer, int32_t capacity, UErrorCode *status) {
        return udat_format(format, instant, buffer, capacity, nullptr, status);
    });
}

} // namespace

QDateTime referenceDateTime()
{
    {
        const std::lock_guard<std::mutex> lock(referenceMutex);
        if (referenceOverride.isValid())
            return referenceOverride;
    }
    return QDateTime::currentDateTime();
}

void setReferenceDateTimeForTesting(const QDateTime &now)
{
    const std::lock_guard<std::mutex> lock(referenceMutex);
    referenceOverride = now;
}

QString formatDateTime(const QDateTime &dateTime, const DateDisplay &display, const QLocale &locale)
{
    if (!dateTime.isValid())
        return QString();
    DateFormatStyle dateStyle = display.dateStyle;
    DateFormatStyle timeStyle = display.timeStyle;
    // One style given: the other part is left out, unless the one given leaves its own part
    // out, when the other is short. Neither, or both left out: both, short.
    if (dateStyle == DateFormatStyle::Default && timeStyle != DateFormatStyle::Default)
        dateStyle = timeStyle == DateFormatStyle::Omitted ? DateFormatStyle::Short
                                                          : DateFormatStyle::Omitted;
    else if (timeStyle == DateFormatStyle::Default && dateStyle != DateFormatStyle::Default)
        timeStyle = dateStyle == DateFormatStyle::Omitted ? DateFormatStyle::Short
                                                          : DateFormatStyle::Omitted;
    if ((dateStyle == DateFormatStyle::Omitted || dateStyle == DateFormatStyle::Default)
        && (timeStyle == DateFormatStyle::Omitted || timeStyle == DateFormatStyle::Default)) {
        dateStyle = DateFormatStyle::Short;
        timeStyle = DateFormatStyle::Short;
    }

    // As written: in the zone of the written offset. Otherwise converted to local time.
    const QDateTime shown = display.ignoresTimeZone ? dateTime : dateTime.toLocalTime();
    const QString zoneId = display.ignoresTimeZone && dateTime.timeSpec() != Qt::LocalTime
            ? offsetZoneId(dateTime.offsetFromUtc())
            : localZoneId(dateTime.toLocalTime());
    const QByteArray localeId = icuLocaleId(locale);

    if (display.isRelative && dateStyle != DateFormatStyle::Omitted) {
        const qint64 days = referenceDateTime().toLocalTime().date().daysTo(shown.date());
        if (days >= -maxRelativeDays && days <= maxRelativeDays) {
            URelativeDateTimeFormatter *relative = relativeFormat(localeId);
            if (relative) {
                QString dayText =
                        formatWithIcu([&](UChar *buffer, int32_t capacity, UErrorCode *status) {
                            return ureldatefmt_format(relative, double(days), UDAT_REL_UNIT_DAY,
                                                      buffer, capacity, status);
                        });
                if (timeStyle == DateFormatStyle::Omitted)
                    return dayText;
                const QString timeText =
                        formatInstant(dateFormat(icuStyle(timeStyle), UDAT_NONE, localeId, zoneId,
                                                 display.ignoresTimeZone),
                                      dateTime);
                return formatWithIcu([&](UChar *buffer, int32_t capacity, UErrorCode *status) {
                    return ureldatefmt_combineDateAndTime(
                            relative, reinterpret_cast<const UChar *>(dayText.utf16()),
                            int32_t(dayText.size()), reinterpret_cast<const UChar *>(timeText.utf16()),
                            int32_t(timeText.size()), buffer, capacity, status);
                });
            }
        }
    }

    return formatInstant(dateFormat(icuStyle(timeStyle), icuStyle(dateStyle), localeId, zoneId,
                                    display.ignoresTimeZone),
                         dateTime);
}

} // namespace Tessera
