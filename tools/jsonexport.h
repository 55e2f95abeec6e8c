// SPDX-License-Identifier: MIT
#ifndef TESSERA_TOOL_JSONEXPORT_H
#define TESSERA_TOOL_JSONEXPORT_H

#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

namespace Tessera {
class Pass;
}

/**
 * The pass as the property system shows it: one member per property of its class,
 * the value types (fields, barcodes, locations) as objects of their gadget properties.
 *
 * Enumerations and flags are written as their key names ("BoardingPass", "AlignLeft"),
 * date-times in ISO 8601, colours as "#rrggbb" ("#aarrggbb" when not opaque); an invalid
 * value, an invalid colour or date-time, and a number that is not finite (a missing
 * coordinate) are null.
 * Members are in the alphabetical order that QJsonObject keeps.
 */
QJsonObject passToJson(const Tessera::Pass &pass);

/**
 * A value as passToJson() writes a property's: a gadget (a PassStoreEntry, a Location) as the
 * object of its properties, enumerations by key name, date-times in ISO 8601.
 */
QJsonValue valueToJson(const QVariant &value);

#endif
