// The editor's state and commands: the document, the grid position and every operation a
// control of Form1 starts. Free of Qt: the form mirrors FormView into its widgets.
#pragma once

#include <cstdint>
#include <string>

#include "editor/editor_document.h"
#include "editor/editor_host.h"
#include "editor/form_view.h"
#include "stage/scramble.h"

namespace qxe {

inline constexpr const char* AppTitle = "TovarinthStageEditor";
inline constexpr const char* SaveCheckCaption = "保存できません";
inline constexpr const char* CaptionPrefix = "QXE -Tovarinth Stage Editor- : ";
inline constexpr const char* GameExecutableName = "tovar_orb";

enum class SaveMode { Plain = 0, Scrambled = 1 };
enum class MediaKind { Music = 0, Background = 1, ObjectPicture = 2 };

// Where the program runs: folders end with "/".
struct ProgramPlace {
    std::string programFolder;  // the folder of the editor's executable
};

class ModProgram {
  public:
    ModProgram(EditorHost& host, ProgramPlace place, stage::RandomByteSource random);

    const EditorDocument& document() const { return document_; }
    int topPosition() const { return topPosition_; }
    const FormView& view() const { return view_; }

    // Start-up: a new document, then the launch button's state (decided once).
    void StartUp();

    // Grid and document (New, scroll, cells, boxes, rows).
    void ResetDocument();
    void RefreshGrid(int top);
    void ShowProperties();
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

    // Commands.
    void NewCommand();
    // True when the program is to end.
    bool ExitCommand();
    void SaveStage(SaveMode mode);
    void LoadStage();
    void BrowseMedia(MediaKind which);
    void MeasureDensity();
    void CheckGameExecutable();
    void StartGame();

  private:
    void ShowWarning(const std::string& text, const char* caption);
    std::string GamePath() const;

    EditorHost& host_;
    ProgramPlace place_;
    stage::RandomByteSource random_;
    EditorDocument document_;
    int topPosition_ = 0;
    FormView view_;
};

// The part of a path after its last "/".
std::string FileNamePart(const std::string& path);

// Level 1 to 10 for a density in notes per 1000 positions.
std::int16_t LevelForDensity(std::int32_t density);

// Notes per 1000 positions from 0 to the end position, truncated towards minus infinity.
std::int32_t ChartDensity(const EditorDocument& document);

// The question MeasureDensity asks, three lines.
std::string DensityQuestion(std::int32_t density, std::int16_t level);

}  // namespace qxe
