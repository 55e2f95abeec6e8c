// SPDX-License-Identifier: MIT
#ifndef TESSERA_TEST_QTCOMPAT_H
#define TESSERA_TEST_QTCOMPAT_H

// The few calls that the tests make and that Qt 5 and Qt 6 spell differently (meta types,
// Qt's folders), each in the form that is not deprecated on the major being built.

#include <QLibraryInfo>
#include <QMetaEnum>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace TesseraTest {

/** The id registered for the type called @p name, or QMetaType::UnknownType. */
inline int metaTypeIdOf(const char *name)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QMetaType::fromName(name).id();
#else
    return QMetaType::type(name);
#endif
}

/** Converts @p value in place to the type @p typeId, as QVariant::convert() does. */
inline bool convertVariant(QVariant &value, int typeId)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return value.convert(QMetaType(typeId));
#else
    return value.convert(typeId);
#endif
}

/** The folder of Qt's own catalogues (qtbase_de.qm), where programs load them from. */
inline QString qtTranslationsPath()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

/** The flag that says a type may be moved in memory as plain bytes. */
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
constexpr QMetaType::TypeFlag relocatableTypeFlag = QMetaType::RelocatableType;
#else
constexpr QMetaType::TypeFlag relocatableTypeFlag = QMetaType::MovableType;
#endif

/**
 * What QVariant::toString() gives for a value of a registered enumeration or flag type: the
 * number on Qt 5; on Qt 6 the key, or the keys of a flag value joined by "|".
 */
template<typename Enum>
QString variantText(Enum value)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QMetaEnum metaEnum = QMetaEnum::fromType<Enum>();
    return QString::fromLatin1(metaEnum.isFlag() ? metaEnum.valueToKeys(int(value))
                                                 : QByteArray(metaEnum.valueToKey(int(value))));
#else
    return QString::number(int(value));
#endif
}

} // namespace TesseraTest

#endif
