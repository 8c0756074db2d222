#pragma once

#include "core/settings/Config.h"

#include <QString>

#include <algorithm>
#include <memory>

// What the clip list keeps for one row beside its two cells: the title and
// text (always equal to the row's cells), a type number and the row colour.
struct ClipRecord {
    QString title;
    QString text;
    quint16 type = 1;
    qint32 color = clWindow;  // clWindow: the row has no colour of its own
};

// A record with empty title and text, type 1 and no colour.
inline std::unique_ptr<ClipRecord> newClipRecord()
{
    return std::make_unique<ClipRecord>();
}

// The row counts a list can have: at least one clip slot, and not so many
// that empty rows alone would exhaust memory.
constexpr int MinClipRows = 2;
constexpr int MaxClipRows = 1000000;
inline int SaneClipRows(qint64 rows)
{
    return int(std::clamp<qint64>(rows, MinClipRows, MaxClipRows));
}
