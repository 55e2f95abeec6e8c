// SPDX-License-Identifier: MIT
#ifndef TESSERA_READEVERYTHING_H
#define TESSERA_READEVERYTHING_H

#include <Tessera/barcode.h>
#include <Tessera/beacon.h>
#include <Tessera/boardingpass.h>
#include <Tessera/field.h>
#include <Tessera/location.h>
#include <Tessera/nfc.h>
#include <Tessera/pass.h>
#include <Tessera/relevantdate.h>
#include <Tessera/semantictags.h>

#include <QMetaProperty>
#include <QVariant>

// What a viewer reads of a pass, shared by the fuzz targets and the hostile-package test.
namespace TesseraFuzz {

// Reads every property of a gadget value, recursing into lists and maps of gadgets.
inline void readVariant(const QVariant &value, int depth = 0);

// Works in mutual recursion with readVariant(): this function lists the properties, and
// readVariant() decides whether a value holds more gadgets. The pointer is untyped, so the caller
// must pass the meta-object of exactly the type that gadget points to; readOnGadget() cannot check
// it.
inline void readGadget(const QMetaObject &metaObject, const void *gadget, int depth)
{
    // Property indices start at 0 with those of any base class, so inherited properties are read
    // as well.
    for (int i = 0; i < metaObject.propertyCount(); ++i)
        readVariant(metaObject.property(i).readOnGadget(gadget), depth + 1);
}

// Unpacks a value by its runtime type. Gadgets go to readGadget(), lists and maps are walked
// element by element, and anything else is turned into text. Results are thrown away, since the
// point is to run the getters and conversions.
inline void readVariant(const QVariant &value, int depth)
{
    // Bounds the recursion when gadgets hold further gadgets. Depths 0 to 4 are read and 5 is
    // dropped: a list at 0 has fields at 1, their properties at 2, the values of a map found there
    // at 3, and the properties of a gadget among those at 4.
    if (depth > 4)
        return;
    // The ids of the Tessera types are assigned at run time when they are registered, so they
    // cannot be case labels; hence the chain of comparisons.
    const int type = value.userType();
    if (type == qMetaTypeId<Tessera::Field>()) {
        // The local copy must outlive the readGadget() call, which receives only a bare pointer to
        // it. The same holds in the branches below.
        const auto field = value.value<Tessera::Field>();
        readGadget(Tessera::Field::staticMetaObject, &field, depth);
    } else if (type == qMetaTypeId<Tessera::Barcode>()) {
        const auto barcode = value.value<Tessera::Barcode>();
        readGadget(Tessera::Barcode::staticMetaObject, &barcode, depth);
    } else if (type == qMetaTypeId<Tessera::Location>()) {
        const auto location = value.value<Tessera::Location>();
        readGadget(Tessera::Location::staticMetaObject, &location, depth);
    } else if (type == qMetaTypeId<Tessera::RelevantDate>()) {
        const auto relevantDate = value.value<Tessera::RelevantDate>();
        readGadget(Tessera::RelevantDate::staticMetaObject, &relevantDate, depth);
    } else if (type == qMetaTypeId<Tessera::Nfc>()) {
        const auto nfc = value.value<Tessera::Nfc>();
        readGadget(Tessera::Nfc::staticMetaObject, &nfc, depth);
    } else if (type == qMetaTypeId<Tessera::Beacon>()) {
        const auto beacon = value.value<Tessera::Beacon>();
        readGadget(Tessera::Beacon::staticMetaObject, &beacon, depth);
    } else if (type == qMetaTypeId<Tessera::SemanticTags>()) {
        const auto tags = value.value<Tessera::SemanticTags>();
        readGadget(Tessera::SemanticTags::staticMetaObject, &tags, depth);
    } else if (type == QMetaType::QVariantList) {
        const QVariantList list = value.toList();
        for (const QVariant &element : list)
            readVariant(element, depth + 1);
    } else if (type == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        // Iterating a QVariantMap gives its values only; the keys are not visited.
        for (const QVariant &element : map)
            readVariant(element, depth + 1);
    } else {
        // What a property consumer does with a value: show it as text.
        (void)value.toString();
    }
}

inline void readField(const Tessera::Field &field)
{
    (void)field.key();
    (void)field.label();
    (void)field.value();
    (void)field.valueDisplayString();
    (void)field.changeMessage();
    (void)field.textAlignment();
    (void)field.currencyCode();
    (void)field.numberStyle();
    (void)field.dateStyle();
    (void)field.timeStyle();
    (void)field.ignoresTimeZone();
    (void)field.isRelative();
    (void)field.row();
    (void)field.dataDetectorTypes();
    // Starts again at depth 0, so tags reached through a field get the full depth allowance.
    readVariant(QVariant::fromValue(field.semantics()));
}

/** Every accessor, every property through the meta-object, every image at ratios 0 to 3. */
inline void readEverything(const Tessera::Pass &pass)
{
    (void)pass.type();
    (void)pass.rawData();
    (void)pass.description();
    (void)pass.organizationName();
    (void)pass.passTypeIdentifier();
    (void)pass.serialNumber();
    (void)pass.expirationDate().toString(Qt::ISODate);
    (void)pass.isVoided();
    (void)pass.maximumDistance();
    (void)pass.relevantDate().toString(Qt::ISODate);
    for (const Tessera::RelevantDate &relevantDate : pass.relevantDates()) {
        (void)relevantDate.isValid();
        (void)relevantDate.date().toString(Qt::ISODate);
        (void)relevantDate.startDate().toString(Qt::ISODate);
        (void)relevantDate.endDate().toString(Qt::ISODate);
    }
    (void)pass.backgroundColor().name();
    (void)pass.foregroundColor().name();
    (void)pass.groupingIdentifier();
    (void)pass.labelColor().name();
    (void)pass.logoText();
    (void)pass.authenticationToken();
    (void)pass.webServiceUrl().toString();
    (void)pass.passUpdateUrl().toString();
    // The cast gives null for the other pass styles, which then skip transitType().
    if (const auto *boardingPass = qobject_cast<const Tessera::BoardingPass *>(&pass))
        (void)boardingPass->transitType();

    const QVector<Tessera::Field> fields = pass.fields();
    for (const Tessera::Field &field : fields) {
        readField(field);
        // Looking a field up by key is a second way to reach it. When two fields share a key, the
        // lookup can give only one of them, so it need not be the field just read.
        readField(pass.field(field.key()));
    }
    // Exercises the lookup with a key that ordinary passes lack; readField() then has to cope with
    // whatever field() returns for a miss.
    readField(pass.field(QStringLiteral("no such key")));
    // The braced list compiles only while all the group accessors return the same type, so an
    // accessor with another return type needs its own loop.
    for (const auto &group :
         { pass.auxiliaryFields(), pass.backFields(), pass.headerFields(), pass.primaryFields(),
           pass.secondaryFields(), pass.additionalInfoFields() }) {
        for (const Tessera::Field &field : group)
            readField(field);
    }
    const QVector<Tessera::Barcode> barcodes = pass.barcodes();
    for (const Tessera::Barcode &barcode : barcodes) {
        (void)barcode.format();
        (void)barcode.message();
        (void)barcode.messageEncoding();
        (void)barcode.alternativeText();
    }
    const QVector<Tessera::Location> locations = pass.locations();
    for (const Tessera::Location &location : locations) {
        (void)location.latitude();
        (void)location.longitude();
        (void)location.altitude();
        (void)location.relevantText();
    }

    // The meta-object of the most derived class, so a boarding pass shows transitType too.
    const QMetaObject *metaObject = pass.metaObject();
    // Starting at 0 instead of propertyOffset() takes in the properties of Pass and QObject too.
    // Each value enters readVariant() at depth 0.
    for (int i = 0; i < metaObject->propertyCount(); ++i)
        readVariant(metaObject->property(i).read(&pass));

    static const char *const baseNames[] = { "icon",       "logo",   "strip",
                                             "background", "footer", "thumbnail" };
    // These names match the image getters called below; an image kind added to one place belongs
    // in the other as well.
    for (const char *baseName : baseNames)
        (void)pass.hasImage(QLatin1String(baseName));
    // Six getters at four ratios make 24 image requests per pass. Ratio 0 is no real screen
    // density and covers the lower edge of the unsigned argument.
    for (unsigned int ratio = 0; ratio <= 3; ++ratio) {
        (void)pass.icon(ratio);
        (void)pass.logo(ratio);
        (void)pass.strip(ratio);
        (void)pass.background(ratio);
        (void)pass.footer(ratio);
        (void)pass.thumbnail(ratio);
    }
}

} // namespace TesseraFuzz

#endif
