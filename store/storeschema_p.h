// SPDX-License-Identifier: MIT
#ifndef TESSERA_STORESCHEMA_P_H
#define TESSERA_STORESCHEMA_P_H

#include <QString>
#include <QStringList>

namespace Tessera {

// The layout of the store's database and the steps that bring an older layout up to date.
namespace StoreSchema {

// PRAGMA application_id of a pass store: "TsPs", so that a tool can tell the file apart.
constexpr int applicationId = 0x54735073;
// PRAGMA user_version of the layout this library writes.
constexpr int version = 2;

// The statements that take a database of layout @p fromVersion to layout fromVersion + 1;
// version 0 is an empty database. Run in order, in one transaction with the new user_version.
QStringList migrationSteps(int fromVersion);

// A new device library identifier: 128 random bits from the system's source, as hex.
QString newDeviceLibraryIdentifier();

} // namespace StoreSchema

} // namespace Tessera

#endif
