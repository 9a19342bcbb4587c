// The timing calibration: the click track it writes, how presses are counted against the clicks,
// and the screen on the simulated platform: its median, spread and ignored presses from a scripted
// run; Space keeps the offset that puts the median in the middle of the GREAT window at the
// clicks' 120 BPM (70 ms: 35 ms after the beat) in the preferences file, Escape keeps nothing.
#include "game/play/calibration.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "game/screens/calibration_screen.h"
#include "game/settings/preferences.h"
#include "tests/common/temp_folder.h"
#include "tests/game/play_fixture.h"

namespace {

std::uint32_t BigEndian(const std::string& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    }
    return value;
}

// The ticks (480 a beat) of every note-on of the file's one track; the tempo in µs a beat.
struct ReadTrack {
    std::vector<std::uint32_t> noteOns;
    std::uint32_t tempo = 0;
    bool ended = false;
};

ReadTrack ReadOneTrack(const std::string& file) {
    ReadTrack read;
    EXPECT_EQ(file.substr(0, 4), "MThd");
    EXPECT_EQ(BigEndian(file, 4, 4), 6u);
    EXPECT_EQ(BigEndian(file, 10, 2), 1u);  // tracks
    EXPECT_EQ(BigEndian(file, 12, 2), 480u);
    EXPECT_EQ(file.substr(14, 4), "MTrk");
    const std::size_t length = BigEndian(file, 18, 4);
    EXPECT_EQ(file.size(), 22 + length);
    std::size_t at = 22;
    std::uint32_t tick = 0;
    while (at < file.size() && !read.ended) {
        std::uint32_t delta = 0;
        unsigned char byte = 0;
        do {
            byte = static_cast<unsigned char>(file.at(at++));
            delta = delta << 7 | (byte & 0x7F);
        } while (byte & 0x80);
        tick += delta;
        const auto status = static_cast<unsigned char>(file.at(at));
        if (status == 0xFF) {
            const auto type = static_cast<unsigned char>(file.at(at + 1));
            const auto size = static_cast<unsigned char>(file.at(at + 2));
            if (type == 0x51) {
                read.tempo = BigEndian(file, at + 3, 3);
            }
            read.ended = type == 0x2F;
            at += 3 + size;
        } else {
            if (status == 0x99 && file.at(at + 2) != 0) {
                read.noteOns.push_back(tick);
            }
            at += 3;
        }
    }
    return read;
}

TEST(ClickTrack, AClickEveryBeatAt120BpmAfterTheLeadIn) {
    const ReadTrack track = ReadOneTrack(ClickTrackMidi());
    EXPECT_TRUE(track.ended);
    EXPECT_EQ(track.tempo, 500000u);
    ASSERT_EQ(track.noteOns.size(), static_cast<std::size_t>(ClickCount));
    for (std::size_t i = 0; i < track.noteOns.size(); ++i) {
        // 480 ticks a beat of 500 ms: the click at FirstClickMs + i beats.
        EXPECT_EQ(track.noteOns[i] * 500 / 480, FirstClickMs + 500 * i) << i;
    }
}

TEST(ClickTrack, ThePathPrefersAPrivateRuntimeFolder) {
    TempFolder runtime;  // made by mkdtemp: the user's, mode 0700
    const std::string own = runtime.path.string();
    const struct {
        const char *runtime, *cache, *home;
        std::optional<std::string> path;
    } cases[] = {
        {own.c_str(), "/c", "/h", own + "/tovar_orb/click.mid"},
        // A runtime folder that is not there is not used.
        {"/nonexistent/run", "/c", "/h", "/c/tovarinth-runtime/tovar_orb/click.mid"},
        {nullptr, "/c", "/h", "/c/tovarinth-runtime/tovar_orb/click.mid"},
        {"relative", "", "/h", "/h/.cache/tovarinth-runtime/tovar_orb/click.mid"},
        {nullptr, nullptr, nullptr, std::nullopt},
        {"", "x", "y", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClickTrackPath({.home = c.home, .cacheHome = c.cache, .runtimeDir = c.runtime}),
                  c.path);
    }
}

