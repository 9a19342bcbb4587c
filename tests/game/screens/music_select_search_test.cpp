// The select screen's search line, orders and jumps, driven by keys and typed text on the
// simulated platform.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/records/stage_identity.h"
#include "game/screens/library_order.h"
#include "game/screens/loading_screen.h"
#include "game/screens/music_select.h"
#include "game/screens/select_preview.h"
#include "game/screens/select_search.h"
#include "tests/game/library_fixture.h"
#include "tests/game/records_fixture.h"

namespace {

// One stage's header fields. LineOf puts them in the first four fields of a stage line and puts
// the level in the ninth, so searches and orders can be driven by them.
struct Header {
    std::string title;
    std::string sub;
    std::string genre;
    std::string artist;
    int level = 1;
};

// Every stage shares the music m.mid and tempo 150, so only the header fields and the level tell
// stages apart. StageIdentityOfText of this same line ties records to a stage in the best-rank
// test.
std::string LineOf(const Header& h) {
    return h.title + "," + h.sub + "," + h.genre + "," + h.artist + ",m.mid,,,150," +
           std::to_string(h.level) + ",,,0,150,Z-X";
}

// Stages in file name order a.sdt, b.sdt, ...; keys and typed text are scripted by the turn
// whose frame they follow (turns counted from 1 by the frames that show the panel).
struct SearchGame : LibraryGame {
    // A scripted input for one turn: a key held for length ms from the frame's tick, some typed
    // text, or both.
    struct Step {
        int turn = 0;
        int key = 0;  // 0: none
        std::uint32_t length = 0;
        std::string typed;
    };
    std::vector<Step> script;
    // Counts the frames so far that showed the panel; tests read it to check how many turns the
    // screen ran.
    int turns = 0;

    explicit SearchGame(const std::vector<Header>& headers) {
        // File names a.sdt, b.sdt, … follow the header order, so file order is the vector's order.
        char name = 'a';
        for (const Header& h : headers) {
            WritePlain(std::string(1, name++) + ".sdt", LineOf(h));
        }
        ScanStageFolder(session);
        // Drops texts printed while scanning, so Printed and the order test see only what the
        // select screen prints.
        platform.ClearTexts();
        platform.SetFrameObserver([this](const SimFrame& frame) {
            // Only a presented frame with white at (20, 50) counts as a turn showing the panel;
            // other frames neither count nor fire steps.
            if (frame.cause != FrameCause::Present || frame.image.At(20, 50) != White) {
                return;
            }
            ++turns;
            // Several steps may share a turn, as a key press and typed text do in the lane-key
            // test. Each step fires once, since turns only grows.
            for (const Step& step : script) {
                if (step.turn != turns) {
                    continue;
                }
                if (step.key != 0) {
                    platform.PressKey(step.key, frame.tick, frame.tick + step.length);
                }
                if (!step.typed.empty()) {
                    platform.TypeText(step.typed, frame.tick);
                }
            }
        });
    }
    // Down for 10 ms after the turn's frame: that turn sees it, the next does not.
    void Press(int key, int turn, std::uint32_t length = 10) {
        // With the default 10 ms the press covers only its own turn. Longer lengths such as 300
        // keep the key down over later turns, which tests use to show that a held key acts once.
        script.push_back({turn, key, length, {}});
    }
    void Type(const std::string& text, int turn) { script.push_back({turn, 0, 0, text}); }
    // Resets only the script, the turn count and the captured texts. The session's selection,
    // order and records stay, so the next RunMusicSelect continues where the last one stopped; the
    // order and preview tests rely on this.
    void Restart() {
        script.clear();
        turns = 0;
        platform.ClearTexts();
    }
    // Stage names in the library's current order, as the last sort left it.
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const LibraryEntry& e : session.library.entries) {
            titles.push_back(e.header.stageName);
        }
        return titles;
    }
    // entries.at throws std::out_of_range when the selection is past the end, so this is not
    // called on the empty library.
    std::string Selected() const {
        return session.library.entries.at(session.library.selected).header.stageName;
    }
    // Counts only a window text printed at (4, 2) that equals the whole string, the place where
    // the search line is expected.
    bool Printed(const std::string& text) const {
        for (const SimText& t : platform.Texts()) {
            if (t.onWindow && t.x == 4 && t.y == 2 && t.text == text) {
                return true;
            }
        }
        return false;
    }
};

// Full-width and Japanese text in titles, subtitles and artists lets the tests check matching and
// sorting across them.
const std::vector<Header> Library = {
    {"Alpha", "First", "Techno", "Nobody", 5},
    {"Night ＭＰ３ Mix", "Second", "Trance", "Zeta Band", 2},
    {"zulu", "Third", "Pop", "Ａｒｔｉｓｔ", 9},
    {"Beta", "夜の電車", "House", "Alpha Crew", 2},
};

