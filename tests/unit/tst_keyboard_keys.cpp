// The keys every control shares (headless): what presses, where a list's focus goes, the
// keyboard's reorder and delete; and how typed names lose their control characters.
#include "core/common/plain_text.h"
#include "core/widgets/keyboard_keys.h"

#include <QTest>

using namespace liftora;

// Checks six free functions on plain key codes, modifier flags, indexes and strings, so no window
// or widget is involved. Qt Test calls each slot ending in _data first to fill a table, then runs
// the slot of the same name once per row. The row's values travel by column name and are compared
// with what the functions return. The class has no fields, so no row depends on another.
class TestKeyboardKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void activation_data();
    void activation();
    void listTarget_data();
    void listTarget();
    void reorderAndDelete_data();
    void reorderAndDelete();
    void controlCharacters_data();
    void controlCharacters();
};

// Shift and the keypad flag leave a pressing key valid, while Ctrl or Alt turns it into something
// else. Keypad Enter arrives with KeypadModifier set, so a plain test for no modifiers would
// refuse it.
void TestKeyboardKeys::activation_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("activates");

    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+Space") << int(Qt::Key_Space) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+Return is a shortcut") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
    QTest::newRow("Alt+Space is the window menu") << int(Qt::Key_Space) << int(Qt::AltModifier) << false;
    QTest::newRow("a letter") << int(Qt::Key_W) << int(Qt::NoModifier) << false;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << false;
}

void TestKeyboardKeys::activation()
{
    // QFETCH finds a column by this name and type at run time, so renaming or retyping one here
    // means changing its addColumn too.
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, activates);
    QCOMPARE(keys::activates(key, Qt::KeyboardModifiers(modifiers)), activates);
}

// The value -1 has two meanings: as current it says nothing is focused, as target it says the key
// is not for this list.
void TestKeyboardKeys::listTarget_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("target");

    const int none = int(Qt::NoModifier);
    QTest::newRow("down") << int(Qt::Key_Down) << none << 2 << 10 << false << 3;
    QTest::newRow("up") << int(Qt::Key_Up) << none << 2 << 10 << false << 1;
    QTest::newRow("up at the top stays") << int(Qt::Key_Up) << none << 0 << 10 << false << 0;
    QTest::newRow("down at the end stays") << int(Qt::Key_Down) << none << 9 << 10 << false << 9;
    // With the page length of 5, index 2 goes to 7. From 7 the sum is 12, which is held to the
    // last index, 9; from 3 upwards it is -2, held to 0.
    QTest::newRow("page down by a page") << int(Qt::Key_PageDown) << none << 2 << 10 << false << 7;
    QTest::newRow("page down clamps") << int(Qt::Key_PageDown) << none << 7 << 10 << false << 9;
    QTest::newRow("page up clamps") << int(Qt::Key_PageUp) << none << 3 << 10 << false << 0;
    QTest::newRow("home") << int(Qt::Key_Home) << none << 6 << 10 << false << 0;
    QTest::newRow("end") << int(Qt::Key_End) << none << 1 << 10 << false << 9;
    QTest::newRow("nothing focused starts at the first") << int(Qt::Key_Down) << none << -1 << 10 << false << 0;
    QTest::newRow("right in a row of segments") << int(Qt::Key_Right) << none << 0 << 3 << true << 1;
    // Only the arrows along the list's own axis count, so the other pair is left for whatever
    // surrounds it.
    QTest::newRow("down in a row of segments passes") << int(Qt::Key_Down) << none << 0 << 3 << true << -1;
    QTest::newRow("left in a column passes") << int(Qt::Key_Left) << none << 4 << 10 << false << -1;
    // The same keys give step 1 in the reorder table; if both functions claimed them, one press
    // could move the focus and the row.
    QTest::newRow("Ctrl+Down is the reorder, not a move")
        << int(Qt::Key_Down) << int(Qt::ControlModifier) << 2 << 10 << false << -1;
    // Without entries there is no index to clamp to, so the answer is -1 and not 0.
    QTest::newRow("empty list") << int(Qt::Key_Down) << none << -1 << 0 << false << -1;
    QTest::newRow("a letter passes") << int(Qt::Key_A) << none << 2 << 10 << false << -1;
}

void TestKeyboardKeys::listTarget()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, current);
    QFETCH(int, count);
    QFETCH(bool, horizontal);
    QFETCH(int, target);
    QCOMPARE(keys::listTarget(key, Qt::KeyboardModifiers(modifiers), current, count, 5, horizontal), target);
}

