// SPDX-License-Identifier: MIT
#include "catalogue/catalogue_p.h"

#include "archive/limits_p.h"
#include "archive/zipreader_p.h"

#include <QLocale>

namespace Tessera {

namespace {

bool isAsciiPunctuation(unsigned char c)
{
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60)
            || (c >= 0x7B && c <= 0x7E);
}

// Code units taken as they stand, unpaired surrogates too, as a codec would pass them on.
QString fromUtf16(const char *bytes, int size, bool bigEndian)
{
    QString text(size / 2, Qt::Uninitialized);
    QChar *out = text.data();
    for (int i = 0; i + 1 < size; i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        *out++ = QChar(bigEndian ? char16_t((first << 8) | second) : char16_t((second << 8) | first));
    }
    return text;
}

QString fromUtf8UpToNul(const char *bytes, int size)
{
    const char *nul = static_cast<const char *>(memchr(bytes, 0, size_t(size)));
    return QString::fromUtf8(bytes, nul ? int(nul - bytes) : size);
}

// The next double quote at or after @p from; a backslash takes the character after it along.
int nextUnescapedQuote(QStringView text, int from)
{
    const char16_t *const chars = text.utf16();
    const int size = int(text.size());
    for (int i = from; i < size;) {
        if (chars[i] == u'"')
            return i;
        i += chars[i] == u'\\' ? 2 : 1;
    }
    return -1;
}

} // namespace

namespace {

enum class Encoding { Utf8, Utf16LittleEndian, Utf16BigEndian };

struct TextStart
{
    Encoding encoding;
    int offset; // past the byte-order mark
};

TextStart textStart(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    const int size = int(bytes.size());
    const auto first = static_cast<unsigned char>(data[0]);
    const auto second = size > 1 ? static_cast<unsigned char>(data[1]) : 0xffu;
    if (size >= 3 && first == 0xEF && second == 0xBB && static_cast<unsigned char>(data[2]) == 0xBF)
        return { Encoding::Utf8, 3 };
    if (first == 0xFF && second == 0xFE)
        return { Encoding::Utf16LittleEndian, 2 };
    if (first == 0xFE && second == 0xFF)
        return { Encoding::Utf16BigEndian, 2 };
    if (first != 0 && second == 0)
        return { Encoding::Utf16LittleEndian, 0 };
    if (isAsciiPunctuation(first) || !memchr(data, 0, size_t(size)))
        return { Encoding::Utf8, 0 };
    return { Encoding::Utf16BigEndian, 0 };
}

// The text of the first @p byteCount bytes after the byte-order mark, or of all of them.
// A shorter text is the start of the whole one, except that a UTF-8 sequence cut at its end
// becomes replacement characters, which are neither quotes nor backslashes.
QString decodedStart(const QByteArray &bytes, int byteCount)
{
    const TextStart start = textStart(bytes);
    const int size = qMin(int(bytes.size()) - start.offset, byteCount);
    const char *data = bytes.constData() + start.offset;
    if (start.encoding == Encoding::Utf8)
        return fromUtf8UpToNul(data, size);
    return fromUtf16(data, size, start.encoding == Encoding::Utf16BigEndian);
}

struct Entry
{
    QStringView key;
    QStringView rawValue;
};

// The entry starting at or after @p *pos, or false when there is none; @p *pos moves past it.
bool nextEntry(QStringView text, int *pos, Entry *entry)
{
    const int keyStart = nextUnescapedQuote(text, *pos);
    if (keyStart < 0)
        return false;
    const int keyEnd = nextUnescapedQuote(text, keyStart + 1);
    if (keyEnd < 0 || keyEnd == keyStart + 1)
        return false;
    // The character right after the key's closing quote is passed over.
    const int valueStart = nextUnescapedQuote(text, keyEnd + 2);
    if (valueStart < 0)
        return false;
    const int valueEnd = nextUnescapedQuote(text, valueStart + 1);
    if (valueEnd < 0)
        return false;
    entry->key = text.mid(keyStart + 1, keyEnd - keyStart - 1);
    entry->rawValue = text.mid(valueStart + 1, valueEnd - valueStart - 1);
    *pos = valueEnd + 1;
    return true;
}

// How much of a catalogue is decoded at load to see whether it has an entry at all, the
// rest waiting until a text is translated: real catalogues start with one well within this.
constexpr int catalogueProbeSize = 4096;

TranslationTable parseCatalogueBytes(const QByteArray &bytes)
{
    return parseCatalogue(decodeCatalogue(bytes));
}

} // namespace

QString decodeCatalogue(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QString() : decodedStart(bytes, int(bytes.size()));
}

TranslationTable parseCatalogue(const QString &text)
{
    TranslationTable table;
    // The table shares the text, and the keys are views into it.
    table.setText(text);
    const QStringView view(text);
    int pos = 0;
    Entry entry;
    while (pos < view.size() && nextEntry(view, &pos, &entry))
        table.insert(entry.key, entry.rawValue);
    if (table.isEmpty())
        table.clear(); // and the text with it: this catalogue counts as absent
    return table;
}

