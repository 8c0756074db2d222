/*
 * Drives the options dialog the way a user does and then checks what it left behind: fields of the
 * live Config, lines of the user settings file, the window's widgets, and files on disk such as
 * the autostart entry and the MIME registrations. Every test goes through runOptions. It posts a
 * zero-delay callback and then opens Options from the main window; the callback runs while the
 * dialog is shown, hands it to the test's lambda, and cancels it if the lambda left it open.
 * Message boxes go through MessageBoxSeam: tests queue the answer before the press that should
 * raise a box, then read the box's text. File pickers go through FileDialogSeam in the same way.
 */
#include "AppFixture.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "core/i18n/Localizer.h"
#include "core/i18n/ToolkitTranslation.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/IniFile.h"
#include "core/shell/FileAssociation.h"
#include "core/shell/MessageBoxes.h"
#include "core/shell/RadioGroup.h"
#include "document/ClipGrid.h"
#include "document/ClipGridModel.h"
#include "features/help/HelpWindow.h"
#include "features/options/OptionsCommand.h"
#include "features/options/OptionsDialog.h"
#include "storage/ClipRecord.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>

// The options dialog driven as a user drives it: open it from the main
// window, set its controls, press OK (or Enter, Cancel, Escape), then look
// at the settings, the settings file and the files written on disk.
class TestConfigDialog : public QObject
{
    Q_OBJECT
private slots:
    // Order matters: the fixture comes first, AppFolder is taken from its folder, and the main
    // window is built last, once both exist.
    void init();
    // Tears down in reverse order: the window, then AppFolder, then the fixture and its config.
    void cleanup();
    // Each *_data slot supplies the rows for the slot of the same name without the suffix; QtTest
    // runs that slot once per row.
    void refusedInputKeepsTheDialogOpen_data();
    void refusedInputKeepsTheDialogOpen();
    void hotkeyCharacters_data();
    void hotkeyCharacters();
    void pasteMenuKeyAndBackupOptions();
    void everyOptionSurvivesARestart();
    void onlyTheFontChanged();
    void missingStoredFontFallsBackUntilOneIsPicked();
    void cancelChangesNothing();
    void rowsShrinkAndGrow();
    void newClipFolder_data();
    void newClipFolder();
    void soundOutsideTheList();
    void startOnBootEntry();
    void associationLeavesForeignClaims();
    void onlyOptionsButtonByEnter();
    void dialogInGerman();

private:
    using Act = std::function<void(OptionsDialog &)>;
    // Opens Options from the menu and runs act on the shown dialog; a
    // dialog that act leaves open is cancelled.
    void runOptions(const Act &act);
    // Replaces the edit's whole text. Select-all plus Backspace empties it, then each character is
    // sent as a key click carrying that text, so full-width digits or "ä" arrive as typed text.
    static void type(QLineEdit *edit, const QString &text);
    // Finds the push button by object name among the dialog's children and left-clicks it, so the
    // button's own click handling runs.
    static void press(OptionsDialog &dialog, const char *button);
    // Sets the named check box to on and verifies the result; if it already has that state,
    // nothing is touched.
    static void tick(OptionsDialog &dialog, const char *box, bool on);
    // Makes the last message box text a marker, so that a test can tell
    // whether the dialog showed a box.
    static void markMessages();
    // The settings file as UTF-8 text; tests look for whole "Key=value\n" lines in it.
    QString iniText() const { return QString::fromUtf8(readAll(m_app->config.UserIniFile)); }

    // Holds the config the dialog edits; it is rebuilt for every test function.
    std::unique_ptr<AppFixture> m_app;
    // Rebuilt once more inside missingStoredFontFallsBackUntilOneIsPicked so that the window reads
    // a changed config.
    std::unique_ptr<MainWindow> m_form;
};

namespace {

// The text markMessages shows. If MessageBoxSeam::lastText() still equals it after OK, the dialog
// raised no box of its own.
const QString Marker = QStringLiteral("(no box)");

// Root of the user's MIME database; the association test writes a foreign package under it and
// reads the generated globs2.
QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// The desktop entry the Start on Boot option writes and removes, under the user's autostart
// folder.
QString autostartEntry()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart/Snaphold.desktop";
}

} // namespace

void TestConfigDialog::init()
{
    m_app = std::make_unique<AppFixture>();
    AppFolder = m_app->appFolder.path() + "/";
    m_form = std::make_unique<MainWindow>();
}

void TestConfigDialog::cleanup()
{
    m_form.reset();
    AppFolder.clear();
    m_app.reset();
}

