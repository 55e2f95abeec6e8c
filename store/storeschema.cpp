// SPDX-License-Identifier: MIT
#include "storeschema_p.h"

#include <QByteArray>
#include <QRandomGenerator>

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

// Layout 2: keeping passes current from their web services. A version tells whether its
// package can be updated and where from (the token stays in the package: the index holds no
// secret); a pass holds the state of its updates and its device registration; the changes
// recorded by updates, the services' "lastUpdated" tags and the device's identity have tables
// of their own. updateColumnsOfVersions() fills the new version columns of existing rows.
QStringList layout2()
{
    return {
        QStringLiteral("ALTER TABLE versions ADD COLUMN updatable INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("ALTER TABLE versions ADD COLUMN web_service_url TEXT"),
        QStringLiteral("ALTER TABLE passes ADD COLUMN last_modified TEXT"),
        QStringLiteral("ALTER TABLE passes ADD COLUMN last_update_check INTEGER"),
        QStringLiteral("ALTER TABLE passes ADD COLUMN update_failures INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("ALTER TABLE passes ADD COLUMN update_error TEXT"),
        QStringLiteral("ALTER TABLE passes ADD COLUMN next_update_allowed INTEGER"),
        QStringLiteral("ALTER TABLE passes ADD COLUMN push_token TEXT"), // NULL: not registered
        QStringLiteral("CREATE TABLE recorded_changes ("
                       "id INTEGER PRIMARY KEY, "
                       "pass_id INTEGER NOT NULL REFERENCES passes(id) ON DELETE CASCADE, "
                       "at INTEGER NOT NULL, "
                       "notifications TEXT NOT NULL, " // JSON arrays of strings
                       "descriptions TEXT NOT NULL)"),
        QStringLiteral("CREATE INDEX recorded_changes_of_pass ON recorded_changes (pass_id, id)"),
        QStringLiteral("CREATE TABLE update_tags ("
                       "web_service_url TEXT NOT NULL, "
                       "pass_type_identifier TEXT NOT NULL, "
                       "last_updated TEXT NOT NULL, "
                       "PRIMARY KEY (web_service_url, pass_type_identifier))"),
        QStringLiteral("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)"),
        QLatin1String("INSERT INTO meta (key, value) VALUES ('device_library_identifier', '")
                + newDeviceLibraryIdentifier() + QLatin1String("')"),
    };
}

} // namespace

QString newDeviceLibraryIdentifier()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

QStringList migrationSteps(int fromVersion)
{
    switch (fromVersion) {
    case 0:
        return layout1();
    case 1:
        return layout2();
    default:
        return {};
    }
}

} // namespace StoreSchema

} // namespace Tessera
