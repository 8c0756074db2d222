#include "AppFixture.h"
#include "TestFiles.h"
#include "WindowManager.h"
#include "app/MainForm.h"
#include "shell/FileDialogs.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

// What a new user meets in the first minutes, on a real X server with a
// window manager: menus opened by the mouse, windows placed by the desktop.
class TestFirstMinutes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listsMenuOpensEmptyAndAfterSaveAs();

private:
    void makeForm();
    // Opens a menu of the menu bar with a click on its title; the popup shown.
    QMenu *openMenu(const QString &name);

    WindowManager m_wm;
    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<TSHMainForm> m_form;
};

void TestFirstMinutes::initTestCase()
{
    QVERIFY(m_wm.start());
}

void TestFirstMinutes::init()
{
    m_app = std::make_unique<AppFixture>();
    m_app->config.PromptToSaveChangesOnClose = false;
}

void TestFirstMinutes::cleanup()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    m_form.reset();
    m_app.reset();
}

void TestFirstMinutes::makeForm()
{
    m_form = std::make_unique<TSHMainForm>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

QMenu *TestFirstMinutes::openMenu(const QString &name)
{
    QMenuBar *bar = m_form->menuBar();
    QMenu *menu = bar->findChild<QMenu *>(name);
    if (!menu)
        return nullptr;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitFor([menu] { return QApplication::activePopupWidget() == menu && menu->isVisible(); }, 5000))
        return nullptr;
    return menu;
}

void TestFirstMinutes::listsMenuOpensEmptyAndAfterSaveAs()
{
    makeForm();
    QMenu *lists = openMenu("Lists1");
    QVERIFY(lists);
    QCOMPARE(lists->actions().size(), 1);
    QCOMPARE(lists->actions().first()->text(), QString("(no saved lists)"));
    QVERIFY(!lists->actions().first()->isEnabled());
    QTest::keyClick(lists, Qt::Key_Escape);
    QTRY_VERIFY(!lists->isVisible());
    QTest::keyClick(m_form->menuBar(), Qt::Key_Escape);

    m_form->StringGrid1->SetCell(1, 1, "kept");
    FileDialogSeam::setNextFileName(m_app->config.ClipFolderLocation + "First.clp");
    m_form->action("SaveAs1")->trigger();
    lists = openMenu("Lists1");
    QVERIFY(lists);
    QCOMPARE(lists->actions().size(), 1);
    QCOMPARE(lists->actions().first()->text(), QString("First.clp"));
    QVERIFY(lists->actions().first()->isEnabled());
    QTest::keyClick(lists, Qt::Key_Escape);

    // A list that arrives from outside the program shows the next time the menu opens.
    writeFile(m_app->config.ClipFolderLocation + "Second.clp", QByteArray());
    QTRY_VERIFY(!lists->isVisible());
    lists = openMenu("Lists1");
    QVERIFY(lists);
    QCOMPARE(lists->actions().size(), 2);
}

QTEST_MAIN(TestFirstMinutes)
#include "tst_firstminutes.moc"