// The callback is posted before showOptions is called. It can only fire once an event loop runs,
// and the dialog's own loop is the only one while it is shown.
void TestConfigDialog::runOptions(const Act &act)
{
    // Stays false if the callback found no visible dialog; the QVERIFY after showOptions then
    // fails the test.
    bool ran = false;
    QTimer::singleShot(0, m_form.get(), [&] {
        auto *dialog = m_form->findChild<OptionsDialog *>();
        // A dialog that already closed, or was never made, is left alone, and act does not run.
        if (!dialog || !dialog->isVisible())
            return;
        ran = true;
        act(*dialog);
        // Covers lambdas that only inspect or that expect a refusal; rejecting ends the dialog's
        // loop so that showOptions returns.
        if (dialog->isVisible())
            dialog->reject();
    });
    // Returns only after the dialog has closed.
    m_form->features().options->showOptions();
    QVERIFY(ran);
    // The dialog must be destroyed once it closes; a leftover child would make the next runOptions
    // find the old dialog.
    QVERIFY(!m_form->findChild<OptionsDialog *>());  // released after use
}

void TestConfigDialog::type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Key_unknown with the character as text bypasses key-code mapping, so any Unicode character
    // reaches the edit.
    for (QChar c : text)  // as typed, any character
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void TestConfigDialog::press(OptionsDialog &dialog, const char *button)
{
    QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);
}

void TestConfigDialog::tick(OptionsDialog &dialog, const char *box, bool on)
{
    auto *check = dialog.findChild<QCheckBox *>(box);
    QVERIFY2(check, box);
    // Clicks only on a change, since a click would otherwise flip a box that is already right.
    if (check->isChecked() != on) {
        // Hidden boxes cannot take a mouse click, so they are set directly. Visible ones are
        // clicked near their left edge at mid-height, so the box's own toggled handling runs.
        if (check->isVisible())
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
        else
            check->setChecked(on);  // the never-shown box
    }
    // Fails if the click missed, for example when it landed outside the indicator.
    QCOMPARE(check->isChecked(), on);
}

void TestConfigDialog::markMessages()
{
    // Queues Ok for the marker box itself, so showing it does not wait for input.
    MessageBoxSeam::setNextAnswer(QMessageBox::Ok);
    AppMessageBox(Marker, QMessageBox::Information);
}

// Every row must make OK refuse the input with the given message; key1 and key2 are combo indices
// for the two Row Paste modifiers.
void TestConfigDialog::refusedInputKeepsTheDialogOpen_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("folder");  // "" keeps the folder
    QTest::addColumn<int>("key1");
    QTest::addColumn<int>("key2");
    QTest::addColumn<QString>("message");

    // Letters after digits are refused, not read as 12.
    QTest::newRow("rows 12a") << "12a" << "" << 2 << 3 << "12a is not a valid number of rows.";
    // An empty field is refused; the message then starts with a space, since the text is empty.
    QTest::newRow("empty rows") << "" << "" << 2 << 3 << " is not a valid number of rows.";
    // Full-width digits are refused even though Unicode counts them as digits.
    QTest::newRow("rows in other digits") << "１２" << "" << 2 << 3 << "１２ is not a valid number of rows.";
    // 99999999999 is greater than 2147483647, so it cannot fit a 32-bit int and is refused rather
    // than wrapped.
    QTest::newRow("rows beyond 32 bits") << "99999999999" << "" << 2 << 3
                                         << "99999999999 is not a valid number of rows.";
    // A clip folder that does not exist is refused.
    QTest::newRow("missing folder") << "25" << "/no/such/folder" << 2 << 3
                                    << "/no/such/folder is not a valid clip folder location.";
    // Both modifiers at index 2 are refused; rows 2 and 3 elsewhere are the accepted pair.
    QTest::newRow("both modifiers Ctrl") << "25" << "" << 2 << 2 << "The Row Paste hotkeys must be different.";
}

// AlwaysOnTop is ticked first as an innocent change, so the end checks show that a refused OK
// followed by Cancel stores nothing at all.
void TestConfigDialog::refusedInputKeepsTheDialogOpen()
{
    QFETCH(QString, rows);
    QFETCH(QString, folder);
    QFETCH(int, key1);
    QFETCH(int, key2);
    QFETCH(QString, message);

    runOptions([&](OptionsDialog &dialog) {
        tick(dialog, "chkAlwaysOnTop", true);
        type(dialog.findChild<QLineEdit *>("edtRows"), rows);
        if (!folder.isEmpty())
            type(dialog.findChild<QLineEdit *>("edtClipFolderLocation"), folder);
        dialog.findChild<QComboBox *>("cboRowPasteKey1")->setCurrentIndex(key1);
        dialog.findChild<QComboBox *>("cboRowPasteKey2")->setCurrentIndex(key2);
        // Queued before the press, because the refusal box is shown from inside the OK click.
        MessageBoxSeam::setNextAnswer(QMessageBox::Ok);
        press(dialog, "bitbtnOK");
        QCOMPARE(MessageBoxSeam::lastText(), message);
        // A refused OK leaves the dialog open, so the user can fix the field.
        QVERIFY(dialog.isVisible());
        press(dialog, "bitbtnCancel");
    });
    // No settings file was written, and both the ticked box and the rows (25) keep their old
    // values.
    QVERIFY(!QFile::exists(m_app->config.UserIniFile));
    QVERIFY(!m_app->config.AlwaysOnTop);
    QCOMPARE(m_app->config.ClipRows, 25);
}

