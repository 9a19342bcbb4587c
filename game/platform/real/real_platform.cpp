#include "game/platform/real/real_platform.h"

#include <SDL2/SDL.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "game/platform/common/picture_loader.h"
#include "game/platform/common/text_renderer.h"
#include "game/platform/real/desktop_dialogs.h"
#include "game/platform/real/dialogs_loader.h"
#include "game/platform/real/music_player.h"
#include "game/platform/real/real_window.h"
#include "game/platform/real/x11_window.h"
#include "stage/install_places.h"
#include "stage/terminal_text.h"

namespace {

// How long a tap between two polls is remembered: longer than the 100 ms turn of the slowest
// screen, short enough that a press on one screen does not act on the next.
constexpr std::uint32_t TapMemoryMs = 150;
// Typed text nobody takes is dropped beyond this.
constexpr std::size_t MaxTypedBytes = 4096;

// The SDL keys that carry the label of a Windows virtual-key code; none for any other code.
std::array<SDL_Keycode, 2> KeycodesOf(int virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        return {static_cast<SDL_Keycode>(virtualKey - 'A' + 'a'), SDLK_UNKNOWN};
    }
    if (virtualKey >= '0' && virtualKey <= '9') {
        return {static_cast<SDL_Keycode>(virtualKey), SDLK_UNKNOWN};
    }
    if (virtualKey >= Vk::F1 && virtualKey <= Vk::F12) {
        return {static_cast<SDL_Keycode>(SDLK_F1 + (virtualKey - Vk::F1)), SDLK_UNKNOWN};
    }
    switch (virtualKey) {
        case Vk::Enter:
            return {SDLK_RETURN, SDLK_KP_ENTER};
        case Vk::Shift:
            return {SDLK_LSHIFT, SDLK_RSHIFT};
        case Vk::Control:
            return {SDLK_LCTRL, SDLK_RCTRL};
        case Vk::Escape:
            return {SDLK_ESCAPE, SDLK_UNKNOWN};
        case Vk::Space:
            return {SDLK_SPACE, SDLK_UNKNOWN};
        case Vk::Left:
            return {SDLK_LEFT, SDLK_UNKNOWN};
        case Vk::Up:
            return {SDLK_UP, SDLK_UNKNOWN};
        case Vk::Right:
            return {SDLK_RIGHT, SDLK_UNKNOWN};
        case Vk::Down:
            return {SDLK_DOWN, SDLK_UNKNOWN};
        case Vk::Backspace:
            return {SDLK_BACKSPACE, SDLK_UNKNOWN};
        case Vk::PageUp:
            return {SDLK_PAGEUP, SDLK_UNKNOWN};
        case Vk::PageDown:
            return {SDLK_PAGEDOWN, SDLK_UNKNOWN};
        case Vk::Home:
            return {SDLK_HOME, SDLK_UNKNOWN};
        case Vk::End:
            return {SDLK_END, SDLK_UNKNOWN};
        case Vk::Slash:
            return {SDLK_SLASH, SDLK_KP_DIVIDE};
        default:
            return {SDLK_UNKNOWN, SDLK_UNKNOWN};
    }
}

// SDL opens an X input method for its windows, which reads and parses the locale's whole
// Compose table: a good part of the time before the window shows. The game reads keys and never
// composed text, so unless the player names a table of their own, SDL is given an empty one; the
// variable is gone again before anything else reads it (the Qt dialogs, which do take text).
// Made before any other thread of the program runs, as the environment is not thread-safe.
class EmptyComposeTable {
  public:
    EmptyComposeTable() : set_(std::getenv(ComposeVariable) == nullptr) {
        if (set_) {
            setenv(ComposeVariable, "/dev/null", 1);
        }
    }
    ~EmptyComposeTable() {
        if (set_) {
            unsetenv(ComposeVariable);
        }
    }
    EmptyComposeTable(const EmptyComposeTable&) = delete;
    EmptyComposeTable& operator=(const EmptyComposeTable&) = delete;

  private:
    static constexpr const char* ComposeVariable = "XCOMPOSEFILE";
    bool set_ = false;
};

