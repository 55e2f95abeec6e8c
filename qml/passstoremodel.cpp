// SPDX-License-Identifier: MIT
#include "passstoremodel.h"

#include "localfile.h"
#include "storeregistry.h"

#include "sharedstore.h" // tools/: the one definition of the shared folder

#include <Tessera/location.h>
#include <Tessera/passreader.h>
#include <Tessera/passwebservice.h>
#include <Tessera/relevantdate.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QQmlEngine>

#include <algorithm>
#include <cmath>
#include <utility>

using Tessera::PassStore;
using Tessera::PassStoreEntry;
using Tessera::Relevance;

namespace {

// How often the model asks the store whether it changed: a change by another process shows
// within about this long, and the question costs one cheap query.
const int pollInterval = 1000; // ms
// How often relevance and the order are worked out again while nothing changed: a pass
// becomes relevant, expires or moves up within this long of its time, which is nothing
// beside windows of hours, and a store of 10,000 passes costs about 10 ms each time.
const qint64 relevanceInterval = 10000; // ms

// NaN is unequal to itself under ==. Without this, setting an unset coordinate to NaN again would
// reload the model, and rows with a NaN distance would count as changed at each reload.
bool sameNumber(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The enums go in as plain ints, which scripts can compare.
QVariantMap resultMap(const PassStore::AddResult &result)
{
    return {
        { QStringLiteral("outcome"), int(result.outcome) },
        { QStringLiteral("id"), result.id },
        { QStringLiteral("memberName"), result.memberName },
        { QStringLiteral("error"), int(result.error) },
        { QStringLiteral("errorString"), result.errorString },
    };
}

// A bundle's members summed up: refused when all were, else the first stored member.
QVariantMap bundleResultMap(const QVector<PassStore::AddResult> &results)
{
    QVariantList members;
    const PassStore::AddResult *first = nullptr;
    const PassStore::AddResult *firstRefused = nullptr;
    for (const PassStore::AddResult &result : results) {
        members.append(resultMap(result));
        // For members that came out Refused, Unchanged and Added, first is the second member and
        // firstRefused the first. The summary then takes its id from the second member, and the
        // loop below raises its outcome to Added because of the third.
        if (result.outcome != PassStore::Refused && !first)
            first = &result;
        if (result.outcome == PassStore::Refused && !firstRefused)
            firstRefused = &result;
    }
    QVariantMap summary;
    if (first) {
        summary = resultMap(*first);
        // Added or Replaced when any member was, whichever came first; else Unchanged.
        for (const PassStore::AddResult &result : results) {
            if (result.outcome == PassStore::Added || result.outcome == PassStore::Replaced) {
                summary.insert(QStringLiteral("outcome"), int(result.outcome));
                break;
            }
        }
    } else if (firstRefused) {
        summary = resultMap(*firstRefused);
    } else {
        // No member gave any result, so there is none to copy from and the summary needs an error
        // of its own.
        PassStore::AddResult empty;
        empty.error = PassStore::InvalidBundleError;
        empty.errorString = QStringLiteral("the bundle holds no pass");
        summary = resultMap(empty);
    }
    // The summary speaks for the whole bundle, so it names no member; the names stay in the
    // entries of "results".
    summary.insert(QStringLiteral("memberName"), QString());
    summary.insert(QStringLiteral("results"), members);
    return summary;
}

// The positions in @p sequence of a longest strictly increasing subsequence of it.
QVector<int> longestIncreasing(const QVector<int> &sequence)
{
    // The values at these positions ascend, which is what lets lower_bound() search them. For the
    // sequence 2, 0, 1: the 2 starts a run, the 0 replaces it as the smaller end of a run of one,
    // and the 1 extends that, leaving tails at positions 1 and 2.
    QVector<int> tails; // tails[k]: position of the smallest end of an increasing run of k+1
    QVector<int> previous(sequence.size(), -1);
    for (int i = 0; i < sequence.size(); ++i) {
        const auto place =
                std::lower_bound(tails.begin(), tails.end(), sequence[i],
                                 [&](int position, int value) { return sequence[position] < value; });
        // Remembers which element the run ending at i continues from. Tails alone is not enough to
        // rebuild a run, since later elements may have replaced its earlier entries.
        if (place != tails.begin())
            previous[i] = *(place - 1);
        if (place == tails.end())
            tails.append(i);
        else
            *place = i;
    }
    // Walks back from the end of the longest run through the links, filling the result from its
    // last place to its first. An empty sequence has no last tail; k then starts at -1 and the
    // loop does not run.
    QVector<int> positions(tails.size());
    for (int k = int(tails.size()) - 1, i = tails.isEmpty() ? -1 : tails.last(); k >= 0;
         --k, i = previous[i])
        positions[k] = i;
    return positions;
}

} // namespace

PassStoreModel::PassStoreModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_updater(std::make_unique<Tessera::PassStoreUpdater>(&m_store))
{
    using Tessera::PassStoreUpdater;
    connect(m_updater.get(), &PassStoreUpdater::passUpdateStarted, this, [this](qint64 id) {
        updatingRowChanged(id);
        updateUpdating();
    });
    connect(m_updater.get(), &PassStoreUpdater::passUpdateFinished, this,
            &PassStoreModel::passUpdateFinished);
    connect(m_updater.get(), &PassStoreUpdater::notification, this, &PassStoreModel::notification);
    connect(m_updater.get(), &PassStoreUpdater::finished, this, &PassStoreModel::updateUpdating);
    m_poll.setInterval(pollInterval);
    connect(&m_poll, &QTimer::timeout, this, &PassStoreModel::poll);
    // Nobody looks at a hidden or suspended application: no polling then, a fresh look after.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this, [this] {
            // Looks at once only when polling resumes; a change between two states that both poll
            // leaves the timer to its rhythm.
            const bool wasPolling = m_poll.isActive();
            updatePolling();
            if (!wasPolling && m_poll.isActive())
                poll();
        });
    }
}

