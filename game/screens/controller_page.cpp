#include "game/screens/controller_page.h"

#include <algorithm>
#include <string>

#include "game/screens/canvas.h"
#include "game/screens/key_polls.h"
#include "game/screens/waits.h"
#include "game/screens/window_keys.h"
#include "game/settings/controller_bindings.h"

namespace {

constexpr int ListX = 40;
constexpr int ListY = 90;
constexpr int LineHeight = 18;

// "LANE 1", "DECIDE", "BACK": the role as the page names it.
std::string RoleTitle(std::size_t role) {
    if (role == DecideRole) {
        return "DECIDE";
    }
    if (role == BackRole) {
        return "BACK";
    }
    return "LANE " + std::to_string(role + 1);
}

void DrawPage(Canvas& canvas) {
    canvas.ClearWindow();
    canvas.SetTextSize(18);
    canvas.SetTextWeight(FontWeight::Normal);
    canvas.SetTextColour(Cyan);
    canvas.MoveTextPen(50, 20);
    canvas.PrintText("CONTROLLER CONFIG");
    canvas.SetTextSize(12);
    canvas.SetTextColour(White);
    canvas.MoveTextPen(40, 272);
    canvas.PrintText("Button, hat or stick - BIND");
    canvas.MoveTextPen(40, 290);
    canvas.PrintText("Escape  Key          - CANCEL");
}

// The line of a role: its name, and the control once it is bound.
void DrawRole(Canvas& canvas, std::size_t role, const std::optional<ControllerControl>& control,
              bool asking) {
    const int y = ListY + static_cast<int>(role) * LineHeight;
    canvas.FillBox(0, y - 2, 319, y + LineHeight - 3, Black);
    canvas.SetTextSize(12);
    canvas.SetTextColour(asking ? Yellow : White);
    canvas.MoveTextPen(ListX, y);
    canvas.PrintText(RoleTitle(role));
    canvas.MoveTextPen(ListX + 90, y);
    if (control) {
        canvas.PrintText(ControlText(*control));
    } else if (asking) {
        canvas.PrintText("...");
    }
}

void DrawAsked(Canvas& canvas, std::size_t role) {
    canvas.FillBox(0, 50, 319, 70, Black);
    canvas.SetTextSize(12);
    canvas.SetTextColour(White);
    canvas.MoveTextPen(40, 54);
    canvas.PrintText("Press the button for " + RoleTitle(role));
}

}  // namespace

void ApplyControllerKeys(Session& session) {
    session.platform.SetControllerKeys(
        ControllerKeysOf(session.preferences.values.controllers, session.keyConfig));
}

void RunControllerPage(Session& session) {
    Canvas canvas = CanvasOf(session);
    WaitForRelease(session, 'G');
    DrawPage(canvas);
    // While binding, a control stands for itself only: one bound to back before must not cancel.
    session.platform.SetControllerKeys({});
    // Presses made before the page opened are not answers to it.
    while (session.platform.TakeControllerPress()) {
    }
    ControllerBinding binding;
    for (std::size_t role = 0; role < ControllerRoleCount; ++role) {
        DrawAsked(canvas, role);
        DrawRole(canvas, role, std::nullopt, true);
        std::optional<ControllerControl> chosen;
        while (!chosen) {
            if (KeyDown(session, Vk::Escape)) {
                WaitForRelease(session, Vk::Escape);
                ApplyControllerKeys(session);
                return;
            }
            while (const std::optional<ControllerPress> press =
                       session.platform.TakeControllerPress()) {
                // The first press picks the controller; one control stands for one role only.
                const bool ours = binding.guid.empty() || press->guid == binding.guid;
                const bool taken = std::find(binding.controls.begin(), binding.controls.end(),
                                             press->control) != binding.controls.end();
                if (ours && !taken && IsControllerGuid(press->guid)) {
                    binding.guid = press->guid;
                    chosen = press->control;
                    break;
                }
            }
            WaitMs(session, 10);
        }
        binding.controls[role] = chosen;
        DrawRole(canvas, role, chosen, false);
    }
    KeepControllerBinding(session.preferences.values.controllers, std::move(binding));
    session.preferences.unsaved = true;
    ApplyControllerKeys(session);
    WritePreferencesIfChanged(session);
    // The whole binding is seen for a moment before the key page comes back.
    WaitMs(session, 500);
}
