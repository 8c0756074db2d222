/*
 * Drives a QTableView over its own ClipGridModel in grid coordinates, converting between grid rows
 * (fixed rows included) and the model's view rows through gridRow and viewIndex. Operations that
 * change rows or columns take the scroll position and selection with saveView, let the model
 * change, then put them back by position with restoreView. Presses on the title row reach the grid
 * through an event filter on the header's viewport, which reports them and sorts through
 * titleClick; m_colA and m_ascending keep the sort state that the header's indicator shows. Key
 * presses can append rows at the end, and columns of width zero never hold the current cell or an
 * editor.
 */
#include "document/ClipGrid.h"

#include "core/settings/IniFile.h"
#include "core/shell/Error.h"
#include "core/shell/FileUtils.h"
#include "core/shell/GridText.h"
#include "core/shell/TextUtils.h"
#include "document/ClipDelegate.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

namespace {

// The lines of a text file, whatever its line ends.
QStringList readTextLines(const QString &fileName)
{
    QString text = DecodeMarkedText(ReadWholeFile(fileName));
    // An empty or unreadable file gives no lines rather than one empty line, so importFromFile
    // leaves the grid untouched.
    if (text.isEmpty())
        return {};
    // CR LF pairs are replaced before lone CRs, so a Windows line end becomes one break and not
    // two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only one final break is dropped: "a\nb\n" gives {"a", "b"}, while "a\n\n" still gives {"a",
    // ""}.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

} // namespace

ClipGrid::ClipGrid(QWidget *parent) : QTableView(parent), m_model(new ClipGridModel(this))
{
    setModel(m_model);
    // The delegate is parented to the grid, so it lives as long as the view that uses it.
    setItemDelegate(new ClipDelegate(this));
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows all get one height, taken from the font plus 6 pixels of padding.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView *header = horizontalHeader();
    // Title presses are handled by the grid itself (sorting); the header must
    // not select a whole column on its own.
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->viewport()->installEventFilter(this);
    // A column narrowed to width 0 may be holding the current cell, which then has to move to a
    // visible column.
    connect(header, &QHeaderView::sectionResized, this, [this] {
        keepCurrentInShownColumn();
        emit columnWidthsChanged(this);
    });
    // The indicator's visibility depends on the row count, so it is checked again after each
    // insert, removal and reset.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, this, &ClipGrid::updateSortIndicator);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ClipGrid::updateSortIndicator);
    updateSortIndicator();
    setCurrentIndex(m_model->index(0, 0));
    // The connection is kept in m_focusWatch so the destructor can cut it. An in-place editor is a
    // child of the grid, so moving focus between the grid and its editor is not reported.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        auto inGrid = [this](QWidget *w) { return w && (w == this || isAncestorOf(w)); };
        if (inGrid(old) && !inGrid(now))
            emit focusLeft();
    });
}

ClipGrid::~ClipGrid()
{
    // The focus leaves the grid while its widgets are destroyed, after this
    // object has stopped being a grid: nothing may be reported then.
    disconnect(m_focusWatch);
}

int ClipGrid::currentGridRow() const
{
    const QModelIndex current = currentIndex();
    // An invalid current index gives row 0, the first grid row.
    return current.isValid() ? m_model->gridRow(current) : 0;
}

int ClipGrid::currentGridColumn() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : 0;
}

void ClipGrid::setCurrentCell(int col, int row)
{
    setCurrentIndex(m_model->viewIndex(col, row));
}

void ClipGrid::highlightRow(int row)
{
    selectionModel()->select(m_model->viewIndex(0, row),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ClipGrid::cellAt(const QPoint &pos, int *col, int *row) const
{
    const QModelIndex index = indexAt(pos);
    *col = index.isValid() ? index.column() : -1;
    *row = index.isValid() ? m_model->gridRow(index) : -1;
}

int ClipGrid::selectionTop() const
{
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    if (rows.isEmpty())
        return -1;
    // Selected indexes carry view rows, so the smallest one is shifted by fixedRows: with one
    // fixed row, a selection that starts at view row 2 gives grid row 3.
    int top = INT_MAX;
    for (const QModelIndex &i : rows)
        top = std::min(top, i.row());
    return top + fixedRows();
}

ClipGrid::View ClipGrid::saveView() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value(), selectionModel()->selection()};
}