// The notice column says whether OK should show the hotkey notice; the stored columns are what
// Config holds afterwards.
void TestConfigDialog::hotkeyCharacters_data()
{
    QTest::addColumn<QString>("restore");
    QTest::addColumn<QString>("series");
    QTest::addColumn<int>("key1");
    QTest::addColumn<int>("key2");
    QTest::addColumn<bool>("notice");
    QTest::addColumn<QString>("storedRestore");
    QTest::addColumn<QString>("storedSeries");

    // Same letters and modifiers as before: no notice.
    QTest::newRow("unchanged") << "R" << "P" << 2 << 3 << false << "R" << "P";
    // A lower-case letter is stored upper-cased, and the change raises the notice.
    QTest::newRow("lower-case restore") << "r" << "P" << 2 << 3 << true << "R" << "P";
    // Emptied edits fall back to M and V.
    QTest::newRow("empty edits") << "" << "" << 2 << 3 << true << "M" << "V";
    // Only a-z is upper-cased: "ä" stays as typed, and a digit is accepted.
    QTest::newRow("only a-z upper-cased") << "ä" << "5" << 2 << 3 << true << "ä" << "5";
    // Both modifiers at index 0 pass the check; only two equal real modifiers are refused.
    QTest::newRow("both modifiers empty") << "R" << "P" << 0 << 0 << true << "R" << "P";
}

// The dialog must close on OK in every row; the ini check shows which restore letter was written.
void TestConfigDialog::hotkeyCharacters()
{
    QFETCH(QString, restore);
    QFETCH(QString, series);
    QFETCH(int, key1);
    QFETCH(int, key2);
    QFETCH(bool, notice);
    QFETCH(QString, storedRestore);
    QFETCH(QString, storedSeries);

    runOptions([&](OptionsDialog &dialog) {
        type(dialog.findChild<QLineEdit *>("edtRestoreHotKey"), restore);
        type(dialog.findChild<QLineEdit *>("edtSeriesPasteHotKey"), series);
        dialog.findChild<QComboBox *>("cboRowPasteKey1")->setCurrentIndex(key1);
        dialog.findChild<QComboBox *>("cboRowPasteKey2")->setCurrentIndex(key2);
        // The marker goes up first, and the Ok answer is queued only when a notice is expected. A
        // notice that should not appear would then find no queued answer, and lastText would no
        // longer be the marker.
        markMessages();
        if (notice)
            MessageBoxSeam::setNextAnswer(QMessageBox::Ok);
        press(dialog, "bitbtnOK");
        QVERIFY(!dialog.isVisible());
    });
    // Either the notice or the untouched marker, depending on the row.
    QCOMPARE(MessageBoxSeam::lastText(), notice ? "Hotkeys will be reassigned on next program start." : Marker);
    QCOMPARE(QString(m_app->config.cRestoreHotKey), storedRestore);
    QCOMPARE(QString(m_app->config.cSeriesPasteHotKey), storedSeries);
    QCOMPARE(int(m_app->config.RowPasteKey1), key1);
    QCOMPARE(int(m_app->config.RowPasteKey2), key2);
    QVERIFY(iniText().contains("RestoreHK=" + storedRestore + "\n"));
}

