// SPDX-License-Identifier: MIT
#include "packagebuilder.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QRandomGenerator>

#include <zip.h>

namespace TesseraTest {

namespace {

// A fixed modification time keeps two builds of the same fixture byte-identical.
constexpr time_t fixedMtime = 1600000000;

// Adds one entry; false if libzip refused it. Names that libzip will not take as UTF-8
// (control characters, for instance) are written as raw bytes instead.
bool addEntry(zip_t *archive, const QByteArray &name, const QByteArray &content, bool isDirectory,
              zip_int32_t method)
{
    zip_int64_t index = -1;
    for (const zip_flags_t encoding : { ZIP_FL_ENC_UTF_8, ZIP_FL_ENC_GUESS }) {
        if (isDirectory) {
            index = zip_dir_add(archive, name.constData(), encoding);
        } else {
            // The source borrows the content's bytes (the last argument, 0, leaves their ownership
            // with the caller), and libzip reads them only in zip_close(). They must stay alive
            // until then, which the entries held by the builder do. Each attempt needs a new
            // source because a refused one is freed below.
            zip_source_t *source =
                    zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
            if (!source)
                return false;
            index = zip_file_add(archive, name.constData(), source, encoding);
            if (index < 0)
                zip_source_free(source); // not taken over on failure
        }
        if (index >= 0)
            break;
    }
    if (index < 0)
        return false;
    // Directories carry no data, so the method is set for files alone. The final 0 selects the
    // default compression level.
    if (!isDirectory && zip_set_file_compression(archive, zip_uint64_t(index), method, 0) != 0)
        return false;
    return zip_file_set_mtime(archive, zip_uint64_t(index), fixedMtime, 0) == 0;
}

QByteArray readSource(zip_source_t *source)
{
    QByteArray bytes;
    if (zip_source_open(source) != 0)
        return bytes;
    char chunk[16 * 1024];
    zip_int64_t n;
    while ((n = zip_source_read(source, chunk, sizeof(chunk))) > 0)
        bytes.append(chunk, int(n));
    zip_source_close(source);
    // The loop ends with 0 at the end of the data and a negative count on an error; an error
    // discards the partial bytes, so callers never get a truncated archive.
    return n < 0 ? QByteArray() : bytes;
}

} // namespace

PackageBuilder &PackageBuilder::addFile(const QString &path, const QByteArray &content,
                                        Compression compression)
{
    // Nothing is checked here. A name that libzip refuses, such as a duplicate, shows up later as
    // an empty result from build().
    m_entries.append({ path, content, compression, false });
    return *this;
}

PackageBuilder &PackageBuilder::addDirectory(const QString &path)
{
    const QString name = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    m_entries.append({ name, QByteArray(), Stored, true });
    return *this;
}

PackageBuilder &PackageBuilder::addPassJson(const QJsonObject &passJson)
{
    return addFile(QStringLiteral("pass.json"), QJsonDocument(passJson).toJson(QJsonDocument::Compact));
}

QByteArray PackageBuilder::build() const
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) {
        zip_error_fini(&error);
        return QByteArray();
    }
    // On success the archive takes over the buffer source; on failure it still belongs to this
    // function, which is why only the failing branch frees it.
    zip_t *archive = zip_open_from_source(buffer, ZIP_CREATE | ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(buffer);
        return QByteArray();
    }
    // The archive releases its source on close; keep the buffer to read the result back.
    zip_source_keep(buffer);

    bool good = true;
    for (const Entry &entry : m_entries) {
        const zip_int32_t method = entry.compression == Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        if (!addEntry(archive, entry.path.toUtf8(), entry.content, entry.isDirectory, method)) {
            good = false;
            break;
        }
    }
    if (!good) {
        // Two references exist by now: discarding the archive drops its own, and zip_source_free()
        // drops the one kept above.
        zip_discard(archive);
        zip_source_free(buffer);
        return QByteArray();
    }
    // A failed zip_close() leaves the archive open, so it still has to be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        return QByteArray();
    }
    // The entries and the central directory are written during zip_close(), so the buffer can be
    // read only after it.
    const QByteArray bytes = readSource(buffer);
    zip_source_free(buffer);
    return bytes;
}

