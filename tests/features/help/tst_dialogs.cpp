/*
 * Qt Test cases for the help dialogs. The tip navigation functions and the built-in tip list are
 * checked directly. The tip dialog and form are driven through their buttons and keys. The main
 * window is shown, minimized or told to end its session, to see when it opens the tip by itself
 * and what it writes to the user's INI file. Modal windows are reached through whenTipShows, which
 * each test arms before the blocking call. cleanup restores the default locale, the https URL
 * handler and the recorded URLs after every test.
 */
#include "AppFixture.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "app/Splash.h"
#include "core/settings/AppGlobals.h"
#include "features/help/AboutBox.h"
#include "features/help/HelpCommands.h"
#include "features/help/TipNavigation.h"
#include "features/help/TipOfTheDayDialog.h"
#include "features/help/TipOfTheDayForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// The tip of the day, the about box and the splash screen.
class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void tipNavigation_data();
    void tipNavigation();
    void builtInTips();
    void tipDialogBrowsesAndStoresWhereToStart_data();
    void tipDialogBrowsesAndStoresWhereToStart();
    void tipButtonsWrapAroundAndSkipLineZero();
    void clearingTheBoxTurnsTipsOffInTheSettings();
    void tipShowsOnceWhenTheWindowFirstShows();
    void tipWaitsForTheFirstRestoreAfterAMinimizedStart();
    void sessionEndingWhileTheTipIsOpenKeepsTheSavedSettings();
    void aboutBoxTexts_data();
    void aboutBoxTexts();
    void aboutBoxCreditAndWebLink();
    void splashShowsBeforeTheMainWindowAndGoes();
    void windowsAndTipsFollowTheLanguage_data();
    void windowsAndTipsFollowTheLanguage();

public slots:
    // aboutBoxCreditAndWebLink registers this slot as the https URL handler by name, so opening
    // the home page lands here instead of in a browser. m_urls keeps every URL opened, and cleanup
    // empties it.
    void recordUrl(const QUrl &url) { m_urls << url; }

private:
    // Runs `act` on the tip window as soon as it is up, modally.
    static void whenTipShows(const std::function<void(TipOfTheDayForm &)> &act)
    {
        // The timer has no parent. It deletes itself with deleteLater once a visible tip form is
        // found, so each call acts on one tip window.
        auto *poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
            // Polling is needed because the tip is run modally and the call that opens it does not
            // return until it closes. The timer keeps firing inside that local loop, so the action
            // runs while the window is up.
            auto *form = qobject_cast<TipOfTheDayForm *>(QApplication::activeModalWidget());
            if (!form || !form->isVisible())
                return;
            // This is scheduled before act runs, so the timer is gone once the event loop resumes,
            // even if act closes the form.
            poll->deleteLater();
            act(*form);
        });
        poll->start();
    }
    static QStringList sampleTips(int count)
    {
        // Entry 0 is a line the form never shows as a tip, so sampleTips(4) gives three tips, "tip
        // 1" to "tip 3".
        QStringList tips{"True"};
        for (int n = 1; n < count; ++n)
            tips << QString("tip %1").arg(n);
        return tips;
    }
    QList<QUrl> m_urls;
};

void TestDialogs::cleanup()
{
    // This undoes what single tests change globally. aboutBoxTexts sets a US or German default
    // locale, and aboutBoxCreditAndWebLink installs the https handler. Either would otherwise
    // carry into later tests.
    QLocale::setDefault(QLocale::c());
    QDesktopServices::unsetUrlHandler("https");
    m_urls.clear();
}

// The rows describe a list of 87 lines. Any current value outside 1..86 behaves like a position
// before tip 1: next is 1, previous wraps to 86 and start is 1. The values tried are 0, 87 and
// 65535, the largest quint16 that StartingTip can hold.
void TestDialogs::tipNavigation_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("start");
    // 87 lines: line 0 and tips 1 to 86.
    QTest::newRow("first tip") << 1 << 2 << 86 << 1;
    QTest::newRow("middle") << 5 << 6 << 4 << 5;
    // The last tip wraps forward to 1, just as the first row wraps tip 1 back to 86.
    QTest::newRow("last tip") << 86 << 1 << 85 << 86;
    QTest::newRow("line zero") << 0 << 1 << 86 << 1;
    QTest::newRow("beyond the list") << 87 << 1 << 86 << 1;
    QTest::newRow("far beyond") << 65535 << 1 << 86 << 1;
}

