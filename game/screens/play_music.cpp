#include "game/screens/play_music.h"

#include <string>

#include "game/screens/message_boxes.h"
#include "game/screens/play_run.h"
#include "stage/field_reader.h"
#include "stage/file_name.h"

MusicStart StartMusic(Session& session, std::uint32_t startMs) {
    const std::string& musicFile = session.chart.header.musicFile;
    const std::string path = session.stageFolder + musicFile;
    const auto setStart = [&] {
        if (startMs > 0) {
            session.platform.SetMusicStart(startMs);
        }
    };
    if (stage::EndsWithIgnoringCase(path, "mid")) {
        // A name outside the stage folder is a missing file: MIDI failures are silent.
        if (IsPlainMediaName(musicFile)) {
            setStart();
            session.platform.SetMidiMusic(path);
        }
        return MusicStart::Started;
    }
    if (!stage::EndsWithIgnoringCase(path, "mp3")) {
        return MusicStart::Started;
    }
    Mp3OpenResult opened{false, Mp3FileNotFoundErrorNo};
    // Only spaces are taken off the MP3's name, as it has always been read: a tab stays in it.
    if (IsPlainMediaName(std::string(stage::Trimmed(musicFile, " ")))) {
        opened = session.platform.Mp3Open(std::string(stage::Trimmed(path, " ")));
    }
    if (!opened.opened) {
        ShowMessage(session, "ErrNo : " + std::to_string(opened.errorNo) + " Open Error",
                    MessageIcon::None, MessageButtons::Ok);
        return MusicStart::Mp3Failed;
    }
    setStart();
    session.platform.Mp3Play();
    session.platform.Mp3SetVolume(100, 100);
    return MusicStart::Started;
}

void StopMusic(Session& session) {
    session.platform.SetMidiMusic("");
    session.platform.Mp3Stop();
}
