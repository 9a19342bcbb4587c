/*
 * Tracks joysticks through SDL and turns their buttons, hat directions and pushed axes into
 * presses and held keys. Note reads each SDL event. Adding or removing a device only sets a flag.
 * A control event records a press only on a rising edge, and only for a device that is already
 * open. Refresh, when the flag is set, closes detached devices and opens new ones, recording where
 * their controls rest. Pressed feeds a bounded queue for TakePress and marks bound virtual keys as
 * tapped. Holds reports a key as down if a recent tap exists or a bound control is down now.
 */
#include "game/platform/real/controllers.h"

#include <algorithm>

namespace {

// An axis counts as pushed beyond half its travel either way: far past the drift of a worn stick,
// well short of its end.
constexpr int AxisPressed = 16384;

// Enough for the page that binds them, which takes them one at a time.
constexpr std::size_t MaxKeptPresses = 16;

// This array and HatBits run in the same order, and IsHeld indexes HatBits by kind minus HatUp.
// ControlKind's hat order must therefore stay Up, Right, Down, Left.
constexpr ControlKind HatKinds[] = {ControlKind::HatUp, ControlKind::HatRight, ControlKind::HatDown,
                                    ControlKind::HatLeft};
constexpr std::uint8_t HatBits[] = {SDL_HAT_UP, SDL_HAT_RIGHT, SDL_HAT_DOWN, SDL_HAT_LEFT};

std::int8_t AxisSide(int value) {
    // For example, 16384 gives 1, 16383 gives 0, and -16384 gives -1.
    return value >= AxisPressed ? 1 : value <= -AxisPressed ? -1 : 0;
}

std::string GuidText(SDL_Joystick* joystick) {
    // 33 chars hold the 32 hex digits plus the terminating zero.
    std::array<char, 33> text{};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), text.data(),
                              static_cast<int>(text.size()));
    return std::string(text.data());
}

std::size_t CountOf(int count) {
    // A negative SDL count (an error) gives 0, and the cap of 256 bounds the per-device vectors.
    return static_cast<std::size_t>(std::clamp(count, 0, 256));
}

}  // namespace

// open_ records whether the subsystem started. Refresh does nothing without it, and the destructor
// quits the subsystem only then.
Controllers::Controllers() : open_(SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {}

Controllers::~Controllers() {
    for (Device& device : devices_) {
        SDL_JoystickClose(device.joystick);
    }
    if (open_) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
}

Controllers::Device* Controllers::Find(SDL_JoystickID id) {
    for (Device& device : devices_) {
        if (device.id == id) {
            return &device;
        }
    }
    return nullptr;
}

void Controllers::Note(const SDL_Event& event) {
    switch (event.type) {
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
            // The device list changes only in Refresh. Until Refresh runs, events from a newly
            // plugged device find no Device and are dropped.
            changed_ = true;
            return;
        case SDL_JOYBUTTONDOWN:
            if (const Device* device = Find(event.jbutton.which)) {
                Pressed(*device, {ControlKind::Button, event.jbutton.button},
                        event.jbutton.timestamp);
            }
            return;
        case SDL_JOYHATMOTION:
            if (Device* device = Find(event.jhat.which);
                device != nullptr && event.jhat.hat < device->hatValues.size()) {
                std::uint8_t& before = device->hatValues[event.jhat.hat];
                for (std::size_t i = 0; i < std::size(HatBits); ++i) {
                    // Only directions newly set count as presses. If the hat was at Up and is now
                    // at Up and Right, only HatRight is pressed.
                    if ((event.jhat.value & HatBits[i]) != 0 && (before & HatBits[i]) == 0) {
                        Pressed(*device, {HatKinds[i], event.jhat.hat}, event.jhat.timestamp);
                    }
                }
                // The whole value is stored, so a direction still held is not reported again.
                before = event.jhat.value;
            }
            return;
        case SDL_JOYAXISMOTION:
            if (Device* device = Find(event.jaxis.which);
                device != nullptr && event.jaxis.axis < device->axisSides.size()) {
                std::int8_t& before = device->axisSides[event.jaxis.axis];
                const std::int8_t side = AxisSide(event.jaxis.value);
                // Entering a side counts as a press, whether from rest or from the far side: going
                // from -1 straight to +1 gives AxisPlus. Going back to 0 arms the next push.
                if (side != 0 && side != before) {
                    const ControlKind kind =
                        side > 0 ? ControlKind::AxisPlus : ControlKind::AxisMinus;
                    Pressed(*device, {kind, event.jaxis.axis}, event.jaxis.timestamp);
                }
                before = side;
            }
            return;
        default:
            return;
    }
}

void Controllers::Refresh() {
    if (!open_ || !changed_) {
        return;
    }
    changed_ = false;
    // Detached handles are closed before they leave the list, so Find no longer matches them.
    std::erase_if(devices_, [](const Device& device) {
        if (SDL_JoystickGetAttached(device.joystick) == SDL_TRUE) {
            return false;
        }
        SDL_JoystickClose(device.joystick);
        return true;
    });
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        // A negative id is an SDL failure. A device that is already open is skipped, so repeated
        // refreshes never open it twice.
        if (id < 0 || Find(id) != nullptr) {
            continue;
        }
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        if (joystick == nullptr) {
            continue;  // gone again already, or not ours to read
        }
        Device device{joystick, SDL_JoystickInstanceID(joystick), GuidText(joystick), {}, {}};
        // Where the controls rest now is no press: a trigger resting at one end of its axis.
        device.axisSides.resize(CountOf(SDL_JoystickNumAxes(joystick)));
        for (std::size_t axis = 0; axis < device.axisSides.size(); ++axis) {
            device.axisSides[axis] =
                AxisSide(SDL_JoystickGetAxis(joystick, static_cast<int>(axis)));
        }
        device.hatValues.resize(CountOf(SDL_JoystickNumHats(joystick)));
        for (std::size_t hat = 0; hat < device.hatValues.size(); ++hat) {
            device.hatValues[hat] = SDL_JoystickGetHat(joystick, static_cast<int>(hat));
        }
        devices_.push_back(std::move(device));
    }
}

