#include "features/paste/PasteMenu.h"

#include "features/paste/PasteMenuPopup.h"

#include <QTimer>

PasteMenu::PasteMenu(const ClipGridModel &list, std::function<QString(int row)> pasteRow,
                     std::function<void(const QString &)> report, QObject *parent)
    : QObject(parent), m_list(list), m_pasteRow(std::move(pasteRow)), m_report(std::move(report))
{
    setObjectName(QStringLiteral("PasteMenu"));
}

PasteMenu::~PasteMenu()
{
    delete m_popup.data();  // it shows the list, which goes with the window
}

void PasteMenu::open()
{
    if (m_popup)
        return;
    m_popup = new PasteMenuPopup(m_list);
    connect(m_popup, &PasteMenuPopup::chosen, this, [this](int row) {
        // Pasted from the event loop, once the closed menu has let go of
        // the keyboard.
        QTimer::singleShot(0, this, [this, row] {
            const QString failure = m_pasteRow(row);
            if (!failure.isEmpty())
                m_report(failure);
        });
    });
    m_popup->popUpAtPointer();
}

PasteMenuPopup *PasteMenu::popup() const
{
    return m_popup;
}
