// The size a picture file declares in its header, read without decoding it, so that a picture too
// large to hold is refused before a decoder allocates it. Pure: the caller reads the file, so
// the picture loader and the fuzz target share this one parser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The game shows at most 320 x 320 pixels of any picture. Beyond this many pixels a picture is
// refused (a 4096 x 4096 one is the largest square taken): a small file that claims a huge size
// would otherwise cost gigabytes and a minute of decoding.
inline constexpr std::int64_t MaxPicturePixels = std::int64_t{4096} * 4096;

struct PictureSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

enum class PictureFormat { Png, Gif, Bmp, Jpeg, Other };

// Fills `count` bytes at `offset` from the file's start and says how many it got (fewer at the
// file's end).
using PictureByteReader =
    std::function<std::size_t(std::int64_t offset, std::uint8_t* into, std::size_t count)>;

// The width and height in the header of a file of the given format (for a GIF, of its first
// image); nothing for another format or a header that cannot be read. A picture whose size is
// not known is not handed to a decoder: it could claim any size there.
std::optional<PictureSize> DeclaredPictureSize(PictureFormat format, const PictureByteReader& read);

// Sizes come from 32-bit header fields, whose product can pass even 64 bits.
bool PictureTooLarge(PictureSize size);

// The reason a picture of that size is refused, for the message that names the file.
std::string PictureTooLargeReason(PictureSize size);
