// The music panel and the keys of playback in the real window on the offscreen platform: Shift+F6
// steps the rate shown, T tapped with the grid focused sets the cursor row's BPM, F6 on a chart
// never saved says once that there is no music, the panel folds and unfolds, and the guide
// choice and Ctrl+G put a note on the next guide row of a MIDI song. Without the sound module
// beside the editor, F6 says why the music cannot sound and nothing plays.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <memory>

#include "editor/qt/editor_window.h"
#include "editor/qt/music_panel.h"
#include "editor/qt/note_cell.h"
#include "tests/editor/scripted_host.h"
#include "tests/sound/midi_bytes.h"

using namespace qxe;

class MusicPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void rateKeyAndTapKeyAndMissingMusic();
    void panelFoldsToANarrowStrip();
    void guideMarksAndCtrlG();
    void missingSoundModuleSaysWhy();

  private:
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    void Focus(QWidget* widget) {
        widget->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(widget->hasFocus());
    }
    void TypeBpm(const QString& text) {
        Focus(editor->bpmBox(0));
        editor->bpmBox(0)->selectAll();
        QTest::keyClicks(editor->bpmBox(0), text);
        Focus(editor->grid());
    }

    QTemporaryDir folder;
    std::unique_ptr<ScriptedHost> host;
    std::unique_ptr<EditorWindow> editor;
};

void MusicPanelTest::init() {
    QVERIFY(folder.isValid());
    host = std::make_unique<ScriptedHost>();
    editor = std::make_unique<EditorWindow>(*host, ProgramPlace{folder.path().toStdString() + "/"},
                                            stage::MakeRandomByteSource(3));
    editor->StartUp();
    editor->show();
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor.get()));
}

void MusicPanelTest::cleanup() {
    editor.reset();
}

void MusicPanelTest::rateKeyAndTapKeyAndMissingMusic() {
    MusicPanel* panel = editor->musicPanel();
    Focus(editor->grid());
    QCOMPARE(panel->rate->currentText(), QString("100 %"));
    Key(Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(panel->rate->currentText(), QString("75 %"));
    QCOMPARE(panel->state->text(), QString("■ 75%"));
    Key(Qt::Key_F6, Qt::ShiftModifier);
    Key(Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(editor->session().PlaybackRate(), 100);

    // Eight taps 60 ms apart: about 1000 BPM on the cursor's row, row 0.
    for (int tap = 0; tap < 8; ++tap) {
        Key(Qt::Key_T);
        QTest::qWait(60);
    }
    const int bpm = editor->bpmBox(0)->text().toInt();
    QVERIFY2(bpm > 800 && bpm < 1100, qPrintable(editor->bpmBox(0)->text()));
    QVERIFY(editor->grid()->hasFocus());

    // A chart never saved has no music beside it: said once, and nothing plays.
    Key(Qt::Key_F6);
    Key(Qt::Key_F6);
    QCOMPARE(host->messages.size(), std::size_t(1));
    QVERIFY(!editor->session().Playing());
    QVERIFY(!editor->playLine()->isVisible());
}

void MusicPanelTest::panelFoldsToANarrowStrip() {
    MusicPanel* panel = editor->musicPanel();
    const int wide = editor->width();
    QTest::mouseClick(panel->foldButton, Qt::LeftButton);
    QCOMPARE(editor->width(), wide - MusicPanel::UnfoldedWidth + MusicPanel::FoldedWidth);
    QVERIFY(!panel->strip->isVisible());
    QVERIFY(panel->foldButton->isVisible());
    QTest::mouseClick(panel->foldButton, Qt::LeftButton);
    QCOMPARE(editor->width(), wide);
    QVERIFY(panel->strip->isVisible());
}

void MusicPanelTest::guideMarksAndCtrlG() {
    // A saved stage at 120 BPM beside a MIDI song with notes on rows 4 and 8 (96 ticks a beat).
    const std::string song = MidiFile(96, {Track({NoteAt(96, 60), NoteAt(192, 62)})});
    std::ofstream(folder.filePath("song.mid").toStdString(), std::ios::binary) << song;
    EditorSession& session = editor->session();
    session.TypeBpmText(0, "120");
    session.CommitBpmCell(0);
    session.TypePropertyText(PropertyBox::Genre, "Test");
    session.CommitProperty(PropertyBox::Genre);
    session.TypePropertyText(PropertyBox::Music, "song.mid");
    session.CommitProperty(PropertyBox::Music);
    host->AnswerNextFile(folder.filePath("stage.sdt").toStdString());
    session.SaveStage(SaveMode::Plain);

    MusicPanel* panel = editor->musicPanel();
    panel->guides->setCurrentIndex(1);
    emit panel->guides->activated(1);
    QCOMPARE(session.GuideRowList(), (std::vector<int>{4, 8}));
    Focus(editor->grid());
    Key(Qt::Key_Right);
    QTest::keyClick(editor->windowHandle(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(session.CursorPosition(), 4);
    QCOMPARE(int(session.document().lanes[4]), 2);
    QTest::keyClick(editor->windowHandle(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(int(session.document().lanes[8]), 2);
    QCOMPARE(editor->noteCell(8 * stage::LaneCount + 1)->text(), QString(NoteMark));
}

void MusicPanelTest::missingSoundModuleSaysWhy() {
    // The test's program folder holds no sound module, nor does the install's module folder
    // relative to it.
    EditorSession& session = editor->session();
    session.TypeBpmText(0, "120");
    session.CommitBpmCell(0);
    session.TypePropertyText(PropertyBox::Genre, "Test");
    session.CommitProperty(PropertyBox::Genre);
    for (const char* name : {"song.mid", "song.mp3"}) {
        const std::string song = MidiFile(96, {Track({NoteAt(96, 60)})});
        std::ofstream(folder.filePath(name).toStdString(), std::ios::binary) << song;
        session.TypePropertyText(PropertyBox::Music, name);
        session.CommitProperty(PropertyBox::Music);
        if (session.filePath().empty()) {
            host->AnswerNextFile(folder.filePath("no_sound.sdt").toStdString());
        }
        session.SaveStage(SaveMode::Plain);
        QVERIFY(!session.filePath().empty());
        host->messages.clear();

        Focus(editor->grid());
        Key(Qt::Key_F6);
        QCOMPARE(host->messages.size(), std::size_t(1));
        const std::string& text = host->messages[0].text;
        QVERIFY2(text.find("を再生できません。\r\n音を出せません (") != std::string::npos &&
                     text.find("qxe_sound.so") != std::string::npos,
                 text.c_str());
        QVERIFY(!session.Playing());
        QVERIFY(!editor->playLine()->isVisible());
        // The MP3's waveform, read through the same module, stays empty.
        QTest::qWait(200);
        for (const GridRowView& row : session.view().rows) {
            QVERIFY(!row.wave);
        }
    }
}

int RunMusicPanelTest(int argc, char** argv) {
    MusicPanelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "music_panel_test.moc"
