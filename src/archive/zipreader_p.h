// SPDX-License-Identifier: MIT
#ifndef TESSERA_ZIPREADER_P_H
#define TESSERA_ZIPREADER_P_H

#include "archive/nameindex_p.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

class QIODevice;
struct zip;

namespace Tessera {

class ZipDirectory;
class ZipFile;

/** An entry of an archive: a file, or a directory given explicitly or implied by a path. */
class ZipEntry
{
public:
    virtual ~ZipEntry();
    ZipEntry(const ZipEntry &) = delete;
    ZipEntry &operator=(const ZipEntry &) = delete;

    /** The last component of the entry's path. */
    const QString &name() const;
    virtual bool isDirectory() const = 0;
    /** This entry as a directory, or null for a file. */
    const ZipDirectory *toDirectory() const;
    /** This entry as a file, or null for a directory. */
    const ZipFile *toFile() const;

protected:
    explicit ZipEntry(const QString &name);
    ZipEntry(ZipEntry &&) = default;

private:
    QString m_name;
};

class ZipDirectory : public ZipEntry
{
public:
    explicit ZipDirectory(const QString &name);
    bool isDirectory() const override;

    /** The entry called @p name directly in this directory, file or directory, or null. */
    const ZipEntry *findEntry(const QString &name) const;
    /** The file called @p name directly in this directory, or null (also for a directory). */
    const ZipFile *findFile(const QString &name) const;
    /** The names of the entries directly in this directory, in no particular order. */
    QStringList entryNames() const;
    /** The number of entries directly in this directory. */
    int entryCount() const { return int(m_entries.size()); }
    /** The entry at @p position (0 to entryCount() - 1), in archive order. */
    const ZipEntry *entryAt(int position) const { return m_entries.at(position); }

private:
    friend class ZipReader;
    /** Adds @p entry, owned by the reader, unless its name is taken; false if it is. */
    bool insertUnlessPresent(ZipEntry *entry);
    ZipEntry *lookup(QStringView name) const;
    void reserve(int count);

    // The entries in archive order, and their names, which listing them shares.
    QVector<ZipEntry *> m_entries;
    QStringList m_names;
    NameIndex m_index;
};

class ZipFile : public ZipEntry
{
public:
    ZipFile(const QString &name, zip *archive, quint64 index);
    ZipFile(ZipFile &&) = default;
    bool isDirectory() const override;
    /** The size of the content as the archive's directory declares it. */
    quint64 size() const;

    /**
     * A device open at the start of the entry's content, or null when the entry cannot
     * be read: encrypted, an unknown compression method, larger than maxEntrySize, or
     * content that does not match the archive's CRC or size.
     */
    std::unique_ptr<QIODevice> createReadDevice() const;
    /** The entry's content in @p content, with the checks of createReadDevice(); false if it fails them. */
    bool readContent(QByteArray *content) const;

private:
    zip *m_archive;
    quint64 m_index;
};

/**
 * Reads a ZIP archive from a seekable device that it does not own. The device must stay
 * open, and outlive the reader.
 */
class ZipReader
{
public:
    // Passes are small: even a large one has a few MiB of images. Anything declaring more
    // than this is refused rather than inflated into memory.
    static constexpr qint64 maxEntrySize = 64 * 1024 * 1024;

    explicit ZipReader(QIODevice *device);
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    /** Why openForReading() failed. */
    enum Error {
        NoError,
        NotAnArchive, ///< The device holds something other than a ZIP archive.
        Damaged, ///< It starts as an archive, but its directory cannot be read (truncated, say).
    };

    /** Reads the archive's directory; false if the device holds no readable ZIP archive. */
    bool openForReading();
    /** Why the last openForReading() failed; NoError after it succeeded. */
    Error error() const { return m_error; }
    /** The root of the archive; empty until openForReading() succeeded. */
    const ZipDirectory *rootDirectory() const;

    /**
     * The number of entries in the archive's directory, including those that the tree
     * leaves out (duplicate names, unusable paths).
     */
    quint64 storedEntryCount() const;
    /** The name of stored entry @p index exactly as the archive writes it; empty if unreadable. */
    QByteArray storedEntryName(quint64 index) const;
    /** Stored entry @p index as a file without a name, read with the same bounds as the tree's files. */
    ZipFile storedFile(quint64 index) const;

private:
    void indexEntry(const QString &path, quint64 index, bool hasSlash);

    bool openArchive();
    bool startsLikeArchive() const;

    QIODevice *m_device;
    zip *m_archive = nullptr;
    Error m_error = NoError;
    ZipDirectory m_root;
    // Reserved for every entry of the archive up front, so it never moves the files that
    // directories point to. Directories are few and allocated one by one.
    std::vector<ZipFile> m_files;
    std::vector<std::unique_ptr<ZipDirectory>> m_directories;
};

} // namespace Tessera

#endif
