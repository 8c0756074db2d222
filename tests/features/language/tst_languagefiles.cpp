#include "AppFixture.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "app/Splash.h"
#include "core/i18n/Localizer.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/IniFile.h"
#include "core/shell/RadioGroup.h"
#include "features/help/AboutBox.h"
#include "features/help/TipOfTheDayDialog.h"
#include "features/help/TipOfTheDayForm.h"
#include "features/options/OptionsDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>

#include <map>

// The shipped language files against the program as it stands: every
// message passed to LocalizeText in the source tree and every caption,
// hint and item list of the translated forms needs an entry in each file,
// so that no text can be added without its translations.
class TestLanguageFiles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyMessageIsTranslated();
    void everyFormTextIsTranslated();
    void everyLanguageHasItsTipsAndLocale();

private:
    std::unique_ptr<AppFixture> m_app;
};

namespace {

const QString SourceDir = QStringLiteral(SNAPHOLD_SOURCE_DIR);

// Messages that reach LocalizeText through a variable rather than as a
// literal at the call (the capture outcomes, texts built by other parts).
const QStringList IndirectMessages = {
    "&Suspend Clip Archiving", "Are you sure you want to clear the clip list?", "Build",
    "Can't drop - unknown reason.", "Can't drop, out of memory.", "Cannot set clipboard",
    "Clip files backed up to", "Snaphold Files", "Confirmation", "Copied successfully", "Drop cancelled",
    "Expand Clip Contents", "Failed to open File", "File Not Saved: too many temp clip lists.",
    "Hotkeys will be reassigned on next program start.", "Information", "Last row overwritten.",
    "Move all clips to new folder?", "Re&sume Clip Archiving", "Reduce Clip Contents",
    "Replace selected cell contents?", "Res&ume Clip Archiving", "Resume Clip Archiving",
    "S&uspend Clip Archiving", "Save Clipboard List?", "Scrap file created successfully",
    "Select a sound alias from the list...", "Suspend Clip Archiving",
    "Text files (*.txt)|*.TXT|All files (*.*)|*.*", "The Row Paste hotkeys must be different.",
    "Unable to assign Restore hotkey.", "Unable to assign Series Paste hotkey.", "Unable to assign", "Version",
    "Would you like to save your changes?", "You have used up the last available row.",
    "You must select a cell first.", "Your version is up to date.", "bytes", "could not be found.", "hotkey.",
    "is not a valid clip folder location.", "is not a valid number of rows.",
    "is now available. Would you like to update now?", "is now available.", "version",
    // The notices of a Wayland session.
    "Wayland session: Snaphold runs through XWayland. Capture, hotkeys and paste work with programs that run through "
    "XWayland; bind \"snaphold --paste-row N\" in your desktop's shortcut settings where the hotkeys do not reach.",
    "Wayland session: hotkeys are bound by the desktop. Bind \"snaphold --paste-row N\", \"snaphold --series-paste\" "
    "and \"snaphold --restore\" in your desktop's shortcut settings."};

// Items that the program fills at run time, not from the form's design.
const QStringList RuntimeItems = {"frmConfig.cboCopySound.Items"};
// Captions that are names, numbers or an address in every language, or that
// the program sets as it shows them (the version and build lines).
const QStringList NotTranslated = {"AboutBox.ProductName.Caption", "AboutBox.Version.Caption",
                                   "AboutBox.lblBuild.Caption",    "AboutBox.Label1.Caption",
                                   "AboutBox.Label2.Caption",      "frmSplash.Caption",
                                   "frmSplash.ProductName.Caption"};

QStringList shippedFiles()
{
    QStringList files;
    for (const QString &name : QDir(SourceDir + "/resources/Languages").entryList({"*.lng"}, QDir::Files))
        files << SourceDir + "/resources/Languages/" + name;
    return files;
}

// A C++ string literal's text: the escapes the source uses undone.
QString unescape(const QString &literal)
{
    QString out;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        if (literal[i] == '\\' && i + 1 < literal.size())
            ++i;
        out += literal[i];
    }
    return out;
}

