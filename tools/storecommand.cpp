// SPDX-License-Identifier: MIT
#include "storecommand.h"

#include "alignedtext.h"
#include "commandline.h"
#include "jsonexport.h"
#include "output.h"
#include "passloader.h"
#include "serviceoptions.h"
#include "sharedstore.h"
#include "summary.h"
#include "tooltexts.h"

#include <Tessera/pass.h>
#include <Tessera/passstore.h>
#include <Tessera/passstoreupdater.h>
#include <Tessera/passwebservice.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMetaEnum>
#include <QSet>
#include <QStringBuilder>
#include <QVariant>

#include <cmath>
#include <memory>

namespace {

using Tessera::PassStore;
using Tessera::PassStoreEntry;

// The width of the attribute names of store show, as show's own.
constexpr int attributeNameWidth = 22;

// The widest a text of a package gets in a table: one long description must not pad every
// row of the store to its width. The JSON keeps every text whole.
constexpr int maxColumnText = 40;

const QString storeOption = QStringLiteral("store");

// --store, checked; else the shared store's folder. False when the command line is wrong
// (reported as a usage error).
bool storeDirectory(const CommandLine &commandLine, QString *directory)
{
    // Absent and empty differ: without --store the shared folder is taken, while an explicit
    // --store "" is a usage error rather than a silent fall back to the shared store.
    if (!commandLine.isSet(storeOption)) {
        *directory = sharedStoreDirectory();
        // This may be true with an empty path, when the system names no data folder; openStore()
        // reports that as a failure, not as a usage error.
        return true;
    }
    *directory = commandLine.value(storeOption);
    if (!directory->isEmpty())
        return true;
    commandLine.usageError(ToolTexts::translate("StoreCommand", "--store wants a folder"));
    return false;
}

// Opens the store in @p directory; false, reported, when it cannot be used.
bool openStore(const QString &directory, PassStore *store)
{
    if (directory.isEmpty()) {
        reportFailure(QStringLiteral("store"),
                      ToolTexts::translate("StoreCommand",
                                           "the system names no data folder for the shared store; "
                                           "name a folder with --store"));
        return false;
    }
    if (store->open(directory))
        return true;
    reportFailure(directory, store->errorString());
    return false;
}

// The pass number of the first operand: plain digits, above 0. False when it is none
// (reported as a usage error).
bool passNumber(const CommandLine &commandLine, qint64 *id)
{
    const QString text = commandLine.operands().value(0);
    bool digits = !text.isEmpty();
    // toLongLong() alone would also take a sign or surrounding spaces, so "+3" must fail here.
    // Comparing with '0' to '9' also keeps out the digits of other scripts, which QChar::isDigit()
    // would accept.
    for (const QChar c : text)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    bool isNumber = false;
    *id = digits ? text.toLongLong(&isNumber) : 0;
    // isNumber is false for digits too large for 64 bits: 9223372036854775807 is taken,
    // 9223372036854775808 is not. "007" gives 7, and "0" parses but fails the second test.
    if (isNumber && *id > 0)
        return true;
    commandLine.usageError(
            ToolTexts::translate("StoreCommand",
                                 "a pass number (ID) is a whole number above 0, as store "
                                 "list shows, not \"%1\"")
                    .arg(printable(text, LineBreaks::Replace)));
    return false;
}

// Reports that the store has no pass numbered @p id, or why it could not say.
ExitStatus reportMissingPass(const PassStore &store, qint64 id)
{
    // Reads the error that the last call on the store left, so this must come straight after the
    // failed lookup. An invalid entry with NoError counts as not found; another error means that
    // the lookup itself failed, and its own text is shown.
    const bool notFound =
            store.error() == PassStore::NoError || store.error() == PassStore::NotFoundError;
    return reportFailure(
            ToolTexts::translate("StoreCommand", "pass %1").arg(id),
            notFound ? ToolTexts::translate("StoreCommand", "not in the store %1").arg(store.directory())
                     : store.errorString());
}

// Opens the store that the command line names: ExitSuccess, or the status of the usage error
// or failure already reported.
ExitStatus openCommandStore(const CommandLine &commandLine, PassStore *store)
{
    QString directory;
    if (!storeDirectory(commandLine, &directory))
        return ExitUsage;
    return openStore(directory, store) ? ExitSuccess : ExitFailure;
}

// Opens the store of the command line and finds the pass its ID names: ExitSuccess with
// @p entry set, or the status of the usage error or failure already reported.
ExitStatus openStoredPass(const CommandLine &commandLine, PassStore *store, qint64 *id,
                          PassStoreEntry *entry)
{
    if (!passNumber(commandLine, id))
        return ExitUsage;
    const ExitStatus opened = openCommandStore(commandLine, store);
    if (opened != ExitSuccess)
        return opened;
    *entry = store->entry(*id);
    // An invalid entry stands for both a missing pass and a failed lookup; reportMissingPass()
    // tells them apart by the store's error, so no other call on the store may come in between.
    if (!entry->isValid())
        return reportMissingPass(*store, *id);
    return ExitSuccess;
}

// The time in UTC whatever its own zone, so the columns compare directly:
// 2025-06-14T07:00:00+01:00 becomes 2025-06-14T06:00:00Z. An invalid time gives "-", so
// updateResultToJson() checks first in order to write null instead.
QString timeText(const QDateTime &time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODate) : QStringLiteral("-");
}

