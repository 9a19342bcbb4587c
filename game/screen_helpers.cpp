#include "game/screen_helpers.h"

#include <algorithm>
#include <cstdint>

namespace {

bool StartsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// The text up to the start of its character number count + 1, so that no character is split.
// Only bytes that can start a UTF-8 character are counted: the text renderer reads each of them
// as at least one character, so at least count characters are kept even of a malformed text,
// and the characters kept decode as they do in the whole text.
std::string_view FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t started = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (StartsCharacter(text[i]) && started++ == count) {
            return text.substr(0, i);
        }
    }
    return text;
}

}  // namespace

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

void WaitForLaneKeysUp(Game& game) {
    for (int lane = 0; lane < LaneCount; ++lane) {
        WaitForLaneRelease(game, lane);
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
    Surface& window = game.platform.WindowImage();
    const TextPen& pen = game.textPen;
    std::string_view shown = text;
    if (pen.style.face == TextFace::Gothic) {
        // Every character of the fixed-pitch face advances at least one pixel and draws nothing
        // left of where it starts, so no more than width - x characters printed at x can reach
        // the window. Those beyond are cut before drawing: a stage text of any length costs no
        // more than one line of the window.
        const std::int64_t room = std::max<std::int64_t>(0, std::int64_t{window.width} - pen.x);
        shown = FirstCharacters(text, static_cast<std::size_t>(room));
    }
    game.platform.DrawText(window, pen.x, pen.y, pen.style, shown);
}

void PrintAt(Game& game, int x, int y, std::string_view text) {
    MoveTextPen(game, x, y);
    PrintText(game, text);
}

void FillBox(Game& game, int x1, int y1, int x2, int y2, Pixel colour) {
    FillBox(game.platform.WindowImage(), x1, y1, x2, y2, colour);
}

void FrameBox(Game& game, int x1, int y1, int x2, int y2, Pixel colour) {
    FrameBox(game.platform.WindowImage(), x1, y1, x2, y2, colour);
}

void ClearWindow(Game& game) {
    FillBox(game, 0, 0, WindowSize, WindowSize, Black);
}

Surface& WindowImage(Game& game) {
    return game.platform.WindowImage();
}

void PresentWindow(Game& game) {
    game.platform.PresentWindow();
}

void SetCaption(Game& game, const std::string& caption) {
    game.platform.SetCaption(std::string(FirstCharacters(caption, MaxCaptionCharacters)));
}

MessageAnswer ShowMessage(Game& game, const std::string& text, MessageIcon icon,
                          MessageButtons buttons) {
    return game.platform.ShowMessageBox(text, ProgramTitle, icon, buttons);
}

void ShowWarning(Game& game, const std::string& text) {
    ShowMessage(game, text, MessageIcon::Warning, MessageButtons::Ok);
}
