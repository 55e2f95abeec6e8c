// SPDX-License-Identifier: MIT
#include <Tessera/field.h>

#include "format/dateformat_p.h"
#include "format/isodatetime_p.h"
#include "format/numberformat_p.h"
#include "values/field_p.h"
#include "values/semantictags_p.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLocale>

namespace Tessera {

// Turns one field object of pass.json into typed values and display text. value() decides whether
// the content is a number, a date or text, and valueDisplayString() formats it by that type with
// the field's style members; changeMessage() in turn inserts that display string. The JSON copy
// and the translation table are shared between copies of a Field and not changed after create(). A
// null table marks a field that came from no pass.
Field FieldPrivate::create(const QJsonObject &object, std::shared_ptr<const TranslationTable> translations)
{
    auto d = std::make_shared<FieldPrivate>();
    d->obj = object;
    d->translations = std::move(translations);
    return Field(std::move(d));
}

QString FieldPrivate::translated(QLatin1String member) const
{
    // A field that came from no pass has no texts to show.
    return translations ? translations->translated(obj.value(member).toString()) : QString();
}

namespace {

// Default-constructed fields are common (a lookup that finds nothing); they share one.
const std::shared_ptr<const FieldPrivate> &invalidField()
{
    static const std::shared_ptr<const FieldPrivate> invalid = std::make_shared<const FieldPrivate>();
    return invalid;
}

// The "PK...Style..." names of pass.json, in the order of the enumeration they map to, which
// starts with the value for an absent or unknown name.
const QLatin1String numberStyleNames[] = {
    QLatin1String("PKNumberStyleDecimal"),
    QLatin1String("PKNumberStylePercent"),
    QLatin1String("PKNumberStyleScientific"),
    QLatin1String("PKNumberStyleSpellOut"),
};
// "PKDateStyleNone" is an entry of its own, so asking for no date stays distinct from giving no
// style, which styleOf() reports as 0.
const QLatin1String dateStyleNames[] = {
    QLatin1String("PKDateStyleNone"),   QLatin1String("PKDateStyleShort"),
    QLatin1String("PKDateStyleMedium"), QLatin1String("PKDateStyleLong"),
    QLatin1String("PKDateStyleFull"),
};

// Maps a name to its position plus one: "PKNumberStylePercent" is at index 1 and becomes Enum(2).
// The arrays must therefore keep the order of their enumerations; a swapped entry would still
// compile and silently choose another style.
template<typename Enum, size_t count>
Enum styleOf(const QJsonValue &value, const QLatin1String (&names)[count])
{
    const QString name = value.toString();
    for (size_t i = 0; i < count; ++i) {
        if (name == names[i])
            return Enum(i + 1);
    }
    return Enum(0);
}

// A JSON true, or the text "true" that some generators write.
bool isTrue(const QJsonValue &value)
{
    // The number 1 and texts such as "TRUE" or "yes" count as false.
    return value.toBool(false) || value.toString() == QLatin1String("true");
}

// The formatting layer's name for a field's style.
NumberFormatStyle formatStyle(Field::NumberStyle style)
{
    // There is no default label, so compilers that check switches can point out a newly added
    // style.
    switch (style) {
    case Field::DecimalNumberStyle:
        return NumberFormatStyle::Decimal;
    case Field::PercentNumberStyle:
        return NumberFormatStyle::Percent;
    case Field::ScientificNumberStyle:
        return NumberFormatStyle::Scientific;
    case Field::SpellOutNumberStyle:
        return NumberFormatStyle::SpellOut;
    case Field::NoNumberStyle:
        break;
    }
    return NumberFormatStyle::Unstyled;
}

DateFormatStyle formatStyle(Field::DateStyle style)
{
    switch (style) {
    case Field::NoDateStyle:
        return DateFormatStyle::Omitted;
    case Field::ShortDateStyle:
        return DateFormatStyle::Short;
    case Field::MediumDateStyle:
        return DateFormatStyle::Medium;
    case Field::LongDateStyle:
        return DateFormatStyle::Long;
    case Field::FullDateStyle:
        return DateFormatStyle::Full;
    case Field::DefaultDateStyle:
        break;
    }
    // Reached for a missing or unknown style, which is left to the formatting layer's default,
    // unlike NoDateStyle, which omits the part.
    return DateFormatStyle::Default;
}

} // namespace

Field::Field()
    : d(invalidField())
{
}

Field::Field(std::shared_ptr<const FieldPrivate> data)
    : d(std::move(data))
{
}

Field::Field(const Field &other) = default;
// The source keeps a null d, so it may only be assigned to or destroyed.
Field::Field(Field &&other) noexcept = default;
Field::~Field() = default;
Field &Field::operator=(const Field &other) = default;
Field &Field::operator=(Field &&other) noexcept = default;

bool Field::operator==(const Field &other) const
{
    // Copies are settled by the pointer; otherwise equal JSON is not enough, because the tables
    // decide what the texts say.
    return d == other.d
            || (d->obj == other.d->obj
                && sameTranslations(d->translations.get(), other.d->translations.get()));
}

bool Field::isValid() const
{
    return d->translations != nullptr;
}

QString Field::key() const
{
    // Not translated, so that lookups by key work the same in every language.
    return d->obj.value(QLatin1String("key")).toString();
}

QString Field::label() const
{
    return d->translated(QLatin1String("label"));
}

// Gives a double, a QDateTime or a QString, or an invalid QVariant for a field from no pass. A
// non-empty "attributedValue" takes precedence over "value", even over a numeric one.
QVariant Field::value() const
{
    if (!isValid())
        return QVariant();
    QString text = d->translated(QLatin1String("attributedValue"));
    if (text.isEmpty()) {
        const QJsonValue raw = d->obj.value(QLatin1String("value"));
        // Numbers must be caught before the text path, where toString() would turn them into an
        // empty string. A number written as text, such as "42", is not caught here.
        if (raw.isDouble())
            return raw.toDouble();
        text = d->translated(QLatin1String("value"));
    }
    // The test runs on the translated text, so a translation can turn a value into a date or stop
    // it from being one.
    const QDateTime dateTime = dateTimeFromIsoText(text);
    if (dateTime.isValid())
        return dateTime;
    return text;
}

QString Field::valueDisplayString() const
{
    const QVariant fieldValue = value();
    switch (fieldValue.userType()) {
    case QMetaType::Double:
        // QLocale() is the application's default locale, so the result changes with it.
        return formatNumber(fieldValue.toDouble(), formatStyle(numberStyle()), currencyCode(),
                            QLocale());
    case QMetaType::QDateTime: {
        DateDisplayOptions options;
        options.setFlag(IgnoreTimeZone, ignoresTimeZone());
        options.setFlag(RelativeDate, isRelative());
        return dateTimeDisplayString(fieldValue.toDateTime(), dateStyle(), timeStyle(), options);
    }
    default:
        // Also covers the invalid QVariant, which gives an empty string.
        return fieldValue.toString().trimmed();
    }
}

// The parameters hide the member functions of the same names: the styles used are those passed in,
// not the field's own.
QString Field::dateTimeDisplayString(const QDateTime &dateTime, DateStyle dateStyle,
                                     DateStyle timeStyle, DateDisplayOptions options)
{
    DateDisplay display;
    display.dateStyle = formatStyle(dateStyle);
    display.timeStyle = formatStyle(timeStyle);
    display.ignoresTimeZone = options.testFlag(IgnoreTimeZone);
    display.isRelative = options.testFlag(RelativeDate);
    return formatDateTime(dateTime, display, QLocale());
}

QString Field::changeMessage() const
{
    if (!isValid())
        return QString();
    QString message = d->translated(QLatin1String("changeMessage"));
    // The value is formatted only if the message has a placeholder, and all placeholders are
    // replaced: "Gate %@" with the value "B7" becomes "Gate B7". The message is translated first,
    // so a translation has to keep its "%@" to show the value.
    if (message.contains(QLatin1String("%@")))
        message.replace(QLatin1String("%@"), valueDisplayString());
    return message;
}

Qt::Alignment Field::textAlignment() const
{
    const QString alignment = d->obj.value(QLatin1String("textAlignment")).toString();
    if (alignment == QLatin1String("PKTextAlignmentLeft"))
        return Qt::AlignLeft;
    if (alignment == QLatin1String("PKTextAlignmentCenter"))
        return Qt::AlignHCenter;
    if (alignment == QLatin1String("PKTextAlignmentRight"))
        return Qt::AlignRight;
    // A missing or unrecognised name follows the reading direction: left for left-to-right
    // layouts, right otherwise.
    return QGuiApplication::layoutDirection() == Qt::LeftToRight ? Qt::AlignLeft : Qt::AlignRight;
}

QString Field::currencyCode() const
{
    return d->obj.value(QLatin1String("currencyCode")).toString();
}

Field::NumberStyle Field::numberStyle() const
{
    return styleOf<NumberStyle>(d->obj.value(QLatin1String("numberStyle")), numberStyleNames);
}

Field::DateStyle Field::dateStyle() const
{
    return styleOf<DateStyle>(d->obj.value(QLatin1String("dateStyle")), dateStyleNames);
}

Field::DateStyle Field::timeStyle() const
{
    // Times share the names and the enumeration of the date styles.
    return styleOf<DateStyle>(d->obj.value(QLatin1String("timeStyle")), dateStyleNames);
}

bool Field::ignoresTimeZone() const
{
    return isTrue(d->obj.value(QLatin1String("ignoresTimeZone")));
}

bool Field::isRelative() const
{
    return isTrue(d->obj.value(QLatin1String("isRelative")));
}

int Field::row() const
{
    const int row = d->obj.value(QLatin1String("row")).toInt(0);
    // Only 0 and 1 are returned; 2, -1 or a non-number falls back to row 0.
    return row == 1 ? 1 : 0;
}

QStringList Field::dataDetectorTypes() const
{
    const QJsonValue value = d->obj.value(QLatin1String("dataDetectorTypes"));
    // A value that is not an array is treated like a missing key. An empty array is different: it
    // gets past this test and returns an empty list, which switches detection off.
    if (!value.isArray()) {
        // Without the key, every detector applies.
        return isValid() ? QStringList{ QStringLiteral("PKDataDetectorTypePhoneNumber"),
                                        QStringLiteral("PKDataDetectorTypeLink"),
                                        QStringLiteral("PKDataDetectorTypeAddress"),
                                        QStringLiteral("PKDataDetectorTypeCalendarEvent") }
                         : QStringList();
    }
    QStringList types;
    const QJsonArray array = value.toArray();
    for (const QJsonValue element : array) {
        // Elements that are not strings are skipped, so the result can be shorter than the array.
        if (element.isString())
            types.append(element.toString());
    }
    return types;
}

SemanticTags Field::semantics() const
{
    return SemanticTagsPrivate::create(d->obj.value(QLatin1String("semantics")).toObject(),
                                       d->translations);
}

} // namespace Tessera