void TestDialogs::tipNavigation()
{
    QFETCH(int, current);
    QFETCH(int, next);
    QFETCH(int, previous);
    QFETCH(int, start);
    QCOMPARE(int(NextTip(current, 87)), next);
    QCOMPARE(int(PreviousTip(current, 87)), previous);
    QCOMPARE(int(StartingTipFor(current, 87)), start);
}

void TestDialogs::builtInTips()
{
    const QStringList tips = TipOfTheDayDialog::BuiltInTips();
    QCOMPARE(tips.size(), 87);
    QCOMPARE(tips.first(), QString("True"));
    for (int n = 1; n < tips.size(); ++n) {
        QVERIFY2(!tips.at(n).trimmed().isEmpty(), qPrintable(QString::number(n)));
        QCOMPARE(tips.indexOf(tips.at(n)), n);  // no tip twice
    }
}

void TestDialogs::tipDialogBrowsesAndStoresWhereToStart_data()
{
    // stored is StartingTip before the dialog opens, shown is the line whose text appears, and
    // storedAfter is what is left after closing. storedAfter is one past the shown tip, with 86
    // wrapping to 1. Both 0 and 300 fall back to tip 1 and so store 2.
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("storedAfter");
    QTest::newRow("tip 5") << 5 << 5 << 6;
    QTest::newRow("last tip") << 86 << 86 << 1;
    QTest::newRow("zero") << 0 << 1 << 2;
    QTest::newRow("beyond the list") << 300 << 1 << 2;
}

void TestDialogs::tipDialogBrowsesAndStoresWhereToStart()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    QFETCH(int, storedAfter);
    // A bare dialog with no main window. Execute(nullptr) blocks until the armed action closes the
    // form, and afterwards the dialog's public fields hold the outcome.
    TipOfTheDayDialog dlg;
    dlg.Tips = TipOfTheDayDialog::BuiltInTips();
    dlg.StartingTip = quint16(stored);
    dlg.ShowOnStart = true;
    QString text;
    bool ticked = false;
    // This is armed before Execute, which does not return until the form closes. The captured text
    // and tick are read after it returns.
    whenTipShows([&](TipOfTheDayForm &form) {
        text = form.Tip->text();
        ticked = form.ShowOnStartup->isChecked();
        QTest::mouseClick(form.OKBtn, Qt::LeftButton);
    });
    dlg.Execute(nullptr);
    QCOMPARE(text, dlg.Tips.at(shown));
    QVERIFY(ticked);
    QVERIFY(dlg.ShowOnStart);
    QCOMPARE(int(dlg.StartingTip), storedAfter);

    // Escape closes like OK: it moves on as well.
    dlg.StartingTip = quint16(stored);
    // StartingTip was reset to the row's stored value above, so the Escape run must end on the
    // same storedAfter as the OK run.
    whenTipShows([](TipOfTheDayForm &form) { QTest::keyClick(&form, Qt::Key_Escape); });
    dlg.Execute(nullptr);
    QCOMPARE(int(dlg.StartingTip), storedAfter);
}

void TestDialogs::tipButtonsWrapAroundAndSkipLineZero()
{
    TipOfTheDayForm form;
    form.Tips = sampleTips(4);  // three tips
    form.CurrentTip = 1;
    form.show();
    QCOMPARE(form.Tip->text(), QString("tip 1"));
    QStringList seen;
    for (int n = 0; n < 4; ++n) {
        QTest::mouseClick(form.PrevBtn, Qt::LeftButton);
        seen << form.Tip->text();
    }
    QCOMPARE(seen, QStringList({"tip 3", "tip 2", "tip 1", "tip 3"}));
    seen.clear();
    for (int n = 0; n < 4; ++n) {
        QTest::mouseClick(form.NextBtn, Qt::LeftButton);
        seen << form.Tip->text();
    }
    QCOMPARE(seen, QStringList({"tip 1", "tip 2", "tip 3", "tip 1"}));

    // With no tips at all the buttons change nothing and line 0 stays hidden.
    TipOfTheDayForm empty;
    empty.Tips = QStringList{"True"};
    empty.show();
    QTest::mouseClick(empty.NextBtn, Qt::LeftButton);
    QTest::mouseClick(empty.PrevBtn, Qt::LeftButton);
    QVERIFY(empty.Tip->text().isEmpty());
    // The object name is the prefix of the language-file keys, such as
    // TipOfTheDayForm.NextBtn.Caption. These English texts are what shows when no translation
    // applies.
    QCOMPARE(form.objectName(), QString("TipOfTheDayForm"));
    QCOMPARE(form.windowTitle(), QString("Tip of the Day"));
    QCOMPARE(form.NextBtn->text(), QString("&Next Tip"));
    QCOMPARE(form.PrevBtn->text(), QString("&Previous Tip"));
    QCOMPARE(form.ShowOnStartup->text(), QString("Show Tips at Startup"));
}

