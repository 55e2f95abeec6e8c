// SPDX-License-Identifier: MIT
#ifndef TESSERA_PASSBUNDLE_H
#define TESSERA_PASSBUNDLE_H

#include <Tessera/passreader.h>
#include <Tessera/tessera_export.h>

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

namespace Tessera {

class Pass;
class PassBundlePrivate;

/**
 * Opens a bundle of passes (".pkpasses"), a ZIP archive whose root holds several ".pkpass"
 * packages, and keeps its passes in archive order:
 *
 * @code
 * Tessera::PassBundle bundle;
 * if (!bundle.readFile(fileName))
 *     qWarning() << fileName << bundle.errorString();
 * for (const Tessera::PassBundle::MemberError &failure : bundle.memberErrors())
 *     qWarning() << failure.memberName << failure.errorString;
 * for (Tessera::Pass *pass : bundle.passes())
 *     show(pass);
 * @endcode
 *
 * Each pass holds its own package bytes and stays usable once taken from the bundle. A
 * member that does not open is reported in memberErrors() and skipped. Bounds: at most 100
 * members, 256 MiB of members in all, 64 MiB per member; a bundle inside a bundle is a
 * member that fails (it has no pass.json), never read in turn.
 */
class TESSERA_EXPORT PassBundle
{
    Q_GADGET

public:
    /** Why the bundle, or one member, did not open. */
    enum Error {
        NoError, ///< Opened.
        FileError, ///< The file does not exist, is a directory or cannot be read.
        NotZipArchiveError, ///< The bytes are not a ZIP archive.
        DamagedArchiveError, ///< The archive's directory, or a member's bytes, cannot be read.
        NoPassesError, ///< The archive has no ".pkpass" member at its root.
        TooManyPassesError, ///< More members than a bundle may have.
        MemberTooLargeError, ///< A member larger than one package may be.
        BundleTooLargeError, ///< A member that would take the members past their total bound.
        InvalidPassError, ///< A member that PassReader refuses; MemberError::readerError says why.
    };
    Q_ENUM(Error)

    /** One member that did not become a pass. */
    struct MemberError
    {
        /** The member's position among the bundle's ".pkpass" members, from 0. */
        int index = -1;
        /** The member's file name in the bundle. */
        QString memberName;
        /** What went wrong. */
        Error error = NoError;
        /** PassReader's reason for InvalidPassError; NoError otherwise. */
        PassReader::Error readerError = PassReader::NoError;
        /** The reason as one lower-case English sentence. */
        QString errorString;

        /** Whether both describe the same failure. */
        bool operator==(const MemberError &other) const
        {
            return index == other.index && memberName == other.memberName && error == other.error
                    && readerError == other.readerError && errorString == other.errorString;
        }
        /** Whether the failures differ. */
        bool operator!=(const MemberError &other) const { return !(*this == other); }
    };

    /** An empty bundle: no passes, error() is NoError. */
    PassBundle();
    /** Deletes the passes that were not taken. */
    ~PassBundle();
    PassBundle(const PassBundle &) = delete;
    PassBundle &operator=(const PassBundle &) = delete;

    /**
     * Reads the bundle file @p fileName, replacing what was read before. True when the
     * bundle could be read, even if some or all members failed; false with error() set.
     */
    bool readFile(const QString &fileName);
    /** Reads a bundle held in memory, as readFile() does a file. */
    bool readData(const QByteArray &data);

    /** Why the last read failed; NoError after a read that returned true. */
    Error error() const;
    /** The reason of error() as one lower-case English sentence; empty for NoError. */
    QString errorString() const;

    /** The passes that opened, in archive order; owned by the bundle until taken. */
    QVector<Pass *> passes() const;
    /** Hands the passes over to the caller; the bundle then holds none. */
    std::vector<std::unique_ptr<Pass>> takePasses();
    /** The members that did not open, in archive order. */
    QVector<MemberError> memberErrors() const;
    /**
     * The file names of all the bundle's ".pkpass" members, in archive order, those that
     * opened and those that did not (MemberError::index is a position in this list).
     */
    QStringList memberNames() const;

private:
    std::unique_ptr<PassBundlePrivate> d;
};

} // namespace Tessera

Q_DECLARE_TYPEINFO(Tessera::PassBundle::MemberError, Q_MOVABLE_TYPE);

#endif
