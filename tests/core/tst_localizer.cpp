/*
 * Each test gets a fresh AppFixture and points the global AppFolder at its temporary folder, so
 * language files written under Languages there are the ones the code reads. A test writes a .lng
 * file, sets the configured language and AppLocalizer's LanguageFile, then checks translated
 * widget texts or LocalizeText results. Other tests go through Config::LoadOptions or the Language
 * menu of MainWindow and check which file is chosen and what is stored. cleanup clears AppFolder
 * and restores left-to-right layout, because choosing a right-to-left language changes it for the
 * whole application.
 */
#include "AppFixture.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "core/i18n/Localizer.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/settings/IniFile.h"
#include "core/shell/RadioGroup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

// Language files: how item lists split, how a form is translated by its
// names, how messages are looked up, and the Language menu of the main
// window.
class TestLocalizer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void itemLists_data();
    void itemLists();
    void translateFormByNames();
    void messages();
    void largeLanguageFile();
    void missingOrOutsideLanguageStaysEnglish();
    void changedFileIsReadAgain();
    void languageMenu();
    void languagesFolderOfBuildAndInstalledTrees();

private:
    // Built from AppFolder, so it is meaningful only between init and cleanup.
    QString languages() const { return AppFolder + "Languages/"; }
    // Held through a pointer so that init can build a new fixture for each test and cleanup can
    // drop it.
    std::unique_ptr<AppFixture> m_app;
};

void TestLocalizer::init()
{
    m_app = std::make_unique<AppFixture>();
    // The trailing slash matters, because paths are built by plain concatenation with AppFolder.
    AppFolder = m_app->appFolder.path() + "/";
}

void TestLocalizer::cleanup()
{
    // Restored so that the right-to-left switch in languageMenu cannot affect the tests after it.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    AppFolder.clear();
    m_app.reset();
}

void TestLocalizer::itemLists_data()
{
    QTest::addColumn<QString>("value");
    // With listBox true, blanks stay inside an item. With false, a blank ends an unquoted item
    // just as a delimiter does.
    QTest::addColumn<bool>("listBox");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("two") << "Hoch;Runter" << false << QStringList{"Hoch", "Runter"};
    // Open Clip becomes two items because the blank splits it.
    QTest::newRow("blank splits an unquoted item") << "Open Clip;Save" << false << QStringList{"Open", "Clip", "Save"};
    QTest::newRow("list box keeps blanks") << "Open Clip;Save As" << true << QStringList{"Open Clip", "Save As"};
    QTest::newRow("quoted item") << "\"a b;c\";d" << false << QStringList{"a b;c", "d"};
    QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\";x" << false << QStringList{"say \"hi\"", "x"};
    // Blanks before and after an item are dropped.
    QTest::newRow("leading blanks and blanks after items") << "   a ;  b" << false << QStringList{"a", "b"};
    QTest::newRow("two delimiters give an empty item") << "a;;b" << false << QStringList{"a", "", "b"};
    QTest::newRow("trailing delimiter") << "a;b;" << false << QStringList{"a", "b", ""};
    // A leading delimiter gives an empty first item in both modes.
    QTest::newRow("leading delimiter") << ";Alt;Ctrl" << false << QStringList{"", "Alt", "Ctrl"};
    QTest::newRow("list box, leading delimiter") << ";Alt;Ctrl" << true << QStringList{"", "Alt", "Ctrl"};
    QTest::newRow("list box already quoted") << "\"a b\";\"c d\"" << true << QStringList{"a b", "c d"};
    // An unclosed quote takes the rest of the text, delimiters included, as one item.
    QTest::newRow("unterminated quote runs to the end") << "\"a;b" << false << QStringList{"a;b"};
    // A tab also ends an item, like a blank in the non-list-box mode.
    QTest::newRow("control character ends an item") << QString("a\tb") << false << QStringList{"a", "b"};
}

void TestLocalizer::itemLists()
{
    QFETCH(QString, value);
    QFETCH(bool, listBox);
    QFETCH(QStringList, items);
    QCOMPARE(SplitItemList(value, listBox), items);
}

