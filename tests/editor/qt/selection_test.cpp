// The selection of rows in the window, driven as the author drives it: Shift with the cursor
// keys, Ctrl+A, Escape, the clipboard keys through the system clipboard, M, Ctrl+Left/Right,
// Alt+Up/Down, a drag of the mouse over cells and row buttons; the shading of selected rows; and
// M typed into a text box staying a letter.
#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "editor/qt/editor_window.h"
#include "editor/qt/note_cell.h"
#include "tests/editor/scripted_host.h"

using namespace qxe;

class SelectionWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void keysSelectCopyPasteAndMirror();
    void selectedRowsAreShadedAndStayReadable();
    void transformKeysKeepTheSelection();
    void aForeignClipboardTextIsRefused();
    void selectionKeysInATextBoxStayTheBoxs();
    void aDragOverCellsOrRowButtonsSelectsRows();

  private:
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    void Keys(Qt::Key key, int times, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (int i = 0; i < times; ++i) {
            Key(key, modifiers);
        }
    }
    void FocusGrid() {
        editor->grid()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(editor->grid()->hasFocus());
    }
    QString Lanes(int from, int count) const {
        QString text;
        for (int p = from; p < from + count; ++p) {
            text += QChar("-ZXCVB"[editor->session().document().lanes[p]]);
        }
        return text;
    }
    // Whether the widget is painted in the shade near its right edge, inside a cell's frame.
    static bool Shaded(QWidget* widget) {
        const QImage painted = widget->grab().toImage();
        return painted.pixelColor(painted.width() - 4, painted.height() / 2) == SelectedRowColour();
    }
    // Which of the first `count` grid rows show as selected, "s" or "."; "?" when the row button
    // and the cells of a row disagree.
    QString ShadedRows(int count) const {
        QString shaded;
        for (int r = 0; r < count; ++r) {
            const bool cells = Shaded(editor->noteCell(r * stage::LaneCount + 4));
            const bool button = Shaded(editor->rowButton(r));
            shaded += cells && button ? "s" : !cells && !button ? "." : "?";
        }
        return shaded;
    }
    void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    QTemporaryDir folder;
    std::unique_ptr<ScriptedHost> host;
    std::unique_ptr<EditorWindow> editor;
};

void SelectionWindowTest::init() {
    QVERIFY(folder.isValid());
    host = std::make_unique<ScriptedHost>();
    editor = std::make_unique<EditorWindow>(*host, ProgramPlace{folder.path().toStdString() + "/"},
                                            stage::MakeRandomByteSource(3));
    editor->StartUp();
    editor->show();
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor.get()));
}

void SelectionWindowTest::cleanup() {
    editor.reset();
}

void SelectionWindowTest::keysSelectCopyPasteAndMirror() {
    FocusGrid();
    for (const Qt::Key key : {Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_B}) {
        Key(key);
    }
    Key(Qt::Key_Home);
    Keys(Qt::Key_Down, 4, Qt::ShiftModifier);
    QCOMPARE(editor->session().Selection(), (RowRange{0, 4}));
    Key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("QXE-ROWS/1 5 0Z 1X 2C 3V 4B"));
    Keys(Qt::Key_Down, 6);
    QVERIFY(!editor->session().Selection());
    Key(Qt::Key_V, Qt::ControlModifier);
    Keys(Qt::Key_Down, 4, Qt::ShiftModifier);
    Key(Qt::Key_M);
    QCOMPARE(Lanes(0, 15), QString("ZXCVB-----BVCXZ"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Lanes(0, 15), QString("ZXCVB-----ZXCVB"));
    Key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Lanes(0, 15), QString("ZXCVB-----BVCXZ"));
    QCOMPARE(editor->session().Selection(), (RowRange{10, 14}));
    // Ctrl+A and Escape.
    Key(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(editor->session().Selection(), (RowRange{0, LastGridPosition}));
    Key(Qt::Key_Escape);
    QVERIFY(!editor->session().Selection());
    // Ctrl+X cuts into the clipboard, Ctrl+Shift+V merges it back.
    Key(Qt::Key_Home);
    Keys(Qt::Key_Down, 1, Qt::ShiftModifier);
    Key(Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("QXE-ROWS/1 2 0Z 1X"));
    QCOMPARE(Lanes(0, 5), QString("--CVB"));
    Key(Qt::Key_Down);
    Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Lanes(0, 5), QString("--ZXB"));
    QVERIFY(host->messages.empty());
}

void SelectionWindowTest::selectedRowsAreShadedAndStayReadable() {
    FocusGrid();
    Key(Qt::Key_X);
    Key(Qt::Key_Up);
    Keys(Qt::Key_Down, 2, Qt::ShiftModifier);
    QCOMPARE(ShadedRows(5), QString("sss.."));
    // The mark stays on the shade, black as before.
    QCOMPARE(editor->noteCell(1)->text(), QString("●"));
    QCOMPARE(editor->noteCell(1)->palette().color(QPalette::WindowText), QColor(Qt::black));
    QVERIFY(editor->noteCell(1)->palette().color(QPalette::Window) != QColor(Qt::black));
    // The cursor's cell keeps its own colour among the shaded ones.
    QVERIFY(editor->noteCell(2 * stage::LaneCount)->cursorLook() == CursorLook::Focused);
    Key(Qt::Key_Escape);
    QCOMPARE(ShadedRows(5), QString("....."));
}

