// SPDX-License-Identifier: MIT
#ifndef TESSERA_CATALOGUE_P_H
#define TESSERA_CATALOGUE_P_H

#include "catalogue/translationtable_p.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace Tessera {

class ZipDirectory;

/**
 * The text of a "pass.strings" file. Its encoding is told from its first bytes: a byte-order
 * mark, UTF-16 little-endian when the second byte is NUL and the first is not, UTF-8 when
 * it starts with ASCII punctuation or has no NUL byte at all, UTF-16 big-endian otherwise.
 * UTF-8 text ends at its first NUL byte.
 */
QString decodeCatalogue(const QByteArray &bytes);

/** The entries of decoded catalogue text: "key" = "value"; pairs, comments skipped. */
TranslationTable parseCatalogue(const QString &text);

/**
 * The table of a catalogue's bytes, empty when it has no entry. A catalogue larger than a
 * few KiB is parsed when the table is first asked for a translation.
 */
TranslationTable catalogueTable(const QByteArray &bytes);

/** The catalogue "pass.strings" of the directory @p directoryName in @p root; empty if none. */
TranslationTable readCatalogue(const ZipDirectory *root, const QString &directoryName);

/**
 * The catalogue directories to try for @p uiLanguages, without ".lproj", best first: each
 * tag cut at its first "-", in the order of the tags, once each. Qt 5 and Qt 6 list the tags
 * of one language in different orders, and Qt 6 adds some (the bare language); cut and
 * without repeats, their lists are the same.
 */
QStringList catalogueLanguages(const QStringList &uiLanguages);

/**
 * Whether the catalogue chosen for @p root depends on the interface languages: a language
 * directory other than en.lproj holds a "pass.strings". If not, the catalogue is that of
 * en.lproj, and only the directory of the other localised files depends on them.
 */
bool catalogueDependsOnLanguages(const ZipDirectory *root);

/**
 * The directory of the package's localised files when the catalogue does not depend on the
 * interface languages, as loadCatalogue() chooses it for the languages of @p locale;
 * @p fallbackHasCatalogue tells whether en.lproj has a catalogue with entries. Looks the languages
 * up only when the package has a language directory other than en.lproj.
 */
QString languageDirectory(const ZipDirectory *root, bool fallbackHasCatalogue, const QLocale &locale);

/**
 * The catalogue of the first interface language that the package has one for, else that of
 * "en.lproj", else an empty table. @p directoryName receives the language directory for the
 * package's other localised files: that of the catalogue found for an interface language,
 * else the first interface language's directory present, else "en.lproj" when present, else
 * an empty name.
 */
TranslationTable loadCatalogue(const ZipDirectory *root, QString *directoryName);

} // namespace Tessera

#endif
