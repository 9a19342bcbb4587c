// The editor's state and commands: the document, the grid position and every operation a
// control of the editor window starts. Free of Qt: the window mirrors WindowView into its widgets.
// The member functions are defined by role in editor_session_*.cpp (view, edits, typed text,
// cursor, commands, history, unsaved work, recovery copy, file, test play).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/edit_history.h"
#include "editor/editor_document.h"
#include "editor/editor_host.h"
#include "editor/music_output.h"
#include "editor/music_timing.h"
#include "editor/test_play.h"
#include "editor/waveform.h"
#include "editor/window_view.h"
#include "stage/result.h"
#include "stage/scramble.h"

namespace qxe {

inline constexpr const char* AppTitle = "TovarinthStageEditor";
inline constexpr const char* SaveCheckCaption = "保存できません";
inline constexpr const char* CaptionPrefix = "QXE -Tovarinth Stage Editor- : ";
inline constexpr const char* GameExecutableName = "tovar_orb";

enum class SaveMode { Plain, Scrambled };
enum class MediaKind { Music, Background, ObjectPicture };

// Everything a button of the editor window starts: the eight command buttons, then "測定" and
// the three "..." buttons.
enum class EditorCommand {
    New,
    Load,
    Save,
    InsertRow,
    DeleteRow,
    Exit,
    StartGame,
    SaveScrambled,
    MeasureDensity,
    BrowseMusic,
    BrowseBackground,
    BrowseObjectPicture,
};

enum class AfterCommand { Stay, Close };

// Playback of the stage's music from the cursor's row (F6).
// The rates it steps through, in percent of the song's tempo.
inline constexpr std::array<int, 3> PlaybackRates = {100, 75, 50};
// Where the cursor goes when playback stops: it stays, or it goes to the play line's row.
enum class CursorAfterPlayback { Stays, FollowsPlayLine };
enum class AssistTick { Off, On };
// The guide marks of a MIDI song: hidden, or the note onsets of every channel or of one.
struct GuideChoice {
    bool shown = false;
    std::optional<int> channel;  // 0..15; nothing for every channel
    bool operator==(const GuideChoice&) const = default;
};
// Messages of playback and the guides.
inline constexpr const char* MusicCaption = "音楽";

// How long unsaved changes wait for the recovery copy: a burst of keys costs one write.
inline constexpr std::int64_t RecoveryCopyDelayMs = 1000;
// How long after a copy that could not be written the next try comes.
inline constexpr std::int64_t RecoveryCopyRetryMs = 10000;
// Whether typed text reached the document: a BPM box refuses a text that is no BPM, says why
// and keeps the focus, so nothing that would act on the old value goes on.
enum class TypedText { Taken, Refused };

// Where the program runs: folders end with "/".
struct ProgramPlace {
    std::string programFolder;         // the folder of the editor's executable
    std::string stateFolder = "";      // the editor's state folder; empty: nowhere to keep state
    std::string tempFolder = "/tmp/";  // where files without a place of their own go
    // Where else the game may be, after programFolder (OtherGameFolders); none in the tests.
    std::vector<std::string> gameFolders = {};
};

// The grid's cursor: a chart position (0 to LastGridPosition) and a lane (0 for "Z" to
// stage::LaneCount - 1).
struct GridCursor {
    int position = 0;
    int lane = 0;
    bool operator==(const GridCursor&) const = default;
};

enum class CursorMove { Up, Down, Left, Right, PageUp, PageDown, Home, End };

// Positions a Page Up or Page Down moves: one page of the grid.
inline constexpr int CursorPageStep = GridRows;

// Chart positions from `first` to `last`, both included, first <= last.
struct RowRange {
    int first = 0;
    int last = 0;
    int count() const { return last - first + 1; }
    bool operator==(const RowRange&) const = default;
};

// A paste overwrites the notes and BPMs of as many rows as it brings, or merges: a row keeps its
// note and its BPM where the pasted row has none.
enum class PasteMode { Overwrite, Merge };
enum class LaneShift { Left, Right };
enum class RowMove { Up, Down };

// "m:ss.mmm" for a time in milliseconds; minutes grow past 59 rather than wrap.
std::string TimeText(std::int64_t milliseconds);

// The BPM changes of a document as the saved stage lists them: every position with a BPM above
// 0, in order.
std::vector<stage::BpmChange> BpmChangesOf(const EditorDocument& document);

// The time of a position from position 0 as the game plays the document; nothing when no BPM is
// set.
std::optional<std::int64_t> PositionTime(const EditorDocument& document, int position);

class EditorSession {
  public:
    EditorSession(EditorHost& host, ProgramPlace place, stage::RandomByteSource random);