// @p text of a package on one line, cut with an ellipsis beyond maxColumnText.
QString cellText(const QString &text)
{
    QString cell = printable(text, LineBreaks::Replace);
    if (cell.size() <= maxColumnText)
        return cell.isEmpty() ? QStringLiteral("-") : cell;
    // One place is kept for the ellipsis: a text of 50 UTF-16 units is cut to 39 and gets U+2026,
    // 40 in total. If the 39th unit is the first half of a surrogate pair, it is dropped too and
    // the cell is 39 long.
    int end = maxColumnText - 1;
    if (cell.at(end - 1).isHighSurrogate()) // never half a character
        --end;
    return cell.left(end) + QChar(0x2026);
}

// The two parts are cut separately, so a long organisation name cannot push the description out;
// the result is at most 40 + 2 + 40 = 82 units. With both empty it reads "-: -".
QString passName(const PassStoreEntry &entry)
{
    return cellText(entry.organizationName()) % QLatin1String(": ") % cellText(entry.description());
}

// Reports a failure itself, so callers just return ExitFailure. runStoreUpdate() uses
// writeOutBytes() instead, to go on with the updates and report once at the end.
bool write(const QString &text)
{
    if (writeOutBytes(text.toUtf8()))
        return true;
    reportFailure(ToolTexts::translate("Output", "standard output"),
                  ToolTexts::translate("Output", "write failed"));
    return false;
}

// --- add --------------------------------------------------------------------------------

// @p text as a column of @p width characters, or longer (a translation) with one space after.
QString column(const QString &text, int width)
{
    // A text as long as the width also takes the second branch: "refused" in a width of 10 gets
    // three spaces, a word of 10 letters gets one, so the next column never touches it.
    return text.size() < width ? text.leftJustified(width) : text + QLatin1Char(' ');
}

QString outcomeName(PassStore::AddOutcome outcome)
{
    switch (outcome) {
    case PassStore::Added:
        return ToolTexts::translate("StoreCommand", "added");
    case PassStore::Replaced:
        return ToolTexts::translate("StoreCommand", "replaced");
    case PassStore::Unchanged:
        return ToolTexts::translate("StoreCommand", "unchanged");
    case PassStore::Refused:
        break;
    }
    return ToolTexts::translate("StoreCommand", "refused");
}

// Whether adding as a package found a bundle (an archive without pass.json), or adding as a
// bundle found something else: then the other way is tried.
bool wrongKind(const QVector<PassStore::AddResult> &results, bool asBundle)
{
    if (results.size() != 1 || results.first().outcome != PassStore::Refused)
        return false;
    const PassStore::AddResult &result = results.first();
    // An empty memberName means that the refusal concerns the file itself; with a name it concerns
    // one member of a bundle, and trying the file as a package would hide that reason.
    return asBundle ? result.error == PassStore::InvalidBundleError && result.memberName.isEmpty()
                    : result.readerError == Tessera::PassReader::MissingPassJsonError;
}