// What a message box would have said, on standard error, with why there was no box.
void ReportWithoutBox(const std::string& caption, const std::string& text, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n(no message box: %s)\n", stage::TerminalSafe(caption).c_str(),
                 stage::TerminalSafe(text, stage::LineBreaks::Keep).c_str(),
                 stage::TerminalSafe(why).c_str());
}

}  // namespace

stage::Result<std::unique_ptr<RealPlatform>, std::string> RealPlatform::Open() {
    auto opened = OpenWindow();
    if (!opened) {
        return opened;
    }
    opened.value()->ShowWindow();
    if (auto fonts = opened.value()->OpenFonts(); !fonts) {
        return stage::Fail(fonts.error());
    }
    return opened;
}

stage::Result<std::unique_ptr<RealPlatform>, std::string> RealPlatform::OpenWindow() {
    std::unique_ptr<RealPlatform> platform(new RealPlatform());
    // The window's own surface, never a GPU texture behind it: the picture is small and scaled
    // by whole numbers, and a GPU library without a GPU driver costs most of the memory and the
    // start-up time of the game.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (const EmptyComposeTable emptyCompose; SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        return stage::Fail(std::string("The game window cannot open: ") + SDL_GetError());
    }
    platform->music_ = std::make_unique<MusicPlayer>();
    auto window = RealWindow::Open();
    if (!window) {
        return stage::Fail(window.error());
    }
    platform->window_ = std::move(window.value());
    platform->controllers_ = std::make_unique<Controllers>();
    SDL_AddEventWatch(&RealPlatform::WatchKeys, platform.get());
    return platform;
}

stage::Result<std::monostate, std::string> RealPlatform::OpenFonts() {
    auto text = TextRenderer::Open();
    if (!text) {
        window_->Hide();
        return stage::Fail(text.error());
    }
    text_ = std::move(text.value());
    return std::monostate{};
}

void RealPlatform::ShowFailedStart(const std::string& caption, const std::string& why) {
    auto dialogs = LoadDialogsBesideProgram();
    if (!dialogs) {
        ReportWithoutBox(caption, why, dialogs.error());
        return;
    }
    dialogs.value()->ShowFailedStart(caption, why);
}

RealPlatform::~RealPlatform() {
    SDL_DelEventWatch(&RealPlatform::WatchKeys, this);
    // Qt lets go of the game window before SDL destroys it.
    dialogs_.reset();
    controllers_.reset();
    window_.reset();
    music_.reset();
    text_.reset();
    SDL_Quit();
}

int RealPlatform::WatchKeys(void* self, SDL_Event* event) {
    auto* platform = static_cast<RealPlatform*>(self);
    if (event->type == SDL_TEXTINPUT) {
        // Nobody may take it for a long time: what is kept is bounded.
        const std::string_view whole(event->text.text, sizeof event->text.text);
        const std::string_view text = whole.substr(0, whole.find('\0'));
        if (platform->typedText_.size() + text.size() <= MaxTypedBytes) {
            platform->typedText_ += text;
        }
        return 0;
    }
    // Only a key event holds a key: the other events' bytes there mean something else.
    if (event->type != SDL_KEYDOWN && event->type != SDL_KEYUP) {
        platform->controllers_->Note(*event);
        return 0;
    }
    const auto code = static_cast<std::size_t>(event->key.keysym.scancode);
    if (event->type == SDL_KEYUP && code < platform->enterOfChord_.size()) {
        platform->enterOfChord_[code] = false;
        platform->heldOverDialog_[code] = false;
    }
    if (event->type == SDL_KEYDOWN && event->key.repeat == 0) {
        // Every key event passes here when SDL gathers it, whoever polls: none is lost.
        platform->NoteWindowKey(*event);
        // A key held over a dialog repeats, and SDL, which has forgotten it, takes the first
        // repeat for a press: that is no tap.
        if (code < platform->pressedSinceQuery_.size() && !platform->enterOfChord_[code] &&
            !platform->heldOverDialog_[code]) {
            platform->pressedSinceQuery_[code] = true;
            platform->pressedAt_[code] = event->key.timestamp;
        }
    }
    return 0;
}

