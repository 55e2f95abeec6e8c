// SPDX-License-Identifier: MIT
#include "pass/pass_p.h"

#include "catalogue/catalogue_p.h"
#include "values/field_p.h"

#include <Tessera/boardingpass.h>

#include <QJsonArray>

namespace Tessera {

namespace {

// Most packages have no catalogue; they all share one empty table.
const std::shared_ptr<const TranslationTable> &noTranslations()
{
    // Built on the first call; C++ guarantees that this happens once even if threads race for it.
    // The table is const, so no pass can alter what the others see.
    static const std::shared_ptr<const TranslationTable> empty =
            std::make_shared<const TranslationTable>();
    return empty;
}

} // namespace

// Starting from the shared empty table keeps translations non-null. That matters because Field and
// Barcode take a null table to mean that they came from no pass.
PassPrivate::PassPrivate(Pass::Type passType)
    : translations(noTranslations())
    , type(passType)
{
}

// Takes over the device and the archive. The archive must not be null, as its root directory is
// read at once.
Pass *PassPrivate::create(Pass::Type type, std::unique_ptr<QIODevice> device,
                          std::unique_ptr<ZipReader> archive, const QJsonObject &passJson,
                          QObject *parent)
{
    Pass *pass = type == Pass::BoardingPass ? new BoardingPass(parent) : new Pass(type, parent);
    PassPrivate *d = pass->d.get();
    d->sourceDevice = std::move(device);
    d->archive = std::move(archive);
    d->passJson = passJson;
    const ZipDirectory *root = d->archive->rootDirectory();
    TranslationTable catalogue;
    if (catalogueDependsOnLanguages(root)) {
        QString directory;
        catalogue = loadCatalogue(root, &directory);
        // Uses up the same once flag that localizedDirectory() waits on, so the directory reported
        // with the catalogue stays the one used for images and is not looked up again.
        std::call_once(d->m_localizedDirectoryChosen,
                       [d, &directory] { d->m_localizedDirectory = directory; });
    } else {
        // Only the images depend on the interface languages, which are costly to look up:
        // those of the locale at load are looked up when an image is first asked for.
        catalogue = readCatalogue(root, QStringLiteral("en.lproj"));
    }
    // With an empty catalogue the pass keeps the shared empty table from the constructor.
    if (!catalogue.isEmpty())
        d->translations = std::make_shared<const TranslationTable>(std::move(catalogue));
    return pass;
}

// The first call settles the directory for the life of the pass; concurrent callers wait for that
// one lookup. It reads translations, so it must not run before create() has set them.
const QString &PassPrivate::localizedDirectory() const
{
    std::call_once(m_localizedDirectoryChosen, [this] {
        m_localizedDirectory = archive
                ? languageDirectory(archive->rootDirectory(), !translations->isEmpty(), m_loadLocale)
                : QString();
    });
    return m_localizedDirectory;
}

const PassPrivate *PassPrivate::get(const Pass *pass)
{
    return pass->d.get();
}

// The type is used as an index, so passTypeKeys must follow the order of Pass::Type. A pass
// without its style object gives an empty one, and so no fields.
QJsonObject PassPrivate::passStructure() const
{
    return passJson.value(passTypeKeys[type]).toObject();
}

QUrl PassPrivate::url(QLatin1String key) const
{
    const QString text = passJson.value(key).toString();
    // Tolerant mode mends small slips, such as a bare space, instead of rejecting the link.
    return text.isEmpty() ? QUrl() : QUrl(text, QUrl::TolerantMode);
}

QVector<Field> PassPrivate::fieldGroup(QLatin1String groupKey) const
{
    const QJsonArray group = passStructure().value(groupKey).toArray();
    QVector<Field> fields;
    fields.reserve(group.size());
    for (const QJsonValue element : group)
        fields.append(FieldPrivate::create(element.toObject(), translations));
    // The fields share the table and hold their own JSON, so they stay usable after the pass is
    // gone.
    return fields;
}

} // namespace Tessera
