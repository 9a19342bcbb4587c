// Picture files made in the tests: small valid PNGs of any shape, and headers of PNG, GIF, BMP
// and JPEG files that claim a size, with nothing behind them. Used by the picture loader and
// play set-up tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/gfx/surface.h"

namespace picture_fixture {

inline void PutBig(std::string& out, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

inline void PutLittle(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

inline std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

inline void PutChunk(std::string& png, const std::string& type, const std::string& data) {
    PutBig(png, static_cast<std::uint32_t>(data.size()), 4);
    png += type + data;
    PutBig(png, Crc32(type + data), 4);
}

inline std::string PngSignatureAndHeader(std::uint32_t width, std::uint32_t height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    PutBig(ihdr, width, 4);
    PutBig(ihdr, height, 4);
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
    PutChunk(png, "IHDR", ihdr);
    return png;
}

}  // namespace picture_fixture

// A valid RGB PNG of one colour, its data in uncompressed deflate blocks.
inline std::string PngOfColour(int width, int height, Pixel colour) {
    using namespace picture_fixture;
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < width; ++x) {
            raw += static_cast<char>(RedOf(colour));
            raw += static_cast<char>(GreenOf(colour));
            raw += static_cast<char>(BlueOf(colour));
        }
    }
    std::string zlib = "\x78\x01";
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        zlib += static_cast<char>(at + n >= raw.size() ? 1 : 0);
        PutLittle(zlib, static_cast<std::uint32_t>(n), 2);
        PutLittle(zlib, static_cast<std::uint32_t>(~n & 0xFFFF), 2);
        zlib += raw.substr(at, n);
    }
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBig(zlib, (b << 16) | a, 4);
    std::string png = PngSignatureAndHeader(static_cast<std::uint32_t>(width),
                                            static_cast<std::uint32_t>(height));
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", "");
    return png;
}

// Only the signature and the header chunk: a decoder that went on would find no pixel data.
inline std::string PngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
    return picture_fixture::PngSignatureAndHeader(width, height);
}

inline std::string GifHeaderClaiming(std::uint16_t width, std::uint16_t height) {
    std::string gif = "GIF89a";
    picture_fixture::PutLittle(gif, width, 2);
    picture_fixture::PutLittle(gif, height, 2);
    gif += std::string("\x00\x00\x00", 3);
    return gif;
}

// A 24-bit bitmap header; a negative height is a picture stored top row first.
inline std::string BmpHeaderClaiming(std::int32_t width, std::int32_t height) {
    using picture_fixture::PutLittle;
    std::string bmp = "BM";
    PutLittle(bmp, 0, 4);   // file size, not checked
    PutLittle(bmp, 0, 4);   // reserved
    PutLittle(bmp, 54, 4);  // pixel data offset
    PutLittle(bmp, 40, 4);  // info header size
    PutLittle(bmp, static_cast<std::uint32_t>(width), 4);
    PutLittle(bmp, static_cast<std::uint32_t>(height), 4);
    PutLittle(bmp, 1, 2);   // planes
    PutLittle(bmp, 24, 2);  // bits per pixel
    bmp += std::string(24, '\0');
    return bmp;
}

// A JPEG with a comment segment, then its frame header, then the start of its scan.
inline std::string JpegHeaderClaiming(std::uint16_t width, std::uint16_t height) {
    using picture_fixture::PutBig;
    std::string jpeg = "\xFF\xD8";
    jpeg += "\xFF\xFE";
    PutBig(jpeg, 2 + 7, 2);
    jpeg += "comment";
    jpeg += "\xFF\xC0";
    PutBig(jpeg, 11, 2);
    jpeg += '\x08';
    PutBig(jpeg, height, 2);
    PutBig(jpeg, width, 2);
    jpeg += std::string("\x01\x01\x11\x00", 4);
    jpeg += "\xFF\xDA";
    PutBig(jpeg, 8, 2);
    jpeg += std::string("\x01\x01\x00\x00\x3F\x00", 6);
    jpeg += "\xFF\xD9";
    return jpeg;
}
