// Undo and redo of every kind of change to the document, back to the exact document, and the
// saved point that the caption's " *" follows.
#include <functional>
#include <string>
#include <vector>

#include "editor_fixture.h"

namespace {

class HistoryTest : public EditorTest {
  public:
    // A document with something in every part, saved and loaded, so each change below has
    // something to change and to put back.
    void SetUpRichDocument() {
        MakeSavable(150);
        EnterBpm(8, "200");
        session.ToggleCell(2 * stage::LaneCount + 1);
        session.ToggleCell(9 * stage::LaneCount + 4);
        EnterProperty(PropertyBox::Stage, "夜の歌");
        EnterEnd("40");
    }
};

struct ChangeCase {
    const char* name;
    std::function<void(HistoryTest&)> change;
};

const std::vector<ChangeCase> ChangeCases = {
    {"set a cell", [](HistoryTest& t) { t.session.ToggleCell(5 * stage::LaneCount + 2); }},
    {"clear a cell", [](HistoryTest& t) { t.session.ToggleCell(2 * stage::LaneCount + 1); }},
    {"move a note", [](HistoryTest& t) { t.session.ToggleCell(2 * stage::LaneCount + 3); }},
    {"set a BPM", [](HistoryTest& t) { t.EnterBpm(4, "175"); }},
    {"clear a BPM", [](HistoryTest& t) { t.EnterBpm(8, ""); }},
    {"a property", [](HistoryTest& t) { t.EnterProperty(PropertyBox::Artist, "作曲者"); }},
    {"the level", [](HistoryTest& t) { t.session.SetLevel(7); }},
    {"the end position", [](HistoryTest& t) { t.EnterEnd("12"); }},
    {"insert a row",
     [](HistoryTest& t) {
         t.session.CheckRow(1);
         t.session.InsertRow();
     }},
    {"delete a row",
     [](HistoryTest& t) {
         t.session.CheckRow(2);
         t.session.DeleteRow();
     }},
    {"a key's note", [](HistoryTest& t) { t.session.PutNote(3); }},
    {"a cleared row",
     [](HistoryTest& t) {
         t.session.MoveCursor(CursorMove::Home);
         t.session.MoveCursor(CursorMove::Down);
         t.session.MoveCursor(CursorMove::Down);
         t.session.ClearCursorRow();
     }},
    {"New", [](HistoryTest& t) { t.NewDocument(); }},
};

TEST_F(HistoryTest, EveryKindOfChangeIsUndoneAndRedoneExactly) {
    SetUpRichDocument();
    for (const ChangeCase& c : ChangeCases) {
        SCOPED_TRACE(c.name);
        const EditorDocument before = session.document();
        const std::size_t steps = session.history().undoCount();
        c.change(*this);
        const EditorDocument after = session.document();
        ASSERT_NE(after, before);
        ASSERT_EQ(session.history().undoCount(), steps + 1) << "one change, one step";

        session.Undo();
        EXPECT_EQ(session.document(), before);
        // What the window shows follows the document back.
        EXPECT_EQ(session.view().endText, std::to_string(before.endPosition));
        EXPECT_EQ(session.view().property(PropertyBox::Artist), before.header.artist);
        session.Redo();
        EXPECT_EQ(session.document(), after);
        session.Undo();
        ASSERT_EQ(session.document(), before);
    }
}

TEST_F(HistoryTest, ALoadIsUndoneWithItsFileNameAndRedone) {
    MakeSavable(120);
    session.ToggleCell(0);
    const std::string path = SaveAs("first.sdt");

    // Another stage replaces the chart; the undo brings the edited one back under its name.
    NewDocument();
    MakeSavable(90);
    session.ToggleCell(4);
    const std::string other = SaveAs("second.sdt");
    NewDocument();
    LoadFrom(path);
    const EditorDocument loaded = session.document();
    session.ToggleCell(1);
    LoadFrom(other);
    const EditorDocument second = session.document();
    EXPECT_EQ(session.view().caption, std::string(CaptionPrefix) + "second.sdt");

    session.Undo();
    EXPECT_NE(session.document(), loaded);
    EXPECT_EQ(session.document().lanes[0], 2);
    EXPECT_EQ(session.view().caption, std::string(CaptionPrefix) + "first.sdt *");
    session.Undo();
    EXPECT_EQ(session.document(), loaded);
    // The saved point is the last load's: this is the other file's chart, not saved as such.
    EXPECT_EQ(session.view().caption, std::string(CaptionPrefix) + "first.sdt *");
    session.Redo();
    session.Redo();
    EXPECT_EQ(session.document(), second);
    EXPECT_EQ(session.view().caption, std::string(CaptionPrefix) + "second.sdt");
}

TEST_F(HistoryTest, AThousandStepsGoBackOneByOne) {
    constexpr int Steps = 1000;
    std::vector<EditorDocument> states;
    for (int i = 0; i < Steps; ++i) {
        states.push_back(session.document());
        session.PutNote(i % stage::LaneCount);  // moves down one row each time
    }
    ASSERT_EQ(session.history().undoCount(), static_cast<std::size_t>(Steps));
    for (int i = Steps - 1; i >= 0; --i) {
        session.Undo();
        ASSERT_EQ(session.document(), states[i]) << i;
    }
    session.Undo();  // nothing left: the document stays
    EXPECT_EQ(session.document(), states[0]);
    for (int i = 1; i < Steps; ++i) {
        session.Redo();
        ASSERT_EQ(session.document(), states[i]) << i;
    }
}

// The history is bounded by memory, not by a count: a long session of note keys is kept whole
// and goes back to the very start.
TEST_F(HistoryTest, AHundredThousandKeysAreKeptBackToTheStart) {
    constexpr std::size_t Keys = 100000;
    const EditorDocument start = session.document();
    for (std::size_t i = 0; i < Keys; ++i) {
        if (session.CursorPosition() == LastGridPosition) {
            session.MoveCursor(CursorMove::Home);
        }
        session.PutNote(static_cast<int>(i % stage::LaneCount));
    }
    ASSERT_EQ(session.history().undoCount(), Keys);
    // A key's step takes some tens of bytes.
    EXPECT_LT(session.history().memoryUsed(), Keys * 128);
    const EditorDocument end = session.document();
    while (session.history().undoCount() > 0) {
        session.Undo();
    }
    EXPECT_EQ(session.document(), start);
    EXPECT_EQ(session.history().redoCount(), Keys);
    while (session.history().redoCount() > 0) {
        session.Redo();
    }
    EXPECT_EQ(session.document(), end);
}

// Beyond the bound the oldest steps go, never the newest, and what is kept still goes back
// exactly.
TEST(EditHistoryBoundTest, TheOldestStepsGoBeyondTheBound) {
    // A full chart shifted by one position: every slot differs from the one before.
    const auto chart = [](int shift) {
        EditorDocument document;
        for (int p = 0; p < stage::PositionSlots; ++p) {
            document.lanes[p] = static_cast<std::uint8_t>(1 + (p + shift) % stage::LaneCount);
            document.bpmChange[p] = static_cast<std::int16_t>(100 + (p + shift) % 7);
        }
        return document;
    };
    constexpr std::size_t Bound = 64 * 1024;
    EditHistory history(Bound);
    history.Record(HistoryStep{chart(0), std::nullopt}, chart(1));
    const std::size_t stepBytes = history.memoryUsed();
    ASSERT_GT(stepBytes, Bound / 8);  // large steps, a few fit
    for (int i = 1; i < 40; ++i) {
        history.Record(HistoryStep{chart(i), std::nullopt}, chart(i + 1));
        ASSERT_LE(history.memoryUsed(), Bound);
    }
    const std::size_t kept = history.undoCount();
    EXPECT_EQ(kept, Bound / stepBytes);
    HistoryStep now{chart(40), std::string("/s.sdt")};
    for (std::size_t i = 0; i < kept; ++i) {
        auto back = history.Undo(now);
        ASSERT_TRUE(back.has_value());
        ASSERT_EQ(back->document, chart(39 - static_cast<int>(i)));
        EXPECT_FALSE(back->filePath.has_value());
        now = HistoryStep{back->document, std::string("/s.sdt")};
    }
    EXPECT_FALSE(history.Undo(now).has_value());

    // A single step larger than the whole bound is still kept: the last change can always be
    // undone.
    EditHistory tiny(16);
    tiny.Record(HistoryStep{chart(0), std::nullopt}, chart(1));
    tiny.Record(HistoryStep{chart(1), std::nullopt}, chart(2));
    EXPECT_EQ(tiny.undoCount(), 1u);
    EXPECT_EQ(tiny.Undo(HistoryStep{chart(2), std::nullopt})->document, chart(1));
}

TEST_F(HistoryTest, ANewChangeForgetsWhatCouldBeRedone) {
    session.PutNote(0);
    session.PutNote(1);
    session.Undo();
    session.PutNote(4);
    const EditorDocument now = session.document();
    session.Redo();
    EXPECT_EQ(session.document(), now);
    EXPECT_EQ(session.document().lanes[1], stage::NoNote);
    EXPECT_EQ(session.document().lanes[2], 5);
}

TEST_F(HistoryTest, NothingChangedMakesNoStep) {
    session.SetLevel(1);
    EnterProperty(PropertyBox::Stage, "NewStage");
    EnterBpm(3, "");
    EnterEnd("1999");
    EnterBpm(2, "abc");
    EXPECT_EQ(session.history().undoCount(), 0u);
    EXPECT_FALSE(session.HasUnsavedChanges());
    EXPECT_EQ(session.view().caption, std::string(CaptionPrefix) + "NewData");
}

TEST_F(HistoryTest, TheCaptionMarksUnsavedChangesUntilTheSave) {
    struct Step {
        const char* name;
        std::function<void(HistoryTest&)> act;
        const char* caption;
    };
    const Step steps[] = {
        {"a note", [](HistoryTest& t) { t.session.ToggleCell(0); }, "NewData *"},
        {"undone to the start", [](HistoryTest& t) { t.session.Undo(); }, "NewData"},
        {"redone", [](HistoryTest& t) { t.session.Redo(); }, "NewData *"},
        {"saved",
         [](HistoryTest& t) {
             t.MakeSavable();
             t.SaveAs("song.sdt");
         },
         "song.sdt"},
        {"a level", [](HistoryTest& t) { t.session.SetLevel(4); }, "song.sdt *"},
        {"back to the saved level", [](HistoryTest& t) { t.session.Undo(); }, "song.sdt"},
        {"a cancelled save keeps the mark",
         [](HistoryTest& t) {
             t.session.SetLevel(5);
             t.session.SaveStage(SaveMode::Plain);
         },
         "song.sdt *"},
        {"New", [](HistoryTest& t) { t.NewDocument(); }, "NewData"},
        {"New undone", [](HistoryTest& t) { t.session.Undo(); }, "song.sdt *"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act(*this);
        EXPECT_EQ(session.view().caption, std::string(CaptionPrefix) + step.caption);
        EXPECT_EQ(session.HasUnsavedChanges(), std::string(step.caption).ends_with(" *"));
    }
}

TEST_F(HistoryTest, UndoTakesTheTypedTextInFirst) {
    session.MoveFocus(BpmBox{2});
    session.TypeBpmText(2, "133");
    session.Undo();  // the typed BPM became a step and is the one undone
    EXPECT_EQ(session.document().bpmChange[2], 0);
    session.Redo();
    EXPECT_EQ(session.document().bpmChange[2], 133);
}

}  // namespace