void RealPlatform::NoteWindowKey(const SDL_Event& event) {
    const SDL_Keycode key = event.key.keysym.sym;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    if (key == SDLK_F9) {
        windowKeys_.push_back(WindowKey::Smaller);
    } else if (key == SDLK_F10) {
        windowKeys_.push_back(WindowKey::Larger);
    } else if (key == SDLK_F11) {
        windowKeys_.push_back(WindowKey::ToggleFullscreen);
    } else if (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
        windowKeys_.push_back(WindowKey::ToggleFullscreen);
        // Enter opens the stage folder dialog on the select screen: this one is not for it.
        const auto code = static_cast<std::size_t>(event.key.keysym.scancode);
        if (code < enterOfChord_.size()) {
            enterOfChord_[code] = true;
        }
    }
}

std::vector<WindowKey> RealPlatform::TakeWindowKeys() {
    // What is queued first, so that a key pressed before this call is in the answer.
    SDL_PumpEvents();
    return std::exchange(windowKeys_, {});
}

std::string RealPlatform::TakeTypedText() {
    SDL_PumpEvents();
    return std::exchange(typedText_, {});
}

std::uint32_t RealPlatform::Ticks() {
    return SDL_GetTicks();
}

void RealPlatform::Sleep(std::uint32_t ms) {
    SDL_Delay(ms);
}

std::uint16_t RealPlatform::KeyState(int virtualKey) {
    // Gathers pending input into SDL's key state, once per millisecond at most: the play loop
    // polls several keys many times a millisecond. The queued events themselves (a close
    // request among them) are handled only by PumpEvents.
    const std::uint32_t now = SDL_GetTicks();
    X11Window* const x11 = window_->X11();
    const bool heldThroughDialog = x11 != nullptr && x11->AnyHeld();
    if (now != lastKeyPump_) {
        SDL_PumpEvents();
        controllers_->Refresh();
        if (heldThroughDialog) {
            x11->Refresh();
        }
        lastKeyPump_ = now;
    }
    const Uint8* keyboard = SDL_GetKeyboardState(nullptr);
    bool down = false;
    for (const SDL_Keycode key : KeycodesOf(virtualKey)) {
        if (key == SDLK_UNKNOWN) {
            continue;
        }
        const SDL_Scancode code = SDL_GetScancodeFromKey(key);
        if (code == SDL_SCANCODE_UNKNOWN) {
            continue;
        }
        if (heldOverDialog_[code] && !(heldThroughDialog && x11->Held(key))) {
            heldOverDialog_[code] = false;  // let go, though the game window may not have seen it
        }
        if (enterOfChord_[code] || heldOverDialog_[code]) {
            pressedSinceQuery_[code] = false;
            continue;
        }
        const bool tapped = pressedSinceQuery_[code] && now - pressedAt_[code] <= TapMemoryMs;
        down = down || keyboard[code] != 0 || tapped;
        pressedSinceQuery_[code] = false;
    }
    // A controller's control bound to the key counts as the key, by the same tap memory.
    down = controllers_->Holds(virtualKey, now, TapMemoryMs) || down;
    return down ? KeyDownState : 0;
}

std::optional<ControllerPress> RealPlatform::TakeControllerPress() {
    SDL_PumpEvents();
    controllers_->Refresh();
    return controllers_->TakePress();
}

bool RealPlatform::DrainEvents() {
    bool close = false;
    bool repaint = false;
    SDL_Event event;
    SDL_PumpEvents();
    controllers_->Refresh();
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            close = true;
        } else if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                close = true;
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       event.window.event == SDL_WINDOWEVENT_RESTORED ||
                       event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                repaint = true;
            }
        }
    }
    window_->Repaint(repaint ? RealWindow::Exposed::Yes : RealWindow::Exposed::No);
    return close;
}

void RealPlatform::PumpEvents() {
    if (DrainEvents()) {
        closeRequested_ = true;
    }
    if (closeRequested_) {
        throw WindowClosed();
    }
}

void RealPlatform::DrawText(Surface& target, int x, int y, const TextStyle& style,
                            std::string_view text) {
    // No fonts before OpenFonts: nothing to write with yet.
    if (text_) {
        text_->DrawText(target, x, y, style, text);
    }
}