// Adds a package or each member of a bundle, whichever the file holds; a name ending in
// .pkpasses is tried as a bundle first.
QVector<PassStore::AddResult> addFile(PassStore &store, const QString &fileName)
{
    QByteArray data;
    const bool fromInput = fileName == standardInputName;
    // Standard input can be read once, so its bytes are kept in data for both attempts; a named
    // file is left to the store, which gets its name on each attempt.
    if (fromInput) {
        PassStore::AddResult failed;
        failed.error = PassStore::FileError;
        if (!readStandardInput(&data, &failed.errorString))
            return { failed };
    }
    const auto asPackage = [&]() -> QVector<PassStore::AddResult> {
        return { fromInput ? store.addData(data) : store.addFile(fileName) };
    };
    const auto asBundle = [&] {
        return fromInput ? store.addBundleData(data) : store.addBundleFile(fileName);
    };
    const bool bundleFirst = fileName.endsWith(QLatin1String(".pkpasses"), Qt::CaseInsensitive);
    QVector<PassStore::AddResult> results = bundleFirst ? asBundle() : asPackage();
    if (!wrongKind(results, bundleFirst))
        return results;
    const QVector<PassStore::AddResult> other = bundleFirst ? asPackage() : asBundle();
    // When neither way fits, the first refusal is returned, the one that matches the file's name.
    // A package misnamed trip.pkpasses is refused as a bundle, then added by asPackage(), and that
    // second result is returned.
    return wrongKind(other, !bundleFirst) ? results : other;
}

// "added     3     trip.pkpasses: leg1.pkpass", "refused   -     x.pkpass: the reason"
QString resultLine(const QString &fileName, const PassStore::AddResult &result)
{
    const bool refused = result.outcome == PassStore::Refused;
    QString subject = printable(displayName(fileName), LineBreaks::Replace);
    if (!result.memberName.isEmpty())
        subject += QLatin1String(": ") % printable(result.memberName, LineBreaks::Replace);
    if (refused)
        subject += QLatin1String(": ") % printable(result.errorString, LineBreaks::Replace);
    const QString id = refused ? QStringLiteral("-") : QString::number(result.id);
    // The subject starts after 10 + 5 + 1 = 16 characters. The separate space keeps an ID of five
    // or more digits off the subject, since leftJustified() adds no gap there.
    return column(outcomeName(result.outcome), 10) % id.leftJustified(5) % QLatin1Char(' ')
            % subject % QLatin1Char('\n');
}

// --- list -------------------------------------------------------------------------------

QString flagsText(const PassStoreEntry &entry, const QDateTime &now)
{
    // Expiry is judged at the caller's now, while the other two flags are read from the entry.
    // Without a flag the result is an empty string, an empty cell in the table.
    QStringList flags;
    if (entry.isExpired(now))
        flags.append(ToolTexts::translate("StoreCommand", "expired"));
    if (entry.isVoided())
        flags.append(ToolTexts::translate("StoreCommand", "voided"));
    if (!entry.isAuthentic())
        flags.append(ToolTexts::translate("StoreCommand", "not authentic"));
    return flags.join(QLatin1String(", "));
}

// Every property of the entry, as the json command writes a pass's, and what only its
// accessors give.
QJsonObject entryToJson(const PassStoreEntry &entry, const QDateTime &now)
{
    QJsonObject object = valueToJson(QVariant::fromValue(entry)).toObject();
    object.remove(QStringLiteral("valid"));
    object.insert(QStringLiteral("expired"), entry.isExpired(now));
    object.insert(QStringLiteral("sha256"), QString::fromLatin1(entry.sha256().toHex()));
    // Inserted even when the entry has none, so a reader of the JSON finds an empty array instead
    // of a missing key; the same holds for locations.
    QJsonArray dates;
    for (const Tessera::RelevantDate &date : entry.relevantDates())
        dates.append(valueToJson(QVariant::fromValue(date)));
    object.insert(QStringLiteral("relevantDates"), dates);
    QJsonArray locations;
    for (const Tessera::Location &location : entry.locations())
        locations.append(valueToJson(QVariant::fromValue(location)));
    object.insert(QStringLiteral("locations"), locations);
    return object;
}