    const EditorDocument& document() const { return document_; }
    int topPosition() const { return topPosition_; }
    const WindowView& view() const { return view_; }

    // Start-up: a new document, then the launch button's state (decided once).
    void StartUp();

    // Grid and document (New, scroll, cells, boxes, rows).
    void ResetDocument();
    void RefreshGrid(int top);
    void ShowProperties();
    // Change of the grid's scroll bar, however it came (wheel, keys, arrows, track, dragged thumb):
    // the typed text is taken in first, while the rows still stand for the old positions.
    void Scroll(int value);
    void ToggleCell(int k);
    TypedText CommitBpmCell(int r);
    // Enter in BPM box r: its text is taken in and the cursor goes to its row, where the grid
    // takes the keys back; a refused text keeps the box as it is.
    TypedText EnterBpmCell(int r);
    void CommitEndPosition();
    void CommitProperty(PropertyBox box);
    void SetLevel(int value);
    // The level bar's keys: Right, Up and Page Up raise the level, Left, Down and Page Down
    // lower it, Home and End go to the ends.
    void MoveLevel(CursorMove key);
    // A row button chosen: its position, not its place on the screen, is the one Insert and
    // Delete act on until the author turns back to the cursor (moves it, clicks a cell or gives
    // the grid the keys).
    void CheckRow(int r);
    std::optional<int> ChosenPosition() const { return chosenPosition_; }
    // The position Insert and Delete act on: the chosen row's, else the cursor's.
    int RowCommandPosition() const;
    // Both move the end position with the rows before it. An insert that would push a note or a
    // BPM change beyond the last slot is refused with a message.
    void InsertRow();
    void DeleteRow();

    // Texts typed into a box; they reach the document only through the commit of that box.
    void TypeBpmText(int r, std::string text);
    void TypeEndText(std::string text);
    void TypePropertyText(PropertyBox box, std::string text);

    // The keyboard focus arrived at another control of the window: a text box, or nothing for
    // any other control. The box that held it takes its text in. A command or a scroll takes
    // the text of the box that still holds the focus in first: one started by its access key
    // or the mouse wheel moves no focus, yet must see what was typed, exactly as a click does.
    // A refused BPM text keeps the focus in its box: the move does not happen.
    TypedText MoveFocus(std::optional<TextBox> to);
    // The grid took the keys: as MoveFocus to a control without text, and the chosen row is
    // given up, so that the commands act on the cursor's row.
    TypedText FocusGrid();
    TypedText TakeInTypedText();
    // The box that holds the keyboard focus, as the session knows it.
    std::optional<TextBox> focusedBox() const { return focusedBox_; }

    // The cursor and keyboard charting. A click on cell k toggles it and moves the cursor there.
    const GridCursor& cursor() const { return cursor_; }
    int CursorPosition() const { return cursor_.position; }
    void ClickCell(int k);
    void MoveCursor(CursorMove move);
    // Puts the note of `lane` (0..LaneCount - 1) at the cursor's row, or removes it when it is
    // there, and moves the cursor one row down.
    void PutNote(int lane);
    void ToggleCursorNote();
    void ClearCursorRow();

