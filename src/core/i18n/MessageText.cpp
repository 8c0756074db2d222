/*
 * Holds one process-wide translator in a function-local static; LocalizeText runs text through it,
 * returning text unchanged when none is set.
 */
#include "core/i18n/MessageText.h"

namespace {
std::function<QString(const QString &)> &translator()
{
    static std::function<QString(const QString &)> translate;
    return translate;
}
} // namespace

QString LocalizeText(const QString &text)
{
    const auto &translate = translator();
    return translate ? translate(text) : text;
}

void SetMessageTranslator(std::function<QString(const QString &)> translate)
{
    translator() = std::move(translate);
}
