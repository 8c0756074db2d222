#include "document/ZoomEdit.h"

#include "document/ClipGridModel.h"
#include "document/ClipList.h"
#include "document/ZoomText.h"

void ZoomEdit::open(ClipGridModel &model, int col, int row, const QString &text, const QString &shownText)
{
    m_open = true;
    m_model = &model;
    m_column = col;
    m_cell = QPersistentModelIndex(model.viewIndex(col, row));
    m_original = text;
    m_shown = shownText;
    m_opened = shownText;
}

void ZoomEdit::close()
{
    m_open = false;
    m_cell = QPersistentModelIndex();
    m_original.clear();
    m_shown.clear();
    m_opened.clear();
    m_model = nullptr;
}

QString ZoomEdit::text(const QString &shownNow, bool documentModified) const
{
    if (!documentModified || shownNow == m_shown)
        return m_original;
    return MergeMemoEdit(m_original, m_shown, shownNow);
}

int ZoomEdit::row() const
{
    return m_open && m_cell.isValid() && m_model ? m_model->gridRow(m_cell) : -1;
}

int ZoomEdit::takeIn(ClipGridModel &model, const QString &shownNow, bool documentModified)
{
    if (!m_open)
        return -1;
    const bool edited = documentModified && shownNow != m_shown;
    int target = row();
    // Nothing typed since the last take-in: the clip keeps what it holds now
    // (an append-mode capture may have added to it meanwhile). A clip that
    // went after its edit was taken in still comes back as a new clip.
    const bool gone = target < 0 && documentModified && shownNow != m_opened;
    if (!edited && !gone)
        return target;
    if (target < 0) {
        // The clip went while it was open: the edit is kept as a new clip
        // at the top, every other clip moving down one row.
        target = model.fixedRows();
        model.insertGridRow(target);
        m_cell = QPersistentModelIndex(model.viewIndex(m_column, target));
    }
    const QString merged = text(shownNow, documentModified);
    EnsureClipRecord(model, target);
    model.setCell(m_column, target, merged);  // the record follows the cell
    m_original = merged;
    m_shown = shownNow;
    return target;
}
