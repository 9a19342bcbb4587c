/*
 * Converts controller bindings between their text in the preferences file and ControllerBinding
 * values, keeps the list of bindings bounded, and turns bindings into the keys they count as.
 * ParseControllerBinding splits a value into "role:control" words, finds each role's index in
 * RoleNames and reads each control with ParseControl, which takes its index from TakeIndex.
 * ControllerBindingText and ControlText write the same forms back, so a parsed binding is written
 * in its canonical spelling. A role's position in RoleNames is its index in the controls array,
 * which is why DecideRole and BackRole (5 and 6) are "decide" and "back".
 */
#include "game/settings/controller_bindings.h"

#include <algorithm>
#include <charconv>

#include "game/platform/input.h"

namespace {

// The order is the controls array's order: the word found at index i fills controls[i].
constexpr std::string_view RoleNames[ControllerRoleCount] = {"lane1", "lane2",  "lane3", "lane4",
                                                             "lane5", "decide", "back"};

struct HatWord {
    std::string_view word;
    ControlKind kind;
};
// Shared by ControlText and ParseControl, so a hat direction is written and read with the same
// word.
constexpr HatWord HatWords[] = {{"up", ControlKind::HatUp},
                                {"right", ControlKind::HatRight},
                                {"down", ControlKind::HatDown},
                                {"left", ControlKind::HatLeft}};

// The largest index a control's text may carry, as in "b255"; larger numbers make the control
// unreadable.
constexpr int MaxControlIndex = 255;
// Seven words of a dozen characters each, and room for hand-made blanks.
constexpr std::size_t MaxBindingText = 256;

// The leading decimal index of text, 0..MaxControlIndex, and what follows it.
std::optional<int> TakeIndex(std::string_view& text) {
    int index = 0;
    // from_chars accepts a leading '-' but no '+' or blank, and reports an error on overflow; "-1"
    // parses but fails the range check. For "12+" the index is 12 and "+" is left in text.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (error != std::errc{} || end == text.data() || index < 0 || index > MaxControlIndex) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return index;
}

}  // namespace

// Only lower-case digits pass, which is why ParseControllerBinding lowers A to F before checking.
bool IsControllerGuid(std::string_view text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string_view RoleName(std::size_t role) {
    return role < ControllerRoleCount ? RoleNames[role] : std::string_view{};
}

std::string ControlText(ControllerControl control) {
    const std::string index = std::to_string(control.index);
    switch (control.kind) {
        case ControlKind::Button:
            return "b" + index;
        case ControlKind::AxisPlus:
            return "a" + index + "+";
        case ControlKind::AxisMinus:
            return "a" + index + "-";
        // Hat kinds fall through to the HatWords table; a kind found in neither yields an empty
        // string.
        default:
            break;
    }
    for (const HatWord& hat : HatWords) {
        if (hat.kind == control.kind) {
            return "h" + index + std::string(hat.word);
        }
    }
    return {};
}

std::optional<ControllerControl> ParseControl(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const char letter = text.front();
    text.remove_prefix(1);
    const std::optional<int> index = TakeIndex(text);
    if (!index) {
        return std::nullopt;
    }
    // A button takes nothing after its index, so "b3x" is refused.
    if (letter == 'b' && text.empty()) {
        return ControllerControl{ControlKind::Button, *index};
    }
    if (letter == 'a' && (text == "+" || text == "-")) {
        return ControllerControl{text == "+" ? ControlKind::AxisPlus : ControlKind::AxisMinus,
                                 *index};
    }
    if (letter == 'h') {
        for (const HatWord& hat : HatWords) {
            if (text == hat.word) {
                return ControllerControl{hat.kind, *index};
            }
        }
    }
    return std::nullopt;
}

std::optional<ControllerBinding> ParseControllerBinding(std::string_view guid,
                                                        std::string_view value) {
    // A GUID copied by hand from another tool may be in capitals: it names the same model.
    std::string lowerGuid(guid);
    // Only A to F are lowered; any other capital still fails IsControllerGuid.
    std::transform(lowerGuid.begin(), lowerGuid.end(), lowerGuid.begin(), [](char c) {
        return c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (!IsControllerGuid(lowerGuid) || value.size() > MaxBindingText) {
        return std::nullopt;
    }
    ControllerBinding binding{std::move(lowerGuid), {}};
    bool any = false;
    while (!value.empty()) {
        const std::size_t start = value.find_first_not_of(" \t");
        if (start == std::string_view::npos) {
            break;
        }
        value.remove_prefix(start);
        // find_first_of gives npos for the last word, and min clips that to the word's end.
        const std::size_t end = std::min(value.find_first_of(" \t"), value.size());
        const std::string_view word = value.substr(0, end);
        value.remove_prefix(end);
        const std::size_t colon = word.find(':');
        // A word without a colon is passed over, not treated as an error.
        if (colon == std::string_view::npos) {
            continue;
        }
        const auto role =
            std::find(std::begin(RoleNames), std::end(RoleNames), word.substr(0, colon));
        const std::optional<ControllerControl> control = ParseControl(word.substr(colon + 1));
        if (role == std::end(RoleNames) || !control) {
            continue;
        }
        // A later word for the same role replaces an earlier one: "lane1:b0 lane1:b2" binds b2.
        binding.controls[static_cast<std::size_t>(role - std::begin(RoleNames))] = control;
        any = true;
    }
    // A value with no usable word gives no binding, so the file's line is dropped.
    if (!any) {
        return std::nullopt;
    }
    return binding;
}

std::string ControllerBindingText(const ControllerBinding& binding) {
    std::string text;
    for (std::size_t role = 0; role < ControllerRoleCount; ++role) {
        if (const auto& control = binding.controls[role]) {
            if (!text.empty()) {
                text += ' ';
            }
            text += RoleNames[role];
            text += ':';
            text += ControlText(*control);
        }
    }
    return text;
}

void KeepControllerBinding(std::vector<ControllerBinding>& bindings, ControllerBinding binding) {
    // Removing the same GUID first keeps one binding per controller model before the new one goes
    // to the back.
    std::erase_if(bindings,
                  [&](const ControllerBinding& kept) { return kept.guid == binding.guid; });
    bindings.push_back(std::move(binding));
    // The newest sit at the back, so trimming from the front drops the oldest: with 17 bindings,
    // only the first is erased.
    if (bindings.size() > MaxControllerBindings) {
        bindings.erase(bindings.begin(),
                       bindings.begin() +
                           static_cast<std::ptrdiff_t>(bindings.size() - MaxControllerBindings));
    }
}

std::vector<ControllerKey> ControllerKeysOf(const std::vector<ControllerBinding>& bindings,
                                            const KeyConfig& keys) {
    std::vector<ControllerKey> made;
    for (const ControllerBinding& binding : bindings) {
        for (std::size_t role = 0; role < ControllerRoleCount; ++role) {
            const auto& control = binding.controls[role];
            int virtualKey = 0;
            if (role == DecideRole) {
                virtualKey = Vk::Space;
            } else if (role == BackRole) {
                virtualKey = Vk::Escape;
            } else if (role < keys.keyString.size()) {
                // The character's code is the key code; unsigned char keeps bytes above 0x7F from
                // turning negative. A lane beyond the key string, or holding a zero byte, keeps 0
                // and adds no key.
                virtualKey = static_cast<unsigned char>(keys.keyString[role]);
            }
            if (control && virtualKey != 0) {
                made.push_back({binding.guid, *control, virtualKey});
            }
        }
    }
    return made;
}
