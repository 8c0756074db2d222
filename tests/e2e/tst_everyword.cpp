/*
 * Checks the program's translations on a real X server. seeEverything opens the main window, its
 * menus, each modal dialog, the find and replace dialogs, help, splash, download and
 * restore-progress windows, and records their visible texts per window key and their captions per
 * menu or own dialog in a Seen. noEnglishLeft runs it in English, then in one language, and
 * reports any text the same window showed in English that no allowance covers; accessKeysAreUnique
 * groups captions by access key. switchingThroughTheLanguageMenu clicks through File, Language and
 * a language, and checks sample texts, the saved setting and a return to the built-in English.
 * init and cleanup set and reset process-wide state (AppFolder, the toolkit translation, layout
 * direction) around each test.
 */
#include "AppFixture.h"
#include "TestMain.h"
#include "WindowManager.h"
#include "app/MainWindow.h"
#include "app/Splash.h"
#include "core/i18n/Localizer.h"
#include "core/i18n/ToolkitTranslation.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/IniFile.h"
#include "core/shell/MessageBoxes.h"
#include "document/ClipGrid.h"
#include "document/EmptyListHint.h"
#include "features/backup/ProgressRun.h"
#include "features/capture/CaptureCommands.h"
#include "features/editing/EditCommands.h"
#include "features/find/FindCommands.h"
#include "features/find/FindReplaceDialog.h"
#include "features/help/AboutBox.h"
#include "features/help/HelpCommands.h"
#include "features/lists/ListCommands.h"
#include "features/options/OptionsCommand.h"
#include "features/options/OptionsDialog.h"
#include "features/update/DownloadDialog.h"
#include "storage/WorkProgress.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include <atomic>
#include <map>
#include <set>

// The program in each shipped language on a real X server, every window
// and menu opened by its command: no visible text may still be its English
// original (beyond names and the few words a language shares with English),
// no two items of a menu or dialog may share an access key, and the
// Language menu, clicked with the mouse, switches the whole window there and
// back.
class TestEveryWord : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void noEnglishLeft_data();
    void noEnglishLeft();
    void accessKeysAreUnique_data();
    void accessKeysAreUnique();
    void switchingThroughTheLanguageMenu();

private:
    // Started once in initTestCase and kept for the whole test case.
    WindowManager m_wm;
    // Made fresh in init and dropped in cleanup, so each test and data row starts from a new
    // configuration.
    std::unique_ptr<AppFixture> m_app;
};

