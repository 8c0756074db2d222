/*
 * Holds the clip grid as a vector of owned Row objects, each with its cells and an optional
 * ClipRecord, and shows the rows from fixedRows on to Qt as table rows, while the fixed rows
 * supply the horizontal header. Changes take a few paths: cell writes through setCell, row and
 * column structure through Qt's begin and end calls, and new orders through reorderRows, which
 * moves persistent indexes by row identity. Each path ends in markChanged, which sets modified and
 * emits contentChanged, or defers the signal while m_bulk is above zero until endBulkUpdate.
 * Changes to clip rows also go to the optional edit log as ListEdit entries whose positions count
 * from the first clip row.
 */
#include "document/ClipGridModel.h"

#include "core/shell/GridText.h"

#include <QColor>

#include <algorithm>
#include <unordered_map>

// Out-of-range reads return a reference to this one static empty string, so the reference is valid
// after the call.
QString ClipGridModel::emptyString;

namespace {

// Row colours are stored as 0x00BBGGRR; system colours (top byte 0xFF) are
// drawn normally.
QVariant rowBackground(const ClipRecord *record)
{
    // The window colour and any value with a nonzero top byte give no brush; other values are
    // split into channels, e.g. 0x000080FF gives red 255, green 128, blue 0.
    if (!record || record->color == clWindow || (quint32(record->color) >> 24) != 0)
        return {};
    const auto c = quint32(record->color);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

ClipGridModel::ClipGridModel(QObject *parent) : QAbstractTableModel(parent)
{
    // The model starts with one clip row below the fixed rows.
    setGridRowCount(m_fixedRows + 1);
}

ClipGridModel::~ClipGridModel() = default;

int ClipGridModel::rowCount(const QModelIndex &parent) const
{
    // View rows are grid rows minus fixed rows: 5 grid rows with one fixed row give 4.
    return parent.isValid() ? 0 : std::max(0, gridRowCount() - m_fixedRows);
}

int ClipGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_colCount;
}

QVariant ClipGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = gridRow(index);
    switch (role) {
    // Display text is the cached DisplayGridText form, while editing gets the raw cell, so an
    // editor opens on the stored text.
    case Qt::DisplayRole: return shownCell(index.column(), row);
    case Qt::EditRole: return cell(index.column(), row);
    case Qt::BackgroundRole: return rowBackground(record(row));
    default: return {};
    }
}

bool ClipGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int col = index.column();
    const int row = gridRow(index);
    QString text = value.toString();
    // Only CR LF pairs become spaces; lone LF or CR characters stay in the text.
    if (eolToSpace)
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    setCell(col, row, text);
    emit cellEdited(col, row);
    return true;
}