// Every literal passed to LocalizeText in the program's source.
QStringList messagesInSource()
{
    // A message may be written as adjacent literals over several lines.
    static const QRegularExpression call(
        R"re(LocalizeText\(\s*(?:QStringLiteral\(|QString\(|QLatin1String\(|u)?\s*((?:"(?:[^"\\]|\\.)*"\s*)+))re");
    static const QRegularExpression piece(R"re("((?:[^"\\]|\\.)*)")re");
    QStringList found;
    QDirIterator it(SourceDir + "/src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &m : call.globalMatch(text)) {
            QString joined;
            for (const QRegularExpressionMatch &p : piece.globalMatch(m.captured(1)))
                joined += p.captured(1);
            found << unescape(joined);
        }
    }
    found.removeDuplicates();
    return found;
}

QString captionOf(QWidget *w, bool isForm)
{
    if (isForm)
        return w->windowTitle();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    if (auto *m = qobject_cast<QMenu *>(w))
        return m->title();
    return {};  // edits show values, not captions
}

QStringList itemsOf(QWidget *w)
{
    QStringList items;
    if (auto *c = qobject_cast<QComboBox *>(w))
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
    if (auto *r = qobject_cast<RadioGroup *>(w))
        items = r->items();
    if (auto *l = qobject_cast<QListWidget *>(w))
        for (int i = 0; i < l->count(); ++i)
            items << l->item(i)->text();
    return items;
}

// The keys a form's English texts need, with the number of items for item
// lists (0 for captions and hints; negative for list boxes, whose values
// split differently).
void collect(QWidget *form, QWidget *w, std::map<QString, int> &keys)
{
    const QString name = w->objectName();
    const bool isForm = w == form;
    if (!name.isEmpty()) {
        const QString prefix = form->objectName() + '.' + name;
        const QString captionKey = isForm ? form->objectName() + ".Caption" : prefix + ".Caption";
        if (!captionOf(w, isForm).isEmpty() && !NotTranslated.contains(captionKey))
            keys[captionKey] = 0;
        if (!w->toolTip().isEmpty())
            keys[prefix + ".Hint"] = 0;
        const QStringList items = itemsOf(w);
        if (!items.isEmpty() && !RuntimeItems.contains(prefix + ".Items"))
            keys[prefix + ".Items"] = qobject_cast<QListWidget *>(w) ? -int(items.size()) : int(items.size());
    }
    for (QObject *child : w->children()) {
        auto *c = qobject_cast<QWidget *>(child);
        if (c && (!c->isWindow() || qobject_cast<QMenu *>(c)))
            collect(form, c, keys);
    }
}

void collectActions(QWidget *form, std::map<QString, int> &keys)
{
    for (QAction *a : form->findChildren<QAction *>()) {
        if (a->objectName().isEmpty() || a->isSeparator())
            continue;
        const QString prefix = form->objectName() + '.' + a->objectName();
        if (qobject_cast<QToolBar *>(a->parent()))
            keys[prefix + ".Hint"] = 0;  // toolbar buttons show only their hints
        else if (!a->text().isEmpty())
            keys[prefix + ".Caption"] = 0;
    }
}

} // namespace

void TestLanguageFiles::init()
{
    m_app = std::make_unique<AppFixture>();
    AppFolder = m_app->appFolder.path() + "/";
}

void TestLanguageFiles::cleanup()
{
    AppFolder.clear();
    m_app.reset();
}

void TestLanguageFiles::everyMessageIsTranslated()
{
    QStringList messages = messagesInSource() + IndirectMessages;
    messages.removeDuplicates();
    QVERIFY(messages.contains("Move all clips to new folder?"));  // the scan finds the calls
    const QStringList files = shippedFiles();
    QVERIFY(files.size() >= 2);
    for (const QString &path : files) {
        IniFile ini(path);
        ini.load();
        QStringList missing;
        for (const QString &message : messages)
            if (ini.readString("Messages", message, QString()).isEmpty())
                missing << message;
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QFileInfo(path).fileName() + " has no [Messages] entry for:\n" + missing.join('\n')));
    }
}

void TestLanguageFiles::everyFormTextIsTranslated()
{
    m_app->config.Language = "English";
    MainWindow mainForm;
    OptionsDialog options(mainForm, [] {}, [] {});  // only its texts are read
    AboutBox about(&mainForm);
    TfrmSplash splash;
    TipOfTheDayForm tips(&mainForm);
    std::map<QString, int> keys;
    for (QWidget *form : std::initializer_list<QWidget *>{&mainForm, &options, &about, &splash, &tips}) {
        collect(form, form, keys);
        collectActions(form, keys);
    }
    QVERIFY(keys.count("frmConfig.chkRunFromTray.Hint"));
    QVERIFY(keys.count("SHMainForm.Options1.Caption"));
    QVERIFY(keys.count("AboutBox.Copyright.Caption"));
    QVERIFY(keys.count("TipOfTheDayForm.NextBtn.Caption"));

    for (const QString &path : shippedFiles()) {
        IniFile ini(path);
        ini.load();
        QStringList missing;
        for (const auto &[key, itemCount] : keys) {
            const QString value = ini.readString("Translations", key, QString());
            if (value.isEmpty()) {
                missing << key;
                continue;
            }
            // An item list must keep its length: options are stored by index.
            const int wanted = std::abs(itemCount);
            if (wanted > 0 && SplitItemList(value, itemCount < 0).size() != wanted)
                missing << key + " (needs " + QString::number(wanted) + " items)";
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QFileInfo(path).fileName() + " has no [Translations] entry for:\n" + missing.join('\n')));
    }
}

// Each language names the toolkit's catalogue it goes with, and has a tip
// for every built-in tip, in the same order (the settings keep the number of
// the next tip, whatever the language).
void TestLanguageFiles::everyLanguageHasItsTipsAndLocale()
{
    const QStringList builtIn = TipOfTheDayDialog::BuiltInTips();
    QCOMPARE(builtIn.size(), 87);
    for (const QString &path : shippedFiles()) {
        IniFile ini(path);
        ini.load();
        const QString locale = ini.readString("Language", "Locale", QString());
        QVERIFY2(!locale.isEmpty() && QLocale(locale).language() != QLocale::C, qPrintable(path));
        const QStringList tips = TipOfTheDayDialog::TipsOfLanguage(path);
        QCOMPARE(tips.size(), builtIn.size());
        QCOMPARE(tips.first(), builtIn.first());
        for (qsizetype i = 1; i < tips.size(); ++i)
            QVERIFY2(tips[i] != builtIn[i] && !tips[i].trimmed().isEmpty(),
                     qPrintable(QFileInfo(path).fileName() + ": tip " + QString::number(i) + " is not translated"));
    }
}

SNAPHOLD_TEST_MAIN(TestLanguageFiles)
#include "tst_languagefiles.moc"
