#include "AppFixture.h"
#include "GridFixture.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "e2e/ClipboardTools.h"
#include "e2e/PasteReceiver.h"
#include "e2e/XdoTool.h"
#include "features/paste/PasteCommands.h"
#include "features/paste/PasteMenu.h"
#include "features/paste/PasteMenuPopup.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

// The paste menu at the pointer under a real X server: opened by its hotkey
// pressed through the server and by "--paste-menu" sent to a running copy,
// filtered by typed keys, pasting into another program.
class TestPasteMenu : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hotkeyFilterAndEnterPaste();
    void escapeChangesNothing();
    void remoteCommandOpensTheMenu();

private:
    void makeForm(const QStringList &clips, const QStringList &titles = {});
    PasteMenuPopup *waitForMenu();
    static QString clipboardFromOutside();

    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<MainWindow> m_form;
    std::unique_ptr<PasteReceiver> m_receiver;
};

void TestPasteMenu::init()
{
    m_app = std::make_unique<AppFixture>();
}

void TestPasteMenu::cleanup()
{
    m_receiver.reset();
    m_form.reset();
    m_app.reset();
}

void TestPasteMenu::makeForm(const QStringList &clips, const QStringList &titles)
{
    m_app->config.ClipRows = int(clips.size()) + 1;
    m_form = std::make_unique<MainWindow>();
    fillGrid(m_form->document().grid(), clips, titles);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get(), Patience::deadline()));
    m_receiver = std::make_unique<PasteReceiver>();
    m_receiver->focus();
}

PasteMenuPopup *TestPasteMenu::waitForMenu()
{
    PasteMenu *menu = &m_form->features().paste->pasteMenu();
    // Typing reaches the menu once it is shown with the filter focused.
    const bool shown = Patience::waitFor(
        [menu] { return menu->popup() && menu->popup()->isVisible() && menu->popup()->filterEdit()->hasFocus(); });
    return shown ? menu->popup() : nullptr;
}

QString TestPasteMenu::clipboardFromOutside()
{
    // Our event loop must keep running while xclip asks us for the text.
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-o"});
    QDeadlineTimer deadline(Patience::deadline());
    while (xclip.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(10);
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

void TestPasteMenu::hotkeyFilterAndEnterPaste()
{
    const QString tokyo = QString::fromUtf8("Grüße aus 東京\n\tzweite Zeile ✓");
    QStringList clips;
    for (int i = 1; i <= 12; ++i)
        clips << QString("clip %1").arg(i);
    clips[10] = tokyo;  // row 11: beyond the ten shown at first
    makeForm(clips, {"", "Address"});
    const QStringList before = gridColumn(m_form->document().grid(), 1);
    m_form->document().setCurrentRow(4);

    QVERIFY(!xdo({"key", "ctrl+alt+v"}).isNull());
    PasteMenuPopup *popup = waitForMenu();
    QVERIFY(popup);
    QCOMPARE(popup->shownRows().size(), size_t(10));
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(popup->frameGeometry()));
    QVERIFY(!xdo({"type", "--delay", "20", "aus zwEITE"}).isNull());
    TRY_COMPARE(popup->shownRows(), std::vector<int>{11});
    QVERIFY(!xdo({"key", "Return"}).isNull());
    TRY_COMPARE(m_receiver->text(), tokyo);

    // A digit pastes its line; a title filters too.
    QVERIFY(!xdo({"key", "ctrl+alt+v"}).isNull());
    popup = waitForMenu();
    QVERIFY(popup);
    QVERIFY(!xdo({"type", "address"}).isNull());
    TRY_COMPARE(popup->shownRows(), std::vector<int>{2});
    QVERIFY(!xdo({"key", "1"}).isNull());
    TRY_COMPARE(m_receiver->text(), tokyo + "clip 2");

    // Choosing changes neither the list, nor the current row, nor what
    // capture last took.
    QCOMPARE(gridColumn(m_form->document().grid(), 1), before);
    QCOMPARE(m_form->document().currentRow(), 4);
    QVERIFY(m_app->config.LastText.isEmpty());
}

void TestPasteMenu::escapeChangesNothing()
{
    makeForm({"one", "two"});
    ExternalClipboard::copyText("held by another program");
    // Captured as the new first clip: the list as it stands before the menu.
    TRY_COMPARE(m_form->document().grid().cell(1, 1), QString("held by another program"));
    const QStringList before = gridColumn(m_form->document().grid(), 1);
    QVERIFY(!xdo({"key", "ctrl+alt+v"}).isNull());
    QVERIFY(waitForMenu());
    QVERIFY(!xdo({"type", "tw"}).isNull());
    QVERIFY(!xdo({"key", "Escape"}).isNull());
    PasteMenu *menu = &m_form->features().paste->pasteMenu();
    TRY_VERIFY(!menu->popup());
    QTest::qWait(300);
    QCOMPARE(m_receiver->text(), QString());
    QCOMPARE(clipboardFromOutside(), QString("held by another program"));
    QCOMPARE(gridColumn(m_form->document().grid(), 1), before);
    // The receiver kept the keyboard focus: typing goes on there.
    QVERIFY(!xdo({"type", "z"}).isNull());
    TRY_COMPARE(m_receiver->text(), QString("z"));
}

void TestPasteMenu::remoteCommandOpensTheMenu()
{
    // The real program, started on a list, asked by another start.
    const QString data = m_app->home.dataFolder();
    writeFile(data + "Snaphold.Ini", "[Defaults]\nShowTips=0\n[Options]\nSplash=0\nPromptSave=0\nAutoUpdate=0\n");
    const QString clip = QString::fromUtf8("gamma ÄÖÜ 東京 clip");
    writeFile(data + "list.clp", clipFile({"alpha", "beta", clip, "delta"}));
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(SNAPHOLD_BINARY), {data + "list.clp"});
    QVERIFY(program.waitForStarted());
    QVERIFY(!waitForWindows("Snaphold").isEmpty());
    m_receiver = std::make_unique<PasteReceiver>();
    m_receiver->focus();

    QProcess remote;
    remote.start(QStringLiteral(SNAPHOLD_BINARY), {"--paste-menu"});
    QVERIFY(remote.waitForFinished(Patience::deadline()));
    QCOMPARE(remote.exitCode(), 0);
    // The menu takes the keyboard as it opens. The filter runs as each key
    // arrives, and the keys arrive in order: Return comes after the whole
    // filter.
    QVERIFY(!waitForWindows("Snaphold Paste Menu").isEmpty());
    QVERIFY(!xdo({"type", "--delay", "20", "gamma"}).isNull());
    QVERIFY(!xdo({"key", "Return"}).isNull());
    TRY_COMPARE(m_receiver->text(), clip);

    // Escape: the menu goes, nothing is pasted.
    remote.start(QStringLiteral(SNAPHOLD_BINARY), {"--paste-menu"});
    QVERIFY(remote.waitForFinished(Patience::deadline()));
    QCOMPARE(remote.exitCode(), 0);
    QVERIFY(!waitForWindows("Snaphold Paste Menu").isEmpty());
    QVERIFY(!xdo({"key", "Escape"}).isNull());
    TRY_VERIFY(xdo({"search", "--onlyvisible", "--name", "^Snaphold Paste Menu$"}).isNull());
    QTest::qWait(300);
    QCOMPARE(m_receiver->text(), clip);

    program.terminate();
    QVERIFY(program.waitForFinished(Patience::deadline()));
}

SNAPHOLD_TEST_MAIN(TestPasteMenu)
#include "tst_pastemenu.moc"