void TestDialogs::clearingTheBoxTurnsTipsOffInTheSettings()
{
    AppFixture app;
    // The tip opens from the Help menu action, so the main window need not be shown. Starting at
    // 5, the form shows built-in tip 5. Unticking the box and pressing OK must leave ShowTips
    // false and StartingTip 6, both in the config and already in the INI file on disk.
    app.config.ShowTips = true;
    app.config.StartingTip = 5;
    MainWindow form;
    whenTipShows([](TipOfTheDayForm &tip) {
        QCOMPARE(tip.Tip->text(), TipOfTheDayDialog::BuiltInTips().at(5));
        tip.ShowOnStartup->click();
        QTest::mouseClick(tip.OKBtn, Qt::LeftButton);
    });
    // The action runs the modal tip and returns only after the armed action has closed it, so the
    // checks below see the result.
    form.action("TipoftheDay1")->trigger();
    QVERIFY(!app.config.ShowTips);
    QCOMPARE(int(app.config.StartingTip), 6);
    QFile ini(app.config.UserIniFile);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray saved = ini.readAll();
    QVERIFY(saved.contains("ShowTips=0\n"));
    QVERIFY(saved.contains("StartingTip=6\n"));
}

void TestDialogs::tipShowsOnceWhenTheWindowFirstShows()
{
    AppFixture app;
    // Starting on the last tip makes closing wrap the stored number to 1. mainVisible records that
    // the main window was already visible when the tip appeared.
    app.config.ShowTips = true;
    app.config.StartingTip = 86;
    MainWindow form;
    int shown = 0;
    bool mainVisible = false;
    whenTipShows([&](TipOfTheDayForm &tip) {
        ++shown;
        mainVisible = form.isVisible();
        QVERIFY(tip.ShowOnStartup->isChecked());
        QTest::mouseClick(tip.OKBtn, Qt::LeftButton);
    });
    form.show();
    TRY_COMPARE(shown, 1);
    QVERIFY(mainVisible);
    TRY_COMPARE(int(app.config.StartingTip), 1);  // closed on the last tip
    QVERIFY(app.config.ShowTips);
    // Hidden and shown again: no second tip.
    form.hide();
    // Showing the same window a second time must not reopen the tip. The short wait gives a
    // delayed opening time to appear, and no modal widget may be left over.
    form.show();
    QTest::qWait(100);
    QCOMPARE(shown, 1);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestDialogs::tipWaitsForTheFirstRestoreAfterAMinimizedStart()
{
    AppFixture app;
    // StartingTip is not set here, so the fixture's value applies. While the window is minimized
    // no tip may appear, and the first showNormal must bring exactly one.
    app.config.ShowTips = true;
    MainWindow form;
    int shown = 0;
    whenTipShows([&](TipOfTheDayForm &tip) {
        ++shown;
        QTest::mouseClick(tip.OKBtn, Qt::LeftButton);
    });
    form.showMinimized();
    QTest::qWait(100);
    QCOMPARE(shown, 0);
    form.showNormal();
    TRY_COMPARE(shown, 1);
}

void TestDialogs::sessionEndingWhileTheTipIsOpenKeepsTheSavedSettings()
{
    AppFixture app;
    // This imitates a log-off while the tip is open. The settings written at session end must keep
    // ShowTips=1 and StartingTip=7, so unticking the box in the still-open tip does not reach the
    // file.
    app.config.ShowTips = true;
    app.config.StartingTip = 7;
    MainWindow form;
    whenTipShows([&](TipOfTheDayForm &tip) {
        tip.ShowOnStartup->click();
        form.endSession();  // log-off: the window closes and writes the settings
        tip.done(QDialog::Rejected);  // as the end of the run ends the tip's loop
    });
    // This returns once done(Rejected) ends the tip's loop, after which the INI file is read.
    form.features().help->showTipOfTheDay();
    QFile ini(app.config.UserIniFile);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray saved = ini.readAll();
    QVERIFY(saved.contains("ShowTips=1\n"));
    QVERIFY(saved.contains("StartingTip=7\n"));
}

void TestDialogs::aboutBoxTexts_data()
{
    // The version and build lines use the default QLocale's decimal separator: a point for US
    // English and a comma for German.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("build");
    QTest::newRow("point") << QLocale(QLocale::English, QLocale::UnitedStates) << "Version 5.05" << "Build 5.050";
    QTest::newRow("comma") << QLocale(QLocale::German, QLocale::Germany) << "Version 5,05" << "Build 5,050";
}

void TestDialogs::aboutBoxTexts()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, version);
    QFETCH(QString, build);
    AppFixture app;
    // The locale is set before the box is built, since its texts are compared straight after
    // construction. cleanup restores the C locale.
    QLocale::setDefault(locale);
    AboutBox box;
    QCOMPARE(box.objectName(), QString("AboutBox"));
    QCOMPARE(box.windowTitle(), QString("About Snaphold"));
    QCOMPARE(box.Version->text(), version);
    QCOMPARE(box.lblBuild->text(), build);
    QCOMPARE(box.ProductName->text(), QString("Snaphold\u2122"));
    QCOMPARE(box.Label2->text(), QString("Tarnwell\u00ae"));
    // The link label shows the home page address from the config. A click on it asks before
    // opening that address, as the next test checks.
    QCOMPARE(box.Label1->text(), app.config.HomePageUrl);
    QCOMPARE(box.OKButton->text(), QString("OK"));
    QCOMPARE(box.size(), QSize(398, 221));
}

