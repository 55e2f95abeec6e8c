// SPDX-License-Identifier: MIT
#include "passfoldermodel.h"

#include "localfile.h"
#include "qmltexts.h"

#include <Tessera/pass.h>
#include <Tessera/passbundle.h>
#include <Tessera/passreader.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace {

// Whether @p info, found in the folder @p canonicalFolder, stays inside it once its links
// are followed.
bool staysInside(const QFileInfo &info, const QString &canonicalFolder)
{
    if (!info.isSymLink())
        return true;
    // Empty for a link whose target does not exist, which is refused below.
    const QString target = info.canonicalFilePath();
    // The added slash keeps out siblings with the same beginning: "/a/passes-old/x.pkpass" is not
    // inside "/a/passes".
    return !target.isEmpty() && target.startsWith(canonicalFolder + QLatin1Char('/'));
}

} // namespace

PassFolderModel::PassFolderModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

PassFolderModel::~PassFolderModel() = default;

void PassFolderModel::setFolder(const QUrl &folder)
{
    // Resolved before the comparison, so that the relative and the absolute form of one address
    // count as no change.
    const QUrl resolved = resolvedSource(this, folder);
    if (resolved == m_folder)
        return;
    m_folder = resolved;
    Q_EMIT folderChanged();
    if (m_complete)
        refresh();
}

void PassFolderModel::setMaximumCount(int maximumCount)
{
    // A negative count becomes 0, which lists nothing and marks the result truncated if there was
    // anything to list.
    maximumCount = std::max(0, maximumCount);
    if (maximumCount == m_maximumCount)
        return;
    m_maximumCount = maximumCount;
    Q_EMIT maximumCountChanged();
    if (m_complete)
        refresh();
}

// Fills a row with a pass's values, so that the pass need not be kept once it is listed. The name,
// source and error are the caller's to set.
void PassFolderModel::describe(const Tessera::Pass &pass, Row *row)
{
    row->loaded = true;
    row->type = int(pass.type());
    row->organizationName = pass.organizationName();
    row->description = pass.description();
    row->logoText = pass.logoText();
    row->serialNumber = pass.serialNumber();
    row->relevantDate = pass.relevantDate();
}

void PassFolderModel::classBegin()
{
    // QML calls this before it sets properties. Until componentComplete() the setters only store
    // their values, and the folder is read once with all of them instead of after each.
    m_complete = false;
}

void PassFolderModel::componentComplete()
{
    m_complete = true;
    refresh();
}

void PassFolderModel::refresh()
{
    // Gathered apart from m_rows, so that the model keeps its old rows until the reset below.
    QVector<Row> rows;
    m_truncated = false;
    m_errorString.clear();
    m_status = Null;
    if (!m_folder.isEmpty()) {
        const QString path = localFileOf(m_folder);
        const QFileInfo info(path);
        // An empty path comes from a scheme that localFileOf() refuses; it is tested first to give
        // a message other than that for a path where nothing exists.
        if (path.isEmpty())
            m_errorString = notAFileError(m_folder);
        else if (info.isDir())
            listFolder(path, &rows);
        else if (info.isFile())
            listBundle(path, &rows);
        else
            m_errorString =
                    QmlTexts::translate("PassFolderModel", "no such folder or bundle: %1").arg(path);
        // Error means that the folder or bundle as a whole did not read. A single pass that fails
        // has its text in its own row, and the status stays Ready.
        m_status = m_errorString.isEmpty() ? Ready : Error;
    }
    // The rows may change only between these two calls, or views would hold stale indexes. The
    // status, error and truncation are already set, so handlers of the signals see values that
    // belong together.
    beginResetModel();
    m_rows = rows;
    endResetModel();
    Q_EMIT countChanged();
    Q_EMIT statusChanged();
}