PassStoreModel::~PassStoreModel()
{
    // What canceling the requests reports is for no one now.
    m_updater->disconnect(this);
    // The updater works on m_store, so it goes while the store is still there. close() finds the
    // pointer null afterwards and skips canceling.
    m_updater.reset();
    close();
}

QString PassStoreModel::sharedDirectory()
{
    return sharedStoreDirectory();
}

void PassStoreModel::setDirectory(const QString &directory)
{
    if (directory == m_directory)
        return;
    m_directory = directory;
    Q_EMIT directoryChanged();
    // While QML is still creating the object the value is only recorded; componentComplete() then
    // opens the store once, with the final directory.
    if (m_complete)
        open();
}

void PassStoreModel::setLatitude(double latitude)
{
    if (sameNumber(latitude, m_position.latitude))
        return;
    m_position.latitude = latitude;
    Q_EMIT positionChanged();
    // The position enters both the relevance of each row and the choice made by relevantAt(), so
    // the rows are worked out again at once. With no store open this just leaves the model empty.
    reload();
}

void PassStoreModel::setLongitude(double longitude)
{
    if (sameNumber(longitude, m_position.longitude))
        return;
    m_position.longitude = longitude;
    Q_EMIT positionChanged();
    reload();
}

void PassStoreModel::setRelevantOnly(bool relevantOnly)
{
    if (relevantOnly == m_relevantOnly)
        return;
    m_relevantOnly = relevantOnly;
    Q_EMIT relevantOnlyChanged();
    reload();
}

void PassStoreModel::classBegin()
{
    m_complete = false;
}

void PassStoreModel::componentComplete()
{
    m_complete = true;
    open();
}

