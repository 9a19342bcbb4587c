#include "game/replay/replay_platform.h"

#include <cstdio>

#include "game/platform/common/picture_saver.h"
#include "game/screens/key_polls.h"
#include "stage/terminal_text.h"

ReplayPlatform::ReplayPlatform(Platform& inner, std::optional<KeyScript> script,
                               std::string framesDir, TurnGapsKept gapsKept)
    : PlatformRelay(inner),
      script_(std::move(script)),
      framesDir_(std::move(framesDir)),
      gapsKept_(gapsKept) {}

// Set-up until the start tick is taken; playing until the last position is reached or the
// play has failed or been quit; over afterwards, through the failure or result screen.
ReplayPlatform::Phase ReplayPlatform::CurrentPhase() const {
    if (session_ == nullptr || !session_->play.startTick) {
        return Phase::SetUp;
    }
    const PlayClock& clock = session_->play.clock;
    if (clock.endReason != EndReason::Running || clock.position >= session_->chart.positionCount) {
        return Phase::Over;
    }
    return Phase::Playing;
}

int ReplayPlatform::ScriptKeyOf(int virtualKey) const {
    if (virtualKey == Vk::Escape) {
        return ScriptEscape;
    }
    if (virtualKey == PauseKey) {
        return ScriptPause;
    }
    const std::string& keys = session_->keyConfig.keyString;
    for (std::size_t lane = 0; lane < keys.size() && lane < LaneCount; ++lane) {
        if (static_cast<unsigned char>(keys[lane]) == virtualKey) {
            return static_cast<int>(lane) + 1;
        }
    }
    return -1;
}

void ReplayPlatform::TurnStarted(const PlayState&) {
    if (gapsKept_ == TurnGapsKept::No) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (lastTurn_) {
        turnGaps_.push_back(
            std::chrono::duration_cast<std::chrono::microseconds>(now - *lastTurn_).count());
    }
    lastTurn_ = now;
}

void ReplayPlatform::PlayEnded(const PlayState&, PlayEnd) {
    playEnded_ = true;
}

std::uint16_t ReplayPlatform::KeyState(int virtualKey) {
    const Phase phase = CurrentPhase();
    // From the play's last turn on, the keys of the script are up. After the play, lane 1's key
    // is up when first asked and down from then on: a screen that waits for it to be released
    // and then pressed, as the result screen does, ends at once.
    if (phase == Phase::Over && session_ != nullptr) {
        const int key = ScriptKeyOf(virtualKey);
        if (playEnded_ && key == 1) {
            if (laneOneSeenUp_) {
                return KeyDownState;
            }
            laneOneSeenUp_ = true;
            return 0;
        }
        if (key >= 0) {
            return 0;
        }
    }
    if (!script_) {
        return PlatformRelay::KeyState(virtualKey);
    }
    if (phase != Phase::Playing) {
        return 0;
    }
    const int key = ScriptKeyOf(virtualKey);
    // The first pass's start: a practice play starts its clock again at every pass, and the
    // script counts from the start of the whole play.
    if (!scriptStart_) {
        scriptStart_ = *session_->play.startTick;
    }
    const std::uint32_t ms = Ticks() - *scriptStart_;
    return key >= 0 && script_->Down(key, ms) ? KeyDownState : 0;
}

void ReplayPlatform::PresentWindow() {
    PlatformRelay::PresentWindow();
    if (framesDir_.empty() || CurrentPhase() == Phase::SetUp) {
        return;
    }
    // The frame drawn when the position became N: the first one shown at that position.
    const int position = session_->play.clock.position;
    if (position <= 0 || !savedPositions_.insert(position).second) {
        return;
    }
    char name[16];
    std::snprintf(name, sizeof name, "%05d.png", position);
    auto saved = SavePngFile(WindowImage(), framesDir_ + "/" + name);
    if (!saved && frameWriteError_.empty()) {
        frameWriteError_ = saved.error();
    }
}

// No modal box ever waits for a person: its text goes to standard error, the answer is OK.
MessageAnswer ReplayPlatform::ShowMessageBox(const std::string& text, const std::string& caption,
                                             MessageIcon, MessageButtons) {
    std::string oneLine = text;
    for (char& c : oneLine) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    std::fprintf(stderr, "tovar-replay: message [%s]: %s\n", stage::TerminalSafe(caption).c_str(),
                 stage::TerminalSafe(oneLine).c_str());
    return MessageAnswer::Ok;
}
