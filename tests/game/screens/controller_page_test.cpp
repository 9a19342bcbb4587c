// The key configuration screen's controller page: G opens it, the controller's presses bind lane
// 1 to 5, decide and back in turn, the binding is kept by the controller's GUID in
// "preferences.ini" and counts at once; Escape keeps the binding before.
#include "game/screens/controller_page.h"

#include <gtest/gtest.h>

#include "game/gfx/sprites.h"
#include "game/screens/key_config_screen.h"
#include "tests/game/platform_fixture.h"

namespace {

// Two distinct controller GUIDs: the page binds to the pad that answers lane 1, and PadA's text
// must appear verbatim in the saved key.
constexpr const char* PadA = "030000005e0400008e02000014010000";
constexpr const char* PadB = "0300000079000000060000001001000f";

// The preferences path points into the temporary folder, so a save writes a file the test can read
// back; t0 is the simulated clock once set-up is done, and every scripted press is timed from it.
struct ControllerPage : PlatformGame {
    std::uint32_t t0 = 0;

    ControllerPage() {
        DrawBuiltInSprites(platform, session.surfaces);
        session.preferences.path = (folder.path / "config" / PreferencesFileName).string();
        t0 = platform.Now();
    }
    void Press(const char* guid, ControllerControl control, std::uint32_t at) {
        platform.PressControl({guid, control}, at);
    }
    // The seven roles bound on pad A to buttons 0..6 from t0 + start, 100 ms apart.
    void BindAllOnA(std::uint32_t start) {
        for (int i = 0; i < 7; ++i) {
            Press(PadA, {ControlKind::Button, i}, t0 + start + 100u * static_cast<unsigned>(i));
        }
    }
    std::string File() const { return ReadFileBytes(folder.path / "config" / PreferencesFileName); }
};

constexpr ControllerControl Button(int index) {
    return {ControlKind::Button, index};
}

// G at 200 opens the page, the seven presses finish by t0 + 1000, and Space at 2500 decides on the
// key page after it.
TEST(ControllerPageTest, GOpensThePageWhosePressesBindEveryRoleKeptAndCountingAtOnce) {
    ControllerPage s;
    s.platform.PressKey('G', s.t0 + 200, s.t0 + 260);
    s.BindAllOnA(400);
    s.platform.PressKey(Vk::Space, s.t0 + 2500, s.t0 + 2600);
    RunKeyConfig(s.session);

    ASSERT_EQ(s.session.preferences.values.controllers.size(), 1u);
    const ControllerBinding& binding = s.session.preferences.values.controllers[0];
    EXPECT_EQ(binding.guid, PadA);
    EXPECT_EQ(ControllerBindingText(binding),
              "lane1:b0 lane2:b1 lane3:b2 lane4:b3 lane5:b4 decide:b5 back:b6");
    EXPECT_NE(s.File().find(std::string("controller.") + PadA +
                            " = lane1:b0 lane2:b1 lane3:b2 lane4:b3 lane5:b4 decide:b5 back:b6"),
              std::string::npos)
        << s.File();
    // The new binding takes effect at once: lanes map to the lane keys of the key set in use ('Z'
    // to 'B' for the default set), decide to Space and back to Escape.
    const std::vector<ControllerKey>& keys = s.platform.ControllerKeys();
    ASSERT_EQ(keys.size(), 7u);
    EXPECT_EQ(keys[0].virtualKey, 'Z');
    EXPECT_EQ(keys[4].virtualKey, 'B');
    EXPECT_EQ(keys[5].virtualKey, Vk::Space);
    EXPECT_EQ(keys[6].virtualKey, Vk::Escape);

    // Every window text is scanned because the prompt and the title only have to appear somewhere
    // in the run.
    bool asked = false;
    bool titled = false;
    for (const SimText& text : WindowTexts(s.platform)) {
        asked = asked || text.text == "Press the button for LANE 1";
        titled = titled || text.text == "CONTROLLER CONFIG";
    }
    EXPECT_TRUE(asked);
    EXPECT_TRUE(titled);
}

// The first press answering lane 1 picks pad A; a press from pad B and a second press of button 3
// are skipped, so lane 2 is still waiting when the hat press comes at 700. The text shows a hat as
// h, its index and direction, and an axis as a, its index and a sign.
TEST(ControllerPageTest, OtherControllersAndAControlAlreadyTakenAreNoAnswer) {
    ControllerPage s;
    s.platform.PressKey('G', s.t0 + 200, s.t0 + 260);
    s.Press(PadA, Button(3), s.t0 + 400);                    // lane 1: picks pad A
    s.Press(PadB, Button(4), s.t0 + 500);                    // another pad: passed over
    s.Press(PadA, Button(3), s.t0 + 600);                    // taken by lane 1: passed over
    s.Press(PadA, {ControlKind::HatDown, 0}, s.t0 + 700);    // lane 2
    s.Press(PadA, {ControlKind::AxisMinus, 1}, s.t0 + 800);  // lane 3
    s.Press(PadA, {ControlKind::AxisPlus, 1}, s.t0 + 900);   // lane 4
    s.Press(PadA, Button(0), s.t0 + 1000);                   // lane 5
    s.Press(PadA, Button(1), s.t0 + 1100);                   // decide
    s.Press(PadA, Button(2), s.t0 + 1200);                   // back
    s.platform.PressKey(Vk::Space, s.t0 + 2500, s.t0 + 2600);
    RunKeyConfig(s.session);
    ASSERT_EQ(s.session.preferences.values.controllers.size(), 1u);
    EXPECT_EQ(ControllerBindingText(s.session.preferences.values.controllers[0]),
              "lane1:b3 lane2:h0down lane3:a1- lane4:a1+ lane5:b0 decide:b1 back:b2");
}

// The binding before binds only back, to button 9. Button 8, pressed before G, must not answer
// lane 1. Button 0 does answer it at 400, then Escape at 600 drops the half-made binding, and
// Space at 1000 decides on the key page.
TEST(ControllerPageTest, EscapeKeepsTheBindingBeforeAndPressesFromBeforeThePageDoNotCount) {
    ControllerPage s;
    ControllerBinding before{PadA, {}};
    before.controls[BackRole] = Button(9);
    s.session.preferences.values.controllers = {before};
    s.Press(PadA, Button(8), s.t0);  // pressed on the key page, before G
    s.platform.PressKey('G', s.t0 + 200, s.t0 + 260);
    s.Press(PadA, Button(0), s.t0 + 400);
    s.platform.PressKey(Vk::Escape, s.t0 + 600, s.t0 + 700);
    s.platform.PressKey(Vk::Space, s.t0 + 1000, s.t0 + 1100);
    RunKeyConfig(s.session);
    ASSERT_EQ(s.session.preferences.values.controllers.size(), 1u);
    EXPECT_EQ(ControllerBindingText(s.session.preferences.values.controllers[0]), "back:b9");
    // Leaving by Escape marks nothing as needing a save.
    EXPECT_FALSE(s.session.preferences.unsaved);
    // The keys count again after the page, with the key set Space took.
    ASSERT_EQ(s.platform.ControllerKeys().size(), 1u);
    EXPECT_EQ(s.platform.ControllerKeys()[0].virtualKey, Vk::Escape);
}

// With no G, the key page still shows its title, its decide line and the line naming G.
TEST(ControllerPageTest, TheKeyPageKeepsItsTextsAndNamesG) {
    ControllerPage s;
    s.platform.PressKey(Vk::Space, s.t0 + 200, s.t0 + 300);
    RunKeyConfig(s.session);
    std::vector<std::string> texts;
    for (const SimText& text : WindowTexts(s.platform)) {
        texts.push_back(text.text);
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "KEY CONFIG MODE"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Space  Key   - DECIDE"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "G      Key   - CONTROLLER"), texts.end());
}

}  // namespace