// --- relevant ---------------------------------------------------------------------------

// --at, checked; now when absent.
bool relevanceTime(const CommandLine &commandLine, QDateTime *time)
{
    if (!commandLine.isSet(QStringLiteral("at"))) {
        *time = QDateTime::currentDateTimeUtc();
        return true;
    }
    // Qt reads an ISO time without an offset as local time, so 2025-06-14T07:00:00 depends on the
    // computer's zone, while one with Z or +01:00 does not.
    const QString text = commandLine.value(QStringLiteral("at"));
    *time = QDateTime::fromString(text, Qt::ISODate);
    if (time->isValid())
        return true;
    commandLine.usageError(ToolTexts::translate("StoreCommand",
                                                "--at wants a time in ISO 8601 such as "
                                                "2025-06-14T07:00:00+01:00, not \"%1\"")
                                   .arg(printable(text, LineBreaks::Replace)));
    return false;
}

// --near, checked; an invalid position, for dates only, when absent.
bool relevancePosition(const CommandLine &commandLine, Tessera::GeoPosition *position)
{
    if (!commandLine.isSet(QStringLiteral("near")))
        return true;
    const QString text = commandLine.value(QStringLiteral("near"));
    // Exactly two parts are wanted, so decimal commas are caught: 38,77,-9,13 splits into four,
    // both flags stay false and the usage error follows.
    const QStringList parts = text.split(QLatin1Char(','));
    bool latitudeOk = false;
    bool longitudeOk = false;
    if (parts.size() == 2) {
        // Degrees with a dot, whatever --lang says.
        position->latitude = QLocale::c().toDouble(parts.at(0).trimmed(), &latitudeOk);
        position->longitude = QLocale::c().toDouble(parts.at(1).trimmed(), &longitudeOk);
    }
    // Two numbers are not enough: isValid() has the last word. After a false return *position may
    // hold what was parsed, so callers must stop there.
    if (latitudeOk && longitudeOk && position->isValid())
        return true;
    commandLine.usageError(
            ToolTexts::translate("StoreCommand",
                                 "--near wants LAT,LON in degrees (-90 to 90, -180 to 180) "
                                 "such as 38.77,-9.13, not \"%1\"")
                    .arg(printable(text, LineBreaks::Replace)));
    return false;
}

QString reasonName(Tessera::Relevance::Reason reason)
{
    switch (reason) {
    case Tessera::Relevance::DateReason:
        return ToolTexts::translate("StoreCommand", "date");
    case Tessera::Relevance::IntervalReason:
        return ToolTexts::translate("StoreCommand", "interval");
    case Tessera::Relevance::LocationReason:
        return ToolTexts::translate("StoreCommand", "location");
    case Tessera::Relevance::NotRelevant:
        break;
    }
    return QStringLiteral("-");
}

// The date that counted, or the distance: "2025-06-14T05:55:00Z", "240 m", "1.5 km".
QString whenOrWhere(const Tessera::Relevance &relevance)
{
    // A location whose distance is infinite or not a number falls back to the date, which
    // timeText() shows as "-" when there is none.
    if (relevance.reason != Tessera::Relevance::LocationReason || !std::isfinite(relevance.distance))
        return timeText(relevance.date);
    // The unit is chosen before rounding: 240.4 gives "240 m" and 1540 gives "1.5 km", while 999.6
    // is still in metres and gives "1000 m".
    if (relevance.distance < 1000)
        return QString::number(qRound(relevance.distance)) + QLatin1String(" m");
    return QString::number(relevance.distance / 1000, 'f', 1) + QLatin1String(" km");
}

// --- update -----------------------------------------------------------------------------

using Tessera::PassStoreUpdater;

