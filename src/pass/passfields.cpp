// SPDX-License-Identifier: MIT
#include <Tessera/pass.h>

#include "pass/pass_p.h"
#include "values/barcode_p.h"
#include "values/beacon_p.h"
#include "values/location_p.h"
#include "values/nfc_p.h"
#include "values/relevantdate_p.h"
#include "values/semantictags_p.h"

#include <QJsonArray>

namespace Tessera {

// Reads the fields, barcodes, places, dates and tags of a pass from its parsed pass.json. The
// getters keep no result: a call walks d->passJson again and builds new value objects, so hold on
// to a list rather than asking for it inside a loop. Field groups come through
// PassPrivate::fieldGroup(), which looks inside the style object, while barcodes, locations and
// the rest are read from the top level. A group is picked by its position in fieldGroupKeys, so
// reordering that array changes what these getters return.
QVector<Field> Pass::auxiliaryFields() const
{
    return d->fieldGroup(fieldGroupKeys[0]);
}

QVector<Field> Pass::backFields() const
{
    return d->fieldGroup(fieldGroupKeys[1]);
}

QVector<Field> Pass::headerFields() const
{
    return d->fieldGroup(fieldGroupKeys[2]);
}

QVector<Field> Pass::primaryFields() const
{
    return d->fieldGroup(fieldGroupKeys[3]);
}

QVector<Field> Pass::secondaryFields() const
{
    return d->fieldGroup(fieldGroupKeys[4]);
}

QVector<Field> Pass::additionalInfoFields() const
{
    return d->fieldGroup(fieldGroupKeys[5]);
}

// Groups are built one at a time and the search stops at the first match, so if two groups use the
// same key, the one earlier in fieldGroupKeys wins. With no match the result is a default Field,
// whose isValid() is false.
Field Pass::field(const QString &key) const
{
    for (const QLatin1String &groupKey : fieldGroupKeys) {
        const QVector<Field> group = d->fieldGroup(groupKey);
        for (const Field &field : group) {
            if (field.key() == key)
                return field;
        }
    }
    return Field();
}

// Fields that share a key are all kept, in group order.
QVector<Field> Pass::fields() const
{
    QVector<Field> fields;
    for (const QLatin1String &groupKey : fieldGroupKeys)
        fields += d->fieldGroup(groupKey);
    return fields;
}

QVector<Barcode> Pass::barcodes() const
{
    const QJsonArray array = d->passJson.value(QLatin1String("barcodes")).toArray();
    QVector<Barcode> barcodes;
    barcodes.reserve(array.size());
    // An element that is not an object still adds a barcode, over an empty object, with the format
    // Invalid. So "barcodes": [7] gives one entry and the fallback below is not used.
    for (const QJsonValue element : array)
        barcodes.append(BarcodePrivate::create(element.toObject(), d->translations));
    if (barcodes.isEmpty()) {
        // The single "barcode" of older passes counts only when "barcodes" gives none.
        const QJsonObject barcode = d->passJson.value(QLatin1String("barcode")).toObject();
        // A missing member, one that is not an object and an empty object all end up here as empty
        // and add nothing.
        if (!barcode.isEmpty())
            barcodes.append(BarcodePrivate::create(barcode, d->translations));
    }
    return barcodes;
}

QVector<Location> Pass::locations() const
{
    const QJsonArray array = d->passJson.value(QLatin1String("locations")).toArray();
    QVector<Location> locations;
    locations.reserve(array.size());
    for (const QJsonValue element : array)
        locations.append(LocationPrivate::create(element.toObject()));
    return locations;
}

QVector<RelevantDate> Pass::relevantDates() const
{
    const QJsonArray array = d->passJson.value(QLatin1String("relevantDates")).toArray();
    QVector<RelevantDate> dates;
    dates.reserve(array.size());
    for (const QJsonValue element : array)
        dates.append(RelevantDatePrivate::create(element.toObject()));
    return dates;
}

QVector<Beacon> Pass::beacons() const
{
    const QJsonArray array = d->passJson.value(QLatin1String("beacons")).toArray();
    QVector<Beacon> beacons;
    beacons.reserve(array.size());
    // Malformed entries stay in the list; Beacon::isValid() tells them apart.
    for (const QJsonValue element : array)
        beacons.append(BeaconPrivate::create(element.toObject()));
    return beacons;
}

Nfc Pass::nfc() const
{
    const QJsonValue nfc = d->passJson.value(QLatin1String("nfc"));
    // An empty "nfc" object still goes through create(); a missing or mistyped member gives a
    // default Nfc.
    return nfc.isObject() ? NfcPrivate::create(nfc.toObject()) : Nfc();
}

SemanticTags Pass::semantics() const
{
    return SemanticTagsPrivate::create(d->passJson.value(QLatin1String("semantics")).toObject(),
                                       d->translations);
}

} // namespace Tessera