void TestDialogs::aboutBoxCreditAndWebLink()
{
    AppFixture app;
    // Routes https links to recordUrl, so a Yes answer can be checked without a browser.
    QDesktopServices::setUrlHandler("https", this, "recordUrl");
    AboutBox box;
    box.show();
    // The credit label stays hidden until the image is double-clicked, and then shows some text.
    QVERIFY(!box.lblResFree->isVisible());
    QTest::mouseDClick(box.Image1, Qt::LeftButton);
    QVERIFY(box.lblResFree->isVisible());
    QVERIFY(!box.lblResFree->text().isEmpty());

    // MessageBoxSeam is given the answer for the next question box and keeps that box's text. No
    // must open nothing; Yes must open the home page once.
    MessageBoxSeam::setNextAnswer(QMessageBox::No);
    QTest::mouseClick(box.Label1, Qt::LeftButton);
    QCOMPARE(MessageBoxSeam::lastText(), QString("Connect to the Internet now?"));
    QVERIFY(m_urls.isEmpty());
    MessageBoxSeam::setNextAnswer(QMessageBox::Yes);
    QTest::mouseClick(box.Label1, Qt::LeftButton);
    QCOMPARE(m_urls, QList<QUrl>{QUrl(app.config.HomePageUrl)});

    QTest::keyClick(&box, Qt::Key_Escape);
    QVERIFY(!box.isVisible());
}

