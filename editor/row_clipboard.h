// Rows of a chart on the clipboard: the notes and BPM changes of consecutive positions, and the
// one-line text that carries them through the system clipboard between editor windows or a text
// editor. Pure and free of Qt and of the session, so that the reader can be fuzzed on its own.
//
// The text: the tag "QXE-ROWS/1", the number of rows, then one entry per note and per BPM change,
// all separated by single spaces. A note is its row (counted from 0, the first row copied) and
// its lane letter, "12X"; a BPM change is its row, "@" and the BPM, "0@140". Rows without an
// entry are empty. Example: "QXE-ROWS/1 5 0Z 0@140 1X 2C 3V 4B".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stage/result.h"
#include "stage/stage_text.h"

namespace qxe {

inline constexpr std::string_view RowClipTag = "QXE-ROWS/";
inline constexpr int RowClipVersion = 1;
// Text longer than this is refused unread; the longest text a full chart gives is far shorter.
inline constexpr std::size_t MaxRowClipTextBytes = 64 * 1024;

struct ClipRow {
    std::uint8_t lane = stage::NoNote;  // stage::NoNote or 1 to stage::LaneCount
    std::int16_t bpm = 0;               // greater than 0: a BPM change; else none
    bool operator==(const ClipRow&) const = default;
};

// 1 to stage::PositionSlots rows, the first copied first.
using RowClip = std::vector<ClipRow>;

std::string RowClipText(const RowClip& rows);

// The rows of a clipboard text, or the message that says why it is refused. Blanks and line ends
// around the text are ignored, as a text editor may add them.
stage::Result<RowClip, std::string> ReadRowClipText(std::string_view text);

}  // namespace qxe
