/*
 * Plays the platform on a virtual clock instead of real time. Polls of the clock, the keys and the
 * controller, plus sleeps, move that clock. Scripted key spans, window keys, controller presses
 * and typed text come due when it reaches their tick. Frames, texts, boxes and music calls are
 * recorded for tests to read back. Message boxes and folder dialogs return at the tick they open.
 * Keys down at that moment are parked in heldOverModal_ and read as up until their span ends, and
 * a close request or the run limit ends the run by throwing WindowClosed from a pump or a dialog.
 */
#include "game/platform/sim/sim_platform.h"

#include <algorithm>
#include <stdexcept>

#include "game/platform/common/picture_loader.h"
#include "game/platform/common/text_renderer.h"
#include "game/platform/common/window_scale.h"

namespace {

// Whether tick lies at or after mark, on the wrapping 32-bit counter.
bool Reached(std::uint32_t tick, std::uint32_t mark) {
    // The signed difference keeps ticks across the 32-bit wrap in order: for tick 5 and mark
    // 0xFFFFFFFE the difference is 7, so the mark counts as reached.
    return static_cast<std::int32_t>(tick - mark) >= 0;
}

}  // namespace

SimPlatform::SimPlatform(SimOptions options)
    : options_(std::move(options)), clock_(options_.startTick), window_(WindowSize, WindowSize) {
    // The fonts are opened here already, and a failure throws std::runtime_error with the
    // renderer's message.
    auto renderer = TextRenderer::Open();
    if (!renderer) {
        throw std::runtime_error(renderer.error());
    }
    text_ = std::move(renderer.value());
}

SimPlatform::~SimPlatform() = default;

void SimPlatform::PressKey(int virtualKey, std::uint32_t from, std::uint32_t until) {
    keys_.push_back({virtualKey, from, until, false});
}

void SimPlatform::HoldKey(int virtualKey, std::uint32_t from) {
    keys_.push_back({virtualKey, from, from, true});
}

void SimPlatform::PressWindowKey(WindowKey key, std::uint32_t at) {
    windowKeys_.push_back({key, at});
}

void SimPlatform::QueueWindowKey(WindowKey key) {
    windowKeys_.push_back({key, 0, true});
}

void SimPlatform::PressControl(ControllerPress press, std::uint32_t at) {
    controlPresses_.push_back({std::move(press), at});
}

void SimPlatform::QueueMessageAnswer(MessageAnswer answer) {
    messageAnswers_.push_back(answer);
}

void SimPlatform::QueueFolderAnswer(std::optional<std::string> folder) {
    folderAnswers_.push_back(std::move(folder));
}

void SimPlatform::FailMp3Open(int errorNo) {
    mp3OpenError_ = errorNo;
}

void SimPlatform::RequestCloseAt(std::uint32_t tick) {
    closeAt_ = tick;
}

void SimPlatform::SetFrameObserver(std::function<void(const SimFrame&)> observer) {
    observer_ = std::move(observer);
}

void SimPlatform::CountPoll() {
    // With pollsPerMs 4, every fourth poll since the last advance or sleep moves the clock by 1
    // ms; a pollsPerMs of 0 or less moves it on every poll.
    if (++pollsSinceAdvance_ >= options_.pollsPerMs) {
        pollsSinceAdvance_ = 0;
        ++clock_;
        ++elapsed_;
    }
}

std::uint32_t SimPlatform::Ticks() {
    // The caller gets the tick from before this poll is counted, so the clock moves only under
    // later calls.
    const std::uint32_t now = clock_;
    CountPoll();
    return now;
}

void SimPlatform::Sleep(std::uint32_t ms) {
    ++sleepCount_;
    // A sleep starts a fresh run of polls, so the polls before it never add a millisecond after
    // it.
    pollsSinceAdvance_ = 0;
    clock_ += ms;
    elapsed_ += ms;
}

bool SimPlatform::Covers(const KeySpan& span, std::uint32_t tick) const {
    // Unsigned differences keep this right across the wrap: from 1000 until 1010 covers 1009 (9 <
    // 10) but not 1010. A span with from equal to until covers nothing unless it is forever, as
    // HoldKey makes it.
    return Reached(tick, span.from) && (span.forever || tick - span.from < span.until - span.from);
}