    // The selection of rows: from where it was started to the cursor's row, both included. A
    // plain move of the cursor, a click on a cell or a note key clears it; a scroll leaves it.
    std::optional<RowRange> Selection() const;
    // Shift with a cursor key: the cursor moves and the selection stretches from where it
    // started (the cursor's row, when nothing was selected) to the cursor's new row.
    void ExtendSelection(CursorMove move);
    // The chart up to the end position; the cursor goes to its last row.
    void SelectAll();
    // A drag with the mouse from the row of position `from` to that of `to`.
    void SelectRows(int from, int to);
    void ClearSelection();
    // What follows acts on the selected rows, or on the cursor's row while nothing is selected,
    // each change one step of the history. Copy and cut return the rows as the clipboard's text.
    std::string CopyRows();
    // Clears the notes and BPMs of the rows; the rows themselves stay.
    std::string CutRows();
    // The rows of a clipboard text from the cursor's row on. A text that is not rows, or rows
    // that would reach beyond the last slot, are refused with a message; rows beyond the end
    // position move it, as an insertion does.
    void PasteRows(std::string_view text, PasteMode mode);
    // Lanes 1 and 5, 2 and 4 swap places.
    void MirrorRows();
    // Every note one lane over; a note already in the outer lane stays.
    void ShiftLanes(LaneShift direction);
    // The rows one position up or down, the row beside them going to their other side; the
    // selection and the cursor go with them. Not past the grid's first or last row.
    void MoveRows(RowMove direction);

    // The history. Both take the typed text in first, as every command does, and make the
    // recovery copy due at once.
    void Undo();
    void Redo();
    const EditHistory& history() const { return history_; }
    bool HasUnsavedChanges() const;
    const std::string& filePath() const { return filePath_; }

    // The recovery copy: written while there are unsaved changes that it does not hold yet,
    // removed when there are none.
    void KeepRecoveryCopy();
    std::string RecoveryPath() const;
    // Whether the copy lags behind: unsaved changes it does not hold, or a copy of work that is
    // no longer unsaved. Never while the author decides whether to restore an earlier copy,
    // which stays as it is until then, nor once the work was settled for the editor's end.
    bool RecoveryCopyBehind() const;
    // Called by the window after every event it handed to the session, and again when the wait
    // it was given has passed, with a steady clock's milliseconds. After a command, an undo or a
    // redo the copy is written at once; after any other change once it has lagged behind for
    // RecoveryCopyDelayMs, so that a burst of keys costs one write. A copy that could not be
    // written is tried again RecoveryCopyRetryMs later. Returns how long to wait before the next
    // call; nothing when the copy is up to date.
    std::optional<std::int64_t> FollowRecoveryCopy(std::int64_t nowMs);

    // The window's close box. With unsaved changes it first asks whether to save them, as New,
    // Load and Exit do; true when the window may close.
    bool CloseWindow();

    // Every button of the window: takes the typed text in, runs the command, and makes the
    // recovery copy due at once.
    AfterCommand RunCommand(EditorCommand command);

    // The commands themselves, as RunCommand starts them.
    void NewCommand();
    // True when the program is to end.
    bool ExitCommand();
    void SaveStage(SaveMode mode);
    void LoadStage();
    // The stage file named on the command line, read as LoadStage reads the one chosen; after
    // the question about unsaved work (a restored recovery copy).
    void OpenStageFile(const std::string& path);
    void BrowseMedia(MediaKind which);
    void MeasureDensity();
    void CheckGameExecutable();
    void StartGame();
    // F5 (Shift+F5 in AUTO mode): the chart as it is, unsaved, played in the game from the
    // cursor's row; the document, its file and its unsaved state stay as they are.
    void TestPlay(TestPlayMode mode = TestPlayMode::Normal);

