#include <Tessera/field.h>

#include "pass_p.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPointer>

namespace Tessera {

class FieldPrivate
{
public:
    FieldPrivate(const QJsonObject &object, const Pass *fieldPass)
        : pass(fieldPass)
        , obj(object)
    {
    }

    // Null once the pass is gone: a field may well outlive the pass it came from.
    QString translated(QLatin1String member) const
    {
        const Pass *p = pass.data();
        return p ? PassPrivate::get(p)->translated(obj.value(member).toString()) : QString();
    }

    QPointer<const Pass> pass;
    QJsonObject obj;
};

Field::Field()
    : d(std::make_shared<FieldPrivate>(QJsonObject(), nullptr))
{
}

Field::Field(const QJsonObject &obj, const Pass *pass)
    : d(std::make_shared<FieldPrivate>(obj, pass))
{
}

Field::Field(const Field &other) = default;
Field::Field(Field &&other) noexcept = default;
Field::~Field() = default;
Field &Field::operator=(const Field &other) = default;
Field &Field::operator=(Field &&other) noexcept = default;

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
    if (!d->pass)
        return QVariant();
    QString text = d->translated(QLatin1String("attributedValue"));
    if (text.isEmpty())
        text = d->translated(QLatin1String("value"));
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
    const bool dateOnly = timeStyle == QLatin1String("PKDateStyleNone")
        || (timeStyle.isEmpty() && !dateStyle.isEmpty() && dateTime.time() == QTime(0, 0));
    return dateOnly ? QLocale().toString(dateTime.date(), format) : QLocale().toString(dateTime, format);
}

QString Field::changeMessage() const
{
    if (!d->pass)
        return QString();
    QString message = d->translated(QLatin1String("changeMessage"));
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
    return QGuiApplication::layoutDirection() == Qt::LeftToRight ? Qt::AlignLeft : Qt::AlignRight;
}

} // namespace Tessera