// Closes the current store first, then opens the one at m_directory, which may be a path or a file
// URL; an empty one means the shared folder. The path is made absolute and clean, so that
// different spellings of a folder come out alike. A failure is kept as the model's error, and the
// reload() that follows empties the rows.
void PassStoreModel::open()
{
    close();
    QString path = m_directory;
    if (path.startsWith(QLatin1String("file:")))
        path = QUrl(path).toLocalFile();
    if (path.isEmpty())
        path = sharedDirectory();
    path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());

    if (m_store.open(path)) {
        StoreRegistry::add(&m_store);
        setError(PassStore::NoError, QString());
    } else {
        takeStoreError();
    }
    reload();
    updatePolling();
}

void PassStoreModel::close()
{
    if (!m_store.isOpen())
        return;
    // The order matters: updates are canceled and the store leaves the registry while it is still
    // open, so that neither is left working with a closed one. The updater is null when the
    // destructor calls this.
    if (m_updater)
        m_updater->cancel();
    StoreRegistry::remove(&m_store);
    m_store.close();
    // No rows have been read from a store now; reload() sets the number again after the next
    // open().
    m_generation = -1;
    updatePolling();
}

void PassStoreModel::updatePolling()
{
    // Without a GUI application there is no state to ask, so the model counts as in use. An
    // inactive application, visible but without focus, goes on polling too.
    Qt::ApplicationState state = Qt::ApplicationActive;
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        state = application->applicationState();
    const bool inUse =
            m_store.isOpen() && state != Qt::ApplicationHidden && state != Qt::ApplicationSuspended;
    // A running timer is left alone, since start() would begin its interval anew.
    if (inUse && !m_poll.isActive())
        m_poll.start();
    else if (!inUse)
        m_poll.stop();
}

void PassStoreModel::poll()
{
    if (!m_store.isOpen())
        return;
    // A changed generation means that the store's content is newer than the rows; the time check
    // covers what changes without any write, such as a pass that expires.
    const bool changed = m_store.generation() != m_generation;
    // Half a tick early rather than a tick late: the timer is not exact.
    const bool due = !m_relevanceTime.isValid()
            || m_relevanceTime.msecsTo(QDateTime::currentDateTimeUtc())
                    >= relevanceInterval - pollInterval / 2;
    if (changed || due)
        reload();
}

void PassStoreModel::refresh()
{
    // Gives a store that failed to open another try.
    if (!m_store.isOpen()) {
        open();
        return;
    }
    reload();
}

// Builds the full list of rows from the store and hands it to applyRows(), which works out the
// differences. One time is used for all rows, so that expiry and relevance agree with each other.
// With the store closed the list is empty and all rows go.
void PassStoreModel::reload()
{
    QVector<Row> rows;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_relevanceTime = now;
    if (m_store.isOpen()) {
        // Read before the rows: a change by another process that lands in between leaves this
        // number behind the store's, and the next poll() reloads. Read afterwards, it would hide
        // that change.
        m_generation = m_store.generation();
        if (m_relevantOnly) {
            const QVector<Relevance> relevant = m_store.relevantAt(now, m_position);
            rows.reserve(relevant.size());
            for (const Relevance &relevance : relevant)
                rows.append({ relevance.entry, relevance, relevance.entry.isExpired(now) });
        } else {
            // Each entry's own relevance, as relevantAt() works it out, without its sorting.
            const QVector<PassStoreEntry> entries = m_store.passes(now);
            rows.reserve(entries.size());
            for (const PassStoreEntry &entry : entries)
                rows.append({ entry, entry.relevanceAt(now, m_position), entry.isExpired(now) });
        }
        // An error is taken over but success clears nothing here, so an error that open() or
        // remove() has just recorded is not wiped by the reload that follows it.
        if (m_store.error() != PassStore::NoError)
            takeStoreError();
    }
    applyRows(rows);
}

// Decides whether a row is announced as changed. It covers what a Row holds; whether a pass is
// being updated is not part of it, which is why updatingRowChanged() announces that separately.
bool PassStoreModel::sameRow(const Row &a, const Row &b)
{
    return a.entry == b.entry && a.expired == b.expired && a.relevance.reason == b.relevance.reason
            && a.relevance.date == b.relevance.date
            && sameNumber(a.relevance.distance, b.relevance.distance)
            && a.relevance.relevantText == b.relevance.relevantText;
}

