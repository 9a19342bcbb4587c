// Playback of the stage's music in EditorSession (F6), the play line, the rate, the assist
// tick, tap BPM, the BPM read from a MIDI song and its guide marks (Ctrl+G).
#include <algorithm>
#include <filesystem>
#include <limits>

#include "editor/editor_session.h"
#include "stage/file_io.h"
#include "stage/file_name.h"

namespace qxe {

namespace {

// Any name that does not end in "mp3", ignoring case, is handed to the MIDI player, including a
// path with no extension.
MusicFormat FormatOf(const std::string& path) {
    // The game chooses the player by the name's ending, so the editor does too.
    return stage::EndsWithIgnoringCase(path, "mp3") ? MusicFormat::Mp3 : MusicFormat::Midi;
}

// Only the three-letter ending counts, so "song.MID" is a MIDI name and "song.midi" is not.
bool IsMidiName(const std::string& path) {
    return stage::EndsWithIgnoringCase(path, "mid");
}

}  // namespace

// Builds a change key from the path, size and last write time, which OpenMusic, ShowGuideRows and
// TakeWaveformJob compare with what they last used. Both calls share one error_code and nothing
// checks it, so a missing file or empty path still yields a stamp.
std::string MusicFileStamp(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    const auto time = std::filesystem::last_write_time(path, error);
    return path + "|" + std::to_string(size) + "|" +
           std::to_string(time.time_since_epoch().count());
}

// Music is looked for only beside the saved stage file. The result is empty while the stage has no
// file, no music is named, or IsPlainMediaName refuses the name. OpenMusic reads an empty result
// as that problem.
std::string EditorSession::MusicPath() const {
    const std::string& name = document_.header.musicFile;
    if (filePath_.empty() || name.empty() || !stage::IsPlainMediaName(name)) {
        return std::string();
    }
    return stage::WithSlash(std::filesystem::path(filePath_).parent_path().string()) + name;
}

// Remembers only the last path and reason, so a problem hit on every grid refresh is shown once. A
// different problem in between lets the first be shown again.
void EditorSession::SayMusicProblem(const std::string& path, const std::string& why) {
    const std::string said = path + "\n" + why;
    if (said == musicProblemSaid_) {
        return;
    }
    musicProblemSaid_ = said;
    ShowWarning(why, MusicCaption);
}

// The three messages for an empty path follow MusicPath's reasons in order: no name, then an
// unsaved stage, then a name that cannot be found beside the stage. A file whose stamp matches the
// open one is not reopened.
bool EditorSession::OpenMusic(const std::string& path) {
    const std::string& name = document_.header.musicFile;
    if (path.empty()) {
        SayMusicProblem(path,
                        name.empty() ? "音楽ﾌｧｲﾙが指定されていません。"
                        : filePath_.empty()
                            ? "ｽﾃｰｼﾞを保存すると、その隣の音楽ﾌｧｲﾙ「" + name + "」が再生されます。"
                            : "音楽ﾌｧｲﾙ「" + name + "」はｽﾃｰｼﾞの隣にありません。");
        return false;
    }
    const std::string stamp = MusicFileStamp(path);
    if (stamp == openMusic_) {
        return true;
    }
    // Cleared before the checks, so after any failure the next call tries the file again instead
    // of trusting the player.
    openMusic_.clear();
    if (!stage::IsReadableRegularFile(path)) {
        SayMusicProblem(path, "音楽ﾌｧｲﾙ「" + name + "」が見つからないか、読めません。\r\n" + path);
        return false;
    }
    if (const auto error = music_->Open(path, FormatOf(path))) {
        SayMusicProblem(path, "音楽ﾌｧｲﾙ「" + name + "」を再生できません。\r\n" + *error);
        return false;
    }
    openMusic_ = stamp;
    return true;
}

// Stopping never waits on the typed text. Starting is refused while a box holds a refused value,
// and also when RowTimes is empty.
void EditorSession::TogglePlayback() {
    if (playing_) {
        StopPlayback();
        return;
    }
    if (music_ == nullptr || TakeInTypedText() == TypedText::Refused) {
        return;
    }
    if (RowTimes(document_).empty()) {
        ShowWarning("位置 0 の BPM がないので、曲の時間が分かりません。", MusicCaption);
        return;
    }
    if (OpenMusic(MusicPath())) {
        StartPlaybackAt(cursor_.position);
    }
}

// The row's song time is clamped into the player's unsigned 32-bit range. The row times are moved
// into playing_, so later BPM edits do not move a running play line until playback restarts.
void EditorSession::StartPlaybackAt(int position) {
    std::vector<std::int64_t> times = RowTimes(document_);
    const int row = std::clamp(position, 0, LastGridPosition);
    if (times.empty()) {
        return;
    }
    const auto songMs = static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(times[row], 0, std::numeric_limits<std::uint32_t>::max()));
    // On failure the play line is removed and the grid is redrawn without it.
    if (const auto error = music_->Start(songMs, ratePercent_)) {
        music_->Stop();
        playing_.reset();
        SayMusicProblem(MusicPath(), "音楽をこの位置から再生できません。\r\n" + *error);
        RefreshGrid(topPosition_);
        return;
    }
    playing_ = Playback{std::move(times), row};
    RefreshGrid(topPosition_);
}

