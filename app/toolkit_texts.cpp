// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallGermanToolkitTexts() {
    // German whatever the user's locale: the program speaks nothing else.
    static QTranslator translator;
    return translator.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                           QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
           QCoreApplication::installTranslator(&translator);
}
