#include "document/ClipDelegate.h"

#include "document/EditorText.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include <limits>

namespace {

bool isMultiLine(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// New line breaks typed into a clip follow the clip's own: CR LF when it
// has them.
QStringView lineBreakOf(const QString &text)
{
    return text.contains(QLatin1String("\r\n")) ? QStringView(u"\r\n") : QStringView(u"\n");
}

} // namespace

QWidget *ClipDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    // Every change in the editor goes into the cell at once, so that what the
    // user sees is what every command reads, saves and copies.
    auto *self = const_cast<ClipDelegate *>(this);
    if (!isMultiLine(index.data(Qt::EditRole).toString())) {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->setMaxLength(std::numeric_limits<int>::max());  // no clip is cut by opening it
            connect(line, &QLineEdit::textEdited, self, [self, line] { emit self->commitData(line); });
        }
        return editor;
    }
    auto *editor = new QPlainTextEdit(parent);
    editor->setObjectName(QStringLiteral("MultiLineCellEditor"));
    editor->setFrameShape(QFrame::Box);
    connect(editor, &QPlainTextEdit::textChanged, self, [self, editor] { emit self->commitData(editor); });
    return editor;
}

void ClipDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString value = index.data(Qt::EditRole).toString();
    // The caret goes to the end of the text without its trailing blanks and
    // line breaks, once the view has finished opening the editor (it selects
    // the whole text first).
    qsizetype caret = value.size();
    while (caret > 0 && value[caret - 1].unicode() <= 0x20)
        --caret;
    if (auto *text = qobject_cast<QPlainTextEdit *>(editor)) {
        // An editor that shows the cell's text already is left as it is: the
        // cell changed because of it.
        if (EditorText(*text, lineBreakOf(value)) == value)
            return;
        {
            const QSignalBlocker loading(text);  // loading is no edit to commit
            SetEditorText(*text, value);
        }
        const int position = int(QStringView(value).first(caret).count(QLatin1String("\r\n")));
        QMetaObject::invokeMethod(text, [text, caret, position] {
            QTextCursor cursor = text->textCursor();
            cursor.setPosition(int(caret) - position);
            text->setTextCursor(cursor);
        }, Qt::QueuedConnection);
        return;
    }
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && line->text() == value)
        return;
    QStyledItemDelegate::setEditorData(editor, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        QMetaObject::invokeMethod(line, [line, caret] {
            line->deselect();
            line->setCursorPosition(int(caret));
        }, Qt::QueuedConnection);
    }
}

void ClipDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // An unchanged text is not stored again: the cell and the list stay
    // unchanged when an editor is only opened and left.
    const QString current = index.data(Qt::EditRole).toString();
    if (auto *text = qobject_cast<QPlainTextEdit *>(editor)) {
        const QString edited = EditorText(*text, lineBreakOf(current));
        if (edited != current)
            model->setData(index, edited, Qt::EditRole);
        return;
    }
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && line->text() == current)
        return;
    QStyledItemDelegate::setModelData(editor, model, index);
}

void ClipDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    if (qobject_cast<QPlainTextEdit *>(editor)) {
        // Several lines tall, within the visible part of the grid.
        QRect r = option.rect;
        r.setHeight(std::max(r.height(), option.fontMetrics.lineSpacing() * 6 + 8));
        if (auto *view = qobject_cast<QAbstractItemView *>(editor->parentWidget()->parentWidget())) {
            const QRect area = view->viewport()->rect();
            if (r.bottom() > area.bottom())
                r.moveBottom(area.bottom());
            r = r.intersected(area);
        }
        editor->setGeometry(r);
        return;
    }
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

void ClipDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // A row with a colour of its own keeps it when selected; the text takes
    // the selected state's colour.
    if (option->backgroundBrush.style() != Qt::NoBrush && (option->state & QStyle::State_Selected))
        option->palette.setBrush(QPalette::Highlight, option->backgroundBrush);
}
