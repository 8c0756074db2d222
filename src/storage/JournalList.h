#pragma once

#include "storage/ClipListFormat.h"
#include "storage/ListEdit.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class PayloadReader;

// The clip list as the recovery journal follows it: every clip row, empty
// ones too (the journal's changes name rows by their place), with what a
// save writes of it. Texts are shared with the grid, not copied.
class JournalList
{
public:
    struct Row {
        QString title;  // the record's title; the first cell while the row has none
        QString text;
        bool hasRecord = false;
        quint16 type = 1;
        qint32 color = clWindow;
    };

    JournalList() = default;
    JournalList(JournalList &&) = default;
    JournalList &operator=(JournalList &&) = default;

    // Rows are added in order, the list's first row first.
    void reserve(size_t rows);
    void append(Row row);
    static JournalList fromRows(const std::vector<ClipRowCopy> &rows);

    int size() const { return int(m_rows.size()); }
    // Replays one change; false when it does not fit the list (a row that
    // is not there), which leaves the list as it was.
    bool apply(const ListEdit &edit);
    // The rows as a save takes them from the grid.
    std::vector<ClipRowCopy> clipRows() const;
    // The clips a save writes, as a reader of the list file gets them back.
    std::vector<ParsedClip> clips() const;

    // The list's bytes in a record, and the list read back from them.
    void encode(QByteArray &out) const;
    static JournalList decode(PayloadReader &in);
    qsizetype encodedSizeHint() const;

    // Changes in a record, and replaying them from a record onto the list;
    // false when they cannot be read or do not fit the list.
    static void encodeEdits(QByteArray &out, const std::vector<ListEdit> &edits);
    bool applyEncodedEdits(PayloadReader &in);

private:
    std::vector<std::unique_ptr<Row>> m_rows;
};
