#include "TestMain.h"
#include "features/paste/PasteByHand.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// A stand-in for the desktop's notification service, on a private bus.
class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList bodies;
    QStringList summaries;

public slots:
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &, int)
    {
        summaries << summary;
        bodies << body;
        return uint(bodies.size());
    }
};

// Where no paste keystroke can be sent, the user is asked to press Ctrl+V:
// in the status panel every time, and the first time also in a desktop
// notification, which a real bus carries to the notification service.
class TestPasteByHand : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void notifiesTheFirstTimeOnly();

private:
    QProcess m_bus;
};

void TestPasteByHand::initTestCase()
{
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
        QSKIP("dbus-daemon is not installed");
    m_bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    QVERIFY(m_bus.waitForReadyRead(Patience::deadline()));
    const QByteArray address = m_bus.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    // Before the program's side first asks for the session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

void TestPasteByHand::cleanupTestCase()
{
    m_bus.kill();
    m_bus.waitForFinished(Patience::deadline());
}

void TestPasteByHand::notifiesTheFirstTimeOnly()
{
    const QString ask = "The clip is on the clipboard: press Ctrl+V to paste it.";
    QDBusConnection service = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), "service");
    FakeNotifications notifications;
    QVERIFY(service.registerObject("/org/freedesktop/Notifications", &notifications, QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService("org.freedesktop.Notifications"));

    QStringList shown;
    const auto show = [&shown](const QString &text) { shown << text; };
    AskForPasteByHand(show);
    TRY_COMPARE(notifications.bodies, QStringList{ask});
    QCOMPARE(notifications.summaries, QStringList{"Snaphold"});
    AskForPasteByHand(show);
    AskForPasteByHand(show);
    QTest::qWait(300);
    QCOMPARE(notifications.bodies.size(), 1);
    QCOMPARE(shown, QStringList(3, ask));
    QDBusConnection::disconnectFromBus("service");
}

SNAPHOLD_TEST_GUILESS_MAIN(TestPasteByHand)
#include "tst_pastebyhand.moc"
