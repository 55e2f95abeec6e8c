#ifndef TESSERA_FIELD_H
#define TESSERA_FIELD_H

#include <Tessera/semantictags.h>
#include <Tessera/tessera_export.h>

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace Tessera {

class FieldPrivate;

/**
 * One labelled field of a pass: an element of one of its five field groups.
 *
 * A Field is a cheap, implicitly shared value. It shares its pass's translation catalogue,
 * so it answers the same after the pass is destroyed as while the pass lived.
 */
class TESSERA_EXPORT Field
{
    Q_GADGET
    Q_PROPERTY(QString key READ key CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QVariant value READ value CONSTANT)
    Q_PROPERTY(QString valueDisplayString READ valueDisplayString CONSTANT)
    Q_PROPERTY(QString changeMessage READ changeMessage CONSTANT)
    Q_PROPERTY(Qt::Alignment textAlignment READ textAlignment CONSTANT)
    Q_PROPERTY(QString currencyCode READ currencyCode CONSTANT)
    Q_PROPERTY(NumberStyle numberStyle READ numberStyle CONSTANT)
    Q_PROPERTY(DateStyle dateStyle READ dateStyle CONSTANT)
    Q_PROPERTY(DateStyle timeStyle READ timeStyle CONSTANT)
    Q_PROPERTY(bool ignoresTimeZone READ ignoresTimeZone CONSTANT)
    Q_PROPERTY(bool isRelative READ isRelative CONSTANT)
    Q_PROPERTY(int row READ row CONSTANT)
    Q_PROPERTY(QStringList dataDetectorTypes READ dataDetectorTypes CONSTANT)
    Q_PROPERTY(Tessera::SemanticTags semantics READ semantics CONSTANT)

public:
    /** The "numberStyle" of a numeric value. */
    enum NumberStyle {
        NoNumberStyle, ///< absent or not one of the styles below
        DecimalNumberStyle, ///< "PKNumberStyleDecimal"
        PercentNumberStyle, ///< "PKNumberStylePercent"
        ScientificNumberStyle, ///< "PKNumberStyleScientific"
        SpellOutNumberStyle, ///< "PKNumberStyleSpellOut"
    };
    Q_ENUM(NumberStyle)

    /** The "dateStyle" or "timeStyle" of a date value. */
    enum DateStyle {
        DefaultDateStyle, ///< absent or not one of the styles below
        NoDateStyle, ///< "PKDateStyleNone": that part is left out
        ShortDateStyle, ///< "PKDateStyleShort"
        MediumDateStyle, ///< "PKDateStyleMedium"
        LongDateStyle, ///< "PKDateStyleLong"
        FullDateStyle, ///< "PKDateStyleFull"
    };
    Q_ENUM(DateStyle)

    /** An invalid field, as Pass::field() gives for a key that no field has. */
    Field();
    /** A copy that shares @p other's data. */
    Field(const Field &other);
    /** Takes @p other's data; @p other may then only be assigned to or destroyed. */
    Field(Field &&other) noexcept;
    ~Field();
    /** Shares @p other's data. */
    Field &operator=(const Field &other);
    /** Takes @p other's data. */
    Field &operator=(Field &&other) noexcept;
    /** Exchanges this field with @p other; never fails. */
    void swap(Field &other) noexcept { d.swap(other.d); }

    /** Whether two fields hold the same element of pass.json, translated the same way. */
    bool operator==(const Field &other) const;
    /** Whether the fields differ. */
    bool operator!=(const Field &other) const { return !(*this == other); }

    /** Whether this field came from a pass; a default-constructed field is not valid. */
    bool isValid() const;

    /** The field's "key", unique within its pass. */
    QString key() const;
    /** The translated "label"; empty when the field has none. */
    QString label() const;
    /**
     * The value: a double for a JSON number, a QDateTime for an ISO 8601 text, otherwise the
     * translated text ("attributedValue" before "value"). Invalid for an invalid field.
     */
    QVariant value() const;
    /**
     * The value as text to show, in the default locale (QLocale()).
     *
     * A number is shown as an amount when currencyCode() is three letters (with the
     * currency's symbol and usual decimals; a code unknown to the locale data is shown as
     * the code), whatever numberStyle() says; otherwise in numberStyle(), and without one in
     * the locale's decimal form with up to 15 decimals.
     *
     * A date shows its date part in dateStyle() and its time part in timeStyle(); a part
     * whose style is NoDateStyle is left out. When only one of the two styles is given the
     * other part is left out; with neither (or both NoDateStyle) the short date and the short
     * time are shown. A date written with an offset is shown in the local time zone, unless
     * ignoresTimeZone(), when it is shown as written, without any zone name. isRelative()
     * replaces a date within six days of today by words ("tomorrow", "in 3 days"); a date
     * further away is shown in its date style.
     *
     * Other values are the translated text, trimmed.
     */
    QString valueDisplayString() const;
    /** The translated "changeMessage", with "%@" replaced by valueDisplayString(). */
    QString changeMessage() const;
    /** The "textAlignment", or the leading edge of the application's layout direction. */
    Qt::Alignment textAlignment() const;
    /** The "currencyCode" (ISO 4217) of a numeric value, as written; empty when absent. */
    QString currencyCode() const;
    /** The "numberStyle" of a numeric value. */
    NumberStyle numberStyle() const;
    /** The "dateStyle", the style of the date part of a date value. */
    DateStyle dateStyle() const;
    /** The "timeStyle", the style of the time part of a date value. */
    DateStyle timeStyle() const;
    /** Whether "ignoresTimeZone" is true: a date is shown as written, not in local time. */
    bool ignoresTimeZone() const;
    /** Whether "isRelative" is true: a date near today is shown relative to it. */
    bool isRelative() const;
    /** The "row" of an auxiliary field on a two-row layout: 0 or 1; 0 when absent or out of range. */
    int row() const;
    /**
     * The "dataDetectorTypes" of a back field, such as "PKDataDetectorTypePhoneNumber": what
     * in its text may be offered as a link. All four documented types when absent, none
     * for an empty list; unknown names are kept.
     */
    QStringList dataDetectorTypes() const;
    /** The field's own "semantics". */
    SemanticTags semantics() const;

private:
    friend class FieldPrivate;
    explicit Field(std::shared_ptr<const FieldPrivate> data);

    std::shared_ptr<const FieldPrivate> d;
};

/** Exchanges @p a and @p b. */
inline void swap(Field &a, Field &b) noexcept
{
    a.swap(b);
}

} // namespace Tessera

Q_DECLARE_TYPEINFO(Tessera::Field, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(Tessera::Field)

#endif
