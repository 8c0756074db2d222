#pragma once

#include "settings/Config.h"

#include <QString>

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
