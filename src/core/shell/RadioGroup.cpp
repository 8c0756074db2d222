/*
 * A group box whose radio buttons live in a QButtonGroup, each with its item's position as its id,
 * and are placed in a grid by layOut. The chosen index is the checked button's id, so it matches
 * the order of the item list.
 */
#include "core/shell/RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this))
{
}

void RadioGroup::setColumns(int columns)
{
    // A column count below one is taken as one, which also keeps the division in layOut away from
    // zero.
    m_columns = std::max(1, columns);
    layOut();
}

void RadioGroup::setItems(const QStringList &items)
{
    for (QAbstractButton *button : m_group->buttons()) {
        m_group->removeButton(button);
        // Buttons are deleted, not only removed from the group, so they leave the layout too; the
        // new buttons start unchecked, which clears the choice.
        delete button;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        m_group->addButton(button, i);
    }
    layOut();
}

QStringList RadioGroup::items() const
{
    QStringList result;
    for (QAbstractButton *button : m_group->buttons())
        result << button->text();
    return result;
}

int RadioGroup::itemIndex() const
{
    // checkedId gives -1 when no button is checked.
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QAbstractButton *button = m_group->button(index)) {
        button->setChecked(true);
        return;
    }
    // An index with no button clears the choice. An exclusive group will not uncheck its checked
    // button, so exclusivity is lifted for that one step.
    if (QAbstractButton *checked = m_group->checkedButton()) {
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}

void RadioGroup::layOut()
{
    const QList<QAbstractButton *> buttons = m_group->buttons();
    // Items fill the columns top to bottom: 5 items in 2 columns give 3 rows, with items 0-2 in
    // the first column and 3-4 in the second.
    const int rows = int((buttons.size() + m_columns - 1) / m_columns);
    for (int i = 0; i < buttons.size(); ++i)
        m_layout->addWidget(buttons.at(i), rows ? i % rows : 0, rows ? i / rows : 0);
}
