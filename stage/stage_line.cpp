/*
 * Writes a StageLineDocument out as one comma-separated line: the header texts and level, two
 * empty fields, the BPM pairs in position order, then one note character for each position up to
 * the clamped end.
 */
#include "stage/stage_line.h"

#include <algorithm>

namespace stage {

std::string BuildStageLine(const StageLineDocument& document) {
    const StageHeader& h = document.header;
    std::string line = h.stageName;
    for (const std::string* text :
         {&h.subTitle, &h.genre, &h.artist, &h.musicFile, &h.bgFile, &h.objFile, &h.titleBpm}) {
        line += ',';
        line += *text;
    }
    // The level followed by ",," makes the two empty fields; each BPM pair and the note string
    // then start with a comma of their own.
    line += ',' + std::to_string(h.level) + ",,";
    const int end = std::clamp(document.endPosition, 0, MaxPosition);
    for (int p = 0; p <= end; ++p) {
        const std::int16_t bpm = document.bpm[static_cast<std::size_t>(p)];
        if (bpm > 0) {
            line += ',' + std::to_string(p) + ',' + std::to_string(bpm);
        }
    }
    line += ',';
    // The first character is the empty position, the next five lanes 1 to 5.
    constexpr std::string_view NoteCharacters = "-ZXCVB";
    for (int p = 0; p <= end; ++p) {
        const std::uint8_t lane = document.lanes[static_cast<std::size_t>(p)];
        // E.g. lane 3 writes 'C', while an out-of-range lane 9 writes '-'.
        line += NoteCharacters[lane < NoteCharacters.size() ? lane : 0];
    }
    return line;
}

}  // namespace stage
