// SPDX-License-Identifier: MIT
#ifndef TESSERA_FUZZCOMMON_H
#define TESSERA_FUZZCOMMON_H

#include "readeverything.h"

#include <QGuiApplication>
#include <QLocale>
#include <QLoggingCategory>

#include <cstdlib>

namespace TesseraFuzz {

inline void discardMessage(QtMsgType, const QMessageLogContext &, const QString &)
{
}

/**
 * A GUI application as a real viewer has one (image plugins such as SVG paint text), an
 * English locale so that en.lproj is the catalogue chosen, and no log output: every
 * malformed pass.json would otherwise print two warnings.
 */
inline void initialize()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LANGUAGE", "en");
    static int argc = 1;
    static char arg0[] = "fuzz";
    static char *argv[] = { arg0, nullptr };
    static QGuiApplication *app = new QGuiApplication(argc, argv); // lives until exit
    Q_UNUSED(app);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    qInstallMessageHandler(discardMessage);
}

} // namespace TesseraFuzz

#endif
