#pragma once

#include <QString>

#include <vector>

// One change of the clip list, in clip rows (0 is the first row below the
// title row): what the recovery journal records instead of the whole list.
// Replayed in order on the list as it was, the changes give the list as it
// is, so that a save of either writes the same bytes.
struct ListEdit {
    enum Kind : quint8 {
        Resize = 1,  // the list now has `count` rows: empty rows added at the bottom, or the bottom ones gone
        Insert,      // `count` empty rows without records at `row`
        Remove,      // the rows `rows` (ascending) go; the rows below move up
        Move,        // row `row` lands at `count`; the rows between shift by one
        Reorder,     // a new order of all rows: the row at place i was at `rows[i]`
        Title,       // the title of `row` is `text`
        Text,        // the text of `row` is `text`
        Record,      // `row` has a record (`hasRecord`) of this title (`text`), type and colour, or none
        Clear,       // `row` is empty and has no record
    };
    Kind kind = Resize;
    int row = 0;
    int count = 0;
    QString text;  // shared with the list, not copied
    bool hasRecord = false;
    quint16 type = 1;
    qint32 color = 0;
    std::vector<int> rows;

    static ListEdit of(Kind kind, int row, int count = 0)
    {
        ListEdit edit;
        edit.kind = kind;
        edit.row = row;
        edit.count = count;
        return edit;
    }
    static ListEdit ofText(Kind kind, int row, const QString &text)
    {
        ListEdit edit = of(kind, row);
        edit.text = text;
        return edit;
    }
    static ListEdit ofRows(Kind kind, std::vector<int> rows)
    {
        ListEdit edit = of(kind, 0);
        edit.rows = std::move(rows);
        return edit;
    }
};

// Where the list tells its changes. The list does so for every change of
// what a save writes; a change it has no edit for asks for the whole list
// instead.
class ListEditLog
{
public:
    void add(ListEdit edit)
    {
        if (!m_needsWholeList)
            m_edits.push_back(std::move(edit));
    }
    // A change no edit describes: the next record holds the whole list.
    void addUnknown()
    {
        m_needsWholeList = true;
        m_edits.clear();
    }
    bool needsWholeList() const { return m_needsWholeList; }
    // The changes since the last take; the log starts afresh.
    std::vector<ListEdit> take()
    {
        std::vector<ListEdit> taken;
        taken.swap(m_edits);
        return taken;
    }
    // The whole list was taken: later changes are told against it.
    void restart()
    {
        m_edits.clear();
        m_needsWholeList = false;
    }

private:
    std::vector<ListEdit> m_edits;
    bool m_needsWholeList = true;
};
