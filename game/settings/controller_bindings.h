// The player's game controllers: for each controller model (by its GUID) the control that stands
// for each lane and for decide and back, as "preferences.ini" keeps them, and the keys they
// count as in a run. Read and written by preferences.cpp, bound on the key configuration
// screen's controller page, handed to the platform at the start and after every change.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/platform/input.h"
#include "game/settings/key_config.h"

// What a control can be bound to: the five lanes, then decide (counts as Space) and back (counts
// as Escape).
inline constexpr std::size_t ControllerRoleCount = 7;
inline constexpr std::size_t DecideRole = 5;
inline constexpr std::size_t BackRole = 6;

struct ControllerBinding {
    std::string guid;  // 32 lower-case hex digits, as SDL writes a controller model's GUID
    std::array<std::optional<ControllerControl>, ControllerRoleCount> controls{};
};

// More would be a file no player made by hand; the oldest go first.
inline constexpr std::size_t MaxControllerBindings = 16;

// The key of a controller's line: "controller." and the GUID.
inline constexpr std::string_view ControllerKeyPrefix = "controller.";

bool IsControllerGuid(std::string_view text);

// The role's word in the file and on the screen: "lane1".."lane5", "decide", "back".
std::string_view RoleName(std::size_t role);

// A control as the file writes it: "b3" (button 3), "h0up" (hat 0 pushed up; also right, down,
// left), "a1+" or "a1-" (axis 1 beyond half its travel that way). Indices 0 to 255.
std::string ControlText(ControllerControl control);
std::optional<ControllerControl> ParseControl(std::string_view text);

// A line's value: "role:control" words, blank separated, for example "lane1:b0 lane2:h0up
// decide:b7". Unknown roles and broken controls are passed over; none when nothing is left of
// it or it is far longer than any binding. The GUID's hex digits may be capitals.
std::optional<ControllerBinding> ParseControllerBinding(std::string_view guid,
                                                        std::string_view value);
std::string ControllerBindingText(const ControllerBinding& binding);

// The binding in the list, in place of the same controller's, made the newest; the oldest goes
// when there are more than MaxControllerBindings.
void KeepControllerBinding(std::vector<ControllerBinding>& bindings, ControllerBinding binding);

// The keys the bindings stand for with this key set: lane n's control counts as lane n's key.
std::vector<ControllerKey> ControllerKeysOf(const std::vector<ControllerBinding>& bindings,
                                            const KeyConfig& keys);
