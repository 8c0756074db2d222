/*
 * Checks and conversions for options typed into the dialog, kept apart from its widgets.
 */
#include "features/options/OptionRules.h"

#include "document/ClipList.h"

std::optional<int> ParseRowsText(const QString &text)
{
    // At most nine digits keeps toInt within int. Leading zeros pass, so "007" gives 7.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const int rows = text.toInt();
    if (rows < MinClipRows || rows > MaxClipRows)
        return std::nullopt;
    return rows;
}

QChar HotkeyCharacter(const QString &text, QChar fallback)
{
    const QChar c = text.isEmpty() ? fallback : text.front();
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        return QChar(c.unicode() - 'a' + 'A');
    return c;
}

// Bit 0 stays clear and k stops at 14, so bit 15 is the highest. Ticks [true, false, true] give 2
// + 8 = 10.
quint16 ToolBarMaskFromTicks(const QList<bool> &ticked)
{
    quint32 mask = 0;
    for (qsizetype k = 0; k < ticked.size() && k < 15; ++k) {
        if (ticked.at(k))
            mask += 1u << (k + 1);
    }
    return quint16(mask);
}