QVariant ClipGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Column titles are the cells of grid row 0 when there is a fixed row.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_fixedRows > 0 && section < m_colCount)
        return cell(section, 0);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ClipGridModel::flags(const QModelIndex &index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

void ClipGridModel::setGridRowCount(int rows)
{
    // The count never drops below one clip row: asking for 0 rows with one fixed row gives 2.
    rows = std::max(rows, m_fixedRows + 1);
    const int old = gridRowCount();
    if (rows == old)
        return;
    const int oldView = std::max(0, old - m_fixedRows);
    const int newView = rows - m_fixedRows;
    if (rows > old) {
        // Qt is told about view rows: growing from 3 to 5 grid rows with one fixed row inserts
        // view rows 2 to 3.
        beginInsertRows({}, oldView, newView - 1);
        m_rows.reserve(size_t(rows));
        for (int r = old; r < rows; ++r) {
            auto row = std::make_unique<Row>();
            row->cells.resize(m_colCount);
            m_rows.push_back(std::move(row));
        }
        endInsertRows();
    } else {
        beginRemoveRows({}, newView, oldView - 1);
        m_rows.resize(size_t(rows));
        endRemoveRows();
    }
    logEdit(ListEdit::of(ListEdit::Resize, 0, rows - m_fixedRows));
    markChanged();
}

void ClipGridModel::setGridColumnCount(int cols)
{
    // At least one column is kept.
    cols = std::max(cols, 1);
    if (cols == m_colCount)
        return;
    if (cols > m_colCount)
        beginInsertColumns({}, m_colCount, cols - 1);
    else
        beginRemoveColumns({}, cols, m_colCount - 1);
    for (auto &row : m_rows)
        row->cells.resize(cols);
    const bool growing = cols > m_colCount;
    m_colCount = cols;
    if (growing)
        endInsertColumns();
    else
        endRemoveColumns();
    logUnknownEdit();
    markChanged();
}

const QString &ClipGridModel::cell(int col, int row) const
{
    if (row < 0 || row >= gridRowCount() || col < 0 || col >= m_colCount)
        return emptyString;
    return m_rows[size_t(row)]->cells[col].text;
}

const QString &ClipGridModel::shownCell(int col, int row) const
{
    if (row < 0 || row >= gridRowCount() || col < 0 || col >= m_colCount)
        return emptyString;
    const GridCell &cell = m_rows[size_t(row)]->cells[col];
    // A null shown string means not yet computed; setCell replaces the cell with a null one, so
    // the cache is rebuilt on the next read.
    if (cell.shown.isNull())
        cell.shown = DisplayGridText(cell.text);
    return cell.shown;
}

void ClipGridModel::setCell(int col, int row, const QString &text)
{
    if (row < 0 || row >= gridRowCount() || col < 0 || col >= m_colCount)
        return;
    GridCell &cell = m_rows[size_t(row)]->cells[col];
    // Writing the text a cell already holds changes nothing (a bulk clear of
    // an empty list, an editor left as it was opened).
    if (cell.text == text)
        return;
    cell = GridCell{text, {}};
    const ClipRecord *record = m_rows[size_t(row)]->record.get();
    // The record's title is taken before syncRecord, so a change of it can be detected below.
    const QString title = record ? record->title : QString();
    // syncRecord copies columns 0 and 1 into the record, so a write to any column also refreshes
    // the title.
    syncRecord(row);
    // Only the first two columns of clip rows are saved: the title and text.
    if (row >= m_fixedRows && col <= 1)
        logEdit(ListEdit::ofText(col == 0 ? ListEdit::Title : ListEdit::Text, row - m_fixedRows, text));
    // The record takes its title from the first cell again, which a change
    // of the columns may have left apart from it.
    if (col != 0 && record && !record->title.isSharedWith(title) && record->title != title)
        logRecord(row);
    markChanged();
    // During a bulk update no per-cell signals are sent; endBulkUpdate reports the whole grid at
    // once.
    if (m_bulk > 0)
        return;
    // Fixed rows are shown in the header, so their changes are reported as header changes.
    if (row < m_fixedRows) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else {
        const QModelIndex i = viewIndex(col, row);
        emit dataChanged(i, i);
    }
}

void ClipGridModel::syncRecord(int row)
{
    Row &r = *m_rows[size_t(row)];
    if (!r.record)
        return;
    r.record->title = m_colCount > 0 ? r.cells[0].text : QString();
    r.record->text = m_colCount > 1 ? r.cells[1].text : QString();
}

const ClipRecord *ClipGridModel::record(int row) const
{
    if (row < 0 || row >= gridRowCount())
        return nullptr;
    return m_rows[size_t(row)]->record.get();
}

void ClipGridModel::setRecord(int row, std::unique_ptr<ClipRecord> record)
{
    if (row < 0 || row >= gridRowCount())
        return;
    // The model takes ownership, and the record's title and text are overwritten from the row's
    // cells at once.
    m_rows[size_t(row)]->record = std::move(record);
    syncRecord(row);
    logRecord(row);
    markChanged();
    if (row >= m_fixedRows && m_bulk == 0)
        emit dataChanged(viewIndex(0, row), viewIndex(m_colCount - 1, row));
}

void ClipGridModel::setClipType(int row, quint16 type)
{
    if (row < 0 || row >= gridRowCount() || !m_rows[size_t(row)]->record)
        return;
    ClipRecord &record = *m_rows[size_t(row)]->record;
    // Writing the same type again logs nothing and leaves modified as it was.
    if (record.type == type)
        return;
    record.type = type;
    logRecord(row);
    markChanged();
}

void ClipGridModel::setClipColor(int row, qint32 color)
{
    if (row < 0 || row >= gridRowCount() || !m_rows[size_t(row)]->record)
        return;
    ClipRecord &record = *m_rows[size_t(row)]->record;
    if (record.color == color)
        return;
    record.color = color;
    logRecord(row);
    markChanged();
    // Only the background depends on the colour, so only that role is reported.
    if (row >= m_fixedRows && m_bulk == 0)
        emit dataChanged(viewIndex(0, row), viewIndex(m_colCount - 1, row), {Qt::BackgroundRole});
}

void ClipGridModel::logRecord(int row)
{
    if (!m_editLog || row < m_fixedRows)
        return;
    const ClipRecord *record = m_rows[size_t(row)]->record.get();
    ListEdit edit = ListEdit::of(ListEdit::Record, row - m_fixedRows);
    // A log entry with hasRecord false tells that the row no longer has a record.
    edit.hasRecord = record != nullptr;
    if (record) {
        edit.text = record->title;
        edit.type = record->type;
        edit.color = record->color;
    }
    m_editLog->add(std::move(edit));
}

std::vector<const void *> ClipGridModel::clipRowHandles() const
{
    // Row addresses serve as identities: rows are owned through unique_ptr, so the addresses stay
    // the same while rows are swapped. Without a log there is nothing to compare, and the list
    // stays empty.
    std::vector<const void *> handles;
    if (!m_editLog)
        return handles;
    handles.reserve(m_rows.size());
    for (size_t r = size_t(m_fixedRows); r < m_rows.size(); ++r)
        handles.push_back(m_rows[r].get());
    return handles;
}

void ClipGridModel::logReorder(const std::vector<const void *> &before)
{
    if (!m_editLog)
        return;
    std::unordered_map<const void *, int> was;
    was.reserve(before.size());
    for (size_t i = 0; i < before.size(); ++i)
        was.emplace(before[i], int(i));
    ListEdit edit = ListEdit::of(ListEdit::Reorder, 0);
    edit.rows.reserve(before.size());
    bool moved = false;
    for (size_t r = size_t(m_fixedRows); r < m_rows.size(); ++r) {
        // Each entry holds the earlier position of the row now at that place: [A, B, C] becoming
        // [C, A, B] gives [2, 0, 1].
        const int from = was.at(m_rows[r].get());
        moved = moved || from != int(edit.rows.size());
        edit.rows.push_back(from);
    }
    // An order that left every row in place adds no entry.
    if (moved)
        m_editLog->add(std::move(edit));
}

void ClipGridModel::markChanged()
{
    modified = true;
    if (m_bulk > 0)
        m_bulkChanged = true;
    else
        emit contentChanged();
}

// Persistent indexes (current cell, selection, open editors) follow the Row object they pointed
// at, not its position. An index whose row is no longer among the clip rows, or that gone reports
// as removed, becomes invalid.
void ClipGridModel::reorderRows(const std::function<void()> &change, const std::function<bool(const void *)> &gone)
{
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    std::vector<const Row *> owners;
    owners.reserve(size_t(before.size()));
    for (const QModelIndex &index : before) {
        const int row = gridRow(index);
        // An index pointing past the rows gets no owner and ends up invalid.
        owners.push_back(row >= 0 && row < gridRowCount() ? m_rows[size_t(row)].get() : nullptr);
    }
    change();
    if (!before.isEmpty()) {
        // One pass over the rows finds where each followed row went.
        std::unordered_map<const Row *, int> where;
        for (const Row *owner : owners)
            where.emplace(owner, -1);
        for (int r = m_fixedRows; r < gridRowCount(); ++r) {
            if (auto it = where.find(m_rows[size_t(r)].get()); it != where.end())
                it->second = r;
        }
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype k = 0; k < before.size(); ++k) {
            const Row *owner = owners[size_t(k)];
            const int row = owner ? where[owner] : -1;
            after << (row < 0 || (gone && gone(owner)) ? QModelIndex() : viewIndex(before[k].column(), row));
        }
        changePersistentIndexList(before, after);
    }
    emit layoutChanged();
}