void TestLocalizer::translateFormByNames()
{
    // Keys take the form form.component.property and are matched ignoring case, with the blanks
    // around key and value dropped. Empty and blank values, Items on a check box, a label under a
    // panel tagged -1 and a menu action show what is skipped and what is reached.
    writeFile(languages() + "Test.lng",
              "; a comment\n"
              "[translations]\n"
              "  frmTest.Caption  =  Testformular  \n"
              "frmTest.frmTest.Hint=Formularhinweis\n"
              "FRMTEST.chkBox.CAPTION=Kasten\n"
              "frmTest.chkBox.Hint=Kastenhinweis\n"
              "frmTest.lblEmpty.Caption=\n"
              "frmTest.lblBlank.Caption=    \n"
              "frmTest.cboKeys.Items=;Alt;Strg Taste\n"
              "frmTest.lstItems.Items=Erste Zeile;Zweite Zeile\n"
              "frmTest.rgDir.Items=Hoch;Runter\n"
              "frmTest.rgDir.Caption=Richtung\n"
              "frmTest.chkBox.Items=ignored\n"
              "frmTest.lblHidden.Caption=skipped\n"
              "frmTest.mnuItem.Caption=&Eintrag\n"
              "frmTest.lblInner.Caption=Innen\n");
    // The form's object name is the first part of every key, and the form's own hint repeats that
    // name as the component.
    QWidget form;
    form.setObjectName("frmTest");
    form.setWindowTitle("Test form");
    auto *layout = new QVBoxLayout(&form);
    auto *box = new QCheckBox("Box", &form);
    box->setObjectName("chkBox");
    auto *empty = new QLabel("Empty", &form);
    empty->setObjectName("lblEmpty");
    auto *blank = new QLabel("Blank", &form);
    blank->setObjectName("lblBlank");
    auto *combo = new QComboBox(&form);
    combo->setObjectName("cboKeys");
    // The first item is empty, matching the leading ; in the translated list.
    combo->addItems({"", "Alt", "Ctrl"});
    auto *list = new QListWidget(&form);
    list->setObjectName("lstItems");
    // The item is made checkable so the test can see whether the flag survives when the texts are
    // replaced.
    auto *checkItem = new QListWidgetItem("First", list);
    checkItem->setFlags(checkItem->flags() | Qt::ItemIsUserCheckable);
    checkItem->setCheckState(Qt::Checked);
    auto *radio = new RadioGroup("Direction", &form);
    radio->setObjectName("rgDir");
    radio->setItems({"Up", "Down"});
    auto *panel = new QWidget(&form);
    auto *inner = new QLabel("Inner", panel);
    inner->setObjectName("lblInner");
    // The tag of -1 on this parent is expected to keep its children untranslated, as lblHidden
    // shows.
    auto *hiddenPanel = new QWidget(&form);
    hiddenPanel->setProperty("tag", -1);
    auto *hidden = new QLabel("Hidden", hiddenPanel);
    hidden->setObjectName("lblHidden");
    auto *menu = new QMenu(&form);
    // A menu action is reached by its object name even though it is not a widget child.
    QAction *item = menu->addAction("&Item");
    item->setObjectName("mnuItem");
    // Only two widgets go into the layout, and the others are still found through the object tree.
    for (QWidget *w : {static_cast<QWidget *>(box), static_cast<QWidget *>(combo)})
        layout->addWidget(w);

    // The language and the file are set directly, without going through LoadOptions.
    m_app->config.Language = "Test";
    AppLocalizer->LanguageFile = languages() + "Test.lng";
    AppLocalizer->TranslateForm(&form);

    QCOMPARE(form.windowTitle(), QString("Testformular"));
    QCOMPARE(form.toolTip(), QString("Formularhinweis"));
    QCOMPARE(box->text(), QString("Kasten"));
    QCOMPARE(box->toolTip(), QString("Kastenhinweis"));
    // An empty or all-blank value leaves the text as it was.
    QCOMPARE(empty->text(), QString("Empty"));
    QCOMPARE(blank->text(), QString("Blank"));
    QStringList comboItems;
    for (int i = 0; i < combo->count(); ++i)
        comboItems << combo->itemText(i);
    // Without list-box mode the blank splits Strg Taste, so the combo grows from three items to
    // four.
    QCOMPARE(comboItems, QStringList({"", "Alt", "Strg", "Taste"}));
    // The list box keeps Erste Zeile as one item. The second item is added and carries the same
    // checkable flag as the first.
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(1)->text(), QString("Zweite Zeile"));
    QVERIFY(list->item(1)->flags() & Qt::ItemIsUserCheckable);
    // Items on the check box is ignored, while the radio group takes both its items and its
    // caption.
    QCOMPARE(radio->items(), QStringList({"Hoch", "Runter"}));
    QCOMPARE(radio->title(), QString("Richtung"));
    QCOMPARE(inner->text(), QString("Innen"));
    QCOMPARE(hidden->text(), QString("Hidden"));
    QCOMPARE(item->text(), QString("&Eintrag"));
}

