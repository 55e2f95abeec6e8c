// SPDX-License-Identifier: MIT
#include "verify/manifest_p.h"

#include "archive/zipreader_p.h"

#include <QHash>
#include <QSet>

#include <openssl/evp.h>

namespace Tessera {

namespace {

// A cursor over the manifest text that reads the little JSON a manifest is made of.
class ManifestScanner
{
public:
    explicit ManifestScanner(const QByteArray &text)
        : m_at(text.constData())
        , m_end(text.constData() + text.size())
    {
    }

    void skipSpace()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }
    // Whitespace counts as unread input here, so parseManifest skips it before asking.
    bool atEnd() const { return m_at == m_end; }
    bool take(char c)
    {
        // Leading whitespace is consumed even when the character then differs, but the differing
        // character is left in place, so a caller can try another token after a false.
        skipSpace();
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }
    void skipByteOrderMark()
    {
        if (m_end - m_at >= 3 && m_at[0] == '\xef' && m_at[1] == '\xbb' && m_at[2] == '\xbf')
            m_at += 3;
    }

    /** A JSON string, its escapes undone, as UTF-8; false if there is none. */
    bool string(QByteArray *out)
    {
        if (!take('"'))
            return false;
        out->clear();
        // Start of the bytes not yet copied. Plain text is appended as one run when a quote or
        // backslash ends it: for a\/b the run "a" is copied, escape() adds "/", and a new run
        // starts at "b".
        const char *runStart = m_at;
        while (m_at < m_end) {
            const char c = *m_at;
            if (c == '"') {
                out->append(runStart, int(m_at - runStart));
                ++m_at;
                return true;
            }
            // The cast matters where char is signed: bytes of 0x80 and up would be negative there,
            // and every non-ASCII name would be refused as a control character.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                ++m_at;
                continue;
            }
            out->append(runStart, int(m_at - runStart));
            if (!escape(out))
                return false;
            runStart = m_at;
        }
        return false; // unterminated
    }

private:
    bool escape(QByteArray *out)
    {
        ++m_at; // the backslash
        if (m_at == m_end)
            return false;
        const char c = *m_at++;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out->append(c);
            return true;
        case 'b':
            out->append('\b');
            return true;
        case 'f':
            out->append('\f');
            return true;
        case 'n':
            out->append('\n');
            return true;
        case 'r':
            out->append('\r');
            return true;
        case 't':
            out->append('\t');
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        char32_t code = 0;
        if (!hex4(&code))
            return false;
        if (code >= 0xdc00 && code <= 0xdfff)
            return false; // a low surrogate alone
        if (code >= 0xd800 && code <= 0xdbff) {
            char32_t low = 0;
            if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u')
                return false;
            m_at += 2;
            if (!hex4(&low) || low < 0xdc00 || low > 0xdfff)
                return false;
            code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
        }
        appendUtf8(out, code);
        return true;
    }

    bool hex4(char32_t *code)
    {
        // Checking for four bytes up front lets the loop read without testing the end again.
        if (m_end - m_at < 4)
            return false;
        for (int i = 0; i < 4; ++i) {
            const char c = *m_at++;
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return false;
            *code = (*code << 4) | char32_t(digit);
        }
        return true;
    }

    // Splits the code point into six-bit groups, highest first: 0xe9 becomes 0xc3 0xa9. escape()
    // has already joined or refused surrogates, so none reaches the three-byte branch, and the
    // largest pair gives 0x10ffff, which fits four bytes.
    static void appendUtf8(QByteArray *out, char32_t code)
    {
        if (code < 0x80) {
            out->append(char(code));
        } else if (code < 0x800) {
            out->append(char(0xc0 | (code >> 6)));
            out->append(char(0x80 | (code & 0x3f)));
        } else if (code < 0x10000) {
            out->append(char(0xe0 | (code >> 12)));
            out->append(char(0x80 | ((code >> 6) & 0x3f)));
            out->append(char(0x80 | (code & 0x3f)));
        } else {
            out->append(char(0xf0 | (code >> 18)));
            out->append(char(0x80 | ((code >> 12) & 0x3f)));
            out->append(char(0x80 | ((code >> 6) & 0x3f)));
            out->append(char(0x80 | (code & 0x3f)));
        }
    }

    const char *m_at;
    const char *m_end;
};