void PassFolderModel::listFolder(const QString &path, QVector<Row> *rows)
{
    const QDir dir(path);
    // staysInside() compares canonical paths, so the folder's own links must be resolved as well.
    const QString canonicalFolder = dir.canonicalPath();
    // Regular files only (no FIFOs or devices, which would block or never end), by name.
    const QFileInfoList entries =
            dir.entryInfoList({ QStringLiteral("*.pkpass") }, QDir::Files | QDir::Hidden, QDir::Name);
    // One reader serves all entries, hence its error text is taken before the next read.
    Tessera::PassReader reader;
    for (const QFileInfo &entry : entries) {
        if (!staysInside(entry, canonicalFolder))
            continue;
        // Comes after the link test, so skipped links neither use up the count nor mark
        // truncation. With a maximum of 2, two files leave m_truncated false and a third sets it.
        if (rows->size() >= m_maximumCount) {
            m_truncated = true;
            break;
        }
        Row row;
        row.name = entry.fileName();
        row.source = QUrl::fromLocalFile(entry.absoluteFilePath());
        const std::unique_ptr<Tessera::Pass> pass(reader.readFile(entry.absoluteFilePath()));
        if (pass) {
            describe(*pass, &row);
        } else {
            // A file that does not read keeps its row, with the reason in place of the pass's
            // values.
            row.error = reader.errorString();
        }
        rows->append(row);
    }
}

void PassFolderModel::listBundle(const QString &fileName, QVector<Row> *rows)
{
    Tessera::PassBundle bundle;
    if (!bundle.readFile(fileName)) {
        // No row is added; refresh() makes the status Error from this text.
        m_errorString = bundle.errorString();
        return;
    }
    const QStringList names = bundle.memberNames();
    const QVector<Tessera::PassBundle::MemberError> errors = bundle.memberErrors();
    const QVector<Tessera::Pass *> passes = bundle.passes();
    const QUrl bundleUrl = QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath());
    // Errors name their member's index and passes do not, so each list has its own position, and
    // both must be in member order. With three members and an error at index 1, the first takes
    // pass 0, the second error 0 and the third pass 1.
    int nextError = 0;
    int nextPass = 0;
    for (int i = 0; i < names.size(); ++i) {
        if (rows->size() >= m_maximumCount) {
            m_truncated = true;
            break;
        }
        Row row;
        row.name = names.at(i);
        row.source = bundleUrl;
        // The members share the bundle's address, and the fragment tells them apart. DecodedMode
        // takes the name literally, so a "%" in it is not read as an escape.
        row.source.setFragment(row.name, QUrl::DecodedMode);
        if (nextError < errors.size() && errors.at(nextError).index == i) {
            row.error = errors.at(nextError++).errorString;
        } else if (nextPass < passes.size()) {
            describe(*passes.at(nextPass++), &row);
        }
        rows->append(row);
    }
}

int PassFolderModel::rowCount(const QModelIndex &parent) const
{
    // A list has no children: a valid parent is one of its rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PassFolderModel::data(const QModelIndex &index, int role) const
{
    // Also refuses an index past the last row or from another model, so at() below is in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // A row that failed to load has no description and shows its file or member name.
        return row.loaded ? row.description : row.name;
    case NameRole:
        return row.name;
    case SourceRole:
        return row.source;
    case LoadedRole:
        return row.loaded;
    case ErrorRole:
        return row.error;
    case TypeRole:
        return row.type;
    case OrganizationNameRole:
        return row.organizationName;
    case DescriptionRole:
        return row.description;
    case LogoTextRole:
        return row.logoText;
    case SerialNumberRole:
        return row.serialNumber;
    case RelevantDateRole:
        return row.relevantDate;
    default:
        return QVariant();
    }
}

QVariant PassFolderModel::get(int row) const
{
    QVariantMap roles;
    // A row out of range gives an empty map, so reading a role from it in QML yields undefined
    // instead of failing.
    if (row < 0 || row >= count())
        return QVariant(roles);
    const QModelIndex at = index(row);
    // Follows roleNames(), so a role added there appears here too, provided data() answers it.
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        roles.insert(QString::fromLatin1(it.value()), data(at, it.key()));
    return QVariant(roles);
}

QHash<int, QByteArray> PassFolderModel::roleNames() const
{
    // Replaces the base class's names: of the standard roles only "display" remains. QML delegates
    // and get() use these spellings.
    return {
        { Qt::DisplayRole, "display" },
        { NameRole, "name" },
        { SourceRole, "source" },
        { LoadedRole, "loaded" },
        { ErrorRole, "error" },
        { TypeRole, "type" },
        { OrganizationNameRole, "organizationName" },
        { DescriptionRole, "description" },
        { LogoTextRole, "logoText" },
        { SerialNumberRole, "serialNumber" },
        { RelevantDateRole, "relevantDate" },
    };
}