void TestLocalizer::messages()
{
    // The file starts with a UTF-8 byte-order mark, which must not get in the way of reading the
    // first section.
    writeFile(languages() + "Deutsch.lng",
              "\xEF\xBB\xBF[Messages]\n"
              "Move all clips to new folder?=Alle Clips in den neuen Ordner verschieben?\n"
              "Confirmation = Bestätigung\n"
              "Empty=\n"
              "Blank=   \n");
    m_app->config.Language = "Deutsch";
    AppLocalizer->LanguageFile = languages() + "Deutsch.lng";
    QCOMPARE(LocalizeText("Move all clips to new folder?"), QString("Alle Clips in den neuen Ordner verschieben?"));
    // Message keys are matched ignoring case.
    QCOMPARE(LocalizeText("MOVE ALL CLIPS TO NEW FOLDER?"), QString("Alle Clips in den neuen Ordner verschieben?"));
    QCOMPARE(LocalizeText("Confirmation"), QString("Bestätigung"));
    QCOMPARE(LocalizeText(" Confirmation"), QString(" Confirmation"));  // stored keys have no blanks around
    // Only whole keys match, so a prefix finds nothing and the text comes back unchanged.
    QCOMPARE(LocalizeText("Move all clips"), QString("Move all clips"));
    // Empty and all-blank translations count as missing.
    QCOMPARE(LocalizeText("Empty"), QString("Empty"));
    QCOMPARE(LocalizeText("Blank"), QString("Blank"));

    // "English" never translates messages, even with a file of that name.
    QFile::copy(languages() + "Deutsch.lng", languages() + "English.lng");
    m_app->config.Language = "English";
    AppLocalizer->LanguageFile = languages() + "English.lng";
    QCOMPARE(LocalizeText("Confirmation"), QString("Confirmation"));
}

void TestLocalizer::largeLanguageFile()
{
    // A language file of 15 MB, just under the most that is read: the main
    // window is translated and every message found, the last ones too.
    QByteArray file = "[Translations]\nSHMainForm.Options1.Caption=&Einstellungen\n[Messages]\n";
    // Lines are added until the file passes 15 million bytes, and each number gives a distinct
    // key.
    for (int i = 0; file.size() < 15 * 1000 * 1000; ++i)
        file += "Message number " + QByteArray::number(i) + " of many=Meldung " + QByteArray::number(i) + "\n";
    // This key comes after the whole large block, at the very end of the file.
    file += "Confirmation=Bestätigung\n";
    writeFile(languages() + "Deutsch.lng", file);
    m_app->config.Language = "Deutsch";
    AppLocalizer->LanguageFile = languages() + "Deutsch.lng";
    MainWindow form;
    QCOMPARE(form.action("Options1")->text(), QString("&Einstellungen"));
    // Every 997th message up to 300000 is looked up, so the checks are spread across the file.
    for (int i = 0; i < 300000; i += 997)
        QCOMPARE(LocalizeText(QString("Message number %1 of many").arg(i)), QString("Meldung %1").arg(i));
    QCOMPARE(LocalizeText("Confirmation"), QString("Bestätigung"));
    QCOMPARE(LocalizeText("No such message"), QString("No such message"));
}

void TestLocalizer::missingOrOutsideLanguageStaysEnglish()
{
    // A file one level above the Languages folder that a stored "../x" would name.
    writeFile(AppFolder + "x.lng", "[Messages]\nConfirmation=Outside\n");
    // The stored name climbs out of the Languages folder, so no file is chosen and texts stay
    // English.
    writeFile(m_app->config.UserIniFile, "[Options]\nLanguage=../x\n");
    m_app->config.LoadOptions();
    QCOMPARE(m_app->config.Language, QString("../x"));
    QVERIFY(AppLocalizer->LanguageFile.isEmpty());
    QCOMPARE(LocalizeText("Confirmation"), QString("Confirmation"));
    // A name with a folder separator, or a name that is just "..", gives no path at all.
    QVERIFY(LanguageFilePath(AppFolder, "a/b").isEmpty());
    QVERIFY(LanguageFilePath(AppFolder, "..").isEmpty());

    writeFile(m_app->config.UserIniFile, "[Options]\nLanguage=Klingon\n");
    m_app->config.LoadOptions();
    // A name with no matching file still gets its path, and lookups simply find nothing.
    QCOMPARE(AppLocalizer->LanguageFile, languages() + "Klingon.lng");
    QCOMPARE(LocalizeText("Confirmation"), QString("Confirmation"));
    MainWindow form;
    // With the file missing, the window keeps its built-in caption, and building the window leaves
    // LanguageFile as it was.
    QCOMPARE(form.action("Options1")->text(), QString("O&ptions"));
    QCOMPARE(AppLocalizer->LanguageFile, languages() + "Klingon.lng");
}