namespace {

// Root from which the shipped .lng files are read, both to copy them into the app folder and to
// list the data rows.
const QString SourceDir = QStringLiteral(SNAPHOLD_SOURCE_DIR);

// What one run saw: the texts of each window (by the step that opened it
// and the window's name), and the captions of each menu and of each of the
// program's own dialogs, for their access keys.
struct Seen {
    // Keyed "step/window name" (or just "main", "suspended"); a set, so a text seen twice in one
    // window counts once. noEnglishLeft matches the two runs key by key.
    std::map<QString, std::set<QString>> texts;
    // Captions kept with duplicates and in order; keyed by window key plus menu object name for
    // menus, or by window key alone for the program's own dialogs.
    std::map<QString, QStringList> keyGroups;
};

// Texts a language may keep as they are in English: names, numbers, and
// words the language writes the same way.
const QStringList AllowedEverywhere = {"Snaphold", "Snaphold™", "Tarnwell®", "OK", "A", "...", "+", "+ 0-9", "Alt",
                                       "Win", "English", "Deutsch", "Français", "F1"};
// Looked up by the language's name, which is also the base name of its .lng file; a language
// without an entry gets only the global list.
const std::map<QString, QStringList> AllowedIn = {
    {"Deutsch", {"Information", "Version", "Version 5.05", "Build 5.050", "Index", "&HTML:", "Name"}},
    {"Français", {"Information", "Question", "Confirmation", "Version", "Version 5.05", "Build 5.050", "Index",
                  "O&ptions", "Options", "Ctrl", "Type"}},
};
// French writes Ctrl and Alt as English does: a shortcut of those and a key
// that has no name of its own reads the same.
const QRegularExpression SameShortcut(QStringLiteral("^((Ctrl|Alt)\\+)+[A-Z0-9]$"));

// Lists of names rather than texts: the sound events of the desktop's sound
// theme. (Likewise the toolkit's dialogs list folders, fonts and scripts.)
const QStringList RuntimeItems = {"cboCopySound"};

// Checks run cheapest first. The pattern accepts text made only of digits, spaces and the listed
// punctuation (so "4096" or "50 %"), or text starting with an http address or word@. "Version
// 5.05" has letters, so it must be listed per language.
bool allowed(const QString &language, const QString &text)
{
    static const QRegularExpression numberOrAddress(QStringLiteral("^[0-9 .,:%/+-]*$|^https?://|^\\w+@"));
    if (AllowedEverywhere.contains(text) || numberOrAddress.match(text).hasMatch())
        return true;
    // "Ctrl+Alt+C" matches; "Ctrl+Suppr" does not, since only one letter or digit may follow the
    // last plus.
    if (language == QStringLiteral("Français") && SameShortcut.match(text).hasMatch())
        return true;
    const auto it = AllowedIn.find(language);
    return it != AllowedIn.end() && it->second.contains(text);
}

void add(std::set<QString> &texts, const QString &text)
{
    // Empty or whitespace-only texts are never recorded, so a blank caption cannot count as
    // English left; the text is stored untrimmed.
    if (!text.trimmed().isEmpty())
        texts.insert(text);
}

void collectAction(std::set<QString> &texts, QAction *action, bool inMenu)
{
    // Skipped here the same way collectMenu skips them for captions, so both lists hold the same
    // items.
    if (action->isSeparator() || !action->isVisible())
        return;
    add(texts, action->text());
    if (!inMenu)
        add(texts, action->toolTip());  // toolbar buttons show their hints
    if (!action->shortcut().isEmpty())
        add(texts, action->shortcut().toString(QKeySequence::NativeText));
}

void collectMenu(Seen &seen, const QString &key, QMenu *menu)
{
    // Menu texts go into the owning window's set; their captions form a separate access-key group
    // per menu.
    std::set<QString> &texts = seen.texts[key];
    add(texts, menu->title());
    QStringList captions;
    for (QAction *action : menu->actions()) {
        collectAction(texts, action, true);
        if (!action->isSeparator() && action->isVisible())
            captions << action->text();
    }
    // Appends, so a group collected again keeps both lists; accessKeysAreUnique removes the
    // repeats.
    seen.keyGroups[key + "/" + menu->objectName()] += captions;
}

// The visible texts of one window: its title, captions, hints, item lists,
// tab and column names, and the menus it owns.
void collectWindow(Seen &seen, const QString &key, QWidget *window)
{
    std::set<QString> &texts = seen.texts[key];
    add(texts, window->windowTitle());
    QStringList captions;
    // A class name not starting with 'Q' (such as a QMessageBox) counts as the program's own; only
    // those give a caption group and have their combo items read.
    const bool ownDialog = !QByteArray(window->metaObject()->className()).startsWith('Q');
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // findChildren is recursive but leaves out the window itself, so it is put first to have its
    // own tooltip and caption read.
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        // Menus are collected before the visibility test: as closed popups they are separate,
        // hidden windows and would be skipped.
        if (qobject_cast<QMenu *>(w)) {
            collectMenu(seen, key, static_cast<QMenu *>(w));
            continue;
        }
        // Child windows are collected on their own by collectOpenWindows; widgets hidden inside
        // this window, such as those on a tab page not shown, are left out.
        if (w != window && (w->isWindow() || !w->isVisibleTo(window)))
            continue;
        add(texts, w->toolTip());
        if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            add(texts, button->text());
            captions << button->text();
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            add(texts, label->text());
            captions << label->text();
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            add(texts, group->title());
            captions << group->title();
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            add(texts, edit->placeholderText());
        } else if (auto *combo = qobject_cast<QComboBox *>(w);
                   combo && ownDialog && !RuntimeItems.contains(w->objectName())) {
            for (int i = 0; i < combo->count(); ++i)
                add(texts, combo->itemText(i));
        } else if (auto *list = qobject_cast<QListWidget *>(w)) {
            for (int i = 0; i < list->count(); ++i)
                add(texts, list->item(i)->text());
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(texts, tabs->tabText(i));
        } else if (auto *header = qobject_cast<QHeaderView *>(w); header && header->model()) {
            for (int i = 0; i < header->count(); ++i)
                add(texts, header->model()->headerData(i, header->orientation()).toString());
        } else if (auto *bar = qobject_cast<QToolBar *>(w)) {
            for (QAction *action : bar->actions())
                collectAction(texts, action, false);
        }
    }
    // Toolkit dialogs are left out of the access-key check.
    if (ownDialog)
        seen.keyGroups[key] += captions;
}