// Whether @p digest is the lower-case hex SHA-1 of @p content.
bool digestMatches(const QByteArray &content, const QByteArray &digest)
{
    unsigned char sha1[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The length test comes before the loop so that digest.at() stays in range; a SHA-1 of 20
    // bytes needs exactly 40 characters.
    if (!EVP_Digest(content.constData(), size_t(content.size()), sha1, &length, EVP_sha1(), nullptr)
        || digest.size() != int(2 * length))
        return false;
    static const char hexDigits[] = "0123456789abcdef";
    for (unsigned int i = 0; i < length; ++i) {
        // High half of the byte first, so 0x3f must read "3f". An upper-case "3F" does not match.
        if (digest.at(int(2 * i)) != hexDigits[sha1[i] >> 4]
            || digest.at(int(2 * i + 1)) != hexDigits[sha1[i] & 0xf])
            return false;
    }
    return true;
}

// Neither need be listed: the signature covers the manifest, the manifest everything else.
// Listed anyway, they are compared like any file (and cannot match).
bool isExemptFromListing(const QByteArray &name)
{
    return name == "manifest.json" || name == "signature";
}

} // namespace

bool parseManifest(const QByteArray &json, std::vector<ManifestEntry> *entries)
{
    // After a false return the list may still hold the members read before the error, so callers
    // must check the result before using it.
    entries->clear();
    ManifestScanner scanner(json);
    scanner.skipByteOrderMark();
    if (!scanner.take('{'))
        return false;
    // An empty object is accepted here. Once a member is expected, the loop insists on one after
    // each comma, so a trailing comma as in {"a":"b",} fails.
    if (!scanner.take('}')) {
        do {
            ManifestEntry entry;
            if (!scanner.string(&entry.name) || !scanner.take(':') || !scanner.string(&entry.digest))
                return false;
            entries->push_back(std::move(entry));
        } while (scanner.take(','));
        if (!scanner.take('}'))
            return false;
    }
    // Only whitespace may follow the closing brace.
    scanner.skipSpace();
    return scanner.atEnd();
}

ManifestComparison compareManifest(const std::vector<ManifestEntry> &entries, const ZipReader &archive)
{
    ManifestComparison result;

    // Each listed name to its entry; a second listing of a name is a duplicate.
    QHash<QByteArray, int> listed;
    listed.reserve(int(qMin<size_t>(entries.size(), INT_MAX / 2)));
    for (int i = 0; i < int(entries.size()); ++i) {
        // The first listing of a name wins, and its digest is the one compared. For a, b, a the
        // hash holds a at 0 and b at 1, and a is reported as a duplicate.
        if (listed.contains(entries[size_t(i)].name))
            result.duplicates += QString::fromUtf8(entries[size_t(i)].name);
        else
            listed.insert(entries[size_t(i)].name, i);
    }

    // Runs parallel to entries; an entry is set once a stored file with its name has been seen,
    // whether or not the digest agrees.
    std::vector<bool> found(entries.size(), false);
    QSet<QByteArray> unlistedNames; // a listed name's second copy shows in found[]
    qint64 total = 0;
    QByteArray content;
    const quint64 count = archive.storedEntryCount();
    for (quint64 index = 0; index < count; ++index) {
        const QByteArray name = archive.storedEntryName(index);
        if (name.endsWith('/'))
            continue; // a directory entry

        const auto it = listed.constFind(name);
        if (it == listed.constEnd()) {
            // An unlisted name is reported as unlisted once and each further copy as a duplicate.
            // The exemption covers only the first report, so a second manifest.json still counts
            // as a duplicate.
            if (unlistedNames.contains(name)) {
                result.duplicates += QString::fromUtf8(name);
            } else {
                unlistedNames.insert(name);
                if (!isExemptFromListing(name))
                    result.unlisted += QString::fromUtf8(name);
            }
            continue;
        }
        if (found[size_t(it.value())]) {
            result.duplicates += QString::fromUtf8(name);
            continue;
        }
        found[size_t(it.value())] = true;

        const ZipFile file = archive.storedFile(index);
        // Clamping to one past the limit keeps a huge declared size from turning negative in
        // qint64, while a single oversized file still trips the test below. The sum cannot
        // overflow, since it is at most the limit before each addition.
        total += qint64(qMin<quint64>(file.size(), quint64(maxVerifiedPackageSize) + 1));
        if (total > maxVerifiedPackageSize) {
            // Returning here leaves missing empty and the other lists covering only the entries
            // visited so far.
            result.tooLarge = true;
            return result;
        }
        // A file whose content cannot be read is reported as mismatched, not as missing.
        if (!file.readContent(&content) || !digestMatches(content, entries[size_t(it.value())].digest))
            result.mismatched += QString::fromUtf8(name);
    }

    for (size_t i = 0; i < entries.size(); ++i) {
        // The lookup always succeeds, as the first loop put every name in the hash. Comparing the
        // index picks the first listing, so a name listed twice but not stored is reported missing
        // once.
        const auto it = listed.constFind(entries[i].name);
        if (it.value() == int(i) && !found[i])
            result.missing += QString::fromUtf8(entries[i].name);
    }
    return result;
}

} // namespace Tessera
