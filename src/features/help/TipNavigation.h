#pragma once

#include <QtGlobal>

// Moving through the tips of the day. Line 0 of the tip lines is not a tip;
// lines 1 to count - 1 are, and both ends wrap around.

// The tip after `current`; past the last, or from anywhere outside the
// tips, tip 1.
inline quint16 NextTip(int current, int count)
{
    const int next = current + 1;
    return quint16(next < 1 || next >= count ? 1 : next);
}

// The tip before `current`; before tip 1, or from anywhere outside the tips,
// the last tip.
inline quint16 PreviousTip(int current, int count)
{
    const int previous = current - 1;
    return quint16(previous < 1 || previous >= count ? count - 1 : previous);
}

// The tip to start with: a stored tip of 0 or beyond the list starts at 1.
inline quint16 StartingTipFor(int stored, int count)
{
    return quint16(stored == 0 || stored >= count ? 1 : stored);
}