void collectOpenWindows(Seen &seen, const QString &step, QWidget *except = nullptr)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window == except || !window->isVisible() || qobject_cast<QMenu *>(window))
            continue;
        // An unnamed window is keyed by its class name, which is the same in every language, so
        // the two runs' keys line up.
        const QString name = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                             : window->objectName();
        collectWindow(seen, step + "/" + name, window);
    }
}

// Runs a command that opens a modal window; once the window is up its texts
// (and those of the other open windows) are collected and it is closed.
void whileModal(Seen &seen, const QString &step, QWidget *mainWindow, const std::function<void()> &command)
{
    // The command blocks in the dialog's own event loop, so the dialog can only be found from a
    // timer firing inside that loop.
    bool collected = false;
    QTimer poll;
    poll.setInterval(20);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            // Gives up after the deadline so a command whose loop never shows a dialog does not
            // keep polling; collected stays false.
            if (waited.elapsed() > Patience::deadline())
                poll.stop();  // the command opened nothing: the check below fails
            return;
        }
        auto *dialog = qobject_cast<QDialog *>(modal);
        // The modal widget may be up before it is shown; the next tick tries again.
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        // Everything open but the main window is recorded, the dialog and any window it opened.
        collectOpenWindows(seen, step, mainWindow);
        collected = true;
        // Closing the dialog ends its event loop, so command() returns.
        dialog->reject();
    });
    poll.start();
    command();
    // Stopped so the timer cannot fire in a later event loop and close some other dialog.
    poll.stop();
    QVERIFY2(collected, qPrintable(step + " opened no window"));
}

// First visible top-level window with that object name, or nullptr.
QWidget *openWindow(const char *objectName)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == QLatin1String(objectName))
            return window;
    return nullptr;
}

