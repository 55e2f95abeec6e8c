// SPDX-License-Identifier: MIT
#include <Tessera/passreader.h>

#include "archive/limits_p.h"
#include "loading/jsonrepair_p.h"
#include "loading/logging_p.h"
#include "loading/translator_p.h"
#include "pass/pass_p.h"

#include <Tessera/pass.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

#include <iterator>

namespace Tessera {

// State and loading steps behind PassReader. The reader can be used again, since a pass takes its
// device and archive with it.
class PassReaderPrivate
{
public:
    Pass *read(std::unique_ptr<QIODevice> device, QObject *parent);
    // Returns null as a Pass pointer, so that a failing step can record its error and leave in one
    // statement.
    Pass *fail(PassReader::Error code, const QString &text)
    {
        error = code;
        errorString = text;
        return nullptr;
    }

    PassReader::Error error = PassReader::NoError;
    QString errorString;
    bool passJsonRepaired = false;
    // Pass::fromFile() and Pass::fromData() report to the log; a reader of its own does not.
    bool logWarnings = false;
};

namespace {

// The reason a file cannot be opened, in words that do not repeat its name.
QString fileErrorText(const QFile &file)
{
    // Asks the file system again after the failed open. The order matters: a missing file is also
    // unreadable, and would be reported as "permission denied" if that test came first.
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return translate("Tessera::PassReader", "no such file");
    if (info.isDir())
        return translate("Tessera::PassReader", "is a directory, not a pass package");
    if (file.error() == QFileDevice::PermissionsError || !info.isReadable())
        return translate("Tessera::PassReader", "permission denied");
    // The system's text starts with a capital, unlike the messages above; the emptiness test
    // guards the access to its first character.
    QString text = file.errorString();
    if (!text.isEmpty())
        text[0] = text.at(0).toLower();
    return text;
}

} // namespace

// Takes over the device and checks the package in stages, from the archive to the pass style; the
// first failing stage decides the error. On failure the device is destroyed on return.
Pass *PassReaderPrivate::read(std::unique_ptr<QIODevice> device, QObject *parent)
{
    error = PassReader::NoError;
    errorString.clear();
    passJsonRepaired = false;

    // The archive works on a plain pointer to the device, so the device must outlive it. As a
    // local, the archive is destroyed before the parameter on every early return.
    auto archive = std::make_unique<ZipReader>(device.get());
    if (!archive->openForReading()) {
        return archive->error() == ZipReader::Damaged
                ? fail(PassReader::DamagedArchiveError,
                       translate("Tessera::PassReader", "damaged ZIP archive"))
                : fail(PassReader::NotZipArchiveError,
                       translate("Tessera::PassReader", "not a ZIP archive"));
    }
    const ZipFile *passJsonFile = archive->rootDirectory()->findFile(QStringLiteral("pass.json"));
    if (!passJsonFile)
        return fail(PassReader::MissingPassJsonError,
                    translate("Tessera::PassReader", "no pass.json in the package"));
    // Judged by the declared size, before anything is inflated; exactly the limit is still
    // accepted.
    if (passJsonFile->size() > quint64(maxTextEntrySize))
        return fail(PassReader::PassJsonTooLargeError,
                    translate("Tessera::PassReader", "pass.json is larger than %1 MiB")
                            .arg(maxTextEntrySize / (1024 * 1024)));
    QByteArray json;
    if (!passJsonFile->readContent(&json))
        return fail(PassReader::DamagedArchiveError,
                    translate("Tessera::PassReader", "damaged ZIP archive: pass.json fails its checks"));

    QJsonParseError parseError;
    // Valid JSON that is not an object, such as an array, gives an empty object without a parse
    // error and ends below as MissingStyleError.
    QJsonObject passObj = QJsonDocument::fromJson(json, &parseError).object();
    if (parseError.error != QJsonParseError::NoError) {
        // Kept because the second parse overwrites parseError, and its offsets would refer to the
        // repaired text instead of the file.
        const QJsonParseError originalError = parseError;
        if (logWarnings)
            qCWarning(passLog) << "Error parsing pass.json:" << parseError.errorString()
                               << parseError.offset;
        passObj = QJsonDocument::fromJson(withJsonSyntaxWorkarounds(json), &parseError).object();
        if (parseError.error != QJsonParseError::NoError) {
            if (logWarnings)
                qCWarning(passLog)
                        << "JSON syntax workarounds didn't help either:" << parseError.errorString()
                        << parseError.offset;
            // The offset of the file as written, where its author can find the fault; counted
            // from 1, as Qt counts the offsets of its own errors.
            const int comment = jsonCommentOffset(json);
            // The comment is blamed only if the parser got no further than its start. With a
            // comment at index 10, an error at offset 11 or later reports "byte 11"; an error at
            // offset 5 is reported in the parser's own words.
            if (comment >= 0 && comment < originalError.offset)
                return fail(PassReader::InvalidJsonError,
                            translate("Tessera::PassReader",
                                      "pass.json is not valid JSON: a comment at byte %1, "
                                      "which JSON does not allow")
                                    .arg(comment + 1));
            return fail(
                    PassReader::InvalidJsonError,
                    translate("Tessera::PassReader", "pass.json is not valid JSON: %1 at byte %2")
                            .arg(originalError.errorString(), QString::number(originalError.offset)));
        }
        passJsonRepaired = true;
    }

    // A missing or non-numeric version reads as 0 and is accepted like 1; 2 is the first to be
    // refused.
    const int formatVersion = passObj.value(QLatin1String("formatVersion")).toInt(0);
    if (formatVersion > 1) {
        if (logWarnings)
            qCWarning(passLog) << "pass.json has unsupported format version!";
        return fail(PassReader::UnsupportedVersionError,
                    translate("Tessera::PassReader", "unsupported format version %1").arg(formatVersion));
    }

    // If several style keys are present, the first in the order of passTypeKeys wins, not the
    // first in the file. The index is cast to Pass::Type below, so the table must keep the order
    // of that enum.
    int typeIndex = -1;
    for (int i = 0; i < int(std::size(passTypeKeys)); ++i) {
        // Only the key's presence counts; its value may be of any type, even null.
        if (passObj.contains(passTypeKeys[i])) {
            typeIndex = i;
            break;
        }
    }
    if (typeIndex < 0) {
        if (logWarnings)
            qCWarning(passLog) << "pkpass file has no pass data structure!";
        return fail(PassReader::MissingStyleError,
                    translate("Tessera::PassReader",
                              "pass.json names no pass style (boardingPass, coupon, eventTicket, "
                              "generic or storeCard)"));
    }

    // Moving the device hands over the pointer without moving the object, so the archive's pointer
    // to it stays valid.
    return PassPrivate::create(static_cast<Pass::Type>(typeIndex), std::move(device),
                               std::move(archive), passObj, parent);
}

PassReader::PassReader()
    : d(std::make_unique<PassReaderPrivate>())
{
}

PassReader::~PassReader() = default;

Pass *PassReader::readFile(const QString &fileName, QObject *parent)
{
    auto file = std::make_unique<QFile>(fileName);
    // Unbuffered: the reader seeks for every entry, so a read buffer would rarely be reused,
    // yet each open pass would keep one.
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (d->logWarnings)
            qCWarning(passLog) << "Failed to open" << fileName << ":" << file->errorString();
        return d->fail(FileError, fileErrorText(*file));
    }
    return d->read(std::move(file), parent);
}

Pass *PassReader::readData(const QByteArray &data, QObject *parent)
{
    auto buffer = std::make_unique<QBuffer>();
    // The buffer shares the bytes and goes to the pass, which thus keeps the whole package in
    // memory.
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    return d->read(std::move(buffer), parent);
}

PassReader::Error PassReader::error() const
{
    return d->error;
}

QString PassReader::errorString() const
{
    return d->errorString;
}

// Describes pass.json alone: it can be true although a later check, such as the format version,
// refused the pass.
bool PassReader::passJsonRepaired() const
{
    return d->passJsonRepaired;
}

// The reader ends with this call and its error with it, so the caller learns only that the result
// is null.
Pass *Pass::fromFile(const QString &fileName, QObject *parent)
{
    PassReader reader;
    // Must be set before reading, as the warnings are written while the steps run.
    reader.d->logWarnings = true;
    return reader.readFile(fileName, parent);
}

Pass *Pass::fromData(const QByteArray &data, QObject *parent)
{
    PassReader reader;
    reader.d->logWarnings = true;
    return reader.readData(data, parent);
}

} // namespace Tessera