void TestDialogs::splashShowsBeforeTheMainWindowAndGoes()
{
    // Counts visible top-level widgets named frmSplash. A splash that is hidden but still alive
    // does not count.
    auto splashes = [] {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            n += w->objectName() == "frmSplash" && w->isVisible();
        return n;
    };
    {
        AppFixture app;
        QVERIFY(app.config.ShowSplashScreen);  // on by default
        // With ShowSplashScreen on, this returns a visible splash owned by the caller. With it
        // off, it returns null, as the end of the test checks.
        std::unique_ptr<TfrmSplash> splash = ShowSplashIfWanted();
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
        QCOMPARE(splash->size(), QSize(400, 211));
        QCOMPARE(splash->windowTitle(), QString("Snaphold"));
        // QPointer becomes null when its widget is destroyed. So after reset, a null watch proves
        // the splash was deleted, not just hidden.
        QPointer<TfrmSplash> watch = splash.get();
        MainWindow form;  // made while the splash is up, not shown yet
        QVERIFY(!form.isVisible());
        QCOMPARE(splashes(), 1);
        splash.reset();
        QVERIFY(!watch);
        form.show();
        QCOMPARE(splashes(), 0);
    }
    // A fresh fixture with the splash turned off: nothing is created and nothing shows.
    AppFixture app;
    app.config.ShowSplashScreen = false;
    QVERIFY(!ShowSplashIfWanted());
    QCOMPARE(splashes(), 0);
}

// The about box, the splash screen and the tip window translate themselves
// from the chosen language's file; the tips come from the tips file beside
// it when it has one tip for each built-in tip.
void TestDialogs::windowsAndTipsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("tipLines");  // lines of Tipish.tips; -1 for none
    QTest::addColumn<bool>("translated");
    QTest::addColumn<bool>("translatedTips");
    QTest::newRow("translated") << "Tipish" << 86 << true << true;
    QTest::newRow("tips file one short") << "Tipish" << 85 << true << false;
    QTest::newRow("no tips file") << "Tipish" << -1 << true << false;
    QTest::newRow("English keeps the built-in texts") << "English" << 86 << false << false;
    QTest::newRow("missing language file") << "Nowhere" << 86 << false << false;
}

void TestDialogs::windowsAndTipsFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(int, tipLines);
    QFETCH(bool, translated);
    QFETCH(bool, translatedTips);
    AppFixture app;
    // The global AppFolder is pointed at the fixture's folder, under which the Languages files are
    // written. The test clears it at its end.
    AppFolder = app.appFolder.path() + "/";
    const QString languages = AppFolder + "Languages/";
    QDir().mkpath(languages);
    const QByteArray texts = "[Translations]\nAboutBox.Caption=Ueber\nfrmSplash.Copyright.Caption=Rechte\n"
                             "TipOfTheDayForm.NextBtn.Caption=&Weiter\n";
    writeFile(languages + "Tipish.lng", texts);
    writeFile(languages + "English.lng", texts);  // not applied: English is the built-in texts
    if (tipLines >= 0) {
        QByteArray tips;
        for (int i = 1; i <= tipLines; ++i)
            tips += "Tipp " + QByteArray::number(i) + "\n";
        writeFile(languages + "Tipish.tips", tips);
        writeFile(languages + "English.tips", tips);
    }
    // The language is set before any window is built, since each window's texts are checked
    // straight after construction.
    app.config.Language = language;

    AboutBox about;
    TfrmSplash splash;
    TipOfTheDayForm tip;
    QCOMPARE(about.windowTitle(), translated ? QString("Ueber") : QString("About Snaphold"));
    // Comparing the boolean checks both outcomes: the label reads "Rechte" exactly when the row
    // expects translation.
    QCOMPARE(splash.findChild<QLabel *>("Copyright")->text() == "Rechte", translated);
    QCOMPARE(tip.NextBtn->text(), translated ? QString("&Weiter") : QString("&Next Tip"));

    MainWindow form;
    QStringList shown;
    whenTipShows([&](TipOfTheDayForm &window) {
        shown << window.Tip->text();
        QTest::mouseClick(window.NextBtn, Qt::LeftButton);
        shown << window.Tip->text();
        QTest::mouseClick(window.OKBtn, Qt::LeftButton);
    });
    // Starting at 86 makes Next wrap to 1, so the tips shown are 86 and then 1. OK then stores 2
    // in every row.
    app.config.StartingTip = 86;
    form.features().help->showTipOfTheDay();
    const QStringList builtIn = TipOfTheDayDialog::BuiltInTips();
    QCOMPARE(shown, translatedTips ? QStringList({"Tipp 86", "Tipp 1"}) : QStringList({builtIn[86], builtIn[1]}));
    QCOMPARE(app.config.StartingTip, quint16(2));
    AppFolder.clear();
}

SNAPHOLD_TEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
