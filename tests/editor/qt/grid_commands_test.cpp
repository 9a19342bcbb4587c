// The row commands, the BPM boxes and the level bar on the offscreen platform, driven as the author
// drives them: access keys pressed quickly or held, row buttons, cells, Enter, Tab and the
// level bar's keys.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "editor/qt/editor_window.h"
#include "editor/qt/note_cell.h"
#include "tests/editor/scripted_host.h"

using namespace qxe;

class GridCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void everyAccessKeyPressRunsItsCommandOnce();
    void aHeldAccessKeyRepeatsItsCommand();
    void theChosenRowIsAPositionUntilTheCursorTakesOver();
    void aRefusedBpmKeepsTheFocusAndNothingActsMeanwhile();
    void enterInABpmBoxHandsTheGridItsRow();
    void levelBarKeysAndFocusMark();

  private:
    ScriptedHost& seam() { return *host; }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // An access key as the desktop delivers it: to the window, where the shortcut map sees it.
    void AccessKey(Qt::Key key) { QTest::keyClick(editor->windowHandle(), key, Qt::AltModifier); }
    void Focus(QWidget* widget) {
        widget->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(widget->hasFocus());
    }
    QString Lanes(int from, int count) const {
        QString text;
        for (int p = from; p < from + count; ++p) {
            text += QChar("-ZXCVB"[editor->session().document().lanes[p]]);
        }
        return text;
    }
    std::optional<int> CheckedRow() const {
        std::optional<int> checked;
        for (int r = 0; r < GridRows; ++r) {
            if (editor->rowButton(r)->isChecked()) {
                if (checked) {
                    return GridRows;  // two rows marked: never right
                }
                checked = r;
            }
        }
        return checked;
    }

    QTemporaryDir folder;
    // Answers every dialog of the window; a new one for each window, made after the last went.
    std::unique_ptr<ScriptedHost> host;
    std::unique_ptr<EditorWindow> editor;
};

void GridCommandsTest::init() {
    QVERIFY(folder.isValid());
    host = std::make_unique<ScriptedHost>();
    editor = std::make_unique<EditorWindow>(*host, ProgramPlace{folder.path().toStdString() + "/"},
                                            stage::MakeRandomByteSource(3));
    editor->StartUp();
    editor->show();
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor.get()));
}

void GridCommandsTest::cleanup() {
    editor.reset();
}

void GridCommandsTest::everyAccessKeyPressRunsItsCommandOnce() {
    Focus(editor->grid());
    Key(Qt::Key_Z);
    Key(Qt::Key_Home);
    // Ten presses with no time between them: each runs at its press, none waits for another.
    for (int i = 0; i < 10; ++i) {
        AccessKey(Qt::Key_I);
    }
    QCOMPARE(Lanes(0, 12), QString("----------Z-"));
    // The press shows on the button for a moment; the grid keeps the keys.
    QVERIFY(editor->button(EditorCommand::InsertRow)->isDown());
    QTRY_VERIFY(!editor->button(EditorCommand::InsertRow)->isDown());
    QVERIFY(editor->grid()->hasFocus());
    for (int i = 0; i < 10; ++i) {
        AccessKey(Qt::Key_R);
    }
    QCOMPARE(Lanes(0, 12), QString("Z-----------"));
    Key(Qt::Key_Down);
    Key(Qt::Key_X);
    QCOMPARE(Lanes(0, 3), QString("ZX-"));
    // A command with a question asks once per press.
    AccessKey(Qt::Key_N);
    AccessKey(Qt::Key_N);
    QCOMPARE(seam().messages.size(), std::size_t(2));
}

void GridCommandsTest::aHeldAccessKeyRepeatsItsCommand() {
    Focus(editor->grid());
    Key(Qt::Key_Z);
    Key(Qt::Key_Home);
    QWindow* window = editor->windowHandle();
    qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_I, Qt::AltModifier, "i");
    for (int i = 0; i < 4; ++i) {
        qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_I, Qt::AltModifier, "i", true);
    }
    qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_I, Qt::AltModifier, "i");
    qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::processEvents();
    QCOMPARE(Lanes(0, 7), QString("-----Z-"));
}

