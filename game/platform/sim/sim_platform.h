// The simulated platform: a virtual millisecond clock, scripted keys and dialog answers,
// recorded frames, texts, message boxes and music calls. Screen tests and the replay tool run
// whole screens and plays on it, deterministically and in microseconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/platform/platform.h"

class TextRenderer;

struct SimOptions {
    std::uint32_t startTick = 1000;
    // The clock advances on Sleep, and by 1 ms after this many Ticks or KeyState calls in a row
    // without a sleep, so a loop that polls the clock without sleeping still sees time pass,
    // at least one poll per millisecond.
    int pollsPerMs = 4;
    std::string defaultStageFolder = "data/";
    // How many presented frames to keep (the latest ones); 0 keeps none.
    std::size_t maxFrames = 64;
    // A pump after this many virtual milliseconds acts as a close request, so a screen that
    // waits for a key the script never presses ends the test instead of hanging it.
    std::uint32_t runLimitMs = 60 * 60 * 1000;
    // The display the window is on; SetDisplaySize changes it later.
    DisplaySize display{1920, 1080};
};

enum class FrameCause { Present, Pump };

// The window image as the player saw it at a tick. Pumps record only a changed image.
struct SimFrame {
    std::uint32_t tick = 0;
    FrameCause cause = FrameCause::Present;
    Surface image;
};

struct SimText {
    std::uint32_t tick = 0;
    int x = 0;
    int y = 0;
    TextStyle style;
    std::string text;
    bool onWindow = false;  // drawn on the window image (not on a hidden surface)
};

struct SimMessageBox {
    std::uint32_t tick = 0;
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    MessageAnswer answer = MessageAnswer::Ok;
};

enum class MusicOp {
    SetMidiMusic,
    Mp3Init,
    Mp3Open,
    Mp3Play,
    Mp3SetVolume,
    Mp3Stop,
    Mp3Free,
    SeekMusic,
    SetMusicStart,
    SetMusicRate,
    PreviewMusic,
    StopPreview,
};

struct MusicCall {
    std::uint32_t tick = 0;
    MusicOp op = MusicOp::SetMidiMusic;
    std::string path;  // SetMidiMusic, Mp3Open
    int left = 0;      // Mp3SetVolume; SeekMusic, SetMusicStart: the ms; SetMusicRate: percent;
                       // PreviewMusic: its startMs
    int right = 0;     // Mp3SetVolume; PreviewMusic: its loopMs
};

class SimPlatform : public Platform {
  public:
    // The first DrawText opens the fonts; it throws std::runtime_error when none is found.
    explicit SimPlatform(SimOptions options = {});
    ~SimPlatform() override;

    // --- Script ---
    // The key is down for ticks in [from, until).
    void PressKey(int virtualKey, std::uint32_t from, std::uint32_t until);
    // The key is down from this tick on.
    void HoldKey(int virtualKey, std::uint32_t from);
    // The window key is pressed at this tick: the first TakeWindowKeys at or after it hands it out.
    void PressWindowKey(WindowKey key, std::uint32_t at);
    // The window key is handed out by the next TakeWindowKeys, whatever the tick.
    void QueueWindowKey(WindowKey key);
    // The control is pressed at this tick: the first TakeControllerPress at or after it hands it
    // out.
    void PressControl(ControllerPress press, std::uint32_t at);
    // The text is typed at this tick: the first TakeTypedText at or after it hands it out.
    void TypeText(const std::string& text, std::uint32_t at);
    void SetDisplaySize(DisplaySize display) { options_.display = display; }
    // Answers of the next message boxes, in order; when none is queued a box answers Ok. A box
    // or dialog closes at the tick it opened; a key down then reads as up until it is let go,
    // as with the real platform's boxes.
    void QueueMessageAnswer(MessageAnswer answer);
    // Answers of the next stage folder dialogs; when none is queued the dialog is cancelled.
    void QueueFolderAnswer(std::optional<std::string> folder);
    // The next Mp3Open calls fail with this error number.
    void FailMp3Open(int errorNo);
    // What MusicOnsetDelay answers from now on, as an output with that much delay would; 0 at
    // first, so the music is heard where it starts.
    void SetMusicOnsetDelay(std::int32_t ms) { musicOnsetDelay_ = ms; }
    // How SeekMusic answers from now on (Done at the start: the music is an MP3 that seeks).
    void AnswerMusicSeek(MusicSeek answer) { musicSeek_ = answer; }
    // A close request that the first event pump at or after this tick acts on.
    void RequestCloseAt(std::uint32_t tick);
    // Called on every presented or pumped frame, before it is stored.
    void SetFrameObserver(std::function<void(const SimFrame&)> observer);

    // --- Record ---
    std::uint32_t Now() const { return clock_; }
    const std::deque<SimFrame>& Frames() const { return frames_; }
    std::size_t FrameCount() const { return frameCount_; }  // all ever recorded
    const std::vector<SimText>& Texts() const { return texts_; }
    const std::vector<SimMessageBox>& MessageBoxes() const { return messageBoxes_; }
    const std::vector<MusicCall>& MusicCalls() const { return musicCalls_; }
    const std::string& Caption() const { return caption_; }
    std::size_t PumpCount() const { return pumpCount_; }
    std::size_t FolderDialogCount() const { return folderDialogCount_; }
    std::size_t SleepCount() const { return sleepCount_; }
    PointerShape Pointer() const { return pointer_; }
    // Every SetPresentation call, as asked, oldest first.
    const std::vector<Presentation>& Presentations() const { return presentations_; }
    void ClearTexts() { texts_.clear(); }
    // The controls the game made keys last.
    const std::vector<ControllerKey>& ControllerKeys() const { return controllerKeys_; }