// Slash opens the line at turn 1. Typed text at turns 3 and 5 grows the query to mp3, each step
// shown with a trailing underscore, and the test expects it to match the full-width title. Enter
// at turn 7 keeps that match, and Z held at turn 12, the last turn, decides.
TEST(MusicSelectSearch, SlashTypedTextAndEnterKeepTheFirstMatchAndZPlaysIt) {
    SearchGame g(Library);
    g.Press(Vk::Slash, 1);
    g.Type("m", 3);
    g.Type("p3", 5);
    g.Press(Vk::Enter, 7);
    g.Press('Z', 12, 300);
    RunMusicSelect(g.session);
    EXPECT_EQ(g.Selected(), "Night ＭＰ３ Mix");
    EXPECT_TRUE(g.Printed("SEARCH:m_"));
    EXPECT_TRUE(g.Printed("SEARCH:mp3_"));
    EXPECT_EQ(g.turns, 12);
}

// F3 opens the line as Slash does; the typed full-width letter is shown as it was typed.
TEST(MusicSelectSearch, LaneKeysTypeWhileTheLineIsOpen) {
    SearchGame g(Library);
    g.Press(Vk::F3, 1);
    // Z, the decide key, and C, the step key, are letters of the query here.
    g.Press('Z', 3, 100);
    g.Type("z", 3);
    g.Press('C', 8, 100);
    g.Type("ｃ", 8);  // a full-width letter, as an input method may give
    g.Press(Vk::Enter, 14);
    g.Press('Z', 20, 300);
    RunMusicSelect(g.session);
    // "zc" is in no stage: the stage shown before stayed.
    EXPECT_EQ(g.Selected(), "Alpha");
    EXPECT_TRUE(g.Printed("SEARCH:zｃ_"));
    EXPECT_EQ(g.turns, 20);
}

// Each case starts on zulu (selected 2), with the line opened at turn 1 and text typed from turn 3
// on.
TEST(MusicSelectSearch, EscapeGoesBackAndBackspaceErases) {
    struct Case {
        std::vector<std::string> typed;
        int backspaces;
        int closeKey;
        std::string selected;
    };
    const Case cases[] = {
        {{"電車"}, 0, Vk::Escape, "zulu"},                 // back to the stage shown before
        {{"電車"}, 0, Vk::Enter, "Beta"},                  // a subtitle matches
        {{"artist"}, 0, Vk::Enter, "zulu"},                // a full-width artist matches
        {{"alpha c"}, 0, Vk::Enter, "Beta"},               // the artist "Alpha Crew"
        {{"alpha c"}, 1, Vk::Enter, "Beta"},               // "alpha ": still only that one
        {{"alpha c"}, 2, Vk::Enter, "Alpha"},              // "alpha": the first in the list
        {{"tra", "n"}, 0, Vk::Enter, "Night ＭＰ３ Mix"},  // the genre
    };
    for (const Case& c : cases) {
        SearchGame g(Library);
        g.session.library.selected = 2;
        g.Press(Vk::Slash, 1);
        int turn = 3;
        for (const std::string& text : c.typed) {
            g.Type(text, turn++);
        }
        // Backspaces start on the turn after the last typed text and sit three turns apart, so
        // each press ends before the next begins.
        for (int n = 0; n < c.backspaces; ++n) {
            g.Press(Vk::Backspace, turn, 40);  // down over turns: one character only
            turn += 3;
        }
        // Z comes four turns after the close key, so it is read on the list rather than typed into
        // the line as a letter.
        g.Press(c.closeKey, turn + 1);
        g.Press('Z', turn + 5, 300);
        RunMusicSelect(g.session);
        EXPECT_EQ(g.Selected(), c.selected) << c.typed.front() << " " << c.backspaces;
    }
}

// TypeInto drops escape, tab and delete, stops at MaxSearchBytes and never keeps part of a
// multi-byte character. EraseLastCharacter removes one whole UTF-8 character. LastCharacters
// counts characters, not bytes.
TEST(MusicSelectSearch, TypedTextIsBoundedAndControlsAreDropped) {
    std::string query;
    TypeInto(query, "a\x1b\tb\x7f");
    EXPECT_EQ(query, "ab");
    TypeInto(query, std::string(300, 'x'));
    EXPECT_EQ(query.size(), MaxSearchBytes);
    std::string wide(MaxSearchBytes - 1, 'x');
    TypeInto(wide, "電");  // three bytes do not fit: none of them is kept
    EXPECT_EQ(wide.size(), MaxSearchBytes - 1);
    std::string erased = "a電";
    EraseLastCharacter(erased);
    EXPECT_EQ(erased, "a");
    // The second erase empties the string; the third, on an empty string, leaves it empty.
    EraseLastCharacter(erased);
    EraseLastCharacter(erased);
    EXPECT_EQ(erased, "");
    EXPECT_EQ(LastCharacters("ab電車", 2), "電車");
    EXPECT_EQ(LastCharacters("ab", 5), "ab");
}

