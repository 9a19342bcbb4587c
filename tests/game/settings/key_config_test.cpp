/*
 * Tests the key configuration file "setting.dat" as LoadKeyConfig, SaveKeyConfig, KeyName and
 * KeySettingsPlaceOf handle it. SaveKeyConfig writes the exact bytes of each key type, and
 * LoadKeyConfig reads them back. A missing, odd or malformed file loads as the defaults, type 0
 * with "ZXCVB", and never blocks. A save replaces the file whole, leaves no temporary behind, and
 * keeps the old bytes when it fails. KeySettingsPlaceOf picks the folder: the stage folder while
 * it can be written, else the game's folder under the user's configuration folder, which the first
 * save creates as private.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "game/settings/key_config.h"
#include "tests/common/other_user.h"
#include "tests/game/platform_fixture.h"

namespace {

// KeyName gives a five-character label for each lane. It is the lane's letter in brackets for
// types 0 and 1 and a blank-padded word for type 2. A lane beyond the end of the key string, such
// as lane 3 of "ZX", gives five blanks.
TEST(KeyName, Table) {
    struct Case {
        int keyType;
        int lane;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, " [Z] "}, {0, 4, " [B] "}, {1, 0, " [C] "}, {1, 4, " [M] "}, {2, 0, "Space"},
        {2, 1, "Left "}, {2, 2, "Up   "}, {2, 3, "Down "}, {2, 4, "Right"},
    };
    for (const Case& c : cases) {
        const KeyConfig config{KeyStringOfType(c.keyType), static_cast<std::int16_t>(c.keyType)};
        EXPECT_EQ(KeyName(config, c.lane), c.name) << c.keyType << "/" << c.lane;
    }
    EXPECT_EQ(KeyName(KeyConfig{"ZX", 0}, 3), "     ");
}

// The bytes are the type digit, a comma, the key string in double quotes, then CR LF. The round
// trip must keep the blank that type 2's string begins with.
TEST(KeyConfigFile, BytesOfEachKeyTypeAndReadBack) {
    struct Case {
        std::int16_t keyType;
        std::string bytes;
    };
    const Case cases[] = {
        {0, "0,\"ZXCVB\"\r\n"},
        {1, "1,\"CVBNM\"\r\n"},
        {2, "2,\" %&('\"\r\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const KeyConfig config{KeyStringOfType(c.keyType), c.keyType};
        ASSERT_TRUE(SaveKeyConfig(config, folder.Text()).ok());
        EXPECT_EQ(ReadFileBytes(folder.path / "setting.dat"), c.bytes);
        const KeyConfig back = LoadKeyConfig(folder.Text());
        EXPECT_EQ(back.keyType, c.keyType);
        EXPECT_EQ(back.keyString, config.keyString) << "the leading blank of type 2 stays";
    }
    // 1 digit + 1 comma + 2 quotes + 5 keys + CR LF (2) = 11 bytes.
    EXPECT_EQ(std::string("1,\"CVBNM\"\r\n").size(), 11u);
}

// The second save replaces the first in full. Afterwards the folder holds only setting.dat, so no
// temporary file from the save is left.
TEST(KeyConfigFile, SaveOverwritesAnEarlierFileAndLeavesNoTemporary) {
    TempFolder folder;
    ASSERT_TRUE(SaveKeyConfig({" %&('", 2}, folder.Text()).ok());
    ASSERT_TRUE(SaveKeyConfig({"ZXCVB", 0}, folder.Text()).ok());
    EXPECT_EQ(ReadFileBytes(folder.path / "setting.dat"), "0,\"ZXCVB\"\r\n");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// Both a missing file and a folder named setting.dat load as the defaults: type 0 with "ZXCVB".
TEST(KeyConfigFile, MissingFileOrAFolderOfThatNameGivesTheDefaults) {
    TempFolder folder;
    KeyConfig config = LoadKeyConfig(folder.Text());
    EXPECT_EQ(config.keyType, 0);
    EXPECT_EQ(config.keyString, "ZXCVB");
    std::filesystem::create_directories(folder.path / "setting.dat");
    config = LoadKeyConfig(folder.Text());
    EXPECT_EQ(config.keyType, 0);
    EXPECT_EQ(config.keyString, "ZXCVB");
}

// The huge file starts with a valid line but is still refused whole, because of its size, rather
// than read up to that line.
TEST(KeyConfigFile, APipeOrAHugeFileOfThatNameGivesTheDefaultsAtOnce) {
    TempFolder folder;
    // A named pipe with no writer would hold an ordinary open, and the start-up, for ever.
    ASSERT_EQ(::mkfifo((folder.path / "setting.dat").c_str(), 0600), 0);
    KeyConfig config = LoadKeyConfig(folder.Text());
    EXPECT_EQ(config.keyString, "ZXCVB");
    std::filesystem::remove(folder.path / "setting.dat");
    WriteFileBytes(folder.path / "setting.dat", "1,\"CVBNM\"\r\n" + std::string(1 << 20, ' '));
    config = LoadKeyConfig(folder.Text());
    EXPECT_EQ(config.keyType, 0);
    EXPECT_EQ(config.keyString, "ZXCVB");
}

// The reader accepts a missing pair of quotes, blanks around the type and comma, and no line end.
// A fractional type is rounded half to even: 1.4 gives 1, 1.5 gives 2, 2.5 gives 2, and 2.6 gives
// 3, which is out of range. The key string must be exactly five characters, so "CVBN", "CVBNMM",
// "" and the ten-byte string all give the defaults.
TEST(KeyConfigFile, HandEditedFiles) {
    struct Case {
        std::string bytes;
        std::int16_t keyType;
        std::string keyString;
    };
    const Case cases[] = {
        // Read as the game always read them.
        {"1,CVBNM\r\n", 1, "CVBNM"},
        {"  2 , \" %&('\"\r\n", 2, " %&('"},
        {"1,\"CVBNM\"", 1, "CVBNM"},
        {"0,\"ASDFG\"\r\n", 0, "ASDFG"},  // not checked against the type's own keys
        {"1.4,\"CVBNM\"\r\n", 1, "CVBNM"},
        {"1.5,\"CVBNM\"\r\n", 2, "CVBNM"},  // rounded half to even
        {"2.5,\"CVBNM\"\r\n", 2, "CVBNM"},
        // Anything else gives the defaults.
        {"3,\"CVBNM\"\r\n", 0, "ZXCVB"},
        {"-1,\"CVBNM\"\r\n", 0, "ZXCVB"},
        {"2.6,\"CVBNM\"\r\n", 0, "ZXCVB"},
        {"x,\"CVBNM\"\r\n", 0, "ZXCVB"},
        {"1,\"CVBN\"\r\n", 0, "ZXCVB"},
        {"1,\"CVBNMM\"\r\n", 0, "ZXCVB"},
        {"1,\"\"\r\n", 0, "ZXCVB"},
        {"1\r\n", 0, "ZXCVB"},
        {"", 0, "ZXCVB"},
        {"1,\"\x83\x41\x83\x43\x83\x45\x83\x47\x83\x49\"\r\n", 0, "ZXCVB"},  // Japanese
    };
    for (const Case& c : cases) {
        TempFolder folder;
        WriteFileBytes(folder.path / "setting.dat", c.bytes);
        const KeyConfig config = LoadKeyConfig(folder.Text());
        EXPECT_EQ(config.keyType, c.keyType) << c.bytes;
        EXPECT_EQ(config.keyString, c.keyString) << c.bytes;
    }
}

// In a folder left only readable and searchable, the save fails. The error names folder.Text() +
// "setting.dat", so Text() ends in a separator. The earlier bytes stay as they were.
TEST(KeyConfigFile, SaveIntoAnUnwritableFolderFailsAndKeepsTheOldFile) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    TempFolder folder;
    ASSERT_TRUE(SaveKeyConfig({"CVBNM", 1}, folder.Text()).ok());
    std::filesystem::permissions(
        folder.path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    auto saved = SaveKeyConfig({"ZXCVB", 0}, folder.Text());
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().path, folder.Text() + "setting.dat");
    EXPECT_FALSE(saved.error().reason.empty());
    EXPECT_EQ(ReadFileBytes(folder.path / "setting.dat"), "1,\"CVBNM\"\r\n");
}

// A folder with contents at the file's name makes the save fail. The folder is left untouched and
// no "setting.dat.new" is left beside it.
TEST(KeyConfigFile, SaveOverSomethingThatIsNotAFileFails) {
    TempFolder folder;
    std::filesystem::create_directories(folder.path / "setting.dat" / "inside");
    auto saved = SaveKeyConfig({"ZXCVB", 0}, folder.Text());
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(std::filesystem::is_directory(folder.path / "setting.dat" / "inside"));
    EXPECT_FALSE(std::filesystem::exists(folder.path / "setting.dat.new"));
}

// A link owned by the player is written through: the target gets the new bytes and the link stays
// a link. Once the link is given to another user, the save is refused with a reason naming
// "another user", and the target keeps its bytes.
TEST(KeyConfigFile, ThePlayersOwnLinkIsFollowedButNotOneAnotherUserPlanted) {
    TempFolder folder;
    const std::filesystem::path target = folder.path / "keys-kept-elsewhere.dat";
    WriteFileBytes(target, "0,\"ZXCVB\"\r\n");
    const std::filesystem::path data = folder.path / "data";
    std::filesystem::create_directory(data);
    std::filesystem::create_symlink(target, data / "setting.dat");
    ASSERT_TRUE(SaveKeyConfig({"CVBNM", 1}, data.string() + "/").ok());
    EXPECT_EQ(ReadFileBytes(target), "1,\"CVBNM\"\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(data / "setting.dat"));

    if (!GiveToOtherUser(data / "setting.dat")) {
        GTEST_SKIP() << "only root can give a link to another user";
    }
    const auto planted = SaveKeyConfig({"ZXCVB", 0}, data.string() + "/");
    ASSERT_FALSE(planted.ok());
    EXPECT_NE(planted.error().reason.find("another user"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(target), "1,\"CVBNM\"\r\n");
}

TEST(KeyConfigFile, SaveIntoAMissingFolderFails) {
    TempFolder folder;
    // The save does not create a missing folder.
    EXPECT_FALSE(SaveKeyConfig({"ZXCVB", 0}, folder.Text() + "gone/").ok());
}

// The variables hold configText through c_str(), so configText must outlive every use of variables
// here.
TEST(KeySettingsPlace, TheStageFolderWhenWritableElseTheUsersConfigFolder) {
    TempFolder folder;
    const std::filesystem::path stages = folder.path / "data";
    const std::filesystem::path config = folder.path / "config";
    std::filesystem::create_directory(stages);
    const std::string configText = config.string();
    stage::UserVariables variables;
    variables.configHome = configText.c_str();

    // A build tree, or a game unpacked in the player's folders: the file stays where it was.
    const KeySettingsPlace writable = KeySettingsPlaceOf(stages.string() + "/", variables);
    EXPECT_EQ(writable.folder, stages.string() + "/");
    EXPECT_EQ(writable.kind, SettingsFolderKind::StageFolder);

    // No stage folder to write (an install's that is gone, or one the player may not write):
    // the game's own folder in the configuration folder, made private at the first save.
    const KeySettingsPlace gone = KeySettingsPlaceOf(folder.Text() + "gone/", variables);
    // The configuration folder has the game's folder name appended, with a trailing separator.
    EXPECT_EQ(gone.folder, configText + "/tovar_orb/");
    EXPECT_EQ(gone.kind, SettingsFolderKind::UserConfig);
    ASSERT_TRUE(SaveKeyConfig({"CVBNM", 1}, gone).ok());
    EXPECT_EQ(ReadFileBytes(config / "tovar_orb" / "setting.dat"), "1,\"CVBNM\"\r\n");
    struct stat info {};
    ASSERT_EQ(::stat((config / "tovar_orb").c_str(), &info), 0);
    // The 07777 mask also keeps the setuid, setgid and sticky bits, so the mode must be exactly
    // 0700.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(LoadKeyConfig(gone).keyString, "CVBNM");

    // Without a configuration folder the stage folder is all there is (a save then says why).
    const KeySettingsPlace none =
        KeySettingsPlaceOf(folder.Text() + "gone/", stage::UserVariables{});
    // Without configHome there is nowhere else to go, so even a missing stage folder is kept as
    // StageFolder.
    EXPECT_EQ(none.kind, SettingsFolderKind::StageFolder);

    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into a read-only folder";
    }
    std::filesystem::permissions(
        stages, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // A stage folder that exists but cannot be written sends the file to the configuration folder.
    EXPECT_EQ(KeySettingsPlaceOf(stages.string() + "/", variables).kind,
              SettingsFolderKind::UserConfig);
}

// The game's configuration folder is a link to another folder here. The save is refused and
// nothing is written into the link's target.
TEST(KeySettingsPlace, AConfigFolderOfTheGameThatIsALinkIsRefused) {
    TempFolder folder;
    const std::filesystem::path config = folder.path / "config";
    std::filesystem::create_directories(folder.path / "elsewhere");
    std::filesystem::create_directory(config);
    std::filesystem::create_directory_symlink(folder.path / "elsewhere", config / "tovar_orb");
    const KeySettingsPlace place{config.string() + "/tovar_orb/", SettingsFolderKind::UserConfig};
    EXPECT_FALSE(SaveKeyConfig({"ZXCVB", 0}, place).ok());
    EXPECT_FALSE(std::filesystem::exists(folder.path / "elsewhere" / "setting.dat"));
}

}  // namespace