// The cursor jumps to the play line's row only under FollowsPlayLine. ScrollToCursor redraws the
// grid in either case.
void EditorSession::StopPlayback() {
    if (!playing_) {
        return;
    }
    if (music_ != nullptr) {
        music_->Stop();
    }
    const int row = playing_->row;
    playing_.reset();
    if (cursorAfterPlayback_ == CursorAfterPlayback::FollowsPlayLine) {
        cursor_.position = row;
        selection_.reset();
    }
    ScrollToCursor();
}

std::optional<int> EditorSession::PlayLineRow() const {
    if (!playing_) {
        return std::nullopt;
    }
    return playing_->row;
}

// Called repeatedly while playing. When the player reports no heard time, playback ends.
void EditorSession::FollowPlayback() {
    if (!playing_ || music_ == nullptr) {
        return;
    }
    const std::optional<double> heard = music_->HeardMs();
    if (!heard) {
        StopPlayback();
        return;
    }
    const int before = playing_->row;
    // Before the start's first sound is heard the line waits on the row it started from.
    const int row = std::max(before, RowAtSongTime(playing_->rowTimes, *heard));
    // At most one tick per call, however many rows passed. For example, from row 10 to row 13 with
    // notes on rows 11 and 12, it ticks once.
    if (assistTick_ == AssistTick::On) {
        for (int p = before + 1; p <= row; ++p) {
            if (document_.lanes[p] != stage::NoNote) {
                music_->Tick();
                break;
            }
        }
    }
    playing_->row = row;
    // The grid turns a page when the line leaves it, the line then on the top row; the cursor
    // stays on its row, shown or not.
    if ((row < topPosition_ || row >= topPosition_ + GridRows) &&
        TakeInTypedText() == TypedText::Taken) {
        topPosition_ = row;
        view_.scrollValue = row;
    }
    RefreshGrid(topPosition_);
    // Playback ends at the last grid row, or once the heard time passes the last row's time.
    if (row >= LastGridPosition || *heard > static_cast<double>(playing_->rowTimes.back())) {
        StopPlayback();
    }
}

// Cycles through PlaybackRates. After the last rate, or from a rate not in the list, it goes back
// to the first.
void EditorSession::StepPlaybackRate() {
    const auto at = std::find(PlaybackRates.begin(), PlaybackRates.end(), ratePercent_);
    const auto next =
        at == PlaybackRates.end() || at + 1 == PlaybackRates.end() ? PlaybackRates.begin() : at + 1;
    SetPlaybackRate(*next);
}

// A rate change during playback restarts the music from the play line's row at the new rate.
void EditorSession::SetPlaybackRate(int percent) {
    if (std::find(PlaybackRates.begin(), PlaybackRates.end(), percent) == PlaybackRates.end() ||
        percent == ratePercent_) {
        return;
    }
    ratePercent_ = percent;
    if (playing_) {
        StartPlaybackAt(playing_->row);
    } else {
        RefreshGrid(topPosition_);
    }
}

// The tapped BPM is written at the cursor's row as one undo step. Taps that yield no BPM change
// nothing.
void EditorSession::TapBpm(std::int64_t nowMs) {
    const std::optional<int> bpm = taps_.Tap(nowMs);
    if (!bpm) {
        return;
    }
    const int p = cursor_.position;
    Edit(StepKind::Edit, [&] { document_.bpmChange[p] = static_cast<std::int16_t>(*bpm); });
    RefreshGrid(topPosition_);
}

