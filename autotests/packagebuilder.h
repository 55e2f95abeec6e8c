// SPDX-License-Identifier: MIT
#ifndef TESSERA_TEST_PACKAGEBUILDER_H
#define TESSERA_TEST_PACKAGEBUILDER_H

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSize>
#include <QString>
#include <QVector>

namespace TesseraTest {

/**
 * Builds a ZIP package in memory, entry by entry and in the order given, so that each
 * test can keep its fixture beside it.
 *
 *     const QByteArray pkpass = PackageBuilder()
 *         .addPassJson(QJsonObject{{QStringLiteral("generic"), QJsonObject()}})
 *         .addFile(QStringLiteral("fr.lproj/pass.strings"), "\"Gate\" = \"Porte\";")
 *         .build();
 */
class PackageBuilder
{
public:
    enum Compression {
        Deflated,
        Stored,
    };

    /** A file entry; a path with "/" lands in that folder (implied, no directory entry). */
    PackageBuilder &addFile(const QString &path, const QByteArray &content,
                            Compression compression = Deflated);
    /** An explicit directory entry; a trailing "/" is added when missing ("fr.lproj/"). */
    PackageBuilder &addDirectory(const QString &path);
    /** "pass.json" holding @p passJson, written compactly. */
    PackageBuilder &addPassJson(const QJsonObject &passJson);

    /** The ZIP archive's bytes; empty if libzip refused an entry. */
    QByteArray build() const;

private:
    struct Entry
    {
        QString path;
        QByteArray content;
        Compression compression;
        bool isDirectory;
    };
    QVector<Entry> m_entries;
};

/** The header fields of an archive entry that the patch functions below can rewrite. */
enum class ZipField {
    Flags, // general purpose bit flags (bit 0: encrypted)
    Method, // compression method
    Crc,
    CompressedSize,
    UncompressedSize,
    NameLength,
};

enum ZipHeaders {
    LocalHeader = 0x1,
    CentralHeader = 0x2,
    BothHeaders = LocalHeader | CentralHeader,
};

/**
 * Hostile input from a built archive: @p zip with @p field of the first entry called
 * @p name set to @p value in the chosen headers. Unchanged if there is no such entry.
 */
QByteArray patchEntry(const QByteArray &zip, const QString &name, ZipField field, quint32 value,
                      ZipHeaders headers = BothHeaders);
/** @p field of the first entry called @p name, from its central header; 0 if absent. */
quint32 entryField(const QByteArray &zip, const QString &name, ZipField field);
/**
 * Renames the first entry called @p from to @p to, of the same length in UTF-8, in both
 * headers. libzip refuses to write two entries of one name; this makes them.
 */
QByteArray renameEntry(const QByteArray &zip, const QString &from, const QString &to);

/** A PNG of the given pixel size, filled with one colour. */
QByteArray pngImage(const QSize &size);

enum PngColor {
    Grayscale1Bit, // decodes to QImage::Format_Mono, one bit per pixel
    Rgba8Bit, // decodes to QImage::Format_ARGB32
};

/**
 * A PNG written by hand that declares @p width x @p height in its header, whatever its
 * data holds: @p rows black rows (all of them for a complete image; fewer make a small
 * file that still declares the full size).
 */
QByteArray craftedPng(quint32 width, quint32 height, PngColor color, int rows);

/** @p size bytes of noise, the same for the same @p seed. */
QByteArray randomBytes(int size, quint32 seed);

enum ByteOrder {
    BigEndian,
    LittleEndian,
};

/** The UTF-16 code units of @p text in @p order, without a byte order mark. */
QByteArray utf16Bytes(const QString &text, ByteOrder order);

/** A "pass.json" object of the given style key ("boardingPass", "coupon", ...) with @p members added. */
QJsonObject passJsonOfStyle(const QString &styleKey, const QJsonObject &members = QJsonObject());

} // namespace TesseraTest

#endif
