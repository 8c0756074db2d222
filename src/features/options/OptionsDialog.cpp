/*
 * Builds and runs the options dialog over the global Config. The constructor lays out every
 * control and then loads the stored options into them, and each show loads them again. Nothing
 * reaches Config until OK. Most check boxes are described by tables that pair a widget name with a
 * bool member of Config, so one walk fills them and another stores them back. OK validates the
 * typed values in a fixed order and stops at the first bad one. Otherwise it writes every option,
 * runs the side effects of changed ones, saves, applies and closes, while Cancel and Help close
 * without writing.
 */
#include "features/options/OptionsDialog.h"

#include "core/i18n/Localizer.h"
#include "core/settings/AppGlobals.h"
#include "core/shell/DesktopEntry.h"
#include "core/shell/DialogPlacement.h"
#include "core/shell/FileAssociation.h"
#include "core/shell/FileDialogs.h"
#include "core/shell/FileUtils.h"
#include "core/shell/MessageBoxes.h"
#include "core/shell/RadioGroup.h"
#include "core/shell/SoundAliases.h"
#include "core/shell/TextUtils.h"
#include "document/ClipList.h"
#include "document/ListWindow.h"
#include "features/help/HelpWindow.h"
#include "features/options/OptionRules.h"
#include "features/paste/PasteLogic.h"
#include "platform/EventSound.h"
#include "platform/SessionType.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QKeySequence>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The font as the font dialog should offer it: named by the face the font
// database resolves it to ("Book", "Regular"), which the dialog's list of
// faces holds; a plain font without that name made the dialog select the
// list's first face, a slanted one, and OK then stored it.
QFont offeredFont(const QFont &font)
{
    // The copy keeps the family, size and other attributes; only the style name is replaced by the
    // resolved one.
    QFont offered = font;
    offered.setStyleName(QFontInfo(font).styleName());
    return offered;
}

// The paste menu's hotkey as the menus show keys in the user's language
// ("Strg+Alt+V"); it is stored in the portable form ("Ctrl+Alt+V").
QString shownHotkeyText(const QString &stored)
{
    // An empty result means the stored text did not parse as a key sequence, and it is then shown
    // unchanged.
    const QString shown = QKeySequence::fromString(stored, QKeySequence::PortableText).toString(QKeySequence::NativeText);
    return shown.isEmpty() ? stored : shown;
}

// The hotkey typed, in either form.
std::optional<HotkeyChord> typedHotkey(const QString &typed)
{
    // Portable text such as "Ctrl+Alt+V" parses as typed. Native text such as "Strg+Alt+V" fails
    // here and is converted to portable form before a second try.
    if (const auto chord = ParseHotkeyText(typed))
        return chord;
    return ParseHotkeyText(
        QKeySequence::fromString(typed, QKeySequence::NativeText).toString(QKeySequence::PortableText));
}

// A check box of the dialog and the option it shows.
struct CheckOption {
    // The object name, which check() uses to find the box again when options are loaded and
    // stored.
    const char *name;
    const char *caption;
    const char *hint;
    // A pointer to a bool member of Config. The same table entry both reads and writes its option
    // through config.*field.
    bool Config::*field;
};

// Boxes appear in their group in this order. chkPromptToClearFile is created from this table and
// hidden later, but it is still loaded and stored.
const CheckOption programOptions[] = {
    {"chkRunFromTray", "Run From Tray", "Check To Run From Windows Tray", &Config::minimizeToTray},
    {"chkSuspendArchiving", "Suspend Clip Archiving", "Check to prevent clipboard archiving", &Config::SuspendArchiving},
    {"chkAlwaysOnTop", "Always On Top", "Stay on top of other programs", &Config::AlwaysOnTop},
    {"chkPromptToClearFile", "Prompt To Clear File", "Check to prompt on clearing a clip list file", &Config::PromptToClearFile},
    {"chkAllowGridEdits", "Allow Grid Edits", "Check to allow edits in clip list grid", &Config::GridEdits},
    {"chkShowGridHints", "Show Grid Hints", "", &Config::ShowGridHints},
    {"chkShowToolbar", "Show Toolbar", "Check to make toolbar visible", &Config::ShowToolbar},
    {"chkShowStatusBar", "Show Statusbar", "Check to make statusbar visible", &Config::ShowStatusbar},
    {"chkShowClipTitles", "Show Clip Titles", "Check to make clip description column visible", &Config::ShowClipTitles},
    {"chkMinimizeOnLoseFocus", "Minimize On Lose Focus", "Check to minimize when switching to another application", &Config::MinimizeOnLoseFocus},
    {"chkAssociateCLPFiles", "Associate CLP Files", "Check to associate CLP files with Snaphold", &Config::AssociateClpFiles},
    {"chkAutoUpdate", "Auto update check", "Check to automatically check for updates", &Config::AutoUpdate},
};

