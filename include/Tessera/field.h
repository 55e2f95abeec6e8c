// SPDX-License-Identifier: MIT
#ifndef TESSERA_FIELD_H
#define TESSERA_FIELD_H

#include <Tessera/semantictags.h>
#include <Tessera/tessera_export.h>

#include <QDateTime>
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

    /** How dateTimeDisplayString() shows a date besides its styles; a field's two flags. */
    enum DateDisplayOption {
        NoDateDisplayOption = 0x0, ///< in local time, absolutely
        IgnoreTimeZone = 0x1, ///< as written, without a zone name, as ignoresTimeZone() asks
        RelativeDate = 0x2, ///< near today in words, as isRelative() asks
    };
    /** A combination of DateDisplayOption values. */
    Q_DECLARE_FLAGS(DateDisplayOptions, DateDisplayOption)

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
     * The value: a double for a JSON number in "value", a QDateTime for a text that is a date,
     * otherwise the translated text. A non-empty "attributedValue" text comes before "value";
     * one that is not text (a number, say) is passed over. A text is a date when, after
     * translation, it has exactly one of the shapes below; any other text, the form
     * "2024-07-03 08:00" with a space included, is text and shown as written:
     * - "YYYY-MM-DD": the day, at midnight in local time;
     * - "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS", "T" in either case, the seconds
     *   optionally followed by a point or a comma and any number of digits (read to the
     *   millisecond); local time;
     * - either time followed by "Z" or "z" (UTC) or an offset "+HH:MM", "+HHMM" or "+HH"
     *   (or "-") of at most 14 hours.
     * Hours run from 00 to 23, minutes and seconds from 00 to 59. A space for "T" (what
     * people write to be read as written), an hour without minutes ("2024-10-09T17+01:00"),
     * white space around the text or an impossible day make it text. The same reader reads
     * the pass's dates, its "relevantDates" and the dates of semantic tags, alike on Qt 5
     * and Qt 6. Invalid for an invalid field.
     */
    QVariant value() const;
    /**
     * The value as text to show, in the default locale (QLocale()), formatted by ICU in the
     * locale that QLocale().bcp47Name() names ("de-CH": de_CH); Qt's C locale, and a name ICU
     * cannot read, stand for en_US_POSIX.
     *
     * A number is shown as an amount when currencyCode() is three ASCII letters, in any
     * case ("usd" is "USD"), whatever numberStyle() says: with the currency's symbol and
     * usual decimals, or, for a code unknown to ICU's data, with the code itself in the
     * symbol's place ("XYZ 21.75"). Any other code is ignored. Without an amount the number
     * follows numberStyle(), and without one the locale's decimal form: grouped from the
     * fourth digit as ICU's data for the locale groups ("1 234" in pl, "12,34,567" in
     * en-IN; none for the C locale), with up to 15 decimals. DecimalNumberStyle rounds to
     * three decimals, PercentNumberStyle to whole percent, amounts to the currency's
     * decimals; a half rounds to the even digit (0.125 EUR is "€0.12"). Zero has no sign:
     * neither -0.0 nor a negative number that rounds to zero ("-0.0001" in
     * DecimalNumberStyle is "0"). SpellOutNumberStyle spells out numbers below 10^15 in
     * magnitude whose decimals end by the sixth place (counting the first 15 significant
     * digits); any other number is shown in the decimal form without a style, which bounds
     * the time spent in every language.
     *
     * A date shows its date part in dateStyle() and its time part in timeStyle(), as
     * dateTimeDisplayString() does with ignoresTimeZone() and isRelative() as its options.
     *
     * Other values are the translated text, trimmed.
     */
    QString valueDisplayString() const;
    /**
     * @p dateTime as a date field of these styles and options shows it, in the default
     * locale (see valueDisplayString() for its ICU locale); the one way the library shows
     * any date of a pass (Pass::relevantDate(), Pass::expirationDate(), a RelevantDate, a
     * semantic tag) the same as its fields. Empty for an invalid date-time.
     *
     * Styles: a part whose style is NoDateStyle is left out. When only one of the two styles
     * is given (the other DefaultDateStyle), the other part is left out; but when the one
     * given is NoDateStyle, the other part is shown short. With neither, or both
     * NoDateStyle, the short date and the short time are shown. The two parts are joined by
     * ICU's date-time pattern of the locale for the date style ("6/14/25, 8:00 PM" and
     * "June 14, 2025 at 8:00 PM" in en-US).
     *
     * Zones: a date-time is converted to local time, and a long or full time names the local
     * zone. With IgnoreTimeZone it is shown as written, in its own offset (local time when
     * written without one), with every zone field of ICU's pattern (z, Z, O, v, V, X, x
     * outside quotes) removed together with the spaces before it.
     *
     * With RelativeDate, a date whose calendar day is at most six days before or after today
     * is shown in words ("today", "tomorrow", "in 3 days", "6 days ago"): the days are
     * counted between today's date in local time and the date's day as shown (local time,
     * or as written with IgnoreTimeZone). A shown time part stays, joined by ICU's relative
     * pattern ("tomorrow, 7:00 PM"); with the date part left out nothing is relative. A
     * date further away is shown absolutely.
     */
    static QString dateTimeDisplayString(const QDateTime &dateTime,
                                         DateStyle dateStyle = DefaultDateStyle,
                                         DateStyle timeStyle = DefaultDateStyle,
                                         DateDisplayOptions options = NoDateDisplayOption);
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
    /**
     * Whether "ignoresTimeZone" is true, the JSON value or the text "true" exactly: a date is
     * shown as written, not in local time (IgnoreTimeZone).
     */
    bool ignoresTimeZone() const;
    /**
     * Whether "isRelative" is true, the JSON value or the text "true" exactly: a date near
     * today is shown relative to it (RelativeDate).
     */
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

Q_DECLARE_OPERATORS_FOR_FLAGS(Field::DateDisplayOptions)

} // namespace Tessera

Q_DECLARE_TYPEINFO(Tessera::Field, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(Tessera::Field)

#endif