void Controllers::Pressed(const Device& device, ControllerControl control, std::uint32_t at) {
    // The queue keeps only the newest 16 presses: a 17th press drops the oldest.
    if (presses_.size() >= MaxKeptPresses) {
        presses_.pop_front();
    }
    presses_.push_back({device.guid, control});
    for (const ControllerKey& key : keys_) {
        // A binding whose virtual key falls outside tapped_ still lets Holds poll its control but
        // never records a tap.
        if (key.guid == device.guid && key.control == control && key.virtualKey >= 0 &&
            static_cast<std::size_t>(key.virtualKey) < tapped_.size()) {
            tapped_[static_cast<std::size_t>(key.virtualKey)] = true;
            tappedAt_[static_cast<std::size_t>(key.virtualKey)] = at;
        }
    }
}

std::optional<ControllerPress> Controllers::TakePress() {
    if (presses_.empty()) {
        return std::nullopt;
    }
    ControllerPress press = std::move(presses_.front());
    presses_.pop_front();
    return press;
}

void Controllers::ForgetPresses() {
    presses_.clear();
    // tappedAt_ needs no reset: it is read only while its tapped_ flag is true.
    tapped_.fill(false);
}

bool Controllers::IsHeld(const Device& device, ControllerControl control) const {
    SDL_Joystick* joystick = device.joystick;
    switch (control.kind) {
        case ControlKind::Button:
            return SDL_JoystickGetButton(joystick, control.index) != 0;
        case ControlKind::HatUp:
        case ControlKind::HatRight:
        case ControlKind::HatDown:
        case ControlKind::HatLeft: {
            // For example, HatDown minus HatUp is 2, which selects SDL_HAT_DOWN.
            const auto bit =
                HatBits[static_cast<int>(control.kind) - static_cast<int>(ControlKind::HatUp)];
            return (SDL_JoystickGetHat(joystick, control.index) & bit) != 0;
        }
        case ControlKind::AxisPlus:
            return AxisSide(SDL_JoystickGetAxis(joystick, control.index)) > 0;
        case ControlKind::AxisMinus:
            return AxisSide(SDL_JoystickGetAxis(joystick, control.index)) < 0;
    }
    // This is reached only for a kind value outside the listed enumerators.
    return false;
}

bool Controllers::Holds(int virtualKey, std::uint32_t now, std::uint32_t tapMemoryMs) {
    if (virtualKey < 0 || static_cast<std::size_t>(virtualKey) >= tapped_.size()) {
        return false;
    }
    const auto code = static_cast<std::size_t>(virtualKey);
    // The unsigned subtraction keeps elapsed time right across tick wraparound: tapped at 1000,
    // now 1080, memory 100 gives held. The tap is consumed on every call, so a short press reads
    // as down once.
    bool held = tapped_[code] && now - tappedAt_[code] <= tapMemoryMs;
    tapped_[code] = false;
    // Every open device of the bound model is polled, so two controllers of the same model both
    // drive the key.
    for (const ControllerKey& key : keys_) {
        if (held) {
            break;
        }
        if (key.virtualKey != virtualKey) {
            continue;
        }
        for (const Device& device : devices_) {
            if (device.guid == key.guid && IsHeld(device, key.control)) {
                held = true;
                break;
            }
        }
    }
    return held;
}