const CheckOption loadingOptions[] = {
    {"chkStartOnBoot", "Start On Boot", "Check To Auto Run when Windows Starts", &Config::StartOnBoot},
    {"chkStartMinimized", "Start Minimized", "Check To Start Program Minimized", &Config::StartMinimized},
    {"chkShowSplashScreen", "Show Splash Screen", "Check to show the opening splash screen on program start", &Config::ShowSplashScreen},
    {"chkOpenLastListOnLoad", "Open Last List On Load", "Check to open the last used clip list when program starts", &Config::LoadLastClipOnStart},
    {"chkShowTipsAtStartUp", "Show Tips At Start Up", "Show helpful tips on program start", &Config::ShowTips},
};

const CheckOption savingOptions[] = {
    {"chkPromptToSaveChangesOnClose", "Prompt to Save Changes On Close", "Ask before closing or overwriting a changed clip list", &Config::PromptToSaveChangesOnClose},
    {"chkAutoSaveOnExit", "Auto Save On Close", "Automatically save changed clip list on exit.", &Config::AutoSaveOnClose},
    {"chkPeriodicAutoSave", "Periodic Auto Save", "Automatically save changed clip list on exit.", &Config::PeriodicAutoSave},
    {"chkAutoBackup", "Automatic Backups", "Keep daily and weekly backup archives of the clip lists", &Config::AutoBackup},
};

// Order matters here: the sound combo is inserted at layout index 2, right after Beep on Copy.
const CheckOption copyOptions[] = {
    {"chkMinimizeOnCopy", "Minimize on Copy", "Check to minimize once text has been copied", &Config::MinimizeOnCopy},
    {"chkBeepOnCopy", "Beep on Copy", "Check to beep when text is copied to clipboard", &Config::BeepOnCopy},
    {"chkIgnoreDuplicates", "Ignore Duplicates", "Check to prevent duplicate text from being stored ", &Config::IgnoreDuplicates},
    {"chkCopyFromBottom", "Copy From Bottom", "Check to place newly copied clips at the bottom of the clip list", &Config::CopyFromBottom},
};

// This single entry is not laid out by addChecks; its box is placed by hand in the hot keys grid.
// forEachCheck still loads and stores it, because check() finds it by name.
const CheckOption hotKeyOptions[] = {
    {"chkRowPasteFromCurrentRow", "Row Pasting From Current Row", "Check to allow row pasting", &Config::RowPaste},
};

// Walks all five tables, so every check box is loaded and stored exactly once, including the
// hidden one and the one placed by hand.
template <typename F>
void forEachCheck(F f)
{
    for (const CheckOption &o : programOptions) f(o);
    for (const CheckOption &o : loadingOptions) f(o);
    for (const CheckOption &o : savingOptions) f(o);
    for (const CheckOption &o : copyOptions) f(o);
    for (const CheckOption &o : hotKeyOptions) f(o);
}

// The position in this list is what RowPasteKey1 and RowPasteKey2 store. Index 0, the empty entry,
// means no key.
const char *const rowPasteKeys[] = {"", "Alt", "Ctrl", "Shift", "Win"};
// Item k of the toolbar list stands for bit k+1 of VisibleToolBarButtons. These ten captions fill
// items 0 to 9.
const char *const toolBarButtons[] = {"New Clip List", "Open Clip List", "Save To File", "Export Clip",
                                      "Open/Close Clip", "Insert Clip", "Delete Clip", "Options",
                                      "Stop/Start Archiving", "Set/Unset Append Mode"};

// The object names given here are how check() and findChild find widgets later. An empty hint
// leaves the tooltip unset.
template <typename W>
W *named(W *widget, const char *name, const char *hint = "")
{
    widget->setObjectName(QString::fromLatin1(name));
    if (*hint)
        widget->setToolTip(QString::fromUtf8(hint));
    return widget;
}

QGroupBox *group(QWidget *parent, const char *name, const char *caption)
{
    return named(new QGroupBox(QString::fromUtf8(caption), parent), name);
}

} // namespace