TEST(CalibrationRun, PressesAreMeasuredAgainstTheNearestClick) {
    CalibrationRun run;
    const struct {
        std::int32_t at;
        CalibrationRun::Press press;
    } presses[] = {
        {0, CalibrationRun::Press::Ignored},                    // long before the first click
        {FirstClickMs - 251, CalibrationRun::Press::Ignored},   // just over half a beat early
        {FirstClickMs - 250, CalibrationRun::Press::Counted},   // exactly half a beat early
        {FirstClickMs + 250, CalibrationRun::Press::Counted},   // halfway: the later click, -250
        {FirstClickMs + 1020, CalibrationRun::Press::Counted},  // +20 on the third click
        {FirstClickMs + 1480, CalibrationRun::Press::Counted},  // -20 on the fourth
    };
    for (const auto& p : presses) {
        EXPECT_EQ(run.AddPress(p.at), p.press) << p.at;
    }
    EXPECT_EQ(run.Ignored(), 2);
    EXPECT_EQ(run.Counted(), 4);
    ASSERT_TRUE(run.Figures().has_value());
    EXPECT_EQ(run.Figures()->median, -135);  // of -250, -250, -20, 20
    // After the last click the nearest is the last one.
    const std::int32_t last = FirstClickMs + (ClickCount - 1) * ClickIntervalMs;
    EXPECT_EQ(run.AddPress(last + 251), CalibrationRun::Press::Ignored);
    EXPECT_EQ(run.AddPress(last + 250), CalibrationRun::Press::Counted);
}

// The screen on the simulated platform with a private runtime and configuration folder.
struct CalibrationScreenTest : PlayFixture, testing::Test {
    TempFolder runtime;
    TempFolder config;
    std::string savedRuntime;

    CalibrationScreenTest() {
        if (const char* value = getenv("XDG_RUNTIME_DIR")) {
            savedRuntime = value;
        }
        setenv("XDG_RUNTIME_DIR", runtime.path.c_str(), 1);
        session.preferences.path = config.File("tovar_orb/preferences.ini");
        session.preferences.values.offsetMs = -5;
    }
    ~CalibrationScreenTest() override {
        if (savedRuntime.empty()) {
            unsetenv("XDG_RUNTIME_DIR");
        } else {
            setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
        }
    }

    // The lane keys in turn, one press per click with these errors, from the start tick on;
    // two stray presses before the first click.
    void ScriptPresses(Tick start, const std::vector<int>& errors) {
        const std::string keys = "ZXCVB";
        sim.PressKey('C', start + 100, start + 130);
        sim.PressKey('X', start + FirstClickMs - 400, start + FirstClickMs - 370);
        for (std::size_t i = 0; i < errors.size(); ++i) {
            const Tick at =
                start + static_cast<Tick>(FirstClickMs + 500 * static_cast<int>(i) + errors[i]);
            sim.PressKey(keys[i % keys.size()], at, at + 40);
        }
    }

    const SimText* LastText(std::string_view prefix) const {
        const SimText* found = nullptr;
        for (const SimText& text : sim.Texts()) {
            if (text.onWindow && text.text.rfind(prefix, 0) == 0) {
                found = &text;
            }
        }
        return found;
    }

    std::string PreferencesFile() const {
        return ReadFileBytes(config.File("tovar_orb/preferences.ini"));
    }
};

// 16 errors: sorted -30 -10 0 5 10 12 14 15 | 16 18 20 22 25 30 40 90, median 15.5 -> 16.
const std::vector<int> Errors = {20, 15, -10, 16, 22, 90, 0, 5, 10, 12, 14, 18, 25, 30, -30, 40};

