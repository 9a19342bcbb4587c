#include "game/platform/common/text_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

constexpr unsigned Dpi = 96;

// One horizontal run of glyph pixels, relative to the glyph's top left.
struct Run {
    std::int16_t dy = 0;
    std::int16_t dx = 0;
    std::int16_t length = 0;
};

struct Glyph {
    std::vector<Run> runs;
    int advance = 0;
};

std::uint32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    int extra = 0;
    std::uint32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    if (pos + extra >= text.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char c = byte(pos + i);
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Characters that take one byte in CP932: ASCII and the half-width katakana.
bool IsSingleByteInCp932(std::uint32_t cp) {
    return cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F);
}

std::string FcString(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) {
        return {};
    }
    return reinterpret_cast<const char*>(value);
}

// The file of the best match for a fontconfig pattern, with the match itself for checks.
struct FontMatch {
    std::string file;
    std::string family;
    int spacing = 0;
    bool japanese = false;
};

FontMatch MatchFont(const char* patternText) {
    FontMatch result;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(patternText));
    if (pattern == nullptr) {
        return result;
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &status);
    if (match != nullptr) {
        result.file = FcString(match, FC_FILE);
        result.family = FcString(match, FC_FAMILY);
        FcPatternGetInteger(match, FC_SPACING, 0, &result.spacing);
        FcLangSet* langs = nullptr;
        if (FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch) {
            result.japanese =
                FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return result;
}

bool IsJapaneseFixedPitch(const FontMatch& m) {
    return !m.file.empty() && m.japanese && (m.spacing == FC_MONO || m.spacing == FC_DUAL);
}

}  // namespace

struct TextRenderer::Impl {
    std::string gothicFile;
    std::string serifFile;
    std::map<std::tuple<TextFace, int, FontWeight>, TTF_Font*> fonts;
    std::map<std::tuple<TextFace, int, FontWeight>, int> cellWidths;
    std::unordered_map<std::uint64_t, Glyph> glyphs;

    ~Impl() {
        for (auto& [key, font] : fonts) {
            TTF_CloseFont(font);
        }
        TTF_Quit();
    }

    TTF_Font* Font(const TextStyle& style) {
        const auto key = std::make_tuple(style.face, style.points, style.weight);
        if (auto found = fonts.find(key); found != fonts.end()) {
            return found->second;
        }
        const std::string& file = style.face == TextFace::Serif ? serifFile : gothicFile;
        TTF_Font* font = TTF_OpenFontDPI(file.c_str(), std::max(style.points, 1), Dpi, Dpi);
        if (font != nullptr) {
            // The Gothic face has no bold cut: its bold is an overstrike (see Render), which
            // keeps the strokes of small letters such as "M" apart. SDL_ttf's emboldening
            // would fill them in.
            const bool emboldened =
                style.weight == FontWeight::Bold && style.face != TextFace::Gothic;
            TTF_SetFontStyle(font, emboldened ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
            TTF_SetFontHinting(font, TTF_HINTING_MONO);
            TTF_SetFontKerning(font, 0);
        }
        fonts.emplace(key, font);
        return font;
    }

    // The advance of one single-byte character of the fixed-pitch face.
    int CellWidth(const TextStyle& style, TTF_Font* font) {
        const auto key = std::make_tuple(style.face, style.points, style.weight);
        if (auto found = cellWidths.find(key); found != cellWidths.end()) {
            return found->second;
        }
        int advance = 0;
        if (TTF_GlyphMetrics32(font, 'M', nullptr, nullptr, nullptr, nullptr, &advance) != 0) {
            advance = 0;
        }
        cellWidths.emplace(key, advance);
        return advance;
    }

    const Glyph& GlyphOf(const TextStyle& style, std::uint32_t cp) {
        const std::uint64_t key = static_cast<std::uint64_t>(cp) |
                                  (static_cast<std::uint64_t>(style.points & 0xFFFF) << 32) |
                                  (static_cast<std::uint64_t>(style.weight) << 48) |
                                  (static_cast<std::uint64_t>(style.face) << 52);
        if (auto found = glyphs.find(key); found != glyphs.end()) {
            return found->second;
        }
        Glyph glyph;
        if (TTF_Font* font = Font(style); font != nullptr) {
            glyph = Render(style, font, cp);
        }
        return glyphs.emplace(key, std::move(glyph)).first->second;
    }

    Glyph Render(const TextStyle& style, TTF_Font* font, std::uint32_t cp) {
        Glyph glyph;
        if (style.face == TextFace::Gothic) {
            glyph.advance = CellWidth(style, font) * (IsSingleByteInCp932(cp) ? 1 : 2);
        } else if (TTF_GlyphMetrics32(font, cp, nullptr, nullptr, nullptr, nullptr,
                                      &glyph.advance) != 0) {
            glyph.advance = 0;
        }
        if (cp == ' ' || cp == 0x3000) {
            return glyph;
        }
        const SDL_Color on{255, 255, 255, 255};
        SDL_Surface* rendered = TTF_RenderGlyph32_Solid(font, cp, on);
        if (rendered == nullptr) {
            return glyph;
        }
        // Bold Gothic is the glyph drawn twice, the second time one pixel to the right.
        const int overstrike = style.weight == FontWeight::Bold && style.face == TextFace::Gothic;
        // A solid rendering is 8-bit with palette index 0 for the background.
        SDL_LockSurface(rendered);
        const auto* base = static_cast<const std::uint8_t*>(rendered->pixels);
        for (int y = 0; y < rendered->h; ++y) {
            const std::uint8_t* row = base + static_cast<std::ptrdiff_t>(y) * rendered->pitch;
            int x = 0;
            while (x < rendered->w) {
                if (row[x] == 0) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < rendered->w && row[x] != 0) {
                    ++x;
                }
                glyph.runs.push_back({static_cast<std::int16_t>(y),
                                      static_cast<std::int16_t>(start),
                                      static_cast<std::int16_t>(x - start + overstrike)});
            }
        }
        SDL_UnlockSurface(rendered);
        SDL_FreeSurface(rendered);
        return glyph;
    }
};

