#include "TestHome.h"

#include <QFile>
#include <QProcess>
#include <QTest>

// Drives the real program under Xvfb: a first start with no settings opens the
// window; SIGTERM closes it in order and leaves a settings file that holds
// every key with its default.
class TestFirstStart : public QObject
{
    Q_OBJECT
private slots:
    void firstStartAndTerminate();
};

void TestFirstStart::firstStartAndTerminate()
{
    TestHome home;
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(SNAPHOLD_BINARY), {});
    QVERIFY(program.waitForStarted());

    // The window is mapped when xdotool finds it by its caption.
    QProcess search;
    search.start("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Snaphold$"});
    QVERIFY(search.waitForFinished(20000));
    QCOMPARE(search.exitCode(), 0);
    QVERIFY(!search.readAllStandardOutput().trimmed().isEmpty());
    QVERIFY(!QFileInfo::exists(home.dataFolder() + "Snaphold.Ini"));
    QVERIFY(QFileInfo(home.dataFolder()).isDir());

    program.terminate();  // SIGTERM
    QVERIFY(program.waitForFinished(20000));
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

QTEST_GUILESS_MAIN(TestFirstStart)
#include "tst_firststart.moc"
