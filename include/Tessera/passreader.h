// SPDX-License-Identifier: MIT
#ifndef TESSERA_PASSREADER_H
#define TESSERA_PASSREADER_H

#include <Tessera/tessera_export.h>

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <memory>

namespace Tessera {

class Pass;
class PassReaderPrivate;

/**
 * Opens pass packages and says why one did not open.
 *
 * Pass::fromFile() and Pass::fromData() answer a failure with null and a warning in the
 * log; a PassReader keeps the reason as data instead, as QImageReader does:
 *
 * @code
 * Tessera::PassReader reader;
 * std::unique_ptr<Tessera::Pass> pass(reader.readFile(fileName));
 * if (!pass)
 *     qWarning() << fileName << reader.errorString(); // "unsupported format version 2"
 * @endcode
 *
 * A reader can be used for any number of packages; error() and errorString() describe
 * the last one. It writes nothing to the log.
 */
class TESSERA_EXPORT PassReader
{
    Q_GADGET

public:
    /** Why the last package did not open. */
    enum Error {
        NoError, ///< The package opened.
        FileError, ///< The file does not exist, is a directory or cannot be read.
        NotZipArchiveError, ///< The bytes are not a ZIP archive.
        DamagedArchiveError, ///< A ZIP archive that cannot be read, or pass.json fails its checks.
        MissingPassJsonError, ///< The archive has no "pass.json" at its root.
        PassJsonTooLargeError, ///< "pass.json" is larger than the reader accepts.
        InvalidJsonError, ///< "pass.json" does not parse, even after the usual repairs (errorString() names a comment, which JSON does not allow).
        UnsupportedVersionError, ///< "formatVersion" is newer than this library reads.
        MissingStyleError, ///< "pass.json" has none of the five style keys.
    };
    Q_ENUM(Error)

    /** A reader that has read nothing yet: error() is NoError. */
    PassReader();
    ~PassReader();
    PassReader(const PassReader &) = delete;
    PassReader &operator=(const PassReader &) = delete;

    /**
     * Opens the package file @p fileName. Returns the new pass, owned by @p parent or by
     * the caller, or null; error() then says why.
     */
    Pass *readFile(const QString &fileName, QObject *parent = nullptr);
    /** Opens a package held in memory, as readFile() does a file. */
    Pass *readData(const QByteArray &data, QObject *parent = nullptr);

    /** Why the last read failed; NoError after a read that gave a pass. */
    Error error() const;
    /**
     * The reason of error() as one lower-case English sentence without the file name,
     * such as "pass.json is not valid JSON: unterminated string at byte 1769"; empty for
     * NoError.
     */
    QString errorString() const;
    /**
     * Whether the last "pass.json" read parsed only after its trailing commas were
     * removed. Such a pass opens; a viewer may want to say that it was mended.
     */
    bool passJsonRepaired() const;

private:
    friend class Pass; // fromFile() and fromData() read with logging on
    std::unique_ptr<PassReaderPrivate> d;
};

} // namespace Tessera

#endif
