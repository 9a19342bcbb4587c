// The editor's state and commands: the document, the grid position and every operation a
// control of the editor window starts. Free of Qt: the window mirrors WindowView into its widgets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "editor/editor_document.h"
#include "editor/editor_host.h"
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

// Where the program runs: folders end with "/".
struct ProgramPlace {
    std::string programFolder;         // the folder of the editor's executable
    std::string stateFolder = "";      // the editor's state folder; empty: nowhere to keep state
    std::string tempFolder = "/tmp/";  // where files without a place of their own go
};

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
    void CommitBpmCell(int r);
    void CommitEndPosition();
    void CommitProperty(PropertyBox box);
    void SetLevel(int value);
    void CheckRow(int r);
    int SelectedRow() const;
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
    void MoveFocus(std::optional<TextBox> to);
    void TakeInTypedText();

    // Every button of the window: takes the typed text in, then runs the command.
    AfterCommand RunCommand(EditorCommand command);

    // The commands themselves, as RunCommand starts them.
    void NewCommand();
    // True when the program is to end.
    bool ExitCommand();
    void SaveStage(SaveMode mode);
    void LoadStage();
    void BrowseMedia(MediaKind which);
    void MeasureDensity();
    void CheckGameExecutable();
    void StartGame();
    // F5: the chart as it is, unsaved, played in the game from TestPlayPosition(); the document,
    // its file and its unsaved state stay as they are.
    void TestPlay();
    // The position a test play starts from.
    int TestPlayPosition() const;

  private:
    void CommitBox(TextBox box);
    void ShowWarning(const std::string& text, const char* caption);
    std::string GamePath() const;
    // The temporary stages of test plays whose end the editor did not see (it was closed).
    void RemoveStaleTestPlays();

    EditorHost& host_;
    ProgramPlace place_;
    stage::RandomByteSource random_;
    EditorDocument document_;
    int topPosition_ = 0;
    WindowView view_;
    std::optional<TextBox> focusedBox_;
    // The file the document was last loaded from or saved to; empty for a new document. Its
    // folder holds the stage's media.
    std::string documentFile_;
};

// The bytes a plain save writes for this document, with the save's default title BPM: the line
// in CP932 and CR LF. Or the save's message for what keeps the game from playing it: no BPM at
// position 0, a text the line cannot carry.
stage::Result<std::string, std::string> PlayableStageBytes(EditorDocument document);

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
