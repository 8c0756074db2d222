#include "TestMain.h"
#include "platform/wayland/PasteKeymap.h"

#include <QTest>

// The keymap the paste keystroke is typed with: the user's own, compiled
// whole, with Control and V found in it (not assumed), and the plain US
// keymap where the user's types no V.
class TestPasteKeymap : public QObject
{
    Q_OBJECT
private slots:
    void keysFoundInTheUsersKeymap_data();
    void keysFoundInTheUsersKeymap();
};

void TestPasteKeymap::keysFoundInTheUsersKeymap_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<QByteArray>("variant");
    QTest::addColumn<uint>("vKey");  // evdev key codes
    QTest::newRow("default (us)") << QByteArray() << QByteArray() << 47u;
    QTest::newRow("Dvorak: V where QWERTY has the full stop") << QByteArray("us") << QByteArray("dvorak") << 52u;
    QTest::newRow("Russian: no V, the US keymap") << QByteArray("ru") << QByteArray() << 47u;
}

void TestPasteKeymap::keysFoundInTheUsersKeymap()
{
    QFETCH(QByteArray, layout);
    QFETCH(QByteArray, variant);
    QFETCH(uint, vKey);
    for (const char *name : {"XKB_DEFAULT_RULES", "XKB_DEFAULT_MODEL", "XKB_DEFAULT_OPTIONS"})
        qunsetenv(name);
    qputenv("XKB_DEFAULT_LAYOUT", layout);
    qputenv("XKB_DEFAULT_VARIANT", variant);

    const std::optional<PasteKeymap> keymap = CompilePasteKeymap();
    QVERIFY(keymap);
    QCOMPARE(keymap->vKey, vKey);
    QCOMPARE(keymap->controlKey, 29u);  // left Control
    QCOMPARE(keymap->controlMask, 1u << 2);
    // A whole keymap, as the compositor reads it: every section, a NUL at
    // the end and none before.
    for (const char *section : {"xkb_keycodes", "xkb_types", "xkb_compatibility", "xkb_symbols"})
        QVERIFY2(keymap->text.contains(section), section);
    QVERIFY(keymap->text.endsWith('\0'));
    QCOMPARE(keymap->text.indexOf('\0'), keymap->text.size() - 1);
    QVERIFY(keymap->text.size() > 10000);
}

SNAPHOLD_TEST_GUILESS_MAIN(TestPasteKeymap)
#include "tst_pastekeymap.moc"
