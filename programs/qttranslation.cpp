// SPDX-License-Identifier: MIT
#include "qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace Programs {

namespace {

QString qtTranslationsPath()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

} // namespace

QtTranslation::QtTranslation() = default;

// A translator leaves the application's list as it is destroyed.
QtTranslation::~QtTranslation() = default;

bool QtTranslation::install()
{
    m_translator.reset();
    // load() tries each interface language in turn, with and without its region, as our
    // own catalogues are chosen, so that Qt's texts and ours agree.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          qtTranslationsPath()))
        return false;
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    m_translator = std::move(translator);
    return true;
}

} // namespace Programs
