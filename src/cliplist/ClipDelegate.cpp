#include "cliplist/ClipDelegate.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

bool isMultiLine(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

QWidget *ClipDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    if (!isMultiLine(index.data(Qt::EditRole).toString()))
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *editor = new QPlainTextEdit(parent);
    editor->setObjectName(QStringLiteral("MultiLineCellEditor"));
    editor->setFrameShape(QFrame::Box);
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
        // The editor works with LF; the clip's own line breaks come back on save.
        text->setPlainText(value);
        const int position = int(QStringView(value).first(caret).count(QLatin1String("\r\n")));
        QMetaObject::invokeMethod(text, [text, caret, position] {
            QTextCursor cursor = text->textCursor();
            cursor.setPosition(int(caret) - position);
            text->setTextCursor(cursor);
        }, Qt::QueuedConnection);
        return;
    }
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
    if (auto *text = qobject_cast<QPlainTextEdit *>(editor)) {
        const QString original = index.data(Qt::EditRole).toString();
        QString edited = text->toPlainText();
        if (original.contains(QLatin1String("\r\n")))
            edited.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        model->setData(index, edited, Qt::EditRole);
        return;
    }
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