void ClipGrid::restoreView(const View &view)
{
    // The same cells as before, by position, clamped to what is left.
    const int lastRow = m_model->rowCount() - 1;
    const int lastCol = m_model->columnCount() - 1;
    QItemSelection selection;
    for (const QItemSelectionRange &range : view.selection) {
        const int top = std::min(range.top(), lastRow);
        const int bottom = std::min(range.bottom(), lastRow);
        if (top < 0)
            continue;
        selection.select(m_model->index(top, std::min(range.left(), lastCol)),
                         m_model->index(bottom, std::min(range.right(), lastCol)));
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The scroll values are set after the selection, so selecting cannot scroll the view away from
    // where it was.
    horizontalScrollBar()->setValue(view.hScroll);
    verticalScrollBar()->setValue(view.vScroll);
}

void ClipGrid::sortRows(int byColumn, bool ascending)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    // The guard's destructor turns updates back on and restores the cursor even when the model's
    // sort throws.
    struct Restore {
        ClipGrid *grid;
        ~Restore()
        {
            grid->setUpdatesEnabled(true);
            grid->viewport()->update();
            QApplication::restoreOverrideCursor();
        }
    } restore{this};
    m_model->sortRows(byColumn, ascending);
}

void ClipGrid::insertGridRow(int intRow)
{
    m_model->insertGridRow(intRow);
}

void ClipGrid::deleteGridRow(int intRow)
{
    // Nothing is deleted while the current cell is on a fixed row, or when the row is a fixed row
    // or past the end.
    if (currentGridRow() < fixedRows() || intRow < fixedRows() || intRow >= gridRowCount())
        return;
    const View view = saveView();
    // The only clip row is emptied instead of removed, since the model always keeps at least one
    // clip row.
    if (intRow == fixedRows() && intRow == gridRowCount() - 1) {
        m_model->clearRow(intRow);
        m_model->modified = true;
    } else {
        m_model->deleteRowAt(intRow);
    }
    restoreView(view);
}

void ClipGrid::exchangeRows(int i, int j)
{
    m_model->exchangeRows(i, j);
}

void ClipGrid::addRow()
{
    m_model->addRow();
}

void ClipGrid::insertGridColumn(int intColumn)
{
    const View view = saveView();
    m_model->insertGridColumn(intColumn);
    restoreView(view);
}

void ClipGrid::deleteGridColumn(int intCol)
{
    if (intCol < 0 || intCol >= gridColumnCount())
        return;
    const View view = saveView();
    m_model->deleteColumnAt(intCol);
    restoreView(view);
}

void ClipGrid::resetSortIndicator()
{
    m_colA = -1;
    updateSortIndicator();
}