QString ClipGridModel::rowText(int row) const
{
    QString text;
    for (int c = 0; c < m_colCount; ++c)
        text += cell(c, row) + QLatin1String("\r\n");
    return text;
}

bool ClipGridModel::isRowBlank(int row) const
{
    for (int c = 0; c < m_colCount; ++c) {
        if (!IsBlankGridText(cell(c, row)))
            return false;
    }
    return true;
}

void ClipGridModel::clearRow(int row)
{
    if (row < 0 || row >= gridRowCount())
        return;
    Row &r = *m_rows[size_t(row)];
    for (GridCell &cell : r.cells)
        cell = {};
    // The record is dropped as well, so the row becomes a plain empty row.
    r.record.reset();
    if (row >= m_fixedRows)
        logEdit(ListEdit::of(ListEdit::Clear, row - m_fixedRows));
    markChanged();
    if (row >= m_fixedRows && m_bulk == 0)
        emit dataChanged(viewIndex(0, row), viewIndex(m_colCount - 1, row));
}

void ClipGridModel::endBulkUpdate()
{
    // A call with no update open does nothing; nested updates report only when the outermost one
    // ends.
    if (m_bulk == 0 || --m_bulk > 0)
        return;
    if (m_bulkChanged) {
        m_bulkChanged = false;
        emit contentChanged();
    }
    // All clip cells and all titles are reported, whether or not any of them changed.
    if (gridRowCount() > m_fixedRows)
        emit dataChanged(viewIndex(0, m_fixedRows), viewIndex(m_colCount - 1, gridRowCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, m_colCount - 1);
}

void ClipGridModel::insertGridRow(int row)
{
    // A row inside the fixed rows is inserted as the first clip row; one past the end is appended.
    row = std::clamp(row, m_fixedRows, gridRowCount());
    beginInsertRows({}, row - m_fixedRows, row - m_fixedRows);
    auto handle = std::make_unique<Row>();
    handle->cells.resize(m_colCount);
    m_rows.insert(m_rows.begin() + row, std::move(handle));
    endInsertRows();
    logEdit(ListEdit::of(ListEdit::Insert, row - m_fixedRows, 1));
    markChanged();
}

void ClipGridModel::deleteRowAt(int row)
{
    if (row < m_fixedRows || row >= gridRowCount())
        return;
    beginRemoveRows({}, row - m_fixedRows, row - m_fixedRows);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    logEdit(ListEdit::ofRows(ListEdit::Remove, {row - m_fixedRows}));
    markChanged();
}

void ClipGridModel::removeRowsKeepingCount(const std::vector<int> &rows)
{
    std::vector<bool> removed(m_rows.size(), false);
    int count = 0;
    for (int r : rows) {
        // Fixed rows, rows out of range and duplicates are ignored.
        if (r >= m_fixedRows && r < gridRowCount() && !removed[size_t(r)]) {
            removed[size_t(r)] = true;
            ++count;
        }
    }
    if (count == 0)
        return;
    // The row count stays, so this is a new order of the rows: the kept ones
    // close up in their order, the removed ones become empty rows without
    // records at the bottom. One pass, however many rows go.
    std::vector<const Row *> goneRows;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        if (removed[r])
            goneRows.push_back(m_rows[r].get());
    }
    // Sorted so that the gone callback can find a row with binary_search.
    std::sort(goneRows.begin(), goneRows.end());
    reorderRows(
        [&] {
            // Example with one fixed row and clip rows A B C D on grid rows 1 to 4, removing {2,
            // 4}: A stays, C moves up to row 2, and B and D are emptied on rows 3 and 4, giving A
            // C, empty, empty.
            size_t kept = size_t(m_fixedRows);
            for (size_t r = size_t(m_fixedRows); r < m_rows.size(); ++r) {
                if (!removed[r])
                    std::swap(m_rows[kept++], m_rows[r]);
            }
            for (size_t r = kept; r < m_rows.size(); ++r) {
                for (GridCell &cell : m_rows[r]->cells)
                    cell = {};
                m_rows[r]->record.reset();
            }
        },
        [&](const void *row) {
            return std::binary_search(goneRows.begin(), goneRows.end(), static_cast<const Row *>(row));
        });
    if (m_editLog) {
        ListEdit gone = ListEdit::of(ListEdit::Remove, 0);
        for (size_t r = size_t(m_fixedRows); r < removed.size(); ++r) {
            if (removed[r])
                gone.rows.push_back(int(r) - m_fixedRows);
        }
        m_editLog->add(std::move(gone));
        // The log gives the removal and then the empty rows added at the end: for the example
        // above, Remove [1, 3] then Insert of 2 at view row 2.
        logEdit(ListEdit::of(ListEdit::Insert, gridRowCount() - m_fixedRows - count, count));
    }
    markChanged();
}

