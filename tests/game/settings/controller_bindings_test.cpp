// The game controllers' bindings: their words in "preferences.ini", the file's lines of them
// read and written back, and the keys they count as.
#include "game/settings/controller_bindings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/settings/preferences.h"
#include "tests/common/temp_folder.h"

namespace {

// Two distinct GUIDs of 32 lowercase hexadecimal digits, the form ParseControllerBinding accepts;
// the tests use them only as two different controllers.
constexpr const char* PadA = "030000005e0400008e02000014010000";
constexpr const char* PadB = "0300000079000000060000001001000f";

// The broken words cover each way a control can fail: no index, a sign, a button index above 255
// (b255 is accepted, b256 is not), an index that overflows, an unknown letter, an axis without a
// sign or with a wrong one, a hat without a direction or with an unknown one, a trailing blank, a
// capital letter, trailing junk, and a sign with no index.
TEST(ControllerControlText, EveryKindReadsBackAsItselfAndBrokenWordsAreNone) {
    const ControllerControl controls[] = {
        {ControlKind::Button, 0},   {ControlKind::Button, 255},  {ControlKind::HatUp, 0},
        {ControlKind::HatRight, 1}, {ControlKind::HatDown, 2},   {ControlKind::HatLeft, 3},
        {ControlKind::AxisPlus, 4}, {ControlKind::AxisMinus, 5},
    };
    for (const ControllerControl& control : controls) {
        SCOPED_TRACE(ControlText(control));
        EXPECT_EQ(ParseControl(ControlText(control)), control);
    }
    EXPECT_EQ(ControlText({ControlKind::HatLeft, 3}), "h3left");
    EXPECT_EQ(ControlText({ControlKind::AxisMinus, 5}), "a5-");
    for (const char* broken : {"", "b", "b-1", "b256", "b99999999999", "x1", "a1", "a1*", "h0",
                               "h0north", "b1 ", "B1", "h0up2", "a+"}) {
        SCOPED_TRACE(broken);
        EXPECT_FALSE(ParseControl(broken).has_value());
    }
}

// Blanks and tabs both separate entries. "lane9" (no such lane), "lane3:zz" and the bare "lane4"
// are passed over without failing the line. Lanes 3 and 4 then stay unbound. The text written back
// joins only the parsed entries with single spaces, without the leading blanks or the tab.
TEST(ControllerBindingLine, ReadsKnownRolesPassesOverTheRestAndWritesItBack) {
    const auto binding = ParseControllerBinding(
        PadA, "  lane1:b0 lane2:h0up\tlane5:a1+ decide:b7 back:b6 lane9:b1 lane3:zz lane4");
    ASSERT_TRUE(binding.has_value());
    EXPECT_EQ(binding->guid, PadA);
    EXPECT_EQ(binding->controls[0], (ControllerControl{ControlKind::Button, 0}));
    EXPECT_EQ(binding->controls[1], (ControllerControl{ControlKind::HatUp, 0}));
    EXPECT_FALSE(binding->controls[2].has_value());
    EXPECT_FALSE(binding->controls[3].has_value());
    EXPECT_EQ(binding->controls[4], (ControllerControl{ControlKind::AxisPlus, 1}));
    EXPECT_EQ(binding->controls[DecideRole], (ControllerControl{ControlKind::Button, 7}));
    EXPECT_EQ(binding->controls[BackRole], (ControllerControl{ControlKind::Button, 6}));
    EXPECT_EQ(ControllerBindingText(*binding), "lane1:b0 lane2:h0up lane5:a1+ decide:b7 back:b6");

    // A binding needs at least one good control, so an empty line is refused. So is a line whose
    // only entries are broken ("lane1:q") or name no lane ("lane6").
    EXPECT_FALSE(ParseControllerBinding(PadA, "").has_value());
    EXPECT_FALSE(ParseControllerBinding(PadA, "lane1:q lane6:b1").has_value());
    // The GUID is stored in lowercase, so the capitalised form compares equal to PadA.
    const auto capitals = ParseControllerBinding("030000005E0400008E02000014010000", "lane1:b0");
    ASSERT_TRUE(capitals.has_value()) << "a GUID in capitals names the same model";
    EXPECT_EQ(capitals->guid, PadA);
    // A non-hex digit, a GUID shorter than 32 digits and an overlong line are each refused. The
    // last one holds even though the extra 300 characters are only blanks.
    EXPECT_FALSE(ParseControllerBinding("030000005e0400008e0200001401000g", "lane1:b0"));
    EXPECT_FALSE(ParseControllerBinding("0300", "lane1:b0").has_value());
    EXPECT_FALSE(ParseControllerBinding(PadA, "lane1:b0" + std::string(300, ' ')).has_value());
}

// Each GUID is 100+i, zero-padded to 32 characters, so substr(29) reads its last three digits.
// After Max+3 insertions the three oldest, ending 100, 101 and 102, have been dropped. The front
// therefore ends in "103".
TEST(ControllerBindingList, ANewBindingReplacesTheSameControllersAndTheOldestGoFirst) {
    std::vector<ControllerBinding> bindings;
    for (std::size_t i = 0; i < MaxControllerBindings + 3; ++i) {
        std::string guid = std::to_string(100 + i);
        guid.insert(0, 32 - guid.size(), '0');
        KeepControllerBinding(bindings, {guid, {}});
    }
    ASSERT_EQ(bindings.size(), MaxControllerBindings);
    EXPECT_EQ(bindings.front().guid.substr(29), "103");
    const std::string middle = bindings[5].guid;
    // Keeping an already listed GUID moves it to the back without adding a second entry, so the
    // size stays at the cap.
    KeepControllerBinding(bindings, {middle, {}});
    EXPECT_EQ(bindings.size(), MaxControllerBindings);
    EXPECT_EQ(bindings.back().guid, middle);
    EXPECT_EQ(std::count_if(bindings.begin(), bindings.end(),
                            [&](const ControllerBinding& b) { return b.guid == middle; }),
              1);
}

// One key is made per bound control, in the order lanes, decide, back. A lane takes the key-string
// character at its index, so lane1 takes index 0 and lane5 takes index 4. Decide is always Space
// and back always Escape, whatever the key type. Lanes 2 to 4 are unbound here, which gives 4
// keys.
TEST(ControllerKeys, LanesFollowTheKeySetDecideIsSpaceAndBackIsEscape) {
    ControllerBinding binding{PadA, {}};
    binding.controls[0] = ControllerControl{ControlKind::Button, 0};
    binding.controls[4] = ControllerControl{ControlKind::HatLeft, 0};
    binding.controls[DecideRole] = ControllerControl{ControlKind::Button, 7};
    binding.controls[BackRole] = ControllerControl{ControlKind::AxisMinus, 2};
    struct Case {
        int keyType;
        int lane1;
        int lane5;
    };
    for (const Case& c : {Case{0, 'Z', 'B'}, Case{1, 'C', 'M'}, Case{2, Vk::Space, Vk::Right}}) {
        SCOPED_TRACE(c.keyType);
        const KeyConfig keys{KeyStringOfType(c.keyType), static_cast<std::int16_t>(c.keyType)};
        const std::vector<ControllerKey> made = ControllerKeysOf({binding}, keys);
        ASSERT_EQ(made.size(), 4u);
        EXPECT_EQ(made[0].virtualKey, c.lane1);
        EXPECT_EQ(made[1].virtualKey, c.lane5);
        EXPECT_EQ(made[1].control, binding.controls[4]);
        EXPECT_EQ(made[2].virtualKey, Vk::Space);
        EXPECT_EQ(made[3].virtualKey, Vk::Escape);
        EXPECT_EQ(made[3].guid, PadA);
    }
    // A key string shorter than the lanes (a hand-edited file) binds no key to the missing lane.
    const std::vector<ControllerKey> shortSet = ControllerKeysOf({binding}, KeyConfig{"Z", 0});
    // With the string "Z", only lane1 gets a key; with decide and back, that makes 3.
    EXPECT_EQ(shortSet.size(), 3u);
}

// Four controller lines are bad: a GUID of 4 digits, one of 33, "nonsense", and a 5000-digit
// button index. Each is a BadValue and changes nothing. The fifth line, PadA's second good one,
// replaces its first line whole. It also moves PadA behind PadB, as KeepControllerBinding does, so
// PadB comes first.
TEST(ControllerBindingsInPreferences, KeptPerControllerBrokenLinesIgnoredAndWrittenBack) {
    TempFolder folder;
    const std::string path = (folder.path / "tovar_orb" / PreferencesFileName).string();
    std::filesystem::create_directories(folder.path / "tovar_orb");
    WriteFileBytes(path, std::string("scale = 2\n") + "controller." + PadA +
                             " = lane1:b0 lane2:b1 back:b6\n" + "controller." + PadB +
                             " = lane1:h0left lane2:a1-\n" + "controller.0123 = lane1:b0\n" +
                             "controller." + PadB + "x = lane1:b0\n" + "controller." + PadA +
                             " = lane1:b3 decide:b9\n" + "controller." + PadB + " = nonsense\n" +
                             "controller." + PadA + " = lane1:b" + std::string(5000, '1') + "\n");
    const LoadedPreferences loaded = LoadPreferences(path);
    EXPECT_EQ(loaded.values.scale, 2);
    ASSERT_EQ(loaded.values.controllers.size(), 2u);
    // Of two lines of one controller the last wins, whole.
    EXPECT_EQ(loaded.values.controllers[0].guid, PadB);
    EXPECT_EQ(loaded.values.controllers[1].guid, PadA);
    EXPECT_EQ(ControllerBindingText(loaded.values.controllers[1]), "lane1:b3 decide:b9");
    EXPECT_EQ(ControllerBindingText(loaded.values.controllers[0]), "lane1:h0left lane2:a1-");
    int badValues = 0;
    for (const PreferenceProblem& problem : loaded.problems) {
        badValues += problem.kind == PreferenceProblemKind::BadValue;
    }
    EXPECT_EQ(badValues, 4);

    // The save writes back only the bindings that were kept. The file it writes reloads with no
    // problems and in the same order.
    ASSERT_TRUE(static_cast<bool>(SavePreferences(path, loaded.values)));
    const std::string written = ReadFileBytes(path);
    EXPECT_NE(written.find(std::string("controller.") + PadA + " = lane1:b3 decide:b9\n"),
              std::string::npos)
        << written;
    EXPECT_EQ(written.find("controller.0123"), std::string::npos) << "a broken line is not kept";
    const LoadedPreferences again = LoadPreferences(path);
    EXPECT_TRUE(again.problems.empty());
    ASSERT_EQ(again.values.controllers.size(), 2u);
    EXPECT_EQ(ControllerBindingText(again.values.controllers[0]), "lane1:h0left lane2:a1-");
}

}  // namespace
