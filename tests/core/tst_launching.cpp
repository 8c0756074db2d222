/*
 * Every test routes http, https, mailto and file URLs to a recording object through
 * QDesktopServices, so launching opens nothing and the test can compare the exact URLs handed
 * over. Message boxes go through MessageBoxSeam: a test sets the next answer before the call that
 * would show a box, then reads back the caption and text that box had. init installs the handlers
 * and resets the seam before each test, and cleanup removes them, so no answer or URL carries
 * over. The window tests build a MainWindow on an AppFixture whose configuration holds the URLs
 * the Help menu opens.
 */
#include "AppFixture.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "core/shell/FormPlacement.h"
#include "core/shell/Launching.h"
#include "core/shell/MessageBoxes.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QScreen>
#include <QTest>
#include <QUrlQuery>

// Stands in for the desktop's handler of a URL scheme and keeps every URL it
// was handed, exactly as it arrived.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // URLs are appended in call order, so a test can check both what was opened and that it was
    // opened only once.
    QList<QUrl> urls;
public slots:
    // The name of this slot is the one passed to setUrlHandler, which invokes it with the single
    // QUrl.
    void open(const QUrl &url) { urls << url; }
};

// Message-box captions, launching through the desktop's handlers, the web
// and mail commands of the Help menu, and placing a window that lies on no
// screen. Runs on two offscreen screens side by side.
class TestLaunching : public QObject
{
    Q_OBJECT
public:
    // Two screens side by side, for the window placement: set before the
    // application starts, which reads it.
    static void initMain()
    {
        // offscreen names the platform plugin, and configfile points it at the fixture file that
        // describes the screens.
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SNAPHOLD_FIXTURES "/two-screens.json");
    }

private slots:
    void init();
    void cleanup();
    void captionsFollowTheIcon_data();
    void captionsFollowTheIcon();
    void urlsReachTheHandlerWhole_data();
    void urlsReachTheHandlerWhole();
    void askingFirstAndDeclinedLaunchesNothing();
    void launchFailuresAreReportedInEnglish();
    void helpMenuWebCommands();
    void feedbackMailIsOneAddressWithItsSubject();
    void offScreenWindowsAreCentred_data();
    void offScreenWindowsAreCentred();

private:
    // A single recorder serves the whole test object, and init clears its list before each test.
    UrlRecorder m_recorder;
};

// The same list drives registration in init and removal in cleanup, so the two always cover the
// same schemes.
static const char *const Schemes[] = {"http", "https", "mailto", "file"};

void TestLaunching::init()
{
    m_recorder.urls.clear();
    for (const char *scheme : Schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_recorder, "open");
    // Resetting here stops an answer or text from an earlier test from leaking into this one.
    MessageBoxSeam::reset();
}

void TestLaunching::cleanup()
{
    for (const char *scheme : Schemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    MessageBoxSeam::reset();
}

void TestLaunching::captionsFollowTheIcon_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("caption");
    QTest::newRow("stop") << int(QMessageBox::Critical) << "Stop";
    QTest::newRow("question") << int(QMessageBox::Question) << "Question";
    QTest::newRow("warning") << int(QMessageBox::Warning) << "Warning";
    QTest::newRow("information") << int(QMessageBox::Information) << "Information";
    // With no icon the caption is empty.
    QTest::newRow("no icon") << int(QMessageBox::NoIcon) << "";
}

void TestLaunching::captionsFollowTheIcon()
{
    QFETCH(int, icon);
    QFETCH(QString, caption);
    // The seam returns this answer instead of waiting for a user, and AppMessageBox passes it back
    // unchanged.
    MessageBoxSeam::setNextAnswer(QMessageBox::Cancel);
    QCOMPARE(AppMessageBox("text", QMessageBox::Icon(icon), QMessageBox::Ok | QMessageBox::Cancel),
             QMessageBox::Cancel);
    QCOMPARE(MessageBoxSeam::lastCaption(), caption);

    MessageBoxSeam::setNextAnswer(QMessageBox::Yes);
    // ConfirmBox is true on Yes, and its caption is Confirmation regardless of the icon used just
    // before.
    QVERIFY(ConfirmBox("sure?"));
    QCOMPARE(MessageBoxSeam::lastCaption(), QString("Confirmation"));
}

