// EditorWindow on the offscreen platform: its controls, clicks, focus-driven commits and the
// commands, with every dialog answered by a scripted host.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>
#include <cerrno>
#include <fstream>
#include <memory>
#include <sstream>

#include "editor/qt/editor_window.h"
#include "editor/qt/music_panel.h"
#include "editor/qt/note_cell.h"
#include "stage/credits.h"
#include "stage/file_io.h"
#include "stage/scramble.h"
#include "tests/editor/scripted_host.h"

using namespace qxe;

namespace {

// Read in binary mode, so the CR LF at the end of a saved line arrives unchanged.
std::string ReadBytes(const QString& path) {
    std::ifstream file(path.toStdString(), std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Written in binary mode, so "\r\n" in `bytes` lands on disk unchanged.
void WriteBytes(const QString& path, const std::string& bytes) {
    std::ofstream file(path.toStdString(), std::ios::binary);
    file << bytes;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// The saved line without its CR LF, unscrambled for a ".sdx" file.
QString SavedLine(const QString& path) {
    // The last two bytes are dropped only when there are at least two.
    std::string bytes = ReadBytes(path);
    if (bytes.size() >= 2) {
        bytes.resize(bytes.size() - 2);
    }
    if (path.endsWith(".sdx")) {
        const auto plain = stage::UnscrambleStageText(bytes);
        // A failed unscramble gives a marker text that none of the tests' patterns match.
        return plain ? Text(*plain) : QString("(check failed)");
    }
    return Text(bytes);
}

// Wheel notches (positive: towards the user, down the chart) over the middle of `widget`,
// delivered as the desktop delivers them: to the window, which hands them to the control under
// the pointer, from where they travel up to the first parent that takes them.
void TurnWheel(QWidget* widget, int notches) {
    QWidget* window = widget->window();
    const QPoint point = widget->mapTo(window, widget->rect().center());
    // Each notch is 120 units of angle delta, the sign inverted, so one notch towards the user
    // gives a y delta of -120.
    QWheelEvent event(point, window->mapToGlobal(point), QPoint(), QPoint(0, -120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Marked spontaneous, as desktop events are, so the window's wheel routing handles it as one.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::instance()->notify(window->windowHandle(), &event);
}

}  // namespace

// Runs as a QtTest suite: init gives each test a new window in the shared temporary folder,
// started, shown and active.
class EditorWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void startState();
    void layoutFollowsTheTwipGrid();
    void clickingCellsSetsMovesAndRemovesAndGivesTheGridTheFocus();
    void scrollingTo1999ShowsOnlyRowZero();
    void textReachesTheDocumentWhenTheBoxLosesTheFocus();
    void gotFocusSelectsTheWholeText();
    void accessKeysClickTheCommands();
    void newAndExitKeepUnsavedWorkUnlessDiscarded();
    void exitAnsweredYesClosesTheForm();
    void insertAndDeleteFollowTheChosenPosition();
    void levelBarAndDensityMeasure();
    void browseButtonsFillTheirBoxes();
    void launchButtonStartsTheGameBesideTheEditor();
    void failedLoadLeavesTheFormAsItWas();
    void saveRefusesTextsTheFileCannotCarry();
    void saveAsksBeforeReplacingTheFinalName();
    void failedWriteIsReported();
    void loadShowsTheFileInTheForm();
    void everyButtonTakesTheFocusedBoxInFirst();
    void accessKeysSaveWhatWasJustTyped();
    void enterAndSpaceRunTheFocusedButton();
    void everyWayOfScrollingTakesTheTypedBpmIn();
    void wheelOverThePropertiesLeavesTheGrid();
    void saveShowsTheTitleBpmDefaultBehindItsDialog();
    void aBoxClickedInAnInactiveWindowIsTakenInToo();
    void f5PlaysTheChartWithWhatWasJustTyped();

  private:
    // A editor started in `programFolder`, shown and active, with a scripted host answering.
    void StartForm(const QString& programFolder);
    void Focus(QWidget* widget);
    void Type(QLineEdit* box, const QString& text);
    // Types into a box and moves the focus to `next`, which takes it in.
    void Enter(QLineEdit* box, const QString& text, QWidget* next);
    void MakeSavable();
    ScriptedHost& seam() { return *host; }

    QTemporaryDir folder;
    // Answers every dialog of the window; a new one for each window, made after the last went.
    std::unique_ptr<ScriptedHost> host;
    std::unique_ptr<EditorWindow> editor;
};

void EditorWindowTest::StartForm(const QString& programFolder) {
    // The old window goes before its host, which the next line replaces.
    editor.reset();
    host = std::make_unique<ScriptedHost>();
    editor = std::make_unique<EditorWindow>(*host, ProgramPlace{programFolder.toStdString() + "/"},
                                            stage::MakeRandomByteSource(3));
    editor->StartUp();
    editor->show();
    editor->activateWindow();
    // Shortcuts and key clicks need the window to be active.
    QVERIFY(QTest::qWaitForWindowActive(editor.get()));
}

void EditorWindowTest::init() {
    QVERIFY(folder.isValid());
    StartForm(folder.path());
}

void EditorWindowTest::cleanup() {
    editor.reset();
}

void EditorWindowTest::Focus(QWidget* widget) {
    widget->setFocus(Qt::TabFocusReason);
    // QTRY because setFocus may take effect only once events are processed.
    QTRY_VERIFY(widget->hasFocus());
}

void EditorWindowTest::Type(QLineEdit* box, const QString& text) {
    Focus(box);
    // Selecting everything first makes the typing replace the old text.
    box->selectAll();
    if (text.isEmpty()) {
        // keyClicks with an empty text sends no key, which would leave the old text; Delete on the
        // selection empties the box instead.
        QTest::keyClick(box, Qt::Key_Delete);
    } else {
        QTest::keyClicks(box, text);
    }
}

void EditorWindowTest::Enter(QLineEdit* box, const QString& text, QWidget* next) {
    Type(box, text);
    Focus(next);
}

// Fills a BPM at position 0, the genre and the music file so that a save gets past its checks;
// moving the focus to BPM box 1 each time takes the text in.
void EditorWindowTest::MakeSavable() {
    Enter(editor->bpmBox(0), "140", editor->bpmBox(1));
    Enter(editor->propertyBox(PropertyBox::Genre), "Techno", editor->bpmBox(1));
    Enter(editor->propertyBox(PropertyBox::Music), "song.mid", editor->bpmBox(1));
}

void EditorWindowTest::startState() {
    QCOMPARE(editor->windowTitle(), QString("QXE -Tovarinth Stage Editor- : NewData"));
    QCOMPARE(editor->propertyBox(PropertyBox::Stage)->text(), QString("NewStage"));
    QCOMPARE(editor->propertyBox(PropertyBox::Artist)->text(), QString("NoName"));
    QCOMPARE(editor->propertyBox(PropertyBox::Genre)->text(), QString());
    QCOMPARE(editor->levelBar()->value(), 1);
    QCOMPARE(editor->levelLabel()->text(), QString("1"));
    QCOMPARE(editor->endBox()->text(), QString("1999"));
    // Row buttons show their positions as four digits: 0 reads "0000", 19 reads "0019".
    for (int r = 0; r < GridRows; ++r) {
        QCOMPARE(editor->rowButton(r)->text(), QString("%1").arg(r, 4, 10, QChar('0')));
        QVERIFY(editor->rowButton(r)->isVisible());
        QVERIFY(!editor->rowButton(r)->isChecked());
        QCOMPARE(editor->bpmBox(r)->text(), QString());
        for (int l = 0; l < stage::LaneCount; ++l) {
            QCOMPARE(editor->noteCell(r * stage::LaneCount + l)->text(), QString());
        }
    }
    QCOMPARE(editor->gridScrollBar()->minimum(), 0);
    // The bar spans positions 0 to 1999; one step is one row and a page is the 20 rows shown.
    QCOMPARE(editor->gridScrollBar()->maximum(), 1999);
    QCOMPARE(editor->gridScrollBar()->singleStep(), 1);
    QCOMPARE(editor->gridScrollBar()->pageStep(), 20);
    QCOMPARE(editor->gridScrollBar()->value(), 0);
    QCOMPARE(editor->levelBar()->minimum(), 1);
    QCOMPARE(editor->levelBar()->maximum(), 10);
    QCOMPARE(editor->levelBar()->pageStep(), 2);
    // The about line is longer than the version text, and it ends with two spaces followed by the
    // credit line.
    QVERIFY(editor->aboutLine()->text().startsWith("QXE (Tovarinth Stage Editor) Ver2.00"));
    QVERIFY(editor->aboutLine()->text().size() >
            QString("QXE (Tovarinth Stage Editor) Ver2.00").size());
    // The game's title page shows the same credit line.
    QVERIFY(editor->aboutLine()->text().endsWith(QString("  ") + stage::CreditLine));
    QCOMPARE(editor->button(EditorCommand::MeasureDensity)->text(), QString("測定"));
    QVERIFY(
        !editor->button(EditorCommand::StartGame)->isEnabled());  // no game in the program folder
    // No maximise button, and minimum equal to maximum: the window cannot be resized.
    QVERIFY(!(editor->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(editor->minimumSize(), editor->maximumSize());
    QVERIFY(seam().messages.empty());
}

void EditorWindowTest::layoutFollowsTheTwipGrid() {
    // The form, 10065 x 7065 twips, with the music panel to its right.
    QCOMPARE(editor->size(), QSize(671 + MusicPanel::UnfoldedWidth, 471));
    QCOMPARE(editor->musicPanel()->geometry(), QRect(671, 0, MusicPanel::UnfoldedWidth, 471));
    struct CommandButton {
        EditorCommand command;
        const char* caption;
        QRect place;
    };
    const CommandButton buttons[] = {
        {EditorCommand::New, "新規作成(&N)", QRect(352, 276, 149, 33)},
        {EditorCommand::Load, "ﾃﾞｰﾀ読込(&L)", QRect(508, 276, 149, 33)},
        {EditorCommand::InsertRow, "1行挿入(&I)", QRect(352, 316, 149, 33)},
        {EditorCommand::DeleteRow, "1行削除(&R)", QRect(508, 316, 149, 33)},
        {EditorCommand::Save, "ﾃﾞｰﾀ作成(&S)", QRect(352, 356, 149, 33)},
        {EditorCommand::SaveScrambled, "暗号化ﾃﾞｰﾀ作成(&C)", QRect(508, 356, 149, 33)},
        {EditorCommand::StartGame, "Tovairnth ORB起動(&E)", QRect(352, 396, 149, 33)},
        {EditorCommand::Exit, "終了(&X)", QRect(508, 396, 149, 33)},
    };
    for (const CommandButton& button : buttons) {
        QCOMPARE(editor->button(button.command)->text(), QString(button.caption));
        QCOMPARE(editor->button(button.command)->geometry(), button.place);
    }
    // Rows stand 20 pixels apart, row 19 at 32 + 19 * 20 = 412; lanes 40 apart, lane 4 at 68 + 4 *
    // 40 = 228.
    QCOMPARE(editor->rowButton(0)->geometry(), QRect(8, 32, 53, 17));
    QCOMPARE(editor->rowButton(19)->geometry(), QRect(8, 412, 53, 17));
    QCOMPARE(editor->noteCell(0)->geometry(), QRect(68, 32, 33, 17));
    QCOMPARE(editor->noteCell(19 * stage::LaneCount + 4)->geometry(), QRect(228, 412, 33, 17));
    QCOMPARE(editor->bpmBox(0)->geometry(), QRect(268, 32, 45, 18));
    QCOMPARE(editor->gridScrollBar()->geometry(), QRect(324, 32, 17, 401));
    QCOMPARE(editor->aboutLine()->geometry(), QRect(8, 436, 657, 29));
    QCOMPARE(editor->propertyBox(PropertyBox::Stage)->parentWidget()->geometry(),
             QRect(356, 8, 301, 261));
}

void EditorWindowTest::clickingCellsSetsMovesAndRemovesAndGivesTheGridTheFocus() {
    // The BPM typed into row 5 is left in its box while a cell is clicked.
    Type(editor->bpmBox(5), "150");
    // A click on an empty cell charts that column's lane, column 2 giving lane value 3, and moves
    // the cursor there.
    QTest::mouseClick(editor->noteCell(1 * stage::LaneCount + 2), Qt::LeftButton);
    QCOMPARE(editor->noteCell(1 * stage::LaneCount + 2)->text(), QString("●"));
    QCOMPARE(editor->session().document().lanes[1], 3);
    // The grid took the focus, and the BPM box took its text in before it let the focus go.
    QVERIFY(editor->grid()->hasFocus());
    QCOMPARE(editor->session().document().bpmChange[5], 150);
    QCOMPARE(editor->session().cursor(), (GridCursor{1, 2}));
    QVERIFY(editor->noteCell(1 * stage::LaneCount + 2)->cursorLook() == CursorLook::Focused);

    // A click on another lane of the same row moves the note: the old cell clears, and the cursor
    // leaves it.
    QTest::mouseClick(editor->noteCell(1 * stage::LaneCount + 0), Qt::LeftButton);
    QCOMPARE(editor->noteCell(1 * stage::LaneCount + 0)->text(), QString("●"));
    QCOMPARE(editor->noteCell(1 * stage::LaneCount + 2)->text(), QString());
    QCOMPARE(editor->session().document().lanes[1], 1);
    QVERIFY(editor->noteCell(1 * stage::LaneCount + 2)->cursorLook() == CursorLook::None);

    // A click on the note itself removes it, leaving NoNote in the document.
    QTest::mouseClick(editor->noteCell(1 * stage::LaneCount + 0), Qt::LeftButton);
    QCOMPARE(editor->noteCell(1 * stage::LaneCount + 0)->text(), QString());
    QCOMPARE(editor->session().document().lanes[1], stage::NoNote);
}

void EditorWindowTest::scrollingTo1999ShowsOnlyRowZero() {
    // At top 1999 only row 0 shows a position; rows 1 to 19 would stand past the last position and
    // are hidden.
    editor->gridScrollBar()->setValue(1999);
    QCOMPARE(editor->session().topPosition(), 1999);
    QCOMPARE(editor->rowButton(0)->text(), QString("1999"));
    QVERIFY(editor->rowButton(0)->isVisible());
    QVERIFY(editor->noteCell(4)->isVisible());
    for (int r = 1; r < GridRows; ++r) {
        QVERIFY(editor->rowButton(r)->isHidden());
        QVERIFY(editor->bpmBox(r)->isHidden());
        QVERIFY(editor->noteCell(r * stage::LaneCount)->isHidden());
    }
    // A page up moves the top to 1979, and row 19 then shows 1979 + 19 = 1998.
    editor->gridScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(editor->session().topPosition(), 1979);
    QCOMPARE(editor->rowButton(19)->text(), QString("1998"));
    QVERIFY(editor->rowButton(19)->isVisible());
}

void EditorWindowTest::textReachesTheDocumentWhenTheBoxLosesTheFocus() {
    const EditorDocument& document = editor->session().document();
    struct Case {
        const char* typed;
        std::int16_t stored;
        const char* shown;
    };
    // BPM texts round half to even, 128.5 to 128 and 129.5 to 130; "abc" and "40000" are refused,
    // keeping the stored 130 and showing it back; an empty box stores -1 and shows nothing.
    const Case cases[] = {
        {"128.5", 128, "128.5"},
        {"129.5", 130, "129.5"},
        {"abc", 130, "130"},
        {"40000", 130, "130"},
        {"", -1, ""},
    };
    for (const Case& c : cases) {
        const std::int16_t before = document.bpmChange[2];
        Type(editor->bpmBox(2), c.typed);
        // Typing alone changes nothing in the document; the text is taken in when the box loses
        // the focus.
        QCOMPARE(document.bpmChange[2], before);
        Focus(editor->bpmBox(3));
        QCOMPARE(document.bpmChange[2], c.stored);
        QCOMPARE(editor->bpmBox(2)->text(), QString(c.shown));
    }

    Type(editor->endBox(), "1999.5");
    // The box's text is taken in on the focus change, and "1999.5" reads back as 1999.
    QTest::mouseClick(editor->rowButton(4), Qt::LeftButton);  // a row button takes the focus
    QCOMPARE(editor->endBox()->text(), QString("1999"));
    // "250.4" is taken in as 250.
    Enter(editor->endBox(), "250.4", editor->gridScrollBar());
    QCOMPARE(document.endPosition, 250);

    Type(editor->propertyBox(PropertyBox::Genre), "Trance");
    // Typed but not yet taken in: the genre is still empty.
    QCOMPARE(document.header.genre, std::string());
    QTest::mouseClick(editor->button(EditorCommand::InsertRow),
                      Qt::LeftButton);  // a button takes the focus first
    QCOMPARE(document.header.genre, std::string("Trance"));
}

void EditorWindowTest::gotFocusSelectsTheWholeText() {
    Enter(editor->bpmBox(7), "155", editor->bpmBox(8));
    // A click into a box selects its whole text; QTRY waits for the focus event to select it.
    QTest::mouseClick(editor->bpmBox(7), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_COMPARE(editor->bpmBox(7)->selectedText(), QString("155"));
    QTest::mouseClick(editor->endBox(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_COMPARE(editor->endBox()->selectedText(), QString("1999"));
    // Typing replaces the selected text.
    QTest::keyClicks(editor->endBox(), "42");
    QCOMPARE(editor->endBox()->text(), QString("42"));
}

void EditorWindowTest::accessKeysClickTheCommands() {
    // Sent to the window, as the desktop does, so that the shortcut map sees them.
    QWindow* window = editor->windowHandle();
    QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);
    // A shortcut clicks its button a moment later, as a pressed button shows.
    QTRY_COMPARE(seam().messages.size(), std::size_t(1));
    QCOMPARE(Text(seam().messages[0].text), QString("新規作成します。よろしいですか？"));
    QTest::keyClick(window, Qt::Key_L, Qt::AltModifier);
    QTRY_COMPARE(seam().fileDialogs.size(), std::size_t(1));
    QCOMPARE(seam().fileDialogs[0].kind, FileDialogKind::Open);
    QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(seam().messages.size(), std::size_t(2));
    QCOMPARE(Text(seam().messages.back().text), QString("位置0000のBPMを設定してください。"));
    QCOMPARE(Text(seam().messages.back().caption), QString("保存できません"));
}

void EditorWindowTest::newAndExitKeepUnsavedWorkUnlessDiscarded() {
    // The click charts a note in row 0's fourth column; the typed stage name is taken in when the
    // BPM box gets the focus.
    QTest::mouseClick(editor->noteCell(3), Qt::LeftButton);
    Enter(editor->propertyBox(PropertyBox::Stage), "Kept", editor->bpmBox(0));
    editor->gridScrollBar()->setValue(0);
    // The scripted host answers Cancel, as Enter does.
    QTest::mouseClick(editor->button(EditorCommand::New), Qt::LeftButton);
    QTest::mouseClick(editor->button(EditorCommand::Exit), Qt::LeftButton);
    QCOMPARE(seam().messages.size(), std::size_t(2));
    const Message expected{"保存されていない変更があります。\r\n保存しますか？",
                           "TovarinthStageEditor", MessageIcon::Warning,
                           MessageButtons::SaveDiscardCancel, DefaultAnswer::Cancel};
    QVERIFY(seam().messages[0] == expected);
    QVERIFY(seam().messages[1] == expected);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->noteCell(3)->text(), QString("●"));
    QCOMPARE(editor->propertyBox(PropertyBox::Stage)->text(), QString("Kept"));
    QCOMPARE(editor->session().document().header.stageName, std::string("Kept"));

    // Discard lets New run: the note goes and the stage name returns to its default.
    seam().AnswerNextMessage(MessageAnswer::Discard);
    QTest::mouseClick(editor->button(EditorCommand::New), Qt::LeftButton);
    QCOMPARE(editor->noteCell(3)->text(), QString());
    QCOMPARE(editor->propertyBox(PropertyBox::Stage)->text(), QString("NewStage"));
}

void EditorWindowTest::exitAnsweredYesClosesTheForm() {
    seam().AnswerNextMessage(MessageAnswer::Yes);
    QTest::mouseClick(editor->button(EditorCommand::Exit), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
}

void EditorWindowTest::insertAndDeleteFollowTheChosenPosition() {
    // A note at position 3; the row button click then chooses position 3, shown as a checked
    // button.
    QTest::mouseClick(editor->noteCell(3 * stage::LaneCount + 1), Qt::LeftButton);
    QTest::mouseClick(editor->rowButton(3), Qt::LeftButton);
    QVERIFY(editor->rowButton(3)->isChecked());
    // Insert acts on the chosen position, pushing the note from 3 down to 4.
    QTest::mouseClick(editor->button(EditorCommand::InsertRow), Qt::LeftButton);
    QCOMPARE(editor->noteCell(3 * stage::LaneCount + 1)->text(), QString());
    QCOMPARE(editor->noteCell(4 * stage::LaneCount + 1)->text(), QString("●"));
    // The choice is a position: after scrolling, its mark moves with it, off the screen too.
    editor->gridScrollBar()->setValue(1);
    // At top 1 the chosen position 3 stands on row 2.
    QVERIFY(editor->rowButton(2)->isChecked());
    QVERIFY(!editor->rowButton(3)->isChecked());
    // At top 40 position 3 is off the screen, and no row button is checked.
    editor->gridScrollBar()->setValue(40);
    for (int r = 0; r < GridRows; ++r) {
        QVERIFY(!editor->rowButton(r)->isChecked());
    }
    // Delete removes position 3, bringing the note from 4 back up to 3.
    QTest::mouseClick(editor->button(EditorCommand::DeleteRow),
                      Qt::LeftButton);  // deletes position 3
    editor->gridScrollBar()->setValue(0);
    QVERIFY(editor->rowButton(3)->isChecked());
    QCOMPARE(editor->noteCell(3 * stage::LaneCount + 1)->text(), QString("●"));
    // Only cell 3 * LaneCount + 1 holds a note; every other shown cell is empty.
    for (int k = 0; k < GridCells; ++k) {
        QCOMPARE(editor->noteCell(k)->text(), k == 3 * stage::LaneCount + 1 ? QString("●") : "");
    }
    // A click on a cell turns back to the cursor: the mark goes.
    QTest::mouseClick(editor->noteCell(8 * stage::LaneCount + 2), Qt::LeftButton);
    for (int r = 0; r < GridRows; ++r) {
        QVERIFY(!editor->rowButton(r)->isChecked());
    }
    QVERIFY(!editor->session().ChosenPosition());
}

void EditorWindowTest::levelBarAndDensityMeasure() {
    // A page step on the level bar adds 2, from 1 to 3, and reaches the label and the document.
    editor->levelBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(editor->levelBar()->value(), 3);
    QCOMPARE(editor->levelLabel()->text(), QString("3"));
    QCOMPARE(editor->session().document().header.level, 3);

    // One note and an end position of 0 typed just before the click: the click takes the end
    // position in first, and the measure divides by 1, not 0.
    QTest::mouseClick(editor->noteCell(0), Qt::LeftButton);
    Type(editor->endBox(), "0");
    seam().AnswerNextMessage(MessageAnswer::Yes);
    QTest::mouseClick(editor->button(EditorCommand::MeasureDensity), Qt::LeftButton);
    QCOMPARE(seam().beeps, 1);
    QCOMPARE(seam().messages.size(), std::size_t(1));
    QCOMPARE(Text(seam().messages[0].text),
             QString("この譜面の密度は 1000/1000です。\r\n密度から計算したレベルは 10 "
                     "です。\r\nレベルを 10 に設定しますか？"));
    QCOMPARE(editor->levelBar()->value(), 10);
    QCOMPARE(editor->levelLabel()->text(), QString("10"));
}

void EditorWindowTest::browseButtonsFillTheirBoxes() {
    const PropertyBox boxes[] = {PropertyBox::Music, PropertyBox::Background,
                                 PropertyBox::ObjectPicture};
    const EditorCommand commands[] = {EditorCommand::BrowseMusic, EditorCommand::BrowseBackground,
                                      EditorCommand::BrowseObjectPicture};
    for (int which = 0; which < 3; ++which) {
        // Each answer lies outside the program folder, and the box shows only the file's name.
        seam().AnswerNextFile("/somewhere/else/file" + std::to_string(which) + ".png");
        QTest::mouseClick(editor->button(commands[which]), Qt::LeftButton);
        QCOMPARE(editor->propertyBox(boxes[which])->text(), QString("file%1.png").arg(which));
        // Each browse dialog opens in the program folder, given with a trailing "/".
        QCOMPARE(Text(seam().fileDialogs.back().initialFolder), folder.path() + "/");
    }
    // The browsed name reaches the document header without any focus change.
    QCOMPARE(editor->session().document().header.objFile, std::string("file2.png"));
}

void EditorWindowTest::launchButtonStartsTheGameBesideTheEditor() {
    QTemporaryDir withGame;
    // Any file named tovar_orb in the program folder enables the launch button.
    WriteBytes(withGame.filePath("tovar_orb"), "#!/bin/sh\n");
    StartForm(withGame.path());
    QVERIFY(editor->button(EditorCommand::StartGame)->isEnabled());
    QTest::mouseClick(editor->button(EditorCommand::StartGame), Qt::LeftButton);
    QCOMPARE(seam().startedPrograms.size(), std::size_t(1));
    // The started program is that file's full path.
    QCOMPARE(Text(seam().startedPrograms[0]), withGame.filePath("tovar_orb"));
}

void EditorWindowTest::failedLoadLeavesTheFormAsItWas() {
    MakeSavable();
    // A note at position 0, lane value 3, and the top scrolled to 10: the state the failed load
    // must leave alone.
    QTest::mouseClick(editor->noteCell(2), Qt::LeftButton);
    editor->gridScrollBar()->setValue(10);
    const QString bad = folder.filePath("bad.sdt");
    WriteBytes(bad, "Other,,G,A,m.mid,,,1,99,,,0,120,ZZZ\r\n");
    // The answers are used in this order: Discard for the unsaved-work question, then the file for
    // the open dialog.
    seam().AnswerNextMessage(MessageAnswer::Discard);  // the unsaved note; the bad file keeps it
    seam().AnswerNextFile(bad.toStdString());
    QTest::mouseClick(editor->button(EditorCommand::Load), Qt::LeftButton);
    QCOMPARE(Text(seam().messages.back().text),
             QString("このファイルはTovarinth用のデータではありません。"));
    // The refused file changes nothing: caption, scroll position, boxes, lanes and BPMs are those
    // from before the load.
    QCOMPARE(editor->windowTitle(), QString("QXE -Tovarinth Stage Editor- : NewData *"));
    QCOMPARE(editor->gridScrollBar()->value(), 10);
    QCOMPARE(editor->rowButton(0)->text(), QString("0010"));
    QCOMPARE(editor->propertyBox(PropertyBox::Stage)->text(), QString("NewStage"));
    QCOMPARE(editor->propertyBox(PropertyBox::Genre)->text(), QString("Techno"));
    QCOMPARE(editor->session().document().lanes[0], 3);
    QCOMPARE(editor->session().document().bpmChange[0], std::int16_t(140));
}

void EditorWindowTest::saveRefusesTextsTheFileCannotCarry() {
    MakeSavable();
    // A comma in the stage name is refused with a warning before any file dialog opens, so no file
    // is written.
    Enter(editor->propertyBox(PropertyBox::Stage), "One, Two", editor->bpmBox(1));
    seam().AnswerNextFile(folder.filePath("never").toStdString());
    QTest::mouseClick(editor->button(EditorCommand::Save), Qt::LeftButton);
    const Message refused{"ｽﾃｰｼﾞ名にカンマ（,）は使えません。", "保存できません",
                          MessageIcon::Warning, MessageButtons::Ok};
    QVERIFY(seam().messages.back() == refused);
    QVERIFY(seam().fileDialogs.empty());
    QVERIFY(!QFile::exists(folder.filePath("never.sdt")));
}

void EditorWindowTest::saveAsksBeforeReplacingTheFinalName() {
    MakeSavable();
    const QString existing = folder.filePath("song.sdt");
    WriteBytes(existing, "keep me\r\n");
    // The answer "song" becomes song.sdt, which exists, so the save asks; the host's unscripted
    // answer keeps the file and the work stays unsaved.
    seam().AnswerNextFile(folder.filePath("song").toStdString());
    QTest::mouseClick(editor->button(EditorCommand::Save), Qt::LeftButton);
    QCOMPARE(Text(seam().messages.back().text),
             QString("song.sdt は既に存在します。\r\n上書きしますか？"));
    QCOMPARE(ReadBytes(existing), std::string("keep me\r\n"));
    QCOMPARE(editor->windowTitle(), QString("QXE -Tovarinth Stage Editor- : NewData *"));
    // The title BPM default was filled before the dialog and stays.
    QCOMPARE(editor->propertyBox(PropertyBox::TitleBpm)->text(), QString("140"));

    seam().AnswerNextFile(folder.filePath("song").toStdString());
    seam().AnswerNextMessage(MessageAnswer::Yes);
    QTest::mouseClick(editor->button(EditorCommand::SaveScrambled),
                      Qt::LeftButton);  // scrambled: song.sdx is new
    // song.sdx did not exist, so the scrambled save writes it and reports with no icon; the
    // caption then shows song.sdx.
    QCOMPARE(Text(seam().messages.back().text), QString("暗号化ステージデータを作成しました。"));
    QVERIFY(seam().messages.back().icon == MessageIcon::None);
    QCOMPARE(editor->windowTitle(), QString("QXE -Tovarinth Stage Editor- : song.sdx"));
    QCOMPARE(ReadBytes(existing), std::string("keep me\r\n"));
    QVERIFY(QFile::exists(folder.filePath("song.sdx")));
}

void EditorWindowTest::failedWriteIsReported() {
    MakeSavable();
    // The folder in the path does not exist, so the write fails and the warning ends with the
    // system's text for ENOENT.
    seam().AnswerNextFile(folder.filePath("no/such/folder/x.sdt").toStdString());
    QTest::mouseClick(editor->button(EditorCommand::Save), Qt::LeftButton);
    // The reason is appended to the message after CR LF, and the work stays unsaved.
    const Message failed{"x.sdt を保存できませんでした。\r\n" + stage::SystemReason(ENOENT),
                         "TovarinthStageEditor", MessageIcon::Warning, MessageButtons::Ok};
    QVERIFY(seam().messages.back() == failed);
    QCOMPARE(editor->windowTitle(), QString("QXE -Tovarinth Stage Editor- : NewData *"));
}

void EditorWindowTest::loadShowsTheFileInTheForm() {
    const QString path = folder.filePath("shown.sdt");
    // The chart "-X-B" puts X at position 1 and B at position 3; the pairs 0,150 and 3,90 become
    // the BPMs at positions 0 and 3.
    WriteBytes(path, "Shown,Sub,Genre,Artist,m.mid,bg.png,ob.png,150,4,,,0,150,3,90,-X-B\r\n");
    // Scrolled to 30 before loading, so the reset to top 0 is visible.
    editor->gridScrollBar()->setValue(30);
    seam().AnswerNextFile(path.toStdString());
    QTest::mouseClick(editor->button(EditorCommand::Load), Qt::LeftButton);
    // A successful load shows no message, and the caption shows the file's name.
    QVERIFY(seam().messages.empty());
    QCOMPARE(editor->windowTitle(), QString("QXE -Tovarinth Stage Editor- : shown.sdt"));
    QCOMPARE(editor->gridScrollBar()->value(), 0);
    QCOMPARE(editor->rowButton(0)->text(), QString("0000"));
    QCOMPARE(editor->noteCell(1 * stage::LaneCount + 1)->text(), QString("●"));
    QCOMPARE(editor->noteCell(3 * stage::LaneCount + 4)->text(), QString("●"));
    QCOMPARE(editor->bpmBox(0)->text(), QString("150"));
    QCOMPARE(editor->bpmBox(3)->text(), QString("90"));
    QCOMPARE(editor->endBox()->text(), QString("3"));
    QCOMPARE(editor->levelBar()->value(), 4);
    QCOMPARE(editor->levelLabel()->text(), QString("4"));
    QCOMPARE(editor->propertyBox(PropertyBox::SubTitle)->text(), QString("Sub"));
    QCOMPARE(editor->propertyBox(PropertyBox::ObjectPicture)->text(), QString("ob.png"));
    QCOMPARE(editor->propertyBox(PropertyBox::TitleBpm)->text(), QString("150"));
}

void EditorWindowTest::everyButtonTakesTheFocusedBoxInFirst() {
    QTemporaryDir withGame;
    WriteBytes(withGame.filePath("tovar_orb"), "#!/bin/sh\n");
    StartForm(withGame.path());  // so that the launch button is enabled
    struct Case {
        const char* name;
        QPushButton* button;
        Qt::Key accessKey;  // Qt::Key_unknown: the button has none
        int position;       // where the BPM typed into row 3 stands afterwards
    };
    // Rows show 10 to 29; insert and delete act on row 0 (position 10), so they move the typed
    // BPM only when it was taken in before them.
    const Case cases[] = {
        {"new", editor->button(EditorCommand::New), Qt::Key_N, 13},
        {"load", editor->button(EditorCommand::Load), Qt::Key_L, 13},
        {"save", editor->button(EditorCommand::Save), Qt::Key_S, 13},
        {"insert", editor->button(EditorCommand::InsertRow), Qt::Key_I, 14},
        {"delete", editor->button(EditorCommand::DeleteRow), Qt::Key_R, 12},
        {"exit", editor->button(EditorCommand::Exit), Qt::Key_X, 13},
        {"launch", editor->button(EditorCommand::StartGame), Qt::Key_E, 13},
        {"scrambled save", editor->button(EditorCommand::SaveScrambled), Qt::Key_C, 13},
        {"measure", editor->button(EditorCommand::MeasureDensity), Qt::Key_unknown, 13},
        {"music", editor->button(EditorCommand::BrowseMusic), Qt::Key_unknown, 13},
        {"background", editor->button(EditorCommand::BrowseBackground), Qt::Key_unknown, 13},
        {"object picture", editor->button(EditorCommand::BrowseObjectPicture), Qt::Key_unknown, 13},
    };
    const EditorDocument& document = editor->session().document();
    const auto asked = [this] {
        return seam().messages.size() + seam().fileDialogs.size() + seam().startedPrograms.size();
    };
    // New, answered Yes, clears the work, and the top goes to 10, so BPM box 3 stands at position
    // 13.
    for (const Case& c : cases) {
        seam().AnswerNextMessage(MessageAnswer::Yes);
        editor->button(EditorCommand::New)->click();
        editor->gridScrollBar()->setValue(10);
        // From here every question is answered No and every dialog cancelled.
        Type(editor->bpmBox(3), "160");
        const std::size_t askedBefore = asked();
        if (c.accessKey != Qt::Key_unknown) {
            // Alt plus the access key goes to the window, where the shortcut map routes it to its
            // button.
            QTest::keyClick(editor->windowHandle(), c.accessKey, Qt::AltModifier);
        } else {
            // What an access key does to its button: a click that moves no focus.
            c.button->animateClick();
        }
        // QTRY because a shortcut clicks its button a moment later; the typed BPM lands at the
        // position each command leaves it at.
        QTRY_VERIFY2(document.bpmChange[c.position] == 160, c.name);
        // The box keeps the focus: an access key or an animated click moves no focus.
        QVERIFY2(editor->bpmBox(3)->hasFocus(), c.name);
        // For insert and delete the moved BPM already shows that the command ran.
        if (c.position == 13) {
            QTRY_VERIFY2(asked() > askedBefore, c.name);  // the command itself ran
        }
    }
}

void EditorWindowTest::accessKeysSaveWhatWasJustTyped() {
    MakeSavable();
    struct Case {
        QLineEdit* box;
        const char* typed;
        Qt::Key accessKey;
        const char* file;
        const char* expected;  // the saved line, as a pattern
    };
    // End 20 gives a chart of positions 0 to 20, 21 dashes; the stage name appears in the saved
    // line; the BPM at position 5 appears as "5,150" in the scrambled file.
    const Case cases[] = {
        {editor->endBox(), "20", Qt::Key_S, "end.sdt", "^NewStage,.*,0,140,-{21}$"},
        {editor->propertyBox(PropertyBox::Stage), "Typed Name", Qt::Key_S, "name.sdt",
         "^Typed Name,,Techno,NoName,song.mid,,,140,1,,,0,140,-{21}$"},
        {editor->bpmBox(5), "150", Qt::Key_C, "bpm.sdx", "^Typed Name,.*,0,140,5,150,-{21}$"},
    };
    for (const Case& c : cases) {
        Type(c.box, c.typed);
        const QString path = folder.filePath(c.file);
        seam().AnswerNextFile(path.toStdString());
        QTest::keyClick(editor->windowHandle(), c.accessKey, Qt::AltModifier);
        // The save runs after the shortcut's delayed click, so QTRY waits for the file.
        QTRY_VERIFY2(QFile::exists(path), c.file);
        QVERIFY2(QRegularExpression(c.expected).match(SavedLine(path)).hasMatch(),
                 qPrintable(SavedLine(path)));
        // Saving leaves the box with its typed text and with the focus.
        QCOMPARE(c.box->text(), QString(c.typed));
        QVERIFY(c.box->hasFocus());
    }
    QCOMPARE(Text(seam().messages.back().text), QString("暗号化ステージデータを作成しました。"));
}

void EditorWindowTest::enterAndSpaceRunTheFocusedButton() {
    const EditorDocument& document = editor->session().document();
    // X charted at position 0, lane value 2.
    QTest::mouseClick(editor->noteCell(1), Qt::LeftButton);  // position 0, lane X
    Focus(editor->button(EditorCommand::InsertRow));
    // Return on the focused button inserts a row at position 0, pushing the note to 1; Space
    // inserts again, pushing it to 2.
    QTest::keyClick(editor->button(EditorCommand::InsertRow), Qt::Key_Return);
    QCOMPARE(document.lanes[1], 2);
    QTest::keyClick(editor->button(EditorCommand::InsertRow), Qt::Key_Space);
    QCOMPARE(document.lanes[2], 2);
    Focus(editor->button(EditorCommand::DeleteRow));
    // Enter deletes position 0, bringing the note from 2 back to 1 and leaving 2 empty.
    QTest::keyClick(editor->button(EditorCommand::DeleteRow),
                    Qt::Key_Enter);  // the one of the number pad
    QCOMPARE(document.lanes[1], 2);
    QCOMPARE(document.lanes[2], stage::NoNote);
}

void EditorWindowTest::everyWayOfScrollingTakesTheTypedBpmIn() {
    QScrollBar* bar = editor->gridScrollBar();
    struct Case {
        const char* way;
        std::function<void()> scroll;
        int top;  // afterwards
    };
    // One notch scrolls 3 rows and two scroll 6, wherever over the grid the wheel turns; an arrow
    // step is 1 row, a page 20, and the thumb goes where it is dragged.
    const Case cases[] = {
        {"wheel on the bar", [&] { TurnWheel(bar, 1); }, 3},
        {"wheel on a note cell", [&] { TurnWheel(editor->noteCell(7 * stage::LaneCount + 2), 1); },
         3},
        {"wheel on the box typed into", [&] { TurnWheel(editor->bpmBox(3), 1); }, 3},
        {"wheel on another BPM box", [&] { TurnWheel(editor->bpmBox(19), 1); }, 3},
        {"wheel on a row button", [&] { TurnWheel(editor->rowButton(12), 1); }, 3},
        {"two notches on the grid", [&] { TurnWheel(editor->noteCell(0), 2); }, 6},
        {"arrow or arrow key", [&] { bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); },
         1},
        {"track or page key", [&] { bar->triggerAction(QAbstractSlider::SliderPageStepAdd); }, 20},
        {"dragged thumb",
         [&] {
             bar->setSliderDown(true);
             bar->setSliderPosition(40);
             bar->setSliderDown(false);
         },
         40},
        {"click on the lower arrow",
         [&] {
             QTest::mouseClick(bar, Qt::LeftButton, {},
                               QPoint(bar->width() / 2, bar->height() - 4));
         },
         1},
    };
    const EditorDocument& document = editor->session().document();
    int bpm = 150;
    for (const Case& c : cases) {
        // Each case starts from top 0, so BPM box 3 always stands at position 3 when typed into.
        bar->setValue(0);
        // A new BPM each case, so a value left by an earlier case cannot pass the check.
        ++bpm;
        Type(editor->bpmBox(3), QString::number(bpm));
        c.scroll();
        QVERIFY2(editor->session().topPosition() == c.top, c.way);
        QVERIFY2(bar->value() == c.top, c.way);
        QCOMPARE(editor->rowButton(0)->text(), QString("%1").arg(c.top, 4, 10, QChar('0')));
        // Taken in for position 3, where it was typed, not for the one row 3 shows now.
        QVERIFY2(document.bpmChange[3] == bpm, c.way);
        // The position that row 3 shows after scrolling, top + 3, got no BPM from the typing.
        QVERIFY2(document.bpmChange[c.top + 3] <= 0, c.way);
    }
}

void EditorWindowTest::wheelOverThePropertiesLeavesTheGrid() {
    // Wheels over the property box, the level bar's parent, a command button and the about line
    // leave top and bar at 0.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             editor->propertyBox(PropertyBox::Genre), editor->levelBar()->parentWidget(),
             editor->button(EditorCommand::InsertRow), editor->aboutLine()}) {
        TurnWheel(widget, 1);
        QCOMPARE(editor->session().topPosition(), 0);
        QCOMPARE(editor->gridScrollBar()->value(), 0);
    }
    // Over the grid, the same turn scrolls it.
    TurnWheel(editor->rowButton(0), 1);
    QCOMPARE(editor->session().topPosition(), 3);
    TurnWheel(editor->rowButton(0), -1);
    QCOMPARE(editor->session().topPosition(), 0);
}

void EditorWindowTest::saveShowsTheTitleBpmDefaultBehindItsDialog() {
    MakeSavable();
    QString shownAtDialog = "(not asked)";
    // Runs when the host is asked, here at the save's file dialog, and records the title BPM box's
    // text at that moment.
    seam().whenAsked = [&] { shownAtDialog = editor->propertyBox(PropertyBox::TitleBpm)->text(); };
    QTest::keyClick(editor->windowHandle(), Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(seam().fileDialogs.size(), std::size_t(1));
    seam().whenAsked = nullptr;
    // The box already showed the BPM at position 0 when the dialog opened.
    QCOMPARE(shownAtDialog, QString("140"));
    // Cancelled: the default stays.
    QCOMPARE(editor->propertyBox(PropertyBox::TitleBpm)->text(), QString("140"));
    // The cancelled dialog leaves the default both in the box and in the header.
    QCOMPARE(editor->session().document().header.titleBpm, std::string("140"));
}

void EditorWindowTest::aBoxClickedInAnInactiveWindowIsTakenInToo() {
    MakeSavable();
    Type(editor->bpmBox(2), "150");
    // Another window takes the focus; a click into a box of the editor then moves the focus
    // there before the editor's window is active again, so the box that held it never hears of
    // the move while the window is active, and the new one gains it as the window's focus.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    editor->propertyBox(PropertyBox::Stage)->setFocus(Qt::MouseFocusReason);
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor.get()));
    QTRY_VERIFY(editor->propertyBox(PropertyBox::Stage)->hasFocus());
    // BPM box 2's text was taken in when the focus went to the stage box.
    QCOMPARE(editor->session().document().bpmChange[2], std::int16_t(150));

    // Typed without selecting, so the saved name shows " 2" added to the existing text.
    QTest::keyClicks(editor->propertyBox(PropertyBox::Stage), " 2");
    const QString path = folder.filePath("inactive.sdt");
    seam().AnswerNextFile(path.toStdString());
    QTest::keyClick(editor->windowHandle(), Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(QFile::exists(path));
    QVERIFY2(SavedLine(path).startsWith("NewStage 2,"), qPrintable(SavedLine(path)));
}

void EditorWindowTest::f5PlaysTheChartWithWhatWasJustTyped() {
    // Instance locks in a folder of this test's own: no game of the machine counts.
    QTemporaryDir runtime;
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    // The game's instance locks go under XDG_RUNTIME_DIR, pointed at this test's own folder and
    // set back at the end.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    MakeSavable();
    // X charted at position 2, and the top set to 2, so BPM box 3 stands at position 5.
    QTest::mouseClick(editor->noteCell(2 * stage::LaneCount + 1), Qt::LeftButton);
    editor->gridScrollBar()->setValue(2);
    // F5 from a box being typed in, and from the grid.
    struct Case {
        QWidget* focus;
        const char* typed;
        const char* expected;  // the played line, as a pattern
    };
    // Both cases play a file with the BPM at 5 and X at position 2, once from the BPM box while
    // typing and once from the grid.
    const Case cases[] = {
        {editor->bpmBox(3), "150", "^NewStage,.*,0,140,5,150,--X-+$"},
        {editor->noteCell(0), nullptr, "^NewStage,.*,0,140,5,150,--X-+$"},
    };
    for (const Case& c : cases) {
        if (c.typed != nullptr) {
            Type(static_cast<QLineEdit*>(c.focus), c.typed);
        } else {
            Focus(c.focus);
        }
        seam().watchedPrograms.clear();
        // Never saved: the music is missing, the play goes without it (Yes, what Enter gives).
        seam().AnswerNextMessage(MessageAnswer::Yes);
        QTest::keyClick(editor->windowHandle(), Qt::Key_F5);
        // Each F5 starts exactly one watched program, with "--play" first, the chart file second
        // and the mode "normal" sixth.
        QCOMPARE(seam().watchedPrograms.size(), std::size_t(1));
        const WatchedProgram session = seam().watchedPrograms[0];
        QCOMPARE(session.args.at(5), std::string("normal"));
        QCOMPARE(session.args.at(0), std::string("--play"));
        QCOMPARE(session.args.at(3), std::string("2"));
        const QString file = Text(session.args.at(1));
        QVERIFY2(QRegularExpression(c.expected).match(SavedLine(file)).hasMatch(),
                 qPrintable(SavedLine(file)));
        // Playing leaves the focus where it was.
        QVERIFY(c.focus->hasFocus());
        // Once the played program has ended the temporary chart file is gone.
        session.ended();
        QVERIFY(!QFile::exists(file));
    }
    // Shift+F5: the same play in AUTO mode.
    seam().watchedPrograms.clear();
    seam().AnswerNextMessage(MessageAnswer::Yes);
    // Shift+F5 gives the mode "auto" instead.
    QTest::keyClick(editor->windowHandle(), Qt::Key_F5, Qt::ShiftModifier);
    QCOMPARE(seam().watchedPrograms.size(), std::size_t(1));
    QCOMPARE(seam().watchedPrograms[0].args.at(5), std::string("auto"));
    seam().watchedPrograms[0].ended();
    // Nothing was saved: the chart is still the unsaved new one.
    QCOMPARE(editor->windowTitle(), QString("QXE -Tovarinth Stage Editor- : NewData *"));
    // XDG_RUNTIME_DIR is set back for the tests after this one.
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
}

// Runs the window suite through QTest::qExec and returns its result.
int RunEditorWindowTest(int argc, char** argv) {
    EditorWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "editor_window_test.moc"
