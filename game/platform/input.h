// The player's input to the game window: the keys the game polls, by the key codes the game and
// "setting.dat" use, and the window's event pump, which collects the keys that change the window
// and the request to close it.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Thrown by the calls that run the window's event pump (PumpEvents, and the dialogs'
// ShowMessageBox and ChooseStageFolder) when the player has closed the game window. Only main
// catches it: it unwinds every screen, then main stops the music, releases the MP3 player and
// ends with 0. Screen code never catches it.
class WindowClosed : public std::runtime_error {
  public:
    WindowClosed() : std::runtime_error("the game window was closed") {}
};

// Windows virtual-key numbers, the codes the game and "setting.dat" use for keys.
namespace Vk {
constexpr int Enter = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Backspace = 0x08;
constexpr int PageUp = 0x21;
constexpr int PageDown = 0x22;
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int F1 = 0x70;  // F1..F12 are 0x70..0x7B
constexpr int F3 = 0x72;
constexpr int F5 = 0x74;
constexpr int F7 = 0x76;
constexpr int F8 = 0x77;
constexpr int F12 = 0x7B;
constexpr int Slash = 0xBF;  // the "/" and "?" key
// Digits '0'..'9' are 48..57, letters 'A'..'Z' are 65..90: the code of the character.
}  // namespace Vk

// The key state word of a key that is down; an up key reads 0.
constexpr std::uint16_t KeyDownState = 0x8000;

// Keys that change the window, not the game: F9 smaller, F10 larger, F11 or Alt+Enter fullscreen.
enum class WindowKey { Smaller, Larger, ToggleFullscreen };

// A control of a game controller that can stand for a key: a button, one direction of a hat (the
// pad of four directions), or one direction of an axis pushed beyond half its travel.
enum class ControlKind : std::uint8_t {
    Button,
    HatUp,
    HatRight,
    HatDown,
    HatLeft,
    AxisPlus,
    AxisMinus,
};
struct ControllerControl {
    ControlKind kind = ControlKind::Button;
    int index = 0;  // the button's, hat's or axis's number on its controller, from 0
    bool operator==(const ControllerControl&) const = default;
};

// A control of a controller model that counts as a key: while it is held, and once after a short
// press between two polls, the key reads as down. guid: the model's 32 lower-case hex digits.
struct ControllerKey {
    std::string guid;
    ControllerControl control;
    int virtualKey = 0;
};

// A control pressed on a connected controller, for the page that binds them.
struct ControllerPress {
    std::string guid;
    ControllerControl control;
};

class Input {
  public:
    virtual ~Input() = default;

    // KeyDownState while the key with this virtual-key code is down, else 0. Codes without a
    // key on this platform are never down. Does not run the event pump.
    virtual std::uint16_t KeyState(int virtualKey) = 0;
    // One pass of the window's events: repaints show the window image; a close request throws
    // WindowClosed.
    virtual void PumpEvents() = 0;
    // The window keys pressed since the last call, oldest first, collected by the event pump.
    virtual std::vector<WindowKey> TakeWindowKeys() = 0;

    // The controls that count as keys from now on, in place of those before. Controllers
    // plugged in later take theirs as they come; a controller pulled out lets go of its keys.
    virtual void SetControllerKeys(std::vector<ControllerKey> keys) = 0;
    // The oldest control pressed on any controller since the last call, bound or not; none when
    // none was. Only the last few presses are kept.
    virtual std::optional<ControllerPress> TakeControllerPress() = 0;
    // The text typed since the last call, as UTF-8, oldest first, the input method's composed
    // text included; collected when the platform gathers its events. A caller that starts
    // listening takes it once to forget what was typed before.
    virtual std::string TakeTypedText() = 0;
};
