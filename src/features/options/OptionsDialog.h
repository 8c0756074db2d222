#pragma once

#include "core/settings/Config.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QFontDialog;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class RadioGroup;
class ListWindow;

// The options dialog: every option of the settings, checked and stored on
// OK, with the side effects some need (autostart entry, .clp association,
// moving the clip lists). Created for one showing; reads the settings when
// created and shown, writes them only on OK.
class OptionsDialog final : public QDialog
{
    Q_OBJECT
public:
    // Shown over the window; on OK, `refreshLists` reads the Lists menu again
    // after the clip folder moved, and `applyOptions` applies the stored
    // options to the window.
    OptionsDialog(ListWindow &window, std::function<void()> refreshLists, std::function<void()> applyOptions);
    ~OptionsDialog() override;

    // Copies the settings into the controls.
    void refreshOptions();

    void bitbtnOKClick();
    void bitbtnCancelClick();
    void btnFontClick();
    void FontDialog1Apply(const QFont &font);
    void btnBrowseClick();
    void btnHelpClick();
    void cboCopySoundSelect(int index);
    void chkBeepOnCopyClick();
    // Registers or unregisters clip list files for this program.
    void AssociateFile(const QString &fileTypeName, bool on);

    // The font dialog, built once per showing of the options dialog.
    QFontDialog *FontDialog1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void createWindow();
    void windowShown();
    QCheckBox *check(const char *name) const;
    bool checked(const char *name) const;
    void setChecked(const char *name, bool on);
    void warn(const QString &text);

    ListWindow &m_window;
    std::function<void()> m_refreshLists;
    std::function<void()> m_applyOptions;
    ConfigFont m_font;  // the font the dialog will store
    QLineEdit *edtRows = nullptr;
    QLineEdit *edtRestoreHotKey = nullptr;
    QLineEdit *edtSeriesPasteHotKey = nullptr;
    QLineEdit *edtPasteMenuHotKey = nullptr;
    QSpinBox *speAutoBackupDays = nullptr;
    QSpinBox *speAutoBackupWeeks = nullptr;
    QLineEdit *edtFont = nullptr;
    QLineEdit *cedtDefaultFile = nullptr;
    QLineEdit *edtClipFolderLocation = nullptr;
    QComboBox *cboCopySound = nullptr;
    QComboBox *cboRowPasteKey1 = nullptr;
    QComboBox *cboRowPasteKey2 = nullptr;
    RadioGroup *rgPowerPaste = nullptr;
    QListWidget *clbVisibleToolBarButtons = nullptr;
};
