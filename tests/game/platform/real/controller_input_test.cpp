// Game controllers on the real platform, through SDL's virtual joystick on the offscreen video
// driver: a bound control counts as its key (held, and a short press between two polls once), the
// binding page sees buttons, hat directions and axes, a controller pulled out or plugged in during
// a play changes nothing but its keys, and a bound button judges a note as the key does.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <memory>
#include <string>

#include "game/gfx/sprites.h"
#include "game/platform/platform_relay.h"
#include "game/platform/real/real_platform.h"
#include "game/play/play_timing.h"
#include "game/screens/play_loop.h"
#include "game/screens/stage_loading.h"
#include "game/session.h"

namespace {

// A virtual controller of 2 axes, 8 buttons and 1 hat, plugged in while the platform runs.
class VirtualPad {
  public:
    VirtualPad() : device_(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 8, 1)) {
        if (device_ >= 0) {
            stick_ = SDL_JoystickOpen(device_);
        }
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Plugged() const { return stick_ != nullptr; }
    std::string Guid() const {
        std::array<char, 33> text{};
        SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(stick_), text.data(), 33);
        return text.data();
    }
    void Button(int index, bool down) {
        SDL_JoystickSetVirtualButton(stick_, index, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void Hat(Uint8 value) { SDL_JoystickSetVirtualHat(stick_, 0, value); }
    void Axis(int index, Sint16 value) { SDL_JoystickSetVirtualAxis(stick_, index, value); }
    void Unplug() {
        if (stick_ != nullptr) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(stick_);
            SDL_JoystickClose(stick_);
            stick_ = nullptr;
            for (int i = 0; i < SDL_NumJoysticks(); ++i) {
                if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                    SDL_JoystickDetachVirtual(i);
                }
            }
        }
    }

  private:
    int device_ = -1;
    SDL_Joystick* stick_ = nullptr;
};

struct ControllerInput : testing::Test {
    std::unique_ptr<RealPlatform> platform;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The offscreen window never has the keyboard's focus; a controller's events count anyway.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        auto opened = RealPlatform::Open();
        if (!opened) {
            GTEST_SKIP() << "no window here: " << opened.error();
        }
        platform = std::move(opened.value());
    }

    // A key's state a millisecond on, when the platform gathers input again.
    bool Down(int virtualKey) {
        platform->Sleep(2);
        return platform->KeyState(virtualKey) != 0;
    }
    // Lets SDL take up what the virtual controller was told, as the platform's polls do.
    void Gather() {
        platform->Sleep(2);
        platform->PumpEvents();
    }
    std::optional<ControllerPress> NextPress() {
        Gather();
        return platform->TakeControllerPress();
    }
};

#define REQUIRE_PAD(pad)                                           \
    if (!(pad).Plugged()) {                                        \
        GTEST_SKIP() << "no virtual joystick: " << SDL_GetError(); \
    }

TEST_F(ControllerInput, ABoundButtonCountsAsItsKeyHeldAndForAShortPressOnce) {
    VirtualPad pad;
    REQUIRE_PAD(pad);
    platform->SetControllerKeys({{pad.Guid(), {ControlKind::Button, 2}, 'Z'}});
    EXPECT_FALSE(Down('Z'));
    pad.Button(2, true);
    EXPECT_TRUE(Down('Z'));
    EXPECT_TRUE(Down('Z'));
    EXPECT_FALSE(Down('X')) << "only the bound key";
    pad.Button(2, false);
    EXPECT_FALSE(Down('Z'));
    pad.Button(3, true);
    EXPECT_FALSE(Down('Z')) << "an unbound button is no key";
    pad.Button(3, false);

    // Down and up again between two polls of the key: seen once, by the next poll.
    pad.Button(2, true);
    Gather();
    pad.Button(2, false);
    Gather();
    EXPECT_TRUE(platform->KeyState('Z') != 0);
    EXPECT_FALSE(Down('Z'));

    // Another controller model's binding is not this one's.
    platform->SetControllerKeys({{std::string(32, '0'), {ControlKind::Button, 2}, 'Z'}});
    pad.Button(2, true);
    EXPECT_FALSE(Down('Z'));
    pad.Button(2, false);
}

