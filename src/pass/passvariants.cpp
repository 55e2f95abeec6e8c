// SPDX-License-Identifier: MIT
#include "pass/variantlist_p.h"

#include <Tessera/pass.h>

namespace Tessera {

// Repeats the list getters of Pass in the QVariant form that QML can read. Each list method calls
// its typed counterpart and wraps the values with toVariantList(), so order, length and malformed
// entries are the same in both forms. Since the typed list is built anew on a call, reading such a
// property repeatedly repeats that work too.
QVariantList Pass::auxiliaryFieldsVariant() const
{
    return toVariantList(auxiliaryFields());
}

QVariantList Pass::backFieldsVariant() const
{
    return toVariantList(backFields());
}

QVariantList Pass::headerFieldsVariant() const
{
    return toVariantList(headerFields());
}

QVariantList Pass::primaryFieldsVariant() const
{
    return toVariantList(primaryFields());
}

QVariantList Pass::secondaryFieldsVariant() const
{
    return toVariantList(secondaryFields());
}

QVariantList Pass::additionalInfoFieldsVariant() const
{
    return toVariantList(additionalInfoFields());
}

QVariantList Pass::barcodesVariant() const
{
    return toVariantList(barcodes());
}

QVariantList Pass::locationsVariant() const
{
    return toVariantList(locations());
}

QVariantList Pass::relevantDatesVariant() const
{
    return toVariantList(relevantDates());
}

QVariantList Pass::beaconsVariant() const
{
    return toVariantList(beacons());
}

QVariantList Pass::associatedStoreIdentifiersVariant() const
{
    return toVariantList(associatedStoreIdentifiers());
}

QVariantList Pass::auxiliaryStoreIdentifiersVariant() const
{
    return toVariantList(auxiliaryStoreIdentifiers());
}

// For a key used in two groups this map and Pass::field() disagree: with "gate" in both the
// auxiliary and the back fields, field() returns the auxiliary one and the map holds the back one.
// Fields without a key share the single entry under the empty string.
QVariantMap Pass::fieldsVariantMap() const
{
    QVariantMap map;
    const QVector<Field> all = fields();
    for (const Field &field : all)
        map.insert(field.key(), QVariant::fromValue(field)); // a later field replaces an earlier one
    return map;
}

} // namespace Tessera
