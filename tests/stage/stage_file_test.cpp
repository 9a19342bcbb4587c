// Stage files as bytes: the form by name, the scrambled form decoded in memory, missing files.
#include "stage/stage_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "stage/cp932.h"
#include "stage/scramble.h"
#include "stage/stage_text.h"
#include "tests/common/temp_folder.h"

namespace stage {
namespace {

// The same line is written plain with CR LF and scrambled without it; the tests below expect the
// plain read to keep the CR LF and the scrambled read to give the line alone.
const std::string Line = "夜行列車,Remix,Techno,NoName,night.mid,,,140,3,,,0,140,Z-X";

// Only the ending decides: ".sdx" in any letter case is scrambled, even as a whole name, while a
// later suffix such as ".bak" or the letters without their dot leave the file plain.
TEST(StageFileForm, ScrambledByItsEndingInAnyCase) {
    EXPECT_EQ(StageFileFormOf("song.sdx"), StageFileForm::Scrambled);
    EXPECT_EQ(StageFileFormOf("SONG.SDX"), StageFileForm::Scrambled);
    EXPECT_EQ(StageFileFormOf("a.SdX"), StageFileForm::Scrambled);
    EXPECT_EQ(StageFileFormOf(".sdx"), StageFileForm::Scrambled);
    EXPECT_EQ(StageFileFormOf("song.sdt"), StageFileForm::Plain);
    EXPECT_EQ(StageFileFormOf("song.sdx.bak"), StageFileForm::Plain);
    EXPECT_EQ(StageFileFormOf("sdx"), StageFileForm::Plain);
}

TEST(DecodeStageFileBytes, BothFormsGiveTheSameText) {
    const std::string plainBytes = EncodeCp932(Line + "\r\n").value();
    // R is fixed at 42 so the bytes are the same on every run; the CR LF after the hex digits does
    // not reach the decoded text, as the expected value shows.
    const std::string hex = ScrambleStageBytes(EncodeCp932(Line).value(), 42) + "\r\n";
    const auto plain = DecodeStageFileBytes(plainBytes, StageFileForm::Plain);
    const auto scrambled = DecodeStageFileBytes(hex, StageFileForm::Scrambled);
    ASSERT_TRUE(plain.ok());
    ASSERT_TRUE(scrambled.ok());
    EXPECT_EQ(*plain, Line + "\r\n");
    EXPECT_EQ(*scrambled, Line);
}

TEST(DecodeStageFileBytes, ScrambledFailures) {
    std::string changed = ScrambleStageBytes("abc", 42);
    // Digits 0 and 1 hold R, so digit 3 is the second digit of the first data pair; changing it
    // makes the check byte disagree, and the decode must report CheckFailed instead of returning
    // altered text.
    changed[3] = changed[3] == '0' ? '1' : '0';
    struct Case {
        std::string bytes;
        StageFileError error;
    };
    // An empty file, a plain line and a changed pair all fail the check, while two hex digits
    // alone unscramble to an empty line, which the file decode then refuses as EmptyText, with or
    // without a CR LF.
    const Case cases[] = {
        {changed + "\r\n", StageFileError::CheckFailed},
        {"", StageFileError::CheckFailed},
        {"Night Train,Remix\r\n", StageFileError::CheckFailed},
        {"00\r\n", StageFileError::EmptyText},
        {"7F", StageFileError::EmptyText},
    };
    for (const Case& c : cases) {
        const auto text = DecodeStageFileBytes(c.bytes, StageFileForm::Scrambled);
        ASSERT_FALSE(text.ok()) << c.bytes;
        EXPECT_EQ(text.error(), c.error) << c.bytes;
    }
}

TEST(DecodeStageFileBytes, ScrambledNoteStringCountsOnePositionForEveryLeadBytePair) {
    // Z, the pair 81 2D, Z, the pair A0 "Z", B: five positions, notes on lanes 1, -, 1, -, 5.
    const std::string line = "N,,G,A,m.mid,,,140,3,,,0,140,Z\x81\x2DZ\xA0ZB";
    // The line is scrambled with R 99, decoded in memory and then read with the game's rules, so
    // the pair counting is that of the scrambled path.
    const auto text = DecodeStageFileBytes(ScrambleStageBytes(line, 99), StageFileForm::Scrambled);
    ASSERT_TRUE(text.ok());
    const auto stage = ReadStageTextForGame(*text);
    ASSERT_TRUE(stage.ok());
    // Seven note bytes give five positions, because each of the two pairs takes a single position,
    // and the byte that completes a pair holds no note.
    EXPECT_EQ(stage->positionCount, 5);
    EXPECT_EQ(stage->noteCount, 3);
    const std::uint8_t lanes[] = {1, 0, 1, 0, 5};
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(stage->lanes[static_cast<std::size_t>(p)], lanes[p]) << "position " << p;
    }
    // The plain form keeps its own reading of the same bytes.
    const auto plain = DecodeStageFileBytes(line, StageFileForm::Plain);
    ASSERT_TRUE(plain.ok());
    // The same raw bytes read in the plain form give a different position count; the test asserts
    // only that they differ.
    EXPECT_NE(ReadStageTextForGame(*plain).value().positionCount, 5);
}

// Each test gets a fresh temporary folder; SetUp stops the test at once when the folder could not
// be made, which shows as an empty path.
class StageFileOnDisk : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }

    // The stream is a temporary, so the file is flushed and closed before the path is returned;
    // binary mode keeps CR LF as written.
    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
        return folder_ / name;
    }

    TempFolder temp_;
    // A reference into temp_, so it must stay declared after temp_, which is initialized first and
    // owns the path.
    const std::filesystem::path& folder_ = temp_.path;
};