void TestLocalizer::changedFileIsReadAgain()
{
    const QString file = languages() + "Deutsch.lng";
    writeFile(file, "[Messages]\nbytes=Bytes\n");
    m_app->config.Language = "Deutsch";
    AppLocalizer->LanguageFile = file;
    QCOMPARE(LocalizeText("bytes"), QString("Bytes"));
    // The file is rewritten with a new value and is read again without any call to reload it.
    writeFile(file, "[Messages]\nbytes=Byte (neu)\n");
    QCOMPARE(LocalizeText("bytes"), QString("Byte (neu)"));
    QFile::remove(file);
    // Once the file is gone, the message falls back to the English text.
    QCOMPARE(LocalizeText("bytes"), QString("bytes"));
}

void TestLocalizer::languageMenu()
{
    writeFile(languages() + "Deutsch.lng",
              "[Translations]\nSHMainForm.Options1.Caption=O&ptionen\nSHMainForm.Exit1.Caption=&Beenden\n"
              "SHMainForm.File1.Caption=&Datei\n");
    writeFile(languages() + "Arabic.lng", "[Translations]\nSHMainForm.Options1.Caption=Arabic options\n");
    // Only .lng files are listed, so this text file gives no menu item.
    writeFile(languages() + "readme.txt", "not a language");
    MainWindow form;
    auto *menu = form.findChild<QMenu *>("Language2");
    QStringList names;
    for (QAction *a : menu->actions())
        names << a->text();
    QCOMPARE(names.takeFirst(), QString("English"));  // the built-in texts come first
    names.sort();
    QCOMPARE(names, QStringList({"Arabic", "Deutsch"}));
    QVERIFY(form.action("Language2")->isEnabled());
    // Finds a menu item by its text, or gives null when none matches.
    auto item = [&](const QString &name) {
        for (QAction *a : menu->actions())
            if (a->text() == name)
                return a;
        return static_cast<QAction *>(nullptr);
    };

    item("Deutsch")->trigger();
    QCOMPARE(form.action("Options1")->text(), QString("O&ptionen"));
    QCOMPARE(form.action("Exit1")->text(), QString("&Beenden"));
    QCOMPARE(form.findChild<QMenu *>("File1")->title(), QString("&Datei"));
    // Deutsch keeps left-to-right, and choosing Arabic below is expected to switch the application
    // to right-to-left.
    QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    // Choosing a language writes it to the user INI file under Options.
    IniFile saved(m_app->config.UserIniFile);
    saved.load();
    QCOMPARE(saved.readString("Options", "Language", ""), QString("Deutsch"));

    // A language whose file lacks a key leaves that text as the last one made it.
    item("Arabic")->trigger();
    QCOMPARE(form.action("Options1")->text(), QString("Arabic options"));
    QCOMPARE(form.action("Exit1")->text(), QString("&Beenden"));
    QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
    // The configured language follows the menu choice.
    QCOMPARE(m_app->config.Language, QString("Arabic"));

    // At the next start the stored language translates the window.
    m_app->config.Language = "Deutsch";
    // A new window takes the configured language and sets LanguageFile from it.
    MainWindow again;
    QCOMPARE(again.action("Options1")->text(), QString("O&ptionen"));
    QCOMPARE(AppLocalizer->LanguageFile, languages() + "Deutsch.lng");
}

void TestLocalizer::languagesFolderOfBuildAndInstalledTrees()
{
    // A Languages folder beside the binary wins when it exists. Otherwise share/snaphold/Languages
    // under the prefix is used, and when neither exists the folder beside the binary is still
    // returned.
    QTemporaryDir prefix;
    const QString bin = prefix.path() + "/bin/";
    QDir().mkpath(bin);
    QCOMPARE(LanguagesFolder(bin), bin + "Languages/");  // neither: where a build puts them
    QDir().mkpath(prefix.path() + "/share/snaphold/Languages");
    QCOMPARE(LanguagesFolder(bin), prefix.path() + "/share/snaphold/Languages/");
    // LanguageFilePath joins the chosen folder, the language name and .lng.
    QCOMPARE(LanguageFilePath(bin, "Deutsch"), prefix.path() + "/share/snaphold/Languages/Deutsch.lng");
    QDir().mkpath(bin + "Languages");
    QCOMPARE(LanguagesFolder(bin), bin + "Languages/");
}

SNAPHOLD_TEST_MAIN(TestLocalizer)
#include "tst_localizer.moc"
