#include "TestFiles.h"
#include "TestHome.h"
#include "TestMain.h"
#include "e2e/ClipboardTools.h"
#include "e2e/WindowManager.h"
#include "e2e/XdoTool.h"

#include <QDirIterator>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Another user of the same machine, run through setpriv as "nobody", against
// the real running program: the home folder is open to everyone, as many
// homes are, so only what the program itself protects stands in the way. The
// other user cannot reach the program's socket, take or remove its lock,
// list its private folder, or read its journal, its lists or its settings,
// while it runs or after it has ended.
class TestOtherUser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void anotherUserReachesNothing();

private:
    WindowManager m_windowManager;
};

namespace {

const QStringList asNobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};

struct Run {
    int exitCode = -1;
    QByteArray out;
};

Run runAsNobody(const QStringList &command)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(asNobody.first(), asNobody.mid(1) + command);
    p.waitForFinished(Patience::deadline());
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAll()};
}

// Every file under the folder, links and sockets included.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// The files of the list the other user can read; empty when none.
QByteArray readableByNobody(const QStringList &files)
{
    const QString script = QStringLiteral("for f; do cat \"$f\" >/dev/null 2>&1 && echo \"$f\"; done; exit 0");
    return runAsNobody(QStringList{"sh", "-c", script, "sh"} + files).out;
}

} // namespace

void TestOtherUser::initTestCase()
{
    if (::geteuid() != 0)
        QSKIP("needs root to act as another user");
    if (QStandardPaths::findExecutable("setpriv").isEmpty())
        QSKIP("setpriv is missing");
    QVERIFY(m_windowManager.start());
}

void TestOtherUser::anotherUserReachesNothing()
{
    TestHome home;
    // A home and a data folder everyone may enter and list, as many are.
    QVERIFY(::chmod(QFile::encodeName(home.path()).constData(), 0755) == 0);
    QVERIFY(QDir().mkpath(home.dataFolder()));
    for (QString folder = home.dataFolder(); folder.size() > home.path().size(); folder = QFileInfo(folder).path())
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    const QString ini = home.dataFolder() + "Snaphold.Ini";
    writeFile(ini, "[Options]\nAutoSaveOnExit=1\nSplash=0\nPromptSave=0\n[Defaults]\nShowTips=0\n");
    // As the program creates it; an existing file keeps its mode, so the
    // settings file's own creation is checked by the unit test of the atomic
    // write, and the list saved at exit checks a file made here.
    QVERIFY(::chmod(QFile::encodeName(ini).constData(), 0600) == 0);
    const QString state = home.path() + "/.local/state";
    QVERIFY(QDir().mkpath(state));
    for (const QString &folder : {home.path() + "/.local", state})
        ::chmod(QFile::encodeName(folder).constData(), 0755);

    // Without a session runtime folder, the program makes its own for the
    // socket and the lock.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(SNAPHOLD_BINARY), {});
    QVERIFY(program.waitForStarted());
    QVERIFY(!waitForWindows("Snaphold").isEmpty());
    ExternalClipboard::copyText("a secret the user copied");
    const QString journal = state + "/snaphold/journal";
    TRY_VERIFY(readAll(journal).contains("a secret the user copied"));

    const QStringList running = filesUnder(home.path());
    const auto named = [&](const QString &suffix) {
        for (const QString &f : running) {
            if (f.endsWith(suffix))
                return f;
        }
        return QString();
    };
    const QString socket = named("/SnapholdMutex.sock");
    const QString lock = named("/SnapholdMutex.lock");
    QVERIFY2(!socket.isEmpty() && !lock.isEmpty(), qPrintable(running.join('\n')));

    // The socket cannot be reached (the helper exits 3 when connect fails).
    const Run request = runAsNobody({SNAPHOLD_HELPERS "/socket_request", socket, "suspend"});
    QVERIFY2(request.exitCode == 3, request.out.constData());
    // The lock can be neither removed nor taken over, and the private folder
    // holding it can neither be listed nor written to.
    const QString privateFolder = QFileInfo(journal).path();
    const Run takeOver = runAsNobody({"sh", "-c", "rm -f \"$1\"; ls \"$2\"; touch \"$2/intruder\"; exit 0", "sh", lock,
                                      privateFolder});
    QVERIFY2(QFile::exists(lock), takeOver.out.constData());
    QVERIFY(!QFile::exists(privateFolder + "/intruder"));
    QVERIFY2(!takeOver.out.contains("journal"), takeOver.out.constData());
    // Nothing the program wrote can be read.
    QCOMPARE(readableByNobody(running), QByteArray());

    // The program still runs and captures; then it ends in order, saving the
    // list into a new file and the settings.
    ExternalClipboard::copyText("another secret");
    TRY_VERIFY(readAll(journal).contains("another secret"));
    program.terminate();
    QVERIFY(program.waitForFinished(Patience::deadline()));
    QCOMPARE(program.exitCode(), 0);

    const QStringList after = filesUnder(home.path());
    bool listSaved = false;
    for (const QString &f : after)
        listSaved |= f.endsWith(".Clp", Qt::CaseInsensitive) && readAll(f).contains("another secret");
    QVERIFY2(listSaved, qPrintable(after.join('\n')));
    QVERIFY(after.contains(ini));
    QCOMPARE(readableByNobody(after), QByteArray());
}

SNAPHOLD_TEST_GUILESS_MAIN(TestOtherUser)
#include "tst_otheruser.moc"
