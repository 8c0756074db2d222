/*
 * Pure helpers for pasting. They turn hotkey settings into modifier flags, pick the row a
 * row-paste hotkey names, step series paste, join all clips into one text, and retry clipboard
 * writes. None of them needs a window.
 */
#include "paste/PasteLogic.h"

#include "cliplist/PZGridModel.h"
#include "platform/GlobalHotkeys.h"

#include <QRegularExpression>

namespace {

int modifierFor(quint16 setting)
{
    // Settings 1 to 4 name a modifier; any other value adds none.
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
    // A key set twice gives one modifier: settings 2 and 2 give Control alone.
    return modifierFor(key1) | modifierFor(key2);
}

int RowPasteRow(int hotkeyId, bool rowPaste, int intR, int rowCount)
{
    if (rowPaste && intR < 0)
        return -1;
    // With rowPaste, hotkey 3 from current row 5 gives row 7; without it, hotkey 3 gives row 2.
    // Rows past the end clamp to the last row, and anything below 0 gives -1.
    int row = rowPaste ? hotkeyId + intR - 1 : hotkeyId - 1;
    if (row > rowCount - 1)
        row = rowCount - 1;
    return row < 0 ? -1 : row;
}

int SeriesPasteNext(int intR, quint16 powerPaste, int rowCount)
{
    // Power paste 1 steps down until the last row, and 0 steps up but not above row 1. Any other
    // value stays put.
    if (powerPaste == 1 && intR < rowCount - 1)
        return intR + 1;
    if (powerPaste == 0 && intR > 1)
        return intR - 1;
    return intR;
}

QString AllClipsText(const PZGridModel &grid)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString all;
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) {
        const QString &text = grid.Cell(1, row);
        if (text.isEmpty())
            continue;
        QString clip = text;
        // Each clip's line breaks become CRLF, and each clip ends with one: "a\nb" becomes
        // "a\r\nb\r\n". Empty clips are left out.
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
        // There is no pause after the third failure: pauses are 100 ms, then 200 ms, then the
        // function gives up.
        pause(failures * 100);
    }
}
