/*
 * Encodes a surface as a PNG file in memory and writes it out in one piece. WritePng filters the
 * rows, Deflate packs them with deflate's fixed code through BitWriter, and Adler32 closes the
 * zlib stream. Chunk frames each part with its length and Crc32. Only repeats of the byte just
 * before are compressed, which suits the zero runs the Up filter makes of unchanged areas.
 */
#include "replay/png_writer.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    // The lookup table for the reflected CRC-32 polynomial is built once, on the first call.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    // Inverting on entry and on exit lets a result be passed back in as crc to continue over more
    // data.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

std::uint32_t Adler32(const Bytes& data) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : data) {
        // Reducing at each step keeps both sums below 65521, so neither overflows however long the
        // data is.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

class BitWriter {
  public:
    void Bits(std::uint32_t value, int count) {  // least significant bit first
        for (int i = 0; i < count; ++i) {
            // Bits fill each byte from its lowest bit up; a byte is stored once all eight are
            // used.
            current_ |= static_cast<std::uint8_t>(((value >> i) & 1) << used_);
            if (++used_ == 8) {
                out_.push_back(current_);
                current_ = 0;
                used_ = 0;
            }
        }
    }
    void Code(std::uint32_t code, int length) {  // Huffman codes go most significant bit first
        for (int i = length - 1; i >= 0; --i) {
            Bits((code >> i) & 1, 1);
        }
    }
    Bytes Finish() {
        // A partly filled last byte is kept, with its unused high bits zero.
        if (used_ > 0) {
            out_.push_back(current_);
        }
        return std::move(out_);
    }

  private:
    Bytes out_;
    std::uint8_t current_ = 0;
    int used_ = 0;
};

// The fixed literal/length code of deflate.
void Symbol(BitWriter& w, int symbol) {
    // Example: literal 65 is 0x30 + 65 = 0x71 in 8 bits; end-of-block 256 is seven zero bits.
    if (symbol <= 143) {
        w.Code(0x30 + symbol, 8);
    } else if (symbol <= 255) {
        w.Code(0x190 + symbol - 144, 9);
    } else if (symbol <= 279) {
        w.Code(symbol - 256, 7);
    } else {
        w.Code(0xC0 + symbol - 280, 8);
    }
}

// A copy of the previous byte, length 3..258.
void RepeatPrevious(BitWriter& w, int length) {
    static constexpr int Base[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int Extra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    // Searches down for the largest base not above the length: length 20 stops at base 19, which
    // is code 12 and symbol 269, then writes the extra value 1 in 2 bits.
    int code = 28;
    while (Base[code] > length) {
        --code;
    }
    Symbol(w, 257 + code);
    w.Bits(static_cast<std::uint32_t>(length - Base[code]), Extra[code]);
    w.Code(0, 5);  // distance code 0: distance 1
}

// One fixed-code block; runs of a repeated byte become copies at distance 1.
Bytes Deflate(const Bytes& data) {
    BitWriter w;
    // Header bits go least significant first: 1 marks the final block, and 1 in two bits selects
    // the fixed-code type.
    w.Bits(1, 1);  // the last block
    w.Bits(1, 2);  // fixed codes
    std::size_t i = 0;
    while (i < data.size()) {
        Symbol(w, data[i]);
        std::size_t run = 0;
        // Example: "AAAAA" sends one literal A, then a copy of length 4, which covers all five
        // bytes. A run of one or two repeats stays literal, since copies start at 3; runs are
        // capped at 258, the longest copy.
        while (i + 1 + run < data.size() && data[i + 1 + run] == data[i] && run < 258) {
            ++run;
        }
        if (run >= 3) {
            RepeatPrevious(w, static_cast<int>(run));
            i += 1 + run;
        } else {
            ++i;
        }
    }
    Symbol(w, 256);
    return w.Finish();
}

void Put32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void Chunk(Bytes& out, const char* type, const Bytes& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    Put32(out, Crc32(typed.data(), typed.size()));
}

}  // namespace

bool WritePng(const Surface& image, const std::string& path) {
    // Each row Up-filtered against the one above: unchanged areas become runs of zeros.
    Bytes raw;
    raw.reserve(static_cast<std::size_t>(image.height) * (1 + 3 * image.width));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(y == 0 ? 0 : 2);
        for (int x = 0; x < image.width; ++x) {
            const Pixel p = image.At(x, y);
            // Row 0 uses filter 0, none, so its bytes are the pixels themselves. Every other row
            // stores each channel minus the one above, wrapping modulo 256.
            const Pixel above = y == 0 ? 0 : image.At(x, y - 1);
            raw.push_back(static_cast<std::uint8_t>(RedOf(p) - RedOf(above)));
            raw.push_back(static_cast<std::uint8_t>(GreenOf(p) - GreenOf(above)));
            raw.push_back(static_cast<std::uint8_t>(BlueOf(p) - BlueOf(above)));
        }
    }
    // zlib header: deflate with a 32K window and no dictionary; 0x7801 is a multiple of 31, as the
    // header's check bits require.
    Bytes zlib{0x78, 0x01};
    const Bytes deflated = Deflate(raw);
    zlib.insert(zlib.end(), deflated.begin(), deflated.end());
    Put32(zlib, Adler32(raw));

    Bytes header;
    Put32(header, static_cast<std::uint32_t>(image.width));
    Put32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits per channel, RGB

    Bytes file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", zlib);
    Chunk(file, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    // A file that failed to open leaves the stream failed, so flush reports false, just as for a
    // failed write.
    return static_cast<bool>(out.flush());
}
