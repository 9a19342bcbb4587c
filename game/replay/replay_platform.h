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

#include "game/platform/platform_relay.h"
#include "game/replay/key_script.h"
#include "game/session.h"

class ReplayPlatform : public PlatformRelay, public PlayObserver {
  public:
    // Whether the real time between turns is kept: only when asked for, as it costs a number
    // a millisecond of play.
    enum class TurnGapsKept { No, Yes };

    // script: the scripted keys, or nothing to read the inner platform's keyboard.
    // framesDir: where each position's frame goes, or empty for none.
    ReplayPlatform(Platform& inner, std::optional<KeyScript> script, std::string framesDir,
                   TurnGapsKept gapsKept);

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

    std::uint16_t KeyState(int virtualKey) override;
    void PresentWindow() override;
    MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption,
                                 MessageIcon icon, MessageButtons buttons) override;
    std::optional<std::string> ChooseStageFolder(const std::string&) override {
        return std::nullopt;
    }

  private:
    enum class Phase { SetUp, Playing, Over };
    Phase CurrentPhase() const;
    int ScriptKeyOf(int virtualKey) const;

    std::optional<KeyScript> script_;
    std::string framesDir_;
    TurnGapsKept gapsKept_ = TurnGapsKept::No;
    const Session* session_ = nullptr;
    std::optional<Tick> scriptStart_;  // the tick the script's milliseconds count from
    bool playEnded_ = false;
    bool laneOneSeenUp_ = false;  // asked for once after the play ended, and answered up
    std::set<int> savedPositions_;
    std::string frameWriteError_;
    std::optional<std::chrono::steady_clock::time_point> lastTurn_;
    std::vector<std::int64_t> turnGaps_;
};