QString updateOutcomeName(PassStoreUpdater::Outcome outcome)
{
    switch (outcome) {
    case PassStoreUpdater::Updated:
        return ToolTexts::translate("StoreCommand", "updated");
    case PassStoreUpdater::NotModified:
        return ToolTexts::translate("StoreCommand", "not modified");
    case PassStoreUpdater::Failed:
        return ToolTexts::translate("StoreCommand", "failed");
    case PassStoreUpdater::Skipped:
        break;
    }
    return ToolTexts::translate("StoreCommand", "skipped");
}

// "updated       3     Org: Desc: Gate changed to C7; ...", "failed  4  Org: Desc: the reason"
QString updateLine(PassStoreUpdater::Outcome outcome, const PassStoreEntry &entry, qint64 id,
                   const QString &detail)
{
    QString subject = entry.isValid() ? passName(entry) : QStringLiteral("-");
    if (!detail.isEmpty())
        subject += QLatin1String(": ") % printable(detail, LineBreaks::Replace);
    // The first column of 14 has room for "not modified", which takes 12; the subject then starts
    // after 14 + 5 + 1 = 20 characters.
    return column(updateOutcomeName(outcome), 14) % QString::number(id).leftJustified(5)
            % QLatin1Char(' ') % subject % QLatin1Char('\n');
}

QJsonObject updateResultToJson(const PassStoreUpdater::Result &result)
{
    // Takes the enumeration from the argument's type and gives the enumerator's own name, such as
    // "Updated", which needs the type to be known to Qt's meta-object system. The names are not
    // translated, unlike those of updateOutcomeName().
    const auto key = [](auto value) -> QJsonValue {
        return QString::fromLatin1(QMetaEnum::fromType<decltype(value)>().valueToKey(int(value)));
    };
    // Skipped counts as failed here, since its errorString says why the pass was left; it does not
    // affect the exit status in runStoreUpdate().
    const bool failed = result.outcome == PassStoreUpdater::Failed
            || result.outcome == PassStoreUpdater::Skipped;
    // These five keys are present whatever the outcome, with null or an empty array where there is
    // nothing to say. serviceError and storeError below are left out instead when there was no
    // such error.
    QJsonObject object{
        { QStringLiteral("id"), result.id },
        { QStringLiteral("outcome"), key(result.outcome) },
        { QStringLiteral("notifications"),
          QJsonArray::fromStringList(result.outcome == PassStoreUpdater::Updated
                                             ? result.changes.notifications()
                                             : QStringList()) },
        { QStringLiteral("errorString"),
          failed && !result.errorString.isEmpty() ? QJsonValue(result.errorString) : QJsonValue() },
        { QStringLiteral("nextAttempt"),
          result.nextAttempt.isValid() ? QJsonValue(timeText(result.nextAttempt)) : QJsonValue() },
    };
    if (result.serviceError != Tessera::PassWebServiceReply::NoError)
        object.insert(QStringLiteral("serviceError"), key(result.serviceError));
    if (result.storeError != PassStore::NoError)
        object.insert(QStringLiteral("storeError"), key(result.storeError));
    return object;
}

} // namespace

// Adds the operands one after another and writes a line per result. A refusal makes the final
// status ExitFailure but does not stop the rest; a failed write does, and the passes added before
// it stay in the store.
ExitStatus runStoreAdd(const CommandLine &commandLine)
{
    PassStore store;
    const ExitStatus opened = openCommandStore(commandLine, &store);
    if (opened != ExitSuccess)
        return opened;
    ExitStatus status = ExitSuccess;
    for (const QString &fileName : commandLine.operands()) {
        for (const PassStore::AddResult &result : addFile(store, fileName)) {
            if (result.outcome == PassStore::Refused)
                status = ExitFailure;
            if (!write(resultLine(fileName, result)))
                return ExitFailure;
        }
    }
    return status;
}