void GridCommandsTest::theChosenRowIsAPositionUntilTheCursorTakesOver() {
    const std::optional<int> none;
    // The author's case: the cursor on 30, a row button chosen before on 25, the grid scrolled.
    editor->gridScrollBar()->setValue(20);
    QTest::mouseClick(editor->noteCell(5 * stage::LaneCount + 0), Qt::LeftButton);   // 25
    QTest::mouseClick(editor->noteCell(10 * stage::LaneCount + 1), Qt::LeftButton);  // 30
    QCOMPARE(editor->session().CursorPosition(), 30);
    QTest::mouseClick(editor->rowButton(5), Qt::LeftButton);
    QCOMPARE(CheckedRow(), std::optional<int>(5));
    editor->gridScrollBar()->setValue(15);
    QCOMPARE(CheckedRow(), std::optional<int>(10));
    AccessKey(Qt::Key_I);
    QCOMPARE(Lanes(25, 7), QString("-Z----X"));
    // Off the screen it is marked nowhere and still acted on.
    editor->gridScrollBar()->setValue(26);
    QCOMPARE(CheckedRow(), none);
    AccessKey(Qt::Key_R);
    QCOMPARE(Lanes(25, 7), QString("Z----X-"));

    // Back on the grid by the keyboard: the cursor's row is the one the commands act on.
    editor->gridScrollBar()->setValue(20);
    QCOMPARE(CheckedRow(), std::optional<int>(5));
    Focus(editor->grid());
    QCOMPARE(CheckedRow(), none);
    QCOMPARE(editor->session().CursorPosition(), 30);
    AccessKey(Qt::Key_I);
    QCOMPARE(Lanes(25, 7), QString("Z-----X"));

    // A key on the row buttons chooses as a click does; a cursor key on the grid gives it up.
    QTest::mouseClick(editor->rowButton(2), Qt::LeftButton);
    Key(Qt::Key_Down);
    QCOMPARE(CheckedRow(), std::optional<int>(3));
    QCOMPARE(editor->session().ChosenPosition(), std::optional<int>(23));
    Focus(editor->grid());
    Key(Qt::Key_Up);
    QCOMPARE(CheckedRow(), none);
    QCOMPARE(editor->session().RowCommandPosition(), 29);
}

void GridCommandsTest::aRefusedBpmKeepsTheFocusAndNothingActsMeanwhile() {
    const EditorDocument& document = editor->session().document();
    QLineEdit* box = editor->bpmBox(2);
    QTest::mouseClick(editor->noteCell(2 * stage::LaneCount + 0), Qt::LeftButton);
    Focus(box);
    QTest::keyClicks(box, "120");
    Key(Qt::Key_Tab);
    QCOMPARE(document.bpmChange[2], 120);
    Focus(box);
    QTRY_COMPARE(box->selectedText(), QString("120"));
    QTest::keyClicks(box, "150z");

    // A click on a command: the reason is told, the box gets the focus back with the value
    // kept and selected, and the command does not run.
    QTest::mouseClick(editor->button(EditorCommand::InsertRow), Qt::LeftButton);
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(seam().messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(seam().messages[0].text),
             QString("位置0002のBPM「150z」は数値ではありません。\r\n数値を入力してください。"));
    QCOMPARE(box->text(), QString("120"));
    QTRY_COMPARE(box->selectedText(), QString("120"));
    QCOMPARE(Lanes(0, 4), QString("--Z-"));

    // Tab, a click on the grid, the access key and a scroll alike.
    QTest::keyClicks(box, "fast");
    Key(Qt::Key_Tab);
    QTRY_VERIFY(box->hasFocus());
    QTRY_COMPARE(box->selectedText(), QString("120"));
    QTest::keyClicks(box, "x");
    QTest::mouseClick(editor->noteCell(6 * stage::LaneCount + 3), Qt::LeftButton);
    QTRY_VERIFY(box->hasFocus());
    QTRY_COMPARE(box->selectedText(), QString("120"));
    QTest::keyClicks(box, "y");
    AccessKey(Qt::Key_R);
    QVERIFY(box->hasFocus());
    QCOMPARE(box->text(), QString("120"));
    QTest::keyClicks(box, "1..2");
    editor->gridScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(editor->gridScrollBar()->value(), 0);
    QCOMPARE(seam().messages.size(), std::size_t(5));
    QCOMPARE(Lanes(0, 8), QString("--Z-----"));
    QCOMPARE(document.bpmChange[2], 120);
    QVERIFY(box->hasFocus());
    QCOMPARE(seam().fileDialogs.size(), std::size_t(0));

    // A number is taken in by the next move, without a word.
    box->selectAll();
    QTest::keyClicks(box, "165");
    Key(Qt::Key_Tab);
    QCOMPARE(document.bpmChange[2], 165);
    QVERIFY(!box->hasFocus());
    QCOMPARE(seam().messages.size(), std::size_t(5));
}

