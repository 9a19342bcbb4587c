// EditorWindow, the editor's only window: the chart grid, the property frame, the eight commands
// and the about line. A thin view over EditorSession: events go to the session, WindowView comes
// back.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <future>
#include <map>
#include <memory>
#include <optional>

#include "editor/editor_session.h"
#include "editor/qt/form_controls.h"
#include "editor/qt/module_sound.h"
#include "editor/qt/window_host.h"

class QFrame;
class QLabel;
class QShortcut;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace qxe {

class GridKeys;
class MusicPanel;
class NoteCell;

class EditorWindow : public QWidget {
    Q_OBJECT
  public:
    // `host` shows the dialogs and message boxes and starts the game: the desktop's in the editor,
    // a scripted one in the tests. It outlives the window.
    EditorWindow(EditorHost& host, ProgramPlace place, stage::RandomByteSource random);
    ~EditorWindow() override;

    // Start-up: a new document and the launch button's state, shown in the controls.
    void StartUp();
    // The stage named on the command line, after StartUp.
    void OpenStageFile(const std::string& path);

    EditorSession& session() { return session_; }

    // The controls, for the tests.
    NoteCell* noteCell(int k) const { return noteCells_[k]; }
    QLineEdit* bpmBox(int r) const { return bpmBoxes_[r]; }
    QRadioButton* rowButton(int r) const { return rowButtons_[r]; }
    QScrollBar* gridScrollBar() const { return gridScrollBar_; }
    QScrollBar* levelBar() const { return levelBar_; }
    QLabel* levelLabel() const { return levelLabel_; }
    QLineEdit* endBox() const { return endBox_; }
    QLineEdit* propertyBox(PropertyBox box) const { return propertyBoxes_[static_cast<int>(box)]; }
    // The button that starts `command`: the eight command buttons, "測定" and the three "...".
    QPushButton* button(EditorCommand command) const { return commandButtons_.at(command); }
    QLabel* aboutLine() const { return aboutLine_; }
    // The control that holds the focus while the author charts with the keys.
    GridKeys* grid() const { return gridKeys_; }
    QLabel* topTimeLabel() const { return topTime_; }
    MusicPanel* musicPanel() const { return musicPanel_; }
    QFrame* playLine() const { return playLine_; }

  protected:
    // A drag with the left button over the row buttons or the note cells selects rows.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The wheel over the grid scrolls it as the wheel over the grid's scroll bar does.
    void wheelEvent(QWheelEvent* event) override;
    // The close box asks about unsaved work as Exit does; Cancel keeps the window open.
    void closeEvent(QCloseEvent* event) override;

  private:
    // Construction, in the order the constructor takes the steps.
    void SetUpWindow();
    void BuildGrid();
    void BuildGridHeadings();
    void BuildGridRow(int r);
    void BuildGridScrollBar();
    void BuildPropertyFrame();
    void BuildPropertyRow(QWidget* frame, int row, PropertyBox box,
                          std::optional<EditorCommand> browseCommand);
    void BuildLevelRow(QWidget* frame, int row);
    void BuildEndRow(QWidget* frame, int row);
    void BuildCommandButtons();
    void AddCommandButton(EditorCommand command, QPushButton* button);
    void BuildAboutLine();
    void ConnectGrid();
    void ConnectProperties();
    void ConnectCommandButtons();
    void ConnectFocus();
    void ConnectHistoryAndRecovery();
    // Hands the time to the session's recovery copy and waits as long as it asks.
    void FollowRecoveryCopy();
    // A key while the grid has the focus; returns whether it was one of the grid's.
    bool GridKey(const QKeyEvent& key);
    // The grid's keys with Shift, Ctrl or Alt, and Escape and M: the selection and what acts on
    // it; returns whether it was one of them.
    bool SelectionKey(const QKeyEvent& key, Qt::KeyboardModifiers modifiers);
    // The grid row under a point of the window, counted beyond the shown rows above and below.
    int GridRowAt(QPoint point) const;
    // Whether `watched` is a row button or a note cell.
    bool IsRowControl(const QObject* watched) const;
    // A key while the level bar has the focus; returns whether it was one of the bar's.
    bool LevelKey(const QKeyEvent& key);
    void ClickCell(int k);
    void ConnectTestPlay();
    // The music panel, F6 and the keys of playback, and the play line over the grid.
    void BuildMusicPanel();
    void ConnectPlayback();
    void SyncPlayback();
    // Starts reading the waveform the session asks for, when no reading runs.
    void StartWaveformJob();

    // Running: the focus, the commands and the copy of the session's view into the controls.
    void FocusArrived(QWidget* now);
    std::optional<TextBox> BoxOf(const QWidget* widget) const;
    QLineEdit* BoxWidget(TextBox box) const;
    // After a box refused its text as the focus left it: the reason is shown and the box gets
    // the focus back.
    void ReturnToRefusedBox();

    void RunCommand(EditorCommand command);
    // Copies the session's WindowView into the controls that differ from it.
    void Sync();

    WindowHost host_;
    // Before the session, which plays through it, so that it outlives the session; before the
    // waveform's reading, which reads through it.
    ModuleSound sound_;
    ModuleMusic music_;
    EditorSession session_;

    std::array<QRadioButton*, GridRows> rowButtons_{};
    std::array<NoteCell*, GridCells> noteCells_{};
    std::array<QLineEdit*, GridRows> bpmBoxes_{};
    QScrollBar* gridScrollBar_ = nullptr;
    std::array<QLineEdit*, PropertyBoxCount> propertyBoxes_{};
    LevelBar* levelBar_ = nullptr;
    QLabel* levelLabel_ = nullptr;
    QLineEdit* endBox_ = nullptr;
    std::map<EditorCommand, QPushButton*> commandButtons_;
    QLabel* aboutLine_ = nullptr;
    GridKeys* gridKeys_ = nullptr;
    QLabel* topTime_ = nullptr;
    MusicPanel* musicPanel_ = nullptr;
    QFrame* playLine_ = nullptr;
    QShortcut* stopKey_ = nullptr;
    QTimer playbackTimer_;
    // The waveform's outline read off the window's thread, and the file it is of.
    std::future<std::shared_ptr<const Waveform>> waveJob_;
    std::string waveJobPath_;
    QTimer waveTimer_;

    QElapsedTimer recoveryClock_;
    QTimer recoveryTimer_;

    QMetaObject::Connection focusConnection_;
    // The control of the window that last held the focus.
    const QWidget* focusedControl_ = nullptr;
    // A box refused its text as the focus left it and gets it back in a moment; until then
    // nothing acts on the document.
    bool refusalPending_ = false;
    // The position where a press of the left button on a row began, while it is held, and
    // whether it has become a drag over rows.
    std::optional<int> dragFrom_;
    bool dragging_ = false;
};

}  // namespace qxe