// Turns the rows into @p rows with the fewest signals a view has to follow: the rows that
// went are removed, those that stay are moved into their new order (a longest run already in
// order stays put), the new ones are inserted, and the changed ones updated in place.
void PassStoreModel::applyRows(const QVector<Row> &rows)
{
    const int oldCount = count();
    // Mostly nothing moved: then only the changed rows are told.
    const bool sameOrder = rows.size() == m_rows.size()
            && std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(),
                          [](const Row &a, const Row &b) { return a.entry.id() == b.entry.id(); });
    if (!sameOrder)
        reorderRows(rows);

    // From here on both lists have the same ids at the same positions, so comparing by index is
    // enough. Neighboring changes share one signal: if rows 2, 3, 4 and 7 differ, views hear of 2
    // to 4 and of 7. Rows that were just inserted already hold their new content and are skipped.
    for (int i = 0; i < rows.size(); ++i) {
        if (sameRow(m_rows.at(i), rows.at(i)))
            continue;
        int last = i;
        while (last + 1 < rows.size() && !sameRow(m_rows.at(last + 1), rows.at(last + 1)))
            ++last;
        for (int k = i; k <= last; ++k)
            m_rows[k] = rows.at(k);
        Q_EMIT dataChanged(index(i), index(last));
        i = last;
    }

    // One row removed and another inserted leaves the count as it was, and then nothing is
    // emitted.
    if (count() != oldCount)
        Q_EMIT countChanged();
}

// Removes the rows that are not in @p rows, moves those that stay into their order there, and
// inserts the new ones, so that the rows' ids are those of @p rows.
void PassStoreModel::reorderRows(const QVector<Row> &rows)
{
    QHash<qint64, int> newPosition;
    for (int i = 0; i < rows.size(); ++i)
        newPosition.insert(rows.at(i).entry.id(), i);

    // Goes from the end, so that removing a run does not shift the rows still to be looked at.
    // With A, B, C, D now and A, D wanted, D stays, B and C go as one run from 1 to 2, and the
    // search continues at row 0.
    for (int last = count() - 1; last >= 0;) {
        if (newPosition.contains(m_rows.at(last).entry.id())) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !newPosition.contains(m_rows.at(first - 1).entry.id()))
            --first;
        beginRemoveRows(QModelIndex(), first, last);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }

    moveStayingRows(rows);

    QSet<qint64> staying;
    for (const Row &row : std::as_const(m_rows))
        staying.insert(row.entry.id());
    // The rows that stayed are in order now: each run of other rows is new.
    for (int i = 0; i < rows.size(); ++i) {
        if (staying.contains(rows.at(i).entry.id()))
            continue;
        int last = i;
        while (last + 1 < rows.size() && !staying.contains(rows.at(last + 1).entry.id()))
            ++last;
        // Going upward, all rows before i are already final, so the position in the new list is
        // also the position to insert at. From A, D to A, X, Y, D, the run from 1 to 2 is inserted
        // in one step. The empty rows make room and are filled before endInsertRows(), when views
        // start to read them.
        beginInsertRows(QModelIndex(), i, last);
        m_rows.insert(i, last - i + 1, Row());
        for (int k = i; k <= last; ++k)
            m_rows[k] = rows.at(k);
        endInsertRows();
        i = last;
    }
}

