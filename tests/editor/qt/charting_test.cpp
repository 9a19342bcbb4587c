// Keyboard charting, undo and redo, the marks of the grid and unsaved work, driven on the
// offscreen platform as the author drives the window: keys, shortcuts, the wheel and clicks.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "editor/qt/editor_window.h"
#include "editor/qt/note_cell.h"
#include "editor/recovery_copy.h"
#include "tests/common/temp_folder.h"
#include "tests/editor/scripted_host.h"

using namespace qxe;

// Runs as a QtTest suite: QTest calls init before and cleanup after each private slot, so every
// test starts from a new, shown and active window whose state folder has been emptied.
class ChartingTest : public QObject {
    Q_OBJECT

  private slots:
    // Verifies both temporary folders, builds the window through Start, then starts, shows and
    // activates it; keys sent by Key go to QApplication::focusWidget and Alt shortcuts to the
    // window, and both need the window to be active.
    void init();
    // Destroys the window before removing the "qxe" state folder, so a recovery copy left by one
    // test is never offered by the next test's StartUp.
    void cleanup();

    void keysChartOnTheFocusedGrid();
    void pageHomeEndAndTheEdgesScrollTheGrid();
    void textBoxesKeepTheirTyping();
    void undoAndRedoKeys();
    void theWheelScrollsAndTheCursorStaysShown();
    void rowsAreMarkedAndTheTopTimeShown();
    void insertActsOnTheCursorsRow();
    void theCaptionMarksUnsavedWork();
    void theRecoveryCopyIsWrittenRestoredAndRemoved();
    void aKeyReachesTheCopyWithinASecond();
    void theCopyOutlivesTheRestoreQuestion();
    void exitAndTheCloseBoxAskAboutUnsavedWork();

  private:
    // Rebuilds the host and the window but neither starts nor shows it, so a test can script the
    // host's answers between Start and StartUp, such as the question a recovery copy raises.
    void Start();
    ScriptedHost& seam() { return *host; }
    // Sends the key to whichever widget holds the application focus, so a key takes the route it
    // would take from the keyboard rather than being aimed at one widget.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // setFocus can take effect only after events are processed, so QTRY_VERIFY polls until the
    // grid reports the focus before any key is sent.
    void FocusGrid() {
        editor->grid()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(editor->grid()->hasFocus());
    }
    // One character per position from `from` to `from + count - 1`: lane value 0 reads '-', 1 to 5
    // read Z, X, C, V, B; for example lane values {1, 2, 0} read "ZX-".
    QString Lanes(int from, int count) const {
        QString text;
        for (int p = from; p < from + count; ++p) {
            text += QChar("-ZXCVB"[editor->session().document().lanes[p]]);
        }
        return text;
    }
    // The recovery file inside the "qxe/" subfolder of `state`, the same folder Start hands to
    // ProgramPlace.
    std::string CopyPath() const { return state.filePath("qxe/").toStdString() + RecoveryFileName; }

    // `folder` is the program folder and `state` holds the recovery copy; both last for the whole
    // suite, and cleanup empties the state side after each test.
    QTemporaryDir folder;
    QTemporaryDir state;
    // Answers every dialog of the window; a new one for each window, made after the last went.
    std::unique_ptr<ScriptedHost> host;
    // Holds a reference to *host, so it must go before the host it was built with is replaced.
    std::unique_ptr<EditorWindow> editor;
};

void ChartingTest::Start() {
    // The old window goes first because it refers to the old host, which the assignment on the
    // next line destroys.
    editor.reset();
    host = std::make_unique<ScriptedHost>();
    editor = std::make_unique<EditorWindow>(
        *host,
        ProgramPlace(folder.path().toStdString() + "/", state.filePath("qxe/").toStdString()),
        stage::MakeRandomByteSource(3));
}

void ChartingTest::init() {
    QVERIFY(folder.isValid());
    QVERIFY(state.isValid());
    Start();
    editor->StartUp();
    editor->show();
    editor->activateWindow();
    // Keyboard focus and the window's shortcuts reach only an active window, so every test waits
    // for activation before sending keys.
    QVERIFY(QTest::qWaitForWindowActive(editor.get()));
}

