#pragma once

#include <QString>

class ClipGridModel;

// Where a captured text goes, and what the status panel says about it.
struct CaptureOutcome {
    int row = -1;        // the row that received the text
    QString message;     // a capacity message, untranslated; empty when none
};

struct CaptureMode {
    bool append = false;      // add to the current clip
    bool fromBottom = false;  // fill the list from the top down
    int currentRow = 1;       // currentRow: the clip append mode adds to
};

// Stores a captured text in the clip list: appended to the current clip, in
// the first free row (dropping the top clip when the list is full), or as the
// new top clip (dropping the last one). Records follow their rows and every
// row that receives text has one. Append mode without a current clip row
// captures as a new clip instead, so that the text is never lost or written
// into the title row.
CaptureOutcome PlaceCapturedText(ClipGridModel &grid, const QString &text, const CaptureMode &mode);

inline const char *const msgLastRowUsed = "You have used up the last available row.";
inline const char *const msgLastRowOverwritten = "Last row overwritten.";