namespace {

// Starts at the last byte, the most significant: 34 12 with width 2 gives 0x12, then 0x1234. A
// range outside the array reads as 0.
quint32 readLittleEndian(const QByteArray &bytes, int offset, int width)
{
    if (offset < 0 || offset + width > bytes.size())
        return 0;
    quint32 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

// Writes the low bytes of the value first and drops what does not fit: 0x12345 with width 2 is
// stored as 45 23. A range outside the array changes nothing.
void writeLittleEndian(QByteArray &bytes, int offset, int width, quint32 value)
{
    if (offset < 0 || offset + width > bytes.size())
        return;
    for (int i = 0; i < width; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xff);
}

// Offsets of the signatures of an entry's two headers within the archive; -1 means that the entry
// was not found.
struct EntryHeaders
{
    int local = -1;
    int central = -1;
};

// Walks the central directory of an archive written by PackageBuilder (no ZIP64, no comment).
EntryHeaders findHeaders(const QByteArray &zip, const QByteArray &name)
{
    const int endRecord = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (endRecord < 0)
        return {};
    // The end record holds the number of entries at offset 10 and the start of the central
    // directory at offset 16.
    const int count = int(readLittleEndian(zip, endRecord + 10, 2));
    int pos = int(readLittleEndian(zip, endRecord + 16, 4));
    for (int i = 0; i < count && pos + 46 <= zip.size(); ++i) {
        if (zip.mid(pos, 4) != QByteArray("PK\x01\x02", 4))
            break;
        const int nameLength = int(readLittleEndian(zip, pos + 28, 2));
        const int extraLength = int(readLittleEndian(zip, pos + 30, 2));
        const int commentLength = int(readLittleEndian(zip, pos + 32, 2));
        // The name follows the 46 fixed bytes of a central header, and offset 42 holds the
        // position of the local header. The first match wins, so later entries of the same name
        // are out of reach.
        if (zip.mid(pos + 46, nameLength) == name)
            return { int(readLittleEndian(zip, pos + 42, 4)), pos };
        // The next header follows the three variable parts: "pass.json" with no extra field or
        // comment moves the position by 46 + 9 = 55.
        pos += 46 + nameLength + extraLength + commentLength;
    }
    return {};
}

// Offsets count from each header's signature. The central ones are two higher because that header
// has an additional two-byte version field before the flags.
struct FieldLayout
{
    int localOffset;
    int centralOffset;
    int width;
};

FieldLayout layoutOf(ZipField field)
{
    switch (field) {
    case ZipField::Flags:
        return { 6, 8, 2 };
    case ZipField::Method:
        return { 8, 10, 2 };
    case ZipField::Crc:
        return { 14, 16, 4 };
    case ZipField::CompressedSize:
        return { 18, 20, 4 };
    case ZipField::UncompressedSize:
        return { 22, 24, 4 };
    case ZipField::NameLength:
        return { 26, 28, 2 };
    }
    // With width 0, a read gives 0 and a write changes nothing.
    return { 0, 0, 0 };
}

} // namespace

// Only the field's bytes change; the data and the other fields stay as built. Patch the central
// NameLength last when combining patches, since findHeaders() relies on it to match names and to
// step to the next entry.
QByteArray patchEntry(const QByteArray &zip, const QString &name, ZipField field, quint32 value,
                      ZipHeaders headers)
{
    const EntryHeaders at = findHeaders(zip, name.toUtf8());
    const FieldLayout layout = layoutOf(field);
    QByteArray patched = zip;
    if (at.local >= 0 && (headers & LocalHeader))
        writeLittleEndian(patched, at.local + layout.localOffset, layout.width, value);
    if (at.central >= 0 && (headers & CentralHeader))
        writeLittleEndian(patched, at.central + layout.centralOffset, layout.width, value);
    return patched;
}

quint32 entryField(const QByteArray &zip, const QString &name, ZipField field)
{
    const EntryHeaders at = findHeaders(zip, name.toUtf8());
    if (at.central < 0)
        return 0;
    const FieldLayout layout = layoutOf(field);
    return readLittleEndian(zip, at.central + layout.centralOffset, layout.width);
}

QByteArray renameEntry(const QByteArray &zip, const QString &from, const QString &to)
{
    const QByteArray oldName = from.toUtf8();
    const QByteArray newName = to.toUtf8();
    const EntryHeaders at = findHeaders(zip, oldName);
    // The name is overwritten in place, so its byte count must not change, or the offsets stored
    // in the archive would no longer fit. The count is in UTF-8: "é" takes two bytes.
    if (at.central < 0 || oldName.size() != newName.size())
        return zip;
    QByteArray renamed = zip;
    if (renamed.mid(at.local + 30, oldName.size()) == oldName)
        renamed.replace(at.local + 30, newName.size(), newName);
    renamed.replace(at.central + 46, newName.size(), newName);
    return renamed;
}

namespace {

// CRC-32 as PNG chunks use it.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the polynomial
        // is applied only when the bit shifted out is 1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (24 - 8 * i)) & 0xFF);
    return bytes;
}

// The length counts the data alone, while the checksum also covers the type. IEND thus has length
// 0 but a checksum over its four letters.
QByteArray pngChunk(const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian32(quint32(data.size())) + typed + bigEndian32(crc32(typed));
}

} // namespace