// One press of S per run steps the order once. The session keeps the order between runs, so five
// runs walk through TITLE, LEVEL, ARTIST, BEST and FILE, with Beta kept selected after every
// re-sort.
TEST(MusicSelectOrder, SCyclesTheOrdersKeepingTheStageShown) {
    SearchGame g(Library);
    g.session.library.selected = 3;  // Beta
    struct OrderStep {
        std::string said;
        std::vector<std::string> titles;
    };
    // In LEVEL the two level-2 stages keep file order (Night from b.sdt before Beta from d.sdt);
    // in ARTIST the full-width artist sorts between Alpha Crew and Nobody.
    const OrderStep steps[] = {
        {"SORT:TITLE", {"Alpha", "Beta", "Night ＭＰ３ Mix", "zulu"}},
        {"SORT:LEVEL", {"Night ＭＰ３ Mix", "Beta", "Alpha", "zulu"}},
        {"SORT:ARTIST", {"Beta", "zulu", "Alpha", "Night ＭＰ３ Mix"}},
        {"SORT:BEST", {"Alpha", "Night ＭＰ３ Mix", "zulu", "Beta"}},  // no records: list order
        {"SORT:FILE", {"Alpha", "Night ＭＰ３ Mix", "zulu", "Beta"}},
    };
    for (const OrderStep& step : steps) {
        g.Restart();
        g.Press('S', 1, 300);  // held: one step only
        g.Press('Z', 3, 300);
        RunMusicSelect(g.session);
        EXPECT_EQ(g.Titles(), step.titles) << step.said;
        EXPECT_EQ(g.Selected(), "Beta") << step.said;
        bool said = false;
        for (const SimText& t : g.platform.Texts()) {
            said = said || (t.onWindow && t.y == 2 && t.text == step.said);
        }
        EXPECT_TRUE(said) << step.said;
    }
}

// Normal-mode bests of Beta 5000, zulu 900 and Alpha 10 sort in that order, and Night, which has
// no best, comes last.
TEST(MusicSelectOrder, BestRankPutsTheHighestBestFirstAndStagesWithoutOneLast) {
    SearchGame g(Library);
    RecordsFolder records;
    {
        auto book = records::OpenSqliteRecordBook(records.path);
        const std::pair<std::size_t, std::int64_t> bests[] = {{2, 900}, {3, 5000}, {0, 10}};
        for (const auto& [stage, score] : bests) {
            records::PlayRecord play = SamplePlay(score);
            play.stageId = records::StageIdentityOfText(LineOf(Library[stage]));
            play.mode = records::RecordedMode::Normal;
            play.ending = records::PlayEnding::Finished;
            ASSERT_TRUE(book->Add(play).ok());
        }
    }
    g.session.records.book = records::OpenSqliteRecordBook(records.path);
    // SortLibrary is called directly, without running the screen.
    SortLibrary(g.session, LibraryOrder::BestRank);
    EXPECT_EQ(g.Titles(), (std::vector<std::string>{"Beta", "zulu", "Alpha", "Night ＭＰ３ Mix"}));
    // EASY has no bests here: the list order.
    g.session.playMode = PlayMode::Easy;
    SortLibrary(g.session, LibraryOrder::BestRank);
    EXPECT_EQ(g.Titles(), (std::vector<std::string>{"Alpha", "Night ＭＰ３ Mix", "zulu", "Beta"}));
}

