// The program's own save paths, one run each, for the fault-injection script
// (tests/faults/save_faults.sh), which runs this under strace and checks the
// files afterwards. The home folder and the program folder come from the
// environment and the command line, so the script can prepare them.
//
//   save_probe prepare <appFolder>   writes the old list and settings
//   save_probe list <appFolder>      opens the list, captures a clip, saves,
//                                    then closes the program (saves again)
//   save_probe settings <appFolder>  changes a setting, saves, saves again
//   save_probe journal <appFolder>   appends a record to the recovery journal,
//                                    then one more (the next tick), then a
//                                    record of a change to it
//   save_probe journal-check <appFolder>  0 when the journal holds the old
//                                    or the new list, or the changed one, whole
//   save_probe list-journaled <appFolder>  as list, with the recovery journal
//                                    running: the change is journaled (prints
//                                    "journaled") before the save
//   save_probe exit-unjournaled <appFolder>  as list-journaled, but the process
//                                    ends with exit() right after the change, as
//                                    the toolkit ends it when the X server goes
//                                    away: no save, no wait for the journal's tick
//   save_probe recover-check <appFolder> [journaled]  after a kill: the list
//                                    file holds the new clip, or the next start
//                                    recovers it from the journal; without
//                                    "journaled" the old list is fine too
//
// Exit status: 0 every save succeeded, 1 a save failed and said so (a failed
// list save leaves the list changed and names the reason in the status
// panel), 3 the run could not start (a fault hit the reading), anything else
// a broken promise.
#include "app/MainWindow.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/Error.h"
#include "core/shell/FileUtils.h"
#include "document/ClipGrid.h"
#include "features/lists/ListCommands.h"
#include "features/lists/ListRecovery.h"
#include "storage/RecoveryJournal.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTextStream>

#include <cstdlib>

namespace {

const QString oldClip = QStringLiteral("old clip");
const QString newClip = QStringLiteral("new clip");
const QString changedClip = QStringLiteral("changed\nclip");

// The file's bytes; a read hit by the one injected fault is tried again.
QByteArray readBack(const QString &path)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            if (f.error() == QFileDevice::NoError)
                return bytes;
        }
    }
    return {};
}

int fail(int code, const QString &why)
{
    QTextStream(stderr) << "save_probe: " << why << Qt::endl;
    return code;
}

// A list file holds the clip whole: its text, then the closing separator.
bool holdsWhole(const QByteArray &bytes, const QString &clip)
{
    return bytes.endsWith(clip.toUtf8() + "\r\n\x0c\r\n");
}

int listRun(Config &config, bool journaled)
{
    config.LastUsedClipFile = config.ClipFolderLocation + QStringLiteral("list.clp");
    if (journaled)
        QFile::remove(RecoveryJournal::DefaultPath());  // no run to recover from
    MainWindow form;
    if (form.document().grid().cell(1, 1) != oldClip)
        return fail(3, QStringLiteral("the old list could not be read"));
    if (journaled)
        form.features().recovery->startRecoveryJournal();
    form.document().grid().setCell(1, 1, newClip);
    form.document().setListChanged(true);
    if (journaled) {
        // What the journal's tick does a second after the change.
        form.features().recovery->flushJournal();
        form.features().recovery->waitForJournal();
        QApplication::processEvents();  // a failure is told on the window's thread
        if (form.statusText().startsWith(QStringLiteral("Cannot")))
            return fail(1, form.statusText());
        QTextStream(stdout) << "journaled" << Qt::endl;
    }
    form.features().listFiles->saveClipList();
    const bool failed = form.document().listChanged();
    const QByteArray bytes = readBack(config.LastUsedClipFile);
    if (failed && !form.statusText().startsWith(QStringLiteral("Cannot write")))
        return fail(10, QStringLiteral("a failed save did not say why: ") + form.statusText());
    if (!failed && !holdsWhole(bytes, newClip))
        return fail(11, QStringLiteral("a save reported as done left no new file"));
    if (failed && !holdsWhole(bytes, oldClip) && !holdsWhole(bytes, newClip))
        return fail(12, QStringLiteral("a failed save left a damaged file"));
    form.endSession();  // saves the changed list again, and the settings
    return failed || form.statusText().startsWith(QStringLiteral("Cannot")) ? 1 : 0;
}

// The change is made and the process exits at once: the journal's batching
// second never comes, so only the program's own exit handling can keep it.
int exitRun(Config &config)
{
    config.LastUsedClipFile = config.ClipFolderLocation + QStringLiteral("list.clp");
    QFile::remove(RecoveryJournal::DefaultPath());
    MainWindow form;
    if (form.document().grid().cell(1, 1) != oldClip)
        return fail(3, QStringLiteral("the old list could not be read"));
    form.features().recovery->startRecoveryJournal();
    form.document().grid().setCell(1, 1, newClip);
    std::exit(1);
}

// Saves the settings as the program does: an unreadable old file stops the
// save with its reason, as a failed write does.
bool saveOptions(Config &config, QString *error)
{
    try {
        return config.SaveOptions(error);
    } catch (const SnapholdError &e) {
        *error = e.message();
        return false;
    }
}

