// SPDX-License-Identifier: MIT
#include "loading/translator_p.h"

#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <mutex>

// Outside the namespace: Q_INIT_RESOURCE declares the resource's initialiser. Calling it keeps
// the catalogues when the library is linked statically, where nothing else refers to them.
static void initTranslationResources()
{
    Q_INIT_RESOURCE(tessera_translations);
}

namespace Tessera {

namespace {

const QLatin1String catalogueDirectory(":/tessera/translations");
const QLatin1String catalogueName("tessera");
// One translator per list of interface languages a process has used: a few at most, since
// the list changes only with QLocale::setDefault(); past this many the cache starts over.
constexpr int maxCachedLanguageLists = 8;

class Translators
{
public:
    // The catalogue for the interface languages of @p locale, or null for English.
    std::shared_ptr<const QTranslator> forLocale(const QLocale &locale)
    {
        const QString key = locale.uiLanguages().join(QLatin1Char(','));
        QMutexLocker locker(&mutex);
        const auto found = byLanguages.constFind(key);
        if (found != byLanguages.constEnd())
            return *found;
        auto translator = std::make_shared<QTranslator>();
        // QTranslator::load() tries each of the locale's interface languages in turn, with
        // and without its region, as the catalogue of a pass does.
        std::shared_ptr<const QTranslator> loaded;
        if (translator->load(locale, catalogueName, QLatin1String("_"), catalogueDirectory))
            loaded = std::move(translator);
        if (byLanguages.size() >= maxCachedLanguageLists)
            byLanguages.clear();
        byLanguages.insert(key, loaded);
        return loaded;
    }

private:
    QMutex mutex;
    QHash<QString, std::shared_ptr<const QTranslator>> byLanguages;
};

Translators &translators()
{
    static Translators instance;
    static std::once_flag resources;
    std::call_once(resources, initTranslationResources);
    return instance;
}

} // namespace

QString translate(const char *context, const char *sourceText, const char *disambiguation, int n)
{
    const std::shared_ptr<const QTranslator> translator = translators().forLocale(QLocale());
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

} // namespace Tessera
