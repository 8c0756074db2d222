/*
 * Pure helpers behind the paste commands. They map the row-paste settings to modifiers, work out
 * which row a hotkey or a series paste uses, join all clips into one text, retry a clipboard
 * write, and convert hotkeys between text and a HotkeyChord. None keeps state apart from one
 * shared compiled pattern, so each result depends only on its arguments.
 */
#include "features/paste/PasteLogic.h"

#include "document/ClipGridModel.h"
#include "platform/GlobalHotkeys.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

int modifierFor(quint16 setting)
{
    // Setting values outside 1 to 4 add no modifier.
    switch (setting) {
    case 1: return GlobalHotkeys::Alt;
    case 2: return GlobalHotkeys::Control;
    case 3: return GlobalHotkeys::Shift;
    case 4: return GlobalHotkeys::Super;
    default: return 0;
    }
}

} // namespace

int RowPasteModifiers(quint16 key1, quint16 key2)
{
    if (key1 == 0 || key2 == 0)
        return 0;
    // The two settings are ORed, so equal settings give one modifier: 2 and 2 make Control alone.
    return modifierFor(key1) | modifierFor(key2);
}

int RowPasteRow(int hotkeyId, bool rowPaste, int currentRow, int rowCount)
{
    if (rowPaste && currentRow < 0)
        return -1;
    // With rowPaste, the hotkey counts from the current row: id 2 at current row 5 gives 6.
    // Without it, id 2 gives row 1. With rowCount 4, row 6 becomes 3; with rowCount 0 the clamp
    // gives -1.
    int row = rowPaste ? hotkeyId + currentRow - 1 : hotkeyId - 1;
    if (row > rowCount - 1)
        row = rowCount - 1;
    return row < 0 ? -1 : row;
}

int SeriesPasteNext(int currentRow, quint16 powerPaste, int rowCount)
{
    // Steps stop at the edges. With rowCount 5 and powerPaste 1, row 4 stays 4; with powerPaste 0,
    // row 1 stays 1.
    if (powerPaste == 1 && currentRow < rowCount - 1)
        return currentRow + 1;
    if (powerPaste == 0 && currentRow > 1)
        return currentRow - 1;
    return currentRow;
}

QString AllClipsText(const ClipGridModel &grid)
{
    // CR LF is tried first, so an existing CR LF stays a single break; "a\nb" becomes
    // "a\r\nb\r\n".
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString all;
    for (int row = grid.fixedRows(); row < grid.gridRowCount(); ++row) {
        const QString &text = grid.cell(1, row);
        if (text.isEmpty())
            continue;
        QString clip = text;
        clip.replace(lineBreak, QStringLiteral("\r\n"));
        all += clip + QLatin1String("\r\n");
    }
    return all;
}

bool WriteWithRetries(const std::function<bool()> &attempt, const std::function<void(int ms)> &pause)
{
    for (int failures = 0;;) {
        if (attempt())
            return true;
        if (++failures >= 3)
            return false;
        // No pause follows the third failure, so the pauses are 100 ms and then 200 ms.
        pause(failures * 100);
    }
}

std::optional<HotkeyChord> ParseHotkeyText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('+'));
    if (parts.size() < 2)
        return std::nullopt;
    HotkeyChord chord;
    // All parts but the last must be modifiers, and repeats OR together. An empty part, as in
    // "Ctrl++", fails the parse.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString name = parts[i].trimmed().toLower();
        const int modifier = name == QLatin1String("ctrl") || name == QLatin1String("control") ? GlobalHotkeys::Control
                           : name == QLatin1String("alt")                                    ? GlobalHotkeys::Alt
                           : name == QLatin1String("shift")                                  ? GlobalHotkeys::Shift
                           : name == QLatin1String("super") || name == QLatin1String("meta") ? GlobalHotkeys::Super
                                                                                             : 0;
        if (modifier == 0)
            return std::nullopt;
        chord.modifiers |= modifier;
    }
    const QString key = parts.last().trimmed().toUpper();
    // The key is upper-cased first, so "ctrl+v" yields V; only ASCII letters and digits pass.
    if (key.size() != 1 || !((key[0] >= u'A' && key[0] <= u'Z') || (key[0] >= u'0' && key[0] <= u'9')))
        return std::nullopt;
    chord.key = key[0];
    return chord;
}

QString HotkeyText(const HotkeyChord &chord)
{
    QString text;
    // The fixed order means "shift+ctrl+v" parses and writes back as "Ctrl+Shift+V"; a chord
    // without modifiers writes only its key.
    for (const auto &[modifier, name] : {std::pair{GlobalHotkeys::Control, "Ctrl+"}, std::pair{GlobalHotkeys::Alt, "Alt+"},
                                         std::pair{GlobalHotkeys::Shift, "Shift+"}, std::pair{GlobalHotkeys::Super, "Super+"}}) {
        if (chord.modifiers & modifier)
            text += QLatin1String(name);
    }
    return text + chord.key;
}
