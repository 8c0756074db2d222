#include "AppFixture.h"
#include "GridFixture.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "e2e/ClipboardTools.h"
#include "features/capture/CaptureCommands.h"
#include "features/capture/CapturePlacement.h"
#include "features/capture/ClipboardFilter.h"
#include "features/capture/ClipboardWatcher.h"
#include "features/lists/ListCommands.h"
#include "features/paste/PasteCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QSystemTrayIcon>

// Capture from the real X clipboard: other processes copy, the main window
// turns what they copy into clips.
class TestCapture : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void copiesBecomeClipsInOrder();
    void everyQuickCopyIsKeptInOrder_data();
    void everyQuickCopyIsKeptInOrder();
    void marksImagesAndOwnWritesAreNotCaptured();
    void suspendStopsCaptureUntilResumed();
    void topInsertionAndBottomFillingOnAFullList();
    void appendModeAddsToTheCurrentClip();
    void clearingTheClipboardKeepsTheList();
    void hugeClipComesBackOutExactly();
    void textFromOwnersOfEveryKind_data();
    void textFromOwnersOfEveryKind();
    void aSlowOwnerHoldsUpNothing();
    void anOwnerThatNeverAnswersIsPassedOver_data();
    void anOwnerThatNeverAnswersIsPassedOver();
    void aTextLongerThanAClipMayBeIsNotRead();
    void aMarkedSecretIsNeverFetched_data();
    void aMarkedSecretIsNeverFetched();

private:
    // Copies a marker text and waits until it is the top clip, so that
    // anything copied before it has been decided on.
    void syncWithMarker(const QString &marker);
    // Waits until the owner, holding its answer back, was asked for the text.
    static void waitUntilAsked(QProcess *owner);
    QStringList clips() const { return gridColumn(m_form->document().grid(), 1); }

    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<MainWindow> m_form;
};

void TestCapture::init()
{
    m_app = std::make_unique<AppFixture>();
    m_app->config.ClipRows = 5;
}

void TestCapture::cleanup()
{
    m_form.reset();
    m_app.reset();
}

void TestCapture::syncWithMarker(const QString &marker)
{
    ExternalClipboard::copyText(marker);
    TRY_COMPARE(m_form->document().grid().cell(1, 1), marker);
}

void TestCapture::waitUntilAsked(QProcess *owner)
{
    QVERIFY(owner);
    QByteArray output;
    TRY_VERIFY((output += owner->readAllStandardOutput()).contains("asked"));
}

void TestCapture::copiesBecomeClipsInOrder()
{
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    ExternalClipboard::copyText("A");
    TRY_COMPARE(clips(), (QStringList{"A", "", "", ""}));
    QCOMPARE(m_form->findChild<QSystemTrayIcon *>("TrayIcon1")->toolTip(), QString("Snaphold - 1 bytes"));
    ExternalClipboard::copyText("B");
    TRY_COMPARE(clips(), (QStringList{"B", "A", "", ""}));
    ExternalClipboard::copyText("A");
    TRY_COMPARE(clips(), (QStringList{"A", "B", "A", ""}));
    // The same text again is not a new clip; another letter case is.
    ExternalClipboard::copyText("A");
    ExternalClipboard::copyText("a");
    TRY_COMPARE(clips(), (QStringList{"a", "A", "B", "A"}));
    QVERIFY(m_form->document().listChanged());
    QCOMPARE(m_app->config.LastText, QString("a"));
    QCOMPARE(m_form->document().currentRow(), 1);
}

void TestCapture::everyQuickCopyIsKeptInOrder_data()
{
    QTest::addColumn<int>("spacingMs");
    for (const int ms : {50, 100, 200, 500, 900})
        QTest::addRow("%d ms apart", ms) << ms;
}

void TestCapture::everyQuickCopyIsKeptInOrder()
{
    // Ten texts copied by another program, each the given time after the one
    // before: every one becomes a clip, newest first.
    QFETCH(int, spacingMs);
    m_app->config.ClipRows = 11;
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    QStringList texts;
    QStringList newestFirst;
    for (int i = 1; i <= 10; ++i) {
        texts << QString("copy %1 of 10").arg(i);
        newestFirst.prepend(texts.last());
    }
    QProcess series;
    series.start(QStringLiteral(SNAPHOLD_HELPERS "/copy_series"), QStringList{QString::number(spacingMs)} + texts);
    QVERIFY(series.waitForStarted());
    // The copies are captured in order: once the last is the top clip, every
    // one before it has been decided on.
    TRY_COMPARE(m_form->document().grid().cell(1, 1), texts.last());
    QCOMPARE(clips(), newestFirst);
    series.closeWriteChannel();
    QVERIFY(series.waitForFinished(Patience::deadline()));
}

