#ifndef TESSERA_PASS_P_H
#define TESSERA_PASS_P_H

#include "autotest_export.h"
#include "zipreader.h"

#include <Tessera/field.h>
#include <Tessera/pass.h>

#include <QHash>
#include <QIODevice>
#include <QJsonObject>
#include <QLatin1String>
#include <QString>
#include <QVector>

#include <memory>

namespace Tessera {

// The style keys of pass.json, indexed by Pass::Type.
inline const QLatin1String passTypeKeys[] = {
    QLatin1String("boardingPass"),
    QLatin1String("coupon"),
    QLatin1String("eventTicket"),
    QLatin1String("generic"),
    QLatin1String("storeCard"),
};

// The field groups of a style object, in the order fields are searched and listed.
inline const QLatin1String fieldGroupKeys[] = {
    QLatin1String("auxiliaryFields"),
    QLatin1String("backFields"),
    QLatin1String("headerFields"),
    QLatin1String("primaryFields"),
    QLatin1String("secondaryFields"),
};

class TESSERA_AUTOTEST_EXPORT PassPrivate
{
public:
    explicit PassPrivate(Pass::Type passType);

    static const PassPrivate *get(const Pass *pass);

    /** The member of pass.json named by the style key, as an object. */
    QJsonObject passStructure() const;
    QVector<Field> fieldGroup(QLatin1String groupKey, const Pass *pass) const;

    /** Loads the catalogue of the first interface language that has one, else en.lproj. */
    void loadTranslations();
    /** Reads "pass.strings" of @p directoryName; true if any entry was read. */
    bool parseStrings(const QString &directoryName);
    /** The catalogue's translation of @p text, or @p text itself. */
    QString translated(const QString &text) const;

    // Declaration order is destruction order in reverse: the reader goes before its device.
    std::unique_ptr<QIODevice> sourceDevice;
    std::unique_ptr<ZipReader> archive;
    QJsonObject passJson;
    QHash<QString, QString> translations;
    const Pass::Type type;
};

} // namespace Tessera

#endif