void ChartingTest::cleanup() {
    editor.reset();
    std::filesystem::remove_all(state.filePath("qxe").toStdString());
}

// Cells are addressed as row * LaneCount + lane; the five keys chart lane values 1 to 5 on rows 0
// to 4, each moving the cursor one row down, so the cursor ends at row 5, lane 0.
void ChartingTest::keysChartOnTheFocusedGrid() {
    FocusGrid();
    QVERIFY(editor->noteCell(0)->cursorLook() == CursorLook::Focused);
    for (const Qt::Key key : {Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_B}) {
        Key(key);
    }
    QCOMPARE(Lanes(0, 6), QString("ZXCVB-"));
    // B on row 4 charts lane value 5, which shows in column 4, cell 4 * LaneCount + 4.
    QCOMPARE(editor->noteCell(4 * stage::LaneCount + 4)->text(), QString("●"));
    QCOMPARE(editor->session().cursor(), (GridCursor{5, 0}));
    QVERIFY(editor->noteCell(5 * stage::LaneCount)->cursorLook() == CursorLook::Focused);

    // Up returns the cursor to row 4, which already holds B.
    Key(Qt::Key_Up);
    Key(Qt::Key_B);  // the same lane: removed
    QCOMPARE(Lanes(0, 6), QString("ZXCV--"));
    // Two Rights move the cursor from lane 0 to lane 2, and Space charts the cursor's own lane
    // there.
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Space);  // lane 3 at 5
    QCOMPARE(Lanes(5, 1), QString("C"));
    // Space charted without moving the cursor, so this Up reaches row 4, already empty; the next
    // Up and Delete clear row 3, and Delete leaves the cursor in place, at {3, 2}.
    Key(Qt::Key_Up);
    Key(Qt::Key_Delete);
    QCOMPARE(Lanes(0, 6), QString("ZXCV-C"));
    Key(Qt::Key_Up);
    Key(Qt::Key_Delete);
    QCOMPARE(Lanes(0, 6), QString("ZXC--C"));
    QCOMPARE(editor->session().cursor(), (GridCursor{3, 2}));

    // Tab leaves the grid: the cursor is still shown, faintly.
    Key(Qt::Key_Tab);
    QVERIFY(!editor->grid()->hasFocus());
    // The cursor's cell keeps an unfocused look rather than none, so its place stays visible while
    // another control holds the focus.
    QVERIFY(editor->noteCell(3 * stage::LaneCount + 2)->cursorLook() == CursorLook::Unfocused);
}

// PageDown scrolls a page of 20 rows and the cursor goes with it, to position 20 on the top row.
void ChartingTest::pageHomeEndAndTheEdgesScrollTheGrid() {
    FocusGrid();
    Key(Qt::Key_PageDown);
    QCOMPARE(editor->gridScrollBar()->value(), 20);
    QCOMPARE(editor->rowButton(0)->text(), QString("0020"));
    QCOMPARE(editor->session().CursorPosition(), 20);
    // Twenty Downs take the cursor from 20 to 40; once it passes the last shown row the grid
    // scrolls by one row only, to top 21, keeping the cursor on row 19.
    for (int i = 0; i < GridRows; ++i) {
        Key(Qt::Key_Down);
    }
    QCOMPARE(editor->session().CursorPosition(), 40);
    QCOMPARE(editor->gridScrollBar()->value(), 21);
    QVERIFY(editor->noteCell(19 * stage::LaneCount)->cursorLook() == CursorLook::Focused);
    // End reaches the last position, 1999, shown on row 19; PageUp then moves cursor and top alike
    // by 20, to 1979 and 1960.
    Key(Qt::Key_End);
    QCOMPARE(editor->session().CursorPosition(), 1999);
    QCOMPARE(editor->rowButton(19)->text(), QString("1999"));
    Key(Qt::Key_PageUp);
    QCOMPARE(editor->session().CursorPosition(), 1979);
    QCOMPARE(editor->gridScrollBar()->value(), 1960);
    Key(Qt::Key_Home);
    QCOMPARE(editor->session().CursorPosition(), 0);
    QCOMPARE(editor->gridScrollBar()->value(), 0);
    // Up at position 0 scrolls nothing: the top stays at 0.
    Key(Qt::Key_Up);
    QCOMPARE(editor->gridScrollBar()->value(), 0);
}

