// A platform that passes every call on to another one: the base of a platform that changes a few
// calls of one beneath it (tovar-replay's keys, frames and boxes over the real or the simulated
// platform) and overrides only those.
#pragma once

#include <utility>

#include "game/platform/platform.h"

// Each call shown here goes straight to inner. A subclass overrides only the calls it changes. The
// relay keeps no state of its own, and it holds inner by reference, so inner must outlive it.
class PlatformRelay : public Platform {
  public:
    explicit PlatformRelay(Platform& inner) : inner_(inner) {}

    // An override in a subclass reaches only the callers that go through the relay. When inner
    // calls its own methods, it still uses its own versions.
    std::uint32_t Ticks() override { return inner_.Ticks(); }
    void Sleep(std::uint32_t ms) override { inner_.Sleep(ms); }

    std::uint16_t KeyState(int virtualKey) override { return inner_.KeyState(virtualKey); }
    // Nothing here catches anything, so WindowClosed from the inner pump reaches the caller
    // unchanged.
    void PumpEvents() override { inner_.PumpEvents(); }
    std::vector<WindowKey> TakeWindowKeys() override { return inner_.TakeWindowKeys(); }
    void SetControllerKeys(std::vector<ControllerKey> keys) override {
        // The binding list is moved on, not copied.
        inner_.SetControllerKeys(std::move(keys));
    }
    std::optional<ControllerPress> TakeControllerPress() override {
        return inner_.TakeControllerPress();
    }
    std::string TakeTypedText() override { return inner_.TakeTypedText(); }

    // This returns inner's own image, so drawing through the relay draws into the inner platform's
    // picture.
    Surface& WindowImage() override { return inner_.WindowImage(); }
    void PresentWindow() override { inner_.PresentWindow(); }
    void SetCaption(const std::string& caption) override { inner_.SetCaption(caption); }
    DisplaySize DisplayBounds() override { return inner_.DisplayBounds(); }
    void SetPresentation(const Presentation& presentation) override {
        inner_.SetPresentation(presentation);
    }
    Presentation CurrentPresentation() override { return inner_.CurrentPresentation(); }
    void SetPointer(PointerShape shape) override { inner_.SetPointer(shape); }

    void DrawText(Surface& target, int x, int y, const TextStyle& style,
                  std::string_view text) override {
        inner_.DrawText(target, x, y, style, text);
    }

    MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption,
                                 MessageIcon icon, MessageButtons buttons) override {
        // The answer comes from inner. A subclass that scripts answers must override this method
        // to give its own.
        return inner_.ShowMessageBox(text, caption, icon, buttons);
    }
    std::optional<std::string> ChooseStageFolder(const std::string& currentFolder) override {
        return inner_.ChooseStageFolder(currentFolder);
    }

    std::string DefaultStageFolder() override { return inner_.DefaultStageFolder(); }
    std::optional<Surface> LoadPngPicture(const std::string& path) override {
        return inner_.LoadPngPicture(path);
    }
    PictureResult LoadPicture(const std::string& path) override { return inner_.LoadPicture(path); }

    void SetMidiMusic(const std::string& path) override { inner_.SetMidiMusic(path); }
    void Mp3Init() override { inner_.Mp3Init(); }
    Mp3OpenResult Mp3Open(const std::string& path) override { return inner_.Mp3Open(path); }
    void Mp3Play() override { inner_.Mp3Play(); }
    void Mp3SetVolume(int left, int right) override { inner_.Mp3SetVolume(left, right); }
    void Mp3Stop() override { inner_.Mp3Stop(); }
    void Mp3Free() override { inner_.Mp3Free(); }
    // The caller's now is passed on as given; the relay does not read a clock of its own here.
    std::int32_t MusicOnsetDelay(std::uint32_t now) override { return inner_.MusicOnsetDelay(now); }
    MusicSeek SeekMusic(std::uint32_t ms) override { return inner_.SeekMusic(ms); }
    void SetMusicStart(std::uint32_t ms) override { inner_.SetMusicStart(ms); }
    void SetMusicRate(std::int32_t percent) override { inner_.SetMusicRate(percent); }
    void PreviewMusic(const std::string& path, const MusicPreview& preview) override {
        inner_.PreviewMusic(path, preview);
    }
    void StopPreview() override { inner_.StopPreview(); }

  private:
    // Because this member is a reference, assignment between relays is deleted.
    Platform& inner_;
};
