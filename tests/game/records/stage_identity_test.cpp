/*
 * Tests stage identities: a SHA-256 hex digest, and a cache that maps a chart file to the identity
 * of its decoded text. The IdentityFolder fixture writes charts in plain and scrambled form into a
 * LibraryGame folder. It asks one StageIdentityCache for each file's identity, so a later lookup
 * in the same test may be answered from that cache.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "game/records/stage_identity.h"
#include "tests/game/library_fixture.h"

namespace {

TEST(StageIdentity, Sha256OfKnownTexts) {
    // The standard's own test vectors.
    EXPECT_EQ(records::Sha256Hex(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(records::Sha256Hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

struct IdentityFolder : LibraryGame {
    records::StageIdentityCache cache;
    std::optional<std::string> Of(const std::string& name) {
        return cache.IdentityOf(folder.File(name));
    }
};

TEST(StageIdentity, PlainAndScrambledFormsOfOneStageShareItAndARenameKeepsIt) {
    IdentityFolder f;
    f.WritePlain("night.sdt", NightTrainLine);
    // Two different keys, another name and an upper-case extension: all three files must give the
    // plain text's identity.
    f.WriteScrambled("night.sdx", NightTrainLine, 0x11);
    f.WriteScrambled("other name.SDX", NightTrainLine, 0xC3);
    const auto plain = f.Of("night.sdt");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain, records::StageIdentityOfText(NightTrainLine));
    EXPECT_EQ(f.Of("night.sdx"), plain);
    EXPECT_EQ(f.Of("other name.SDX"), plain);
}

TEST(StageIdentity, AnEditedChartGetsANewOneEvenThroughTheCache) {
    IdentityFolder f;
    f.WritePlain("s.sdt", NightTrainLine);
    const auto before = f.Of("s.sdt");
    ASSERT_TRUE(before.has_value());
    // One note more, same length of file: only the content and the time tell the change.
    std::string edited = NightTrainLine;
    edited.back() = 'Z';
    f.WritePlain("s.sdt", edited);
    const auto path = f.folder.path / "s.sdt";
    // The write time is moved two seconds later so that it differs from the first write, which may
    // fall in the same time-stamp tick.
    std::filesystem::last_write_time(
        path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
    const auto after = f.Of("s.sdt");
    ASSERT_TRUE(after.has_value());
    EXPECT_NE(*after, *before);
    EXPECT_EQ(*after, records::StageIdentityOfText(edited));
}

TEST(StageIdentity, UnreadableFilesHaveNone) {
    IdentityFolder f;
    // A directory with a chart's name, a scrambled file whose content is not hex, and a missing
    // file must each give nullopt rather than an identity.
    std::filesystem::create_directory(f.folder.path / "folder.sdt");
    WriteFileBytes(f.folder.path / "broken.sdx", "not hex at all\r\n");
    EXPECT_EQ(f.Of("missing.sdt"), std::nullopt);
    EXPECT_EQ(f.Of("folder.sdt"), std::nullopt);
    EXPECT_EQ(f.Of("broken.sdx"), std::nullopt);
}

}  // namespace
