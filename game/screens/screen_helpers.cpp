#include "game/screens/screen_helpers.h"

#include <algorithm>
#include <cstdint>

#include "game/screens/window_keys.h"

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

void WaitMs(Session& session, std::int32_t ms) {
    WaitMsUnlessKey(session, ms, {});
}

bool AnyKeyDown(Session& session, std::span<const int> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](int key) { return KeyDown(session, key); });
}

bool RetryKeyDown(Session& session) {
    return AnyKeyDown(session, RetryKeys);
}

WaitEnd WaitMsUnlessKey(Session& session, std::int32_t ms, std::span<const int> keys) {
    Platform& platform = session.platform;
    if (ms > 0) {
        const std::uint32_t target = static_cast<std::uint32_t>(ms);
        const std::uint32_t start = platform.Ticks();
        std::uint32_t now = start;
        // The counter is read before the sleep, so the wait ends one sleep after the counter
        // reached the target. The unsigned difference stays right across the counter's wrap.
        while (now - start < target) {
            now = platform.Ticks();
            if (AnyKeyDown(session, keys)) {
                return WaitEnd::KeyDown;
            }
            platform.Sleep(1);
        }
    }
    platform.PumpEvents();
    HandleWindowKeys(session);
    // The play loop only pumps (ms 0): a play never waits for the disk.
    if (ms > 0) {
        WritePreferencesIfChanged(session);
    }
    return WaitEnd::Elapsed;
}

std::uint16_t LaneKeyState(Session& session, int lane) {
    const std::string& keys = session.keyConfig.keyString;
    if (lane < 0 || static_cast<std::size_t>(lane) >= keys.size()) {
        return 0;
    }
    return session.platform.KeyState(
        static_cast<unsigned char>(keys[static_cast<std::size_t>(lane)]));
}

bool KeyDown(Session& session, int virtualKey) {
    return session.platform.KeyState(virtualKey) != 0;
}

bool LaneKeyDown(Session& session, int lane) {
    return LaneKeyState(session, lane) != 0;
}

LaneKeys QueryLaneKeys(Session& session) {
    LaneKeys keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i] = LaneKeyDown(session, static_cast<int>(i));
    }
    return keys;
}

void WaitForRelease(Session& session, int virtualKey) {
    while (KeyDown(session, virtualKey)) {
        WaitMs(session, 1);
    }
}

void WaitForLaneRelease(Session& session, int lane) {
    while (LaneKeyDown(session, lane)) {
        WaitMs(session, 1);
    }
}

void WaitForLaneKeysUp(Session& session) {
    for (int lane = 0; lane < LaneCount; ++lane) {
        WaitForLaneRelease(session, lane);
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

Canvas CanvasOf(Session& session) {
    return Canvas(session.platform, session.textPen);
}

void MoveTextPen(Session& session, int x, int y) {
    CanvasOf(session).MoveTextPen(x, y);
}

void SetTextSize(Session& session, int points) {
    CanvasOf(session).SetTextSize(points);
}

void SetTextWeight(Session& session, FontWeight weight) {
    CanvasOf(session).SetTextWeight(weight);
}

void SetTextColour(Session& session, Pixel colour) {
    CanvasOf(session).SetTextColour(colour);
}

void PrintText(Session& session, std::string_view text) {
    CanvasOf(session).PrintText(text);
}

void FillBox(Session& session, int x1, int y1, int x2, int y2, Pixel colour) {
    CanvasOf(session).FillBox(x1, y1, x2, y2, colour);
}

void ClearWindow(Session& session) {
    CanvasOf(session).ClearWindow();
}

Surface& WindowImage(Session& session) {
    return CanvasOf(session).WindowImage();
}

void PresentWindow(Session& session) {
    CanvasOf(session).PresentWindow();
}

void SetCaption(Session& session, const std::string& caption) {
    session.platform.SetCaption(std::string(FirstCharacters(caption, MaxCaptionCharacters)));
}

MessageAnswer ShowMessage(Session& session, const std::string& text, MessageIcon icon,
                          MessageButtons buttons) {
    return session.platform.ShowMessageBox(text, ProgramTitle, icon, buttons);
}

void ShowWarning(Session& session, const std::string& text) {
    ShowMessage(session, text, MessageIcon::Warning, MessageButtons::Ok);
}
