#include "TestHome.h"

#include "TestFiles.h"
#include "TestMain.h"
#include "e2e/XdoTool.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

namespace {

// Whether the program's window is mapped before the deadline.
bool windowShown()
{
    return !waitForWindows("Snaphold").isEmpty();
}

// Ends the program with SIGTERM; true when it closed in order.
bool terminatesInOrder(QProcess &program)
{
    program.terminate();
    return program.waitForFinished(Patience::deadline()) && program.exitStatus() == QProcess::NormalExit
        && program.exitCode() == 0;
}

} // namespace

// Drives the real program under Xvfb: a first start with no settings opens the
// window; SIGTERM closes it in order and leaves a settings file that holds
// every key with its default.
class TestFirstStart : public QObject
{
    Q_OBJECT
private slots:
    void firstStartAndTerminate();
    void terminateDuringStartUp();
    void specialFilesAsListArgument_data();
    void specialFilesAsListArgument();
    void leftoversOfKilledSavesGoAtStart();
};

void TestFirstStart::firstStartAndTerminate()
{
    TestHome home;
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(SNAPHOLD_BINARY), {});
    QVERIFY(program.waitForStarted());

    // The window is mapped when xdotool finds it by its caption.
    QVERIFY(windowShown());
    QVERIFY(!QFileInfo::exists(home.dataFolder() + "Snaphold.Ini"));
    QVERIFY(QFileInfo(home.dataFolder()).isDir());

    program.terminate();  // SIGTERM
    QVERIFY(program.waitForFinished(Patience::deadline()));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    QFile ini(home.dataFolder() + "Snaphold.Ini");
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QFile fixture(SNAPHOLD_FIXTURES "/settings/defaults.ini");
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QByteArray expected = fixture.readAll();
    expected.replace("@DATA@", home.dataFolder().toUtf8());
    QCOMPARE(ini.readAll(), expected);
}

void TestFirstStart::terminateDuringStartUp()
{
    // SIGTERM long before the window exists: the program still closes in
    // order once it does, and writes its settings as on any exit.
    TestHome home;
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    // Started with the signal blocked, the program gets it however early it
    // comes, even before its code runs on a loaded machine: it is held until
    // the program takes the signal itself.
    program.setChildProcessModifier([] {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTERM);
        ::sigprocmask(SIG_BLOCK, &set, nullptr);
    });
    program.start(QStringLiteral(SNAPHOLD_BINARY), {});
    QVERIFY(program.waitForStarted());
    QTest::qSleep(50);
    QVERIFY(terminatesInOrder(program));
    QVERIFY(QFileInfo::exists(home.dataFolder() + "Snaphold.Ini"));
}

void TestFirstStart::specialFilesAsListArgument_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("/dev/zero") << "device";
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a 2 GB sparse file") << "sparse";
}

void TestFirstStart::specialFilesAsListArgument()
{
    // Each is refused with a message in the status panel; the program runs on
    // and ends in order.
    QFETCH(QString, kind);
    TestHome home;
    QString argument = home.path() + "/special.clp";
    if (kind == "device") {
        argument = "/dev/zero";
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(argument).constData(), 0600), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(argument));
    } else {
        writeFile(argument, {});
        QVERIFY(QFile::resize(argument, qint64(2) << 30));
    }
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(SNAPHOLD_BINARY), {argument});
    QVERIFY(program.waitForStarted());
    QVERIFY(windowShown());
    QCOMPARE(program.state(), QProcess::Running);
    QVERIFY(terminatesInOrder(program));
}

void TestFirstStart::leftoversOfKilledSavesGoAtStart()
{
    // Temporary files of killed saves go; files users name like the older
    // temporary names ("Work.clp.MyCopy") stay beside the settings and the
    // lists, and go only from the state folder, where the program alone
    // writes.
    TestHome home;
    const QString data = home.dataFolder();
    const QString state = home.path() + "/.local/state/snaphold/";
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    const QStringList gone = {data + ".Snaphold.Ini.snaphold-tmp-aBc3eF", data + ".Clips.clp.snaphold-tmp-QwErTy",
                              state + "x.clp.aBcDeF", state + ".x.clp.snaphold-tmp-123456"};
    const QStringList kept = {data + "Snaphold.Ini.OldOne", data + "Work.clp.MyCopy", data + "notes.clp.iPhone",
                              data + "Clips.clp.old", state + "notes.clp.backup"};
    for (const QString &path : gone + kept) {
        writeFile(path, "partial");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(hourAgo, QFileDevice::FileModificationTime));
    }
    writeFile(state + "Work.clp.MyCopy", "partial");  // in the state folder: an older leftover
    QFile old(state + "Work.clp.MyCopy");
    QVERIFY(old.open(QIODevice::ReadWrite));
    QVERIFY(old.setFileTime(hourAgo, QFileDevice::FileModificationTime));
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(SNAPHOLD_BINARY), {});
    QVERIFY(program.waitForStarted());
    QVERIFY(windowShown());
    for (const QString &path : gone)
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    QVERIFY(!QFileInfo::exists(state + "Work.clp.MyCopy"));
    for (const QString &path : kept)
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    QVERIFY(terminatesInOrder(program));
}

SNAPHOLD_TEST_GUILESS_MAIN(TestFirstStart)
#include "tst_firststart.moc"