// Moves the rows that stay into the order they have in @p rows.
void PassStoreModel::moveStayingRows(const QVector<Row> &rows)
{
    QHash<qint64, int> oldPosition;
    for (int i = 0; i < count(); ++i)
        oldPosition.insert(m_rows.at(i).entry.id(), i);
    QVector<qint64> order; // the staying rows' ids in their new order
    QVector<int> positions; // and where each is now
    for (const Row &row : rows) {
        const auto found = oldPosition.constFind(row.entry.id());
        if (found != oldPosition.constEnd()) {
            order.append(row.entry.id());
            positions.append(found.value());
        }
    }
    QVector<bool> staysPut(order.size(), false);
    for (int k : longestIncreasing(positions))
        staysPut[k] = true;

    // Searches afresh each time, because every move shifts other rows and the positions collected
    // above no longer hold.
    const auto rowOf = [this](qint64 id) {
        for (int i = 0; i < count(); ++i) {
            if (m_rows.at(i).entry.id() == id)
                return i;
        }
        return -1;
    };
    // Each row that moves goes right after the row before it in the new order; those before
    // it are in order already, so the staying rows end in order too.
    for (int k = 0; k < order.size(); ++k) {
        if (staysPut.at(k))
            continue;
        const int from = rowOf(order.at(k));
        const int destination = k == 0 ? 0 : rowOf(order.at(k - 1)) + 1;
        // The row is already in its place. beginMoveRows() refuses a destination equal to the row
        // or right after it, and endMoveRows() must not follow a refused move.
        if (destination == from || destination == from + 1)
            continue;
        beginMoveRows(QModelIndex(), from, from, QModelIndex(), destination);
        // beginMoveRows() counts the destination before the row is taken out, QVector::move()
        // after it. Moving A behind C in A, B, C has destination 3 for the first and index 2 for
        // the second.
        m_rows.move(from, from < destination ? destination - 1 : destination);
        endMoveRows();
    }
}

void PassStoreModel::setError(PassStore::Error error, const QString &errorString)
{
    // Setting the same error again is silent, so a store that keeps failing does not emit at each
    // poll.
    if (error == m_error && errorString == m_errorString)
        return;
    m_error = error;
    m_errorString = errorString;
    Q_EMIT errorChanged();
}

void PassStoreModel::takeStoreError()
{
    setError(m_store.error(), m_store.errorString());
}

int PassStoreModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: the rows themselves have no children.
    return parent.isValid() ? 0 : count();
}

// Answers from the rows as reload() left them, so relevance and expiry are as of that moment, not
// of the call. Only the updating role asks the updater live.
QVariant PassStoreModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count() || index.column() != 0)
        return QVariant();
    const Row &row = m_rows.at(index.row());
    const PassStoreEntry &entry = row.entry;
    switch (role) {
    case Qt::DisplayRole:
    case DescriptionRole:
        return entry.description();
    case IdRole:
        return entry.id();
    case PassTypeIdentifierRole:
        return entry.passTypeIdentifier();
    case SerialNumberRole:
        return entry.serialNumber();
    case TeamIdentifierRole:
        return entry.teamIdentifier();
    case TypeRole:
        return int(entry.type());
    case OrganizationNameRole:
        return entry.organizationName();
    case LogoTextRole:
        return entry.logoText();
    case RelevantDateRole:
        return entry.relevantDate();
    case RelevantDatesRole: {
        QVariantList dates;
        // Each date is wrapped in a variant of its own, so that QML gets a list it can index; the
        // locations below are handled alike.
        for (const Tessera::RelevantDate &date : entry.relevantDates())
            dates.append(QVariant::fromValue(date));
        return dates;
    }
    case LocationsRole: {
        QVariantList locations;
        for (const Tessera::Location &location : entry.locations())
            locations.append(QVariant::fromValue(location));
        return locations;
    }
    case ExpirationDateRole:
        return entry.expirationDate();
    case VoidedRole:
        return entry.isVoided();
    case ExpiredRole:
        return row.expired;
    case GroupingIdentifierRole:
        return entry.groupingIdentifier();
    case MaximumDistanceRole:
        return entry.maximumDistance();
    case AuthenticRole:
        return entry.isAuthentic();
    case VerificationFailureRole:
        return int(entry.verificationFailure());
    case VerificationTextRole:
        return entry.verificationText();
    case AddedAtRole:
        return entry.addedAt();
    case ChangedAtRole:
        return entry.changedAt();
    case HasPreviousVersionRole:
        return entry.hasPreviousVersion();
    case SizeRole:
        return entry.size();
    case RelevantRole:
        return row.relevance.isRelevant();
    case RelevanceReasonRole:
        return int(row.relevance.reason);
    case RelevantTextRole:
        return row.relevance.relevantText;
    case RelevanceDateRole:
        return row.relevance.date;
    case DistanceRole:
        return row.relevance.distance;
    case SourceRole:
        return StoreRegistry::storedPassUrl(m_store.directory(), entry.id(), entry.sha256());
    case UpdatableRole:
        return entry.isUpdatable();
    case UpdatingRole:
        return m_updater->isUpdating(entry.id());
    case LastUpdateCheckRole:
        return entry.lastUpdateCheck();
    case UpdateErrorRole:
        return entry.updateErrorString();
    case NextUpdateAllowedRole:
        return entry.nextUpdateAllowed();
    default:
        return QVariant();
    }
}