// Twenty-five stages, T100 to T124. PageDown from 20 stops at 24 instead of 30, PageUp from 3
// stops at 0, and two PageDowns from 0 land on 20.
TEST(MusicSelectJumps, PageKeysStepTenAndStopAtTheEnds) {
    std::vector<Header> many;
    for (int n = 0; n < 25; ++n) {
        std::string title = "T";
        // Counting from 100 gives every title three digits, so title order matches file order.
        title += std::to_string(100 + n);
        many.push_back({title, "", "", "", 1});
    }
    struct Case {
        std::size_t from;
        std::vector<int> keys;
        std::size_t to;
    };
    const Case cases[] = {
        {0, {Vk::PageDown}, 10},
        {20, {Vk::PageDown}, 24},
        {12, {Vk::PageUp}, 2},
        {3, {Vk::PageUp}, 0},
        {7, {Vk::End}, 24},
        {7, {Vk::Home}, 0},
        {0, {Vk::PageDown, Vk::PageDown}, 20},
    };
    for (const Case& c : cases) {
        SearchGame g(many);
        g.session.library.selected = c.from;
        int turn = 1;
        for (int key : c.keys) {
            g.Press(key, turn++);
        }
        // Z on the turn after the last jump key decides and ends the run.
        g.Press('Z', turn, 300);
        RunMusicSelect(g.session);
        EXPECT_EQ(g.session.library.selected, c.to) << c.from;
    }
    // An empty library: nothing to jump to, nothing breaks.
    SearchGame empty({});
    // On an empty library both jumps leave the selection at 0.
    JumpBy(empty.session.library, 10);
    JumpTo(empty.session.library, LibraryEnd::Last);
    EXPECT_EQ(empty.session.library.selected, 0u);
}

}  // namespace

namespace {

// Keeps the platform's music calls of one op, in the order they were made.
std::vector<MusicCall> CallsOf(const SimPlatform& platform, MusicOp op) {
    std::vector<MusicCall> found;
    for (const MusicCall& call : platform.MusicCalls()) {
        if (call.op == op) {
            found.push_back(call);
        }
    }
    return found;
}

// Three steps on turns 1 to 3 move from Alpha to Quiet, leaving each stage after a single turn.
// Only Quiet, shown until the decision at turn 12, gets a preview, and the one stop comes on
// leaving for the play.
TEST(MusicSelectPreview, StartsAfterTheStageStaysShownAndStopsOnTheNextStepAndTheDecision) {
    std::vector<Header> headers = Library;
    headers[3].title = "Quiet";
    SearchGame g(headers);
    // Three quick steps (a turn each): none is shown long enough.
    g.Press('C', 1);
    g.Press('C', 2);
    g.Press('C', 3);
    g.Press('Z', 12, 300);
    RunMusicSelect(g.session);
    const std::vector<MusicCall> previews = CallsOf(g.platform, MusicOp::PreviewMusic);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].path, g.folder.Text() + "m.mid");
    EXPECT_EQ(previews[0].left, 0);  // the densest measure is the first
    EXPECT_EQ(previews[0].right, static_cast<int>(PreviewLoopMs));
    const std::vector<MusicCall> stops = CallsOf(g.platform, MusicOp::StopPreview);
    ASSERT_EQ(stops.size(), 1u);  // leaving for the play
    EXPECT_GT(stops[0].tick, previews[0].tick);
    EXPECT_EQ(g.Selected(), "Quiet");

    // A step after the preview began stops it; the next stage previews after its own delay.
    g.Restart();
    // Calls from the first run stay on the platform, so only those from this index on belong to
    // the second run.
    const std::size_t callsBefore = g.platform.MusicCalls().size();
    // The second run starts on Quiet. Its preview begins before turn 8, the step stops it, and the
    // next stage's preview is stopped by the decision at turn 16.
    g.Press('C', 8);
    g.Press('Z', 16, 300);
    RunMusicSelect(g.session);
    std::vector<MusicOp> ops;
    for (std::size_t n = callsBefore; n < g.platform.MusicCalls().size(); ++n) {
        ops.push_back(g.platform.MusicCalls()[n].op);
    }
    EXPECT_EQ(ops, (std::vector<MusicOp>{MusicOp::PreviewMusic, MusicOp::StopPreview,
                                         MusicOp::PreviewMusic, MusicOp::StopPreview}));
}

// No music name, a path leading out of the folder, an absolute path, a .wav name and a sub-folder
// name all give no preview, and so no stop either.
TEST(MusicSelectPreview, AStageWithoutUsableMusicPreviewsNothing) {
    const std::string musics[] = {"", "../m.mid", "/abs/m.mid", "m.wav", "sub/m.mp3"};
    for (const std::string& music : musics) {
        LibraryGame g;
        std::string line = "T,S,G,A,";
        line += music;
        line += ",,,150,1,,,0,150,Z-X";
        g.WritePlain("a.sdt", line);
        ScanStageFolder(g.session);
        // Z is pressed 1500 ms in, so the screen runs for a while before deciding.
        g.platform.PressKey('Z', g.platform.Now() + 1500, g.platform.Now() + 1800);
        RunMusicSelect(g.session);
        EXPECT_TRUE(CallsOf(g.platform, MusicOp::PreviewMusic).empty()) << music;
        EXPECT_TRUE(CallsOf(g.platform, MusicOp::StopPreview).empty()) << music;
    }
}

}  // namespace
