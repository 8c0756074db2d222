#pragma once

#include <QString>

#include <functional>
#include <optional>

class ClipGridModel;

// Hotkey ids: 1 to 10 paste a row (digit id - 1), 11 restores or hides the
// window, 12 pastes the series.
constexpr int FirstRowPasteHotkey = 1;
constexpr int LastRowPasteHotkey = 10;
constexpr int RestoreHotkey = 11;
constexpr int SeriesPasteHotkey = 12;
constexpr int PasteMenuHotkey = 13;  // opens the paste menu at the pointer

// A hotkey written as text ("Ctrl+Alt+V"): modifiers (GlobalHotkeys::Modifier)
// and a letter or digit of the main keyboard.
struct HotkeyChord {
    int modifiers = 0;
    QChar key;
    bool operator==(const HotkeyChord &) const = default;
};
// Reads "Ctrl", "Alt", "Shift" and "Super" (or "Meta") joined by "+" with
// one letter or digit last, without regard to case or blanks; at least one
// modifier. Nothing for anything else.
std::optional<HotkeyChord> ParseHotkeyText(const QString &text);
// The chord as the settings store it: "Ctrl+Alt+V" (Ctrl, Alt, Shift, Super).
QString HotkeyText(const HotkeyChord &chord);

// The modifiers (GlobalHotkeys::Modifier) of the row-paste hotkeys from the
// two settings (1 Alt, 2 Control, 3 Shift, 4 Super); 0 when either is 0,
// which means no row-paste hotkeys at all.
int RowPasteModifiers(quint16 key1, quint16 key2);

// The row a row-paste hotkey pastes, clamped to the last row; -1 when there
// is none (the current row designates no clip).
int RowPasteRow(int hotkeyId, bool rowPaste, int currentRow, int rowCount);

// The current row after a series paste: one down (powerPaste 1) or up (0)
// within the clip rows; any other value does not step.
int SeriesPasteNext(int currentRow, quint16 powerPaste, int rowCount);

// Every non-empty clip followed by CR LF, every line break inside made CR LF.
QString AllClipsText(const ClipGridModel &grid);

// Runs `attempt` up to three times, pausing 100 ms after the first failure
// and 200 ms after the second; true when an attempt succeeded.
bool WriteWithRetries(const std::function<bool()> &attempt, const std::function<void(int ms)> &pause);