// The check is on the name, not the path. An unsaved stage with a MIDI name reaches the read with
// an empty path and gets the "cannot read" message.
void EditorSession::ReadBpmFromMusic() {
    TakeInTypedText();
    const std::string path = MusicPath();
    if (!IsMidiName(document_.header.musicFile)) {
        ShowWarning("BPM を読めるのは MIDI の音楽ﾌｧｲﾙだけです。", MusicCaption);
        return;
    }
    const auto bytes = stage::ReadWholeFile(path, sound::MaxMidiFileBytes);
    if (path.empty() || !bytes) {
        ShowWarning("音楽ﾌｧｲﾙ「" + document_.header.musicFile + "」を読めません。", MusicCaption);
        return;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    const auto map = sound::ReadMidiTempoMap(std::span(data, bytes->size()));
    if (!map) {
        ShowWarning("MIDI ﾌｧｲﾙとして読めません: " + map.error().what, MusicCaption);
        return;
    }
    const std::vector<stage::BpmChange> changes = BpmChangesOfTempoMap(*map);
    // Every grid row's BPM is cleared and refilled inside one Edit, so a single undo brings back
    // all the old BPMs.
    Edit(StepKind::Edit, [&] {
        std::fill(document_.bpmChange.begin(), document_.bpmChange.begin() + LastGridPosition + 1,
                  std::int16_t{0});
        for (const stage::BpmChange& change : changes) {
            document_.bpmChange[change.position] = change.bpm;
        }
    });
    RefreshGrid(topPosition_);
}

// Forgetting guidesFrom_ makes the next ShowGuideRows read the file again, since the chosen
// channel may differ.
void EditorSession::ChooseGuides(GuideChoice choice) {
    guideChoice_ = choice;
    guidesFrom_.clear();
    RefreshGrid(topPosition_);
}

void EditorSession::ReadGuideOnsets() {
    const std::string path = MusicPath();
    // Cleared first, so any failure below leaves no guide marks.
    guideOnsets_.clear();
    if (!IsMidiName(document_.header.musicFile)) {
        SayMusicProblem(path, "ｶﾞｲﾄﾞは MIDI の音楽ﾌｧｲﾙにだけあります。");
        return;
    }
    const auto bytes = stage::ReadWholeFile(path, sound::MaxMidiFileBytes);
    if (path.empty() || !bytes) {
        SayMusicProblem(path, "音楽ﾌｧｲﾙ「" + document_.header.musicFile + "」を読めません。");
        return;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    const auto song = sound::ReadMidiSong(std::span(data, bytes->size()));
    if (!song) {
        SayMusicProblem(path, "MIDI ﾌｧｲﾙとして読めません: " + song.error().what);
        return;
    }
    guideOnsets_ = sound::NoteOnsetsMs(*song, guideChoice_.channel);
}

// Rows are rebuilt on each call from the stored onsets and the current RowTimes. A BPM edit
// therefore moves the marks without the file being read again.
void EditorSession::ShowGuideRows() {
    guideRows_.clear();
    if (!guideChoice_.shown) {
        return;
    }
    // Read again when the music box names another file or the file changed.
    if (const std::string stamp = MusicFileStamp(MusicPath()); stamp != guidesFrom_) {
        guidesFrom_ = stamp;
        ReadGuideOnsets();
    }
    if (!guideOnsets_.empty()) {
        guideRows_ = GuideRows(guideOnsets_, RowTimes(document_));
    }
}

void EditorSession::ShowWaveform(bool shown) {
    waveformShown_ = shown;
    RefreshGrid(topPosition_);
}

// Hands out a path at most once per stamp, and only for a readable MP3 file. A job that fails is
// not asked for again until the file changes.
std::optional<std::string> EditorSession::TakeWaveformJob() {
    const std::string path = MusicPath();
    if (!waveformShown_ || path.empty() || FormatOf(path) != MusicFormat::Mp3 ||
        !stage::IsReadableRegularFile(path)) {
        return std::nullopt;
    }
    std::string stamp = MusicFileStamp(path);
    if (stamp == waveformAsked_) {
        return std::nullopt;
    }
    waveformAsked_ = std::move(stamp);
    return path;
}

void EditorSession::SetWaveform(const std::string& path, std::shared_ptr<const Waveform> waveform) {
    waveform_ = std::move(waveform);
    waveformPath_ = path;
    RefreshGrid(topPosition_);
}

// With no guide row after the cursor it only beeps. Otherwise the cursor's lane is written at that
// row, replacing any note there rather than toggling it, and the cursor follows it.
void EditorSession::PutNoteAtNextGuide() {
    const std::optional<int> next = NextGuideRow(guideRows_, cursor_.position);
    if (!next) {
        host_.Beep();
        return;
    }
    chosenPosition_.reset();
    selection_.reset();
    const int p = *next;
    Edit(StepKind::Edit, [&] { document_.lanes[p] = static_cast<std::uint8_t>(cursor_.lane + 1); });
    SetCursorPosition(p);
}

}  // namespace qxe
