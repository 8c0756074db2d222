#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

// A framed group of radio buttons built from an item list, laid out in
// columns; the chosen item is an index (-1 for none).
class RadioGroup final : public QGroupBox
{
    Q_OBJECT
public:
    explicit RadioGroup(const QString &caption, QWidget *parent = nullptr);

    void setColumns(int columns);
    // Replaces every item; the choice is cleared.
    void setItems(const QStringList &items);
    QStringList items() const;

    int itemIndex() const;
    void setItemIndex(int index);

private:
    void layOut();

    QButtonGroup *m_group;
    QGridLayout *m_layout;
    int m_columns = 1;
};
