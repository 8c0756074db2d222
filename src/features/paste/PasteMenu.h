#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class ClipGridModel;
class PasteMenuPopup;

// The paste menu at the pointer: opened by its hotkey or by another start
// ("--paste-menu"), it pastes the chosen clip the way a row-paste hotkey
// pastes its row. Given the clip list and the window's row paste.
class PasteMenu final : public QObject
{
    Q_OBJECT
public:
    // pasteRow pastes a grid row as a row-paste hotkey does and returns why
    // it failed, or nothing; report shows such a failure.
    PasteMenu(const ClipGridModel &list, std::function<QString(int row)> pasteRow,
              std::function<void(const QString &)> report, QObject *parent);
    ~PasteMenu() override;

    // Opens the menu at the pointer; a menu already open stays as it is.
    void open();
    // The menu while it is open.
    PasteMenuPopup *popup() const;

private:
    const ClipGridModel &m_list;
    std::function<QString(int)> m_pasteRow;
    std::function<void(const QString &)> m_report;
    QPointer<PasteMenuPopup> m_popup;
};
