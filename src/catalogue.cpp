#include "catalogue_p.h"

#include "limits_p.h"
#include "zipreader_p.h"

#include <QIODevice>
#include <QLocale>

#include <algorithm>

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

QString decodeCatalogue(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    const int size = int(bytes.size());
    if (size == 0)
        return QString();
    const auto first = static_cast<unsigned char>(data[0]);
    const auto second = size > 1 ? static_cast<unsigned char>(data[1]) : 0xffu;
    if (size >= 3 && first == 0xEF && second == 0xBB && static_cast<unsigned char>(data[2]) == 0xBF)
        return fromUtf8UpToNul(data + 3, size - 3);
    if (first == 0xFF && second == 0xFE)
        return fromUtf16(data + 2, size - 2, false);
    if (first == 0xFE && second == 0xFF)
        return fromUtf16(data + 2, size - 2, true);
    if (first != 0 && second == 0)
        return fromUtf16(data, size, false);
    if (isAsciiPunctuation(first) || !memchr(data, 0, size_t(size)))
        return fromUtf8UpToNul(data, size);
    return fromUtf16(data, size, true);
}

TranslationTable parseCatalogue(const QString &text)
{
    TranslationTable table;
    // The table shares the text, and the keys are views into it.
    table.setText(text);
    const QStringView view(text);
    int pos = 0;
    while (pos < view.size()) {
        const int keyStart = nextUnescapedQuote(view, pos);
        if (keyStart < 0)
            break;
        const int keyEnd = nextUnescapedQuote(view, keyStart + 1);
        if (keyEnd < 0 || keyEnd == keyStart + 1)
            break;
        // The character right after the key's closing quote is passed over.
        const int valueStart = nextUnescapedQuote(view, keyEnd + 2);
        if (valueStart < 0)
            break;
        const int valueEnd = nextUnescapedQuote(view, valueStart + 1);
        if (valueEnd < 0)
            break;
        table.insert(view.mid(keyStart + 1, keyEnd - keyStart - 1),
                     view.mid(valueStart + 1, valueEnd - valueStart - 1));
        pos = valueEnd + 1;
    }
    if (table.isEmpty())
        table.clear(); // and the text with it: this catalogue counts as absent
    return table;
}

TranslationTable readCatalogue(const ZipDirectory *root, const QString &directoryName)
{
    const ZipEntry *entry = root->findEntry(directoryName);
    const ZipDirectory *directory = entry ? entry->toDirectory() : nullptr;
    const ZipFile *file = directory ? directory->findFile(QStringLiteral("pass.strings")) : nullptr;
    if (!file || file->size() > quint64(maxTextEntrySize))
        return TranslationTable();
    const std::unique_ptr<QIODevice> device = file->createReadDevice();
    if (!device)
        return TranslationTable();
    const QByteArray bytes = device->readAll();
    if (bytes.size() < 4)
        return TranslationTable();
    return parseCatalogue(decodeCatalogue(bytes));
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

TranslationTable loadCatalogue(const ZipDirectory *root, QString *directoryName)
{
    const auto isDirectory = [root](const QString &name) {
        const ZipEntry *entry = root->findEntry(name);
        return entry && entry->isDirectory();
    };
    // Working out the interface languages costs more than reading a small catalogue, and
    // they only matter when the package has a catalogue directory besides en.lproj, the
    // fallback in which every choice ends. Most packages have none.
    const QStringList names = root->entryNames();
    const bool otherLanguages =
            std::any_of(names.cbegin(), names.cend(), [&isDirectory](const QString &name) {
                return name.endsWith(QLatin1String(".lproj")) && name != QLatin1String("en.lproj")
                        && isDirectory(name);
            });
    // Images follow the interface language even where its directory has no catalogue: a
    // German user sees the German logo with English texts rather than the English logo.
    QString firstLanguageDirectory;
    if (otherLanguages) {
        const QStringList languages = catalogueLanguages(QLocale().uiLanguages());
        for (const QString &language : languages) {
            const QString directory = language + QLatin1String(".lproj");
            TranslationTable table = readCatalogue(root, directory);
            if (!table.isEmpty()) {
                *directoryName = directory;
                return table;
            }
            if (firstLanguageDirectory.isEmpty() && isDirectory(directory))
                firstLanguageDirectory = directory;
        }
    }
    const QString fallback = QStringLiteral("en.lproj");
    if (!firstLanguageDirectory.isEmpty())
        *directoryName = firstLanguageDirectory;
    else if (isDirectory(fallback))
        *directoryName = fallback;
    else
        directoryName->clear();
    return readCatalogue(root, fallback);
}

} // namespace Tessera
