#pragma once

#include "TestFiles.h"
#include "storage/RecoveryJournal.h"

#include <algorithm>
#include <vector>

// Whether a clip with exactly this text is among the clips.
inline bool HasClip(const std::vector<ParsedClip> &clips, const QString &text)
{
    return std::any_of(clips.begin(), clips.end(), [&](const ParsedClip &clip) { return clip.text == text; });
}

// Whether the last whole record of the recovery journal at `journal` holds a
// clip with exactly this text: what the next start would offer back.
inline bool JournalHoldsClip(const QString &journal, const QString &text)
{
    const auto last = RecoveryJournal::lastWholeRecord(readAll(journal));
    return last && HasClip(last->clips, text);
}