void GridCommandsTest::enterInABpmBoxHandsTheGridItsRow() {
    editor->gridScrollBar()->setValue(40);
    Focus(editor->bpmBox(7));
    QTest::keyClicks(editor->bpmBox(7), "150");
    Key(Qt::Key_Return);
    QCOMPARE(editor->session().document().bpmChange[47], 150);
    QVERIFY(editor->grid()->hasFocus());
    QCOMPARE(editor->session().CursorPosition(), 47);
    QVERIFY(editor->noteCell(7 * stage::LaneCount)->cursorLook() == CursorLook::Focused);
    Key(Qt::Key_Z);
    QCOMPARE(editor->session().document().lanes[47], 1);
    QCOMPARE(editor->bpmBox(7)->text(), QString("150"));
    QCOMPARE(editor->session().CursorPosition(), 48);

    // A refused text keeps the box, its kept value selected for typing again.
    Focus(editor->bpmBox(3));
    QTest::keyClicks(editor->bpmBox(3), "z");
    Key(Qt::Key_Enter);
    QVERIFY(editor->bpmBox(3)->hasFocus());
    QCOMPARE(seam().messages.size(), std::size_t(1));
    QCOMPARE(editor->session().CursorPosition(), 48);
}

void GridCommandsTest::levelBarKeysAndFocusMark() {
    QScrollBar* bar = editor->levelBar();
    const QColor highlight = bar->palette().color(QPalette::Highlight);
    const auto edge = [bar] { return bar->grab().toImage().pixelColor(bar->width() / 2, 0); };
    QVERIFY(edge() != highlight);
    Focus(bar);
    QCOMPARE(edge(), highlight);

    struct Step {
        Qt::Key key;
        int level;
    };
    const Step steps[] = {
        {Qt::Key_Right, 2},    {Qt::Key_Up, 3},   {Qt::Key_Left, 2},
        {Qt::Key_Down, 1},     {Qt::Key_Down, 1}, {Qt::Key_End, 10},
        {Qt::Key_PageDown, 8}, {Qt::Key_Home, 1}, {Qt::Key_PageUp, 3},
    };
    for (const Step& step : steps) {
        Key(step.key);
        QCOMPARE(bar->value(), step.level);
        QCOMPARE(editor->levelLabel()->text(), QString::number(step.level));
        QCOMPARE(editor->session().document().header.level, step.level);
    }
    Key(Qt::Key_Tab);
    QVERIFY(!bar->hasFocus());
    QVERIFY(edge() != highlight);
}

int RunGridCommandsTest(int argc, char** argv) {
    GridCommandsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "grid_commands_test.moc"
