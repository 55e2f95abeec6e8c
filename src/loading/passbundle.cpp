// SPDX-License-Identifier: MIT
#include <Tessera/passbundle.h>

#include "archive/zipreader_p.h"
#include "loading/translator_p.h"

#include <Tessera/pass.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QStringBuilder>

#include <utility>

namespace Tessera {

namespace {

// Real bundles carry the tickets of one booking, a handful; more is a flood, not a booking.
constexpr int maxBundlePasses = 100;
// Every member is inflated into memory and kept by its pass; this bounds them together.
constexpr qint64 maxBundleInflatedSize = 256 * 1024 * 1024;

const QLatin1String memberSuffix(".pkpass");

// Rounds down to whole mebibytes for the messages: 268435456 gives 256.
qint64 mebibytes(qint64 bytes)
{
    return bytes / (1024 * 1024);
}

} // namespace

// Holds the outcome of the latest read. Both public read methods call reset() first, because
// read() only appends to the lists and leaves the error untouched on success.
class PassBundlePrivate
{
public:
    bool read(QIODevice *device);
    // Returns false so that a caller can record the error and leave in one return statement.
    bool fail(PassBundle::Error code, const QString &text)
    {
        error = code;
        errorString = text;
        return false;
    }
    // Destroys the passes that were not taken, so pointers handed out earlier by passes() dangle
    // from here on.
    void reset()
    {
        passes.clear();
        memberErrors.clear();
        memberNames.clear();
        error = PassBundle::NoError;
        errorString.clear();
    }

    std::vector<std::unique_ptr<Pass>> passes;
    QVector<PassBundle::MemberError> memberErrors;
    // Names of the members tried, readable or not, in archive order; MemberError::index counts in
    // this list.
    QStringList memberNames;
    PassBundle::Error error = PassBundle::NoError;
    QString errorString;
};

// Collects the members first and reads them afterwards. False means that the bundle as a whole was
// refused; a member that fails is recorded in memberErrors and the loop goes on, so the result can
// be true without a single pass.
bool PassBundlePrivate::read(QIODevice *device)
{
    ZipReader archive(device);
    if (!archive.openForReading()) {
        return archive.error() == ZipReader::Damaged
                ? fail(PassBundle::DamagedArchiveError,
                       translate("Tessera::PassBundle", "damaged ZIP archive"))
                : fail(PassBundle::NotZipArchiveError,
                       translate("Tessera::PassBundle", "not a ZIP archive"));
    }

    // Members are the packages at the root; other files (a read-me, folders of a packing
    // tool) are no passes and are passed over.
    const ZipDirectory *root = archive.rootDirectory();
    QVector<const ZipFile *> members;
    const QStringList names = root->entryNames(); // in archive order
    for (const QString &name : names) {
        if (!name.endsWith(memberSuffix, Qt::CaseInsensitive))
            continue;
        if (const ZipFile *file = root->findFile(name)) {
            // Tested before appending: the 100th member is accepted, and the 101st ends the read
            // before any member has been inflated.
            if (members.size() == maxBundlePasses)
                return fail(PassBundle::TooManyPassesError,
                            translate("Tessera::PassBundle", "more than %1 passes in the bundle")
                                    .arg(maxBundlePasses));
            members.append(file);
        }
    }
    if (members.isEmpty())
        return fail(PassBundle::NoPassesError,
                    translate("Tessera::PassBundle", "no .pkpass package in the bundle"));

    // One reader serves all members. Each readData() overwrites its error, so the code and text
    // are copied into the failure before the next round.
    PassReader reader;
    qint64 inflatedSize = 0;
    for (int index = 0; index < members.size(); ++index) {
        const ZipFile *member = members.at(index);
        PassBundle::MemberError failure;
        failure.index = index;
        failure.memberName = member->name();
        memberNames.append(failure.memberName);
        // Comes first, in unsigned arithmetic, so that an enormous declared size cannot turn
        // negative in the qint64 conversions below.
        if (member->size() > quint64(ZipReader::maxEntrySize)) {
            failure.error = PassBundle::MemberTooLargeError;
            failure.errorString = translate("Tessera::PassBundle", "larger than %1 MiB")
                                          .arg(mebibytes(ZipReader::maxEntrySize));
        } else if (inflatedSize + qint64(member->size()) > maxBundleInflatedSize) {
            // A refused member is not added to the sum, so a smaller one after it may still fit:
            // at 250 MiB, a member of 10 MiB is refused and a following one of 5 MiB is read.
            failure.error = PassBundle::BundleTooLargeError;
            failure.errorString =
                    translate("Tessera::PassBundle", "the bundle's passes together exceed %1 MiB")
                            .arg(mebibytes(maxBundleInflatedSize));
        } else if (const std::unique_ptr<QIODevice> memberDevice =
                           (inflatedSize += qint64(member->size()), member->createReadDevice())) {
            // Counted as declared, read or not: the bound is on what the archive makes us spend.
            const QByteArray bytes = memberDevice->readAll();
            if (Pass *pass = reader.readData(bytes)) {
                // The vector takes ownership. The pass reads from a buffer of its own, so it
                // outlives both memberDevice and the archive.
                passes.emplace_back(pass);
                continue;
            }
            failure.error = PassBundle::InvalidPassError;
            // Set in this branch only: the other failures arise before the reader sees the member.
            failure.readerError = reader.error();
            failure.errorString = reader.errorString();
        } else {
            failure.error = PassBundle::DamagedArchiveError;
            failure.errorString = translate("Tessera::PassBundle",
                                            "damaged ZIP archive: the member fails its checks");
        }
        memberErrors.append(failure);
    }
    return true;
}

PassBundle::PassBundle()
    : d(std::make_unique<PassBundlePrivate>())
{
}

PassBundle::~PassBundle() = default;

bool PassBundle::readFile(const QString &fileName)
{
    // Done before the file is looked at, so a failed open leaves no passes of an earlier bundle
    // behind.
    d->reset();
    QFile file(fileName);
    // These checks only choose a more precise text; all three failures report FileError.
    if (!QFileInfo::exists(fileName))
        return d->fail(FileError, translate("Tessera::PassBundle", "no such file"));
    if (QFileInfo(fileName).isDir())
        return d->fail(FileError,
                       translate("Tessera::PassBundle", "is a directory, not a bundle of passes"));
    if (!file.open(QIODevice::ReadOnly))
        return d->fail(FileError, translate("Tessera::PassBundle", "cannot be read"));
    return d->read(&file);
}

bool PassBundle::readData(const QByteArray &data)
{
    d->reset();
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return d->read(&buffer);
}

PassBundle::Error PassBundle::error() const
{
    return d->error;
}

QString PassBundle::errorString() const
{
    return d->errorString;
}

// The pointers are borrowed: they last until the next read or the end of the bundle, unless
// takePasses() has moved the ownership to the caller.
QVector<Pass *> PassBundle::passes() const
{
    QVector<Pass *> list;
    list.reserve(int(d->passes.size()));
    for (const std::unique_ptr<Pass> &pass : d->passes)
        list.append(pass.get());
    return list;
}

std::vector<std::unique_ptr<Pass>> PassBundle::takePasses()
{
    // Leaves an empty vector, so a second call gives nothing; names and member errors stay
    // available.
    return std::exchange(d->passes, {});
}

QVector<PassBundle::MemberError> PassBundle::memberErrors() const
{
    return d->memberErrors;
}

QStringList PassBundle::memberNames() const
{
    return d->memberNames;
}

} // namespace Tessera
