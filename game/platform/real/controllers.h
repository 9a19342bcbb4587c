// The game controllers of the real platform: every joystick SDL finds, opened as it is plugged in
// and closed as it is pulled out, with the controls the game made keys. The platform hands it
// every input event as SDL gathers it and asks it whether a key is held by a controller; a control
// counts exactly as the key it stands for, a short press between two polls included.
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "game/platform/input.h"

class Controllers {
  public:
    // Opens the joystick subsystem; without it (no device access) there are simply no
    // controllers.
    Controllers();
    ~Controllers();
    Controllers(const Controllers&) = delete;
    Controllers& operator=(const Controllers&) = delete;

    // Every event, when SDL gathers it: presses, releases, plugging in and out.
    void Note(const SDL_Event& event);
    // Opens the controllers plugged in and closes those pulled out since the last call. Called
    // after SDL has gathered events, never while it does: the device list changes here.
    void Refresh();

    void SetKeys(std::vector<ControllerKey> keys) { keys_ = std::move(keys); }
    std::optional<ControllerPress> TakePress();
    // Whether a controller holds the key, or pressed it within tapMemoryMs before now since the
    // last query; the query forgets the press.
    bool Holds(int virtualKey, std::uint32_t now, std::uint32_t tapMemoryMs);
    // Forgets the presses not yet asked about (a dialog answered with them).
    void ForgetPresses();

  private:
    struct Device {
        SDL_Joystick* joystick = nullptr;
        SDL_JoystickID id = -1;
        std::string guid;
        std::vector<std::int8_t> axisSides;   // -1, 0 or 1: beyond half its travel, or not
        std::vector<std::uint8_t> hatValues;  // SDL's hat bits
    };

    Device* Find(SDL_JoystickID id);
    void Pressed(const Device& device, ControllerControl control, std::uint32_t at);
    bool IsHeld(const Device& device, ControllerControl control) const;

    bool open_ = false;
    bool changed_ = true;  // the devices present at the start are looked for on the first Refresh
    std::vector<Device> devices_;
    std::vector<ControllerKey> keys_;
    std::deque<ControllerPress> presses_;
    std::array<bool, 256> tapped_{};
    std::array<std::uint32_t, 256> tappedAt_{};
};