void ClipGridModel::exchangeRows(int from, int to)
{
    if (from == to || from < m_fixedRows || to < m_fixedRows || from >= gridRowCount() || to >= gridRowCount())
        return;
    const int qFrom = from - m_fixedRows;
    const int qTo = to - m_fixedRows;
    // Qt names the destination as the row before which the moved row lands.
    beginMoveRows({}, qFrom, qFrom, {}, to > from ? qTo + 1 : qTo);
    auto first = m_rows.begin();
    // The row is moved, not swapped: from 1 to 3 over A B C gives B C A, and the rows between
    // shift by one.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    endMoveRows();
    logEdit(ListEdit::of(ListEdit::Move, qFrom, qTo));
    markChanged();
}

void ClipGridModel::addRow()
{
    setGridRowCount(gridRowCount() + 1);
}

void ClipGridModel::sortRange(int lo, int hi, int byColumn)
{
    // The partitioning passes of a quicksort with the middle element as pivot.
    // Which part is sorted first does not change the result, so the smaller
    // part is recursed into and the larger iterated: the depth stays small
    // even for unlucky inputs.
    while (lo < hi) {
        int i = lo;
        int j = hi;
        // Bounds are inclusive. Rows with equal keys can end up in any order among themselves.
        const QString pivot = m_rows[size_t((lo + hi) / 2)]->cells[byColumn].text;
        do {
            while (CompareGridText(m_rows[size_t(i)]->cells[byColumn].text, pivot) < 0)
                ++i;
            while (CompareGridText(m_rows[size_t(j)]->cells[byColumn].text, pivot) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(m_rows[size_t(i)], m_rows[size_t(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - lo < hi - i) {
            if (lo < j)
                sortRange(lo, j, byColumn);
            lo = i;
        } else {
            if (i < hi)
                sortRange(i, hi, byColumn);
            hi = j;
        }
    }
}

void ClipGridModel::sortRows(int byColumn, bool ascending)
{
    // A column out of range sorts nothing and logs nothing.
    if (byColumn < 0 || byColumn >= m_colCount)
        return;
    const std::vector<const void *> before = clipRowHandles();
    reorderRows([&] {
        sortRange(m_fixedRows, gridRowCount() - 1, byColumn);
        // Descending order is the ascending result reversed.
        if (!ascending)
            std::reverse(m_rows.begin() + m_fixedRows, m_rows.end());
    });
    logReorder(before);
    // Blank rows go to the bottom in both directions, logged as a second reorder.
    moveBlankRowsToBottom();
    markChanged();
}

void ClipGridModel::moveBlankRowsToBottom()
{
    // Moving each row after the leading blank ones up to the next free place
    // is the same as rotating the leading blank rows to the bottom. The last
    // row is never tested, so a list of blank rows turns its last row first.
    int i = m_fixedRows;
    // Example: clip rows [blank, blank, X, Y] stop at X and rotate to [X, Y, blank, blank]; blank
    // rows between non-blank ones stay where they are.
    while (i < gridRowCount() - 1 && isRowBlank(i))
        ++i;
    if (i == m_fixedRows)
        return;
    const std::vector<const void *> before = clipRowHandles();
    reorderRows([&] { std::rotate(m_rows.begin() + m_fixedRows, m_rows.begin() + i, m_rows.end()); });
    logReorder(before);
    markChanged();
}

void ClipGridModel::insertGridColumn(int column)
{
    // A column out of range is clamped: a negative one goes first, one past the end is appended.
    column = std::clamp(column, 0, m_colCount);
    beginInsertColumns({}, column, column);
    for (auto &row : m_rows)
        row->cells.insert(column, GridCell{});
    ++m_colCount;
    endInsertColumns();
    logUnknownEdit();
    markChanged();
}

void ClipGridModel::clearColumn(int column)
{
    if (column < 0 || column >= m_colCount)
        return;
    for (int r = 0; r < gridRowCount(); ++r) {
        m_rows[size_t(r)]->cells[column] = {};
        // Records are synced, so clearing column 0 or 1 also empties the records' titles or texts.
        syncRecord(r);
    }
    // These signals are sent at once, even during a bulk update.
    if (gridRowCount() > m_fixedRows)
        emit dataChanged(viewIndex(column, m_fixedRows), viewIndex(column, gridRowCount() - 1));
    emit headerDataChanged(Qt::Horizontal, column, column);
    logUnknownEdit();
    markChanged();
}

void ClipGridModel::deleteColumnAt(int column)
{
    if (column < 0 || column >= m_colCount)
        return;
    // The last column is emptied in place, so that the grid keeps a column.
    if (m_colCount == 1) {
        clearColumn(column);
        return;
    }
    beginRemoveColumns({}, column, column);
    for (auto &row : m_rows)
        row->cells.removeAt(column);
    --m_colCount;
    endRemoveColumns();
    // Deleting a column shifts the ones after it, so each record takes its title and text from the
    // new columns 0 and 1: deleting column 0 makes the old text column the title.
    for (int r = 0; r < gridRowCount(); ++r)
        syncRecord(r);
    logUnknownEdit();
    markChanged();
}
