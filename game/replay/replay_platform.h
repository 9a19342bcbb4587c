// The platform tovar-replay plays on: the simulated or the real one, with the key file standing
// in for the keyboard, the frames saved as pictures, message boxes written to standard error.
// It also watches the play as its observer: it times the turns of the play loop and, once the
// play has ended, presses lane 1's key for the result screen. Used only by tovar-replay.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/replay/key_script.h"
#include "game/session.h"

class ReplayPlatform : public Platform, public PlayObserver {
  public:
    // script: the scripted keys, or nothing to read the inner platform's keyboard.
    // framesDir: where each position's frame goes, or empty for none.
    ReplayPlatform(Platform& inner, std::optional<KeyScript> script, std::string framesDir);

    // The game whose play is watched: its start tick, position and end. Becomes its observer.
    void Watch(Session& session) {
        session_ = &session;
        session.playObserver = this;
    }

    void TurnStarted(const PlayState& play) override;
    void PlayEnded(const PlayState& play, PlayEnd end) override;

    // The real time between consecutive turns of the play loop, in microseconds.
    const std::vector<std::int64_t>& TurnGaps() const { return turnGaps_; }
    // Why the first frame that could not be saved was not, or empty when all were saved.
    const std::string& FrameWriteError() const { return frameWriteError_; }

    std::uint32_t Ticks() override { return inner_.Ticks(); }
    void Sleep(std::uint32_t ms) override { inner_.Sleep(ms); }
    std::uint16_t KeyState(int virtualKey) override;
    Surface& WindowImage() override { return inner_.WindowImage(); }
    void PresentWindow() override;
    void PumpEvents() override { inner_.PumpEvents(); }
    void SetCaption(const std::string& caption) override { inner_.SetCaption(caption); }
    void SetPointer(PointerShape shape) override { inner_.SetPointer(shape); }
    DisplaySize DisplayBounds() override { return inner_.DisplayBounds(); }
    void SetPresentation(const Presentation& presentation) override {
        inner_.SetPresentation(presentation);
    }
    Presentation CurrentPresentation() override { return inner_.CurrentPresentation(); }
    std::vector<WindowKey> TakeWindowKeys() override { return inner_.TakeWindowKeys(); }
    void DrawText(Surface& target, int x, int y, const TextStyle& style,
                  std::string_view text) override {
        inner_.DrawText(target, x, y, style, text);
    }
    MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption,
                                 MessageIcon icon, MessageButtons buttons) override;
    std::optional<std::string> ChooseStageFolder(const std::string&) override {
        return std::nullopt;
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
    std::int32_t MusicOnsetDelay(std::uint32_t now) override { return inner_.MusicOnsetDelay(now); }
    MusicSeek SeekMusic(std::uint32_t ms) override { return inner_.SeekMusic(ms); }
    void PlayClick() override { inner_.PlayClick(); }

  private:
    enum class Phase { SetUp, Playing, Over };
    Phase CurrentPhase() const;
    int ScriptKeyOf(int virtualKey) const;

    Platform& inner_;
    std::optional<KeyScript> script_;
    std::string framesDir_;
    const Session* session_ = nullptr;
    bool playEnded_ = false;
    bool laneOneSeenUp_ = false;  // asked for once after the play ended, and answered up
    std::set<int> savedPositions_;
    std::string frameWriteError_;
    std::optional<std::chrono::steady_clock::time_point> lastTurn_;
    std::vector<std::int64_t> turnGaps_;
};