// The step is a signed offset: -1 up, 1 down, 0 when the keys do not reorder. Each row asks both
// functions, so a key that moves a row is also shown not to delete it.
void TestKeyboardKeys::reorderAndDelete_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("removes");

    QTest::newRow("Ctrl+Up") << int(Qt::Key_Up) << int(Qt::ControlModifier) << -1 << false;
    QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << int(Qt::ControlModifier) << 1 << false;
    QTest::newRow("Ctrl+Shift+Down is not the reorder")
        << int(Qt::Key_Down) << int(Qt::ControlModifier | Qt::ShiftModifier) << 0 << false;
    QTest::newRow("plain Down") << int(Qt::Key_Down) << int(Qt::NoModifier) << 0 << false;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << 0 << true;
    // Delete counts only without Shift, unlike Space, which still presses with it.
    QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << 0 << false;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << 0 << false;
}

void TestKeyboardKeys::reorderAndDelete()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, step);
    QFETCH(bool, removes);
    QCOMPARE(keys::reorderStep(key, Qt::KeyboardModifiers(modifiers)), step);
    QCOMPARE(keys::removes(key, Qt::KeyboardModifiers(modifiers)), removes);
}

// In rows where refused is false, cleaned equals typed: acceptable text must come back unchanged.
void TestKeyboardKeys::controlCharacters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("manyLines");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("cleaned");

    // A tab becomes a space only between words, so these three leave nothing behind, whereas
    // spaces that were typed at the ends are kept.
    QTest::newRow("trailing tabs go") << QStringLiteral("Kreuzheben\t\t\t") << false << true
                                      << QStringLiteral("Kreuzheben");
    QTest::newRow("a tab between words is a space")
        << QStringLiteral("Knie\tbeuge") << false << true << QStringLiteral("Knie beuge");
    QTest::newRow("typed spaces stay") << QStringLiteral("  Lunge ") << false << false << QStringLiteral("  Lunge ");
    QTest::newRow("a tab next to a space adds none")
        << QStringLiteral("Bank \tdrücken") << false << true << QStringLiteral("Bank drücken");
    // Only the escape character itself goes; the printable rest of the sequence, [0m, stays as
    // text.
    QTest::newRow("escape and delete go")
        << QStringLiteral("\x1b[0mRow\x7f") << false << true << QStringLiteral("[0mRow");
    QTest::newRow("a name has one line") << QStringLiteral("Auf\nbau") << false << true << QStringLiteral("Auf bau");
    QTest::newRow("a description keeps its lines")
        << QStringLiteral("Langsam\nab") << true << false << QStringLiteral("Langsam\nab");
    // Return plus newline counts as one break, and the tab after it adds no space, so three
    // characters become one.
    QTest::newRow("a description loses its tabs and returns")
        << QStringLiteral("Langsam\r\n\tab") << true << true << QStringLiteral("Langsam\nab");
    // U+00A0 comes directly after the C1 controls, which end at U+009F, so this row catches a
    // range one too wide.
    QTest::newRow("a no-break space is text")
        << QStringLiteral("Bank\u00A0drücken") << false << false << QStringLiteral("Bank\u00A0drücken");
    // QString compares null and empty as equal, so either result passes.
    QTest::newRow("only control characters") << QStringLiteral("\t\t") << false << true << QString();
    // Only a tab or a line break (also the C1 next-line) stands between words; a bell just goes.
    QTest::newRow("a bell inside a word goes") << QStringLiteral("Pu\x07ll") << false << true << QStringLiteral("Pull");
    QTest::newRow("a C1 next-line is a space")
        << QStringLiteral("Dip\u0085s") << false << true << QStringLiteral("Dip s");
    QTest::newRow("a lone return is a line break")
        << QStringLiteral("Eins\rZwei") << true << true << QStringLiteral("Eins\nZwei");
}

void TestKeyboardKeys::controlCharacters()
{
    QFETCH(QString, typed);
    QFETCH(bool, manyLines);
    QFETCH(bool, refused);
    QFETCH(QString, cleaned);
    const TextLines lines = manyLines ? TextLines::many : TextLines::one;
    QCOMPARE(hasControlCharacter(typed, lines), refused);
    QCOMPARE(withoutControlCharacters(typed, lines), cleaned);
    // Cleaned text must pass the check under the same line mode; asking with TextLines::one would
    // refuse the newline that a description keeps.
    QVERIFY(!hasControlCharacter(withoutControlCharacters(typed, lines), lines));
}

// The guiless main creates a QCoreApplication, which is enough because the key and modifier enums
// belong to QtCore.
QTEST_GUILESS_MAIN(TestKeyboardKeys)
#include "tst_keyboard_keys.moc"
