#include "game/screen_helpers.h"

#include <algorithm>
#include <cstdint>

#include "game/window_keys.h"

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
    WaitMsUnlessKey(game, ms, {});
}

bool AnyKeyDown(Game& game, std::span<const int> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](int key) { return KeyDown(game, key); });
}

bool RetryKeyDown(Game& game) {
    return AnyKeyDown(game, RetryKeys);
}

WaitEnd WaitMsUnlessKey(Game& game, std::int32_t ms, std::span<const int> keys) {
    Platform& platform = game.platform;
    if (ms > 0) {
        const std::uint32_t target = static_cast<std::uint32_t>(ms);
        const std::uint32_t start = platform.Ticks();
        std::uint32_t now = start;
        // The counter is read before the sleep, so the wait ends one sleep after the counter
        // reached the target. The unsigned difference stays right across the counter's wrap.
        while (now - start < target) {
            now = platform.Ticks();
            if (AnyKeyDown(game, keys)) {
                return WaitEnd::KeyDown;
            }
            platform.Sleep(1);
        }
    }
    platform.PumpEvents();
    HandleWindowKeys(game);
    // The play loop only pumps (ms 0): a play never waits for the disk.
    if (ms > 0) {
        WritePreferencesIfChanged(game);
    }
    return WaitEnd::Elapsed;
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

LaneKeys QueryLaneKeys(Game& game) {
    LaneKeys keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i] = LaneKeyDown(game, static_cast<int>(i));
    }
    return keys;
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

void Canvas::MoveTextPen(int x, int y) {
    pen_.x = static_cast<std::int16_t>(x);
    pen_.y = static_cast<std::int16_t>(y);
}

void Canvas::SetTextSize(int points) {
    pen_.style.points = points;
}

void Canvas::SetTextWeight(FontWeight weight) {
    pen_.style.weight = weight;
}

void Canvas::SetTextColour(Pixel colour) {
    pen_.style.colour = colour;
}

void Canvas::PrintText(std::string_view text) {
    Surface& window = platform_.WindowImage();
    std::string_view shown = text;
    if (pen_.style.face == TextFace::Gothic) {
        // Every character of the fixed-pitch face advances at least one pixel and draws nothing
        // left of where it starts, so no more than width - x characters printed at x can reach
        // the window. Those beyond are cut before drawing: a stage text of any length costs no
        // more than one line of the window.
        const std::int64_t room = std::max<std::int64_t>(0, std::int64_t{window.width} - pen_.x);
        shown = FirstCharacters(text, static_cast<std::size_t>(room));
    }
    platform_.DrawText(window, pen_.x, pen_.y, pen_.style, shown);
}

void Canvas::PrintAt(int x, int y, std::string_view text) {
    MoveTextPen(x, y);
    PrintText(text);
}

void Canvas::FillBox(int x1, int y1, int x2, int y2, Pixel colour) {
    ::FillBox(platform_.WindowImage(), x1, y1, x2, y2, colour);
}

void Canvas::FrameBox(int x1, int y1, int x2, int y2, Pixel colour) {
    ::FrameBox(platform_.WindowImage(), x1, y1, x2, y2, colour);
}

void Canvas::ClearWindow() {
    FillBox(0, 0, WindowSize, WindowSize, Black);
}

Surface& Canvas::WindowImage() {
    return platform_.WindowImage();
}

void Canvas::PresentWindow() {
    platform_.PresentWindow();
}

Canvas CanvasOf(Game& game) {
    return Canvas(game.platform, game.textPen);
}

void MoveTextPen(Game& game, int x, int y) {
    CanvasOf(game).MoveTextPen(x, y);
}

void SetTextSize(Game& game, int points) {
    CanvasOf(game).SetTextSize(points);
}

void SetTextWeight(Game& game, FontWeight weight) {
    CanvasOf(game).SetTextWeight(weight);
}

void SetTextColour(Game& game, Pixel colour) {
    CanvasOf(game).SetTextColour(colour);
}

void PrintText(Game& game, std::string_view text) {
    CanvasOf(game).PrintText(text);
}

void FillBox(Game& game, int x1, int y1, int x2, int y2, Pixel colour) {
    CanvasOf(game).FillBox(x1, y1, x2, y2, colour);
}

void ClearWindow(Game& game) {
    CanvasOf(game).ClearWindow();
}

Surface& WindowImage(Game& game) {
    return CanvasOf(game).WindowImage();
}

void PresentWindow(Game& game) {
    CanvasOf(game).PresentWindow();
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
