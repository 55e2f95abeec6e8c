// SPDX-License-Identifier: MIT
#ifndef TESSERA_PROGRAMS_QTTRANSLATION_H
#define TESSERA_PROGRAMS_QTTRANSLATION_H

#include <memory>

class QTranslator;

namespace Programs {

/*
 * Qt's own texts (the command-line parser's errors and help lines, the standard dialogs) in
 * the program's language: Qt's catalogue qtbase_<language>.qm from Qt's translations folder,
 * installed into the application. A program installs it, a library never does. Without a
 * catalogue for the language (none installed, or English) Qt's texts stay English.
 */
class QtTranslation
{
public:
    QtTranslation();
    ~QtTranslation();
    QtTranslation(const QtTranslation &) = delete;
    QtTranslation &operator=(const QtTranslation &) = delete;

    // Installs the catalogue of the first interface language of QLocale() that Qt has one
    // for, in place of the one installed before: call it again after QLocale::setDefault().
    // Needs the application; returns whether a catalogue is installed.
    bool install();

private:
    std::unique_ptr<QTranslator> m_translator;
};

} // namespace Programs

#endif
