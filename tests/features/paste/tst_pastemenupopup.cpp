/*
 * Drives the paste menu popup offscreen with key clicks on its filter edit, and checks the rows it
 * shows, how its lines are numbered, which row the chosen signal carries and that the popup
 * deletes itself once it closes. Placement is checked as a plain function of pointer, popup size
 * and work area. The restore path is checked through the backup chooser: its columns, its first
 * choice and its date format under a translation. A last case checks that the archive prompt uses
 * the file dialog seam when no archive exists or when the user asks for another file.
 */
#include "GridFixture.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "TestMain.h"
#include "core/i18n/ToolkitTranslation.h"
#include "core/shell/FileDialogs.h"
#include "features/backup/BackupChooser.h"
#include "features/paste/PasteMenuPopup.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

// The paste menu's popup driven by keys (offscreen), where it is placed, and
// the list of archives that a restore offers.
class TestPasteMenuPopup : public QObject
{
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void keysFilterMoveAndChoose();
    void digitsChooseTheirLine();
    void escapeChoosesNothing();
    void followsTheListWhileOpen();
    void restoreListsArchivesNewestFirst();
    void restoreAsksWithTheListOrTheOpenDialog();

private:
    QPointer<PasteMenuPopup> open(ClipGrid &grid);
};

void TestPasteMenuPopup::placement_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("placed");
    // A 300 x 200 popup on a 1280 x 800 screen whose work area starts at 0, 30.
    QTest::newRow("room below and right") << QPoint(100, 100) << QPoint(100, 100);
    // 1200 + 300 passes the right edge at 1280, so the popup opens to the left: 1200 - 300 = 900.
    QTest::newRow("near the right edge: left of the pointer") << QPoint(1200, 100) << QPoint(900, 100);
    // 750 + 200 passes the bottom at 800, so the popup opens above: 750 - 200 = 550.
    QTest::newRow("near the bottom: above the pointer") << QPoint(100, 750) << QPoint(100, 550);
    // Both moves at once: 1279 - 300 = 979 and 799 - 200 = 599.
    QTest::newRow("bottom right corner") << QPoint(1279, 799) << QPoint(979, 599);
    // y = 5 is above the work area's top at 30, so the popup is moved down to 30.
    QTest::newRow("above the work area: pushed inside") << QPoint(100, 5) << QPoint(100, 30);
}

void TestPasteMenuPopup::placement()
{
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, placed);
    const QRect screen(0, 30, 1280, 770);
    QCOMPARE(PasteMenuPopup::PlaceAt(pointer, QSize(300, 200), screen), placed);
    // Wherever the pointer is, the whole popup must lie inside the work area.
    QVERIFY(screen.contains(QRect(PasteMenuPopup::PlaceAt(pointer, QSize(300, 200), screen), QSize(300, 200))));
}

QPointer<PasteMenuPopup> TestPasteMenuPopup::open(ClipGrid &grid)
{
    // The popup has no parent; the tests see it delete itself after it closes when the QPointer
    // turns null.
    QPointer<PasteMenuPopup> popup = new PasteMenuPopup(*grid.gridModel());
    popup->popUpAtPointer();
    return popup;
}