// Every window and menu of the program in one language.
void seeEverything(AppFixture &app, const QString &language, Seen &seen)
{
    // Set before the main window is built, so it starts in that language.
    app.config.Language = language;
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, Patience::deadline()));
    form.features().listFiles->refreshLists();
    collectWindow(seen, "main", &form);
    // The menu bar's own captions (File, Edit and the rest) form one group, so their access keys
    // are checked together.
    for (QAction *menu : form.menuBar()->actions())
        seen.keyGroups["main/MainMenu1"] << menu->text();
    add(seen.texts["main"], form.document().grid().findChild<EmptyListHint *>()->Text());
    // The suspend command changes its captions and hint.
    form.features().capture->toggleSuspendArchiving();
    collectWindow(seen, "suspended", &form);
    form.features().capture->toggleSuspendArchiving();

    whileModal(seen, "tips", &form, [&] { form.features().help->showTipOfTheDay(); });
    whileModal(seen, "about", &form, [&] { form.features().help->showAbout(); });
    whileModal(seen, "options", &form, [&] { form.features().options->showOptions(); });
    {
        // Built only to call its font button; the scope destroys it right after.
        OptionsDialog options(form, [] {}, [] {});  // only its font dialog is opened
        whileModal(seen, "font", &form, [&] { options.btnFontClick(); });
    }
    whileModal(seen, "open", &form, [&] { form.features().listFiles->openClipList(); });
    whileModal(seen, "save", &form, [&] { form.features().listFiles->saveListAs(); });
    whileModal(seen, "colour", &form, [&] { form.features().editing->changeClipColor(); });
    whileModal(seen, "question", &form, [&] { ConfirmBox(LocalizeText("Are you sure you want to clear the clip list?"), &form); });
    whileModal(seen, "save question", &form, [&] { AskToSaveChanges(LocalizeText("Save Clipboard List?"), &form); });
    // All three boxes share the step "message", so their texts merge into the same sets.
    for (const auto icon : {QMessageBox::Critical, QMessageBox::Warning, QMessageBox::Information})
        whileModal(seen, "message", &form, [&] { AppMessageBox(LocalizeText("Cannot set clipboard"), icon); });

    // The find and replace dialogs are not modal, so they are collected directly; closing them
    // afterwards keeps them out of later steps, since collectOpenWindows records every visible
    // window.
    form.features().finding->find();
    collectOpenWindows(seen, "find", &form);
    form.features().finding->findAndReplace();
    collectOpenWindows(seen, "replace", &form);
    for (const char *name : {"FindDialog1", "ReplaceDialog1"})
        if (QWidget *window = openWindow(name))
            window->close();

    // Both runs of a test see the same file, so help is either looked at in both or in neither.
    if (QFileInfo(QStringLiteral(SNAPHOLD_HELP_FILE)).isFile()) {
        // QFile::copy does not overwrite, so a second run in the same app folder keeps the first
        // copy.
        QFile::copy(QStringLiteral(SNAPHOLD_HELP_FILE), AppFolder + "Snaphold.qch");
        form.features().help->showHelpContents();
        // Each page of the navigation: contents, index, search.
        auto *tabs = openWindow("frmHelp")->findChild<QTabWidget *>("tabNavigation");
        // Making each page current makes its widgets visible to the window; the pages' texts add
        // to the same "help" sets.
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            collectOpenWindows(seen, "help", &form);
        }
        // The help window lives as long as the program; the next run makes its own.
        delete openWindow("frmHelp");
    } else {
        qWarning("The help file is not built; the help window is not looked at.");
    }

    {
        TfrmSplash splash;
        splash.show();
        // Shown but not run as at start-up; the scope destroys it after collection.
        collectWindow(seen, "splash", &splash);
    }
    {
        // Collected in three states (status text, half of 4096 bytes done, finished) under one
        // key, so the set holds the texts of each.
        TfrmDownloadDialog download(&form);
        download.show();
        download.HTTPStatus(LocalizeText("Loading"));
        collectWindow(seen, "download", &download);
        download.HTTPWorkBegin(4096);
        download.HTTPWork(2048);
        collectWindow(seen, "download", &download);
        download.HTTPWorkEnd();
        collectWindow(seen, "download", &download);
    }
    {
        // The progress of a restore: the work waits until its window was seen.
        WorkProgress progress;
        // Atomic because the timer sets it while the work function reads it; the work stays busy
        // until the window was seen or the deadline passed, so the window stays up long enough.
        std::atomic<bool> seenIt = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget *window = openWindow("RestoreProgress")) {
                collectWindow(seen, "progress", window);
                seenIt = true;
            }
        });
        poll.start();
        RunWithProgress(&form, LocalizeText("Restoring the clip lists..."), progress, [&] {
            for (QDeadlineTimer deadline(Patience::deadline()); !seenIt && !deadline.hasExpired();)
                QThread::msleep(20);
        });
        // Fails if the deadline ran out before the timer found the window.
        QVERIFY2(seenIt, "the progress window never showed");
    }
    form.endSession();
}

// The access key of a caption ("Re&sume" gives 's'); none for "&&" alone.
QChar accessKey(const QString &caption)
{
    // Stops one short of the end, so a trailing '&' gives no key. "&&" is a literal ampersand and
    // is stepped over: "Save && &Exit" gives 'e'. Keys are lowercased, so "&S" and "&s" clash.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return QChar();
}

void copyShippedLanguages(const QString &appFolder)
{
    // Only files are copied, into the Languages folder under the app folder.
    const QDir shipped(SourceDir + "/resources/Languages");
    QDir().mkpath(appFolder + "Languages");
    for (const QString &name : shipped.entryList(QDir::Files))
        QFile::copy(shipped.filePath(name), appFolder + "Languages/" + name);
}

QStringList shippedLanguages()
{
    QStringList names;
    // "Français.lng" gives "Français", the same name used for the row, the configuration and
    // AllowedIn.
    for (const QString &file : QDir(SourceDir + "/resources/Languages").entryList({"*.lng"}, QDir::Files))
        names << QFileInfo(file).completeBaseName();
    return names;
}

} // namespace

void TestEveryWord::initTestCase()
{
    QVERIFY(m_wm.start());
}

void TestEveryWord::init()
{
    m_app = std::make_unique<AppFixture>();
    // Global path of the fixture's folder; the trailing slash is needed because other paths are
    // appended to it directly.
    AppFolder = m_app->appFolder.path() + "/";
    copyShippedLanguages(AppFolder);
    // Clears any answer or text a previous test left in the message box seam.
    MessageBoxSeam::reset();
}