ExitStatus runStoreList(const CommandLine &commandLine)
{
    PassStore store;
    const ExitStatus opened = openCommandStore(commandLine, &store);
    if (opened != ExitSuccess)
        return opened;
    // One moment for the query, the expiry flags and the JSON, so a pass cannot expire between two
    // rows.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QVector<PassStoreEntry> entries = store.passes(now);
    // An empty list may mean an empty store or a failed query, so the error must be looked at
    // before the list is used.
    if (store.error() != PassStore::NoError)
        return reportFailure(store.directory(), store.errorString());

    // Comes before the test for an empty list: with --json an empty store still gives a valid
    // document, [], while the text output is empty, without even the headings.
    if (commandLine.isSet(QStringLiteral("json"))) {
        QJsonArray array;
        for (const PassStoreEntry &entry : entries)
            array.append(entryToJson(entry, now));
        return write(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)))
                ? ExitSuccess
                : ExitFailure;
    }
    if (entries.isEmpty())
        return ExitSuccess;
    QVector<QStringList> rows = { { ToolTexts::translate("StoreCommand", "ID"),
                                    ToolTexts::translate("StoreCommand", "Style"),
                                    ToolTexts::translate("StoreCommand", "Organisation"),
                                    ToolTexts::translate("StoreCommand", "Description"),
                                    ToolTexts::translate("StoreCommand", "Relevant date"),
                                    ToolTexts::translate("StoreCommand", "Flags") } };
    for (const PassStoreEntry &entry : entries)
        rows.append({ QString::number(entry.id()), styleName(entry.type()),
                      cellText(entry.organizationName()), cellText(entry.description()),
                      timeText(entry.relevantDate()), flagsText(entry, now) });
    AlignedText out(0, LineBreaks::Replace);
    out.table(rows);
    return write(out.text()) ? ExitSuccess : ExitFailure;
}

ExitStatus runStoreShow(const CommandLine &commandLine)
{
    PassStore store;
    qint64 id = 0;
    PassStoreEntry entry;
    const ExitStatus found = openStoredPass(commandLine, &store, &id, &entry);
    if (found != ExitSuccess)
        return found;
    // The unique_ptr takes ownership of the Pass that pass() returns. Finding the entry does not
    // ensure that the package opens, so a null pointer gets its own report.
    const std::unique_ptr<Tessera::Pass> pass(store.pass(id));
    if (!pass)
        return reportFailure(ToolTexts::translate("StoreCommand", "pass %1").arg(id),
                             store.errorString());

    // The store's attributes come from the entry and the summary below from the opened package.
    // They are written in one go, so a pass that cannot be opened leaves no half output.
    AlignedText out(attributeNameWidth, LineBreaks::Replace);
    out.attribute(ToolTexts::translate("StoreCommand", "Store ID"), QString::number(entry.id()));
    out.attribute(ToolTexts::translate("StoreCommand", "Added"), timeText(entry.addedAt()));
    out.attribute(ToolTexts::translate("StoreCommand", "Changed"), timeText(entry.changedAt()));
    out.attribute(ToolTexts::translate("StoreCommand", "Previous version"),
                  entry.hasPreviousVersion() ? ToolTexts::translate("StoreCommand", "kept")
                                             : ToolTexts::translate("StoreCommand", "none"));
    out.attribute(ToolTexts::translate("StoreCommand", "Size"),
                  ToolTexts::translate("StoreCommand", "%1 bytes").arg(entry.size()));
    out.attribute(ToolTexts::translate("StoreCommand", "SHA-256"),
                  QString::fromLatin1(entry.sha256().toHex()));
    // Taken from the store's entry, not from the package opened above; verificationText() adds the
    // reason when the pass was not authentic.
    out.attribute(
            ToolTexts::translate("StoreCommand", "Authentic when added"),
            entry.isAuthentic()
                    ? ToolTexts::translate("StoreCommand", "yes")
                    : ToolTexts::translate("StoreCommand", "no, %1").arg(entry.verificationText()));
    out.line();
    return write(out.text() + passSummary(*pass)) ? ExitSuccess : ExitFailure;
}