// Delegates reach the roles by these names; a role left out here would still work through data()
// but have no name in QML.
QHash<int, QByteArray> PassStoreModel::roleNames() const
{
    return {
        { Qt::DisplayRole, "display" },
        { IdRole, "id" },
        { PassTypeIdentifierRole, "passTypeIdentifier" },
        { SerialNumberRole, "serialNumber" },
        { TeamIdentifierRole, "teamIdentifier" },
        { TypeRole, "type" },
        { OrganizationNameRole, "organizationName" },
        { DescriptionRole, "description" },
        { LogoTextRole, "logoText" },
        { RelevantDateRole, "relevantDate" },
        { RelevantDatesRole, "relevantDates" },
        { LocationsRole, "locations" },
        { ExpirationDateRole, "expirationDate" },
        { VoidedRole, "voided" },
        { ExpiredRole, "expired" },
        { GroupingIdentifierRole, "groupingIdentifier" },
        { MaximumDistanceRole, "maximumDistance" },
        { AuthenticRole, "authentic" },
        { VerificationFailureRole, "verificationFailure" },
        { VerificationTextRole, "verificationText" },
        { AddedAtRole, "addedAt" },
        { ChangedAtRole, "changedAt" },
        { HasPreviousVersionRole, "hasPreviousVersion" },
        { SizeRole, "size" },
        { RelevantRole, "relevant" },
        { RelevanceReasonRole, "relevanceReason" },
        { RelevantTextRole, "relevantText" },
        { RelevanceDateRole, "relevanceDate" },
        { DistanceRole, "distance" },
        { SourceRole, "source" },
        { UpdatableRole, "updatable" },
        { UpdatingRole, "updating" },
        { LastUpdateCheckRole, "lastUpdateCheck" },
        { UpdateErrorRole, "updateError" },
        { NextUpdateAllowedRole, "nextUpdateAllowed" },
    };
}

// Stores a package or the members of a bundle and returns the outcome as a map; a refusal is
// described there. The file is tried as a single package first, and as a bundle only if it was
// refused for lacking a pass.json; other refusals are final.
QVariantMap PassStoreModel::add(const QUrl &relativeUrl)
{
    const QUrl url = resolvedSource(this, relativeUrl);
    const QString fileName = localFileOf(url);
    QVariantMap result;
    if (fileName.isEmpty()) {
        PassStore::AddResult refused;
        refused.error = PassStore::FileError;
        refused.errorString = notAFileError(url);
        result = resultMap(refused);
    } else {
        const PassStore::AddResult added = m_store.addFile(fileName);
        // A package without pass.json may be a bundle (.pkpasses) of packages.
        if (added.outcome == PassStore::Refused
            && added.readerError == Tessera::PassReader::MissingPassJsonError)
            result = bundleResultMap(m_store.addBundleFile(fileName));
        else
            result = resultMap(added);
    }
    // A single package gets a list with a copy of its own result, so that callers can go through
    // "results" the same way for packages and bundles. The copy is made before the insertion and
    // does not contain the list itself.
    if (!result.contains(QStringLiteral("results")))
        result.insert(QStringLiteral("results"), QVariantList{ QVariant(result) });
    reload();
    return result;
}

