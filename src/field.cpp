/*
 * Gives typed, translated access to one pass field held as a JSON object. A Field is a handle on
 * const data, so copies share the object and its translation table. Nothing is cached: value()
 * translates and parses on each call, valueDisplayString() formats its result, and changeMessage()
 * puts that formatted text into a translated template. A null table marks a field as invalid.
 */
#include <Tessera/field.h>

#include "field_p.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>

namespace Tessera {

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
// Moving leaves the source's d null, unlike in a default-constructed field, so assign to it before
// calling its other methods.
Field::Field(Field &&other) noexcept = default;
Field::~Field() = default;
Field &Field::operator=(const Field &other) = default;
Field &Field::operator=(Field &&other) noexcept = default;

bool Field::operator==(const Field &other) const
{
    if (d == other.d)
        return true;
    if (d->obj != other.d->obj)
        return false;
    const TranslationTable *a = d->translations.get();
    const TranslationTable *b = other.d->translations.get();
    // Separately loaded tables can still be equal. Comparing their entries may trigger a deferred
    // parse, so it comes after the cheaper checks.
    return a == b || (a && b && *a == *b);
}

bool Field::isValid() const
{
    return d->translations != nullptr;
}

QString Field::key() const
{
    return d->obj.value(QLatin1String("key")).toString();
}

QString Field::label() const
{
    return d->translated(QLatin1String("label"));
}

QVariant Field::value() const
{
    if (!isValid())
        return QVariant();
    QString text = d->translated(QLatin1String("attributedValue"));
    if (text.isEmpty())
        text = d->translated(QLatin1String("value"));
    // The translated text decides the type: "2024-05-01T10:00" becomes a QDateTime, "Gate 12"
    // stays a string.
    const QDateTime dateTime = QDateTime::fromString(text, Qt::ISODate);
    if (dateTime.isValid())
        return dateTime;
    return text;
}

QString Field::valueDisplayString() const
{
    const QVariant fieldValue = value();
    if (fieldValue.userType() != QMetaType::QDateTime)
        return fieldValue.toString().trimmed();

    const QDateTime dateTime = fieldValue.toDateTime();
    const QString dateStyle = d->obj.value(QLatin1String("dateStyle")).toString();
    const QString timeStyle = d->obj.value(QLatin1String("timeStyle")).toString();
    const QLocale::FormatType format =
        dateStyle == QLatin1String("PKDateStyleLong") || dateStyle == QLatin1String("PKDateStyleFull")
        ? QLocale::LongFormat
        : QLocale::ShortFormat;
    // A date without a time parses as midnight. With only dateStyle set, "2024-05-01" therefore
    // shows no time, while 10:00 on that day does; with neither style set, even midnight is shown.
    const bool dateOnly = timeStyle == QLatin1String("PKDateStyleNone")
        || (timeStyle.isEmpty() && !dateStyle.isEmpty() && dateTime.time() == QTime(0, 0));
    return dateOnly ? QLocale().toString(dateTime.date(), format) : QLocale().toString(dateTime, format);
}

QString Field::changeMessage() const
{
    if (!isValid())
        return QString();
    QString message = d->translated(QLatin1String("changeMessage"));
    // Replaced after translation, so each language can place the value itself: "Now at %@" with
    // value "B7" gives "Now at B7".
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
    // A missing or unrecognised alignment follows the application's layout direction.
    return QGuiApplication::layoutDirection() == Qt::LeftToRight ? Qt::AlignLeft : Qt::AlignRight;
}

} // namespace Tessera