QByteArray pngImage(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(0x33, 0x66, 0x99));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray craftedPng(quint32 width, quint32 height, PngColor color, int rows)
{
    // PNG colour type 0 is greyscale with one channel, and type 6 is RGBA with four channels, here
    // of 8 bits each.
    const int bitDepth = color == Grayscale1Bit ? 1 : 8;
    const int colorType = color == Grayscale1Bit ? 0 : 6;
    const int channels = color == Grayscale1Bit ? 1 : 4;
    QByteArray header = bigEndian32(width) + bigEndian32(height);
    header.append(char(bitDepth)).append(char(colorType));
    header.append(3, '\0'); // deflate, adaptive filtering, no interlace

    // Each row: a filter byte (0, none), then the packed pixels.
    const qint64 rowBytes = 1 + (qint64(width) * bitDepth * channels + 7) / 8;
    // A row 10 pixels wide takes 1 + (10 + 7) / 8 = 3 bytes in 1-bit grey and 1 + 320 / 8 = 41 in
    // RGBA. The zeros serve both as filter bytes and as pixels, whose alpha in RGBA is 0 too. The
    // total has to fit an int.
    const QByteArray raw(int(rowBytes * rows), '\0');
    const QByteArray zlibStream = qCompress(raw, 9).mid(4); // without qCompress's size prefix

    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
            + pngChunk("IDAT", zlibStream) + pngChunk("IEND", QByteArray());
}

QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

QByteArray utf16Bytes(const QString &text, ByteOrder order)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    // Iterates over code units, so a character outside the basic plane yields its two surrogates,
    // four bytes in all. "A" becomes 00 41 in big endian and 41 00 in little endian.
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xff);
        bytes.append(order == BigEndian ? high : low).append(order == BigEndian ? low : high);
    }
    return bytes;
}

QJsonObject passJsonOfStyle(const QString &styleKey, const QJsonObject &members)
{
    QJsonObject passJson{
        { QStringLiteral("formatVersion"), 1 },
        { styleKey, QJsonObject() },
    };
    // Inserting after the defaults lets a member replace them: a "formatVersion" of 2 overrides
    // the 1, and a member named like the style key replaces the empty object.
    for (auto it = members.begin(); it != members.end(); ++it)
        passJson.insert(it.key(), it.value());
    return passJson;
}

} // namespace TesseraTest