void ChartingTest::textBoxesKeepTheirTyping() {
    // The grid's keys typed into a box are text, and Delete and the arrows edit the text.
    QLineEdit* stage = editor->propertyBox(PropertyBox::Stage);
    stage->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(stage->hasFocus());
    stage->selectAll();
    // After selectAll the typing replaces the old text; Home and Delete then drop the leading 'z',
    // and End, Left and PageDown only move within the box.
    QTest::keyClicks(stage, "zx cvb");
    QTest::keyClick(stage, Qt::Key_Home);
    QTest::keyClick(stage, Qt::Key_Delete);
    QTest::keyClick(stage, Qt::Key_End);
    QTest::keyClick(stage, Qt::Key_Left);
    QTest::keyClick(stage, Qt::Key_PageDown);
    QCOMPARE(stage->text(), QString("x cvb"));
    QCOMPARE(Lanes(0, 3), QString("---"));
    QCOMPARE(editor->gridScrollBar()->value(), 0);
    QCOMPARE(editor->session().cursor(), (GridCursor{0, 0}));

    // Ctrl+Z in the box undoes its typing, not the document.
    QTest::keyClick(stage, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(stage->text() != QString("x cvb"));
    QCOMPARE(editor->session().history().undoCount(), std::size_t(0));

    QLineEdit* bpm = editor->bpmBox(2);
    bpm->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(bpm->hasFocus());
    QTest::keyClicks(bpm, "150");
    // Space in a BPM box is text, not the grid's charting key.
    QTest::keyClick(bpm, Qt::Key_Space);
    QCOMPARE(bpm->text(), QString("150 "));
    // A click on a cell: the box takes its text in, then the grid has the focus.
    QTest::mouseClick(editor->noteCell(2 * stage::LaneCount + 1), Qt::LeftButton);
    // The trailing space typed above does not prevent the text from being taken in as 150.
    QCOMPARE(editor->session().document().bpmChange[2], 150);
    QVERIFY(editor->grid()->hasFocus());
    // The click charted lane X on row 2 without moving the cursor, so Z replaces that note instead
    // of filling row 3.
    Key(Qt::Key_Z);
    QCOMPARE(Lanes(2, 2), QString("Z-"));
}

// Each charted key is its own history step, so three Ctrl+Z take back exactly the last three
// notes, and Ctrl+Y and Ctrl+Shift+Z each redo one.
void ChartingTest::undoAndRedoKeys() {
    FocusGrid();
    for (int i = 0; i < 6; ++i) {
        Key(Qt::Key_X);
    }
    QCOMPARE(Lanes(0, 7), QString("XXXXXX-"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Lanes(0, 7), QString("XXX----"));
    // An undo clears the cell's mark together with the document's lane.
    QCOMPARE(editor->noteCell(3 * stage::LaneCount + 1)->text(), QString());
    Key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Lanes(0, 7), QString("XXXX---"));
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Lanes(0, 7), QString("XXXXX--"));
    QCOMPARE(editor->noteCell(4 * stage::LaneCount + 1)->text(), QString("●"));

    // From a button too, and for a property typed in a box: the undo takes the text in first.
    QLineEdit* genre = editor->propertyBox(PropertyBox::Genre);
    genre->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(genre->hasFocus());
    QTest::keyClicks(genre, "Rock");
    // Moving the focus to the New button takes the typed genre in, which also makes it a step of
    // the history.
    editor->button(EditorCommand::New)->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(editor->button(EditorCommand::New)->hasFocus());
    QCOMPARE(editor->session().document().header.genre, std::string("Rock"));
    // With a button focused, Ctrl+Z reaches the document's undo, which also puts the box's text
    // back.
    Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(genre->text(), QString());
    Key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(genre->text(), QString("Rock"));
}