std::uint16_t SimPlatform::KeyState(int virtualKey) {
    std::uint16_t state = 0;
    const auto heldOver = heldOverModal_.find(virtualKey);
    // A parked key whose release tick has come is dropped, so from then on its spans count again;
    // a key parked with no tick stays up for good.
    if (heldOver != heldOverModal_.end() && heldOver->second &&
        Reached(clock_, *heldOver->second)) {
        heldOverModal_.erase(heldOver);
    }
    if (!heldOverModal_.contains(virtualKey)) {
        for (const KeySpan& span : keys_) {
            if (span.virtualKey == virtualKey && Covers(span, clock_)) {
                state = KeyDownState;
                break;
            }
        }
    }
    CountPoll();
    return state;
}

void SimPlatform::HoldOverModal() {
    // Holds each key covered now with the tick it is let go, or no tick when a forever span holds
    // it.
    std::map<int, std::optional<std::uint32_t>> held;
    for (const KeySpan& down : keys_) {
        if (!Covers(down, clock_) || held.contains(down.virtualKey)) {
            continue;
        }
        // Let go when no span of the key covers the tick: spans that meet or overlap are one
        // press.
        std::optional<std::uint32_t> release = clock_;
        // The walk follows spans that meet or overlap. With [1000,1010) and [1010,1020) at tick
        // 1005, release moves to 1010 and then to 1020, and the next pass finds nothing covering
        // 1020.
        for (bool extended = true; extended && release;) {
            extended = false;
            for (const KeySpan& span : keys_) {
                if (span.virtualKey != down.virtualKey || !Covers(span, *release)) {
                    continue;
                }
                if (span.forever) {
                    release.reset();
                    break;
                }
                release = span.until;
                extended = true;
            }
        }
        held[down.virtualKey] = release;
    }
    // merge inserts only keys not yet parked, so a key parked by an earlier box keeps its first
    // release tick.
    heldOverModal_.merge(held);
}

void SimPlatform::Record(FrameCause cause) {
    // Every frame is counted and shown to the observer, even when maxFrames keeps none of them.
    ++frameCount_;
    SimFrame frame{clock_, cause, window_};
    if (observer_) {
        observer_(frame);
    }
    if (options_.maxFrames == 0) {
        return;
    }
    // Only the newest maxFrames frames are kept, by dropping the oldest first.
    if (frames_.size() >= options_.maxFrames) {
        frames_.pop_front();
    }
    frames_.push_back(std::move(frame));
}

void SimPlatform::PresentWindow() {
    // Remembering the presented image keeps a following pump with the same image from recording a
    // second frame.
    lastShown_ = window_;
    Record(FrameCause::Present);
}

void SimPlatform::ThrowIfClosed() {
    // elapsed_ counts only virtual time since construction, so the run limit does not depend on
    // startTick.
    if ((closeAt_ && Reached(clock_, *closeAt_)) || elapsed_ >= options_.runLimitMs) {
        throw WindowClosed();
    }
}

void SimPlatform::PumpEvents() {
    ++pumpCount_;
    // A pump repaints: the player now sees the image as it is.
    if (!lastShown_ || !(*lastShown_ == window_)) {
        lastShown_ = window_;
        // The pump frame is recorded before the close check, so the last image is kept even when
        // this pump ends the run.
        Record(FrameCause::Pump);
    }
    ThrowIfClosed();
}

void SimPlatform::SetPresentation(const Presentation& presentation) {
    presentations_.push_back(presentation);
    // What the real window would take; the image itself is unchanged, so no frame is recorded.
    presentation_ = UsablePresentation(presentation, options_.display);
}

std::vector<WindowKey> SimPlatform::TakeWindowKeys() {
    std::vector<WindowKey> taken;
    // The keys are handed out in the order pressed. A queued key goes at once; a timed one stays
    // until its tick is reached.
    std::erase_if(windowKeys_, [&](const WindowKeyPress& press) {
        if (!press.atOnce && !Reached(clock_, press.at)) {
            return false;
        }
        taken.push_back(press.key);
        return true;
    });
    return taken;
}

std::optional<ControllerPress> SimPlatform::TakeControllerPress() {
    CountPoll();
    // Only the oldest press is looked at, so presses come out one per call in queue order, and a
    // later press waits behind an earlier one that is not yet due.
    if (controlPresses_.empty() || !Reached(clock_, controlPresses_.front().at)) {
        return std::nullopt;
    }
    ControllerPress press = std::move(controlPresses_.front().press);
    controlPresses_.pop_front();
    return press;
}