void TestCapture::marksImagesAndOwnWritesAreNotCaptured()
{
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    syncWithMarker("first");
    ExternalClipboard others;
    const QString hint = m_form->findChild<QSystemTrayIcon *>("TrayIcon1")->toolTip();

    others.offer({"text/plain=hunter2", "x-kde-passwordManagerHint=secret"});
    syncWithMarker("after secret");
    others.offer({"text/plain=do not keep", "Clipboard Viewer Ignore=1"});
    syncWithMarker("after ignore");
    others.offer({"image/png=\x89PNG"});
    syncWithMarker("after image");
    QCOMPARE(clips(), (QStringList{"after image", "after ignore", "after secret", "first"}));

    // A secret changes nothing that can be seen: no clip, no hint, no LastText.
    others.offer({"text/plain=topsecret", "x-kde-passwordManagerHint=secret"});
    QTest::qWait(300);
    QCOMPARE(m_app->config.LastText, QString("after image"));
    QCOMPARE(m_form->findChild<QSystemTrayIcon *>("TrayIcon1")->toolTip(), QString("Snaphold - 11 bytes"));
    QVERIFY(hint != m_form->findChild<QSystemTrayIcon *>("TrayIcon1")->toolTip());

    // The program's own write is never a clip and leaves LastText alone.
    QApplication::clipboard()->setText("written by us");
    syncWithMarker("after own write");
    QCOMPARE(clips(), (QStringList{"after own write", "after image", "after ignore", "after secret"}));
}

void TestCapture::suspendStopsCaptureUntilResumed()
{
    m_app->config.SuspendArchiving = true;  // suspended at start
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    QVERIFY(m_app->config.SuspendArchiving);
    QCOMPARE(m_form->action("SuspendClipArchiving1")->text(), QString("Res&ume Clip Archiving"));
    QCOMPARE(m_form->action("SuspendClipArchiving2")->text(), QString("Re&sume Clip Archiving"));
    QVERIFY(!m_form->action("AppendMode1")->isEnabled());

    // The copy reaches the window while capture is suspended: the toolkit
    // tells of it after the window's own watcher.
    QObject listener;
    bool changed = false;
    connect(QApplication::clipboard(), &QClipboard::changed, &listener,
            [&changed](QClipboard::Mode mode) { changed = changed || mode == QClipboard::Clipboard; });
    ExternalClipboard::copyText("while suspended");
    TRY_VERIFY(changed);
    m_form->features().capture->toggleSuspendArchiving();
    QVERIFY(!m_app->config.SuspendArchiving);
    QCOMPARE(m_form->action("SuspendClipArchiving1")->text(), QString("S&uspend Clip Archiving"));
    QVERIFY(m_form->action("AppendMode1")->isEnabled());
    syncWithMarker("resumed");
    QCOMPARE(clips(), (QStringList{"resumed", "", "", ""}));
}

void TestCapture::topInsertionAndBottomFillingOnAFullList()
{
    // Bottom filling keeps the order of capture; row 1 is the oldest.
    m_app->config.CopyFromBottom = true;
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    QLabel *status = m_form->findChild<QLabel *>("pnlStatus");
    for (int i = 1; i <= 4; ++i) {
        ExternalClipboard::copyText(QString("c%1").arg(i));
        TRY_COMPARE(m_form->document().grid().cell(1, i), QString("c%1").arg(i));
    }
    QCOMPARE(status->text(), QString(msgLastRowUsed));
    ExternalClipboard::copyText("c5");
    TRY_COMPARE(clips(), (QStringList{"c2", "c3", "c4", "c5"}));
    QCOMPARE(status->text(), QString(msgLastRowOverwritten));

    // Top insertion: the oldest clip drops off the bottom.
    m_app->config.CopyFromBottom = false;
    m_app->config.LastText.clear();
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    status = m_form->findChild<QLabel *>("pnlStatus");
    for (int i = 1; i <= 4; ++i)
        syncWithMarker(QString("t%1").arg(i));
    QCOMPARE(status->text(), QString(msgLastRowUsed));
    syncWithMarker("t5");
    QCOMPARE(clips(), (QStringList{"t5", "t4", "t3", "t2"}));
    QCOMPARE(status->text(), QString(msgLastRowOverwritten));
}