DesktopDialogs* RealPlatform::LoadedDialogs() {
    if (!dialogs_ && !dialogsMissing_) {
        auto loaded = LoadDialogsBesideProgram();
        if (loaded) {
            dialogs_ = std::move(loaded.value());
        } else {
            dialogsMissing_ = loaded.error();
        }
    }
    return dialogs_.get();
}

void RealPlatform::UseDialogs(std::unique_ptr<DesktopDialogs> dialogs) {
    dialogs_ = std::move(dialogs);
    dialogsMissing_.reset();
}

// Runs a dialog modal while the game window keeps repainting; a close of the game window ends
// the dialog and then unwinds.
template <typename Ask>
auto RealPlatform::AskModal(Ask ask) {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(window_->Sdl(), &x, &y);
    SDL_GetWindowSize(window_->Sdl(), &width, &height);
    X11Window* const x11 = window_->X11();
    const DialogOwnerWindow owner{x11 != nullptr ? x11->Id() : 0, x, y, width, height};
    const KeepWindowAlive keepAlive = [this] {
        if (DrainEvents()) {
            closeRequested_ = true;
        }
        return closeRequested_;
    };
    auto result = ask(*dialogs_, owner, keepAlive);
    if (closeRequested_) {
        throw WindowClosed();
    }
    TakeKeysAfresh();
    return result;
}

// While a dialog had the keyboard, SDL saw neither the presses nor the releases made in it: a
// key pressed in the game and let go in the dialog would stay down for ever. What SDL believes
// is dropped. A key still held now (the Enter that closed a box, a key held through it) reads as
// up until it is let go, wherever that happens: it was pressed for the dialog, not for the
// screen that comes back, which would otherwise take it for its own (Enter opening the stage
// folder dialog after the records warning).
void RealPlatform::TakeKeysAfresh() {
    // What is queued (a focus change among it) first, so that nothing older comes after.
    SDL_PumpEvents();
    SDL_ResetKeyboard();
    // Keys pressed to answer the dialog must not reach the screen that opened it as taps.
    pressedSinceQuery_.fill(false);
    controllers_->ForgetPresses();
    enterOfChord_.fill(false);
    heldOverDialog_.fill(false);
    if (X11Window* const x11 = window_->X11(); x11 != nullptr) {
        x11->NoteHeldKeys();
        for (std::size_t code = 0; code < heldOverDialog_.size(); ++code) {
            const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(code));
            heldOverDialog_[code] = key != SDLK_UNKNOWN && x11->Held(key);
        }
    }
    // The keyboard goes back to the game window, so that the releases to come reach it.
    // Without a window manager nobody else would give it back.
    SDL_RaiseWindow(window_->Sdl());
    SDL_SetWindowInputFocus(window_->Sdl());
}

MessageAnswer RealPlatform::ShowMessageBox(const std::string& text, const std::string& caption,
                                           MessageIcon icon, MessageButtons buttons) {
    if (LoadedDialogs() == nullptr) {
        // The player hears of it on standard error, and the box does what doing least does.
        ReportWithoutBox(caption, text, dialogsMissing_.value_or(""));
        return SafestAnswer(buttons);
    }
    return AskModal([&](DesktopDialogs& dialogs, const DialogOwnerWindow& owner,
                        const KeepWindowAlive& keepAlive) {
        return dialogs.ShowMessage(text, caption, icon, buttons, owner, keepAlive);
    });
}

std::optional<std::string> RealPlatform::ChooseStageFolder(const std::string& currentFolder) {
    if (LoadedDialogs() == nullptr) {
        std::fprintf(stderr, "tovar_orb: no stage folder dialog: %s\n",
                     stage::TerminalSafe(dialogsMissing_.value_or("")).c_str());
        return std::nullopt;
    }
    return AskModal([&](DesktopDialogs& dialogs, const DialogOwnerWindow& owner,
                        const KeepWindowAlive& keepAlive) {
        return dialogs.ChooseStageFolder(currentFolder, owner, keepAlive);
    });
}

std::string RealPlatform::DefaultStageFolder() {
    return stage::DemoStageFolder(ExecutableFolder().value_or(""));
}

std::optional<Surface> RealPlatform::LoadPngPicture(const std::string& path) {
    return DecodePngFile(path);
}

PictureResult RealPlatform::LoadPicture(const std::string& path) {
    return DecodePictureFile(path);
}
