// Stage folders for the library scan and stage load tests: a game on the simulated platform
// whose stage folder is a fresh temporary folder, and writers of plain and scrambled stages.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/cp932.h"
#include "stage/scramble.h"
#include "tests/game/platform_fixture.h"

// The worked example stage line (no line end), as checked in under tests/data/library.
inline const std::string NightTrainLine =
    "Night Train,Remix,Techno,NoName,night.mid,nightbg.png,ball.png,140,3,,,0,140,16,150,"
    "Z-X-C-V-B---ZX--C-B-";

// The bytes of a scrambled stage file holding `line`, with the first byte r.
inline std::string ScrambledFileBytes(const std::string& line, std::uint8_t r = 0x5A) {
    const auto cp932 = stage::EncodeCp932(line);
    EXPECT_TRUE(cp932.ok());
    return stage::ScrambleStageBytes(cp932.value(), r) + "\r\n";
}

struct LibraryGame : PlatformGame {
    void WritePlain(const std::string& name, const std::string& line) {
        const auto cp932 = stage::EncodeCp932(line);
        ASSERT_TRUE(cp932.ok());
        WriteFileBytes(folder.path / name, cp932.value() + "\r\n");
    }
    void WriteScrambled(const std::string& name, const std::string& line, std::uint8_t r = 0x5A) {
        WriteFileBytes(folder.path / name, ScrambledFileBytes(line, r));
    }
    // The texts of every message box shown so far, in order: one comparison checks both how
    // many were shown and what each said.
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const SimMessageBox& box : platform.MessageBoxes()) {
            texts.push_back(box.text);
        }
        return texts;
    }
};
