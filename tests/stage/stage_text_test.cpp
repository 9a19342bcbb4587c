// Reading stage texts with the game's and the editor's rules, and the header read of the scan.
#include "stage/stage_text.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "tests/common/worked_header.h"

namespace stage {
namespace {

// Fields 1 to 8 of the worked example, ending at the comma before the level, so a test can append
// its own level and body.
const std::string Header = "Night Train,Remix,Techno,NoName,night.mid,nightbg.png,ball.png,140,";
const std::string WorkedExample = Header + "3,,,0,140,16,150,Z-X-C-V-B---ZX--C-B-\r\n";
// The worked chart as lanes: Z to B are 1 to 5 and a dash is 0.
const std::vector<int> WorkedLanes = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 0, 0, 1, 2, 0, 0, 3, 0, 5, 0};

// A stage text with level 3, the given body after the two reserved fields, and CR LF.
std::string WithBody(const std::string& body) {
    return Header + "3,,," + body + "\r\n";
}

// Copies the first count lanes into a vector so a whole run compares in one expectation; lanes may
// be any container with begin.
std::vector<int> Lanes(const auto& lanes, int count) {
    return std::vector<int>(lanes.begin(), lanes.begin() + count);
}

TEST(GameStageText, WorkedExampleReadsBackExactly) {
    const auto stage = ReadStageTextForGame(WorkedExample);
    ASSERT_TRUE(stage.ok());
    EXPECT_EQ(stage->header, WorkedStageHeader);
    ASSERT_EQ(stage->bpmChanges.size(), 2u);
    EXPECT_EQ(stage->bpmChanges[0].position, 0);
    EXPECT_EQ(stage->bpmChanges[0].bpm, 140);
    EXPECT_EQ(stage->bpmChanges[1].position, 16);
    EXPECT_EQ(stage->bpmChanges[1].bpm, 150);
    EXPECT_EQ(stage->positionCount, 20);
    EXPECT_EQ(stage->noteCount, 9);
    EXPECT_EQ(Lanes(stage->lanes, 20), WorkedLanes);
    // Every slot after the last position must stay 0, up to PositionSlots.
    for (int p = 20; p < PositionSlots; ++p) {
        ASSERT_EQ(stage->lanes[p], 0) << p;
    }
}

TEST(EditorStageText, WorkedExampleReadsBackExactly) {
    const auto stage = ReadStageTextForEditor(WorkedExample);
    ASSERT_TRUE(stage.ok());
    EXPECT_EQ(stage->header, WorkedStageHeader);
    EXPECT_EQ(stage->endPosition, 19);
    EXPECT_EQ(Lanes(stage->lanes, 20), WorkedLanes);
    // The editor holds a BPM per position instead of a list of changes; each slot but 0 and 16
    // must be 0.
    for (int p = 0; p < PositionSlots; ++p) {
        ASSERT_EQ(stage->bpm[p], p == 0 ? 140 : p == 16 ? 150 : 0) << p;
    }
}

TEST(StageText, NoteCharactersMapToLanes) {
    struct Case {
        std::string notes;
        std::vector<int> lanes;
    };
    const Case cases[] = {
        {"zxcvb", {1, 2, 3, 4, 5}},
        {"ZxCvB", {1, 2, 3, 4, 5}},
        // Blanks inside, digits, other letters and double-byte characters hold no note but
        // take a position each (a double-byte character is one position, not two).
        {"Z 9a-ｚ電B", {1, 0, 0, 0, 0, 0, 0, 5}},
        {"-", {0}},
    };
    for (const Case& c : cases) {
        // The pair 0,120 comes first in every case, so only the note string changes between cases.
        const auto game = ReadStageTextForGame(WithBody("0,120," + c.notes));
        ASSERT_TRUE(game.ok()) << c.notes;
        const int count = static_cast<int>(c.lanes.size());
        EXPECT_EQ(game->positionCount, count) << c.notes;
        EXPECT_EQ(Lanes(game->lanes, count), c.lanes) << c.notes;
        int notes = 0;
        for (const int lane : c.lanes) {
            notes += lane != 0;
        }
        EXPECT_EQ(game->noteCount, notes) << c.notes;

        const auto editor = ReadStageTextForEditor(WithBody("0,120," + c.notes));
        ASSERT_TRUE(editor.ok()) << c.notes;
        // endPosition is the index of the last position, one less than the count the game reports.
        EXPECT_EQ(editor->endPosition, count - 1);
        EXPECT_EQ(Lanes(editor->lanes, count), c.lanes) << c.notes;
    }
}

TEST(StageText, EmptyTextsReadBackEmpty) {
    const std::string text = "Night Train,,Techno,NoName,night.mid,,,140,3,,,0,140,Z\r\n";
    const auto stage = ReadStageTextForGame(text);
    ASSERT_TRUE(stage.ok());
    EXPECT_EQ(stage->header, (StageHeader{.stageName = "Night Train",
                                          .subTitle = "",
                                          .genre = "Techno",
                                          .artist = "NoName",
                                          .musicFile = "night.mid",
                                          .bgFile = "",
                                          .objFile = "",
                                          .titleBpm = "140",
                                          .level = 3}));
}

TEST(StageText, SeveralNoteStringsContinueAndPairsAreAbsolute) {
    // Pairs and note strings in any order; an empty field adds no position.
    const std::string text = WithBody("ZX,0,100,,CV,3,200,B,");
    const auto game = ReadStageTextForGame(text);
    ASSERT_TRUE(game.ok());
    EXPECT_EQ(game->positionCount, 5);
    EXPECT_EQ(Lanes(game->lanes, 5), (std::vector<int>{1, 2, 3, 4, 5}));
    ASSERT_EQ(game->bpmChanges.size(), 2u);
    EXPECT_EQ(game->bpmChanges[1].position, 3);

    const auto editor = ReadStageTextForEditor(text);
    ASSERT_TRUE(editor.ok());
    EXPECT_EQ(editor->endPosition, 4);
    EXPECT_EQ(editor->bpm[0], 100);
    EXPECT_EQ(editor->bpm[3], 200);
}

TEST(StageText, NoPositionAtAll) {
    // The text ends after the two reserved fields with no pair and no notes: the game counts zero
    // positions and the editor shows it as end position -1.
    const auto game = ReadStageTextForGame(Header + "3,,\r\n");
    ASSERT_TRUE(game.ok());
    EXPECT_EQ(game->positionCount, 0);
    const auto editor = ReadStageTextForEditor(Header + "3,,\r\n");
    ASSERT_TRUE(editor.ok());
    EXPECT_EQ(editor->endPosition, -1);
}

TEST(StageText, QuotedFieldsAndLineEnds) {
    // Quotes let a field hold a comma, blanks around a field are skipped, text after a closing
    // quote is dropped, and a lone LF or a CR LF separates fields as a comma does.
    const std::string text =
        "\"Night, Train\"  ,  \"Remix\"x,Techno\nNoName,night.mid,,,140,3,,,0,140\r\nZX\r\n";
    const auto stage = ReadStageTextForGame(text);
    ASSERT_TRUE(stage.ok());
    EXPECT_EQ(stage->header.stageName, "Night, Train");
    EXPECT_EQ(stage->header.subTitle, "Remix");
    EXPECT_EQ(stage->header.artist, "NoName");
    EXPECT_EQ(stage->header.level, 3);
    EXPECT_EQ(stage->positionCount, 2);
    EXPECT_EQ(stage->noteCount, 2);
}

TEST(StageText, NumericFieldForms) {
    struct Case {
        std::string field;
        bool numeric;
    };
    // A numeric field is an optional sign and ASCII digits, with trailing blanks allowed; an empty
    // field, a sign alone, decimals, exponents, "&H" forms, full-width digits and inner blanks are
    // not numeric.
    const Case cases[] = {
        {"0", true},    {"16", true},    {"007", true},   {"+5", true},   {"-5", true},
        {"12  ", true}, {"", false},     {"-", false},    {"+", false},   {"1.5", false},
        {"1e3", false}, {"&H10", false}, {"１２", false}, {"1 2", false}, {"Z-X", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNumericField(c.field), c.numeric) << '"' << c.field << '"';
    }
}

TEST(StageText, BpmTakesItsLeadingNumber) {
    struct Case {
        std::string bpm;
        int value;
    };
    // The BPM is its leading integer: a fraction or trailing letters are dropped, a field with no
    // leading digits gives 0, and 32767 is still accepted.
    const Case cases[] = {{"150", 150}, {"150.9", 150}, {"150abc", 150}, {"abc", 0},
                          {"", 0},      {"-20", -20},   {"32767", 32767}};
    for (const Case& c : cases) {
        const auto stage = ReadStageTextForGame(WithBody("0," + c.bpm + ",Z"));
        ASSERT_TRUE(stage.ok()) << c.bpm;
        ASSERT_EQ(stage->bpmChanges.size(), 1u);
        EXPECT_EQ(stage->bpmChanges[0].bpm, c.value) << c.bpm;
        EXPECT_EQ(stage->positionCount, 1) << c.bpm;
    }
}

// One expected failure: a name for the messages, the text, the reason and the field where reading
// stopped, counted from 1.
struct FailureCase {
    const char* name;
    std::string text;
    StageReadError reason;
    int field;
};

// Each case must fail with its reason, at its field.
void ExpectFailures(const auto& read, std::span<const FailureCase> cases) {
    for (const FailureCase& c : cases) {
        // read is passed as a function, so the same helper checks both ReadStageTextForGame and
        // ReadStageTextForEditor.
        const auto stage = read(c.text);
        ASSERT_FALSE(stage.ok()) << c.name;
        EXPECT_EQ(stage.error().reason, c.reason) << c.name;
        EXPECT_EQ(stage.error().field, c.field) << c.name;
    }
}

TEST(GameStageText, ReadFailures) {
    // The level is field 9, fields 10 and 11 are reserved, and the first pair's position and BPM
    // are fields 12 and 13; numbers past 32767 or below -32768 are out of range, and a position
    // that ends the text fails at the field its BPM should fill.
    const FailureCase cases[] = {
        {"empty text", "", StageReadError::TextEnded, 1},
        {"five fields", "a,b,c,d,e\r\n", StageReadError::TextEnded, 6},
        {"ends before the reserved fields", Header + "3\r\n", StageReadError::TextEnded, 10},
        {"empty level", Header + ",,,0,140,Z\r\n", StageReadError::LevelEmpty, 9},
        {"level not a number", Header + "x,,,Z\r\n", StageReadError::LevelNotNumeric, 9},
        {"fractional level", Header + "2.5,,,Z\r\n", StageReadError::LevelNotNumeric, 9},
        {"level too big", Header + "32768,,,Z\r\n", StageReadError::NumberOutOfRange, 9},
        {"position too big", WithBody("0,140,40000,150,Z"), StageReadError::NumberOutOfRange, 14},
        {"BPM too small", WithBody("0,-32769,Z"), StageReadError::NumberOutOfRange, 13},
        {"pair without BPM", WithBody("Z,16"), StageReadError::PairWithoutBpm, 14},
    };
    ExpectFailures(ReadStageTextForGame, cases);
}

TEST(GameStageText, AcceptsAnyPairPositionAndKeepsFileOrder) {
    // The game accepts any position in a pair, negative or past the chart, and keeps the pairs in
    // file order without sorting them.
    const auto stage = ReadStageTextForGame(WithBody("16,150,-3,90,0,140,3000,200,Z"));
    ASSERT_TRUE(stage.ok());
    ASSERT_EQ(stage->bpmChanges.size(), 4u);
    EXPECT_EQ(stage->bpmChanges[0].position, 16);
    EXPECT_EQ(stage->bpmChanges[1].position, -3);
    EXPECT_EQ(stage->bpmChanges[2].position, 0);
    EXPECT_EQ(stage->bpmChanges[3].position, 3000);
}

TEST(GameStageText, KeepsTheFirst2001PairsAndStillReadsTheNotes) {
    std::string body;
    // 2005 pairs are written, with positions starting again at 0 after 1999, so the pair at index
    // 2000 is position 0 with BPM 100 + 2000 = 2100; the pairs past MaxBpmChanges are dropped
    // without failing, and the notes after them still count.
    for (int k = 0; k < 2005; ++k) {
        body += std::to_string(k % 2000) + "," + std::to_string(100 + k) + ",";
    }
    const auto stage = ReadStageTextForGame(WithBody(body + "ZXC"));
    ASSERT_TRUE(stage.ok());
    ASSERT_EQ(stage->bpmChanges.size(), static_cast<std::size_t>(MaxBpmChanges));
    EXPECT_EQ(stage->bpmChanges[2000].position, 0);
    EXPECT_EQ(stage->bpmChanges[2000].bpm, 2100);
    EXPECT_EQ(stage->positionCount, 3);
    EXPECT_EQ(stage->noteCount, 3);
}

TEST(StageText, ChartOf2001PositionsLoadsAnd2002Fails) {
    // 2000 dashes and a B make 2001 positions, indices 0 to 2000, which both readers accept.
    const std::string full = std::string(2000, '-') + "B";
    const auto game = ReadStageTextForGame(WithBody("0,140," + full));
    ASSERT_TRUE(game.ok());
    EXPECT_EQ(game->positionCount, 2001);
    EXPECT_EQ(game->lanes[2000], 5);
    EXPECT_EQ(game->noteCount, 1);
    const auto editor = ReadStageTextForEditor(WithBody("0,140," + full));
    ASSERT_TRUE(editor.ok());
    EXPECT_EQ(editor->endPosition, 2000);

    // One more position, also when it comes in a second note string.
    for (const std::string& body : {"0,140," + full + "-", "0,140," + full + ",Z"}) {
        // Both readers refuse a 2002nd position, whether it extends the same note string or starts
        // another one.
        const auto tooLongGame = ReadStageTextForGame(WithBody(body));
        ASSERT_FALSE(tooLongGame.ok());
        EXPECT_EQ(tooLongGame.error().reason, StageReadError::ChartTooLong);
        const auto tooLongEditor = ReadStageTextForEditor(WithBody(body));
        ASSERT_FALSE(tooLongEditor.ok());
        EXPECT_EQ(tooLongEditor.error().reason, StageReadError::ChartTooLong);
    }
}

TEST(EditorStageText, LaterPairReplacesAndEmptyLevelIsOne) {
    // The level field is empty, which the editor reads as 1 where the game fails with LevelEmpty;
    // a later pair for the same position replaces the earlier one, so position 0 ends at 155 and
    // position 5 at 0.
    const auto stage = ReadStageTextForEditor(Header + ",,,0,140,5,90,0,155,5,0,Z\r\n");
    ASSERT_TRUE(stage.ok());
    EXPECT_EQ(stage->header.level, 1);
    EXPECT_EQ(stage->bpm[0], 155);
    EXPECT_EQ(stage->bpm[5], 0);
}

TEST(EditorStageText, ReadFailures) {
    // The editor is stricter on positions than the game: one below 0 or above 2000 fails with
    // PositionOutOfRange, and 99999 is out of range for a BPM.
    const FailureCase cases[] = {
        {"level not a number", Header + "x,,,Z\r\n", StageReadError::LevelNotNumeric, 9},
        {"position below 0", WithBody("-1,140,Z"), StageReadError::PositionOutOfRange, 12},
        {"position above 2000", WithBody("0,140,2001,150,Z"), StageReadError::PositionOutOfRange,
         14},
        {"BPM out of range", WithBody("0,99999,Z"), StageReadError::NumberOutOfRange, 13},
        {"pair without BPM", WithBody("0"), StageReadError::PairWithoutBpm, 13},
        {"too few fields", "NewStage,,Pop\r\n", StageReadError::TextEnded, 4},
    };
    ExpectFailures(ReadStageTextForEditor, cases);
}

TEST(StageHeaderRead, ReadsFieldsOneToNineOnly) {
    // Nothing after the level is read, so a broken body does not matter to the scan.
    const auto read = ReadStageHeaderFields(Header + "7,,,0,99999999,ZZZ");
    ASSERT_TRUE(read.ok);
    // fieldsRead counts the nine header fields, whatever the body after them holds.
    EXPECT_EQ(read.fieldsRead, 9);
    EXPECT_EQ(read.header.stageName, "Night Train");
    EXPECT_EQ(read.header.titleBpm, "140");
    EXPECT_EQ(read.header.level, 7);
}

TEST(StageHeaderRead, KeepsTheFieldsReadBeforeAFailure) {
    const auto fiveFields = ReadStageHeaderFields("Song,Sub,Pop,Me,song.mid\r\n");
    ASSERT_FALSE(fiveFields.ok);
    EXPECT_EQ(fiveFields.failure.reason, StageReadError::TextEnded);
    EXPECT_EQ(fiveFields.failure.field, 6);
    EXPECT_EQ(fiveFields.fieldsRead, 5);
    EXPECT_EQ(fiveFields.header.stageName, "Song");
    EXPECT_EQ(fiveFields.header.musicFile, "song.mid");
    EXPECT_EQ(fiveFields.header.bgFile, "");
    // Fields that were never reached keep their defaults: empty text, and level 0.
    EXPECT_EQ(fiveFields.header.level, 0);

    const auto badLevel = ReadStageHeaderFields(Header + "high,,,Z");
    ASSERT_FALSE(badLevel.ok);
    EXPECT_EQ(badLevel.failure.reason, StageReadError::LevelNotNumeric);
    // The failing level is not counted, so fieldsRead stays at 8 and the level keeps 0.
    EXPECT_EQ(badLevel.fieldsRead, 8);
    EXPECT_EQ(badLevel.header.titleBpm, "140");
    EXPECT_EQ(badLevel.header.level, 0);

    // A scrambled line read as plain text is one field: the name, then the text ends.
    const auto hexLine = ReadStageHeaderFields("59325767AAF0665C\r\n");
    ASSERT_FALSE(hexLine.ok);
    EXPECT_EQ(hexLine.fieldsRead, 1);
    EXPECT_EQ(hexLine.header.stageName, "59325767AAF0665C");
}

}  // namespace
}  // namespace stage