void ChartingTest::theWheelScrollsAndTheCursorStaysShown() {
    FocusGrid();
    // The cursor now stands at position 1.
    Key(Qt::Key_Down);
    QWidget* cell = editor->noteCell(10 * stage::LaneCount + 2);
    const QPoint point = cell->mapTo(editor.get(), cell->rect().center());
    // Four notches, with a negative y delta of 120 each, aimed at a cell in the middle of the
    // grid.
    QWheelEvent wheel(point, editor->mapToGlobal(point), QPoint(), QPoint(0, -120 * 4),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // QtTest's helper marks the event spontaneous, as events from the window system are, and
    // notifying the window handle lets Qt route it to the widget under the point.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QCoreApplication::instance()->notify(editor->windowHandle(), &wheel);
    const int top = editor->gridScrollBar()->value();
    // The scroll takes the top past position 1, so the cursor is carried down to the new top row
    // and stays shown on row 0.
    QVERIFY(top > 1);
    QCOMPARE(editor->session().CursorPosition(), top);
    QVERIFY(editor->noteCell(0)->cursorLook() == CursorLook::Focused);
    Key(Qt::Key_V);
    // V charts lane value 4 where the cursor now stands, at the new top.
    QCOMPARE(editor->session().document().lanes[top], 4);
}

void ChartingTest::rowsAreMarkedAndTheTopTimeShown() {
    // With no BPM set yet, the top time reads NoTimeText.
    QCOMPARE(editor->topTimeLabel()->text(), QString(NoTimeText));
    QCOMPARE(editor->topTimeLabel()->geometry(), QRect(8, 8, 53, 22));
    // Rows 0 and 4 are bold while row 5 is not; rows 0 and 16 take the measure colour while row 4
    // stays black.
    QVERIFY(editor->rowButton(0)->font().bold());
    QVERIFY(editor->rowButton(4)->font().bold());
    QVERIFY(!editor->rowButton(5)->font().bold());
    const QColor measure(0, 60, 200);
    QCOMPARE(editor->rowButton(0)->palette().color(QPalette::WindowText), measure);
    QCOMPARE(editor->rowButton(4)->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(editor->rowButton(16)->palette().color(QPalette::WindowText), measure);
    QCOMPARE(editor->rowButton(3)->geometry(), QRect(8, 92, 53, 17));

    QLineEdit* bpm = editor->bpmBox(0);
    bpm->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(bpm->hasFocus());
    QTest::keyClicks(bpm, "150");
    QLineEdit* end = editor->endBox();
    end->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(end->hasFocus());
    end->selectAll();
    QTest::keyClicks(end, "25");
    // Focusing the grid takes the typed end position in, just as the BPM box's text was taken in
    // when the end box took the focus.
    FocusGrid();
    QCOMPARE(editor->topTimeLabel()->text(), QString("0:00.000"));
    // At 150 BPM the top, now position 20, reads 2.000 seconds: 0.1 s a row, so four rows make up
    // one 0.4 s beat.
    Key(Qt::Key_PageDown);
    QCOMPARE(editor->topTimeLabel()->text(), QString("0:02.000"));
    // Row 5 shows position 25, the end position typed above, and takes the red mark.
    QCOMPARE(editor->rowButton(5)->palette().color(QPalette::WindowText), QColor(200, 0, 0));
    QCOMPARE(editor->rowButton(4)->palette().color(QPalette::WindowText), QColor(Qt::black));
}

void ChartingTest::insertActsOnTheCursorsRow() {
    FocusGrid();
    // Z and X fill positions 0 and 1 and leave the cursor on 2; Up brings it back to 1.
    Key(Qt::Key_Z);
    Key(Qt::Key_X);
    Key(Qt::Key_Up);
    QTest::keyClick(editor->windowHandle(), Qt::Key_I, Qt::AltModifier);
    QCOMPARE(Lanes(0, 3), QString("Z-X"));
    QVERIFY(editor->grid()->hasFocus());  // the access key moves no focus
    Key(Qt::Key_Home);
    // Home goes to position 0, and Alt+R deletes that row, so every lane moves up one; QTRY waits
    // because the shortcut clicks its button a moment later.
    QTest::keyClick(editor->windowHandle(), Qt::Key_R, Qt::AltModifier);
    QTRY_COMPARE(Lanes(0, 3), QString("-X-"));
}

void ChartingTest::theCaptionMarksUnsavedWork() {
    const QString name = "QXE -Tovarinth Stage Editor- : ";
    // The caption gets " *" while the document differs from its saved state; undoing back to that
    // state removes the mark and redoing adds it again.
    QCOMPARE(editor->windowTitle(), name + "NewData");
    FocusGrid();
    Key(Qt::Key_C);
    QCOMPARE(editor->windowTitle(), name + "NewData *");
    Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->windowTitle(), name + "NewData");
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor->windowTitle(), name + "NewData *");
}

