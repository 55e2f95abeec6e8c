// SPDX-License-Identifier: MIT
#ifndef TESSERA_MANIFEST_P_H
#define TESSERA_MANIFEST_P_H

#include <QByteArray>
#include <QStringList>

#include <vector>

namespace Tessera {

class ZipReader;

// A manifest lists about 60 bytes per file; 8 MiB is over 100,000 files, far beyond any
// pass, and is compared in a fraction of a second.
constexpr qint64 maxManifestSize = 8 * 1024 * 1024;
// Verification hashes every file; a package whose files declare more than this in all is
// not read to the end. Loading bounds each entry on its own (ZipReader::maxEntrySize).
constexpr qint64 maxVerifiedPackageSize = 256 * 1024 * 1024;

/** One member of manifest.json: a path as UTF-8 bytes and the digest text given for it. */
struct ManifestEntry
{
    QByteArray name;
    QByteArray digest;
};

/**
 * Reads manifest.json, a flat JSON object of strings, into @p entries in the order
 * written, keeping names that occur twice. False when the text is anything else: not
 * JSON, another top-level value, a member whose value is not a string, invalid UTF-8.
 */
bool parseManifest(const QByteArray &json, std::vector<ManifestEntry> *entries);

/** What comparing a manifest with the files of an archive found. */
struct ManifestComparison
{
    bool tooLarge = false; // stopped at maxVerifiedPackageSize
    QStringList missing;
    QStringList unlisted;
    QStringList mismatched;
    QStringList duplicates;

    bool matches() const
    {
        return !tooLarge && missing.isEmpty() && unlisted.isEmpty() && mismatched.isEmpty()
                && duplicates.isEmpty();
    }
};

/**
 * Compares @p entries with every file stored in @p archive, by the exact bytes of the names
 * and the lower-case hex SHA-1 of the contents. Directory entries are no files; the
 * manifest and the signature need not be listed.
 */
ManifestComparison compareManifest(const std::vector<ManifestEntry> &entries, const ZipReader &archive);

} // namespace Tessera

#endif
