#include "stage/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

namespace stage {
namespace {

// One conversion descriptor per call: conversions are short and this keeps the codec free of
// shared state.
class IconvHandle {
  public:
    IconvHandle(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (valid()) {
            iconv_close(handle_);
        }
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle_; }

  private:
    iconv_t handle_;
};

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

// Single bytes that CP932 maps but iconv's table leaves out: 0x80 to U+0080 and 0xA0, 0xFD to
// 0xFF to the private-use U+F8F0 to U+F8F3. None of them starts a double-byte character.
struct ExtraSingleByte {
    char byte;
    std::string_view utf8;
};
constexpr ExtraSingleByte ExtraSingleBytes[] = {
    {'\x80', "\xC2\x80"},     {'\xA0', "\xEF\xA3\xB0"}, {'\xFD', "\xEF\xA3\xB1"},
    {'\xFE', "\xEF\xA3\xB2"}, {'\xFF', "\xEF\xA3\xB3"},
};

// Converts as much of `in` as iconv can; returns the number of input bytes consumed and appends
// the output. Stops at the first byte sequence that cannot be converted.
std::size_t ConvertPrefix(const IconvHandle& cd, std::string_view in, std::string& out) {
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(cd.get(), &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            break;
        }
    }
    return in.size() - inLeft;
}

// The UTF-8 of the one single byte that iconv leaves out, or the replacement character.
std::string_view ExtraOrReplacement(char byte) {
    for (const ExtraSingleByte& extra : ExtraSingleBytes) {
        if (byte == extra.byte) {
            return extra.utf8;
        }
    }
    return ReplacementCharacter;
}

bool IsPairLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0xA0) || byte >= 0xE0;
}

// Decodes one run of bytes as iconv reads it, each byte it cannot take becoming its single-byte
// reading or a replacement.
void DecodeRun(const IconvHandle& cd, std::string_view cp932, std::string& out) {
    while (!cp932.empty()) {
        const std::size_t used = cd.valid() ? ConvertPrefix(cd, cp932, out) : 0;
        cp932.remove_prefix(used);
        if (!cp932.empty()) {
            out += ExtraOrReplacement(cp932.front());
            cp932.remove_prefix(1);
            // A failed conversion may leave half a character in the descriptor's state.
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        }
    }
}

// Decodes one run of whole units of the paired reading. iconv reads every valid character as
// one unit (a single byte that is no lead byte, or a lead byte with a second byte), so one call
// reads the run until a unit it cannot take; that unit alone becomes a replacement (or a single
// byte's reading), and the call goes on after it.
void DecodePairedRun(const IconvHandle& cd, std::string_view cp932, std::string& out) {
    while (!cp932.empty()) {
        const std::size_t used = cd.valid() ? ConvertPrefix(cd, cp932, out) : 0;
        cp932.remove_prefix(used);
        if (!cp932.empty()) {
            const bool pair =
                cp932.size() >= 2 && IsPairLeadByte(static_cast<unsigned char>(cp932[0]));
            out += pair ? ReplacementCharacter : ExtraOrReplacement(cp932.front());
            cp932.remove_prefix(pair ? 2 : 1);
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        }
    }
}

// Below 0x40 a byte is never the second byte of a pair, and below 0x80 never a first byte.
constexpr unsigned char FirstSecondByte = 0x40;

bool IsAscii(char byte) {
    return static_cast<unsigned char>(byte) < 0x80;
}

// The length of the run of ASCII bytes the text starts with, eight bytes at a time: a stage's
// chart is thousands of them.
std::size_t AsciiRunLength(std::string_view text) {
    constexpr std::uint64_t HighBits = 0x8080808080808080u;
    std::size_t at = 0;
    for (std::uint64_t word = 0; at + sizeof word <= text.size(); at += sizeof word) {
        std::memcpy(&word, text.data() + at, sizeof word);
        if ((word & HighBits) != 0) {
            break;
        }
    }
    while (at < text.size() && IsAscii(text[at])) {
        ++at;
    }
    return at;
}

}  // namespace

Result<std::string, Cp932EncodeError> EncodeCp932(std::string_view utf8) {
    const IconvHandle cd("CP932", "UTF-8");
    std::string out;
    if (!cd.valid()) {
        return Fail(Cp932EncodeError{0});
    }
    std::size_t done = 0;
    while (done < utf8.size()) {
        done += ConvertPrefix(cd, utf8.substr(done), out);
        if (done == utf8.size()) {
            break;
        }
        const ExtraSingleByte* extra = nullptr;
        for (const ExtraSingleByte& candidate : ExtraSingleBytes) {
            if (utf8.substr(done).starts_with(candidate.utf8)) {
                extra = &candidate;
            }
        }
        if (extra == nullptr) {
            return Fail(Cp932EncodeError{done});
        }
        out += extra->byte;
        done += extra->utf8.size();
    }
    return out;
}

bool IsCp932Encodable(std::string_view utf8) {
    return EncodeCp932(utf8).ok();
}

// Stage texts are mostly ASCII (the chart, numbers, file names): those bytes are copied as they
// are, and only the runs around other bytes go through iconv, with one descriptor for the text.
std::string DecodeCp932(std::string_view cp932) {
    std::string out;
    out.reserve(cp932.size() + cp932.size() / 2);
    std::optional<IconvHandle> cd;
    while (!cp932.empty()) {
        const std::size_t ascii = AsciiRunLength(cp932);
        out.append(cp932.substr(0, ascii));
        cp932.remove_prefix(ascii);
        if (cp932.empty()) {
            break;
        }
        // The run ends before the first byte that cannot belong to a pair.
        const std::size_t run = static_cast<std::size_t>(
            std::find_if(cp932.begin() + 1, cp932.end(),
                         [](char c) { return static_cast<unsigned char>(c) < FirstSecondByte; }) -
            cp932.begin());
        if (!cd) {
            cd.emplace("UTF-8", "CP932");
        }
        DecodeRun(*cd, cp932.substr(0, run), out);
        cp932.remove_prefix(run);
    }
    return out;
}

std::string DecodeCp932Pairs(std::string_view cp932) {
    std::string out;
    out.reserve(cp932.size() + cp932.size() / 2);
    std::optional<IconvHandle> cd;
    while (!cp932.empty()) {
        const std::size_t ascii = AsciiRunLength(cp932);
        out.append(cp932.substr(0, ascii));
        cp932.remove_prefix(ascii);
        if (cp932.empty()) {
            break;
        }
        // The run is whole units up to the next unit that starts with an ASCII byte.
        std::size_t run = 0;
        while (run < cp932.size() && !IsAscii(cp932[run])) {
            const bool pair =
                run + 1 < cp932.size() && IsPairLeadByte(static_cast<unsigned char>(cp932[run]));
            run += pair ? 2 : 1;
        }
        if (!cd) {
            cd.emplace("UTF-8", "CP932");
        }
        DecodePairedRun(*cd, cp932.substr(0, run), out);
        cp932.remove_prefix(run);
    }
    return out;
}

}  // namespace stage
