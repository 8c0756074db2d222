/*
 * Keeps a copy of a clip list's rows for the recovery journal and changes it by edits. Rows come
 * from grid copies (fromRows) or from a journal record (decode), and go back out as rows for a
 * list file (clipRows) or as clips for the grid (clips). apply() checks each edit against the
 * current row count before changing anything. encode and decode use one field order: a row count,
 * then per row a flag byte and only the fields the flags name. encodeEdits and applyEncodedEdits
 * carry edits in a kind-specific layout, and each edit's row numbers refer to the list as the
 * edits before it left it.
 */
#include "storage/JournalList.h"

#include "storage/JournalBytes.h"

#include <algorithm>

namespace {

// No list has more rows than the list's own bound allows: a count beyond it
// in a record is damage.
constexpr qsizetype maxRows = MaxClipRows;

// Title and text flags are set only for non-empty strings, so an empty row costs one byte;
// HasRecord alone brings the type and colour fields.
enum RowFlag : quint8 { HasRecord = 1, HasTitle = 2, HasText = 4 };

} // namespace

void JournalList::reserve(size_t rows)
{
    m_rows.reserve(rows);
}

// Rows are held by pointer, so insert, remove, move and reorder shift pointers and never the row
// texts themselves.
void JournalList::append(Row row)
{
    m_rows.push_back(std::make_unique<Row>(std::move(row)));
}

JournalList JournalList::fromRows(const std::vector<ClipRowCopy> &rows)
{
    JournalList list;
    list.m_rows.reserve(rows.size());
    for (const ClipRowCopy &copy : rows) {
        // The title is only taken from a record; a row without one keeps an empty title and no
        // type or colour of its own.
        auto row = std::make_unique<Row>(Row{QString(), copy.text});
        if (copy.meta) {
            row->title = copy.meta->title;
            row->hasRecord = true;
            row->type = copy.meta->type;
            row->color = copy.meta->color;
        }
        list.m_rows.push_back(std::move(row));
    }
    return list;
}

bool JournalList::apply(const ListEdit &edit)
{
    const qsizetype n = qsizetype(m_rows.size());
    const bool rowThere = edit.row >= 0 && edit.row < n;
    switch (edit.kind) {
    case ListEdit::Resize:
        // A count of 0 is allowed and empties the list; shrinking drops rows from the end, growing
        // appends empty rows.
        if (edit.count < 0 || edit.count > maxRows)
            return false;
        if (edit.count < n) {
            m_rows.resize(size_t(edit.count));
        } else {
            m_rows.reserve(size_t(edit.count));
            while (qsizetype(m_rows.size()) < edit.count)
                m_rows.push_back(std::make_unique<Row>());
        }
        return true;
    case ListEdit::Insert: {
        // Row may equal n to append: with 3 rows, row 3 and count 2 gives 5 rows, the new ones at
        // 3 and 4.
        if (edit.row < 0 || edit.row > n || edit.count < 0 || n + edit.count > maxRows)
            return false;
        std::vector<std::unique_ptr<Row>> added;
        for (int i = 0; i < edit.count; ++i)
            added.push_back(std::make_unique<Row>());
        m_rows.insert(m_rows.begin() + edit.row, std::make_move_iterator(added.begin()),
                      std::make_move_iterator(added.end()));
        return true;
    }
    case ListEdit::Remove: {
        // Row numbers must be in range and strictly rising, which also refuses duplicates; nothing
        // is removed unless all pass.
        for (size_t i = 0; i < edit.rows.size(); ++i) {
            if (edit.rows[i] < 0 || edit.rows[i] >= n || (i > 0 && edit.rows[i] <= edit.rows[i - 1]))
                return false;
        }
        size_t kept = 0;
        size_t next = 0;
        for (size_t r = 0; r < m_rows.size(); ++r) {
            if (next < edit.rows.size() && int(r) == edit.rows[next]) {
                ++next;
                continue;
            }
            // Kept rows slide down and removed ones collect past `kept`, freed by the resize. With
            // 5 rows and {1, 3}, rows 0, 2 and 4 remain.
            std::swap(m_rows[kept++], m_rows[r]);
        }
        m_rows.resize(kept);
        return true;
    }
    case ListEdit::Move: {
        // Count is the target index. In [a,b,c,d], row 1 to 3 gives [a,c,d,b]; row 3 to 1 gives
        // [a,d,b,c].
        if (!rowThere || edit.count < 0 || edit.count >= n)
            return false;
        const auto first = m_rows.begin();
        if (edit.row < edit.count)
            std::rotate(first + edit.row, first + edit.row + 1, first + edit.count + 1);
        else if (edit.row > edit.count)
            std::rotate(first + edit.count, first + edit.row, first + edit.row + 1);
        return true;
    }
    case ListEdit::Reorder: {
        // rows[i] names the old row that lands at position i; it must be a permutation of all
        // rows.
        if (qsizetype(edit.rows.size()) != n)
            return false;
        std::vector<bool> seen(m_rows.size(), false);
        for (const int from : edit.rows) {
            if (from < 0 || from >= n || seen[size_t(from)])
                return false;  // not a new order of the same rows
            seen[size_t(from)] = true;
        }
        std::vector<std::unique_ptr<Row>> reordered(m_rows.size());
        for (size_t i = 0; i < edit.rows.size(); ++i)
            reordered[i] = std::move(m_rows[size_t(edit.rows[i])]);
        m_rows.swap(reordered);
        return true;
    }
    case ListEdit::Title:
    case ListEdit::Text:
    case ListEdit::Record:
    case ListEdit::Clear:
        if (!rowThere)
            return false;
        break;
    }
    Row &row = *m_rows[size_t(edit.row)];
    switch (edit.kind) {
    case ListEdit::Title: row.title = edit.text; break;
    case ListEdit::Text: row.text = edit.text; break;
    case ListEdit::Record:
        // The text becomes the title only when a record is set; dropping the record keeps the
        // title but resets type to 1 and colour to clWindow.
        if (edit.hasRecord)
            row.title = edit.text;
        row.hasRecord = edit.hasRecord;
        row.type = edit.hasRecord ? edit.type : quint16(1);
        row.color = edit.hasRecord ? edit.color : qint32(clWindow);
        break;
    // Clear: the row becomes a default Row with no title, text or record.
    default: row = Row(); break;
    }
    return true;
}