void SelectionWindowTest::transformKeysKeepTheSelection() {
    FocusGrid();
    for (const Qt::Key key : {Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_B}) {
        Key(key);
    }
    Key(Qt::Key_Home);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down, Qt::ShiftModifier);  // rows 1 and 2: X and C
    Key(Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(Lanes(0, 4), QString("ZCVB"));
    Key(Qt::Key_Left, Qt::ControlModifier);
    Key(Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(Lanes(0, 4), QString("ZZXB"));
    Key(Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(Lanes(0, 4), QString("ZBZX"));
    QCOMPARE(editor->session().Selection(), (RowRange{2, 3}));
    QCOMPARE(ShadedRows(5), QString("..ss."));
    Key(Qt::Key_Up, Qt::AltModifier);
    Key(Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(Lanes(0, 4), QString("ZXZB"));
    QCOMPARE(editor->session().Selection(), (RowRange{0, 1}));
    QCOMPARE(editor->session().history().undoCount(), std::size_t(4 + 6));
}

void SelectionWindowTest::aForeignClipboardTextIsRefused() {
    FocusGrid();
    Key(Qt::Key_Z);
    QGuiApplication::clipboard()->setText("ZXCVB on rows 0 to 4");
    Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(host->messages.size(), std::size_t(1));
    QCOMPARE(host->messages[0].caption, std::string(AppTitle));
    QCOMPARE(Lanes(0, 2), QString("Z-"));
    // A huge text is refused as well, unread.
    QGuiApplication::clipboard()->setText(QString(10'000'000, QChar('7')));
    Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(host->messages.size(), std::size_t(2));
    QVERIFY(editor->grid()->hasFocus());
}

void SelectionWindowTest::selectionKeysInATextBoxStayTheBoxs() {
    FocusGrid();
    Key(Qt::Key_Z);
    Key(Qt::Key_Home);
    QLineEdit* stage = editor->propertyBox(PropertyBox::Genre);
    stage->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(stage->hasFocus());
    QTest::keyClicks(stage, "mm");
    Key(Qt::Key_Home, Qt::ShiftModifier);
    Key(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(stage->text(), QString("mm"));
    QCOMPARE(Lanes(0, 1), QString("Z"));
    QVERIFY(!editor->session().Selection());
}

void SelectionWindowTest::aDragOverCellsOrRowButtonsSelectsRows() {
    // Press on row 2's cell, move over row 6, release: rows 2 to 6, no note toggled.
    NoteCell* from = editor->noteCell(2 * stage::LaneCount + 1);
    const QPoint centre = from->rect().center();
    Mouse(from, QEvent::MouseButtonPress, centre, Qt::LeftButton);
    const QPoint overRow6 = from->mapFrom(
        editor.get(), editor->noteCell(6 * stage::LaneCount + 3)->geometry().center());
    Mouse(from, QEvent::MouseMove, overRow6, Qt::LeftButton);
    Mouse(from, QEvent::MouseButtonRelease, overRow6, Qt::NoButton);
    QCOMPARE(editor->session().Selection(), (RowRange{2, 6}));
    QCOMPARE(Lanes(0, 8), QString("--------"));
    QVERIFY(editor->grid()->hasFocus());
    QCOMPARE(ShadedRows(8), QString("..sssss."));
    // Over the row buttons, upwards, and beyond the top row: the grid stays at its start.
    QRadioButton* button = editor->rowButton(5);
    Mouse(button, QEvent::MouseButtonPress, button->rect().center(), Qt::LeftButton);
    Mouse(button, QEvent::MouseMove, button->rect().center() - QPoint(0, 200), Qt::LeftButton);
    Mouse(button, QEvent::MouseButtonRelease, button->rect().center() - QPoint(0, 200),
          Qt::NoButton);
    QCOMPARE(editor->session().Selection(), (RowRange{0, 5}));
    QVERIFY(!button->isChecked());
    // A press and release on one cell is still a click: the note, and the selection gone.
    Mouse(from, QEvent::MouseButtonPress, centre, Qt::LeftButton);
    Mouse(from, QEvent::MouseMove, centre + QPoint(3, 0), Qt::LeftButton);
    Mouse(from, QEvent::MouseButtonRelease, centre + QPoint(3, 0), Qt::NoButton);
    QCOMPARE(Lanes(0, 4), QString("--X-"));
    QVERIFY(!editor->session().Selection());
}

int RunSelectionWindowTest(int argc, char** argv) {
    SelectionWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "selection_test.moc"
