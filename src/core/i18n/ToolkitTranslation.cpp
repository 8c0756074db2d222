#include "core/i18n/ToolkitTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {

// Live until the program ends; a new language replaces them.
std::vector<std::unique_ptr<QTranslator>> &installed()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

QLocale &currentLocale()
{
    static QLocale locale(QLocale::English);
    return locale;
}

} // namespace

QLocale ToolkitLocale()
{
    return currentLocale();
}

void UseToolkitTranslation(const QString &locale)
{
    auto &current = installed();
    for (const auto &translator : current)
        QCoreApplication::removeTranslator(translator.get());
    current.clear();
    currentLocale() = locale.isEmpty() ? QLocale(QLocale::English) : QLocale(locale);
    if (locale.isEmpty())
        return;
    // The widgets' and dialogs' texts, and those of the help window's
    // contents, index and search.
    for (const char *catalogue : {"qtbase", "qt_help"}) {
        auto translator = std::make_unique<QTranslator>();
        // "de_AT" falls back to "qtbase_de.qm".
        if (!translator->load(QLocale(locale), QString::fromLatin1(catalogue), QStringLiteral("_"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            continue;
        QCoreApplication::installTranslator(translator.get());
        current.push_back(std::move(translator));
    }
}