void TestCapture::appendModeAddsToTheCurrentClip()
{
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    syncWithMarker("A");
    m_form->features().capture->toggleAppendMode();
    QVERIFY(m_form->action("AppendMode1")->isChecked());
    ExternalClipboard::copyText("B");
    TRY_COMPARE(m_form->document().grid().cell(1, 1), QString("A\r\nB"));
    QCOMPARE(m_form->findChild<QSystemTrayIcon *>("TrayIcon1")->toolTip(), QString("Snaphold - 1 bytes"));  // B alone
    QCOMPARE(m_form->document().grid().gridRowCount(), 5);
    m_form->features().capture->toggleAppendMode();
    QVERIFY(!m_form->action("AppendMode1")->isChecked());
    syncWithMarker("C");
    QCOMPARE(clips(), (QStringList{"C", "A\r\nB", "", ""}));
}

void TestCapture::clearingTheClipboardKeepsTheList()
{
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    syncWithMarker("kept");
    m_form->features().capture->clearClipboard();
    QCOMPARE(m_form->findChild<QSystemTrayIcon *>("TrayIcon1")->toolTip(), QString("Snaphold - 0 bytes"));
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-o"});
    QVERIFY(xclip.waitForFinished(Patience::deadline()));
    QVERIFY(xclip.readAllStandardOutput().isEmpty());  // nobody holds text now
    QTest::qWait(200);
    QCOMPARE(clips(), (QStringList{"kept", "", "", ""}));
}

void TestCapture::hugeClipComesBackOutExactly()
{
    // A 10 MB log with characters beyond ASCII: captured whole, put back on
    // the clipboard for another program, and saved, always the same bytes.
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    QByteArray bytes;
    bytes.reserve(10 * 1024 * 1024 + 100);
    for (int line = 0; bytes.size() < 10 * 1024 * 1024; ++line)
        bytes += "2026-12-13 line " + QByteArray::number(line) + " caf\xC3\xA9 \xF0\x9F\x98\x80 data\n";
    const QString text = QString::fromUtf8(bytes);
    ExternalClipboard::copyText(text);
    TRY_COMPARE(m_form->document().grid().cell(1, 1).size(), text.size());
    QVERIFY(m_form->document().grid().cell(1, 1) == text);

    m_form->features().paste->putTextOnClipboard(m_form->document().grid().cell(1, 1));
    QProcess reader;  // read while our event loop serves the clipboard
    reader.start("xclip", {"-selection", "clipboard", "-o"});
    QByteArray out;
    TRY_VERIFY((out += reader.readAllStandardOutput(), reader.state() == QProcess::NotRunning));
    out += reader.readAllStandardOutput();
    QVERIFY(out == bytes);

    QTemporaryDir dir;
    const QString file = dir.filePath("huge.clp");
    QVERIFY(m_form->features().listFiles->writeClipListFile(file));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll() == "\x01\t1\t-16777211\t\r\n" + bytes + "\r\n\x0c\r\n");
}

void TestCapture::textFromOwnersOfEveryKind_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");

    QByteArray log;
    for (int line = 0; log.size() < 3 * 1024 * 1024; ++line)
        log += "line " + QByteArray::number(line) + " na\xC3\xAFve \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80\n";
    QTest::newRow("UTF-8 sent in parts") << log << QStringList{"--chunk", "65536"} << QString::fromUtf8(log);
    const QByteArray split = QByteArray("\xC3\xBC\xF0\x9F\x98\x80").repeated(500);
    QTest::newRow("parts that split characters") << split << QStringList{"--chunk", "5"} << QString::fromUtf8(split);
    QTest::newRow("UTF-8 in one piece") << QByteArray("\xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD \xF0\x9F\x98\x80")
                                        << QStringList{} << QString::fromUtf8("\u017elu\u0165ou\u010dk\u00fd \U0001F600");
    QTest::newRow("Latin-1 only") << QByteArray("caf\xE9 na\xEFve \xA9") << QStringList{"--target", "STRING"}
                                  << QString::fromUtf8("caf\u00e9 na\u00efve \u00a9");
    QTest::newRow("only the UTF-8 MIME name") << QByteArray("\xCE\xB5\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD")
                                              << QStringList{"--target", "text/plain;charset=utf-8"}
                                              << QString::fromUtf8("\u03b5\u03bb\u03bb\u03b7\u03bd");
    QTest::newRow("a NUL after the text") << QByteArray("ends here", 10) << QStringList{} << QString("ends here");
}