    // Playback (editor_session_playback.cpp). The music is played through `output`, which
    // outlives the session; without it F6 does nothing.
    void UseMusicOutput(MusicOutput& output) { music_ = &output; }
    // The music box's file as the game looks for it: beside the stage file; empty for a chart
    // never saved or without a music name.
    std::string MusicPath() const;
    // F6: plays the music from the cursor's row, or stops it. A music file missing or
    // unreadable is said once (per file and problem) and nothing plays.
    void TogglePlayback();
    void StopPlayback();
    bool Playing() const { return playing_.has_value(); }
    // Called by the window while playing: moves the play line (and the grid, to keep it shown)
    // to the row heard now, ticking for the note rows passed; the playback stops at the song's
    // end or the grid's last row.
    void FollowPlayback();
    // The row of the play line, while playing.
    std::optional<int> PlayLineRow() const;
    // 100 -> 75 -> 50 -> 100 %; a playback running goes on at the new rate from where it is.
    void StepPlaybackRate();
    void SetPlaybackRate(int percent);
    int PlaybackRate() const { return ratePercent_; }
    void SetCursorAfterPlayback(CursorAfterPlayback choice) { cursorAfterPlayback_ = choice; }
    CursorAfterPlayback CursorAfterPlaybackChoice() const { return cursorAfterPlayback_; }
    void SetAssistTick(AssistTick tick) { assistTick_ = tick; }
    AssistTick AssistTickChoice() const { return assistTick_; }

    // Tap BPM: a tap at `nowMs` (a steady clock); from the MinTapCount-th tap of a count on,
    // the cursor row's BPM becomes the taps' tempo (one step of the history per count).
    void TapBpm(std::int64_t nowMs);
    int TapCount() const { return taps_.Count(); }
    // "read the BPM from the file": the BPM boxes become the MIDI song's tempo map (every other
    // BPM box cleared), one step of the history. A song that is no MIDI file is said.
    void ReadBpmFromMusic();

    // The guide marks: the rows where the MIDI song's notes start, read from the music file
    // again when it changed, and placed again after every change of the BPMs.
    void ChooseGuides(GuideChoice choice);
    const GuideChoice& Guides() const { return guideChoice_; }
    const std::vector<int>& GuideRowList() const { return guideRows_; }
    // The waveform of an MP3 song beside the grid, shown by default. The outline is read off the
    // window's thread: TakeWaveformJob names the file to read once for each state of it (when
    // the waveform is shown and the music is an MP3), and SetWaveform hands the result back.
    void ShowWaveform(bool shown);
    bool WaveformShown() const { return waveformShown_; }
    std::optional<std::string> TakeWaveformJob();
    void SetWaveform(const std::string& path, std::shared_ptr<const Waveform> waveform);

    // Ctrl+G: a note on the cursor's lane at the next guide row after the cursor; the cursor
    // goes there. Beeps when there is none.
    void PutNoteAtNextGuide();

  private:
    // Runs a change of the document; a change that changed something becomes one step of the
    // history. `kind` says whether it may move the document to another file (a load, a New).
    enum class StepKind { Edit, File };
    void Edit(StepKind kind, const std::function<void()>& change);
    void ShowCaption();
    void ShowTopTime();
    void ShowDocument();
    void ScrollToCursor();
    void SetCursorPosition(int position);
    // The cursor's move itself, leaving the chosen row and the selection to the caller.
    void StepCursor(CursorMove move);
    // The rows the selection's commands act on.
    RowRange ActedRows() const;
    // Runs `change` on every position of `rows` as one step of the history, and shows the rows.
    void ChangeRows(RowRange rows, const std::function<void(int position)>& change);
    // Where the chosen row is shown among the rows from `top`, if it is shown.
    void ShowChosenRow(int top);
    // At start-up: offers to restore a recovery copy left by an earlier run.
    void OfferRecovery();
    void RemoveRecoveryCopy();
    // Marks the current document as the one in its file.
    void MarkSaved();
    // Before New, a load or the editor's end: with unsaved changes asks whether to save them,
    // Cancel being the answer Enter gives.
    enum class UnsavedWork { None, Saved, Discarded, Kept };
    UnsavedWork AskAboutUnsavedWork();

    TypedText CommitBox(TextBox box);
    void ShowWarning(const std::string& text, const char* caption);
    // Replaces the document with the stage in `path` when the whole file is good; a message
    // says why not.
    void ReadStageFile(const std::string& path);
    // The game's path, or the author's message saying why there is none.
    stage::Result<std::string, std::string> FindGame() const;
    // The game found, else the name beside the editor (whose start then fails).
    std::string GamePath() const;
    // The message when the game did not start: with where it was looked for when it is nowhere.
    std::string GameStartFailure() const;
    // The temporary stages of test plays whose end the editor did not see (it was closed).
    void RemoveStaleTestPlays();