void TestPasteMenuPopup::keysFilterMoveAndChoose()
{
    ClipGrid grid;
    QStringList clips;
    for (int i = 1; i <= 14; ++i)
        clips << QString("clip %1").arg(i);
    clips[12] = "Report draft";
    fillGrid(grid, clips, {"", "Address"});
    auto popup = open(grid);
    // The first ten clips, numbered 1 to 9 and 0, the title shown.
    QCOMPARE(popup->shownRows(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    QCOMPARE(popup->clipLines()->item(0)->text(), QString("1  clip 1"));
    // Number, bracketed title and text are separated by two spaces.
    QCOMPARE(popup->clipLines()->item(1)->text(), QString("2  [Address]  clip 2"));
    QCOMPARE(popup->clipLines()->item(9)->text(), QString("0  clip 10"));
    // Every line shows without scrolling.
    QListWidget *lines = popup->clipLines();
    QVERIFY(lines->viewport()->rect().contains(lines->visualItemRect(lines->item(9))));
    // Typing filters the whole list, not only the first ten.
    QTest::keyClicks(popup->filterEdit(), "REPORT");
    QCOMPARE(popup->shownRows(), std::vector<int>{13});
    popup->filterEdit()->clear();
    // Setting the text refilters too, with no key typed.
    popup->filterEdit()->setText("clip");
    // "clip " matches 13 clips (all but the report), but only ten lines are shown.
    QTest::keyClicks(popup->filterEdit(), " ");
    QCOMPARE(popup->shownRows().size(), size_t(10));
    // The text is set rather than typed because a typed digit chooses a line and is not added to
    // the filter.
    popup->filterEdit()->setText("p 1");  // "clip 1", "clip 10" to "clip 14" without the report
    QCOMPARE(popup->shownRows(), (std::vector<int>{1, 10, 11, 12, 14}));
    QSignalSpy chosen(popup.data(), &PasteMenuPopup::chosen);
    // The selection starts on the first line (row 1); Down, Down, Up ends on the second line, row
    // 10, which Return chooses.
    QTest::keyClick(popup->filterEdit(), Qt::Key_Down);
    QTest::keyClick(popup->filterEdit(), Qt::Key_Down);
    QTest::keyClick(popup->filterEdit(), Qt::Key_Up);
    QTest::keyClick(popup->filterEdit(), Qt::Key_Return);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().first().toInt(), 10);
    TRY_VERIFY(popup.isNull());  // closed and gone
}

void TestPasteMenuPopup::digitsChooseTheirLine()
{
    ClipGrid grid;
    QStringList clips;
    for (char c = 'a'; c <= 'l'; ++c)
        clips << QString("clip ") + QLatin1Char(c);
    fillGrid(grid, clips);
    // Digits choose by line position: 1 to 9 are the first nine lines and 0 is the tenth, so '0'
    // gives row 10.
    for (const auto &[key, row] : {std::pair{'3', 3}, std::pair{'0', 10}, std::pair{'1', 1}}) {
        auto popup = open(grid);
        QSignalSpy chosen(popup.data(), &PasteMenuPopup::chosen);
        QTest::keyClick(popup->filterEdit(), key);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toInt(), row);
        QVERIFY(popup->filterEdit()->text().isEmpty());  // a digit is no filter text
    }
    // A digit beyond the lines shown chooses nothing.
    auto popup = open(grid);
    QTest::keyClicks(popup->filterEdit(), "k");  // "clip k" alone
    QSignalSpy chosen(popup.data(), &PasteMenuPopup::chosen);
    // With only one line shown, '2' names no line.
    QTest::keyClick(popup->filterEdit(), '2');
    QCOMPARE(chosen.size(), 0);
    QVERIFY(popup->isVisible());
    // Nothing was chosen, so the popup is closed by hand.
    popup->close();
}

void TestPasteMenuPopup::escapeChoosesNothing()
{
    ClipGrid grid;
    fillGrid(grid, {"one", "two"});
    auto popup = open(grid);
    QSignalSpy chosen(popup.data(), &PasteMenuPopup::chosen);
    QTest::keyClicks(popup->filterEdit(), "none such");
    QVERIFY(popup->shownRows().empty());
    // With no match the list holds a single placeholder line, which is no row.
    QCOMPARE(popup->clipLines()->item(0)->text(), QString("No clip matches the filter."));
    // Return with no rows chooses nothing and leaves the popup open.
    QTest::keyClick(popup->filterEdit(), Qt::Key_Return);  // nothing to choose
    QVERIFY(popup->isVisible());
    QTest::keyClick(popup->filterEdit(), Qt::Key_Escape);
    TRY_VERIFY(popup.isNull());
    QCOMPARE(chosen.size(), 0);
    // Escape left the grid's clips as they were.
    QCOMPARE(gridColumn(grid, 1), (QStringList{"one", "two"}));
}

void TestPasteMenuPopup::followsTheListWhileOpen()
{
    // A clip captured while the menu is open moves the others down: each
    // number still names the clip shown beside it.
    ClipGrid grid;
    fillGrid(grid, {"old first", "old second"});
    auto popup = open(grid);
    // The empty row goes above the clips and is then filled; the open popup's first line shows it
    // without being opened again.
    grid.gridModel()->insertGridRow(1);
    grid.setCell(1, 1, "new first");
    QCOMPARE(popup->clipLines()->item(0)->text(), QString("1  new first"));
    QSignalSpy chosen(popup.data(), &PasteMenuPopup::chosen);
    QTest::keyClick(popup->filterEdit(), '2');
    // Digit 2 now names row 2, which holds the clip that moved down.
    QCOMPARE(chosen.first().first().toInt(), 2);
    QCOMPARE(grid.cell(1, 2), QString("old first"));
}