ExitStatus runStoreExport(const CommandLine &commandLine)
{
    const QString output = commandLine.value(QStringLiteral("output"));
    if (output.isEmpty())
        return commandLine.usageError(QStringLiteral(
                "store export needs --output FILE (or --output - for standard output)"));
    // "-" is taken literally as standard output; a file of that name has to be given with a path,
    // such as ./-.
    const bool toStandardOutput = output == QLatin1String("-");
    if (toStandardOutput) {
        const QString refusal = binaryOutputRefusal(ToolTexts::translate("StoreCommand", "a package"));
        if (!refusal.isEmpty())
            return commandLine.usageError(refusal);
    }
    PassStore store;
    qint64 id = 0;
    PassStoreEntry entry;
    const ExitStatus found = openStoredPass(commandLine, &store, &id, &entry);
    if (found != ExitSuccess)
        return found;
    if (toStandardOutput) {
        // An empty array is the sign of failure here, since a package has bytes; the reason is
        // then in the store's error.
        const QByteArray package = store.packageData(id);
        if (package.isEmpty())
            return reportFailure(ToolTexts::translate("StoreCommand", "pass %1").arg(id),
                                 store.errorString());
        if (writeOutBytes(package))
            return ExitSuccess;
        return reportFailure(ToolTexts::translate("Output", "standard output"),
                             ToolTexts::translate("Output", "write failed"));
    }
    if (!store.exportTo(id, output))
        return reportFailure(output, store.errorString());
    return ExitSuccess;
}

ExitStatus runStoreRemove(const CommandLine &commandLine)
{
    PassStore store;
    qint64 id = 0;
    PassStoreEntry entry;
    const ExitStatus found = openStoredPass(commandLine, &store, &id, &entry);
    if (found != ExitSuccess)
        return found;
    // The entry was fetched before this, so passName() can still name the pass that is gone. If
    // the line below cannot be written, the status is ExitFailure although the removal stands.
    if (!store.remove(id))
        return reportFailure(ToolTexts::translate("StoreCommand", "pass %1").arg(id),
                             store.errorString());
    return write(column(ToolTexts::translate("StoreCommand", "removed"), 10)
                 % QString::number(id).leftJustified(5) % QLatin1Char(' ') % passName(entry)
                 % QLatin1Char('\n'))
            ? ExitSuccess
            : ExitFailure;
}

ExitStatus runStoreRelevant(const CommandLine &commandLine)
{
    QDateTime time;
    Tessera::GeoPosition position;
    // Both options are checked before the store is opened, and || stops at the first wrong one, so
    // a single usage error is reported.
    if (!relevanceTime(commandLine, &time) || !relevancePosition(commandLine, &position))
        return ExitUsage;
    PassStore store;
    const ExitStatus opened = openCommandStore(commandLine, &store);
    if (opened != ExitSuccess)
        return opened;
    // Without --near the position is invalid and the suggestions rest on dates alone. As in
    // runStoreList(), the error decides whether an empty result is a real answer.
    const QVector<Tessera::Relevance> suggestions = store.relevantAt(time, position);
    if (store.error() != PassStore::NoError)
        return reportFailure(store.directory(), store.errorString());
    if (suggestions.isEmpty())
        return ExitSuccess;
    QVector<QStringList> rows = { { ToolTexts::translate("StoreCommand", "ID"),
                                    ToolTexts::translate("StoreCommand", "Reason"),
                                    ToolTexts::translate("StoreCommand", "Date or distance"),
                                    ToolTexts::translate("StoreCommand", "Pass"),
                                    ToolTexts::translate("StoreCommand", "Relevant text") } };
    for (const Tessera::Relevance &relevance : suggestions)
        rows.append({ QString::number(relevance.entry.id()), reasonName(relevance.reason),
                      whenOrWhere(relevance), passName(relevance.entry), relevance.relevantText });
    AlignedText out(0, LineBreaks::Replace);
    out.table(rows);
    return write(out.text()) ? ExitSuccess : ExitFailure;
}

