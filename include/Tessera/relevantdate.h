// SPDX-License-Identifier: MIT
#ifndef TESSERA_RELEVANTDATE_H
#define TESSERA_RELEVANTDATE_H

#include <Tessera/tessera_export.h>

#include <QDateTime>
#include <QMetaType>

#include <memory>

namespace Tessera {

class RelevantDatePrivate;

/**
 * One element of a pass's "relevantDates": a date when the pass becomes relevant, or an
 * interval from a start to an end. A cheap, implicitly shared value; dates that are absent
 * or not date texts as Field::value() reads them ("2024-10-09T17:00+01:00" is one,
 * "2024-10-09T17+01:00" and "2024-10-09 17:00" are not) read as invalid.
 * Field::dateTimeDisplayString() shows them as the fields show their dates.
 */
class TESSERA_EXPORT RelevantDate
{
    Q_GADGET
    Q_PROPERTY(QDateTime date READ date CONSTANT)
    Q_PROPERTY(QDateTime startDate READ startDate CONSTANT)
    Q_PROPERTY(QDateTime endDate READ endDate CONSTANT)

public:
    /** An element with no dates; not valid. */
    RelevantDate();
    /** An element giving the @p date when the pass becomes relevant; as a stored index rebuilds one. */
    explicit RelevantDate(const QDateTime &date);
    /** An element giving the interval from @p startDate to @p endDate; as a stored index rebuilds one. */
    RelevantDate(const QDateTime &startDate, const QDateTime &endDate);
    /** A copy that shares @p other's data. */
    RelevantDate(const RelevantDate &other);
    /** Takes @p other's data; @p other may then only be assigned to or destroyed. */
    RelevantDate(RelevantDate &&other) noexcept;
    ~RelevantDate();
    /** Shares @p other's data. */
    RelevantDate &operator=(const RelevantDate &other);
    /** Takes @p other's data. */
    RelevantDate &operator=(RelevantDate &&other) noexcept;
    /** Exchanges this element with @p other; never fails. */
    void swap(RelevantDate &other) noexcept { d.swap(other.d); }

    /**
     * Whether two elements give the same dates, as instants (the same time written with
     * another offset is the same date), whether read from pass.json or constructed.
     */
    bool operator==(const RelevantDate &other) const;
    /** Whether the elements differ. */
    bool operator!=(const RelevantDate &other) const { return !(*this == other); }

    /** Whether it gives a date, or both a start and an end (an end is required with a start). */
    bool isValid() const;

    /** The "date" when the pass becomes relevant, the interval being left to the viewer. */
    QDateTime date() const;
    /** The "startDate" of the relevance interval. */
    QDateTime startDate() const;
    /** The "endDate" of the relevance interval. */
    QDateTime endDate() const;

private:
    friend class RelevantDatePrivate;
    explicit RelevantDate(std::shared_ptr<const RelevantDatePrivate> data);

    std::shared_ptr<const RelevantDatePrivate> d;
};

/** Exchanges @p a and @p b. */
inline void swap(RelevantDate &a, RelevantDate &b) noexcept
{
    a.swap(b);
}

} // namespace Tessera

Q_DECLARE_TYPEINFO(Tessera::RelevantDate, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(Tessera::RelevantDate)

#endif