    // Playback: opens the music file when it is not the one open; says why not, once.
    bool OpenMusic(const std::string& path);
    void SayMusicProblem(const std::string& path, const std::string& why);
    void StartPlaybackAt(int position);
    void ReadGuideOnsets();
    void ShowGuideRows();

    EditorHost& host_;
    ProgramPlace place_;
    stage::RandomByteSource random_;
    EditorDocument document_;
    int topPosition_ = 0;
    WindowView view_;
    std::optional<TextBox> focusedBox_;

    std::string filePath_;  // the file the document came from or went to; empty for a new one
    GridCursor cursor_;
    std::optional<int> chosenPosition_;
    // Where the selection was started, and its other end: the cursor's row after the last
    // Shift move or drag.
    struct RowSelection {
        int anchor = 0;
        int head = 0;
    };
    std::optional<RowSelection> selection_;
    EditHistory history_;
    // The document and file as they stand in the file: no unsaved changes while they equal these.
    EditorDocument savedDocument_;
    std::string savedPath_;
    // What the recovery copy holds, when there is one of this session.
    std::optional<HistoryStep> copyHolds_;
    // While the question about restoring an earlier copy is open.
    bool offeringRecovery_ = false;
    // The editor is about to end with nothing unsaved left to keep: saved, discarded or none.
    bool ending_ = false;
    // When the copy that lags behind is to be written.
    std::optional<std::int64_t> copyDueAt_;
    // A command, an undo or a redo ran: the next FollowRecoveryCopy writes the copy at once.
    bool copyDueAtOnce_ = false;

    MusicOutput* music_ = nullptr;
    std::string openMusic_;  // the music file open in the output
    // The music problem said last: a file and its problem are said once.
    std::string musicProblemSaid_;
    struct Playback {
        std::vector<std::int64_t> rowTimes;
        int row = 0;  // the play line's
    };
    std::optional<Playback> playing_;
    int ratePercent_ = 100;
    CursorAfterPlayback cursorAfterPlayback_ = CursorAfterPlayback::Stays;
    AssistTick assistTick_ = AssistTick::Off;
    TapCounter taps_;
    bool tapCountApplied_ = false;  // the count running has become a step of the history
    GuideChoice guideChoice_;
    std::vector<double> guideOnsets_;  // of the chosen channels, ms from the song's start
    std::vector<int> guideRows_;
    std::string guidesFrom_;  // the music file the onsets were read from, as it was then
    bool waveformShown_ = true;
    std::shared_ptr<const Waveform> waveform_;
    std::string waveformPath_;   // the music file the waveform is of
    std::string waveformAsked_;  // the music file last named by TakeWaveformJob, as it was then
};

// The bytes a plain save writes for this document, with the save's default title BPM: the line
// in CP932 and CR LF. Or the save's message for what keeps the game from playing it: no BPM at
// position 0, a text the line cannot carry.
stage::Result<std::string, std::string> PlayableStageBytes(EditorDocument document);

// A music file's path with its size and time of change: a file rewritten since is read again.
std::string MusicFileStamp(const std::string& path);

// The header field that a property box edits.
std::string& HeaderText(stage::StageHeader& header, PropertyBox box);
const std::string& HeaderText(const stage::StageHeader& header, PropertyBox box);

// The part of a path after its last "/".
std::string FileNamePart(const std::string& path);

// Level 1 to 10 for a density in notes per 1000 positions.
std::int16_t LevelForDensity(std::int32_t density);

// Notes per 1000 positions from 0 to the end position, truncated towards minus infinity.
std::int32_t ChartDensity(const EditorDocument& document);

// The question MeasureDensity asks, three lines.
std::string DensityQuestion(std::int32_t density, std::int16_t level);

}  // namespace qxe