void TestLaunching::urlsReachTheHandlerWhole_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QUrl>("expected");
    // Shell metacharacters must reach the handler inside one URL, neither split off nor run.
    const QString odd = "https://example.com/a b?q=\"x\";rm -rf ~&y='z'";
    // TolerantMode encodes the space and quotes the same way ShellOpen is expected to.
    QTest::newRow("spaces, quotes and semicolons") << odd << QUrl(odd, QUrl::TolerantMode);
    QTest::newRow("plain page") << "http://example.com/" << QUrl("http://example.com/");
    QTest::newRow("mail link") << "mailto:someone@example.com?subject=Hi%20there"
                               << QUrl("mailto:someone@example.com?subject=Hi%20there");
    // A plain path becomes a file URL, with its blanks, semicolon and backquotes kept in the path.
    QTest::newRow("local file with a semicolon")
        << "/tmp/a file; with `quotes`.txt" << QUrl::fromLocalFile("/tmp/a file; with `quotes`.txt");
}

void TestLaunching::urlsReachTheHandlerWhole()
{
    QFETCH(QString, document);
    QFETCH(QUrl, expected);
    QVERIFY(ShellOpen(document));
    QCOMPARE(m_recorder.urls, QList<QUrl>{expected});
    // OpenWebPage is tried only for the http and https rows, and false makes it open without
    // asking.
    if (expected.scheme().startsWith("http")) {
        m_recorder.urls.clear();
        QVERIFY(OpenWebPage(document, false));
        QCOMPARE(m_recorder.urls, QList<QUrl>{expected});
    }
    // None of these URLs raised an error box.
    QVERIFY(MessageBoxSeam::lastText().isEmpty());
}

void TestLaunching::askingFirstAndDeclinedLaunchesNothing()
{
    MessageBoxSeam::setNextAnswer(QMessageBox::No);
    // With asking on and the answer No, OpenWebPage returns false and hands nothing to the
    // handler.
    QVERIFY(!OpenWebPage("https://example.com/", true));
    QCOMPARE(MessageBoxSeam::lastText(), QString("Connect to the Internet now?"));
    QCOMPARE(MessageBoxSeam::lastCaption(), QString("Confirmation"));
    QVERIFY(m_recorder.urls.isEmpty());

    MessageBoxSeam::setNextAnswer(QMessageBox::Yes);
    QVERIFY(OpenWebPage("https://example.com/", true));
    QCOMPARE(m_recorder.urls, QList<QUrl>{QUrl("https://example.com/")});
}

void TestLaunching::launchFailuresAreReportedInEnglish()
{
    // Nothing can open an empty address: the user is told, and the caller
    // hears false.
    MessageBoxSeam::setNextAnswer(QMessageBox::Ok);
    QVERIFY(!OpenWebPage(QString(), false));
    QCOMPARE(MessageBoxSeam::lastCaption(), QString("Launch Error"));
    QCOMPARE(MessageBoxSeam::lastText(), QString("Could not start your Internet browser"));

    MessageBoxSeam::setNextAnswer(QMessageBox::Ok);
    QVERIFY(!ShellOpen(QString()));
    QCOMPARE(MessageBoxSeam::lastCaption(), QString("Launch Error"));
    // The launch error text is followed by the document, which is empty here, so only the trailing
    // space remains.
    QCOMPARE(MessageBoxSeam::lastText(), QString("Could not launch "));
    QVERIFY(m_recorder.urls.isEmpty());
}

void TestLaunching::helpMenuWebCommands()
{
    // The fixture's URLs are set before the window exists.
    AppFixture app;
    app.config.HomePageUrl = "https://home.example/";
    app.config.ProductPageUrl = "https://home.example/product/";
    app.config.VideoPageUrl = "https://video.example/start";
    MainWindow form;
    // Each Help item must open exactly one page, the configured URL for its kind.
    struct Case {
        const char *action;
        QString url;
    } cases[] = {{"GettingStartedVideo1", "https://video.example/start"},
                 {"SnapholdWebPage1", "https://home.example/product/"},
                 {"TarnwellWebPage1", "https://home.example/"}};
    for (const Case &c : cases) {
        m_recorder.urls.clear();
        QAction *item = form.action(c.action);
        QVERIFY(item->isEnabled());
        item->trigger();
        QCOMPARE(m_recorder.urls, QList<QUrl>{QUrl(c.url)});
    }
    // The help items this issue builds are all enabled.
    for (const char *name : {"Contents1", "KeywordSearch1", "TipoftheDay1", "EmailFeedback1",
                             "OtherTarnwellSoftware1", "About1", "Help3"})
        QVERIFY2(form.action(name)->isEnabled(), name);
    // F1 opens the contents.
    QCOMPARE(form.action("Contents1")->shortcut(), QKeySequence(Qt::Key_F1));

    // Asked first and accepted: the maker's page, no help.
    m_recorder.urls.clear();
    // This item asks before going online, so a Yes is queued first.
    MessageBoxSeam::setNextAnswer(QMessageBox::Yes);
    form.action("OtherTarnwellSoftware1")->trigger();
    QCOMPARE(m_recorder.urls, QList<QUrl>{QUrl("https://home.example/")});
}