void TestCapture::textFromOwnersOfEveryKind()
{
    // Owners that speak the X protocol themselves: the formats they offer
    // and the ways they send a text all give the text, exactly.
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    ExternalClipboard others;
    QVERIFY(others.serve(bytes, options));
    TRY_COMPARE(m_form->document().grid().cell(1, 1).size(), expected.size());
    QVERIFY2(m_form->document().grid().cell(1, 1) == expected, "the captured text differs");
}

void TestCapture::aSlowOwnerHoldsUpNothing()
{
    // The test runs on the window's thread: that it learns of the request
    // and answers it, and the text still arrives, shows that the window went
    // on while the owner kept it waiting.
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    ExternalClipboard others;
    QProcess *owner = others.serve("answered late", {"--hold"});
    waitUntilAsked(owner);
    owner->write("answer\n");
    TRY_COMPARE(m_form->document().grid().cell(1, 1), QString("answered late"));
}

void TestCapture::anOwnerThatNeverAnswersIsPassedOver_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("kept");
    // The owner answers as it loses the clipboard, within the read's
    // deadline: its text is the content it held, kept before the newer one.
    QTest::newRow("a newer copy comes, the owner answers then") << "newer copy" << true;
    QTest::newRow("the read gives up, the answer comes late") << "late answer" << false;
    QTest::newRow("the window closes during the read") << "window closed" << false;
}

void TestCapture::anOwnerThatNeverAnswersIsPassedOver()
{
    // Nothing of a withheld text is captured once the read was given up or
    // its window closed, even when the owner answers after that; the next
    // copy is captured as usual.
    QFETCH(QString, then);
    QFETCH(bool, kept);
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    syncWithMarker("before");
    ExternalClipboard others;
    QProcess *owner = others.serve("withheld", {"--hold"});
    waitUntilAsked(owner);
    if (then == "late answer") {
        // The read gives the owner up after 3 s, and says so.
        TRY_COMPARE(m_form->statusText(),
                    QString("The program holding the clipboard did not send its text; nothing was captured."));
        owner->write("answer\n");
        QTest::qWait(300);
    } else if (then == "window closed") {
        m_form = std::make_unique<MainWindow>();
        m_form->show();
    }
    // Taking the clipboard over makes the owner send its answer, too late.
    syncWithMarker("after");
    TRY_COMPARE(owner->state(), QProcess::NotRunning);
    syncWithMarker("last");
    if (kept) {
        QCOMPARE(clips().mid(0, 3), (QStringList{"last", "after", "withheld"}));
    } else {
        QCOMPARE(clips().mid(0, 2), (QStringList{"last", "after"}));
        QVERIFY(!clips().contains("withheld"));
    }
}

void TestCapture::aTextLongerThanAClipMayBeIsNotRead()
{
    // The owner announces more than a clip may hold: nothing is read, the
    // list stays and the status line says why.
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    syncWithMarker("before");
    ExternalClipboard others;
    QVERIFY(others.serve("x", {"--chunk", "100", "--announce", QString::number(MaxClipTextBytes + 1)}));
    TRY_COMPARE(m_form->statusText(),
                QString("The clipboard text is larger than 255 MB and was not captured."));
    QCOMPARE(clips(), (QStringList{"before", "", "", ""}));
    syncWithMarker("after");
}

void TestCapture::aMarkedSecretIsNeverFetched_data()
{
    QTest::addColumn<QString>("mark");
    QTest::newRow("password manager's hint") << "x-kde-passwordManagerHint";
    QTest::newRow("clipboard viewers asked to ignore") << "Clipboard Viewer Ignore";
    QTest::newRow("our own write") << QString(OwnClipboardMark);
}

void TestCapture::aMarkedSecretIsNeverFetched()
{
    // An owner offering a marked text is never even asked for the text: the
    // owner would say "asked".
    QFETCH(QString, mark);
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    syncWithMarker("before");
    ExternalClipboard others;
    QProcess *owner = others.serve("the secret", {"--hold", "--also", mark});
    QTest::qWait(1000);  // many times the wait before a capture
    syncWithMarker("after");
    QVERIFY(!owner->readAllStandardOutput().contains("asked"));
    QVERIFY(!clips().contains("the secret"));
}

SNAPHOLD_TEST_MAIN(TestCapture)
#include "tst_capture.moc"
