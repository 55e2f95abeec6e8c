// SPDX-License-Identifier: MIT
#include "catalogue/translationtable_p.h"

#include <mutex>

namespace Tessera {

struct TranslationTable::Deferred
{
    QByteArray source; // released once parsed
    Parser parse;
    std::once_flag parsed;
    TranslationTable table;
};

namespace {

// Undoes the escapes of a catalogue value: \\, \n and \r; any other pair stays as written.
QString unescapeValue(QStringView raw)
{
    int i = int(raw.indexOf(u'\\'));
    if (i < 0)
        return raw.toString(); // nothing to undo, as in most values
    QString value;
    value.reserve(raw.size());
    // The characters between escape sequences are copied a run at a time.
    int plainStart = 0;
    while (i >= 0 && i + 1 < raw.size()) {
        value.append(raw.data() + plainStart, i - plainStart);
        const QChar next = raw.at(++i);
        if (next == QLatin1Char('\\'))
            value.append(QLatin1Char('\\'));
        else if (next == QLatin1Char('n'))
            value.append(QLatin1Char('\n'));
        else if (next == QLatin1Char('r'))
            value.append(QLatin1Char('\r'));
        else
            value.append(raw.data() + i - 1, 2); // both characters unchanged
        plainStart = i + 1;
        i = int(raw.indexOf(u'\\', plainStart));
    }
    // A backslash in the last place is a plain character.
    value.append(raw.data() + plainStart, int(raw.size()) - plainStart);
    return value;
}

} // namespace

TranslationTable TranslationTable::deferred(const QByteArray &source, Parser parse)
{
    TranslationTable table;
    table.m_deferred = std::make_shared<Deferred>();
    table.m_deferred->source = source;
    table.m_deferred->parse = parse;
    return table;
}

const TranslationTable &TranslationTable::resolved() const
{
    if (!m_deferred)
        return *this;
    Deferred &deferred = *m_deferred;
    std::call_once(deferred.parsed, [&deferred] {
        deferred.table = deferred.parse(deferred.source);
        deferred.source = QByteArray();
    });
    return deferred.table;
}

int TranslationTable::position(QStringView key) const
{
    return m_index.find(key, [this](int at) { return m_entries.at(at).key; });
}

bool TranslationTable::find(QStringView key, QString *value) const
{
    const TranslationTable &table = resolved();
    const int at = table.position(key);
    if (at < 0)
        return false;
    *value = unescapeValue(table.m_entries.at(at).rawValue);
    return true;
}

QString TranslationTable::value(QStringView key, const QString &defaultValue) const
{
    QString value;
    return find(key, &value) ? value : defaultValue;
}

QString TranslationTable::translated(const QString &text) const
{
    QString translation;
    return find(text, &translation) ? translation : text;
}

void TranslationTable::setText(const QString &text)
{
    if (m_deferred)
        *this = TranslationTable(resolved()); // a table being built owns its entries
    m_text = text;
    // Room for an entry per few dozen characters, as real catalogues have, spares nearly all
    // regrowing and stays in proportion to the text.
    const int expectedEntries = int(text.size() / 32) + 1;
    m_entries.reserve(expectedEntries);
    m_index.reserve(expectedEntries);
}

void TranslationTable::insert(QStringView key, QStringView rawValue)
{
    if (m_deferred)
        *this = TranslationTable(resolved());
    const int earlier = m_index.insertUnlessPresent(key, m_entries.size(),
                                                    [this](int at) { return m_entries.at(at).key; });
    if (earlier >= 0)
        m_entries[earlier].rawValue = rawValue;
    else
        m_entries.append(Translation{ key, rawValue });
}

void TranslationTable::clear()
{
    *this = TranslationTable();
}

bool operator==(const TranslationTable &a, const TranslationTable &b)
{
    if (a.size() != b.size())
        return false;
    for (const Translation &entry : a.entries()) {
        QString value;
        if (!b.find(entry.key, &value) || value != a.value(entry.key))
            return false;
    }
    return true;
}

} // namespace Tessera