// Three runs: a refused key, an accepted key saved with backup options, and a German run.
void TestConfigDialog::pasteMenuKeyAndBackupOptions()
{
    // A key that is not modifiers and a letter or digit is refused.
    runOptions([&](OptionsDialog &dialog) {
        QCOMPARE(dialog.findChild<QLineEdit *>("edtPasteMenuHotKey")->text(), QString("Ctrl+Alt+V"));
        // F1 is neither a letter nor a digit, so the key is refused and nothing is written.
        type(dialog.findChild<QLineEdit *>("edtPasteMenuHotKey"), "Ctrl+F1");
        MessageBoxSeam::setNextAnswer(QMessageBox::Ok);
        press(dialog, "bitbtnOK");
        QCOMPARE(MessageBoxSeam::lastText(),
                 QString("The Paste Menu hotkey is modifier keys and a letter or digit, such as Ctrl+Alt+V."));
        QVERIFY(dialog.isVisible());
        press(dialog, "bitbtnCancel");
    });
    QVERIFY(!QFile::exists(m_app->config.UserIniFile));
    // Stored as written the usual way; unchanged backup settings stay out of
    // the file, changed ones go in.
    runOptions([&](OptionsDialog &dialog) {
        // Lower case, spaces and the modifier order are normalised: "shift + ctrl + y" becomes
        // Ctrl+Shift+Y.
        type(dialog.findChild<QLineEdit *>("edtPasteMenuHotKey"), "shift + ctrl + y");
        tick(dialog, "chkAutoBackup", true);
        // The weeks spin box is set directly.
        dialog.findChild<QSpinBox *>("speAutoBackupWeeks")->setValue(9);
        MessageBoxSeam::setNextAnswer(QMessageBox::Ok);
        press(dialog, "bitbtnOK");
        QVERIFY(!dialog.isVisible());
    });
    QCOMPARE(MessageBoxSeam::lastText(), QString("Hotkeys will be reassigned on next program start."));
    QCOMPARE(m_app->config.PasteMenuHotKey, QString("Ctrl+Shift+Y"));
    QVERIFY(m_app->config.AutoBackup);
    QCOMPARE(m_app->config.AutoBackupWeeks, 9);
    // The weeks line must come directly after the [AutoBackup] header, and neither an
    // AutoBackupDays key nor an AutoBackup= line may appear.
    const QString ini = iniText();
    QVERIFY2(ini.contains("PasteMenuHK=Ctrl+Shift+Y\n") && ini.contains("[AutoBackup]\nAutoBackupWeeks=9\n"),
             qPrintable(ini));
    QVERIFY(!ini.contains("AutoBackupDays") && !ini.contains("AutoBackup="));

    // In German the key is shown and typed as the menus write keys, and
    // stored as before.
    UseToolkitTranslation("de");
    runOptions([&](OptionsDialog &dialog) {
        QCOMPARE(dialog.findChild<QLineEdit *>("edtPasteMenuHotKey")->text(), QString("Strg+Umschalt+Y"));
        type(dialog.findChild<QLineEdit *>("edtPasteMenuHotKey"), "Strg+Alt+P");
        MessageBoxSeam::setNextAnswer(QMessageBox::Ok);
        press(dialog, "bitbtnOK");
        QVERIFY(!dialog.isVisible());
    });
    // Back to no translation before the check, so the stored value is compared as plain text.
    UseToolkitTranslation("");
    QCOMPARE(m_app->config.PasteMenuHotKey, QString("Ctrl+Alt+P"));
}

// Flips every listed option, changes rows, default file, Power Paste and copy sound, then loads a
// new Config from the same app folder, as a restart would.
void TestConfigDialog::everyOptionSurvivesARestart()
{
    const char *const boxes[] = {"chkRunFromTray", "chkSuspendArchiving", "chkAlwaysOnTop", "chkPromptToClearFile",
                                 "chkAllowGridEdits", "chkShowGridHints", "chkShowToolbar", "chkShowStatusBar",
                                 "chkShowClipTitles", "chkMinimizeOnLoseFocus", "chkAutoUpdate",
                                 "chkStartMinimized", "chkShowSplashScreen", "chkOpenLastListOnLoad",
                                 "chkShowTipsAtStartUp", "chkPromptToSaveChangesOnClose", "chkAutoSaveOnExit",
                                 "chkPeriodicAutoSave", "chkMinimizeOnCopy", "chkBeepOnCopy", "chkIgnoreDuplicates",
                                 "chkCopyFromBottom", "chkRowPasteFromCurrentRow"};
    // before is a reference to the live config, which OK will change, so the starting values that
    // are compared later are copied into bools first.
    const Config &before = m_app->config;
    const bool wasTray = before.minimizeToTray, wasTips = before.ShowTips, wasBeep = before.BeepOnCopy;
    const bool wasAutoUpdate = before.AutoUpdate, wasOpenLast = before.LoadLastClipOnStart;
    // The file is made on disk before Browse returns it through the file dialog seam.
    const QString defaultFile = m_app->home.path() + "/lists/start here.clp";
    writeFile(defaultFile, "x\n");

    runOptions([&](OptionsDialog &dialog) {
        for (const char *box : boxes) {
            auto *check = dialog.findChild<QCheckBox *>(box);
            // Each box goes to the opposite of what the dialog showed.
            tick(dialog, box, !check->isChecked());
        }
        type(dialog.findChild<QLineEdit *>("edtRows"), "40");
        FileDialogSeam::setNextFileName(defaultFile);
        press(dialog, "btnBrowse");
        QCOMPARE(dialog.findChild<QLineEdit *>("cedtDefaultFile")->text(), defaultFile);
        dialog.findChild<RadioGroup *>("rgPowerPaste")->setItemIndex(0);
        dialog.findChild<QComboBox *>("cboCopySound")->setEditText("bell");
        press(dialog, "bitbtnOK");
        QVERIFY(!dialog.isVisible());
    });

    // A fresh Config read from the app folder alone, so only stored values can pass.
    Config after;  // a restart: everything from the file
    after.Initialize(m_app->appFolder.path(), QString());
    // Options whose start the test copied are compared to its negation; the rest are compared to
    // fixed values.
    QCOMPARE(after.minimizeToTray, !wasTray);
    QCOMPARE(after.ShowTips, !wasTips);
    QCOMPARE(after.BeepOnCopy, !wasBeep);
    QCOMPARE(after.SuspendArchiving, true);
    QCOMPARE(after.AlwaysOnTop, true);
    QCOMPARE(after.PromptToClearFile, false);
    QCOMPARE(after.GridEdits, true);
    QCOMPARE(after.ShowGridHints, false);
    QCOMPARE(after.ShowToolbar, false);
    QCOMPARE(after.ShowStatusbar, false);
    QCOMPARE(after.ShowClipTitles, true);
    QCOMPARE(after.MinimizeOnLoseFocus, true);
    QCOMPARE(after.AutoUpdate, !wasAutoUpdate);
    QCOMPARE(after.StartMinimized, true);
    QCOMPARE(after.ShowSplashScreen, false);
    QCOMPARE(after.LoadLastClipOnStart, !wasOpenLast);
    QCOMPARE(after.PromptToSaveChangesOnClose, false);
    QCOMPARE(after.AutoSaveOnClose, true);
    QCOMPARE(after.PeriodicAutoSave, true);
    QCOMPARE(after.MinimizeOnCopy, true);
    QCOMPARE(after.IgnoreDuplicates, false);
    QCOMPARE(after.CopyFromBottom, true);
    QCOMPARE(after.RowPaste, true);
    QCOMPARE(after.ClipRows, 40);
    QCOMPARE(after.DefaultClipFile, defaultFile);
    QCOMPARE(after.PowerPaste, quint16(0));
    QCOMPARE(after.CopySound, QString("bell"));
    // The window took the options at once.
    QVERIFY(m_form->findChild<QToolBar *>("ToolBar1")->isHidden());
    QCOMPARE(m_form->document().grid().gridRowCount(), 40);
    QVERIFY(m_form->action("StayOnTop1")->isChecked());
}