// createControls must run first, because createWindow fills the widgets it makes. The dialog is
// placed only after its layout and font are set.
OptionsDialog::OptionsDialog(ListWindow &window, std::function<void()> refreshLists, std::function<void()> applyOptions)
    : QDialog(window.dialogParent()), m_window(window), m_refreshLists(std::move(refreshLists)),
      m_applyOptions(std::move(applyOptions))
{
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(QStringLiteral("Snaphold Configuration Options"));
    createControls();
    createWindow();
    UseDialogFrame(this);
    CentreOnScreen(this, window.dialogParent());
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::createControls()
{
    // Each check box is parented to its group box and added in table order.
    auto addChecks = [this](QGroupBox *box, QVBoxLayout *layout, const auto &options) {
        for (const CheckOption &o : options)
            layout->addWidget(named(new QCheckBox(QString::fromUtf8(o.caption), box), o.name, o.hint));
    };

    auto *program = group(this, "gbProgramOptions", "Program Options");
    auto *programLayout = new QVBoxLayout(program);
    addChecks(program, programLayout, programOptions);
    // The box is only hidden; forEachCheck still loads and stores it.
    check("chkPromptToClearFile")->setVisible(false);

    auto *loading = group(this, "gbLoadingOptions", "Loading Options");
    auto *loadingLayout = new QVBoxLayout(loading);
    addChecks(loading, loadingLayout, loadingOptions);

    auto *saving = group(this, "gbSavingOptions", "Saving Options");
    auto *savingLayout = new QVBoxLayout(saving);
    addChecks(saving, savingLayout, savingOptions);
    auto *kept = new QHBoxLayout;
    // The spin boxes hold days to 1–366 and weeks to 0–520, so OK stores no value outside those
    // ranges.
    speAutoBackupDays = named(new QSpinBox(saving), "speAutoBackupDays", "How many daily archives are kept");
    speAutoBackupWeeks = named(new QSpinBox(saving), "speAutoBackupWeeks", "How many weekly archives are kept");
    speAutoBackupDays->setRange(1, 366);
    speAutoBackupWeeks->setRange(0, 520);
    kept->addWidget(named(new QLabel(QStringLiteral("Days"), saving), "lblAutoBackupDays"));
    kept->addWidget(speAutoBackupDays);
    kept->addWidget(named(new QLabel(QStringLiteral("Weeks"), saving), "lblAutoBackupWeeks"));
    kept->addWidget(speAutoBackupWeeks);
    kept->addStretch();
    savingLayout->addLayout(kept);
    // toggled fires only when the state changes, so refreshOptions also sets the enabled state
    // directly.
    connect(check("chkAutoBackup"), &QCheckBox::toggled, this, [this](bool on) {
        speAutoBackupDays->setEnabled(on);
        speAutoBackupWeeks->setEnabled(on);
    });

    auto *copy = group(this, "gbCopyOptions", "Copy Options");
    auto *copyLayout = new QVBoxLayout(copy);
    addChecks(copy, copyLayout, copyOptions);
    cboCopySound = named(new QComboBox(copy), "cboCopySound");
    // The combo is editable but uses NoInsert, so typed text is never added to the list.
    // currentText, which OK stores as CopySound, may still be typed text.
    cboCopySound->setEditable(true);
    cboCopySound->setInsertPolicy(QComboBox::NoInsert);
    copyLayout->insertWidget(2, cboCopySound);
    connect(check("chkBeepOnCopy"), &QCheckBox::toggled, this, &OptionsDialog::chkBeepOnCopyClick);
    // activated fires only for a choice made by the user, not for setCurrentIndex in
    // refreshOptions, so loading the options plays no sound.
    connect(cboCopySound, &QComboBox::activated, this, &OptionsDialog::cboCopySoundSelect);

    auto *hotKeys = group(this, "gbHotKeys", "Hot Keys");
    auto *hotKeyLayout = new QGridLayout(hotKeys);
    edtRestoreHotKey = named(new QLineEdit(hotKeys), "edtRestoreHotKey", "Restore hot key");
    edtSeriesPasteHotKey = named(new QLineEdit(hotKeys), "edtSeriesPasteHotKey", "Series paste hotkey");
    // Each field holds one character. On OK, HotkeyCharacter upper-cases a to z and falls back to
    // a default when the field is empty.
    for (QLineEdit *edit : {edtRestoreHotKey, edtSeriesPasteHotKey}) {
        edit->setMaxLength(1);
        edit->setMaximumWidth(40);
    }
    hotKeyLayout->addWidget(named(new QLabel(QStringLiteral("Restore - [Shift]+[Ctrl]"), hotKeys), "lblRestore"), 0, 0, 1, 4);
    hotKeyLayout->addWidget(edtRestoreHotKey, 0, 4);
    hotKeyLayout->addWidget(named(new QLabel(QStringLiteral("Series Paste - [Shift]+[Ctrl]"), hotKeys), "lblSeriesPaste"), 1, 0, 1, 4);
    hotKeyLayout->addWidget(edtSeriesPasteHotKey, 1, 4);
    cboRowPasteKey1 = named(new QComboBox(hotKeys), "cboRowPasteKey1");
    cboRowPasteKey2 = named(new QComboBox(hotKeys), "cboRowPasteKey2");
    // Both combos get the same items in the same order, so OK can compare their indexes directly.
    for (QComboBox *box : {cboRowPasteKey1, cboRowPasteKey2}) {
        for (const char *key : rowPasteKeys)
            box->addItem(QString::fromLatin1(key));
    }
    hotKeyLayout->addWidget(named(new QLabel(QStringLiteral("Row Pasting -"), hotKeys), "Label1"), 2, 0);
    hotKeyLayout->addWidget(cboRowPasteKey1, 2, 1);
    hotKeyLayout->addWidget(named(new QLabel(QStringLiteral("+"), hotKeys), "Label2"), 2, 2);
    hotKeyLayout->addWidget(cboRowPasteKey2, 2, 3);
    hotKeyLayout->addWidget(named(new QLabel(QStringLiteral("+ 0-9"), hotKeys), "Label3"), 2, 4);
    hotKeyLayout->addWidget(named(new QCheckBox(QString::fromUtf8(hotKeyOptions[0].caption), hotKeys),
                                  hotKeyOptions[0].name, hotKeyOptions[0].hint),
                            3, 0, 1, 5);
    hotKeyLayout->addWidget(named(new QLabel(QStringLiteral("Paste Menu"), hotKeys), "lblPasteMenu"), 4, 0, 1, 2);
    edtPasteMenuHotKey = named(new QLineEdit(hotKeys), "edtPasteMenuHotKey", "Paste menu hotkey, such as Ctrl+Alt+V");
    hotKeyLayout->addWidget(edtPasteMenuHotKey, 4, 2, 1, 3);
    // The note appears only when the session binds hotkeys through the desktop's own settings.
    if (SessionType::HotkeysBoundByDesktop()) {
        auto *bound = named(new QLabel(QStringLiteral("On this desktop the hotkeys are bound in the desktop's shortcut "
                                                      "settings to \"snaphold --paste-row N\", \"snaphold "
                                                      "--series-paste\" and \"snaphold --restore\"."),
                                       hotKeys),
                            "lblDesktopHotkeys");
        bound->setWordWrap(true);
        hotKeyLayout->addWidget(bound, 5, 0, 1, 5);
    }

    auto *rows = group(this, "gbRows", "Rows");
    auto *rowsLayout = new QHBoxLayout(rows);
    edtRows = named(new QLineEdit(rows), "edtRows", "Number of rows to show in clip list");
    auto *upDown = named(new QWidget(rows), "UpDown1");
    auto *upDownLayout = new QVBoxLayout(upDown);
    upDownLayout->setContentsMargins(0, 0, 0, 0);
    upDownLayout->setSpacing(0);
    // Adds one up arrow and one down arrow. Each click parses the field and writes back the value
    // moved by step and clamped: "12" becomes "13" on up, and a value already at MaxClipRows
    // stays. Text that does not parse is left as it is.
    for (int step : {1, -1}) {
        auto *arrow = new QToolButton(upDown);
        arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setAutoRepeat(true);
        arrow->setFixedHeight(12);
        upDownLayout->addWidget(arrow);
        connect(arrow, &QToolButton::clicked, this, [this, step] {
            if (const std::optional<int> value = ParseRowsText(edtRows->text()))
                edtRows->setText(QString::number(std::clamp(*value + step, MinClipRows, MaxClipRows)));
        });
    }
    rowsLayout->addWidget(edtRows);
    rowsLayout->addWidget(upDown);

    auto *fonts = group(this, "gbFonts", "Font");
    auto *fontLayout = new QHBoxLayout(fonts);
    edtFont = named(new QLineEdit(fonts), "edtFont", "Clip list font");
    // The field is read-only: the font changes only through the font dialog and is held in m_font
    // until OK.
    edtFont->setReadOnly(true);
    auto *btnFont = named(new QPushButton(QStringLiteral("A"), fonts), "btnFont", "Change Font");
    btnFont->setAutoDefault(false);
    // The width comes from the width of "...", which matches the browse button beside the default
    // file.
    btnFont->setFixedWidth(btnFont->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    connect(btnFont, &QPushButton::clicked, this, &OptionsDialog::btnFontClick);
    fontLayout->addWidget(edtFont);
    fontLayout->addWidget(btnFont);

    auto *defaultFile = group(this, "gbDefaultFile", "Default File");
    auto *defaultFileLayout = new QHBoxLayout(defaultFile);
    cedtDefaultFile = named(new QLineEdit(defaultFile), "cedtDefaultFile", "File to load on program start");
    auto *btnBrowse = named(new QPushButton(QStringLiteral("..."), defaultFile), "btnBrowse", "Select clip list file");
    btnBrowse->setAutoDefault(false);
    btnBrowse->setFixedWidth(btnBrowse->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    connect(btnBrowse, &QPushButton::clicked, this, &OptionsDialog::btnBrowseClick);
    defaultFileLayout->addWidget(cedtDefaultFile);
    defaultFileLayout->addWidget(btnBrowse);

    auto *clipFolder = group(this, "cpClipFolderLocation", "Clip Folder Location");
    auto *clipFolderLayout = new QHBoxLayout(clipFolder);
    edtClipFolderLocation = named(new QLineEdit(clipFolder), "edtClipFolderLocation", "Location of clip file folder");
    auto *folderBrowse = new QToolButton(clipFolder);
    folderBrowse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    connect(folderBrowse, &QToolButton::clicked, this, [this] {
        // A chosen folder gets a trailing separator, the form OK compares and stores. Cancelling
        // leaves the field unchanged.
        const QString folder = QFileDialog::getExistingDirectory(this, LocalizeText(QStringLiteral("Select Directory")),
                                                                 edtClipFolderLocation->text());
        if (!folder.isEmpty())
            edtClipFolderLocation->setText(IncludeTrailingSeparator(folder));
    });
    clipFolderLayout->addWidget(edtClipFolderLocation);
    clipFolderLayout->addWidget(folderBrowse);

    // Item index 0 is Up and 1 is Down; OK stores the index as PowerPaste.
    rgPowerPaste = named(new RadioGroup(QStringLiteral("Power Paste"), this), "rgPowerPaste");
    rgPowerPaste->setColumns(2);
    rgPowerPaste->setItems({QStringLiteral("Up"), QStringLiteral("Down")});

    auto *toolbarButtons = group(this, "gbVisibleToolbarButtons", "Visible Toolbar Buttons");
    auto *toolbarLayout = new QVBoxLayout(toolbarButtons);
    clbVisibleToolBarButtons = named(new QListWidget(toolbarButtons), "clbVisibleToolBarButtons");
    for (const char *caption : toolBarButtons) {
        auto *item = new QListWidgetItem(QString::fromUtf8(caption), clbVisibleToolBarButtons);
        // Each item starts unticked, and refreshOptions only ever ticks items.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Tall enough for every button without scrolling.
    clbVisibleToolBarButtons->setMinimumHeight(clbVisibleToolBarButtons->sizeHintForRow(0) * 10 + 8);
    clbVisibleToolBarButtons->setMinimumWidth(220);
    toolbarLayout->addWidget(clbVisibleToolBarButtons);

    auto *bitbtnOK = named(new QPushButton(QStringLiteral("OK"), this), "bitbtnOK", "Save Changes");
    auto *bitbtnCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "bitbtnCancel", "Don't Save Changes");
    auto *btnHelp = named(new QPushButton(QStringLiteral("Help"), this), "btnHelp", "Don't Save Changes");
    bitbtnOK->setDefault(true);  // Enter is OK; Escape rejects the dialog, as Cancel does
    bitbtnCancel->setAutoDefault(false);
    btnHelp->setAutoDefault(false);
    connect(bitbtnOK, &QPushButton::clicked, this, &OptionsDialog::bitbtnOKClick);
    connect(bitbtnCancel, &QPushButton::clicked, this, &OptionsDialog::bitbtnCancelClick);
    connect(btnHelp, &QPushButton::clicked, this, &OptionsDialog::btnHelpClick);

    // Three columns of group boxes sit above one row of buttons that spans all three.
    auto *grid = new QGridLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(program);
    left->addWidget(loading);
    left->addStretch();
    auto *middle = new QVBoxLayout;
    middle->addWidget(saving);
    middle->addWidget(copy);
    middle->addWidget(hotKeys);
    middle->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(rows);
    right->addWidget(fonts);
    right->addWidget(defaultFile);
    right->addWidget(clipFolder);
    right->addWidget(rgPowerPaste);
    right->addWidget(toolbarButtons);
    grid->addLayout(left, 0, 0);
    grid->addLayout(middle, 0, 1);
    grid->addLayout(right, 0, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bitbtnOK);
    buttons->addWidget(bitbtnCancel);
    buttons->addWidget(btnHelp);
    grid->addLayout(buttons, 1, 0, 1, 3);

    // The desktop's own font dialog has no Apply button; ours adds one.
    FontDialog1 = new QFontDialog(this);
    FontDialog1->setObjectName(QStringLiteral("FontDialog1"));
    // The built-in dialog is required so that its QDialogButtonBox child exists for findChild
    // below. Without that box, no Apply button is added.
    FontDialog1->setOption(QFontDialog::DontUseNativeDialog);
    UseDialogFrame(FontDialog1);
    if (auto *box = FontDialog1->findChild<QDialogButtonBox *>()) {
        QPushButton *apply = box->addButton(QDialogButtonBox::Apply);
        // Apply previews the font on this dialog only. m_font and Config stay unchanged until OK
        // in the font dialog and then OK here.
        connect(apply, &QPushButton::clicked, this, [this] { FontDialog1Apply(FontDialog1->currentFont()); });
    }
}

// Looks up a check box by object name. The name must be one given in createControls, because
// checked and setChecked use the result directly.
QCheckBox *OptionsDialog::check(const char *name) const
{
    return findChild<QCheckBox *>(QString::fromLatin1(name));
}

bool OptionsDialog::checked(const char *name) const
{
    return check(name)->isChecked();
}

void OptionsDialog::setChecked(const char *name, bool on)
{
    check(name)->setChecked(on);
}

// Shows a modal warning over this dialog. Each validation failure in OK shows one before returning
// without storing anything.
void OptionsDialog::warn(const QString &text)
{
    AppMessageBox(text, QMessageBox::Warning, QMessageBox::Ok, this);
}

void OptionsDialog::createWindow()
{
    const Config &config = *AppConfig;
    const QString languageFile = LanguageFilePath(AppFolder, config.Language);
    // Translation applies only for a language other than English whose file exists; otherwise the
    // built-in captions stay.
    if (config.Language != QLatin1String("English") && QFileInfo(languageFile).isFile()) {
        AppLocalizer->LanguageFile = languageFile;
        AppLocalizer->TranslateForm(this);
    }
    // The sound list is filled before refreshOptions, so the stored sound can be found in it.
    QStringList sounds;
    GetSoundAliases(sounds);
    cboCopySound->clear();
    cboCopySound->addItems(sounds);
    refreshOptions();
    // The dialog itself is drawn in the clip list font.
    setFont(config.Font.drawable());
}

void OptionsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    windowShown();
}

// This runs on every show, so the controls reflect Config even if it changed after construction.
void OptionsDialog::windowShown()
{
    activateWindow();
    raise();
    refreshOptions();
}

void OptionsDialog::refreshOptions()
{
    const Config &config = *AppConfig;
    forEachCheck([&](const CheckOption &o) { setChecked(o.name, config.*o.field); });
    // Only an exact match is accepted. A stored sound that is not listed leaves index -1 and an
    // empty edit text, so OK would store an empty CopySound unless one is chosen.
    cboCopySound->setCurrentIndex(cboCopySound->findText(config.CopySound, Qt::MatchExactly));
    if (cboCopySound->currentIndex() < 0)
        cboCopySound->setEditText(QString());
    // Setting a box to the state it already has emits no toggled signal, so the sound combo's
    // enabled state is synced here.
    chkBeepOnCopyClick();

    edtRows->setText(QString::number(config.ClipRows));
    // m_font is the working font for this run of the dialog; Cancel simply drops it.
    m_font = config.Font;
    edtFont->setText(m_font.drawable().family());  // the font in use, not a stored one that is missing
    FontDialog1->setCurrentFont(offeredFont(m_font.drawable()));
    cedtDefaultFile->setText(config.DefaultClipFile);
    edtClipFolderLocation->setText(config.ClipFolderLocation);

    edtRestoreHotKey->setText(QString(config.cRestoreHotKey));
    edtSeriesPasteHotKey->setText(QString(config.cSeriesPasteHotKey));
    // A stored index beyond the list selects nothing, and OK then stores 0 for it.
    cboRowPasteKey1->setCurrentIndex(config.RowPasteKey1 < cboRowPasteKey1->count() ? config.RowPasteKey1 : -1);
    cboRowPasteKey2->setCurrentIndex(config.RowPasteKey2 < cboRowPasteKey2->count() ? config.RowPasteKey2 : -1);
    rgPowerPaste->setItemIndex(config.PowerPaste);
    edtPasteMenuHotKey->setText(shownHotkeyText(config.PasteMenuHotKey));
    speAutoBackupDays->setValue(config.AutoBackupDays);
    speAutoBackupWeeks->setValue(config.AutoBackupWeeks);
    // Set directly, since setChecked above emits no toggled when the tick is unchanged.
    speAutoBackupDays->setEnabled(config.AutoBackup);
    speAutoBackupWeeks->setEnabled(config.AutoBackup);

    // Decoded from the last item down; items are only ever ticked here.
    quint32 v = config.VisibleToolBarButtons;
    // Example: 6 has bits 2 and 1 set. At n=2, 6 >= 4 ticks item 1 and leaves 2; at n=1, 2 >= 2
    // ticks item 0. Bit 0 is never read, and n stays below 16 so the shift fits.
    for (int n = clbVisibleToolBarButtons->count(); n >= 1; --n) {
        if (n < 16 && v >= (1u << n)) {
            clbVisibleToolBarButtons->item(n - 1)->setCheckState(Qt::Checked);
            v -= 1u << n;
        }
    }
}

// Validation runs in this order and stops at the first failure, after focusing the field at fault.
// Nothing in Config changes until every check passes.
void OptionsDialog::bitbtnOKClick()
{
    Config &config = *AppConfig;

    const std::optional<int> rows = ParseRowsText(edtRows->text());
    if (!rows) {
        warn(edtRows->text() + QLatin1Char(' ') + LocalizeText(QStringLiteral("is not a valid number of rows.")));
        edtRows->setFocus();
        edtRows->selectAll();
        return;
    }
    // The folder must already exist; OK does not create it.
    if (!QFileInfo(edtClipFolderLocation->text()).isDir()) {
        warn(edtClipFolderLocation->text() + QLatin1Char(' ')
             + LocalizeText(QStringLiteral("is not a valid clip folder location.")));
        edtClipFolderLocation->setFocus();
        edtClipFolderLocation->selectAll();
        return;
    }
    // Equal indexes are refused only when a real key is chosen. Two empty entries (index 0) pass,
    // and so do two unselected boxes (-1).
    if (cboRowPasteKey1->currentIndex() == cboRowPasteKey2->currentIndex() && cboRowPasteKey1->currentIndex() > 0) {
        warn(LocalizeText(QStringLiteral("The Row Paste hotkeys must be different.")));
        cboRowPasteKey1->setFocus();
        return;
    }
    const std::optional<HotkeyChord> pasteMenu = typedHotkey(edtPasteMenuHotKey->text());
    if (!pasteMenu) {
        warn(LocalizeText(QStringLiteral("The Paste Menu hotkey is modifier keys and a letter or digit, such as Ctrl+Alt+V.")));
        edtPasteMenuHotKey->setFocus();
        edtPasteMenuHotKey->selectAll();
        return;
    }
    // This compares against the old Config values, so it must run before any of them is
    // overwritten below. The warning does not stop OK.
    if (FirstChars(edtRestoreHotKey->text(), 1) != QString(config.cRestoreHotKey)
        || FirstChars(edtSeriesPasteHotKey->text(), 1) != QString(config.cSeriesPasteHotKey)
        || HotkeyText(*pasteMenu) != config.PasteMenuHotKey
        || cboRowPasteKey1->currentIndex() != config.RowPasteKey1
        || cboRowPasteKey2->currentIndex() != config.RowPasteKey2)
        warn(LocalizeText(QStringLiteral("Hotkeys will be reassigned on next program start.")));

    // An empty field falls back to M for restore and V for series paste; 'q' is stored as 'Q'.
    config.cRestoreHotKey = HotkeyCharacter(edtRestoreHotKey->text(), QLatin1Char('M'));
    config.cSeriesPasteHotKey = HotkeyCharacter(edtSeriesPasteHotKey->text(), QLatin1Char('V'));
    // An unselected combo (-1) is stored as 0, the empty entry.
    config.RowPasteKey1 = quint16(std::max(0, cboRowPasteKey1->currentIndex()));
    config.RowPasteKey2 = quint16(std::max(0, cboRowPasteKey2->currentIndex()));
    config.PasteMenuHotKey = HotkeyText(*pasteMenu);
    config.AutoBackupDays = speAutoBackupDays->value();
    config.AutoBackupWeeks = speAutoBackupWeeks->value();
    // The tick is read first and skipped in the walk, so Config still holds the old value for the
    // comparison below. The association is changed only when the tick changed.
    const bool associate = checked("chkAssociateCLPFiles");
    forEachCheck([&](const CheckOption &o) {
        if (o.field != &Config::AssociateClpFiles)
            config.*o.field = checked(o.name);
    });
    config.CopySound = cboCopySound->currentText();

    if (associate != config.AssociateClpFiles)
        AssociateFile(QStringLiteral("Snaphold"), associate);
    config.AssociateClpFiles = associate;

    // Unlike the association, the startup shortcut is created or deleted on every OK to match the
    // tick.
    if (config.StartOnBoot)
        CreateStartupShortcut(QStringLiteral("Snaphold"), QCoreApplication::applicationFilePath());
    else
        DeleteStartupShortcut(QStringLiteral("Snaphold"));

    config.DefaultClipFile = cedtDefaultFile->text();

    // The folder is normalised with a trailing separator and written back to the field.
    const QString folder = IncludeTrailingSeparator(edtClipFolderLocation->text());
    edtClipFolderLocation->setText(folder);
    // The comparison ignores case, so a change of letter case alone is not treated as a move.
    if (folder.compare(config.ClipFolderLocation, Qt::CaseInsensitive) != 0) {
        // Only the .clp files of the old folder are moved, and only if the user agrees. Declining
        // still switches the setting to the new folder.
        if (ConfirmBox(LocalizeText(QStringLiteral("Move all clips to new folder?")), this)) {
            MoveFiles(config.ClipFolderLocation + QStringLiteral("*.clp"), folder);
            // The open list follows its file, so that the next save writes
            // it in its new place rather than creating it again in the old.
            const QString list = PathAfterFolderMove(config.LastUsedClipFile, config.ClipFolderLocation, folder);
            // The status bar shows the list's path only when PathAfterFolderMove returned a
            // different one.
            if (list != config.LastUsedClipFile) {
                config.LastUsedClipFile = list;
                m_window.showStatus(list);
            }
        }
        config.ClipFolderLocation = folder;
        // This runs after ClipFolderLocation is updated, so the Lists menu is read from the new
        // folder.
        m_refreshLists();
    }

    // The count is stored as parsed; OptionsCommand then fits the list to it after the dialog
    // closes.
    config.ClipRows = *rows;
    config.Font = m_font;
    // An unselected radio group (-1) is stored as 0, Up.
    config.PowerPaste = quint16(std::max(0, rgPowerPaste->itemIndex()));
    QList<bool> ticked;
    for (int k = 0; k < clbVisibleToolBarButtons->count(); ++k)
        ticked << (clbVisibleToolBarButtons->item(k)->checkState() == Qt::Checked);
    // Ticks map to bits through ToolBarMaskFromTicks, the reverse of the decoding in
    // refreshOptions.
    config.VisibleToolBarButtons = ToolBarMaskFromTicks(ticked);

    QString error;
    // A failed save is reported in the window's status bar. The dialog still applies the options
    // and closes, with Config already changed in memory.
    if (!config.SaveOptions(&error))
        m_window.showStatus(error);
    m_applyOptions();
    accept();
}

void OptionsDialog::bitbtnCancelClick()
{
    // Nothing is written, and the working font and all edits go with the dialog.
    reject();
}

void OptionsDialog::btnFontClick()
{
    // The font dialog is reset to m_font each time, since an earlier Apply or a cancelled choice
    // may have left it elsewhere. An accepted choice updates m_font, and the field is refreshed
    // either way.
    FontDialog1->setCurrentFont(offeredFont(m_font.drawable()));
    CentreOverWindow(FontDialog1, this);
    if (FontDialog1->exec() == QDialog::Accepted)
        m_font.assign(FontDialog1->selectedFont());
    edtFont->setText(m_font.drawable().family());
}

void OptionsDialog::FontDialog1Apply(const QFont &font)
{
    // An empty family is ignored, so the dialog keeps its font.
    if (!font.family().isEmpty())
        setFont(font);
}

void OptionsDialog::btnBrowseClick()
{
    // The title is the group box's caption, which is translated when a language file was applied.
    // The dialog starts in the clip folder.
    const QString fileName = OpenFileDialog(this, findChild<QGroupBox *>(QStringLiteral("gbDefaultFile"))->title(),
                                            AppConfig->ClipFolderLocation,
                                            LocalizeText(QStringLiteral("Snaphold Files")) + QStringLiteral(" (*.clp)"));
    // Cancelling keeps the current default file.
    if (!fileName.isEmpty())
        cedtDefaultFile->setText(fileName);
}

void OptionsDialog::btnHelpClick()
{
    // The options page of the help; the button then closes the dialog like
    // Cancel.
    ShowHelpTopic(120);
    reject();
}

void OptionsDialog::cboCopySoundSelect(int index)
{
    // A negative index brings a warning instead of a sound.
    if (index < 0)
        warn(LocalizeText(QStringLiteral("Select a sound alias from the list...")));
    else
        PlayEventSound(cboCopySound->itemText(index));
}

void OptionsDialog::chkBeepOnCopyClick()
{
    // The sound choice is enabled only while Beep on Copy is ticked.
    cboCopySound->setEnabled(checked("chkBeepOnCopy"));
}

void OptionsDialog::AssociateFile(const QString &fileTypeName, bool on)
{
    // Passes the running program's path along with the file type name and the tick.
    AssociateClpFiles(fileTypeName, on, QCoreApplication::applicationFilePath());
}
