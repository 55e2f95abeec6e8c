// SPDX-License-Identifier: MIT
#include "passloader.h"

#include "localfile.h"
#include "qmltexts.h"
#include "passregistry.h"
#include "storeregistry.h"

#include <Tessera/passbundle.h>
#include <Tessera/passreader.h>

namespace {

// The member of the bundle @p fileName that @p fragment names, by its position among the
// bundle's members (from 0) or by its file name; null with the reason.
std::unique_ptr<Tessera::Pass> readBundleMember(const QString &fileName, const QString &fragment,
                                                QString *errorString)
{
    Tessera::PassBundle bundle;
    // Only packages without a pass.json get here, so a file that is no bundle either is reported
    // as an ordinary package that lacks one.
    if (!bundle.readFile(fileName)) {
        *errorString = bundle.error() == Tessera::PassBundle::NoPassesError
                ? QmlTexts::translate("PassLoader", "no pass.json in the package")
                : bundle.errorString();
        return nullptr;
    }
    const QStringList names = bundle.memberNames();
    if (fragment.isEmpty()) {
        *errorString =
                QmlTexts::translate("PassLoader",
                                    "the URL names no member of the bundle: add its position "
                                    "(\"#0\") or file name as the fragment (%1 members)")
                        .arg(names.size());
        return nullptr;
    }
    // A fragment that parses as a number is taken as a position and not looked up as a name, so a
    // member whose file name is "12" can be reached only by its position. A name that is not there
    // gives -1 from indexOf() and fails the same range check as a number such as "-1".
    bool isNumber = false;
    int member = fragment.toInt(&isNumber);
    if (!isNumber)
        member = int(names.indexOf(fragment));
    if (member < 0 || member >= names.size()) {
        *errorString = (isNumber ? QmlTexts::translate("PassLoader", "the bundle has no pass number %1")
                                 : QmlTexts::translate("PassLoader", "the bundle has no member %1"))
                               .arg(fragment);
        return nullptr;
    }
    // The passes that opened come in archive order, without the members that failed.
    int passIndex = member;
    // Failed members leave no gap in the list of passes, so the position moves down by one for
    // each failure before it. With members a, b and c where b failed, "#2" becomes 2 - 1 = 1, the
    // second pass that opened, which is c; "#1" stops here with b's own error.
    const QVector<Tessera::PassBundle::MemberError> errors = bundle.memberErrors();
    for (const Tessera::PassBundle::MemberError &error : errors) {
        if (error.index == member) {
            *errorString = names.at(member) + QLatin1String(": ") + error.errorString;
            return nullptr;
        }
        if (error.index < member)
            --passIndex;
    }
    std::vector<std::unique_ptr<Tessera::Pass>> passes = bundle.takePasses();
    if (passIndex < 0 || passIndex >= int(passes.size())) {
        *errorString =
                QmlTexts::translate("PassLoader", "the bundle has no pass number %1").arg(fragment);
        return nullptr;
    }
    // Ownership of the chosen pass goes to the caller; the others are destroyed with the vector.
    return std::move(passes[size_t(passIndex)]);
}

} // namespace

PassLoader::PassLoader(QObject *parent)
    : QObject(parent)
{
}

PassLoader::~PassLoader()
{
    unload();
}

// Takes the id out of the registry before the pass is destroyed, so that image URLs made for it
// find nothing from then on. Does nothing harmful when no pass is held.
void PassLoader::unload()
{
    if (!m_passId.isEmpty())
        PassRegistry::remove(m_passId);
    m_passId.clear();
    m_pass.reset();
}

void PassLoader::setSource(const QUrl &url)
{
    const QUrl source = resolvedSource(this, url);
    if (source == m_source)
        return;
    // The old pass goes before the new source is read, so a source that fails leaves no pass, not
    // the previous one.
    m_source = source;
    unload();
    m_errorString.clear();
    m_status = Null;

    if (!source.isEmpty()) {
        const QString fileName = localFileOf(source);
        if (StoreRegistry::isStoredPassUrl(source)) {
            m_pass = StoreRegistry::openStoredPass(source, &m_errorString);
        } else if (fileName.isEmpty()) {
            m_errorString = notAFileError(source);
        } else {
            Tessera::PassReader reader;
            m_pass.reset(reader.readFile(fileName));
            // A package without pass.json may be a bundle (.pkpasses): "#N" picks its member N.
            if (!m_pass && reader.error() == Tessera::PassReader::MissingPassJsonError)
                m_pass = readBundleMember(fileName, source.fragment(QUrl::FullyDecoded), &m_errorString);
            else if (!m_pass)
                m_errorString = reader.errorString();
        }
        if (m_pass) {
            m_status = Ready;
            m_passId = PassRegistry::add(m_pass.get());
        } else {
            m_status = Error;
        }
    }
    // Emitted once all members are settled: a handler of either signal sees source, status, pass,
    // id and error that belong together.
    Q_EMIT sourceChanged();
    Q_EMIT statusChanged();
}

QUrl PassLoader::imageUrl(const QString &name) const
{
    if (m_passId.isEmpty())
        return QUrl();
    return QUrl(QLatin1String("image://tessera/") + m_passId + QLatin1Char('/') + name);
}

QUrl PassLoader::barcodeUrl(int index) const
{
    if (m_passId.isEmpty() || !m_pass || index < 0 || index >= m_pass->barcodes().size())
        return QUrl();
    return QUrl(QLatin1String("image://tessera/") + m_passId + QLatin1String("/barcode/")
                + QString::number(index));
}