void TestEveryWord::cleanup()
{
    // These are process-wide, so without this reset a translated toolkit or layout direction would
    // carry into the next test.
    m_app->config.Language = "English";
    UseToolkitTranslation(QString());
    QApplication::setLayoutDirection(Qt::LeftToRight);
    AppFolder.clear();
    m_app.reset();
}

void TestEveryWord::noEnglishLeft_data()
{
    QTest::addColumn<QString>("language");
    for (const QString &language : shippedLanguages())
        QTest::newRow(qPrintable(language)) << language;
}

void TestEveryWord::noEnglishLeft()
{
    QFETCH(QString, language);
    Seen english, translated;
    // The English run is the reference. The two checks below make sure it really saw the main menu
    // and the tips dialog; an empty reference would let every text pass.
    seeEverything(*m_app, "English", english);
    // QVERIFY in a helper returns only from the helper, so its failure is checked here.
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(english.texts.at("main").count("E&xit"));
    QVERIFY(english.texts.at("tips/TipOfTheDayForm").count("&Next Tip"));
    seeEverything(*m_app, language, translated);
    QVERIFY(!QTest::currentTestFailed());
    // Both runs must have opened the same number of windows.
    QCOMPARE(translated.texts.size(), english.texts.size());  // the same windows opened

    QStringList left;
    // A text counts only if the English run showed that very text in the same window; "&Datei"
    // never appears in English, so it is fine.
    for (const auto &[window, texts] : translated.texts) {
        const std::set<QString> &original = english.texts.at(window);
        for (const QString &text : texts)
            if (original.count(text) && !allowed(language, text))
                left << window + ": " + text;
    }
    if (!left.isEmpty())
        qInfo().noquote() << language + " still shows in English:\n" + left.join('\n');
    QVERIFY2(left.isEmpty(), qPrintable(QString::number(left.size()) + " texts left in English"));
}

void TestEveryWord::accessKeysAreUnique_data()
{
    QTest::addColumn<QString>("language");
    // English is no .lng file, so it is added as its own row.
    QTest::newRow("English") << QString("English");
    for (const QString &language : shippedLanguages())
        QTest::newRow(qPrintable(language)) << language;
}

void TestEveryWord::accessKeysAreUnique()
{
    QFETCH(QString, language);
    Seen seen;
    seeEverything(*m_app, language, seen);
    QVERIFY(!QTest::currentTestFailed());
    // Guards against a run that saw nothing, which would show no clashes.
    QVERIFY(seen.keyGroups.count("main/Edit1"));
    QVERIFY(seen.keyGroups.count("options/frmConfig") || seen.keyGroups.count("tips/TipOfTheDayForm"));
    QStringList clashes;
    // Within one group, captions are sorted by key; a key carried by two different captions is a
    // clash, the same caption repeated is not.
    for (const auto &[group, captions] : seen.keyGroups) {
        std::map<QChar, QStringList> byKey;
        for (const QString &caption : captions)
            if (const QChar key = accessKey(caption); !key.isNull())
                byKey[key] << caption;
        for (const auto &[key, sharing] : byKey) {
            QStringList distinct = sharing;
            distinct.removeDuplicates();  // a menu seen twice (both suspend states) repeats its items
            if (distinct.size() > 1)
                clashes << group + ": " + distinct.join(" / ");
        }
    }
    QVERIFY2(clashes.isEmpty(), qPrintable(language + " shares access keys:\n" + clashes.join('\n')));
}