TranslationTable catalogueTable(const QByteArray &bytes)
{
    if (bytes.size() < 4)
        return TranslationTable();
    if (bytes.size() <= catalogueProbeSize)
        return parseCatalogueBytes(bytes);
    // Whether the catalogue counts at all is known from its first entry; the start of the
    // text finds the same first entry as the whole.
    const QString start = decodedStart(bytes, catalogueProbeSize);
    int pos = 0;
    Entry entry;
    if (nextEntry(start, &pos, &entry))
        return TranslationTable::deferred(bytes, parseCatalogueBytes);
    return parseCatalogueBytes(bytes);
}

TranslationTable readCatalogue(const ZipDirectory *root, const QString &directoryName)
{
    const ZipEntry *entry = root->findEntry(directoryName);
    const ZipDirectory *directory = entry ? entry->toDirectory() : nullptr;
    const ZipFile *file = directory ? directory->findFile(QStringLiteral("pass.strings")) : nullptr;
    QByteArray bytes;
    if (!file || file->size() > quint64(maxTextEntrySize) || !file->readContent(&bytes))
        return TranslationTable();
    return catalogueTable(bytes);
}

QStringList catalogueLanguages(const QStringList &uiLanguages)
{
    QStringList languages;
    for (const QString &tag : uiLanguages) {
        const int dash = int(tag.indexOf(QLatin1Char('-')));
        const QString language = dash >= 1 ? tag.left(dash) : tag;
        if (!languages.contains(language))
            languages.append(language);
    }
    return languages;
}

namespace {

QString fallbackDirectory()
{
    return QStringLiteral("en.lproj");
}

bool isDirectory(const ZipDirectory *root, const QString &name)
{
    const ZipEntry *entry = root->findEntry(name);
    return entry && entry->isDirectory();
}

// The first language directory of the root other than en.lproj, the fallback in which
// every choice ends, for which @p accepts is true, or null. Most packages have none; most
// entries are files, which the test of the kind skips for less than a test of the name.
template<typename Accepts>
const ZipDirectory *otherLanguageDirectory(const ZipDirectory *root, Accepts accepts)
{
    for (int i = 0; i < root->entryCount(); ++i) {
        const ZipDirectory *directory = root->entryAt(i)->toDirectory();
        if (directory && directory->name().endsWith(QLatin1String(".lproj"))
            && directory->name() != fallbackDirectory() && accepts(directory))
            return directory;
    }
    return nullptr;
}

bool hasOtherLanguageDirectories(const ZipDirectory *root)
{
    return otherLanguageDirectory(root, [](const ZipDirectory *) { return true; }) != nullptr;
}

} // namespace

bool catalogueDependsOnLanguages(const ZipDirectory *root)
{
    return otherLanguageDirectory(root,
                                  [](const ZipDirectory *directory) {
                                      return directory->findFile(QStringLiteral("pass.strings"))
                                              != nullptr;
                                  })
            != nullptr;
}

QString languageDirectory(const ZipDirectory *root, bool fallbackHasCatalogue, const QLocale &locale)
{
    // Working out the interface languages costs more than reading a small catalogue; without
    // a directory besides en.lproj they cannot change anything.
    QString firstLanguageDirectory;
    if (hasOtherLanguageDirectories(root)) {
        const QStringList languages = catalogueLanguages(locale.uiLanguages());
        for (const QString &language : languages) {
            QString directory = language + QLatin1String(".lproj");
            if (fallbackHasCatalogue && directory == fallbackDirectory())
                return directory; // the catalogue found for an interface language
            if (firstLanguageDirectory.isEmpty() && isDirectory(root, directory))
                firstLanguageDirectory = directory;
        }
    }
    if (!firstLanguageDirectory.isEmpty())
        return firstLanguageDirectory;
    return isDirectory(root, fallbackDirectory()) ? fallbackDirectory() : QString();
}

TranslationTable loadCatalogue(const ZipDirectory *root, QString *directoryName)
{
    if (!catalogueDependsOnLanguages(root)) {
        TranslationTable table = readCatalogue(root, fallbackDirectory());
        *directoryName = languageDirectory(root, !table.isEmpty(), QLocale());
        return table;
    }
    // Images follow the interface language even where its directory has no catalogue: a
    // German user sees the German logo with English texts rather than the English logo.
    QString firstLanguageDirectory;
    const QStringList languages = catalogueLanguages(QLocale().uiLanguages());
    for (const QString &language : languages) {
        const QString directory = language + QLatin1String(".lproj");
        TranslationTable table = readCatalogue(root, directory);
        if (!table.isEmpty()) {
            *directoryName = directory;
            return table;
        }
        if (firstLanguageDirectory.isEmpty() && isDirectory(root, directory))
            firstLanguageDirectory = directory;
    }
    if (!firstLanguageDirectory.isEmpty())
        *directoryName = firstLanguageDirectory;
    else if (isDirectory(root, fallbackDirectory()))
        *directoryName = fallbackDirectory();
    else
        directoryName->clear();
    return readCatalogue(root, fallbackDirectory());
}

} // namespace Tessera