TEST_F(ControllerInput, TheBindingPageSeesButtonsHatDirectionsAndAxesBeyondHalfTheirTravel) {
    VirtualPad pad;
    REQUIRE_PAD(pad);
    Gather();
    while (platform->TakeControllerPress()) {
    }
    struct Case {
        const char* what;
        std::function<void()> act;
        std::optional<ControllerControl> seen;
    };
    const Case cases[] = {
        {"button", [&] { pad.Button(5, true); }, ControllerControl{ControlKind::Button, 5}},
        {"its release", [&] { pad.Button(5, false); }, std::nullopt},
        {"hat left", [&] { pad.Hat(SDL_HAT_LEFT); }, ControllerControl{ControlKind::HatLeft, 0}},
        {"hat left and up: up is new", [&] { pad.Hat(SDL_HAT_LEFTUP); },
         ControllerControl{ControlKind::HatUp, 0}},
        {"hat centred", [&] { pad.Hat(SDL_HAT_CENTERED); }, std::nullopt},
        {"a stick's drift", [&] { pad.Axis(1, 9000); }, std::nullopt},
        {"the stick pushed", [&] { pad.Axis(1, 30000); },
         ControllerControl{ControlKind::AxisPlus, 1}},
        {"further the same way", [&] { pad.Axis(1, 32767); }, std::nullopt},
        {"the other way", [&] { pad.Axis(1, -30000); },
         ControllerControl{ControlKind::AxisMinus, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        const std::optional<ControllerPress> press = NextPress();
        ASSERT_EQ(press.has_value(), c.seen.has_value());
        if (press) {
            EXPECT_EQ(press->control, *c.seen);
            EXPECT_EQ(press->guid, pad.Guid());
        }
        EXPECT_FALSE(platform->TakeControllerPress().has_value());
    }

    // A bound hat direction and axis side count as their keys while held.
    platform->SetControllerKeys({{pad.Guid(), {ControlKind::HatDown, 0}, 'C'},
                                 {pad.Guid(), {ControlKind::AxisMinus, 0}, 'V'}});
    pad.Hat(SDL_HAT_RIGHTDOWN);
    pad.Axis(0, -20000);
    EXPECT_TRUE(Down('C'));
    EXPECT_TRUE(Down('V'));
    pad.Hat(SDL_HAT_RIGHT);
    pad.Axis(0, -1000);
    EXPECT_FALSE(Down('C'));
    EXPECT_FALSE(Down('V'));
}

TEST_F(ControllerInput, PulledOutWhileHeldItsKeyIsUpAndPluggedInAgainItCountsAgain) {
    auto pad = std::make_unique<VirtualPad>();
    REQUIRE_PAD(*pad);
    const std::string guid = pad->Guid();
    platform->SetControllerKeys({{guid, {ControlKind::Button, 0}, 'Z'}});
    pad->Button(0, true);
    EXPECT_TRUE(Down('Z'));
    pad->Unplug();
    EXPECT_NO_THROW(Gather());
    EXPECT_FALSE(Down('Z'));
    EXPECT_FALSE(Down('Z'));

    VirtualPad again;
    REQUIRE_PAD(again);
    EXPECT_EQ(again.Guid(), guid);
    EXPECT_FALSE(Down('Z'));
    again.Button(0, true);
    EXPECT_TRUE(Down('Z'));
}

// The real platform with lane 1's press scripted at song ticks of the play: by the virtual
// controller's button, or, to compare, as the key itself; a second controller is plugged in and
// the first pulled out while the play runs.
class ScriptedPlay : public PlatformRelay {
  public:
    enum class By { Controller, Key };
    ScriptedPlay(RealPlatform& real, By by) : PlatformRelay(real), by_(by) {}

    void Script(std::uint32_t pressAt, std::uint32_t releaseAt, std::uint32_t unplugAt) {
        pressAt_ = pressAt;
        releaseAt_ = releaseAt;
        unplugAt_ = unplugAt;
    }
    VirtualPad& Pad() { return *pad_; }

    std::uint16_t KeyState(int virtualKey) override {
        const std::uint32_t now = Ticks();
        if (by_ == By::Controller) {
            if (pad_ && now >= pressAt_ && now < releaseAt_ && !pressed_) {
                pad_->Button(0, true);
                pressed_ = true;
            }
            if (pad_ && now >= releaseAt_ && pressed_) {
                pad_->Button(0, false);
                pressed_ = false;
            }
        } else if (virtualKey == 'Z' && now >= pressAt_ && now < releaseAt_) {
            return KeyDownState;
        }
        if (now >= unplugAt_ && !other_) {
            other_ = std::make_unique<VirtualPad>();
        }
        if (now >= unplugAt_ + 50 && pad_) {
            pad_.reset();
        }
        return PlatformRelay::KeyState(virtualKey);
    }

  private:
    By by_;
    std::unique_ptr<VirtualPad> pad_ = std::make_unique<VirtualPad>();
    std::unique_ptr<VirtualPad> other_;
    std::uint32_t pressAt_ = 0;
    std::uint32_t releaseAt_ = 0;
    std::uint32_t unplugAt_ = 0;
    bool pressed_ = false;
};

struct PlayOutcome {
    PlayEnd end = PlayEnd::Quit;
    PlayTally tally;
    std::int64_t flashAfterStart = 0;
};

// Lane 1's note at position 2 (250 ms) and another at position 12 (1500 ms), which goes unplayed.
PlayOutcome PlayOnce(RealPlatform& real, ScriptedPlay::By by) {
    ScriptedPlay relay(real, by);
    if (by == ScriptedPlay::By::Controller) {
        relay.PlatformRelay::SetControllerKeys(
            {{relay.Pad().Guid(), {ControlKind::Button, 0}, 'Z'}});
    }
    Session session(relay);
    DrawBuiltInSprites(relay, session.surfaces);
    session.surfaces.spriteSheet = session.surfaces.builtInSheets[0];
    session.chart = *ChartFromStageText("Pad,,,,,,,120,1,,,0,120,--Z---------Z---");
    session.chart.loadedFile = "test.sdt";
    session.play.lanes.cells = session.chart.lanes;
    session.play.clock = PlayClock{};
    ApplyBpm(session.play.clock, session.chart.bpmChanges[0].bpm);
    session.play.clock.stepStart = relay.Ticks();
    const std::uint32_t start = relay.Ticks();
    relay.Script(start + 250, start + 300, start + 700);
    PlayOutcome outcome;
    outcome.end = RunPlayLoop(session);
    outcome.tally = session.play.tally;
    outcome.flashAfterStart = static_cast<std::int64_t>(session.play.flash.flashTick) - start;
    return outcome;
}

TEST_F(ControllerInput, ABoundButtonJudgesANoteAsTheKeyDoesAndHotPlugNeverStopsThePlay) {
    {
        VirtualPad probe;
        REQUIRE_PAD(probe);
    }
    const PlayOutcome byKey = PlayOnce(*platform, ScriptedPlay::By::Key);
    const PlayOutcome byPad = PlayOnce(*platform, ScriptedPlay::By::Controller);
    EXPECT_EQ(byKey.end, PlayEnd::Finished);
    EXPECT_EQ(byPad.end, PlayEnd::Finished);
    EXPECT_EQ(byKey.tally.greatCount, 1);
    EXPECT_EQ(byPad.tally.greatCount, byKey.tally.greatCount);
    EXPECT_EQ(byPad.tally.goodCount, byKey.tally.goodCount);
    EXPECT_EQ(byPad.tally.okCount, byKey.tally.okCount);
    EXPECT_EQ(byPad.tally.rawScore, byKey.tally.rawScore);
    EXPECT_EQ(byPad.tally.gauge, byKey.tally.gauge);
    // Judged at the poll that first finds it down, the key's as the button's: the press's
    // millisecond, give or take what a busy machine adds to a real clock's polls.
    EXPECT_GE(byKey.flashAfterStart, 250);
    EXPECT_GE(byPad.flashAfterStart, 250);
    EXPECT_LE(byKey.flashAfterStart, 265);
    EXPECT_LE(byPad.flashAfterStart, 265);
}

}  // namespace