void TestPasteMenuPopup::restoreListsArchivesNewestFirst()
{
    const auto at = [](const char *text) { return QDateTime::fromString(text, "yyyy-MM-dd hh:mm"); };
    const std::vector<BackupArchive> archives = {
        {"/b/2024-03-09_08-00-00 auto.zip", at("2024-03-09 08:00"), BackupArchive::Kind::Automatic},
        {"/b/2024-03-08_17-31-00 replaced.zip", at("2024-03-08 17:31"), BackupArchive::Kind::Replaced},
        {"/b/2024-03-08_17-30-00.zip", at("2024-03-08 17:30"), BackupArchive::Kind::Manual},
    };
    BackupChooser chooser(archives);
    QTreeWidget *list = chooser.archiveList();
    QCOMPARE(list->topLevelItemCount(), 3);
    // Column 1 names the kind of archive; the replaced kind reads "Kept by a restore".
    QCOMPARE(list->topLevelItem(0)->text(1), QString("Automatic"));
    // Column 2 shows the file name without its folder.
    QCOMPARE(list->topLevelItem(0)->text(2), QString("2024-03-09_08-00-00 auto.zip"));
    QCOMPARE(list->topLevelItem(1)->text(1), QString("Kept by a restore"));
    QCOMPARE(list->topLevelItem(2)->text(1), QString("Manual"));
    // With no translation in use, column 0 is the time in English short format.
    QCOMPARE(list->topLevelItem(0)->text(0),
             QLocale(QLocale::English).toString(at("2024-03-09 08:00"), QLocale::ShortFormat));
    QCOMPARE(chooser.chosenArchive(), QString("/b/2024-03-09_08-00-00 auto.zip"));  // the newest is offered
    // Choosing another line changes the chosen path.
    list->setCurrentItem(list->topLevelItem(2));
    QCOMPARE(chooser.chosenArchive(), QString("/b/2024-03-08_17-30-00.zip"));
    // Dates as the language in use writes them.
    UseToolkitTranslation("de");
    BackupChooser german(archives);
    // The translation is reset before the check, so the German date seen here was fixed when the
    // chooser was built.
    UseToolkitTranslation("");
    QCOMPARE(german.archiveList()->topLevelItem(0)->text(0), QString("09.03.24 08:00"));
}

void TestPasteMenuPopup::restoreAsksWithTheListOrTheOpenDialog()
{
    TestHome home;
    const QString folder = home.path() + "/Backup/";
    // No archive yet: the open dialog asks at once.
    FileDialogSeam::setNextFileName("/elsewhere/old.zip");
    QCOMPARE(ChooseBackupArchive(nullptr, "Restore Clip Lists", folder, folder), QString("/elsewhere/old.zip"));
    // The queued name was used by the open dialog, so no chooser came first while the folder held
    // no archive.
    QVERIFY(!FileDialogSeam::hasAnswer());

    writeFile(folder + "2024-03-09_08-00-00 auto.zip", "zip");
    writeFile(folder + "2024-03-08_17-30-00.zip", "zip");
    // Answers the list when it shows: `act` picks in it.
    const auto answer = [](const std::function<void(BackupChooser &)> &act) {
        // A zero-delay timer fires once the modal chooser's event loop runs, so act works on the
        // open dialog while ChooseBackupArchive waits.
        QTimer::singleShot(0, [act] {
            auto *chooser = qobject_cast<BackupChooser *>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            QCOMPARE(chooser->windowTitle(), QString("Restore Clip Lists"));
            act(*chooser);
        });
    };
    answer([](BackupChooser &chooser) {
        // Item 1 is the older archive; accepting it returns its full path in the backup folder.
        chooser.archiveList()->setCurrentItem(chooser.archiveList()->topLevelItem(1));
        chooser.accept();
    });
    QCOMPARE(ChooseBackupArchive(nullptr, "Restore Clip Lists", folder, folder), folder + "2024-03-08_17-30-00.zip");
    // Rejecting the chooser returns an empty string.
    answer([](BackupChooser &chooser) { chooser.reject(); });
    QCOMPARE(ChooseBackupArchive(nullptr, "Restore Clip Lists", folder, folder), QString());
    answer([](BackupChooser &chooser) {
        // The name is queued before the click because the button opens the file dialog, whose
        // answer becomes the result.
        FileDialogSeam::setNextFileName("/elsewhere/other.zip");
        chooser.findChild<QPushButton *>("btnOtherArchive")->click();
    });
    QCOMPARE(ChooseBackupArchive(nullptr, "Restore Clip Lists", folder, folder), QString("/elsewhere/other.zip"));
}

SNAPHOLD_TEST_MAIN(TestPasteMenuPopup)
#include "tst_pastemenupopup.moc"
