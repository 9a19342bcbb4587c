#include "stage/cp932.h"

#include <iconv.h>

#include <cerrno>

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

std::string DecodeCp932(std::string_view cp932) {
    const IconvHandle cd("UTF-8", "CP932");
    std::string out;
    out.reserve(cp932.size());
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
    return out;
}

std::string DecodeCp932Pairs(std::string_view cp932) {
    const IconvHandle cd("UTF-8", "CP932");
    std::string out;
    out.reserve(cp932.size());
    while (!cp932.empty()) {
        const bool pair = cp932.size() >= 2 && IsPairLeadByte(static_cast<unsigned char>(cp932[0]));
        const std::string_view unit = cp932.substr(0, pair ? 2 : 1);
        cp932.remove_prefix(unit.size());
        const std::size_t start = out.size();
        const std::size_t used = cd.valid() ? ConvertPrefix(cd, unit, out) : 0;
        // Exactly one character from the whole unit, or it has none: a pair that iconv reads as
        // two characters is still one position.
        std::size_t characters = 0;
        for (std::size_t k = start; k < out.size(); ++k) {
            characters += (static_cast<unsigned char>(out[k]) & 0xC0) != 0x80 ? 1 : 0;
        }
        if (used == unit.size() && characters == 1) {
            continue;
        }
        out.resize(start);
        out += unit.size() == 1 ? ExtraOrReplacement(unit.front()) : ReplacementCharacter;
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace stage
