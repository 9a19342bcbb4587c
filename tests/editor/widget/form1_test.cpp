// Form1 on the offscreen platform: its controls, clicks, focus-driven commits and the commands,
// with every dialog answered through the host's seam.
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

#include "editor/qt/form1.h"
#include "editor/qt/form_widgets.h"
#include "stage/file_io.h"
#include "stage/scramble.h"

using namespace qxe;

namespace {

// Binary mode keeps CR LF as written, so the saved bytes can be compared exactly.
std::string ReadBytes(const QString& path) {
    std::ifstream file(path.toStdString(), std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Binary mode writes "\r\n" in test lines verbatim.
void WriteBytes(const QString& path, const std::string& bytes) {
    std::ofstream file(path.toStdString(), std::ios::binary);
    file << bytes;
}

// Converts through UTF-8, which the Japanese texts of the messages need.
QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// The saved line without its CR LF, unscrambled for a ".sdx" file.
QString SavedLine(const QString& path) {
    // Drops the last two bytes, the CR LF ending the line; a file shorter than that is left as
    // read.
    std::string bytes = ReadBytes(path);
    if (bytes.size() >= 2) {
        bytes.resize(bytes.size() - 2);
    }
    if (path.endsWith(".sdx")) {
        // An empty result becomes "(check failed)", so a pattern match fails and the failure
        // message shows why.
        const auto plain = stage::UnscrambleStageText(bytes);
        return plain ? Text(*plain) : QString("(check failed)");
    }
    return Text(bytes);
}

// Wheel notches (positive: towards the user, down the chart) over the middle of `widget`,
// delivered as the desktop delivers them: to the window, which hands them to the control under
// the pointer, from where they travel up to the first parent that takes them.
void TurnWheel(QWidget* widget, int notches) {
    // The wheel position is given in window coordinates because the event goes to the window, not
    // to the widget.
    QWidget* window = widget->window();
    const QPoint point = widget->mapTo(window, widget->rect().center());
    // The vertical angle delta is -120 per notch. For example, 2 notches give -240, a turn towards
    // the user that scrolls down the chart.
    QWheelEvent event(point, window->mapToGlobal(point), QPoint(), QPoint(0, -120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Marks the event as coming from the window system, so Qt routes it as it would a real wheel
    // turn.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::instance()->notify(window->windowHandle(), &event);
}

}  // namespace

// Each test function gets a fresh form from init. The QTemporaryDir member is created once,
// though, so every test shares the same folder.
class Form1Test : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void startState();
    void layoutFollowsTheTwipGrid();
    void clickingCellsSetsMovesAndRemovesWithoutTakingTheFocus();
    void scrollingTo1999ShowsOnlyRowZero();
    void textReachesTheDocumentWhenTheBoxLosesTheFocus();
    void gotFocusSelectsTheWholeText();
    void accessKeysClickTheCommands();
    void newAndExitAnsweredNoChangeNothing();
    void exitAnsweredYesClosesTheForm();
    void insertAndDeleteFollowTheSelectedRow();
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

  private:
    // A form started in `programFolder`, shown and active, with the seam answering.
    void StartForm(const QString& programFolder);
    void Focus(QWidget* widget);
    void Type(QLineEdit* box, const QString& text);
    // Types into a box and moves the focus to `next`, which takes it in.
    void Enter(QLineEdit* box, const QString& text, QWidget* next);
    void MakeSavable();
    ScriptedHost& seam() { return form->host().UseSeam(); }

    QTemporaryDir folder;
    std::unique_ptr<Form1> form;
};

// The program folder gets a trailing slash. UseSeam comes before StartUp so that any dialog during
// start-up already goes to the scripted host. The window is shown and made active before the test
// goes on, because the commits driven by focus changes need an active window.
void Form1Test::StartForm(const QString& programFolder) {
    form = std::make_unique<Form1>(ProgramPlace{programFolder.toStdString() + "/"},
                                   stage::MakeRandomByteSource(3));
    form->host().UseSeam();
    form->StartUp();
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

// Runs before each test function and fails it at once if the temporary folder could not be made.
void Form1Test::init() {
    QVERIFY(folder.isValid());
    StartForm(folder.path());
}

// Destroys the form after each test, so the next test starts from a new one.
void Form1Test::cleanup() {
    form.reset();
}

// Focus changes can take a turn of the event loop, so the test waits until the widget reports
// having the focus.
void Form1Test::Focus(QWidget* widget) {
    widget->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(widget->hasFocus());
}

// Selecting everything first makes the typing replace the old text. An empty text is sent as
// Delete, because keyClicks with an empty string would type nothing and leave the old text in
// place.
void Form1Test::Type(QLineEdit* box, const QString& text) {
    Focus(box);
    box->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Delete);
    } else {
        QTest::keyClicks(box, text);
    }
}

// Moving the focus away is what makes the box hand its text to the document.
void Form1Test::Enter(QLineEdit* box, const QString& text, QWidget* next) {
    Type(box, text);
    Focus(next);
}

// Sets what the save checks ask for: a BPM at position 0 (row 0 at the start), a genre and a music
// file. Each box is left for txtBPM(1), which commits it.
void Form1Test::MakeSavable() {
    Enter(form->txtBPM(0), "140", form->txtBPM(1));
    Enter(form->propertyBox(PropertyBox::Genre), "Techno", form->txtBPM(1));
    Enter(form->propertyBox(PropertyBox::Music), "song.mid", form->txtBPM(1));
}

void Form1Test::startState() {
    QCOMPARE(form->windowTitle(), QString("QXE -Tovarinth Stage Editor- : NewData"));
    QCOMPARE(form->propertyBox(PropertyBox::Stage)->text(), QString("NewStage"));
    QCOMPARE(form->propertyBox(PropertyBox::Artist)->text(), QString("NoName"));
    QCOMPARE(form->propertyBox(PropertyBox::Genre)->text(), QString());
    QCOMPARE(form->hscLevel()->value(), 1);
    QCOMPARE(form->lblLevel()->text(), QString("1"));
    QCOMPARE(form->txtEnd()->text(), QString("1999"));
    // Row labels are zero-padded to four digits; for example, row 7 shows "0007".
    for (int r = 0; r < GridRows; ++r) {
        QCOMPARE(form->optMes(r)->text(), QString("%1").arg(r, 4, 10, QChar('0')));
        QVERIFY(form->optMes(r)->isVisible());
        QVERIFY(!form->optMes(r)->isChecked());
        QCOMPARE(form->txtBPM(r)->text(), QString());
        for (int l = 0; l < Lanes; ++l) {
            QCOMPARE(form->lblObj(r * Lanes + l)->text(), QString());
        }
    }
    // The bar spans positions 0 to 1999, one step per row and 20 per page.
    QCOMPARE(form->vscMeter()->minimum(), 0);
    QCOMPARE(form->vscMeter()->maximum(), 1999);
    QCOMPARE(form->vscMeter()->singleStep(), 1);
    QCOMPARE(form->vscMeter()->pageStep(), 20);
    QCOMPARE(form->vscMeter()->value(), 0);
    QCOMPARE(form->hscLevel()->minimum(), 1);
    QCOMPARE(form->hscLevel()->maximum(), 10);
    QCOMPARE(form->hscLevel()->pageStep(), 2);
    QVERIFY(form->lblAbout()->text().startsWith("QXE (Tovarinth Stage Editor) Ver2.00"));
    // The about text carries more than the version prefix.
    QVERIFY(form->lblAbout()->text().size() >
            QString("QXE (Tovarinth Stage Editor) Ver2.00").size());
    QCOMPARE(form->cmdMitsudo()->text(), QString("測定"));
    QVERIFY(!form->cmdFunc(6)->isEnabled());  // no game in the program folder
    // No maximize button and a minimum size equal to the maximum: the form cannot be resized.
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY(seam().messages.empty());
}

void Form1Test::layoutFollowsTheTwipGrid() {
    // At 15 twips per pixel, 10065 / 15 = 671 and 7065 / 15 = 471.
    QCOMPARE(form->size(), QSize(671, 471));  // 10065 x 7065 twips
    struct Command {
        int index;
        const char* caption;
        QRect place;
    };
    // Listed in screen order, not index order: two columns at x 352 and 508, with rows 40 pixels
    // apart.
    const Command commands[] = {
        {0, "新規作成(&N)", QRect(352, 276, 149, 33)},
        {1, "ﾃﾞｰﾀ読込(&L)", QRect(508, 276, 149, 33)},
        {3, "1行挿入(&I)", QRect(352, 316, 149, 33)},
        {4, "1行削除(&R)", QRect(508, 316, 149, 33)},
        {2, "ﾃﾞｰﾀ作成(&S)", QRect(352, 356, 149, 33)},
        {7, "暗号化ﾃﾞｰﾀ作成(&C)", QRect(508, 356, 149, 33)},
        {6, "Tovairnth ORB起動(&E)", QRect(352, 396, 149, 33)},
        {5, "終了(&X)", QRect(508, 396, 149, 33)},
    };
    for (const Command& command : commands) {
        QCOMPARE(form->cmdFunc(command.index)->text(), QString(command.caption));
        QCOMPARE(form->cmdFunc(command.index)->geometry(), command.place);
    }
    QCOMPARE(form->optMes(0)->geometry(), QRect(8, 32, 53, 17));
    QCOMPARE(form->optMes(19)->geometry(), QRect(8, 412, 53, 17));
    QCOMPARE(form->lblObj(0)->geometry(), QRect(68, 32, 33, 17));
    // Lanes are 40 pixels apart and rows 20: the last cell of row 19 sits at x 68 + 4 × 40 = 228
    // and y 32 + 19 × 20 = 412.
    QCOMPARE(form->lblObj(19 * Lanes + 4)->geometry(), QRect(228, 412, 33, 17));
    QCOMPARE(form->txtBPM(0)->geometry(), QRect(268, 32, 45, 18));
    QCOMPARE(form->vscMeter()->geometry(), QRect(324, 32, 17, 401));
    QCOMPARE(form->lblAbout()->geometry(), QRect(8, 436, 657, 29));
    QCOMPARE(form->propertyBox(PropertyBox::Stage)->parentWidget()->geometry(),
             QRect(356, 8, 301, 261));
}

// Each position holds at most one note. A click on an empty lane puts it there, a click on another
// lane of the same row moves it, and a click on the note itself removes it and leaves NoNote.
void Form1Test::clickingCellsSetsMovesAndRemovesWithoutTakingTheFocus() {
    Type(form->txtBPM(5), "150");
    QTest::mouseClick(form->lblObj(1 * Lanes + 2), Qt::LeftButton);
    QCOMPARE(form->lblObj(1 * Lanes + 2)->text(), QString("●"));
    QCOMPARE(form->model().document().noteLane[1], 2);
    // The BPM box kept the focus, so its text has not been taken in yet.
    QVERIFY(form->txtBPM(5)->hasFocus());
    QCOMPARE(form->model().document().bpmChange[5], 0);

    QTest::mouseClick(form->lblObj(1 * Lanes + 0), Qt::LeftButton);
    QCOMPARE(form->lblObj(1 * Lanes + 0)->text(), QString("●"));
    QCOMPARE(form->lblObj(1 * Lanes + 2)->text(), QString());
    QCOMPARE(form->model().document().noteLane[1], 0);

    QTest::mouseClick(form->lblObj(1 * Lanes + 0), Qt::LeftButton);
    QCOMPARE(form->lblObj(1 * Lanes + 0)->text(), QString());
    QCOMPARE(form->model().document().noteLane[1], NoNote);
}

// At the top position 1999, only row 0 has a position to show, so every other row's button, BPM
// box and cells are hidden.
void Form1Test::scrollingTo1999ShowsOnlyRowZero() {
    form->vscMeter()->setValue(1999);
    QCOMPARE(form->model().topPosition(), 1999);
    QCOMPARE(form->optMes(0)->text(), QString("1999"));
    QVERIFY(form->optMes(0)->isVisible());
    QVERIFY(form->lblObj(4)->isVisible());
    for (int r = 1; r < GridRows; ++r) {
        QVERIFY(form->optMes(r)->isHidden());
        QVERIFY(form->txtBPM(r)->isHidden());
        QVERIFY(form->lblObj(r * Lanes)->isHidden());
    }
    // Paging up from 1999 gives a top of 1979, so row 19 shows 1979 + 19 = 1998.
    form->vscMeter()->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(form->model().topPosition(), 1979);
    QCOMPARE(form->optMes(19)->text(), QString("1998"));
    QVERIFY(form->optMes(19)->isVisible());
}

// Each case types into the BPM box of row 2 and checks that the document is untouched until the
// focus moves to row 3.
void Form1Test::textReachesTheDocumentWhenTheBoxLosesTheFocus() {
    const EditorDocument& document = form->model().document();
    struct Case {
        const char* typed;
        std::int16_t stored;
        const char* shown;
    };
    // The cases show that 128.5 stores 128 and 129.5 stores 130, both keeping the typed text.
    // "abc" and 40000 are refused, so the previous 130 stays and the box shows it again. An empty
    // box stores -1.
    const Case cases[] = {
        {"128.5", 128, "128.5"},
        {"129.5", 130, "129.5"},
        {"abc", 130, "130"},
        {"40000", 130, "130"},
        {"", -1, ""},
    };
    for (const Case& c : cases) {
        const std::int16_t before = document.bpmChange[2];
        Type(form->txtBPM(2), c.typed);
        QCOMPARE(document.bpmChange[2], before);
        Focus(form->txtBPM(3));
        QCOMPARE(document.bpmChange[2], c.stored);
        QCOMPARE(form->txtBPM(2)->text(), QString(c.shown));
    }

    // The box shows 1999 again once the focus leaves, and 250.4 then stores 250.
    Type(form->txtEnd(), "1999.5");
    QTest::mouseClick(form->optMes(4), Qt::LeftButton);  // a row button takes the focus
    QCOMPARE(form->txtEnd()->text(), QString("1999"));
    Enter(form->txtEnd(), "250.4", form->vscMeter());
    QCOMPARE(document.endPosition, 250);

    // The genre stays unset until the click on the insert button takes the focus away from the
    // box.
    Type(form->propertyBox(PropertyBox::Genre), "Trance");
    QCOMPARE(document.genre, std::string());
    QTest::mouseClick(form->cmdFunc(3), Qt::LeftButton);  // a button takes the focus first
    QCOMPARE(document.genre, std::string("Trance"));
}

// After 155 has been committed, clicking back into each box selects its whole text.
void Form1Test::gotFocusSelectsTheWholeText() {
    Enter(form->txtBPM(7), "155", form->txtBPM(8));
    QTest::mouseClick(form->txtBPM(7), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_COMPARE(form->txtBPM(7)->selectedText(), QString("155"));
    QTest::mouseClick(form->txtEnd(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_COMPARE(form->txtEnd()->selectedText(), QString("1999"));
    // Typing replaces the selected text.
    QTest::keyClicks(form->txtEnd(), "42");
    QCOMPARE(form->txtEnd()->text(), QString("42"));
}

void Form1Test::accessKeysClickTheCommands() {
    // Sent to the window, as the desktop does, so that the shortcut map sees them.
    QWindow* window = form->windowHandle();
    // Alt+N asks the New question, which the seam answers with no queued answer.
    QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);
    // A shortcut clicks its button a moment later, as a pressed button shows.
    QTRY_COMPARE(seam().messages.size(), std::size_t(1));
    QCOMPARE(Text(seam().messages[0].text), QString("新規作成します。よろしいですか？"));
    QTest::keyClick(window, Qt::Key_L, Qt::AltModifier);
    QTRY_COMPARE(seam().fileDialogs.size(), std::size_t(1));
    QCOMPARE(seam().fileDialogs[0].kind, FileDialogKind::Open);
    // Alt+S is refused because position 0 has no BPM. The open dialog from Alt+L added no message,
    // so this is the second one.
    QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(seam().messages.size(), std::size_t(2));
    QCOMPARE(Text(seam().messages.back().text), QString("位置0000のBPMを設定してください。"));
    QCOMPARE(Text(seam().messages.back().caption), QString("保存できません"));
}

// Puts a note on row 0, lane 3 and renames the stage. New and Exit are then each asked once, and
// with no queued answer neither does anything. A Yes for New then clears both.
void Form1Test::newAndExitAnsweredNoChangeNothing() {
    QTest::mouseClick(form->lblObj(3), Qt::LeftButton);
    Enter(form->propertyBox(PropertyBox::Stage), "Kept", form->txtBPM(0));
    form->vscMeter()->setValue(0);
    QTest::mouseClick(form->cmdFunc(0), Qt::LeftButton);
    QTest::mouseClick(form->cmdFunc(5), Qt::LeftButton);
    QCOMPARE(seam().messages.size(), std::size_t(2));
    const Message expected[] = {
        {"新規作成します。よろしいですか？", "TovarinthStageEditor", MessageIcon::Question,
         MessageButtons::YesNo},
        {"終了しますか？", "TovarinthStageEditor", MessageIcon::Question, MessageButtons::YesNo},
    };
    // These Messages give no default answer, so they compare against the default that Message
    // takes when none is set.
    QVERIFY(seam().messages[0] == expected[0]);
    QVERIFY(seam().messages[1] == expected[1]);
    QVERIFY(form->isVisible());
    QCOMPARE(form->lblObj(3)->text(), QString("●"));
    QCOMPARE(form->propertyBox(PropertyBox::Stage)->text(), QString("Kept"));
    QCOMPARE(form->model().document().stageName, std::string("Kept"));

    seam().AnswerNextMessage(MessageAnswer::Yes);
    QTest::mouseClick(form->cmdFunc(0), Qt::LeftButton);
    QCOMPARE(form->lblObj(3)->text(), QString());
    QCOMPARE(form->propertyBox(PropertyBox::Stage)->text(), QString("NewStage"));
}

// With Yes queued, Exit hides the form.
void Form1Test::exitAnsweredYesClosesTheForm() {
    seam().AnswerNextMessage(MessageAnswer::Yes);
    QTest::mouseClick(form->cmdFunc(5), Qt::LeftButton);
    QVERIFY(!form->isVisible());
}

// With row 3 chosen, insert pushes the note at position 3 down to position 4.
void Form1Test::insertAndDeleteFollowTheSelectedRow() {
    QTest::mouseClick(form->lblObj(3 * Lanes + 1), Qt::LeftButton);
    QTest::mouseClick(form->optMes(3), Qt::LeftButton);
    QVERIFY(form->optMes(3)->isChecked());
    QTest::mouseClick(form->cmdFunc(3), Qt::LeftButton);
    QCOMPARE(form->lblObj(3 * Lanes + 1)->text(), QString());
    QCOMPARE(form->lblObj(4 * Lanes + 1)->text(), QString("●"));
    // The selection belongs to the row: after scrolling, row 3 stands for another position.
    form->vscMeter()->setValue(1);
    QVERIFY(form->optMes(3)->isChecked());
    // After the scroll by one, row 3 shows position 4, which holds the note, so deleting it leaves
    // every cell empty at top 0.
    QTest::mouseClick(form->cmdFunc(4), Qt::LeftButton);  // deletes position 4
    form->vscMeter()->setValue(0);
    for (int k = 0; k < GridCells; ++k) {
        QCOMPARE(form->lblObj(k)->text(), QString());
    }
}

void Form1Test::levelBarAndDensityMeasure() {
    // A page step of 2 takes the level from 1 to 3.
    form->hscLevel()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(form->hscLevel()->value(), 3);
    QCOMPARE(form->lblLevel()->text(), QString("3"));
    QCOMPARE(form->model().document().level, 3);

    // One note and an end position of 0 typed just before the click: the click takes the end
    // position in first, and the measure divides by 1, not 0.
    QTest::mouseClick(form->lblObj(0), Qt::LeftButton);
    Type(form->txtEnd(), "0");
    seam().AnswerNextMessage(MessageAnswer::Yes);
    QTest::mouseClick(form->cmdMitsudo(), Qt::LeftButton);
    QCOMPARE(seam().beeps, 1);
    QCOMPARE(seam().messages.size(), std::size_t(1));
    QCOMPARE(Text(seam().messages[0].text),
             QString("この譜面の密度は 1000/1000です。\r\n密度から計算したレベルは 10 "
                     "です。\r\nレベルを 10 に設定しますか？"));
    QCOMPARE(form->hscLevel()->value(), 10);
    QCOMPARE(form->lblLevel()->text(), QString("10"));
}

void Form1Test::browseButtonsFillTheirBoxes() {
    const PropertyBox boxes[] = {PropertyBox::Music, PropertyBox::Bg, PropertyBox::ObjPic};
    // The seam returns a full path, but each box receives only the file name. Each dialog starts
    // in the program folder, with a trailing slash.
    for (int which = 0; which < 3; ++which) {
        seam().AnswerNextFile("/somewhere/else/file" + std::to_string(which) + ".png");
        QTest::mouseClick(form->cmdBrowser(which), Qt::LeftButton);
        QCOMPARE(form->propertyBox(boxes[which])->text(), QString("file%1.png").arg(which));
        QCOMPARE(Text(seam().fileDialogs.back().initialFolder), folder.path() + "/");
    }
    QCOMPARE(form->model().document().objFile, std::string("file2.png"));
}

// A file named tovar_orb in the program folder enables the launch button. The seam then records
// the path of the started program.
void Form1Test::launchButtonStartsTheGameBesideTheEditor() {
    QTemporaryDir withGame;
    WriteBytes(withGame.filePath("tovar_orb"), "#!/bin/sh\n");
    StartForm(withGame.path());
    QVERIFY(form->cmdFunc(6)->isEnabled());
    QTest::mouseClick(form->cmdFunc(6), Qt::LeftButton);
    QCOMPARE(seam().startedPrograms.size(), std::size_t(1));
    QCOMPARE(Text(seam().startedPrograms[0]), withGame.filePath("tovar_orb"));
}

// The file is rejected with a message, and the title, scroll position, property boxes and document
// keep what the test set before the load: a note on row 0, lane 2, and a BPM of 140 at position 0.
void Form1Test::failedLoadLeavesTheFormAsItWas() {
    MakeSavable();
    QTest::mouseClick(form->lblObj(2), Qt::LeftButton);
    form->vscMeter()->setValue(10);
    const QString bad = folder.filePath("bad.sdt");
    WriteBytes(bad, "Other,,G,A,m.mid,,,1,99,,,0,120,ZZZ\r\n");
    seam().AnswerNextFile(bad.toStdString());
    QTest::mouseClick(form->cmdFunc(1), Qt::LeftButton);
    QCOMPARE(Text(seam().messages.back().text),
             QString("このファイルはTovarinth用のデータではありません。"));
    QCOMPARE(form->windowTitle(), QString("QXE -Tovarinth Stage Editor- : NewData"));
    QCOMPARE(form->vscMeter()->value(), 10);
    QCOMPARE(form->optMes(0)->text(), QString("0010"));
    QCOMPARE(form->propertyBox(PropertyBox::Stage)->text(), QString("NewStage"));
    QCOMPARE(form->propertyBox(PropertyBox::Genre)->text(), QString("Techno"));
    QCOMPARE(form->model().document().noteLane[0], 2);
    QCOMPARE(form->model().document().bpmChange[0], std::int16_t(140));
}

void Form1Test::saveRefusesTextsTheFileCannotCarry() {
    MakeSavable();
    // A comma in the stage name is refused before any file dialog opens, so the queued file is
    // never used and no file is written.
    Enter(form->propertyBox(PropertyBox::Stage), "One, Two", form->txtBPM(1));
    seam().AnswerNextFile(folder.filePath("never").toStdString());
    QTest::mouseClick(form->cmdFunc(2), Qt::LeftButton);
    const Message refused{"ｽﾃｰｼﾞ名にカンマ（,）は使えません。", "保存できません",
                          MessageIcon::Warning, MessageButtons::Ok};
    QVERIFY(seam().messages.back() == refused);
    QVERIFY(seam().fileDialogs.empty());
    QVERIFY(!QFile::exists(folder.filePath("never.sdt")));
}

void Form1Test::saveAsksBeforeReplacingTheFinalName() {
    MakeSavable();
    const QString existing = folder.filePath("song.sdt");
    WriteBytes(existing, "keep me\r\n");
    // The name "song" is saved as song.sdt, which already exists. With no answer queued for the
    // question, the file keeps its bytes and the title stays NewData.
    seam().AnswerNextFile(folder.filePath("song").toStdString());
    QTest::mouseClick(form->cmdFunc(2), Qt::LeftButton);
    QCOMPARE(Text(seam().messages.back().text),
             QString("song.sdt は既に存在します。\r\n上書きしますか？"));
    QCOMPARE(ReadBytes(existing), std::string("keep me\r\n"));
    QCOMPARE(form->windowTitle(), QString("QXE -Tovarinth Stage Editor- : NewData"));
    // The title BPM default was filled before the dialog and stays.
    QCOMPARE(form->propertyBox(PropertyBox::TitleBpm)->text(), QString("140"));

    seam().AnswerNextFile(folder.filePath("song").toStdString());
    seam().AnswerNextMessage(MessageAnswer::Yes);
    QTest::mouseClick(form->cmdFunc(7), Qt::LeftButton);  // scrambled: song.sdx is new
    QCOMPARE(Text(seam().messages.back().text), QString("暗号化ステージデータを作成しました。"));
    QVERIFY(seam().messages.back().icon == MessageIcon::None);
    QCOMPARE(form->windowTitle(), QString("QXE -Tovarinth Stage Editor- : song.sdx"));
    QCOMPARE(ReadBytes(existing), std::string("keep me\r\n"));
    QVERIFY(QFile::exists(folder.filePath("song.sdx")));
}

// The folder does not exist, so the write fails with ENOENT. The reason is appended to the message
// after CR LF.
void Form1Test::failedWriteIsReported() {
    MakeSavable();
    seam().AnswerNextFile(folder.filePath("no/such/folder/x.sdt").toStdString());
    QTest::mouseClick(form->cmdFunc(2), Qt::LeftButton);
    const Message failed{"x.sdt を保存できませんでした。\r\n" + stage::SystemReason(ENOENT),
                         "TovarinthStageEditor", MessageIcon::Warning, MessageButtons::Ok};
    QVERIFY(seam().messages.back() == failed);
    QCOMPARE(form->windowTitle(), QString("QXE -Tovarinth Stage Editor- : NewData"));
}

// The loaded line is fully shown. The scroll returns to 0, the notes appear at position 1, lane 1
// and position 3, lane 4, and the BPMs, end, level and property boxes are filled from it.
void Form1Test::loadShowsTheFileInTheForm() {
    const QString path = folder.filePath("shown.sdt");
    WriteBytes(path, "Shown,Sub,Genre,Artist,m.mid,bg.png,ob.png,150,4,,,0,150,3,90,-X-B\r\n");
    form->vscMeter()->setValue(30);
    seam().AnswerNextFile(path.toStdString());
    QTest::mouseClick(form->cmdFunc(1), Qt::LeftButton);
    QVERIFY(seam().messages.empty());
    QCOMPARE(form->windowTitle(), QString("QXE -Tovarinth Stage Editor- : shown.sdt"));
    QCOMPARE(form->vscMeter()->value(), 0);
    QCOMPARE(form->optMes(0)->text(), QString("0000"));
    QCOMPARE(form->lblObj(1 * Lanes + 1)->text(), QString("●"));
    QCOMPARE(form->lblObj(3 * Lanes + 4)->text(), QString("●"));
    QCOMPARE(form->txtBPM(0)->text(), QString("150"));
    QCOMPARE(form->txtBPM(3)->text(), QString("90"));
    QCOMPARE(form->txtEnd()->text(), QString("3"));
    QCOMPARE(form->hscLevel()->value(), 4);
    QCOMPARE(form->lblLevel()->text(), QString("4"));
    QCOMPARE(form->propertyBox(PropertyBox::SubTitle)->text(), QString("Sub"));
    QCOMPARE(form->propertyBox(PropertyBox::ObjPic)->text(), QString("ob.png"));
    QCOMPARE(form->propertyBox(PropertyBox::TitleBpm)->text(), QString("150"));
}

void Form1Test::everyButtonTakesTheFocusedBoxInFirst() {
    QTemporaryDir withGame;
    WriteBytes(withGame.filePath("tovar_orb"), "#!/bin/sh\n");
    // StartForm replaces the form made by init.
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
        {"new", form->cmdFunc(0), Qt::Key_N, 13},
        {"load", form->cmdFunc(1), Qt::Key_L, 13},
        {"save", form->cmdFunc(2), Qt::Key_S, 13},
        {"insert", form->cmdFunc(3), Qt::Key_I, 14},
        {"delete", form->cmdFunc(4), Qt::Key_R, 12},
        {"exit", form->cmdFunc(5), Qt::Key_X, 13},
        {"launch", form->cmdFunc(6), Qt::Key_E, 13},
        {"scrambled save", form->cmdFunc(7), Qt::Key_C, 13},
        {"measure", form->cmdMitsudo(), Qt::Key_unknown, 13},
        {"music", form->cmdBrowser(0), Qt::Key_unknown, 13},
        {"background", form->cmdBrowser(1), Qt::Key_unknown, 13},
        {"object picture", form->cmdBrowser(2), Qt::Key_unknown, 13},
    };
    const EditorDocument& document = form->model().document();
    // Counts everything the seam was asked, so a rise shows that the command itself ran.
    const auto asked = [this] {
        return seam().messages.size() + seam().fileDialogs.size() + seam().startedPrograms.size();
    };
    // Each case begins with New, answered Yes, and a scroll to 10. The BPM typed into row 3
    // therefore stands for position 13 until insert or delete shift it.
    for (const Case& c : cases) {
        seam().AnswerNextMessage(MessageAnswer::Yes);
        form->cmdFunc(0)->click();
        form->vscMeter()->setValue(10);
        // From here every question is answered No and every dialog cancelled.
        Type(form->txtBPM(3), "160");
        const std::size_t askedBefore = asked();
        if (c.accessKey != Qt::Key_unknown) {
            QTest::keyClick(form->windowHandle(), c.accessKey, Qt::AltModifier);
        } else {
            // What an access key does to its button: a click that moves no focus.
            c.button->animateClick();
        }
        // A shortcut or animateClick presses the button a moment later, so the check waits. The
        // focus must stay in the box afterwards, because the click that happens this way moves no
        // focus.
        QTRY_VERIFY2(document.bpmChange[c.position] == 160, c.name);
        QVERIFY2(form->txtBPM(3)->hasFocus(), c.name);
        // Insert and delete ask nothing, so only the other cases can show that the command ran.
        if (c.position == 13) {
            QTRY_VERIFY2(asked() > askedBefore, c.name);  // the command itself ran
        }
    }
}

void Form1Test::accessKeysSaveWhatWasJustTyped() {
    MakeSavable();
    struct Case {
        QLineEdit* box;
        const char* typed;
        Qt::Key accessKey;
        const char* file;
        const char* expected;  // the saved line, as a pattern
    };
    // An end of 20 gives positions 0 to 20, so 21 note characters follow the BPM pairs. The third
    // case adds the pair "5,150" and uses the scrambled save, which writes a .sdx file.
    const Case cases[] = {
        {form->txtEnd(), "20", Qt::Key_S, "end.sdt", "^NewStage,.*,0,140,-{21}$"},
        {form->propertyBox(PropertyBox::Stage), "Typed Name", Qt::Key_S, "name.sdt",
         "^Typed Name,,Techno,NoName,song.mid,,,140,1,,,0,140,-{21}$"},
        {form->txtBPM(5), "150", Qt::Key_C, "bpm.sdx", "^Typed Name,.*,0,140,5,150,-{21}$"},
    };
    // Each case types without leaving the box and saves with its access key. The saved line must
    // hold the typed text, and the box must keep both the text and the focus.
    for (const Case& c : cases) {
        Type(c.box, c.typed);
        const QString path = folder.filePath(c.file);
        seam().AnswerNextFile(path.toStdString());
        QTest::keyClick(form->windowHandle(), c.accessKey, Qt::AltModifier);
        QTRY_VERIFY2(QFile::exists(path), c.file);
        QVERIFY2(QRegularExpression(c.expected).match(SavedLine(path)).hasMatch(),
                 qPrintable(SavedLine(path)));
        QCOMPARE(c.box->text(), QString(c.typed));
        QVERIFY(c.box->hasFocus());
    }
    QCOMPARE(Text(seam().messages.back().text), QString("暗号化ステージデータを作成しました。"));
}

void Form1Test::enterAndSpaceRunTheFocusedButton() {
    const EditorDocument& document = form->model().document();
    // Positions 1 and 2 start empty. Each insert at position 0 pushes the note one further, to 1
    // with Return and then to 2 with Space. The delete then pulls it back to 1.
    QTest::mouseClick(form->lblObj(1), Qt::LeftButton);  // position 0, lane X
    Focus(form->cmdFunc(3));
    QTest::keyClick(form->cmdFunc(3), Qt::Key_Return);
    QCOMPARE(document.noteLane[1], 1);
    QTest::keyClick(form->cmdFunc(3), Qt::Key_Space);
    QCOMPARE(document.noteLane[2], 1);
    Focus(form->cmdFunc(4));
    QTest::keyClick(form->cmdFunc(4), Qt::Key_Enter);  // the one of the number pad
    QCOMPARE(document.noteLane[1], 1);
    QCOMPARE(document.noteLane[2], NoNote);
}

void Form1Test::everyWayOfScrollingTakesTheTypedBpmIn() {
    QScrollBar* bar = form->vscMeter();
    struct Case {
        const char* way;
        std::function<void()> scroll;
        int top;  // afterwards
    };
    // The cases show that one wheel notch scrolls 3 rows and two scroll 6. An arrow scrolls 1 row
    // and a page 20.
    const Case cases[] = {
        {"wheel on the bar", [&] { TurnWheel(bar, 1); }, 3},
        {"wheel on a note cell", [&] { TurnWheel(form->lblObj(7 * Lanes + 2), 1); }, 3},
        {"wheel on the box typed into", [&] { TurnWheel(form->txtBPM(3), 1); }, 3},
        {"wheel on another BPM box", [&] { TurnWheel(form->txtBPM(19), 1); }, 3},
        {"wheel on a row button", [&] { TurnWheel(form->optMes(12), 1); }, 3},
        {"two notches on the grid", [&] { TurnWheel(form->lblObj(0), 2); }, 6},
        {"arrow or arrow key", [&] { bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); },
         1},
        {"track or page key", [&] { bar->triggerAction(QAbstractSlider::SliderPageStepAdd); }, 20},
        {"dragged thumb",
         [&] {
             // The bar is held down while the thumb is placed and then released, as a drag does.
             bar->setSliderDown(true);
             bar->setSliderPosition(40);
             bar->setSliderDown(false);
         },
         40},
        {"click on the lower arrow",
         [&] {
             // A point 4 pixels above the bottom edge lies on the lower arrow of the bar.
             QTest::mouseClick(bar, Qt::LeftButton, {},
                               QPoint(bar->width() / 2, bar->height() - 4));
         },
         1},
    };
    const EditorDocument& document = form->model().document();
    int bpm = 150;
    for (const Case& c : cases) {
        bar->setValue(0);
        // A new BPM in each case keeps the check from passing on the value left by the previous
        // case.
        ++bpm;
        Type(form->txtBPM(3), QString::number(bpm));
        c.scroll();
        QVERIFY2(form->model().topPosition() == c.top, c.way);
        QVERIFY2(bar->value() == c.top, c.way);
        QCOMPARE(form->optMes(0)->text(), QString("%1").arg(c.top, 4, 10, QChar('0')));
        // Taken in for position 3, where it was typed, not for the one row 3 shows now.
        QVERIFY2(document.bpmChange[3] == bpm, c.way);
        // The position that row 3 shows after the scroll must not have received the typed BPM.
        QVERIFY2(document.bpmChange[c.top + 3] <= 0, c.way);
    }
}

void Form1Test::wheelOverThePropertiesLeavesTheGrid() {
    // None of these turns scrolls: a property box, the level bar's parent, a command button and
    // the about label.
    for (QWidget* widget : std::initializer_list<QWidget*>{form->propertyBox(PropertyBox::Genre),
                                                           form->hscLevel()->parentWidget(),
                                                           form->cmdFunc(3), form->lblAbout()}) {
        TurnWheel(widget, 1);
        QCOMPARE(form->model().topPosition(), 0);
        QCOMPARE(form->vscMeter()->value(), 0);
    }
    // Over the grid, the same turn scrolls it.
    TurnWheel(form->optMes(0), 1);
    // A turn over a row button does scroll, by 3 rows per notch in either direction.
    QCOMPARE(form->model().topPosition(), 3);
    TurnWheel(form->optMes(0), -1);
    QCOMPARE(form->model().topPosition(), 0);
}

void Form1Test::saveShowsTheTitleBpmDefaultBehindItsDialog() {
    MakeSavable();
    QString shownAtDialog = "(not asked)";
    // Records the title BPM box at the moment the seam is asked. The default taken from position
    // 0, 140, must already show there.
    seam().whenAsked = [&] { shownAtDialog = form->propertyBox(PropertyBox::TitleBpm)->text(); };
    QTest::keyClick(form->windowHandle(), Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(seam().fileDialogs.size(), std::size_t(1));
    // Cleared because the handler captures locals by reference.
    seam().whenAsked = nullptr;
    QCOMPARE(shownAtDialog, QString("140"));
    // Cancelled: the default stays.
    QCOMPARE(form->propertyBox(PropertyBox::TitleBpm)->text(), QString("140"));
    QCOMPARE(form->model().document().titleBpm, std::string("140"));
}

void Form1Test::aBoxClickedInAnInactiveWindowIsTakenInToo() {
    MakeSavable();
    Type(form->txtBPM(2), "150");
    // Another window takes the focus; a click into a box of the editor then moves the focus
    // there before the editor's window is active again, so the box that held it never hears of
    // the move while the window is active, and the new one gains it as the window's focus.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Takes the focus while the form is inactive. It arrives once the form is active again, so the
    // test waits for it with QTRY.
    form->propertyBox(PropertyBox::Stage)->setFocus(Qt::MouseFocusReason);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTRY_VERIFY(form->propertyBox(PropertyBox::Stage)->hasFocus());
    // The BPM typed into row 2 was still taken in, though the focus left its box while the window
    // was inactive.
    QCOMPARE(form->model().document().bpmChange[2], std::int16_t(150));

    QTest::keyClicks(form->propertyBox(PropertyBox::Stage), " 2");
    const QString path = folder.filePath("inactive.sdt");
    seam().AnswerNextFile(path.toStdString());
    QTest::keyClick(form->windowHandle(), Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(QFile::exists(path));
    // The saved name is the typed text appended to "NewStage", taken in by the access key before
    // the save.
    QVERIFY2(SavedLine(path).startsWith("NewStage 2,"), qPrintable(SavedLine(path)));
}

// Returns the value of QTest::qExec, which is 0 only when every test function passed.
int RunForm1Test(int argc, char** argv) {
    Form1Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "form1_test.moc"
