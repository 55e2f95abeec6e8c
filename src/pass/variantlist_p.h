// SPDX-License-Identifier: MIT
#ifndef TESSERA_VARIANTLIST_P_H
#define TESSERA_VARIANTLIST_P_H

#include <QVariant>
#include <QVector>

namespace Tessera {

// A list of values as the QVariantList that a QVariantList property hands to QML.
template<typename T>
QVariantList toVariantList(const QVector<T> &values)
{
    QVariantList list;
    list.reserve(values.size());
    for (const T &value : values)
        list.append(QVariant::fromValue(value));
    return list;
}

} // namespace Tessera

#endif