void TestLaunching::feedbackMailIsOneAddressWithItsSubject()
{
    AppFixture app;
    MainWindow form;
    // The default configuration supplies the address that the feedback command mails to.
    QCOMPARE(app.config.SupportEmail, QString("support@tarnwell.com"));

    // Declining the notice about free support sends no mail.
    MessageBoxSeam::setNextAnswer(QMessageBox::No);
    form.action("EmailFeedback1")->trigger();
    QVERIFY(MessageBoxSeam::lastText().startsWith("Note that we do not provide help support for free software."));
    QVERIFY(m_recorder.urls.isEmpty());

    MessageBoxSeam::setNextAnswer(QMessageBox::Yes);
    form.action("EmailFeedback1")->trigger();
    // Accepting opens one mailto URL. Its path is the address, and its subject query decodes back
    // to the expected text.
    QCOMPARE(m_recorder.urls.size(), 1);
    const QUrl mail = m_recorder.urls.first();
    QCOMPARE(mail.scheme(), QString("mailto"));
    QCOMPARE(mail.path(), QString("support@tarnwell.com"));
    QCOMPARE(QUrlQuery(mail).queryItemValue("subject", QUrl::FullyDecoded), QString("Snaphold Feedback"));

    // An address from the settings cannot smuggle in headers of its own.
    const QUrl sneaky(MailLink("me@example.com?bcc=other@example.com", "Hi"));
    // The ? and the bcc stay encoded inside the path, so the URL carries only the one subject
    // item.
    QCOMPARE(sneaky.path(QUrl::FullyDecoded), QString("me@example.com?bcc=other@example.com"));
    QCOMPARE(QUrlQuery(sneaky).queryItems().size(), 1);
}

void TestLaunching::offScreenWindowsAreCentred_data()
{
    // Each row places a window by its rectangle, and moves says whether it is expected to end up
    // centred on the primary screen. A window that overlaps any screen, even partly, stays where
    // it is.
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<bool>("moves");
    QTest::newRow("on the left screen") << QRect(100, 100, 300, 200) << false;
    QTest::newRow("wholly on the right screen") << QRect(1200, 100, 300, 200) << false;
    QTest::newRow("partly on the right screen") << QRect(1700, 500, 300, 200) << false;
    QTest::newRow("partly above the left screen") << QRect(-250, -150, 300, 200) << false;
    // This rectangle lies below the right screen and to the right of the left one. It overlaps
    // neither screen, although it sits inside the box that spans both.
    QTest::newRow("below the right screen, right of the left") << QRect(1100, 700, 200, 50) << true;
    QTest::newRow("far away") << QRect(5000, 5000, 300, 200) << true;
    QTest::newRow("left of every screen") << QRect(-900, 10, 300, 200) << true;
}

void TestLaunching::offScreenWindowsAreCentred()
{
    QFETCH(QRect, bounds);
    QFETCH(bool, moves);
    // The rows mean something only if the fixture really gave two screens.
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QWidget window;
    window.move(bounds.topLeft());
    window.resize(bounds.size());
    CenterFormIfOffScreen(&window);
    if (moves) {
        const QRect primary = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(primary, QRect(0, 0, 1024, 768));
        // Centring on 1024x768: a 300x200 window goes to ((1024-300)/2, (768-200)/2) = (362, 284).
        QCOMPARE(window.pos(), QPoint((1024 - bounds.width()) / 2, (768 - bounds.height()) / 2));
    } else {
        QCOMPARE(window.pos(), bounds.topLeft());
    }
    CenterFormIfOffScreen(nullptr);  // ignored
}

SNAPHOLD_TEST_MAIN(TestLaunching)

#include "tst_launching.moc"