stage::Result<std::unique_ptr<TextRenderer>, std::string> TextRenderer::Open() {
    if (!FcInit()) {
        return stage::Fail(std::string("The font configuration could not be read."));
    }
    FontMatch gothic = MatchFont("IPAGothic:lang=ja");
    if (!IsJapaneseFixedPitch(gothic)) {
        gothic = MatchFont("monospace:lang=ja");
    }
    if (!IsJapaneseFixedPitch(gothic)) {
        return stage::Fail(std::string(
            "No Japanese fixed-pitch font is installed (IPAGothic, package fonts-ipafont-gothic). "
            "The game cannot draw its texts and ends."));
    }
    if (TTF_Init() != 0) {
        return stage::Fail(std::string("The font engine could not start: ") + TTF_GetError());
    }
    auto impl = std::make_unique<Impl>();
    impl->gothicFile = gothic.file;
    const FontMatch serif = MatchFont("DejaVu Serif:bold");
    impl->serifFile = serif.file.empty() ? gothic.file : serif.file;
    TextStyle probe;
    if (impl->Font(probe) == nullptr) {
        return stage::Fail("The font " + gothic.file + " could not be opened: " + TTF_GetError());
    }
    return std::unique_ptr<TextRenderer>(new TextRenderer(std::move(impl)));
}

TextRenderer::TextRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TextRenderer::~TextRenderer() = default;

const std::string& TextRenderer::GothicFile() const {
    return impl_->gothicFile;
}

void TextRenderer::Draw(Surface& target, int x, int y, const TextStyle& style,
                        std::string_view utf8) {
    std::size_t pos = 0;
    int penX = x;
    while (pos < utf8.size()) {
        const Glyph& glyph = impl_->GlyphOf(style, NextCodePoint(utf8, pos));
        for (const Run& run : glyph.runs) {
            FillBox(target, penX + run.dx, y + run.dy, penX + run.dx + run.length - 1, y + run.dy,
                    style.colour);
        }
        penX += glyph.advance;
    }
}

int TextRenderer::Measure(const TextStyle& style, std::string_view utf8) {
    std::size_t pos = 0;
    int width = 0;
    while (pos < utf8.size()) {
        width += impl_->GlyphOf(style, NextCodePoint(utf8, pos)).advance;
    }
    return width;
}
