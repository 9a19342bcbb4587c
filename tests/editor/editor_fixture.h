// A session with a scripted host and a fresh scratch folder, shared by the editor session tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/editor_session.h"
#include "tests/common/temp_folder.h"
#include "tests/editor/scripted_host.h"

using namespace qxe;

// Members are public so that tables of steps can drive the fixture.
class EditorTest : public ::testing::Test {
  public:
    EditorTest();

    // Fills what every save needs: a BPM at position 0, a genre and a music file.
    void MakeSavable(int bpm = 140);
    // Types `text` into BPM box r and lets it lose the focus.
    void EnterBpm(int r, const std::string& text);
    void EnterEnd(const std::string& text);
    void EnterProperty(PropertyBox box, const std::string& text);
    // Saves through the scripted dialog into `name` in the scratch folder; returns the path.
    std::string SaveAs(const std::string& name, SaveMode mode = SaveMode::Plain);
    // Loads through the scripted dialog; unsaved work is discarded first.
    void LoadFrom(const std::string& path);
    // New, answered so that it goes through: unsaved work discarded, else Yes.
    void NewDocument();

    TempFolder scratch;
    TempFolder state;  // the user's state folder: the recovery copy goes into its "qxe/"
    ScriptedHost host;
    EditorSession session;
};
