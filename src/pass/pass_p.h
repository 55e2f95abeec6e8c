// SPDX-License-Identifier: MIT
#ifndef TESSERA_PASS_P_H
#define TESSERA_PASS_P_H

#include "archive/zipreader_p.h"
#include "catalogue/translationtable_p.h"

#include <Tessera/field.h>
#include <Tessera/pass.h>

#include <QIODevice>
#include <QJsonObject>
#include <QLatin1String>
#include <QLocale>
#include <QString>
#include <QUrl>
#include <QVector>

#include <memory>
#include <mutex>

namespace Tessera {

// The style keys of pass.json, indexed by Pass::Type.
inline const QLatin1String passTypeKeys[] = {
    QLatin1String("boardingPass"), QLatin1String("coupon"),    QLatin1String("eventTicket"),
    QLatin1String("generic"),      QLatin1String("storeCard"),
};

// The field groups of a style object, in the order fields are searched and listed; the
// newer "additionalInfoFields" come last.
inline const QLatin1String fieldGroupKeys[] = {
    QLatin1String("auxiliaryFields"), QLatin1String("backFields"),
    QLatin1String("headerFields"),    QLatin1String("primaryFields"),
    QLatin1String("secondaryFields"), QLatin1String("additionalInfoFields"),
};

class PassPrivate
{
public:
    explicit PassPrivate(Pass::Type passType);

    /**
     * A new pass of @p type that owns @p device and @p archive, over the checked top-level
     * object of its pass.json; loads its catalogue.
     */
    static Pass *create(Pass::Type type, std::unique_ptr<QIODevice> device,
                        std::unique_ptr<ZipReader> archive, const QJsonObject &passJson,
                        QObject *parent);
    static const PassPrivate *get(const Pass *pass);

    /** The member of pass.json named by the style key, as an object. */
    QJsonObject passStructure() const;
    QVector<Field> fieldGroup(QLatin1String groupKey) const;
    /** The member @p key of pass.json as an address; invalid when absent or empty. */
    QUrl url(QLatin1String key) const;
    /** The catalogue's translation of @p text, or @p text itself. */
    QString translated(const QString &text) const { return translations->translated(text); }

    // Declaration order is destruction order in reverse: the reader goes before its device.
    std::unique_ptr<QIODevice> sourceDevice;
    std::unique_ptr<ZipReader> archive;
    QJsonObject passJson;
    // Shared with the fields and barcodes handed out; never changed after loading.
    std::shared_ptr<const TranslationTable> translations;
    /**
     * The language directory ("de.lproj") chosen with the catalogue, searched for images
     * before the root; empty when the package has none for the interface languages. When
     * the catalogue did not depend on the languages, those of the default locale at load
     * are looked up at the first call.
     */
    const QString &localizedDirectory() const;

    const Pass::Type type;

private:
    mutable std::once_flag m_localizedDirectoryChosen;
    mutable QString m_localizedDirectory;
    QLocale m_loadLocale; // the default locale when the pass was made
};

} // namespace Tessera

#endif
