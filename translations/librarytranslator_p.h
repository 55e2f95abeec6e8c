// SPDX-License-Identifier: MIT
#ifndef TESSERA_LIBRARYTRANSLATOR_P_H
#define TESSERA_LIBRARYTRANSLATOR_P_H

// The translator each Tessera library keeps for its own catalogue, embedded in it as a
// resource by tessera_add_translations() (cmake/TesseraTranslations.cmake). Header-only and
// inline, below every layer and needing Qt Core alone, so that the libraries above the core
// share it without reaching into the core's internals, and each library keeps its own copy.

#include <QHash>
#include <QLatin1String>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>

namespace Tessera {
namespace Translations {

/*
 * A catalogue's texts in the first interface language of QLocale() it has a translation for,
 * else as written (English). The catalogue is consulted directly, never installed into the
 * application, so that an application's own translators stay as it set them up. Safe on any
 * thread, with or without a QCoreApplication; a change of QLocale::setDefault() is followed
 * at the next text.
 */
class LibraryTranslator
{
public:
    // @p initResources registers the library's resource of catalogues: called here, it keeps
    // them in a static link, where nothing else refers to them.
    LibraryTranslator(QLatin1String catalogue, void (*initResources)())
        : m_catalogue(catalogue)
    {
        initResources();
    }

    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n)
    {
        const std::shared_ptr<const QTranslator> translator = forLocale(QLocale());
        QString text;
        if (translator)
            text = translator->translate(context, sourceText, disambiguation, n);
        if (text.isEmpty())
            text = QString::fromUtf8(sourceText);
        // As QCoreApplication::translate() does: %n is the count.
        if (n >= 0)
            text.replace(QLatin1String("%n"), QString::number(n));
        return text;
    }

private:
    // One translator per list of interface languages a process has used: a few at most, since
    // the list changes only with QLocale::setDefault(); past this many the cache starts over.
    static constexpr int maxCachedLanguageLists = 8;

    // The catalogue for the interface languages of @p locale, or null for English.
    std::shared_ptr<const QTranslator> forLocale(const QLocale &locale)
    {
        const QString key = locale.uiLanguages().join(QLatin1Char(','));
        QMutexLocker locker(&m_mutex);
        const auto found = m_byLanguages.constFind(key);
        if (found != m_byLanguages.constEnd())
            return *found;
        // QTranslator::load() tries each of the locale's interface languages in turn, with
        // and without its region, as the catalogue of a pass does.
        auto translator = std::make_shared<QTranslator>();
        std::shared_ptr<const QTranslator> loaded;
        if (translator->load(locale, m_catalogue, QLatin1String("_"),
                             QLatin1String(":/tessera/translations")))
            loaded = std::move(translator);
        if (m_byLanguages.size() >= maxCachedLanguageLists)
            m_byLanguages.clear();
        m_byLanguages.insert(key, loaded);
        return loaded;
    }

    const QLatin1String m_catalogue;
    QMutex m_mutex;
    QHash<QString, std::shared_ptr<const QTranslator>> m_byLanguages;
};

} // namespace Translations
} // namespace Tessera

#endif
