// SPDX-License-Identifier: MIT
#include "storeschema_p.h"

namespace Tessera {

namespace StoreSchema {

namespace {

// Layout 1. A pass (one identity, its number kept across replacements) points at its current
// version and at most one previous one; a version is one package's index row; the packages'
// bytes are in a table of their own, so that listing never pages through them.
QStringList layout1()
{
    return {
        QStringLiteral("CREATE TABLE versions ("
                       "id INTEGER PRIMARY KEY, "
                       "team_identifier TEXT, "
                       "type INTEGER NOT NULL, "
                       "organization_name TEXT, "
                       "description TEXT, "
                       "logo_text TEXT, "
                       "relevant_date INTEGER, " // UTC milliseconds, NULL when absent
                       "relevant_dates TEXT, " // compact JSON, NULL when none
                       "locations TEXT, " // compact JSON, NULL when none
                       "maximum_distance INTEGER NOT NULL, "
                       "expiration_date INTEGER, "
                       "voided INTEGER NOT NULL, "
                       "grouping_identifier TEXT, "
                       "authentic INTEGER NOT NULL, "
                       "verification_failure INTEGER NOT NULL, "
                       "verification_text TEXT, "
                       "changed_at INTEGER NOT NULL, "
                       "size INTEGER NOT NULL, "
                       "sha256 BLOB NOT NULL, "
                       "listing BLOB NOT NULL)"), // the columns packed in one (ListingRecord)
        QStringLiteral("CREATE TABLE packages ("
                       "version_id INTEGER PRIMARY KEY REFERENCES versions(id) ON DELETE CASCADE, "
                       "data BLOB NOT NULL)"),
        QStringLiteral("CREATE TABLE passes ("
                       "id INTEGER PRIMARY KEY AUTOINCREMENT, " // numbers never reused
                       "pass_type_identifier TEXT NOT NULL, "
                       "serial_number TEXT NOT NULL, "
                       "added_at INTEGER NOT NULL, "
                       "current_version INTEGER NOT NULL REFERENCES versions(id), "
                       "previous_version INTEGER REFERENCES versions(id), "
                       "UNIQUE (pass_type_identifier, serial_number))"),
    };
}

} // namespace

QStringList migrationSteps(int fromVersion)
{
    switch (fromVersion) {
    case 0:
        return layout1();
    default:
        return {};
    }
}

} // namespace StoreSchema

} // namespace Tessera
