// The rows' clipboard text: what it writes, the round trip of any rows, and the texts it refuses
// (foreign, damaged, out of range, too long) without reading past their bounds.
#include <gtest/gtest.h>

#include <string>

#include "editor/row_clipboard.h"

using namespace qxe;

namespace {

// Four clips go round the codec: a one-row default, a row holding the largest int16 bpm, three
// rows with only the last one set, and a clip filling every position slot. Each must encode to one
// line within MaxRowClipTextBytes and decode back to equal rows.
TEST(RowClipboardTest, RowsComeBackAsTheyWent) {
    RowClip full(stage::PositionSlots);
    for (std::size_t row = 0; row < full.size(); ++row) {
        // row % (LaneCount + 1) cycles through 0 (no note) and every lane, so each lane value is
        // written at least once.
        full[row].lane = static_cast<std::uint8_t>(row % (stage::LaneCount + 1));
        // Every seventh row gets a bpm near the top of the int16 range (row 0 gives 32767, row 7
        // gives 32760), and every other row keeps 0.
        full[row].bpm = row % 7 == 0 ? static_cast<std::int16_t>(INT16_MAX - row) : 0;
    }
    const RowClip cases[] = {
        RowClip(1),
        RowClip{ClipRow{1, 32767}},
        RowClip{ClipRow{}, ClipRow{}, ClipRow{5, 0}},
        full,
    };
    for (const RowClip& rows : cases) {
        const std::string text = RowClipText(rows);
        EXPECT_LE(text.size(), MaxRowClipTextBytes);
        EXPECT_EQ(text.find('\n'), std::string::npos) << "one line";
        const auto back = ReadRowClipText(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, rows);
        // A text editor's line end and blanks around it change nothing.
        const auto edited = ReadRowClipText("  " + text + "\r\n");
        ASSERT_TRUE(edited);
        EXPECT_EQ(*edited, rows);
    }
    // The format is the tag, the row count, then per row its index with the lane letter and its
    // index with "@bpm". Row 0 with lane 3 and bpm 120 gives "0C 0@120", and the empty second row
    // writes nothing.
    EXPECT_EQ(RowClipText(RowClip{ClipRow{3, 120}, ClipRow{}}), "QXE-ROWS/1 2 0C 0@120");
}

TEST(RowClipboardTest, EntriesMayComeInAnyOrder) {
    // Row 2's bpm comes before its lane B (5), and both come before row 0's lane X (2). Row 1 is
    // named nowhere, so it stays empty.
    const auto rows = ReadRowClipText("QXE-ROWS/1 3 2@90 2B 0X");
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, (RowClip{ClipRow{2, 0}, ClipRow{}, ClipRow{5, 90}}));
}

TEST(RowClipboardTest, RefusesWhatIsNotRowsOfThisVersion) {
    const std::string texts[] = {
        "",
        "   ",
        "melody",
        "qxe-rows/1 1",
        "QXE-ROWS/",
        "QXE-ROWS/1",
        "QXE-ROWS/0 1",
        "QXE-ROWS/2 1",
        "QXE-ROWS/01 1",
        "QXE-ROWS/1 0",
        "QXE-ROWS/1 2002",
        "QXE-ROWS/1 -1",
        "QXE-ROWS/1 +1",
        "QXE-ROWS/1 99999999999999999999999",
        "QXE-ROWS/1 1x",
        "QXE-ROWS/1 3 3Z",
        "QXE-ROWS/1 3 -1Z",
        "QXE-ROWS/1 3 01Z",
        "QXE-ROWS/1 3 Z",
        "QXE-ROWS/1 3 1",
        "QXE-ROWS/1 3 1z",
        "QXE-ROWS/1 3 1ZX",
        "QXE-ROWS/1 3 1Z 1X",
        "QXE-ROWS/1 3 1@0",
        "QXE-ROWS/1 3 1@-5",
        "QXE-ROWS/1 3 1@32768",
        "QXE-ROWS/1 3 1@99999999999",
        "QXE-ROWS/1 3 1@",
        "QXE-ROWS/1 3 1@1 1@2",
        "QXE-ROWS/1 3  1Z",
        "QXE-ROWS/1 3\t1Z",
        "QXE-ROWS/1 3 1Z\n2X",
        std::string("QXE-ROWS/1 3 1Z\0", 16),
        "QXE-ROWS/1 3 " + std::string(100000, '1') + "Z",
        "QXE-ROWS/1 2001" + std::string(MaxRowClipTextBytes, ' '),
    };
    for (const std::string& text : texts) {
        const auto rows = ReadRowClipText(text);
        // Only the first 60 characters are printed, so the 100000-character case keeps the failure
        // output short.
        EXPECT_FALSE(rows) << text.substr(0, 60);
        if (!rows) {
            // The guard keeps a wrongly accepted text from calling error() on a value.
            EXPECT_FALSE(rows.error().empty());
        }
    }
}

}  // namespace