    // --- Clock ---
    std::uint32_t Ticks() override;
    void Sleep(std::uint32_t ms) override;

    // --- Input ---
    std::uint16_t KeyState(int virtualKey) override;
    void PumpEvents() override;
    std::vector<WindowKey> TakeWindowKeys() override;
    void SetControllerKeys(std::vector<ControllerKey> keys) override {
        controllerKeys_ = std::move(keys);
    }
    std::optional<ControllerPress> TakeControllerPress() override;
    std::string TakeTypedText() override;

    // --- GameWindow ---
    Surface& WindowImage() override { return window_; }
    void PresentWindow() override;
    void SetCaption(const std::string& caption) override { caption_ = caption; }
    void SetPointer(PointerShape shape) override { pointer_ = shape; }
    DisplaySize DisplayBounds() override { return options_.display; }
    void SetPresentation(const Presentation& presentation) override;
    Presentation CurrentPresentation() override { return presentation_; }

    // --- TextPainter ---
    void DrawText(Surface& target, int x, int y, const TextStyle& style,
                  std::string_view text) override;

    // --- Dialogs ---
    MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption,
                                 MessageIcon icon, MessageButtons buttons) override;
    std::optional<std::string> ChooseStageFolder(const std::string& currentFolder) override;

    // --- PictureFiles ---
    std::string DefaultStageFolder() override { return options_.defaultStageFolder; }
    std::optional<Surface> LoadPngPicture(const std::string& path) override;
    PictureResult LoadPicture(const std::string& path) override;

    // --- Sound ---
    void SetMidiMusic(const std::string& path) override;
    void Mp3Init() override;
    Mp3OpenResult Mp3Open(const std::string& path) override;
    void Mp3Play() override;
    void Mp3SetVolume(int left, int right) override;
    void Mp3Stop() override;
    void Mp3Free() override;
    // Neither moves the clock nor is logged, so plays with a delay of 0 stay as they were.
    std::int32_t MusicOnsetDelay(std::uint32_t) override { return musicOnsetDelay_; }
    MusicSeek SeekMusic(std::uint32_t ms) override;
    void SetMusicStart(std::uint32_t ms) override;
    void SetMusicRate(std::int32_t percent) override;
    void PreviewMusic(const std::string& path, const MusicPreview& preview) override;
    void StopPreview() override;

  private:
    struct KeySpan {
        int virtualKey = 0;
        std::uint32_t from = 0;
        std::uint32_t until = 0;
        bool forever = false;
    };

    void CountPoll();
    bool Covers(const KeySpan& span, std::uint32_t tick) const;
    void HoldOverModal();
    void Record(FrameCause cause);
    void ThrowIfClosed();
    void Log(MusicOp op, const std::string& path = {}, int left = 0, int right = 0);

    SimOptions options_;
    std::unique_ptr<TextRenderer> text_;
    std::uint32_t clock_ = 0;
    std::uint32_t elapsed_ = 0;  // virtual ms since construction, for the run limit
    int pollsSinceAdvance_ = 0;
    Surface window_;
    std::vector<KeySpan> keys_;
    // Keys that were down when a box or dialog closed, and the tick each is let go (none:
    // never): until then they read as up.
    std::map<int, std::optional<std::uint32_t>> heldOverModal_;
    struct WindowKeyPress {
        WindowKey key = WindowKey::Larger;
        std::uint32_t at = 0;
        bool atOnce = false;
    };
    std::vector<WindowKeyPress> windowKeys_;  // in the order pressed
    struct ControlPress {
        ControllerPress press;
        std::uint32_t at = 0;
    };
    std::deque<ControlPress> controlPresses_;  // in the order pressed
    std::vector<ControllerKey> controllerKeys_;
    struct Typed {
        std::string text;
        std::uint32_t at = 0;
    };
    std::vector<Typed> typed_;  // in the order typed
    std::deque<MessageAnswer> messageAnswers_;
    std::deque<std::optional<std::string>> folderAnswers_;
    std::optional<int> mp3OpenError_;
    std::int32_t musicOnsetDelay_ = 0;
    MusicSeek musicSeek_ = MusicSeek::Done;
    std::optional<std::uint32_t> closeAt_;
    std::function<void(const SimFrame&)> observer_;

    std::deque<SimFrame> frames_;
    std::optional<Surface> lastShown_;
    std::size_t frameCount_ = 0;
    std::vector<SimText> texts_;
    std::vector<SimMessageBox> messageBoxes_;
    std::vector<MusicCall> musicCalls_;
    std::string caption_;
    std::size_t pumpCount_ = 0;
    std::size_t folderDialogCount_ = 0;
    std::size_t sleepCount_ = 0;
    PointerShape pointer_ = PointerShape::Normal;
    Presentation presentation_;
    std::vector<Presentation> presentations_;
};
