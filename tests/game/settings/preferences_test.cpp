/*
 * Tests the preferences file: where PreferencesPath puts it, and how LoadPreferences and
 * SavePreferences treat it. Each test gets its own unmade configuration folder from
 * PreferencesFixture. A load never fails: bad lines, wrong values and odd files become
 * PreferenceProblems, counted up to MaxPreferenceProblems, and the rest of the file still applies.
 * A save creates private folders and writes the known values again. It keeps lines with unknown
 * keys, and refuses to replace a file the player made read-only or one the load would not read as
 * its own.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "game/settings/preferences.h"
#include "tests/common/temp_folder.h"

namespace {

using namespace std::string_literals;
using Kind = PreferenceProblemKind;

// Gives the problem kinds in order, so a whole list can be compared in one expectation.
std::vector<Kind> KindsOf(const LoadedPreferences& loaded) {
    std::vector<Kind> kinds;
    for (const PreferenceProblem& problem : loaded.problems) {
        kinds.push_back(problem.kind);
    }
    return kinds;
}

// A configuration folder of its own for each test: <temp>/config/tovar_orb/preferences.ini,
// with neither folder made yet.
struct PreferencesFixture {
    TempFolder folder;
    std::string path = (folder.path / "config" / "tovar_orb" / PreferencesFileName).string();

    // The fixture leaves the folders unmade so that save tests can check their creation. Writing a
    // file by hand therefore has to make them first.
    void Write(const std::string& bytes) const {
        std::filesystem::create_directories(folder.path / "config" / "tovar_orb");
        WriteFileBytes(path, bytes);
    }
};

// configHome is used only when it is absolute, and a trailing slash on it gives no doubled
// separator. Otherwise the path is HOME plus "/.config". If neither variable is absolute, there is
// no path.
TEST(PreferencesPath, FromTheEnvironmentVariables) {
    struct Case {
        const char* xdgConfigHome;
        const char* home;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"/xdg", "/home/p", "/xdg/tovar_orb/preferences.ini"},
        {"/xdg/", nullptr, "/xdg/tovar_orb/preferences.ini"},
        {nullptr, "/home/p", "/home/p/.config/tovar_orb/preferences.ini"},
        {"", "/home/p", "/home/p/.config/tovar_orb/preferences.ini"},
        {"relative/config", "/home/p", "/home/p/.config/tovar_orb/preferences.ini"},
        {nullptr, nullptr, std::nullopt},
        {"", "", std::nullopt},
        {"relative", "relative", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PreferencesPath({.home = c.home, .configHome = c.xdgConfigHome}), c.path)
            << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)") << " / "
            << (c.home ? c.home : "(unset)");
    }
}

// A nullopt scale means no scale line at all. 1 and 16 are the ends of the accepted range, since 0
// and 17 are refused later. Both newly made folders must have mode 0700.
TEST(PreferencesFile, RoundTripOfEveryValueIntoNewPrivateFolders) {
    struct Case {
        std::optional<int> scale;
        WindowMode windowMode;
    };
    const Case cases[] = {
        {std::nullopt, WindowMode::Windowed},
        {1, WindowMode::Fullscreen},
        {2, WindowMode::Windowed},
        {16, WindowMode::Fullscreen},
    };
    for (const Case& c : cases) {
        PreferencesFixture f;
        ASSERT_TRUE(SavePreferences(f.path, {c.scale, c.windowMode}).ok());
        const LoadedPreferences loaded = LoadPreferences(f.path);
        EXPECT_EQ(loaded.values.scale, c.scale);
        EXPECT_EQ(loaded.values.windowMode, c.windowMode);
        EXPECT_TRUE(loaded.problems.empty()) << ReadFileBytes(f.path);
        for (const char* made : {"config", "config/tovar_orb"}) {
            struct stat info {};
            ASSERT_EQ(::stat((f.folder.path / made).c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
        }
    }
}

// Only absolute folders are kept, with a trailing slash added and spaces and non-ASCII characters
// preserved. In the second loop, the folder holding a line break is left out of the save, so its
// "scale = 9" can never become a line of its own. The scale therefore stays nullopt and the load
// has no problems.
TEST(PreferencesFile, TheStageFolderChosenLast) {
    struct Case {
        std::string written;   // the value as the line holds it
        std::string readBack;  // empty: the line is refused, the demo folder used
    };
    const Case cases[] = {
        {"/home/player/stages/", "/home/player/stages/"},
        {"/home/player/stages", "/home/player/stages/"},
        {"/ステージ/曲 集/", "/ステージ/曲 集/"},
        // Relative to wherever the game starts, or empty: refused.
        {"stages/", ""},
        {"", ""},
        // Longer than any path the system opens.
        {"/" + std::string(100000, 'a'), ""},
    };
    for (const Case& c : cases) {
        const LoadedPreferences loaded = ReadPreferencesText("stage_folder = " + c.written + "\n");
        EXPECT_EQ(loaded.values.stageFolder, c.readBack) << c.written.substr(0, 40);
        EXPECT_EQ(loaded.problems.empty(), !c.readBack.empty());
    }
    // What the game keeps it reads back; a folder the file cannot hold (a line break) is left
    // out rather than written wrong.
    for (const std::string& folder :
         {std::string("/media/usb stick/stages /"), std::string("/a\nscale = 9/")}) {
        PreferencesFixture f;
        Preferences preferences;
        preferences.stageFolder = folder;
        ASSERT_TRUE(SavePreferences(f.path, preferences).ok());
        const LoadedPreferences loaded = LoadPreferences(f.path);
        const bool keepable = folder.find('\n') == std::string::npos;
        EXPECT_EQ(loaded.values.stageFolder, keepable ? folder : "");
        EXPECT_EQ(loaded.values.scale, std::nullopt) << ReadFileBytes(f.path);
        EXPECT_TRUE(loaded.problems.empty()) << ReadFileBytes(f.path);
    }
}

// Saving nullopt removes the scale line an earlier save wrote, and a load then reads no scale.
TEST(PreferencesFile, ChoiceFromTheDisplayLeavesNoScaleLineAndReplacesAnEarlierOne) {
    PreferencesFixture f;
    ASSERT_TRUE(SavePreferences(f.path, {4, WindowMode::Windowed}).ok());
    ASSERT_TRUE(SavePreferences(f.path, {std::nullopt, WindowMode::Windowed}).ok());
    EXPECT_EQ(ReadFileBytes(f.path).find("scale ="), std::string::npos) << ReadFileBytes(f.path);
    EXPECT_EQ(LoadPreferences(f.path).values.scale, std::nullopt);
    int files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(f.folder.path / "config" / "tovar_orb")) {
        ++files;
    }
    EXPECT_EQ(files, 1) << "no temporary file is left";
}

// Keys are case-sensitive ("Scale" is unknown), but the value words are not ("TRUE"), and "1",
// "yes" and "off" are read as well. A byte order mark and surrounding blanks are skipped. A
// comment is only a whole line starting with '#'; after a value it makes the value bad. Scale
// takes plain decimal 1 to 16. A NUL byte makes a line NotASetting. Each broken line of binary
// bytes counts once, and reading continues past them.
TEST(PreferencesFile, HandEditedAndMalformedLines) {
    struct Case {
        std::string bytes;
        std::optional<int> scale;
        WindowMode windowMode;
        std::vector<Kind> problems;
    };
    constexpr auto W = WindowMode::Windowed;
    constexpr auto F = WindowMode::Fullscreen;
    const Case cases[] = {
        {"", std::nullopt, W, {}},
        {"scale = 3\nfullscreen = true\n", 3, F, {}},
        {"  scale=3 \t\r\nfullscreen\t=\tTRUE\r\n", 3, F, {}},  // blanks, CR LF, case of a word
        {"\xEF\xBB\xBFscale = 3", 3, W, {}},                    // a byte order mark, no line end
        {"# scale = 3\n\n   # fullscreen = true\n", std::nullopt, W, {}},
        {"fullscreen = yes", std::nullopt, F, {}},
        {"fullscreen = off", std::nullopt, W, {}},
        // Duplicates: the last valid one wins; an invalid one leaves the earlier value.
        {"scale = 3\nscale = 5\n", 5, W, {}},
        {"scale = 3\nscale = 17\n", 3, W, {Kind::BadValue}},
        {"fullscreen = true\nfullscreen = maybe\n", std::nullopt, F, {Kind::BadValue}},
        // Values out of range or of the wrong type; the rest of the file holds.
        {"scale = 0\nfullscreen = true", std::nullopt, F, {Kind::BadValue}},
        {"scale = 17\nfullscreen = true", std::nullopt, F, {Kind::BadValue}},
        {"scale = -2\nfullscreen = true", std::nullopt, F, {Kind::BadValue}},
        {"scale = 99999999999999999999999\nfullscreen = 1", std::nullopt, F, {Kind::BadValue}},
        {"scale = 2x", std::nullopt, W, {Kind::BadValue}},
        {"scale = 2.0", std::nullopt, W, {Kind::BadValue}},
        {"scale = +2", std::nullopt, W, {Kind::BadValue}},
        {"scale = 0x2", std::nullopt, W, {Kind::BadValue}},
        {"scale =", std::nullopt, W, {Kind::BadValue}},
        {"scale = 2 # my choice", std::nullopt, W, {Kind::BadValue}},
        {"fullscreen = 2\nscale = 2", 2, W, {Kind::BadValue}},
        {"scale = true", std::nullopt, W, {Kind::BadValue}},
        // Lines that are no setting at all.
        {"garbage\nscale = 4\n", 4, W, {Kind::NotASetting}},
        {"[window]\nscale = 4\n", 4, W, {Kind::NotASetting}},
        {"= 4\nscale = 4\n", 4, W, {Kind::NotASetting}},
        {"sc ale = 4\n", std::nullopt, W, {Kind::NotASetting}},
        {std::string("scale = 4\0\n", 11), std::nullopt, W, {Kind::NotASetting}},
        {"\x7f"
         "ELF\x02\x01\x01\x00\x00\x00\x00\xff\xfe\n\x01\x02scale = 4\nscale = 6"s,
         6,
         W,
         {Kind::NotASetting, Kind::NotASetting}},
        // A key of a later version.
        {"volume = 7\nscale = 2", 2, W, {Kind::UnknownKey}},
        {"Scale = 2", std::nullopt, W, {Kind::UnknownKey}},
    };
    for (const Case& c : cases) {
        PreferencesFixture f;
        f.Write(c.bytes);
        const LoadedPreferences loaded = LoadPreferences(f.path);
        EXPECT_EQ(loaded.values.scale, c.scale) << c.bytes;
        EXPECT_EQ(loaded.values.windowMode, c.windowMode) << c.bytes;
        EXPECT_EQ(KindsOf(loaded), c.problems) << c.bytes;
    }
}

TEST(PreferencesFile, ProblemsNameTheLineAndKeyAndStayFewForAFileOfGarbage) {
    PreferencesFixture f;
    f.Write("scale = 2\n\nscale = 40\n");
    const LoadedPreferences one = LoadPreferences(f.path);
    ASSERT_EQ(one.problems.size(), 1u);
    EXPECT_EQ(DescribePreferenceProblem(one.problems[0]),
              "preferences.ini line 3: scale: a value of the wrong type or out of range, ignored");

    std::string garbage;
    for (int i = 0; i < 2000; ++i) {
        garbage += "no setting here\n";
    }
    f.Write(garbage + "fullscreen = true\n");
    const LoadedPreferences many = LoadPreferences(f.path);
    EXPECT_EQ(many.problems.size(), MaxPreferenceProblems);
    EXPECT_EQ(many.values.windowMode, WindowMode::Fullscreen) << "read to the end";
}

// A missing file gives the defaults with an empty problem list.
TEST(PreferencesFile, MissingFileIsTheFirstStartWithoutAProblem) {
    PreferencesFixture f;
    const LoadedPreferences loaded = LoadPreferences(f.path);
    EXPECT_EQ(loaded.values.scale, std::nullopt);
    EXPECT_EQ(loaded.values.windowMode, WindowMode::Windowed);
    EXPECT_TRUE(loaded.problems.empty());
}

// A folder or a pipe is NotAFile. A file of 1 MiB or more is TooLarge. In both cases no value
// applies, not even the huge file's own first line, "fullscreen = true".
TEST(PreferencesFile, AFolderPipeOrHugeFileOfThatNameGivesTheDefaultsAtOnce) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        Kind problem;
    };
    const Case cases[] = {
        {"folder", [](const std::string& path) { std::filesystem::create_directories(path); },
         Kind::NotAFile},
        // A named pipe with no writer would hold an ordinary open, and the start-up, for ever.
        {"pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         Kind::NotAFile},
        {"huge",
         [](const std::string& path) {
             std::string bytes = "fullscreen = true\n";
             while (bytes.size() < (1 << 20)) {
                 bytes += "scale = 3\n";
             }
             WriteFileBytes(path, bytes);
         },
         Kind::TooLarge},
    };
    for (const Case& c : cases) {
        PreferencesFixture f;
        std::filesystem::create_directories(f.folder.path / "config" / "tovar_orb");
        c.make(f.path);
        const LoadedPreferences loaded = LoadPreferences(f.path);
        EXPECT_EQ(loaded.values.scale, std::nullopt) << c.what;
        EXPECT_EQ(loaded.values.windowMode, WindowMode::Windowed) << c.what;
        EXPECT_EQ(KindsOf(loaded), std::vector<Kind>{c.problem}) << c.what;
    }
}

// A file with no permissions at all gives the defaults and a single Unreadable problem.
TEST(PreferencesFile, UnreadableFileGivesTheDefaults) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads files without read permission";
    }
    PreferencesFixture f;
    f.Write("scale = 3\n");
    std::filesystem::permissions(f.path, std::filesystem::perms::none);
    const LoadedPreferences loaded = LoadPreferences(f.path);
    EXPECT_EQ(loaded.values.scale, std::nullopt);
    EXPECT_EQ(KindsOf(loaded), std::vector<Kind>{Kind::Unreadable});
}

// Two saves keep each unknown-key line exactly once. They drop the comment, the garbage and both
// old scale lines. The reload then reports the two kept unknown keys as UnknownKey problems.
TEST(PreferencesFile, RewriteKeepsUnknownKeysButNotCommentsNorGarbage) {
    PreferencesFixture f;
    f.Write("# my own note\nvolume = 7\nscale = 3\ngarbage\nscale = 9\nlater.offset = -20\n");
    ASSERT_TRUE(SavePreferences(f.path, {5, WindowMode::Fullscreen}).ok());
    ASSERT_TRUE(SavePreferences(f.path, {5, WindowMode::Fullscreen}).ok());
    const std::string text = ReadFileBytes(f.path);
    EXPECT_EQ(text.find("# my own note"), std::string::npos) << text;
    EXPECT_EQ(text.find("garbage"), std::string::npos) << text;
    EXPECT_NE(text.find("\nvolume = 7\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("volume"), text.rfind("volume")) << "kept once over two saves:\n" << text;
    EXPECT_NE(text.find("\nlater.offset = -20\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("scale = 3"), std::string::npos) << text;

    const LoadedPreferences loaded = LoadPreferences(f.path);
    EXPECT_EQ(loaded.values.scale, 5);
    EXPECT_EQ(loaded.values.windowMode, WindowMode::Fullscreen);
    EXPECT_EQ(KindsOf(loaded), (std::vector<Kind>{Kind::UnknownKey, Kind::UnknownKey}));
}

// The refusal comes before any write: the reason is exactly "the file is read-only", and both the
// bytes and the 0444 mode stay.
TEST(PreferencesFile, AFileThePlayerMadeReadOnlyIsNeverReplaced) {
    // By its mode alone, so that root, whom the system lets write it, keeps it too.
    PreferencesFixture f;
    f.Write("scale = 3\n");
    ::chmod(f.path.c_str(), 0444);
    const auto saved = SavePreferences(f.path, {5, WindowMode::Fullscreen});
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().path, f.path);
    EXPECT_EQ(saved.error().reason, "the file is read-only");
    EXPECT_EQ(ReadFileBytes(f.path), "scale = 3\n");
    EXPECT_EQ(std::filesystem::status(f.path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                  std::filesystem::perms::others_read);
}

// Each case is a file the load would not take as its own: binary content, 100 MiB, a pipe or a
// folder. The save is refused with "left as it is", and the file's type and size are compared
// before and after. ftruncate gives the 100 MiB file without writing its bytes.
TEST(PreferencesFile, AFileTheGameCannotReadAsItsOwnIsNeverReplaced) {
    const struct {
        const char* what;
        void (*make)(const std::string& path);
    } cases[] = {
        {"binary", [](const std::string& path) { WriteFileBytes(path, "scale = 2\n\0\x7f\x1b"s); }},
        {"100 MB",
         [](const std::string& path) {
             const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::ftruncate(fd, off_t{100} << 20), 0);
             ::close(fd);
         }},
        {"pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PreferencesFixture f;
        std::filesystem::create_directories(f.folder.path / "config" / "tovar_orb");
        c.make(f.path);
        const auto before = std::filesystem::symlink_status(f.path).type();
        const auto size = std::filesystem::is_regular_file(f.path)
                              ? std::filesystem::file_size(f.path)
                              : std::uintmax_t{0};
        const auto saved = SavePreferences(f.path, {4, WindowMode::Windowed});
        ASSERT_FALSE(saved.ok());
        EXPECT_NE(saved.error().reason.find("left as it is"), std::string::npos);
        EXPECT_EQ(std::filesystem::symlink_status(f.path).type(), before);
        if (std::filesystem::is_regular_file(f.path)) {
            EXPECT_EQ(std::filesystem::file_size(f.path), size);
        }
    }
}

// In each case the save fails without changing anything: a file where the config folder belongs, a
// folder with contents at the file's own path, and a path of over 5000 characters. The last fails
// before any folder along it is made.
TEST(PreferencesFile, SaveWhereNoFileCanBeIsAnErrorAndChangesNothing) {
    // Cases that fail for every user, root too.
    {
        PreferencesFixture f;
        WriteFileBytes(f.folder.path / "config", "a file where the folder would be");
        const auto saved = SavePreferences(f.path, {2, WindowMode::Windowed});
        ASSERT_FALSE(saved.ok());
        EXPECT_FALSE(saved.error().reason.empty());
        EXPECT_EQ(ReadFileBytes(f.folder.path / "config"), "a file where the folder would be");
    }
    {
        PreferencesFixture f;
        std::filesystem::create_directories(std::filesystem::path(f.path) / "inside");
        const auto saved = SavePreferences(f.path, {2, WindowMode::Windowed});
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().path, f.path);
        EXPECT_TRUE(std::filesystem::is_directory(f.path));
    }
    {
        // From a configuration folder variable far too long: no folder is made on the way.
        PreferencesFixture f;
        std::string path = f.folder.path.string();
        while (path.size() < 5000) {
            path += "/a";
        }
        const auto saved = SavePreferences(path + "/" + PreferencesFileName, {});
        ASSERT_FALSE(saved.ok());
        EXPECT_FALSE(std::filesystem::exists(f.folder.path / "a"));
    }
}

TEST(PreferencesFile, SaveIntoAnUnwritableFolderFailsAndKeepsTheOldFile) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    PreferencesFixture f;
    ASSERT_TRUE(SavePreferences(f.path, {3, WindowMode::Windowed}).ok());
    const std::string before = ReadFileBytes(f.path);
    const std::filesystem::path folder = std::filesystem::path(f.path).parent_path();
    std::filesystem::permissions(
        folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const auto saved = SavePreferences(f.path, {8, WindowMode::Fullscreen});
    // The permissions are restored before the assertions, so a failed ASSERT cannot leave
    // TempFolder a folder it is unable to clear.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    ASSERT_FALSE(saved.ok());
    EXPECT_FALSE(saved.error().reason.empty());
    EXPECT_EQ(ReadFileBytes(f.path), before);

    // A configuration folder that cannot be made at all.
    PreferencesFixture g;
    std::filesystem::permissions(
        g.folder.path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const auto unmade = SavePreferences(g.path, {8, WindowMode::Fullscreen});
    ASSERT_FALSE(unmade.ok());
    // The error names the file's own folder, the parent of the path, even though the first folder
    // that could not be made is the config folder above it.
    EXPECT_EQ(unmade.error().path, std::filesystem::path(g.path).parent_path().string());
}

}  // namespace