// Updates the one pass named by ID, or without an operand those that the updater picks. Results
// arrive through report() while the event loop runs; passes left alone for now are added
// afterwards as Skipped.
ExitStatus runStoreUpdate(const CommandLine &commandLine)
{
    const bool one = !commandLine.operands().isEmpty();
    qint64 id = 0;
    if (one && !passNumber(commandLine, &id))
        return ExitUsage;
    Tessera::PassWebService service;
    const ExitStatus configured = applyServiceOptions(commandLine, &service);
    if (configured != ExitSuccess)
        return configured;
    PassStore store;
    const ExitStatus opened = openCommandStore(commandLine, &store);
    if (opened != ExitSuccess)
        return opened;
    PassStoreUpdater updater(&store, &service);

    const bool json = commandLine.isSet(QStringLiteral("json"));
    QJsonArray array;
    ExitStatus status = ExitSuccess;
    bool writeFailed = false;
    // A line as each pass is done; the entries are read before any is replaced.
    QHash<qint64, PassStoreEntry> entries;
    QSet<qint64> reported;
    // Shared by the signal and by the closing loop, so both outputs treat a skipped pass like the
    // others. Failed alone turns the status; Updated, NotModified and Skipped leave it.
    const auto report = [&](const PassStoreUpdater::Result &result) {
        reported.insert(result.id);
        if (result.outcome == PassStoreUpdater::Failed)
            status = ExitFailure;
        if (json) {
            array.append(updateResultToJson(result));
            return;
        }
        const QString detail = result.outcome == PassStoreUpdater::Updated
                ? result.changes.notifications().join(QLatin1String("; "))
                : result.errorString;
        // After one failed write, || keeps the later ones from being tried. The updates themselves
        // go on, and the failure is reported once at the end.
        writeFailed =
                writeFailed
                || !writeOutBytes(
                        updateLine(result.outcome, entries.value(result.id), result.id, detail).toUtf8());
    };
    // Connected before an update starts, so that a result given early still reaches report().
    QObject::connect(&updater, &PassStoreUpdater::passUpdateFinished, report);

    const QDateTime now = QDateTime::currentDateTimeUtc();
    QVector<PassStoreEntry> left; // updatable, but left alone after failures
    if (one) {
        // Looked up first so that an unknown ID and a pass that cannot be updated get different
        // messages; update() returning false is taken as the second.
        const PassStoreEntry entry = store.entry(id);
        if (!entry.isValid())
            return reportMissingPass(store, id);
        entries.insert(id, entry);
        if (!updater.update(id))
            return reportFailure(ToolTexts::translate("StoreCommand", "pass %1").arg(id),
                                 ToolTexts::translate("StoreCommand",
                                                      "cannot be updated: it has no web service "
                                                      "address or no authentication token"));
    } else {
        const QVector<PassStoreEntry> all = store.passes(now);
        if (store.error() != PassStore::NoError)
            return reportFailure(store.directory(), store.errorString());
        for (const PassStoreEntry &entry : all)
            entries.insert(entry.id(), entry);
        updater.updateAll(now);
        // With now at 09:30, a pass that may be asked again from 10:00 and is not under way goes
        // into left. One that is not updatable is passed over without a line.
        for (const PassStoreEntry &entry : all)
            if (entry.isUpdatable() && !updater.isUpdating(entry.id()) && entry.nextUpdateAllowed() > now)
                left.append(entry);
    }
    // If nothing was started, there is no finished signal to end the loop; the isRunning() test,
    // made after the start, returns at once in that case.
    waitUntil(&updater, &PassStoreUpdater::finished, !updater.isRunning());

    for (const PassStoreEntry &entry : std::as_const(left)) {
        if (reported.contains(entry.id()))
            continue;
        PassStoreUpdater::Result skipped;
        skipped.id = entry.id();
        skipped.outcome = PassStoreUpdater::Skipped;
        skipped.nextAttempt = entry.nextUpdateAllowed();
        skipped.errorString =
                ToolTexts::translate("StoreCommand", "not asked before %1, as it last failed: %2")
                        .arg(timeText(entry.nextUpdateAllowed()), entry.updateErrorString());
        report(skipped);
    }
    // With --json report() wrote nothing, so writeFailed is still false here and this is the one
    // write; without results it gives [].
    if (json)
        writeFailed = !writeOutBytes(QJsonDocument(array).toJson(QJsonDocument::Indented));
    if (writeFailed)
        return reportFailure(ToolTexts::translate("Output", "standard output"),
                             ToolTexts::translate("Output", "write failed"));
    return status;
}
