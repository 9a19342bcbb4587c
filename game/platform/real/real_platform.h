// The platform of the real game, made of its parts: the game window (real_window.h), SDL's clock
// and key states with the window's event pump, message boxes and the stage folder dialog (Qt,
// loaded when the first one opens), the music player (music_player.h), the text renderer and the
// shared picture decoders. Created by main window first and the fonts after, so that the window
// shows at once; the replay tool's real mode and the tests open it all in one.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/platform/platform.h"
#include "game/platform/real/controllers.h"
#include "game/platform/real/music_player.h"
#include "game/platform/real/real_window.h"
#include "stage/result.h"

union SDL_Event;
class DesktopDialogs;
class TextRenderer;

class RealPlatform : public Platform {
  public:
    // Opens the window and the fonts at once (OpenWindow, ShowWindow, OpenFonts): for the
    // tools and tests, which do not mind how long the start takes.
    static stage::Result<std::unique_ptr<RealPlatform>, std::string> Open();
    // The window alone, hidden until ShowWindow (caption "Tovarinth", centred, 320 x 320 at scale
    // 1, not resizable), so that it can take its size and mode first: no fonts yet, which take
    // most of the start. Fails with a sentence for the player.
    static stage::Result<std::unique_ptr<RealPlatform>, std::string> OpenWindow();
    // Shows the window, black, as SetPresentation placed it.
    void ShowWindow() { window_->Show(); }
    // The fonts, after the window. Fails with a sentence for the player, for example when no
    // Japanese fixed-pitch face is installed; the window is hidden again then, so that the
    // message stands alone.
    stage::Result<std::monostate, std::string> OpenFonts();
    // The message of a failed start, in a message box with Japanese buttons; on standard error
    // as well when the dialogs cannot be loaded.
    static void ShowFailedStart(const std::string& caption, const std::string& why);
    ~RealPlatform() override;

    // Dialogs to use instead of those of the dialogs module beside the executable (tests).
    void UseDialogs(std::unique_ptr<DesktopDialogs> dialogs);
    // The window's icon: the picture with its white pixels transparent.
    void SetWindowIcon(const Surface& picture) { window_->SetIcon(picture); }

    // Clock: SDL's tick counter.
    std::uint32_t Ticks() override;
    void Sleep(std::uint32_t ms) override;

    // Input: SDL's key states, and the window's events.
    std::uint16_t KeyState(int virtualKey) override;
    void PumpEvents() override;
    std::vector<WindowKey> TakeWindowKeys() override;
    // The game controllers' (controllers.h).
    void SetControllerKeys(std::vector<ControllerKey> keys) override {
        controllers_->SetKeys(std::move(keys));
    }
    std::optional<ControllerPress> TakeControllerPress() override;
    std::string TakeTypedText() override;

    // GameWindow: the window's.
    Surface& WindowImage() override { return window_->WindowImage(); }
    void PresentWindow() override { window_->PresentWindow(); }
    void SetCaption(const std::string& caption) override { window_->SetCaption(caption); }
    void SetPointer(PointerShape shape) override { window_->SetPointer(shape); }
    DisplaySize DisplayBounds() override { return window_->DisplayBounds(); }
    void SetPresentation(const Presentation& presentation) override {
        window_->SetPresentation(presentation);
    }
    Presentation CurrentPresentation() override { return window_->CurrentPresentation(); }

    // TextPainter: the text renderer, once OpenFonts has opened it; nothing is drawn before.
    void DrawText(Surface& target, int x, int y, const TextStyle& style,
                  std::string_view text) override;

    // Dialogs: those of the dialogs module, modal over the window.
    MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption,
                                 MessageIcon icon, MessageButtons buttons) override;
    std::optional<std::string> ChooseStageFolder(const std::string& currentFolder) override;

    // PictureFiles: the shared decoders, and the data folder beside the executable.
    std::string DefaultStageFolder() override;
    std::optional<Surface> LoadPngPicture(const std::string& path) override;
    PictureResult LoadPicture(const std::string& path) override;

    // Sound: the music player's.
    void SetMidiMusic(const std::string& path) override { music_->SetMidiMusic(path); }
    void Mp3Init() override { music_->Mp3Init(); }
    Mp3OpenResult Mp3Open(const std::string& path) override { return music_->Mp3Open(path); }
    void Mp3Play() override { music_->Mp3Play(); }
    void Mp3SetVolume(int left, int right) override { music_->Mp3SetVolume(left, right); }
    void Mp3Stop() override { music_->Mp3Stop(); }
    void Mp3Free() override { music_->Mp3Free(); }
    std::int32_t MusicOnsetDelay(std::uint32_t now) override {
        return music_->MusicOnsetDelay(now);
    }
    MusicSeek SeekMusic(std::uint32_t ms) override { return music_->SeekMusic(ms); }
    void SetMusicStart(std::uint32_t ms) override { music_->SetMusicStart(ms); }
    void SetMusicRate(std::int32_t percent) override { music_->SetMusicRate(percent); }
    void PreviewMusic(const std::string& path, const MusicPreview& preview) override {
        music_->PreviewMusic(path, preview);
    }
    void StopPreview() override { music_->StopPreview(); }
    // Where the music started last lies in the sound output, once the mixer has taken it up;
    // the replay tool prints it to measure the music against the chart.
    std::optional<MusicStartRecord> LastMusicStart() const { return music_->LastStart(); }

    // Handles the window's pending events without acting on a close request; returns whether
    // one came. Used while a modal dialog runs.
    bool DrainEvents();

  private:
    RealPlatform() = default;
    static int WatchKeys(void* self, SDL_Event* event);
    void NoteWindowKey(const SDL_Event& event);
    DesktopDialogs* LoadedDialogs();
    template <typename Ask>
    auto AskModal(Ask ask);
    void TakeKeysAfresh();

    std::unique_ptr<RealWindow> window_;
    std::vector<WindowKey> windowKeys_;
    std::string typedText_;  // since the last TakeTypedText, at most MaxTypedBytes
    // The Enter of an Alt+Enter reads as up for the game until it is let go.
    std::array<bool, 512> enterOfChord_{};
    // So does every key that was down when a dialog closed (by SDL scancode).
    std::array<bool, 512> heldOverDialog_{};
    // Loaded when the first dialog opens; let go of before the window goes.
    std::unique_ptr<DesktopDialogs> dialogs_;
    // Why the dialogs cannot be loaded, once that is known; asked only once.
    std::optional<std::string> dialogsMissing_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<MusicPlayer> music_;
    std::unique_ptr<Controllers> controllers_;
    // A key that went down since its last query counts as down once, so a tap between two
    // polls is not lost; only for a short while, so a press that no screen asked about does
    // not act on a later screen.
    std::array<bool, 512> pressedSinceQuery_{};
    std::array<std::uint32_t, 512> pressedAt_{};
    std::uint32_t lastKeyPump_ = 0;
    bool closeRequested_ = false;
};