void TestEveryWord::switchingThroughTheLanguageMenu()
{
    m_app->config.Language = "English";
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, Patience::deadline()));
    // Left on through the switches, so the test shows that captions set while running follow the
    // language.
    form.features().capture->toggleSuspendArchiving();  // a caption set at run time must follow too
    // Also kept open, so an open dialog must follow too.
    form.features().finding->find();                   // and a dialog kept open
    Seen builtIn;
    collectWindow(builtIn, "main", &form);
    // The built-in English texts, taken before any switch and compared at the end.
    collectWindow(builtIn, "find", form.features().finding->findDialog());

    auto *menu = form.findChild<QMenu *>("Language2");
    QStringList names;
    for (QAction *item : menu->actions())
        names << item->text();
    QCOMPARE(names.first(), QString("English"));
    // The menu lists English plus one item per shipped file.
    QCOMPARE(names.size(), shippedLanguages().size() + 1);
    // File, then Language, then the language: three clicks of the mouse.
    auto choose = [&](const QString &name) {
        QMenuBar *bar = form.menuBar();
        QMenu *file = bar->findChild<QMenu *>("File1");
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
        // Each click opens a popup; the wait lets it show before the next click aims at its
        // geometry.
        QVERIFY(Patience::waitFor([file] { return file->isVisible(); }));
        QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(form.action("Language2")).center());
        QVERIFY(Patience::waitFor([menu] { return menu->isVisible(); }));
        QAction *item = nullptr;
        for (QAction *a : menu->actions())
            if (a->text() == name)
                item = a;
        QVERIFY(item);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        // Waits until both menus are closed, so the next choice starts from a closed menu bar.
        QVERIFY(Patience::waitFor([file, menu] { return !file->isVisible() && !menu->isVisible(); }));
    };
    auto checked = [&] {
        QStringList on;
        for (QAction *a : menu->actions())
            if (a->isChecked())
                on << a->text();
        return on;
    };
    QCOMPARE(checked(), QStringList{"English"});
    auto shortcut = [&](const char *action) {
        return form.action(action)->shortcut().toString(QKeySequence::NativeText);
    };
    auto yesButton = [] {
        // A new box takes its Yes caption from the toolkit translation, so this checks that it
        // follows the language.
        QMessageBox box(QMessageBox::Question, "", "", QMessageBox::Yes | QMessageBox::No);
        return box.button(QMessageBox::Yes)->text();
    };
    auto storedLanguage = [&] {
        // Reads the user's INI afresh, proving the choice was saved and not only applied.
        IniFile saved(m_app->config.UserIniFile);
        saved.load();
        return saved.readString("Options", "Language", "");
    };

    struct Expected {
        const char *language, *file, *exit, *resume, *delKey, *message, *yes, *findNext;
    };
    const char *const question = "Move all clips to new folder?";
    // Each language is followed by English, so every switch is checked in both directions and the
    // test ends in English for the final comparison.
    const Expected steps[] = {
        {"Deutsch", "&Datei", "&Beenden", "Clip-Archivierung for&tsetzen", "Strg+Entf",
         "Alle Clips in den neuen Ordner verschieben?", "&Ja", "&Weitersuchen"},
        {"English", "&File", "E&xit", "Res&ume Clip Archiving", "Ctrl+Del", question, "&Yes", "&Find Next"},
        {"Français", "&Fichier", "&Quitter", "Reprendre l'archivage des &clips", "Ctrl+Suppr",
         "Déplacer tous les clips vers le nouveau dossier ?", "&Oui", "&Suivant"},
        {"English", "&File", "E&xit", "Res&ume Clip Archiving", "Ctrl+Del", question, "&Yes", "&Find Next"},
    };
    for (const Expected &step : steps) {
        const QString language = QString::fromUtf8(step.language);
        choose(language);
        // A failed QVERIFY in choose returns only from the lambda, so the loop stops here.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(checked(), QStringList{language});
        QCOMPARE(form.findChild<QMenu *>("File1")->title(), QString::fromUtf8(step.file));
        QCOMPARE(form.action("Exit1")->text(), QString::fromUtf8(step.exit));
        QCOMPARE(form.action("SuspendClipArchiving1")->text(), QString::fromUtf8(step.resume));
        QCOMPARE(shortcut("Delete1"), QString::fromUtf8(step.delKey));
        QCOMPARE(yesButton(), QString::fromUtf8(step.yes));
        QCOMPARE(storedLanguage(), language);
        // Translating the English question gives the text of the chosen language.
        QCOMPARE(LocalizeText(question), QString::fromUtf8(step.message));
        QCOMPARE(form.features().finding->findDialog()->findChild<QPushButton *>("btnFindNext")->text(), QString::fromUtf8(step.findNext));
    }

    // Back in English, every text of the window is its built-in one again.
    Seen again;
    collectWindow(again, "main", &form);
    collectWindow(again, "find", form.features().finding->findDialog());
    // Every set must match the one taken before switching; a text stuck in another language would
    // differ.
    QCOMPARE(again.texts, builtIn.texts);
    form.endSession();
}

SNAPHOLD_TEST_MAIN(TestEveryWord)
#include "tst_everyword.moc"