void SimPlatform::TypeText(const std::string& text, std::uint32_t at) {
    typed_.push_back({text, at});
}

std::string SimPlatform::TakeTypedText() {
    std::string taken;
    // All texts that are due are joined in the order typed.
    std::erase_if(typed_, [&](const Typed& typed) {
        if (!Reached(clock_, typed.at)) {
            return false;
        }
        taken += typed.text;
        return true;
    });
    return taken;
}

void SimPlatform::DrawText(Surface& target, int x, int y, const TextStyle& style,
                           std::string_view text) {
    // A text counts as on the window only when the target is the window image itself, checked by
    // address.
    texts_.push_back({clock_, x, y, style, std::string(text), &target == &window_});
    // The fonts are opened on first use: most tests never print.
    if (!text_) {
        auto renderer = TextRenderer::Open();
        if (!renderer) {
            throw std::runtime_error(renderer.error());
        }
        text_ = std::move(renderer.value());
    }
    text_->DrawText(target, x, y, style, text);
}

MessageAnswer SimPlatform::ShowMessageBox(const std::string& text, const std::string& caption,
                                          MessageIcon icon, MessageButtons buttons) {
    MessageAnswer answer = MessageAnswer::Ok;
    if (!messageAnswers_.empty()) {
        answer = messageAnswers_.front();
        messageAnswers_.pop_front();
    }
    // The box is recorded before the close check, so a run that ends here still shows it.
    messageBoxes_.push_back({clock_, text, caption, icon, buttons, answer});
    ThrowIfClosed();
    // Keys down as the box closes read as up until let go, like keys held through a real modal
    // box.
    HoldOverModal();
    return answer;
}

std::optional<std::string> SimPlatform::ChooseStageFolder(const std::string&) {
    ++folderDialogCount_;
    // With no queued answer the result stays empty, which stands for a cancelled dialog.
    std::optional<std::string> answer;
    if (!folderAnswers_.empty()) {
        answer = folderAnswers_.front();
        folderAnswers_.pop_front();
    }
    ThrowIfClosed();
    HoldOverModal();
    return answer;
}

std::optional<Surface> SimPlatform::LoadPngPicture(const std::string& path) {
    return DecodePngFile(path);
}

PictureResult SimPlatform::LoadPicture(const std::string& path) {
    return DecodePictureFile(path);
}

void SimPlatform::Log(MusicOp op, const std::string& path, int left, int right) {
    MusicCall call;
    call.tick = clock_;
    call.op = op;
    call.path = path;
    call.left = left;
    call.right = right;
    musicCalls_.push_back(std::move(call));
}

void SimPlatform::SetMidiMusic(const std::string& path) {
    Log(MusicOp::SetMidiMusic, path);
}

void SimPlatform::Mp3Init() {
    Log(MusicOp::Mp3Init);
}

Mp3OpenResult SimPlatform::Mp3Open(const std::string& path) {
    Log(MusicOp::Mp3Open, path);
    // The error is never reset, so once FailMp3Open is set every later open fails with it.
    if (mp3OpenError_) {
        return {false, *mp3OpenError_};
    }
    return {true, 0};
}

void SimPlatform::Mp3Play() {
    Log(MusicOp::Mp3Play);
}

void SimPlatform::Mp3SetVolume(int left, int right) {
    Log(MusicOp::Mp3SetVolume, {}, left, right);
}

void SimPlatform::Mp3Stop() {
    Log(MusicOp::Mp3Stop);
}

void SimPlatform::Mp3Free() {
    Log(MusicOp::Mp3Free);
}

MusicSeek SimPlatform::SeekMusic(std::uint32_t ms) {
    Log(MusicOp::SeekMusic, {}, static_cast<int>(ms));
    return musicSeek_;
}

void SimPlatform::SetMusicRate(std::int32_t percent) {
    Log(MusicOp::SetMusicRate, {}, percent);
}

void SimPlatform::PreviewMusic(const std::string& path, const MusicPreview& preview) {
    Log(MusicOp::PreviewMusic, path, static_cast<int>(preview.startMs),
        static_cast<int>(preview.loopMs));
}

void SimPlatform::StopPreview() {
    Log(MusicOp::StopPreview);
}

void SimPlatform::SetMusicStart(std::uint32_t ms) {
    Log(MusicOp::SetMusicStart, {}, static_cast<int>(ms));
}
