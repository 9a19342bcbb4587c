#include "game/screen_helpers.h"

void WaitMs(Game& game, std::int32_t ms) {
    Platform& platform = game.platform;
    if (ms > 0) {
        const std::uint32_t target = static_cast<std::uint32_t>(ms);
        const std::uint32_t start = platform.Ticks();
        std::uint32_t now = start;
        // The counter is read before the sleep, so the wait ends one sleep after the counter
        // reached the target. The unsigned difference stays right across the counter's wrap.
        while (now - start < target) {
            now = platform.Ticks();
            platform.Sleep(1);
        }
    }
    platform.PumpEvents();
}

std::uint16_t LaneKeyState(Game& game, int lane) {
    const std::string& keys = game.keyConfig.keyString;
    if (lane < 0 || static_cast<std::size_t>(lane) >= keys.size()) {
        return 0;
    }
    return game.platform.KeyState(static_cast<unsigned char>(keys[static_cast<std::size_t>(lane)]));
}

bool KeyDown(Game& game, int virtualKey) {
    return game.platform.KeyState(virtualKey) != 0;
}

bool LaneKeyDown(Game& game, int lane) {
    return LaneKeyState(game, lane) != 0;
}

void WaitForRelease(Game& game, int virtualKey) {
    while (KeyDown(game, virtualKey)) {
        WaitMs(game, 1);
    }
}

void WaitForLaneRelease(Game& game, int lane) {
    while (LaneKeyDown(game, lane)) {
        WaitMs(game, 1);
    }
}

void MoveTextPen(Game& game, int x, int y) {
    game.textPen.x = static_cast<std::int16_t>(x);
    game.textPen.y = static_cast<std::int16_t>(y);
}

void SetTextSize(Game& game, int points) {
    game.textPen.style.points = points;
}

void SetTextWeight(Game& game, FontWeight weight) {
    game.textPen.style.weight = weight;
}

void SetTextColour(Game& game, Pixel colour) {
    game.textPen.style.colour = colour;
}

void PrintText(Game& game, std::string_view text) {
    game.platform.DrawText(game.platform.WindowImage(), game.textPen.x, game.textPen.y,
                           game.textPen.style, text);
}

void FillBox(Game& game, int x1, int y1, int x2, int y2, Pixel colour) {
    FillBox(game.platform.WindowImage(), x1, y1, x2, y2, colour);
}

void FrameBox(Game& game, int x1, int y1, int x2, int y2, Pixel colour) {
    FrameBox(game.platform.WindowImage(), x1, y1, x2, y2, colour);
}

Surface& WindowImage(Game& game) {
    return game.platform.WindowImage();
}

void PresentWindow(Game& game) {
    game.platform.PresentWindow();
}

void SetCaption(Game& game, const std::string& caption) {
    game.platform.SetCaption(caption);
}

MessageAnswer ShowMessage(Game& game, const std::string& text, MessageIcon icon,
                          MessageButtons buttons) {
    return game.platform.ShowMessageBox(text, ProgramTitle, icon, buttons);
}

void ShowWarning(Game& game, const std::string& text) {
    ShowMessage(game, text, MessageIcon::Warning, MessageButtons::Ok);
}