TEST_F(StageFileOnDisk, ReadsBothFormsWithoutLeavingFilesBehind) {
    const auto sdt = Write("night.sdt", EncodeCp932(Line + "\r\n").value());
    const auto sdx = Write("night.SDX", ScrambleStageBytes(EncodeCp932(Line).value(), 7) + "\r\n");
    EXPECT_EQ(ReadStageFile(sdt).value(), Line + "\r\n");
    EXPECT_EQ(ReadStageFile(sdx).value(), Line);
    // Counting the entries checks that neither read, the scrambled decode included, left any extra
    // file in the folder.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) {
        ++files;
    }
    EXPECT_EQ(files, 2);
}

TEST_F(StageFileOnDisk, MissingFileOrFolderCannotBeOpened) {
    EXPECT_EQ(ReadStageFile(folder_ / "missing.sdt").error(), StageFileError::CannotOpen);
    // A folder is refused as CannotOpen, the same as a missing file.
    EXPECT_EQ(ReadStageFile(folder_).error(), StageFileError::CannotOpen);
}

// The scan's read decodes a plain file only up to its field 9: the header it reads is the one the
// whole file gives, whatever the fields hold (quotes, line ends, bytes that start a pair before a
// separator, too few fields) and however the header read ends.
TEST_F(StageFileOnDisk, HeaderReadGivesTheHeaderOfTheWholeRead) {
    // The cases cover a full line, quoted fields with an embedded line end, bytes that start a
    // pair just before a separator or a line end, texts ending at field 8 or 9, an empty level, an
    // empty text and a single lead byte.
    const std::string lines[] = {
        EncodeCp932(Line + "\r\n").value(),
        EncodeCp932("\"夜,行\",\"a\r\nb\"x,G,A,m.mid,,,\"1,2\",  7  ,,,0,140,Z").value(),
        "N\x82,\x81\r\nG\x82\xA0,A,m\xFF.mid,b,o,140,3\x82,,,Z",
        "N,S,G,A,m.mid,b,o,140,\x82\r\n,,0,140,ZX",
        "N,S,G,A,m.mid,b,o,140",
        "N,S,G,A,m.mid,b,o,140,3",
        "N,S,G,A,m.mid,b,o,140,,,,Z",
        "",
        "\x82",
    };
    for (const std::string& bytes : lines) {
        const auto path = Write("stage.sdt", bytes);
        const auto header = ReadStageFileHeader(path);
        ASSERT_TRUE(header.ok());
        const StageHeaderRead fromHeader = ReadStageHeaderFields(*header);
        const StageHeaderRead fromWhole = ReadStageHeaderFields(ReadStageFile(path).value());
        EXPECT_EQ(fromHeader.header, fromWhole.header) << bytes;
        EXPECT_EQ(fromHeader.fieldsRead, fromWhole.fieldsRead) << bytes;
        EXPECT_EQ(fromHeader.ok, fromWhole.ok) << bytes;
        EXPECT_EQ(fromHeader.failure.reason, fromWhole.failure.reason) << bytes;
        EXPECT_EQ(fromHeader.failure.field, fromWhole.failure.field) << bytes;
        // The header must also be a prefix of the whole read, so the short read stops early but
        // never decodes the shared bytes differently.
        EXPECT_TRUE(ReadStageFile(path).value().starts_with(*header)) << bytes;
    }
    // The chart after the header is left undecoded; the scrambled form is read whole.
    const auto sdt = Write("night.sdt", EncodeCp932(Line + "\r\n").value());
    // The plain header ends at the comma that closes field 9, the level 3, and nothing of the
    // chart after it is included.
    EXPECT_EQ(ReadStageFileHeader(sdt).value(), "夜行列車,Remix,Techno,NoName,night.mid,,,140,3,");
    const auto sdx = Write("night.sdx", ScrambleStageBytes(EncodeCp932(Line).value(), 7));
    // A scrambled file has no partial read: the header read returns the whole line, and "00" fails
    // with EmptyText as the whole-file decode does.
    EXPECT_EQ(ReadStageFileHeader(sdx).value(), Line);
    EXPECT_EQ(ReadStageFileHeader(Write("bad.sdx", "00")).error(), StageFileError::EmptyText);
    EXPECT_EQ(ReadStageFileHeader(folder_).error(), StageFileError::CannotOpen);
}

}  // namespace
}  // namespace stage