int settingsRun(Config &config)
{
    config.ClipRows = 77;
    QString error;
    const bool failed = !saveOptions(config, &error);
    if (failed && !error.startsWith(QStringLiteral("Cannot")))
        return fail(10, QStringLiteral("a failed save did not say why: ") + error);
    const QByteArray bytes = readBack(config.UserIniFile);
    if (!failed && !bytes.contains("Rows=77"))
        return fail(11, QStringLiteral("a save reported as done left no new file"));
    if (!bytes.contains("Rows=25") && !bytes.contains("Rows=77"))
        return fail(12, QStringLiteral("a failed save left a damaged file"));
    const bool failedAtExit = !saveOptions(config, &error);  // as at exit
    return failed || failedAtExit ? 1 : 0;
}

// The list as a journal record holds it: one clip.
std::vector<ClipRowCopy> journalRows(const QString &clip)
{
    return {ClipRowCopy{clip, ClipRecord{QString(), clip, 1, clWindow}}};
}

// Whether the journal's newest whole record is the list of this one clip; a
// read hit by the one injected fault is tried again.
bool journalHolds(const QString &clip)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (const auto last = RecoveryJournal().recover())
            return last->clips.size() == 1 && last->clips.front().text == clip;
    }
    return false;
}

int journalRun()
{
    RecoveryJournal journal;
    if (!journal.acquire())
        return fail(3, QStringLiteral("the journal is held"));
    QString error;
    const bool failed = !journal.append(QString(), journalRows(newClip), &error);
    if (failed && !error.startsWith(QStringLiteral("Cannot write")))
        return fail(10, QStringLiteral("a failed append did not say why: ") + error);
    if (!failed && !journalHolds(newClip))
        return fail(11, QStringLiteral("an append reported as done is not in the journal"));
    if (!journalHolds(oldClip) && !journalHolds(newClip))
        return fail(12, QStringLiteral("a failed append damaged the journal"));
    const bool failedAgain = !journal.append(QString(), journalRows(newClip), &error);
    if (!failedAgain && !journalHolds(newClip))
        return fail(11, QStringLiteral("an append reported as done is not in the journal"));
    // A change of the list: a record of it alone, or the whole list where
    // the journal did not get the list before.
    const bool changeFailed = !journal.appendEdits(QString(), {ListEdit::ofText(ListEdit::Text, 0, changedClip)}, &error);
    if (changeFailed && !error.startsWith(QStringLiteral("Cannot write")))
        return fail(10, QStringLiteral("a failed append did not say why: ") + error);
    if (!changeFailed && !journalHolds(changedClip))
        return fail(11, QStringLiteral("a change reported as written is not in the journal"));
    if (!journalHolds(oldClip) && !journalHolds(newClip) && !journalHolds(changedClip))
        return fail(12, QStringLiteral("a failed append damaged the journal"));
    return failed || failedAgain || changeFailed ? 1 : 0;
}

// After a kill: the new clip is in the list file, or a new start recovers it
// onto that list. Before the change was journaled, the old list is fine too.
int recoverCheck(const Config &config, bool journaled)
{
    const QString listFile = config.ClipFolderLocation + QStringLiteral("list.clp");
    const QByteArray bytes = readBack(listFile);
    if (holdsWhole(bytes, newClip))
        return 0;
    if (!holdsWhole(bytes, oldClip))
        return fail(12, QStringLiteral("the list is damaged"));
    const auto left = RecoveryJournal().recover();
    if (left && left->listFile == listFile
        && std::any_of(left->clips.begin(), left->clips.end(), [](const ParsedClip &clip) { return clip.text == newClip; }))
        return 0;
    return journaled ? fail(13, QStringLiteral("a journaled change is neither saved nor recoverable")) : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3)
        return fail(2, QStringLiteral("usage: save_probe prepare|list|settings appFolder"));
    const QString mode = QString::fromLocal8Bit(argv[1]);
    Config config;
    try {
        config.Initialize(QString::fromLocal8Bit(argv[2]), QString());
    } catch (const std::exception &) {
        return fail(3, QStringLiteral("the settings could not be read"));
    }
    AppConfig = &config;
    config.PromptToSaveChangesOnClose = false;
    config.AutoBackup = false;  // only the save's own calls are counted and failed
    config.AutoSaveOnClose = true;
    config.minimizeToTray = false;
    if (mode == QLatin1String("prepare")) {
        config.ClipRows = 25;
        QString error;
        if (!config.SaveOptions(&error)
            || !WriteFileAtomically(config.ClipFolderLocation + QStringLiteral("list.clp"),
                                    "\x01\t1\t-16777211\t\r\n" + oldClip.toUtf8() + "\r\n\x0c\r\n", &error))
            return fail(4, error);
        RecoveryJournal journal;
        return journal.append(QString(), journalRows(oldClip), &error) ? 0 : fail(4, error);
    }
    if (mode == QLatin1String("journal"))
        return journalRun();
    if (mode == QLatin1String("journal-check"))
        return journalHolds(oldClip) || journalHolds(newClip) || journalHolds(changedClip)
                   ? 0
                   : fail(12, QStringLiteral("the journal is damaged"));
    if (mode == QLatin1String("list") || mode == QLatin1String("list-journaled"))
        return listRun(config, mode == QLatin1String("list-journaled"));
    if (mode == QLatin1String("exit-unjournaled"))
        return exitRun(config);
    if (mode == QLatin1String("recover-check"))
        return recoverCheck(config, argc > 3 && QByteArray(argv[3]) == "journaled");
    if (mode == QLatin1String("settings"))
        return settingsRun(config);
    return fail(2, QStringLiteral("unknown mode ") + mode);
}
