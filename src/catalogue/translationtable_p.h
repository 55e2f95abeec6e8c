// SPDX-License-Identifier: MIT
#ifndef TESSERA_TRANSLATIONTABLE_P_H
#define TESSERA_TRANSLATIONTABLE_P_H

#include "archive/nameindex_p.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVector>

#include <memory>

namespace Tessera {

/** One entry of a catalogue, both parts as written in its decoded text. */
struct Translation
{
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
 *
 * A table can also wait for its first question before it parses its catalogue (deferred()):
 * loading a pass then costs no more for a large catalogue than reading its bytes, and a pass
 * whose texts are never shown never parses it. The parse runs once, on whichever thread asks
 * first, while other threads asking at the same time wait for it; copies share it.
 *
 * A loaded pass shares its table, never changed again, with every field and barcode it
 * hands out, so that they translate the same after the pass is gone.
 */
class TranslationTable
{
public:
    /** Makes the table of a catalogue's bytes. */
    using Parser = TranslationTable (*)(const QByteArray &source);

    /**
     * A table holding @p source until it is first asked for an entry, then parse(source).
     * The caller knows that the parse gives at least one entry: isEmpty() answers false
     * without parsing.
     */
    static TranslationTable deferred(const QByteArray &source, Parser parse);

    bool isEmpty() const { return !m_deferred && m_entries.isEmpty(); }
    int size() const { return resolved().m_entries.size(); }
    /** The entries in the order their keys first appear in the catalogue. */
    const QVector<Translation> &entries() const { return resolved().m_entries; }
    /** Whether @p key has an entry; if so, its value, escapes undone, goes to @p value. */
    bool find(QStringView key, QString *value) const;
    /** The value stored for @p key, escapes undone, or @p defaultValue. */
    QString value(QStringView key, const QString &defaultValue = QString()) const;
    /** The translation of @p text, or @p text itself when the catalogue has none. */
    QString translated(const QString &text) const;

    /** Takes the decoded text that the views of later insert() calls point into. */
    void setText(const QString &text);
    /** Adds an entry, or replaces the value of the key's earlier one: the last one wins. */
    void insert(QStringView key, QStringView rawValue);
    void clear();

private:
    struct Deferred;

    /** The table that answers: this one, or the parsed one of a deferred table. */
    const TranslationTable &resolved() const;
    int position(QStringView key) const;

    std::shared_ptr<Deferred> m_deferred;
    QString m_text;
    QVector<Translation> m_entries;
    NameIndex m_index;
};

/** Whether both tables translate the same keys to the same values. */
bool operator==(const TranslationTable &a, const TranslationTable &b);

/** Whether two values' shared catalogues translate alike: the same table, equal ones, or none. */
inline bool sameTranslations(const TranslationTable *a, const TranslationTable *b)
{
    return a == b || (a && b && *a == *b);
}

} // namespace Tessera

#endif
