#ifndef TESSERA_PASS_P_H
#define TESSERA_PASS_P_H

#include "autotest_export.h"
#include "nameindex_p.h"
#include "zipreader.h"

#include <Tessera/field.h>
#include <Tessera/pass.h>

#include <QIODevice>
#include <QJsonObject>
#include <QLatin1String>
#include <QString>
#include <QStringView>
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

/** One entry of a catalogue, both parts as written in its decoded text. */
struct Translation {
    QStringView key;
    QStringView rawValue; // escapes still in; they are undone when the entry is looked up
};

} // namespace Tessera

Q_DECLARE_TYPEINFO(Tessera::Translation, Q_PRIMITIVE_TYPE);

namespace Tessera {

/**
 * The entries of one translation catalogue, from untranslated to translated text. It keeps
 * the decoded catalogue text and points into it: loading a catalogue then allocates for
 * the whole table rather than for every key and value, and a value is copied out, its
 * escapes undone, only when it is asked for. Copies share the text.
 */
class TESSERA_AUTOTEST_EXPORT TranslationTable
{
public:
    bool isEmpty() const { return m_entries.isEmpty(); }
    int size() const { return m_entries.size(); }
    /** The entries in the order their keys first appear in the catalogue. */
    const QVector<Translation> &entries() const { return m_entries; }
    /** Whether @p key has an entry; if so, its value, escapes undone, goes to @p value. */
    bool find(QStringView key, QString *value) const;
    /** The value stored for @p key, escapes undone, or @p defaultValue. */
    QString value(QStringView key, const QString &defaultValue = QString()) const;

    /** Takes the decoded text that the views of later insert() calls point into. */
    void setText(const QString &text);
    /** Adds an entry, or replaces the value of the key's earlier one: the last one wins. */
    void insert(QStringView key, QStringView rawValue);
    void clear();

private:
    int position(QStringView key) const;

    QString m_text;
    QVector<Translation> m_entries;
    NameIndex m_index;
};

TESSERA_AUTOTEST_EXPORT bool operator==(const TranslationTable &a, const TranslationTable &b);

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
    TranslationTable translations;
    const Pass::Type type;
};

} // namespace Tessera

#endif