// Picks a font in the font dialog, applies it as a preview, accepts it, and checks that the font
// is stored and used without any hotkey notice.
void TestConfigDialog::onlyTheFontChanged()
{
    // DejaVu Serif if it is installed, else the first installed family; an empty result means no
    // fonts, and the test fails.
    const QString family = QFontDatabase::families().contains("DejaVu Serif") ? "DejaVu Serif"
                                                                             : QFontDatabase::families().value(0);
    QVERIFY(!family.isEmpty());
    runOptions([&](OptionsDialog &dialog) {
        // This second timer fires inside the font dialog's loop, which starts when btnFont is
        // pressed.
        QTimer::singleShot(0, &dialog, [&] {
            QFontDialog *fonts = dialog.FontDialog1;
            QVERIFY(fonts->isVisible());
            QFont chosen(family, 14);
            chosen.setBold(true);
            fonts->setCurrentFont(chosen);
            // Apply shows the font on the options dialog before anything is accepted.
            auto *apply = fonts->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Apply);
            QTest::mouseClick(apply, Qt::LeftButton);
            QCOMPARE(dialog.font().family(), family);  // the preview
            fonts->accept();
        });
        press(dialog, "btnFont");
        // The font field shows the family that was picked.
        QCOMPARE(dialog.findChild<QLineEdit *>("edtFont")->text(), family);
        // A font-only change must not raise the hotkey notice, and the marker shows whether it
        // did.
        markMessages();
        press(dialog, "bitbtnOK");
    });
    QCOMPARE(MessageBoxSeam::lastText(), Marker);  // no hotkey notice
    QCOMPARE(m_app->config.Font.Name, family);
    QCOMPARE(m_app->config.Font.Size, 14);
    QCOMPARE(m_app->config.Font.Style, int(ConfigFont::fsBold));
    QVERIFY(iniText().contains("FontName=" + family + "\n"));
    QCOMPARE(m_form->font().family(), family);
    // A dialog that is built but never shown already uses the stored font; the two empty lambdas
    // are its callbacks.
    OptionsDialog later(*m_form, [] {}, [] {});  // only shown, never stored
    QCOMPARE(later.font().family(), family);
}

void TestConfigDialog::missingStoredFontFallsBackUntilOneIsPicked()
{
    // A family name that the next line checks is not installed.
    const QString missing = "Snaphold Test Font That Is Not There";
    QVERIFY(!QFontDatabase::hasFamily(missing));
    m_app->config.Font.Name = missing;
    m_app->config.Font.Size = 13;
    // A new window, so that it starts from the missing font name.
    m_form = std::make_unique<MainWindow>();
    // The family the desktop's default font really resolves to, used as the expected fallback.
    const QString desktop = QFontInfo(QApplication::font()).family();
    // Drawn and shown in the desktop's font, in the stored size.
    QCOMPARE(m_form->font().family(), desktop);
    QCOMPARE(m_form->font().pointSize(), 13);
    runOptions([&](OptionsDialog &dialog) {
        QCOMPARE(dialog.findChild<QLineEdit *>("edtFont")->text(), desktop);
        // OK without opening the font dialog.
        press(dialog, "bitbtnOK");
    });
    // Not picked: the stored name stays, for a desktop that has the font.
    QCOMPARE(m_app->config.Font.Name, missing);
    QVERIFY(iniText().contains("FontName=" + missing + "\n"));

    // Picked, even unchanged: the font in use is stored.
    runOptions([&](OptionsDialog &dialog) {
        // Accepting the font dialog, even unchanged, counts as a pick.
        QTimer::singleShot(0, &dialog, [&] { dialog.FontDialog1->accept(); });
        press(dialog, "btnFont");
        press(dialog, "bitbtnOK");
    });
    QCOMPARE(m_app->config.Font.Name, desktop);
    QVERIFY(iniText().contains("FontName=" + desktop + "\n"));
    // The plain font is offered as it is: OK picks no slanted or bold face.
    QCOMPARE(m_app->config.Font.Style, 0);
}