std::vector<ClipRowCopy> JournalList::clipRows() const
{
    std::vector<ClipRowCopy> rows;
    rows.reserve(m_rows.size());
    for (const auto &row : m_rows) {
        ClipRowCopy copy{row->text, std::nullopt};
        if (row->hasRecord)
            copy.meta = ClipRecord{row->title, row->text, row->type, row->color};
        rows.push_back(std::move(copy));
    }
    return rows;
}

std::vector<ParsedClip> JournalList::clips() const
{
    std::vector<ParsedClip> clips;
    for (const auto &row : m_rows) {
        // As in a list file, only rows with text are clips.
        if (IsBlankText(row->text))
            continue;
        ParsedClip clip;
        clip.text = row->text;
        clip.touched = true;
        if (row->hasRecord)
            clip.meta = ClipRecord{row->title, QString(), row->type, row->color};
        clips.push_back(std::move(clip));
    }
    return clips;
}

qsizetype JournalList::encodedSizeHint() const
{
    // 4 bytes for the count; per row 15 = flag byte, two 4-byte lengths, 2-byte type and 4-byte
    // colour; 3 bytes per UTF-16 unit is UTF-8's most.
    qsizetype size = 4;
    for (const auto &row : m_rows)
        size += 15 + (row->title.size() + row->text.size()) * 3;
    return size;
}

void JournalList::encode(QByteArray &out) const
{
    putField(out, quint32(m_rows.size()));
    for (const auto &row : m_rows) {
        const quint8 flags = (row->hasRecord ? HasRecord : 0) | (row->title.isEmpty() ? 0 : HasTitle)
                           | (row->text.isEmpty() ? 0 : HasText);
        putField(out, flags);
        if (flags & HasTitle)
            putText(out, row->title);
        if (flags & HasRecord) {
            putField(out, row->type);
            putField(out, row->color);
        }
        if (flags & HasText)
            putText(out, row->text);
    }
}

