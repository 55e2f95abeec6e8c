// SPDX-License-Identifier: MIT
#include "jsonexport.h"

#include <Tessera/pass.h>

#include <QColor>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QLatin1String>
#include <QLocale>
#include <QMetaEnum>
#include <QMetaObject>
#include <QMetaProperty>
#include <QMetaType>
#include <QStringBuilder>
#include <QUrl>
#include <QUuid>
#include <QVariant>

#include <cmath>

namespace {

QJsonValue variantToJson(const QVariant &value);

// Q_ENUM values convert to int; Qt's flag types such as Qt::Alignment do not.
int enumValue(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<Qt::Alignment>())
        return int(value.value<Qt::Alignment>());
    return value.toInt();
}

QJsonValue enumToJson(const QMetaEnum &metaEnum, int value)
{
    if (metaEnum.isValid()) {
        // One key when one names the value: Qt::AlignLeft rather than "AlignLeft|AlignLeading".
        QByteArray key = metaEnum.valueToKey(value);
        if (key.isEmpty() && metaEnum.isFlag())
            key = metaEnum.valueToKeys(value);
        if (!key.isEmpty())
            return QString::fromLatin1(key);
    }
    // A value the enumeration does not name still says something.
    return value;
}

QJsonValue propertyToJson(const QMetaProperty &property, const QVariant &value)
{
    if (property.isEnumType()) {
        QMetaEnum metaEnum = property.enumerator();
        if (!metaEnum.isValid() && property.userType() == qMetaTypeId<Qt::Alignment>())
            metaEnum = QMetaEnum::fromType<Qt::Alignment>();
        return enumToJson(metaEnum, enumValue(value));
    }
    return variantToJson(value);
}

QJsonObject gadgetToJson(const QMetaObject &metaObject, const void *gadget)
{
    QJsonObject object;
    for (int i = 0; i < metaObject.propertyCount(); ++i) {
        const QMetaProperty property = metaObject.property(i);
        object.insert(QString::fromLatin1(property.name()),
                      propertyToJson(property, property.readOnGadget(gadget)));
    }
    return object;
}

QJsonValue numberToJson(double number)
{
    // JSON has no NaN or infinity; a coordinate that a location lacks is NaN.
    return std::isfinite(number) ? QJsonValue(number) : QJsonValue(QJsonValue::Null);
}

// ISO 8601 with the offset always written ("Z" for none), whether the value is in UTC, local
// time or at an offset, so that the text is the same on every Qt and in every time zone's notation.
QJsonValue dateTimeToJson(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return QJsonValue::Null;
    // Milliseconds only where there are some, so that no instant is rounded.
    const QString local = QLocale::c().toString(
            dateTime,
            dateTime.time().msec() ? QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")
                                   : QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    const int offset = dateTime.offsetFromUtc();
    if (offset == 0)
        return QString(local + QLatin1Char('Z'));
    const int minutes = qAbs(offset) / 60;
    return QString(local % QLatin1Char(offset < 0 ? '-' : '+')
                   % QString::number(minutes / 60).rightJustified(2, QLatin1Char('0')) % QLatin1Char(':')
                   % QString::number(minutes % 60).rightJustified(2, QLatin1Char('0')));
}

QJsonValue variantToJson(const QVariant &value)
{
    if (!value.isValid())
        return QJsonValue::Null;

    switch (value.userType()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Float:
    case QMetaType::Double:
        return numberToJson(value.toDouble());
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDateTime:
        return dateTimeToJson(value.toDateTime());
    case QMetaType::QColor: {
        // A colour name with an alpha channel ("#80ff0000") keeps it, as a QML colour would.
        const QColor color = value.value<QColor>();
        if (!color.isValid())
            return QJsonValue::Null;
        return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
    }
    case QMetaType::QUrl: {
        const QUrl url = value.toUrl();
        return url.isEmpty() ? QJsonValue(QJsonValue::Null)
                             : QJsonValue(url.toString(QUrl::FullyEncoded));
    }
    case QMetaType::QUuid:
        return value.toUuid().toString(QUuid::WithoutBraces);
    case QMetaType::QStringList:
        return QJsonArray::fromStringList(value.toStringList());
    case QMetaType::QVariantList: {
        QJsonArray array;
        const QVariantList list = value.toList();
        for (const QVariant &element : list)
            array.append(variantToJson(element));
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key(), variantToJson(it.value()));
        return object;
    }
    default:
        break;
    }

    const QMetaType type(value.userType());
    const QMetaObject *metaObject = type.metaObject();
    if (metaObject && (type.flags() & QMetaType::IsGadget)) {
        // Semantic tags: the map of the tags present; the typed properties repeat some of it.
        if (qstrcmp(metaObject->className(), "Tessera::SemanticTags") == 0) {
            const int tags = metaObject->indexOfProperty("tags");
            return variantToJson(metaObject->property(tags).readOnGadget(value.constData()));
        }
        return gadgetToJson(*metaObject, value.constData());
    }
    if (metaObject && (type.flags() & QMetaType::IsEnumeration)) {
        // An enumeration outside a property: find it in its class by its unqualified name.
        QByteArray name = type.name();
        name = name.mid(name.lastIndexOf(':') + 1);
        const int index = metaObject->indexOfEnumerator(name.constData());
        return enumToJson(index >= 0 ? metaObject->enumerator(index) : QMetaEnum(), value.toInt());
    }
    if (value.canConvert<QString>())
        return value.toString();
    return QJsonValue::Null;
}

} // namespace

QJsonObject passToJson(const Tessera::Pass &pass)
{
    const QMetaObject *metaObject = pass.metaObject();
    QJsonObject object;
    // QObject's own properties (objectName) are not part of the pass.
    for (int i = QObject::staticMetaObject.propertyCount(); i < metaObject->propertyCount(); ++i) {
        const QMetaProperty property = metaObject->property(i);
        const QLatin1String name(property.name());
        // A credential: kept out even should it ever become a property.
        if (name == QLatin1String("authenticationToken"))
            continue;
        object.insert(name, propertyToJson(property, property.read(&pass)));
    }
    return object;
}

QJsonValue valueToJson(const QVariant &value)
{
    return variantToJson(value);
}