// Escape and Help both close the dialog as Cancel would: no setting, file or grid change survives.
void TestConfigDialog::cancelChangesNothing()
{
    // A change the window has not applied yet: any close of the dialog
    // makes the window apply the settings.
    m_app->config.ShowStatusbar = false;
    runOptions([&](OptionsDialog &dialog) {
        tick(dialog, "chkAlwaysOnTop", true);
        type(dialog.findChild<QLineEdit *>("edtRows"), "5");
        // Escape rejects the dialog.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    });
    QVERIFY(!m_app->config.AlwaysOnTop);
    QCOMPARE(m_app->config.ClipRows, 25);
    // The grid keeps its 25 rows, since the typed 5 was dropped.
    QCOMPARE(m_form->document().grid().gridRowCount(), 25);
    QVERIFY(!QFile::exists(m_app->config.UserIniFile));
    QVERIFY(m_form->statusBar()->isHidden());

    // Help opens the options page of the help (here, where the tests have no
    // help file beside them, it says so) and closes like Cancel.
    MessageBoxSeam::setNextAnswer(QMessageBox::Ok);
    runOptions([&](OptionsDialog &dialog) {
        tick(dialog, "chkAlwaysOnTop", true);
        // Help closes the dialog, so runOptions has nothing left to cancel.
        press(dialog, "btnHelp");
    });
    QVERIFY(!m_app->config.AlwaysOnTop);
    // Passes either with a help window open or with a box naming the help file.
    QVERIFY2(HelpWindowIfOpen() || MessageBoxSeam::lastText().contains("help file"),
             qPrintable(MessageBoxSeam::lastText()));
    // Clears the seam so no queued answer or text leaks into the next test.
    MessageBoxSeam::reset();
}

// Rows below the clip count never drop clips; growing adds empty rows with default records.
void TestConfigDialog::rowsShrinkAndGrow()
{
    ClipGridModel &grid = *m_form->document().grid().gridModel();
    auto setRows = [&](const QString &rows) {
        runOptions([&](OptionsDialog &dialog) {
            type(dialog.findChild<QLineEdit *>("edtRows"), rows);
            press(dialog, "bitbtnOK");
        });
    };
    // Clips go in rows 1 to 9; with row 0 that makes 10 grid rows.
    for (int row = 1; row < 10; ++row)
        grid.setCell(1, row, QString("clip %1").arg(row));
    // A color on row 5, to show that resizing keeps record data.
    grid.setClipColor(5, 0x00FF00);
    // Fewer rows than clips: every clip stays.
    setRows("4");
    QCOMPARE(grid.gridRowCount(), 10);
    QCOMPARE(grid.cell(1, 9), QString("clip 9"));
    QVERIFY(iniText().contains("Rows=4\n"));
    // Setting 10 keeps the count and row 5's color.
    setRows("10");
    QCOMPARE(grid.gridRowCount(), 10);
    QCOMPARE(grid.cell(1, 9), QString("clip 9"));
    QCOMPARE(grid.record(5)->color, 0x00FF00);
    // Growing to 25 adds rows 10 to 24. Each has empty text and a record of type 1 with the
    // clWindow color.
    setRows("25");
    QCOMPARE(grid.gridRowCount(), 25);
    QCOMPARE(grid.cell(1, 9), QString("clip 9"));
    for (int row = 10; row < 25; ++row) {
        QVERIFY(grid.cell(1, row).isEmpty());
        QVERIFY(grid.record(row));
        QCOMPARE(grid.record(row)->type, quint16(1));
        QCOMPARE(grid.record(row)->color, clWindow);
    }
    QVERIFY(iniText().contains("Rows=25\n"));
}

// The answer to "Move all clips to new folder?".
void TestConfigDialog::newClipFolder_data()
{
    QTest::addColumn<bool>("move");
    QTest::newRow("answered No") << false;
    QTest::newRow("answered Yes") << true;
}

// The old folder holds kept.clp and the new one there.clp. After OK the folder is stored with a
// trailing slash, and kept.clp moves only on Yes.
void TestConfigDialog::newClipFolder()
{
    QFETCH(bool, move);
    const QString oldFolder = m_app->config.ClipFolderLocation;
    const QString newFolder = m_app->home.path() + "/new lists";
    writeFile(oldFolder + "kept.clp", "old\n");
    writeFile(newFolder + "/there.clp", "new\n");

    runOptions([&](OptionsDialog &dialog) {
        auto *edit = dialog.findChild<QLineEdit *>("edtClipFolderLocation");
        type(edit, newFolder);
        MessageBoxSeam::setNextAnswer(move ? QMessageBox::Yes : QMessageBox::No);
        press(dialog, "bitbtnOK");
        // The edit gains the trailing slash after OK.
        QCOMPARE(edit->text(), newFolder + "/");
    });
    QCOMPARE(MessageBoxSeam::lastText(), QString("Move all clips to new folder?"));
    QCOMPARE(m_app->config.ClipFolderLocation, newFolder + "/");
    QCOMPARE(QFile::exists(oldFolder + "kept.clp"), !move);
    QCOMPARE(QFile::exists(newFolder + "/kept.clp"), move);
    // The Lists menu now shows the new folder's files, so kept.clp appears there only if it was
    // moved.
    QStringList lists;
    for (QAction *a : m_form->findChild<QMenu *>("Lists1")->actions())
        lists << a->text();
    QVERIFY2(lists.contains("there.clp"), qPrintable(lists.join(',')));
    QCOMPARE(lists.contains("kept.clp"), move);
    QVERIFY(iniText().contains("ClipFolderLocation=" + newFolder + "/\n"));
}

// A stored sound that is not in the combo box list is shown and saved as empty.
void TestConfigDialog::soundOutsideTheList()
{
    m_app->config.CopySound = "no-such-event";
    m_app->config.BeepOnCopy = true;
    runOptions([&](OptionsDialog &dialog) {
        auto *sound = dialog.findChild<QComboBox *>("cboCopySound");
        // "bell" must be offered; this test cannot check against anything but the desktop's theme
        // list.
        QVERIFY(sound->findText("bell") >= 0);  // the desktop's sound theme
        QCOMPARE(sound->currentText(), QString());
        QVERIFY(sound->isEnabled());
        tick(dialog, "chkBeepOnCopy", false);
        // The sound combo box follows the beep box: disabled when it is unticked, enabled again
        // when it is ticked.
        QVERIFY(!sound->isEnabled());
        tick(dialog, "chkBeepOnCopy", true);
        press(dialog, "bitbtnOK");
    });
    // OK stores the blank shown text, replacing the unknown name.
    QCOMPARE(m_app->config.CopySound, QString());
    QVERIFY(iniText().contains("CopySound=\n"));
}

// Ticking Start on Boot writes the autostart entry with the quoted program path; an OK with the
// box unticked removes it.
void TestConfigDialog::startOnBootEntry()
{
    runOptions([&](OptionsDialog &dialog) {
        tick(dialog, "chkStartOnBoot", true);
        press(dialog, "bitbtnOK");
    });
    QVERIFY(QFile::exists(autostartEntry()));
    const QString entry = QString::fromUtf8(readAll(autostartEntry()));
    QVERIFY(entry.contains("Exec=\"" + QCoreApplication::applicationFilePath() + "\"\n"));
    QVERIFY(iniText().contains("StartUp=1\n"));

    // Every OK with the box unticked removes the entry, also one made elsewhere.
    runOptions([&](OptionsDialog &dialog) {
        tick(dialog, "chkStartOnBoot", false);
        press(dialog, "bitbtnOK");
    });
    QVERIFY(!QFile::exists(autostartEntry()));
    // An entry written from outside is also removed by a plain OK.
    writeFile(autostartEntry(), "[Desktop Entry]\n");
    runOptions([&](OptionsDialog &dialog) { press(dialog, "bitbtnOK"); });
    QVERIFY(!QFile::exists(autostartEntry()));
}

// Registering .clp files must leave another package's claim on *.clp in place, and turning the
// option off must not undo a default the user chose.
void TestConfigDialog::associationLeavesForeignClaims()
{
    const FileAssociation ours = FileAssociation::forType("Snaphold");
    // A foreign MIME package claiming *.clp for a different type.
    const QString foreignPackage = dataHome() + "/mime/packages/other-clp.xml";
    writeFile(foreignPackage,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <mime-type type=\"application/x-other-clip\"><comment>Other</comment>"
              "<glob pattern=\"*.clp\"/></mime-type>\n"
              "</mime-info>\n");
    auto globs = [] { return QString::fromUtf8(readAll(dataHome() + "/mime/globs2")); };

    runOptions([&](OptionsDialog &dialog) {
        tick(dialog, "chkAssociateCLPFiles", true);
        press(dialog, "bitbtnOK");
    });
    QVERIFY(QFile::exists(ours.packageFile));
    QVERIFY(QFile::exists(ours.desktopEntry));
    IniFile mimeApps(ours.mimeAppsList);
    mimeApps.load();
    QCOMPARE(mimeApps.readString("Default Applications", ours.mimeType, ""), QString("snaphold-file.desktop"));
    QVERIFY(iniText().contains("Associate=1\n"));
    // globs2 is only checked when update-mime-database can be found to rebuild it.
    if (!QStandardPaths::findExecutable("update-mime-database").isEmpty()) {
        QVERIFY(globs().contains(ours.mimeType + ":*.clp"));
        QVERIFY(globs().contains("application/x-other-clip:*.clp"));
    }
    // The desktop entry is validated only when the validator is installed.
    if (!QStandardPaths::findExecutable("desktop-file-validate").isEmpty())
        QCOMPARE(QProcess::execute("desktop-file-validate", {ours.desktopEntry}), 0);

    // The user picks another program as the default; turning the option off
    // keeps that choice and the other program's type.
    mimeApps.writeString("Default Applications", ours.mimeType, "other.desktop");
    QVERIFY(mimeApps.save());
    runOptions([&](OptionsDialog &dialog) {
        tick(dialog, "chkAssociateCLPFiles", false);
        press(dialog, "bitbtnOK");
    });
    // Our package and desktop entry go, while the foreign package and other.desktop stay.
    QVERIFY(!QFile::exists(ours.packageFile));
    QVERIFY(!QFile::exists(ours.desktopEntry));
    QVERIFY(QFile::exists(foreignPackage));
    IniFile after(ours.mimeAppsList);
    after.load();
    QCOMPARE(after.readString("Default Applications", ours.mimeType, ""), QString("other.desktop"));
    if (!QStandardPaths::findExecutable("update-mime-database").isEmpty()) {
        QVERIFY(!globs().contains(ours.mimeType));
        QVERIFY(globs().contains("application/x-other-clip:*.clp"));
    }
    QVERIFY(iniText().contains("Associate=0\n"));

    // On and off again with our own default: the default goes with it.
    runOptions([&](OptionsDialog &dialog) {
        tick(dialog, "chkAssociateCLPFiles", true);
        press(dialog, "bitbtnOK");
    });
    runOptions([&](OptionsDialog &dialog) {
        tick(dialog, "chkAssociateCLPFiles", false);
        press(dialog, "bitbtnOK");
    });
    IniFile last(ours.mimeAppsList);
    last.load();
    QVERIFY(!last.value("Default Applications", ours.mimeType));
}

// Enter in the rows edit acts as OK. With only the box at index 7 ticked, only the Options button
// stays visible.
void TestConfigDialog::onlyOptionsButtonByEnter()
{
    runOptions([&](OptionsDialog &dialog) {
        auto *list = dialog.findChild<QListWidget *>("clbVisibleToolBarButtons");
        // Ten buttons, and the default leaves indices 3 and 9 unticked.
        QCOMPARE(list->count(), 10);
        // 1006: every button but "Export Clip" and "Set/Unset Append Mode".
        for (int k = 0; k < list->count(); ++k)
            QCOMPARE(list->item(k)->checkState() == Qt::Checked, k != 3 && k != 9);
        for (int k = 0; k < list->count(); ++k)
            list->item(k)->setCheckState(k == 7 ? Qt::Checked : Qt::Unchecked);
        dialog.findChild<QLineEdit *>("edtRows")->setFocus();
        QTest::keyClick(dialog.findChild<QLineEdit *>("edtRows"), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
    });
    // The one ticked box at index 7 is stored as 256, which is bit 8.
    QCOMPARE(m_app->config.VisibleToolBarButtons, quint16(256));
    QVERIFY(iniText().contains("VisibleToolBarButtons=256\n"));
    QVERIFY(m_form->action("btnOptions")->isVisible());
    QVERIFY(!m_form->action("btnNew")->isVisible());
}

// Copies the German language file beside the app, then checks the title, the radio items, the
// toolbar list, the modifier names and a refusal message in German.
void TestConfigDialog::dialogInGerman()
{
    QDir().mkpath(AppFolder + "Languages");
    QVERIFY(QFile::copy(QStringLiteral(SNAPHOLD_SOURCE_DIR "/resources/Languages/Deutsch.lng"),
                        AppFolder + "Languages/Deutsch.lng"));
    m_app->config.Language = "Deutsch";
    runOptions([&](OptionsDialog &dialog) {
        QCOMPARE(dialog.windowTitle(), QString("Snaphold Einstellungen"));
        QCOMPARE(dialog.findChild<RadioGroup *>("rgPowerPaste")->items(), QStringList({"Hoch", "Runter"}));
        QCOMPARE(dialog.findChild<QListWidget *>("clbVisibleToolBarButtons")->item(2)->text(),
                 QString("In Datei speichern"));
        QVERIFY(dialog.findChild<QListWidget *>("clbVisibleToolBarButtons")->item(0)->checkState() == Qt::Checked);
        QCOMPARE(dialog.findChild<QComboBox *>("cboRowPasteKey1")->currentText(), QString("Strg"));
        // The same invalid rows as in the English data; the German message is checked after OK.
        type(dialog.findChild<QLineEdit *>("edtRows"), "12a");
        MessageBoxSeam::setNextAnswer(QMessageBox::Ok);
        press(dialog, "bitbtnOK");
        QCOMPARE(MessageBoxSeam::lastText(), QString("12a ist keine gültige Zeilenzahl."));
    });
}

SNAPHOLD_TEST_MAIN(TestConfigDialog)
#include "tst_configdialog.moc"
