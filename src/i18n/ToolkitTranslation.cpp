/*
 * Switches the toolkit's own built-in texts to a locale's catalogue. The static unique_ptr holds
 * the one installed translator. Each call first removes it, so a locale that fails leaves English
 * in place.
 */
#include "i18n/ToolkitTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

// Lives until the program ends; a new language replaces it.
std::unique_ptr<QTranslator> &installed()
{
    // The application keeps only a pointer to an installed translator, so this owner keeps it
    // alive between calls.
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

bool UseToolkitTranslation(const QString &locale)
{
    std::unique_ptr<QTranslator> &current = installed();
    // The old translator comes off before the new one loads, so a locale that fails or is empty
    // gives English, not the previous language.
    if (current) {
        QCoreApplication::removeTranslator(current.get());
        current.reset();
    }
    if (locale.isEmpty())
        return false;
    auto translator = std::make_unique<QTranslator>();
    // "de_AT" falls back to "qtbase_de.qm".
    if (!translator->load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // The translator is installed before ownership moves here; current holds it only when
    // installation happened.
    QCoreApplication::installTranslator(translator.get());
    current = std::move(translator);
    return true;
}