TEST_F(CalibrationScreenTest, SpaceKeepsTheMedianOfSixteenCountedPressesCentredInTheWindow) {
    // The click starts right after the set-up's key waits; nothing is held, so at once.
    const Tick start = sim.Now();
    ScriptPresses(start, Errors);
    // A 17th press after the measuring is not counted; then Space keeps.
    sim.PressKey('Z', start + 12000, start + 12040);
    sim.PressKey(Vk::Space, start + 13000, start + 13100);
    EXPECT_EQ(RunCalibration(session), CalibrationEnd::Kept);

    ASSERT_FALSE(sim.MusicCalls().empty());
    const MusicCall& click = sim.MusicCalls().front();
    EXPECT_EQ(click.op, MusicOp::SetMidiMusic);
    EXPECT_EQ(click.path, runtime.File("tovar_orb/click.mid"));
    EXPECT_EQ(click.tick, start);
    EXPECT_EQ(ReadFileBytes(click.path), ClickTrackMidi());
    // Stopped once the measuring ended.
    EXPECT_EQ(sim.MusicCalls().back().path, "");

    ASSERT_NE(LastText("PRESSES"), nullptr);
    EXPECT_EQ(LastText("PRESSES")->text, "PRESSES :16/16");
    EXPECT_EQ(LastText("IGNORED")->text, "IGNORED :2");
    ASSERT_NE(LastText("MEDIAN"), nullptr);
    EXPECT_EQ(LastText("MEDIAN")->text, "MEDIAN  +16ms");
    EXPECT_EQ(LastText("SPREAD")->text, "SPREAD :24ms");
    EXPECT_NE(LastText("Space Key   - KEEP AS OFFSET"), nullptr);

    // The median 16 ms late, the window's middle 35 ms after the beat: notes 19 ms earlier.
    EXPECT_EQ(session.preferences.values.offsetMs, 16 - 35);
    EXPECT_NE(PreferencesFile().find("offset_ms = -19"), std::string::npos) << PreferencesFile();
}

TEST_F(CalibrationScreenTest, EscapeLeavesTheOffsetAndTheFileAlone) {
    const Tick start = sim.Now();
    ScriptPresses(start, Errors);
    sim.PressKey(Vk::Escape, start + 13000, start + 13100);
    EXPECT_EQ(RunCalibration(session), CalibrationEnd::Left);
    EXPECT_EQ(LastText("MEDIAN")->text, "MEDIAN  +16ms");
    EXPECT_EQ(session.preferences.values.offsetMs, -5);
    EXPECT_EQ(PreferencesFile(), "");
    EXPECT_EQ(sim.MusicCalls().back().path, "");
}

TEST_F(CalibrationScreenTest, SpaceDoesNothingBeforeSixteenPressesCounted) {
    const Tick start = sim.Now();
    // Fifteen presses only; Space then Escape.
    ScriptPresses(start, std::vector<int>(Errors.begin(), Errors.begin() + 15));
    sim.PressKey(Vk::Space, start + 12000, start + 12100);
    sim.PressKey(Vk::Escape, start + 13000, start + 13100);
    EXPECT_EQ(RunCalibration(session), CalibrationEnd::Left);
    EXPECT_EQ(LastText("PRESSES")->text, "PRESSES :15/16");
    EXPECT_EQ(LastText("MEDIAN"), nullptr);
    EXPECT_EQ(session.preferences.values.offsetMs, -5);
}

TEST_F(CalibrationScreenTest, WithSpaceAsALaneKeyTheLastPressDoesNotKeep) {
    // Key set 2: lane 1 is Space. The sixteenth press is held on past the measuring's end.
    session.keyConfig = {KeyStringOfType(2), 2};
    const Tick start = sim.Now();
    for (int i = 0; i < 16; ++i) {
        const Tick at = start + static_cast<Tick>(FirstClickMs + 500 * i + 10);
        sim.PressKey(Vk::Space, at, at + (i == 15 ? 800 : 40));
    }
    sim.PressKey(Vk::Escape, start + 12000, start + 12100);
    EXPECT_EQ(RunCalibration(session), CalibrationEnd::Left);
    EXPECT_EQ(LastText("MEDIAN")->text, "MEDIAN  +10ms");
    EXPECT_EQ(session.preferences.values.offsetMs, -5);
}

TEST_F(CalibrationScreenTest, AVeryLatePlayerIsKeptAsMeasured) {
    const Tick start = sim.Now();
    // Almost half a beat late each time: a press halfway would answer the next click.
    ScriptPresses(start, std::vector<int>(16, 240));
    sim.PressKey(Vk::Space, start + 13000, start + 13100);
    EXPECT_EQ(RunCalibration(session), CalibrationEnd::Kept);
    EXPECT_EQ(session.preferences.values.offsetMs, 240 - 35);
    EXPECT_EQ(LastText("SPREAD")->text, "SPREAD :0ms");
}

}  // namespace
