// Building the plain line, and reading it back with both rule sets.
#include "stage/stage_line.h"

#include <gtest/gtest.h>

#include <string>

#include "stage/stage_text.h"
#include "tests/common/worked_header.h"

namespace stage {
namespace {

// The worked example as a document: end position 19 gives 20 positions, BPM 140 at 0 and 150 at
// 16, and lanes 1 to 5 become Z, X, C, V and B, with 0 as a dash.
StageLineDocument WorkedDocument() {
    StageLineDocument document;
    document.header = WorkedStageHeader;
    document.endPosition = 19;
    document.bpm[0] = 140;
    document.bpm[16] = 150;
    const int lanes[] = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 0, 0, 1, 2, 0, 0, 3, 0, 5, 0};
    for (int p = 0; p < 20; ++p) {
        document.lanes[p] = static_cast<std::uint8_t>(lanes[p]);
    }
    return document;
}

TEST(BuildStageLine, WorkedExample) {
    EXPECT_EQ(BuildStageLine(WorkedDocument()),
              "Night Train,Remix,Techno,NoName,night.mid,nightbg.png,ball.png,140,3,,,0,140,16,"
              "150,Z-X-C-V-B---ZX--C-B-");
}

TEST(BuildStageLine, EmptyTextsGiveCommasInARow) {
    StageLineDocument document = WorkedDocument();
    document.header.subTitle = "";
    document.header.bgFile = "";
    document.header.objFile = "";
    const std::string line = BuildStageLine(document);
    // With the sub title, background and object file empty, nothing is written between their
    // commas, and the game reads the header back equal to the document's.
    EXPECT_EQ(line.substr(0, 31), "Night Train,,Techno,NoName,nigh");
    EXPECT_NE(line.find("night.mid,,,140,3,,,0,140"), std::string::npos) << line;
    const auto read = ReadStageTextForGame(line);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->header, document.header);
}

TEST(BuildStageLine, WritesPairsOnlyForPositiveBpmUpToTheEnd) {
    StageLineDocument document;
    document.header = {"S", "", "G", "A", "m.mid", "", "", "120", 1};
    document.endPosition = 5;
    document.bpm = {};
    document.bpm[0] = 120;
    document.bpm[2] = -4;   // not positive: no pair
    document.bpm[5] = 180;  // exactly at the end: written
    document.bpm[6] = 200;  // after the end: not written
    document.lanes[6] = 3;  // after the end: not written
    document.lanes[1] = 9;  // not a lane: written as no note
    // Positions 0 to 5 give six characters, the lane 9 at position 1 comes out as a dash like an
    // empty slot, and only the pairs 0,120 and 5,180 are written.
    EXPECT_EQ(BuildStageLine(document), "S,,G,A,m.mid,,,120,1,,,0,120,5,180,------");
}

TEST(BuildStageLine, OnePositionAndTheLongestChart) {
    StageLineDocument document = WorkedDocument();
    document.endPosition = 0;
    document.lanes[0] = 0;
    // End position 0 gives a chart of exactly one character, here a dash, after the single BPM
    // pair.
    EXPECT_TRUE(BuildStageLine(document).ends_with(",,,0,140,-"));

    // MaxPosition is the last slot the document holds; the editor reads it back as the end
    // position and keeps its lane.
    document.endPosition = MaxPosition;
    document.lanes[MaxPosition] = 5;
    const std::string line = BuildStageLine(document);
    const auto read = ReadStageTextForEditor(line);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->endPosition, MaxPosition);
    EXPECT_EQ(read->lanes[MaxPosition], 5);
}

TEST(BuildStageLine, EditorReadsBackTheSameDocument) {
    StageLineDocument document = WorkedDocument();
    document.header.stageName = "夜行列車";
    document.header.level = 10;
    document.bpm[19] = 75;
    // A double-byte name, level 10, a pair on the last position and a CR LF ending must all
    // survive; bpm and lanes are compared whole, so no pair or note may appear that the document
    // does not hold.
    const auto read = ReadStageTextForEditor(BuildStageLine(document) + "\r\n");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->header.stageName, "夜行列車");
    EXPECT_EQ(read->header.level, 10);
    EXPECT_EQ(read->endPosition, document.endPosition);
    EXPECT_EQ(read->bpm, document.bpm);
    EXPECT_EQ(read->lanes, document.lanes);
}

}  // namespace
}  // namespace stage