bool PassStoreModel::remove(qint64 id)
{
    const bool removed = m_store.isOpen() && m_store.remove(id);
    // Taken after success too, which replaces the error of an earlier call. With the store closed,
    // the error that explains why it did not open is kept.
    if (m_store.isOpen())
        takeStoreError();
    reload();
    return removed;
}

bool PassStoreModel::restorePrevious(qint64 id)
{
    const bool restored = m_store.isOpen() && m_store.restorePrevious(id);
    if (m_store.isOpen())
        takeStoreError();
    reload();
    return restored;
}

Tessera::Pass *PassStoreModel::pass(qint64 id) const
{
    if (!m_store.isOpen())
        return nullptr;
    Tessera::Pass *pass = m_store.pass(id);
    // The JavaScript engine may delete the object once no script refers to it, so C++ code must
    // not hold on to the pointer.
    if (pass)
        QQmlEngine::setObjectOwnership(pass, QQmlEngine::JavaScriptOwnership);
    return pass;
}

QUrl PassStoreModel::sourceUrl(qint64 id) const
{
    // Looks among the rows, not in the store: a pass that relevantOnly leaves out of the model has
    // an empty URL here.
    const int row = indexOf(id);
    if (row < 0)
        return QUrl();
    return StoreRegistry::storedPassUrl(m_store.directory(), id, m_rows.at(row).entry.sha256());
}

int PassStoreModel::indexOf(qint64 id) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_rows.at(i).entry.id() == id)
            return i;
    }
    return -1;
}

bool PassStoreModel::allowPlainHttpToLoopback() const
{
    // The setting lives in the updater's service alone; the model keeps no copy that could differ.
    return m_updater->service()->allowPlainHttpToLoopback();
}

void PassStoreModel::setAllowPlainHttpToLoopback(bool allow)
{
    if (allow == allowPlainHttpToLoopback())
        return;
    m_updater->service()->setAllowPlainHttpToLoopback(allow);
    Q_EMIT allowPlainHttpToLoopbackChanged();
}

bool PassStoreModel::update(qint64 id)
{
    // Nothing is queued while the store is closed. The running state is checked either way, and
    // updateUpdating() emits only if it changed.
    const bool queued = m_store.isOpen() && m_updater->update(id);
    updateUpdating();
    return queued;
}

int PassStoreModel::updateAll()
{
    const int queued = m_store.isOpen() ? m_updater->updateAll() : 0;
    updateUpdating();
    return queued;
}

void PassStoreModel::cancelUpdates()
{
    m_updater->cancel();
    updateUpdating();
}

bool PassStoreModel::addCaCertificates(const QUrl &url)
{
    // A URL that is no local file gives an empty name, which open() fails on, so the result is
    // false.
    QFile file(localFileOf(resolvedSource(this, url)));
    return file.open(QIODevice::ReadOnly) && m_updater->service()->addCaCertificates(file.readAll());
}

// A pass is done: its row shows the stored version and the state of its service.
void PassStoreModel::passUpdateFinished(const Tessera::PassStoreUpdater::Result &result)
{
    // The rows are brought up to date before updateFinished is emitted, so its handlers read the
    // new version from the model. The row is then announced once more for its updating role, which
    // reload() does not compare.
    reload();
    updatingRowChanged(result.id);
    Q_EMIT updateFinished(result.id, int(result.outcome), result.errorString);
    updateUpdating();
}

void PassStoreModel::updatingRowChanged(qint64 id)
{
    const int row = indexOf(id);
    // A pass without a row, such as one filtered out, needs no signal. Naming the one role spares
    // views from reading all the others again.
    if (row >= 0)
        Q_EMIT dataChanged(index(row), index(row), { UpdatingRole });
}

void PassStoreModel::updateUpdating()
{
    const bool updating = m_updater->isRunning();
    if (updating == m_updating)
        return;
    m_updating = updating;
    Q_EMIT updatingChanged();
}