void ClipGrid::updateSortIndicator()
{
    // Shown only with at least three clip rows, where an order can be seen.
    const bool shown = m_colA >= 0 && gridRowCount() > fixedRows() + 2;
    horizontalHeader()->setSortIndicatorShown(shown);
    if (shown)
        horizontalHeader()->setSortIndicator(m_colA, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void ClipGrid::copyRow(int intRow) const
{
    QStringList cells;
    for (int c = 0; c < gridColumnCount(); ++c)
        cells << cell(c, intRow);
    // The cells are joined with tabs, one field per column, including empty ones.
    QGuiApplication::clipboard()->setText(cells.join(QLatin1Char('\t')));
}

void ClipGrid::pasteRow(int intRow)
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    // Fields past the last column are ignored; columns with no field keep their text.
    const QStringList fields = SplitTabbedRow(text);
    for (int c = 0; c < gridColumnCount() && c < fields.size(); ++c)
        setCell(c, intRow, fields[c]);
    setModified(true);
}

void ClipGrid::exportToFile(const QString &strFileName, QChar delimiter, bool bFirstRowHeader) const
{
    QStringList lines;
    auto rowFields = [this](int row) {
        QStringList fields;
        for (int c = 0; c < gridColumnCount(); ++c)
            fields << cell(c, row);
        return fields;
    };
    // The title row is written as plain joined cells; data rows go through ExportGridLine, and
    // rows for which it gives an empty line are left out.
    if (bFirstRowHeader && fixedRows() > 0)
        lines << rowFields(0).join(delimiter);
    for (int r = fixedRows(); r < gridRowCount(); ++r) {
        const QString line = ExportGridLine(rowFields(r), delimiter);
        if (!line.isEmpty())
            lines << line;
    }
    if (strFileName.isEmpty())
        return;
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    // The file starts with a two-byte order mark, followed by the text's UTF-16 code units as held
    // in memory.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QString error;
    // An export is a document for other programs, like an exported clip.
    if (!WriteFileAtomically(strFileName, bytes, &error, NewFileAccess::Umask))
        throw SnapholdError(error);
}

void ClipGrid::importFromFile(const QString &strFileName, QChar delimiter, bool bAppend, bool bFirstRowHeader)
{
    if (!QFileInfo::exists(strFileName))
        return;
    const QStringList lines = readTextLines(strFileName);
    if (lines.isEmpty())
        return;
    int start;
    if (bAppend) {
        // Appending keeps the rows present and starts after the last one.
        start = gridRowCount();
    } else {
        // Replacing clears every row, the title row included, then shrinks the grid to one clip
        // row; without a header line the title row stays empty.
        for (int r = 0; r < gridRowCount(); ++r)
            m_model->clearRow(r);
        setGridRowCount(fixedRows() + 1);
        start = fixedRows();
    }
    // The header line fills the title row; data line k lands on row start + k.
    int first = 0;
    if (bFirstRowHeader && fixedRows() > 0) {
        for (int c = 0; c < gridColumnCount(); ++c)
            setCell(c, 0, GetGridField(lines[0], c, delimiter));
        first = 1;
    }
    for (int k = first; k < lines.size(); ++k) {
        const int row = start + k - first;
        if (row >= gridRowCount())
            setGridRowCount(row + 1);
        for (int c = 0; c < gridColumnCount(); ++c)
            setCell(c, row, GetGridField(lines[k], c, delimiter));
    }
    setModified(true);
}

void ClipGrid::loadColumnWidths(const QString &sIniFile)
{
    IniFile ini(sIniFile);
    ini.load();
    for (int c = 0; c < gridColumnCount(); ++c)
        setColumnWidth(c, ini.readInteger(objectName(), QStringLiteral("ColWidth%1").arg(c), columnWidth(c)));
}

void ClipGrid::saveColumnWidths(const QString &sIniFile) const
{
    IniFile ini(sIniFile);
    // The file is read before the widths are written, so it is saved with its other entries as
    // well.
    ini.load();
    for (int c = 0; c < gridColumnCount(); ++c)
        ini.writeInteger(objectName(), QStringLiteral("ColWidth%1").arg(c), columnWidth(c));
    QString error;
    if (!ini.save(&error))
        throw SnapholdError(error);
}

void ClipGrid::keyPressEvent(QKeyEvent *event)
{
    const bool down = event->key() == Qt::Key_Down;
    // Tab only counts in the last column, where it would wrap to the next row.
    const bool tabAtEnd = event->key() == Qt::Key_Tab && currentGridColumn() == gridColumnCount() - 1;
    // The row is appended before the view handles the key, so Down or Tab has a row to move into.
    if ((down || tabAtEnd) && currentGridRow() == gridRowCount() - 1) {
        // An empty row reads as one CR LF per column, e.g. "\r\n\r\n\r\n" for three columns; a
        // cell holding only a space makes the row count as not empty.
        const QString emptyRow = QString(QLatin1String("\r\n")).repeated(gridColumnCount());
        if (newRowOnKeyDown == kdAlways
            || (newRowOnKeyDown == kdLastRowNotEmpty && m_model->rowText(gridRowCount() - 1) != emptyRow))
            addRow();
    }
    emit keyPressed(event->key(), event->modifiers());
    const QModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    const QModelIndex after = currentIndex();
    // Only a real move outside an edit is reported; a key that opens or types into an editor is
    // not.
    if (after.isValid() && after != before && state() != QAbstractItemView::EditingState)
        emit keyboardMoved(after.column(), m_model->gridRow(after));
}

void ClipGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Every route to a new current cell passes here, so clicks and keys are also moved off hidden
    // columns.
    keepCurrentInShownColumn();
}

