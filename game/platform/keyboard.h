// The keys the game polls, by the key codes the game and "setting.dat" use.
#pragma once

#include <cstdint>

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
constexpr int F5 = 0x74;
constexpr int F7 = 0x76;
// Digits '0'..'9' are 48..57, letters 'A'..'Z' are 65..90: the code of the character.
}  // namespace Vk

// The key state word of a key that is down; an up key reads 0.
constexpr std::uint16_t KeyDownState = 0x8000;

class Keyboard {
  public:
    virtual ~Keyboard() = default;

    // KeyDownState while the key with this virtual-key code is down, else 0. Codes without a
    // key on this platform are never down. Does not run the event pump.
    virtual std::uint16_t KeyState(int virtualKey) = 0;
};