JournalList JournalList::decode(PayloadReader &in)
{
    JournalList list;
    const quint32 count = in.get<quint32>();
    // Each row takes at least a byte: no count can promise more.
    if (!in.ok() || count > maxRows || qint64(count) > in.left()) {
        in.fail();
        return list;
    }
    list.m_rows.reserve(count);
    // The loop stops once the reader fails; the partial list is returned with in.ok() false for
    // the caller to check.
    for (quint32 i = 0; i < count && in.ok(); ++i) {
        auto row = std::make_unique<Row>();
        const quint8 flags = in.get<quint8>();
        if (flags & HasTitle)
            row->title = in.text();
        if (flags & HasRecord) {
            row->hasRecord = true;
            row->type = in.get<quint16>();
            row->color = in.get<qint32>();
        }
        if (flags & HasText)
            row->text = in.text();
        list.m_rows.push_back(std::move(row));
    }
    return list;
}

namespace {

void putRows(QByteArray &out, const std::vector<int> &rows)
{
    putField(out, quint32(rows.size()));
    for (const int row : rows)
        putField(out, quint32(row));
}

bool getRows(PayloadReader &in, std::vector<int> &rows)
{
    const quint32 count = in.get<quint32>();
    // Each row number takes 4 bytes, so a count larger than a quarter of what is left is damage.
    if (!in.ok() || qint64(count) * 4 > in.left())
        return false;
    rows.resize(count);
    for (int &row : rows)
        row = int(std::min<quint32>(in.get<quint32>(), quint32(maxRows) + 1));
    return in.ok();
}

} // namespace

void JournalList::encodeEdits(QByteArray &out, const std::vector<ListEdit> &edits)
{
    putField(out, quint32(edits.size()));
    for (const ListEdit &edit : edits) {
        // The layout after the kind byte differs by kind and must match applyEncodedEdits case by
        // case.
        putField(out, quint8(edit.kind));
        switch (edit.kind) {
        case ListEdit::Resize: putField(out, quint32(edit.count)); break;
        case ListEdit::Insert:
        case ListEdit::Move:
            putField(out, quint32(edit.row));
            putField(out, quint32(edit.count));
            break;
        case ListEdit::Remove:
        case ListEdit::Reorder: putRows(out, edit.rows); break;
        case ListEdit::Title:
        case ListEdit::Text:
            putField(out, quint32(edit.row));
            putText(out, edit.text);
            break;
        case ListEdit::Record:
            putField(out, quint32(edit.row));
            putField(out, quint8(edit.hasRecord ? 1 : 0));
            putText(out, edit.text);
            putField(out, edit.type);
            putField(out, edit.color);
            break;
        case ListEdit::Clear: putField(out, quint32(edit.row)); break;
        }
    }
}

bool JournalList::applyEncodedEdits(PayloadReader &in)
{
    const quint32 count = in.get<quint32>();
    for (quint32 i = 0; i < count && in.ok(); ++i) {
        ListEdit edit;
        const quint8 kind = in.get<quint8>();
        // A kind byte outside the enum's range makes the whole edit list unreadable.
        if (kind < ListEdit::Resize || kind > ListEdit::Clear)
            return false;
        edit.kind = ListEdit::Kind(kind);
        // Numbers beyond any row are kept beyond any row, so apply() refuses them.
        auto number = [&in] { return int(std::min<quint32>(in.get<quint32>(), quint32(maxRows) + 1)); };
        switch (edit.kind) {
        case ListEdit::Resize: edit.count = number(); break;
        case ListEdit::Insert:
        case ListEdit::Move:
            edit.row = number();
            edit.count = number();
            break;
        case ListEdit::Remove:
        case ListEdit::Reorder:
            if (!getRows(in, edit.rows))
                return false;
            break;
        case ListEdit::Title:
        case ListEdit::Text:
            edit.row = number();
            edit.text = in.text();
            break;
        case ListEdit::Record:
            edit.row = number();
            edit.hasRecord = in.get<quint8>() != 0;
            edit.text = in.text();
            edit.type = in.get<quint16>();
            edit.color = in.get<qint32>();
            break;
        case ListEdit::Clear: edit.row = number(); break;
        }
        // Each edit is applied as soon as it is read; on a refusal the earlier edits stay applied
        // and false is returned.
        if (!in.ok() || !apply(edit))
            return false;
    }
    return in.ok();
}
