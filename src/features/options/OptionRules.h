#pragma once

#include <QChar>
#include <QList>
#include <QString>

#include <optional>

// The rules the options dialog applies to what the user typed, apart from
// the widgets.

// A row count: digits 0-9 only, a value the clip list can hold (2 rows at
// least: a title row and one clip). nullopt for anything else.
std::optional<int> ParseRowsText(const QString &text);

// The hotkey character stored for an edit's text: its first character with
// a to z upper-cased (other letters stay), or the fallback for an empty text.
QChar HotkeyCharacter(const QString &text, QChar fallback);

// VisibleToolBarButtons from the ticks of the toolbar list: item k ticked
// adds 2 to the power k+1.
quint16 ToolBarMaskFromTicks(const QList<bool> &ticked);