bool ClipGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Nothing is typed into a cell the user cannot see.
    if (index.isValid() && columnWidth(index.column()) == 0)
        return false;
    return QTableView::edit(index, trigger, event);
}

void ClipGrid::keepCurrentInShownColumn()
{
    const QModelIndex current = currentIndex();
    // m_fixingCurrent stops the setCurrentIndex call below from running this check again through
    // currentChanged.
    if (m_fixingCurrent || !current.isValid() || columnWidth(current.column()) > 0)
        return;
    int shown = -1;
    // Columns are tried at growing distance, right before left: from hidden column 0 the search
    // tries 1 first, and -1 is skipped as out of range.
    for (int distance = 1; distance < gridColumnCount() && shown < 0; ++distance) {
        for (int col : {current.column() + distance, current.column() - distance}) {
            if (col >= 0 && col < gridColumnCount() && columnWidth(col) > 0) {
                shown = col;
                break;
            }
        }
    }
    if (shown < 0)
        return;
    m_fixingCurrent = true;
    // NoUpdate moves the current cell without touching the selection.
    selectionModel()->setCurrentIndex(m_model->index(current.row(), shown), QItemSelectionModel::NoUpdate);
    m_fixingCurrent = false;
}

void ClipGrid::mousePressEvent(QMouseEvent *event)
{
    // The base class runs first, so the current cell has already moved when the signal is sent.
    QTableView::mousePressEvent(event);
    int col, row;
    cellAt(event->position().toPoint(), &col, &row);
    emit mousePressed(event->button(), event->modifiers(), col, row);
}

bool ClipGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QHeaderView *header = horizontalHeader();
        const int x = mouse->position().toPoint().x();
        const int col = header->logicalIndexAt(x);
        // A press on the header is reported as grid row 0; a press past the last column gives -1
        // for both.
        emit mousePressed(mouse->button(), mouse->modifiers(), col, col >= 0 ? 0 : -1);
        // A press on a column border starts resizing, not sorting.
        const int border = col >= 0 ? header->sectionViewportPosition(col) + header->sectionSize(col) : 0;
        // Example: column 2 starts at x 100 and is 80 wide, so its border is at 180; a press at
        // 178 is on the border, and so is one at 102 (the border with column 1).
        const bool onBorder = col >= 0 && (std::abs(x - border) <= 3
                                           || (col > 0 && x - header->sectionViewportPosition(col) <= 3));
        if (col >= 0 && !onBorder)
            titleClick(col);
    }
    // The event is passed on, so the header still starts a resize on a border.
    return QTableView::eventFilter(watched, event);
}

void ClipGrid::titleClick(int col)
{
    // Sorting needs a title row to click.
    if (sortOnTitleClick == tcNone || fixedRows() < 1)
        return;
    m_colA = col;
    if (sortOnTitleClick == tcAscending)
        m_ascending = true;
    else if (sortOnTitleClick == tcDescending)
        m_ascending = false;
    sortRows(col, m_ascending);
    // With tcBoth the direction flips after each sort, whatever column is clicked: the first click
    // sorts ascending, the next descending.
    if (sortOnTitleClick == tcBoth)
        m_ascending = !m_ascending;
    updateSortIndicator();
}