void ChartingTest::theRecoveryCopyIsWrittenRestoredAndRemoved() {
    FocusGrid();
    Key(Qt::Key_C);
    Key(Qt::Key_B);
    QLineEdit* stage = editor->propertyBox(PropertyBox::Stage);
    stage->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(stage->hasFocus());
    stage->selectAll();
    // Typed as an input method hands over text: key events that carry it.
    for (const QChar c : QString("星の曲")) {
        QTest::sendKeyEvent(QTest::Click, stage, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // A command writes the copy at once (the measure, answered No).
    QTest::mouseClick(editor->button(EditorCommand::MeasureDensity), Qt::LeftButton);
    // The copy exists as soon as the click returns, not after a delay as for keys.
    QVERIFY(std::filesystem::exists(CopyPath()));
    const EditorDocument unsaved = editor->session().document();
    QCOMPARE(unsaved.header.stageName, std::string("星の曲"));

    // The window goes without a question, as in a crash; the next start offers the copy.
    editor.reset();
    Start();
    // Start made a new host, so the restore question is the first message this host records.
    seam().AnswerNextMessage(MessageAnswer::Yes);
    editor->StartUp();
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    QCOMPARE(seam().messages.size(), std::size_t(1));
    QVERIFY(seam().messages[0].buttons == MessageButtons::YesNo);
    QVERIFY(editor->session().document() == unsaved);
    QCOMPARE(editor->propertyBox(PropertyBox::Stage)->text(), QString("星の曲"));
    QCOMPARE(editor->noteCell(1 * stage::LaneCount + 4)->text(), QString("●"));
    // The restored work counts as unsaved: the caption carries the mark.
    QCOMPARE(editor->windowTitle(), QString("QXE -Tovarinth Stage Editor- : NewData *"));

    // Saved: the copy goes.
    editor->session().TypeBpmText(0, "120");
    editor->session().CommitBpmCell(0);
    editor->session().TypePropertyText(PropertyBox::Genre, "G");
    editor->session().CommitProperty(PropertyBox::Genre);
    editor->session().TypePropertyText(PropertyBox::Music, "m.mid");
    editor->session().CommitProperty(PropertyBox::Music);
    // The save dialog is answered with a name without an extension; the caption shows that ".sdt"
    // was added.
    seam().AnswerNextFile(folder.filePath("star").toStdString());
    QTest::mouseClick(editor->button(EditorCommand::Save), Qt::LeftButton);
    QCOMPARE(editor->windowTitle(), QString("QXE -Tovarinth Stage Editor- : star.sdt"));
    // A successful save removes the recovery copy.
    QVERIFY(!std::filesystem::exists(CopyPath()));
}

void ChartingTest::aKeyReachesTheCopyWithinASecond() {
    FocusGrid();
    Key(Qt::Key_V);
    // A key on the grid writes no copy at once.
    QVERIFY(!std::filesystem::exists(CopyPath()));
    // Keys typed meanwhile wait for the same write.
    QTest::qWait(300);
    Key(Qt::Key_B);
    // The single write arrives within 1.5 s and holds both keys: B at position 1 as lane value 5.
    QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(CopyPath()), 1500);
    const auto copy = ReadRecoveryText(ReadFileBytes(CopyPath()));
    QVERIFY(copy.has_value());
    QVERIFY(copy->document == editor->session().document());
    QCOMPARE(copy->document.lanes[1], std::uint8_t(5));
}

void ChartingTest::theCopyOutlivesTheRestoreQuestion() {
    FocusGrid();
    Key(Qt::Key_C);
    // The command writes the copy at once, before the window is destroyed without asking.
    QTest::mouseClick(editor->button(EditorCommand::MeasureDensity), Qt::LeftButton);
    QVERIFY(std::filesystem::exists(CopyPath()));
    const EditorDocument work = editor->session().document();
    editor.reset();

    // The author takes a while to answer; the window's events run meanwhile.
    Start();
    bool keptWhileAsked = false;
    // Runs while the restore question is up: it waits 1.5 s with events running, records whether
    // the copy is still there, then deletes it so the check below shows a new write.
    seam().whenAsked = [&] {
        QTest::qWait(1500);
        keptWhileAsked = std::filesystem::exists(CopyPath());
        std::filesystem::remove(CopyPath());
    };
    seam().AnswerNextMessage(MessageAnswer::Yes);
    editor->StartUp();
    // The hook is cleared so that later questions run nothing.
    seam().whenAsked = nullptr;
    QVERIFY(keptWhileAsked);
    QVERIFY(editor->session().document() == work);
    // Written again at once after the restore, and kept while the work is unsaved.
    QVERIFY(std::filesystem::exists(CopyPath()));
    editor->show();
    // After 1.5 s more of events the copy still exists while the restored work is unsaved.
    QTest::qWait(1500);
    QVERIFY(std::filesystem::exists(CopyPath()));
}

void ChartingTest::exitAndTheCloseBoxAskAboutUnsavedWork() {
    const Message question{"保存されていない変更があります。\r\n保存しますか？", AppTitle,
                           MessageIcon::Warning, MessageButtons::SaveDiscardCancel,
                           DefaultAnswer::Cancel};
    FocusGrid();
    Key(Qt::Key_X);
    // Cancel, what Enter answers, keeps the window and the work.
    QTest::mouseClick(editor->button(EditorCommand::Exit), Qt::LeftButton);
    QVERIFY(!editor->close());
    QCOMPARE(seam().messages.size(), std::size_t(2));
    QVERIFY(seam().messages[0] == question);
    QVERIFY(seam().messages[1] == question);
    QVERIFY(editor->isVisible());
    QCOMPARE(Lanes(0, 1), QString("X"));
    QVERIFY(std::filesystem::exists(CopyPath()));
    // Discarded: the window goes, and the copy with the work.
    seam().AnswerNextMessage(MessageAnswer::Discard);
    QTest::mouseClick(editor->button(EditorCommand::Exit), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    QVERIFY(!std::filesystem::exists(CopyPath()));

    // The close box the same way; without unsaved work it closes unasked.
    Start();
    editor->StartUp();
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    QVERIFY(seam().messages.empty());
    FocusGrid();
    Key(Qt::Key_X);
    // Undoing the only edit returns to the saved state, so close() asks nothing.
    Key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(editor->close());
    QVERIFY(seam().messages.empty());
    Start();
    editor->StartUp();
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    FocusGrid();
    Key(Qt::Key_X);
    seam().AnswerNextMessage(MessageAnswer::Discard);
    // With unsaved work close() asks once, and Discard lets it close and remove the copy.
    QVERIFY(editor->close());
    QCOMPARE(seam().messages.size(), std::size_t(1));
    QVERIFY(!std::filesystem::exists(CopyPath()));
}

// Runs the whole suite through QTest::qExec and returns its result, which is 0 when every test
// passed.
int RunChartingTest(int argc, char** argv) {
    ChartingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "charting_test.moc"
