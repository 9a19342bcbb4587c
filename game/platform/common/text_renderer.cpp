#include "game/platform/common/text_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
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

// A face file; collections (.ttc) hold several faces, told apart by their index.
struct FaceFile {
    std::string file;
    long index = 0;
};

// The best match for a fontconfig pattern, with what the checks below need.
struct FontMatch {
    FaceFile face;
    int spacing = 0;
    int weight = FC_WEIGHT_REGULAR;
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
        result.face.file = FcString(match, FC_FILE);
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) {
            result.face.index = index;
        }
        FcPatternGetInteger(match, FC_SPACING, 0, &result.spacing);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &result.weight);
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
    return !m.face.file.empty() && m.japanese && (m.spacing == FC_MONO || m.spacing == FC_DUAL);
}

// A bold cut of a Japanese face. Fontconfig answers every request with its nearest face, often
// the regular Gothic, so the weight is checked. Whether its Latin letters are fixed-pitch is
// checked on the glyphs once it is open: collections such as the Noto CJK ones declare no
// spacing.
std::optional<FaceFile> FindGothicBold() {
    for (const char* pattern :
         {"Noto Sans Mono CJK JP:lang=ja:weight=bold", "monospace:lang=ja:weight=bold"}) {
        const FontMatch bold = MatchFont(pattern);
        if (!bold.face.file.empty() && bold.japanese && bold.weight >= FC_WEIGHT_BOLD) {
            return bold.face;
        }
    }
    return std::nullopt;
}

struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using FontHandle = std::unique_ptr<TTF_Font, FontCloser>;

// One open face of a face file. FreeType keeps a face's tables once for all its sizes, so every
// size, style and hinting drawn is set on this one face as it is used, never opened anew.
class SharedFace {
  public:
    explicit SharedFace(FontHandle font) : font_(std::move(font)) {
        if (font_ != nullptr) {
            TTF_SetFontKerning(font_.get(), 0);
        }
    }
    bool ok() const { return font_ != nullptr; }

    // The face set to draw or measure at these points, style and hinting.
    TTF_Font* At(int points, int style, int hinting) {
        TTF_Font* font = font_.get();
        points = std::max(points, 1);
        if (points != points_ && TTF_SetFontSizeDPI(font, points, Dpi, Dpi) == 0) {
            points_ = points;
        }
        if (style != style_) {
            TTF_SetFontStyle(font, style);
            style_ = style;
        }
        if (hinting != hinting_) {
            TTF_SetFontHinting(font, hinting);
            hinting_ = hinting;
        }
        return font;
    }

  private:
    FontHandle font_;
    int points_ = 0;
    int style_ = TTF_STYLE_NORMAL;
    int hinting_ = TTF_HINTING_NORMAL;
};

int AdvanceOf(TTF_Font* font, std::uint32_t cp) {
    int advance = 0;
    if (TTF_GlyphMetrics32(font, cp, nullptr, nullptr, nullptr, nullptr, &advance) != 0) {
        return 0;
    }
    return advance;
}

// A face at one size, and how its glyphs sit in the cells of the regular Gothic face.
struct SizedFont {
    SharedFace* face = nullptr;
    int points = 0;
    int style = TTF_STYLE_NORMAL;
    // The advance of one single-byte character: the cell of the regular Gothic face at this
    // size, whatever face draws the glyphs. Zero for the serif face, which is proportional.
    int cellWidth = 0;
    // Moves the glyphs down by this much so that their baseline meets the regular face's.
    int baselineShift = 0;

    // Every glyph is drawn with monochrome hinting.
    TTF_Font* Use() const { return face->At(points, style, TTF_HINTING_MONO); }
};

}  // namespace

struct TextRenderer::Impl {
    FaceFile gothic;
    std::optional<FaceFile> gothicBold;
    FaceFile serif;
    // Opened on first use, one for each face file (and index) however many roles it has.
    std::map<std::pair<std::string, long>, SharedFace> faces;
    std::map<std::tuple<TextFace, int, FontWeight>, SizedFont> fonts;
    std::unordered_map<std::uint64_t, Glyph> glyphs;

    ~Impl() {
        faces.clear();
        TTF_Quit();
    }

    SharedFace* FaceOf(const FaceFile& file) {
        const auto key = std::make_pair(file.file, file.index);
        auto found = faces.find(key);
        if (found == faces.end()) {
            found = faces
                        .emplace(key,
                                 SharedFace(FontHandle(TTF_OpenFontIndexDPI(
                                     file.file.c_str(), TextStyle{}.points, file.index, Dpi, Dpi))))
                        .first;
        }
        return found->second.ok() ? &found->second : nullptr;
    }

    SizedFont Font(const TextStyle& style) {
        const auto key = std::make_tuple(style.face, style.points, style.weight);
        if (auto found = fonts.find(key); found != fonts.end()) {
            return found->second;
        }
        SizedFont sized;
        if (style.face == TextFace::Serif) {
            sized.face = FaceOf(serif);
            sized.points = style.points;
            sized.style = style.weight == FontWeight::Bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
        } else if (style.weight == FontWeight::Bold) {
            sized = GothicBold(style.points);
        } else {
            sized.face = FaceOf(gothic);
            sized.points = style.points;
            if (sized.face != nullptr) {
                // The cell is the advance with the face's default hinting.
                sized.cellWidth = AdvanceOf(
                    sized.face->At(sized.points, TTF_STYLE_NORMAL, TTF_HINTING_NORMAL), 'M');
            }
        }
        fonts.emplace(key, sized);
        return sized;
    }

    // Bold Gothic is drawn with a bold cut, never by thickening the regular glyphs: at 12 to 20
    // points the strokes of "M", "W" or "m" are one pixel apart, and any thickening fills the
    // gaps. The bold cut keeps the regular face's cells and baseline, so bold and regular texts
    // line up. Without a usable bold cut the regular glyphs are drawn as they are.
    SizedFont GothicBold(int points) {
        const SizedFont regular =
            Font(TextStyle{points, FontWeight::Normal, White, TextFace::Gothic});
        if (!gothicBold || regular.face == nullptr) {
            return regular;
        }
        SharedFace* const face = FaceOf(*gothicBold);
        if (face == nullptr) {
            return regular;
        }
        // A face whose cell rounds wider than the regular one at this size is taken a point
        // smaller, so that a glyph never reaches into its neighbour's cell.
        constexpr int SmallerSizesTried = 3;
        for (int size = points; size >= 1 && size > points - SmallerSizesTried; --size) {
            SizedFont sized;
            sized.face = face;
            sized.points = size;
            TTF_Font* const bold = sized.Use();
            const int cell = AdvanceOf(bold, 'M');
            const bool fixedPitch =
                cell > 0 && AdvanceOf(bold, 'i') == cell && AdvanceOf(bold, 'W') == cell;
            if (!fixedPitch) {
                return regular;
            }
            if (cell <= regular.cellWidth) {
                const int boldAscent = TTF_FontAscent(bold);
                sized.baselineShift = TTF_FontAscent(regular.Use()) - boldAscent;
                sized.cellWidth = regular.cellWidth;
                return sized;
            }
        }
        return regular;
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
        if (const SizedFont sized = Font(style); sized.face != nullptr) {
            glyph = Render(style, sized, cp);
        }
        return glyphs.emplace(key, std::move(glyph)).first->second;
    }

    Glyph Render(const TextStyle& style, const SizedFont& sized, std::uint32_t cp) {
        TTF_Font* const font = sized.Use();
        Glyph glyph;
        int minX = 0;
        int ownAdvance = 0;
        if (TTF_GlyphMetrics32(font, cp, &minX, nullptr, nullptr, nullptr, &ownAdvance) != 0) {
            minX = 0;
            ownAdvance = 0;
        }
        glyph.advance = style.face == TextFace::Gothic
                            ? sized.cellWidth * (IsSingleByteInCp932(cp) ? 1 : 2)
                            : ownAdvance;
        if (cp == ' ' || cp == 0x3000) {
            return glyph;
        }
        const SDL_Color on{255, 255, 255, 255};
        SDL_Surface* rendered = TTF_RenderGlyph32_Solid(font, cp, on);
        if (rendered == nullptr) {
            return glyph;
        }
        // The rendering starts at the glyph's left edge when that lies left of the pen. A glyph
        // narrower than its cells (a bold cut a point smaller, a half-width letter in two cells)
        // sits in their middle.
        const int left = std::min(minX, 0) +
                         (style.face == TextFace::Gothic ? (glyph.advance - ownAdvance) / 2 : 0);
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
                glyph.runs.push_back({static_cast<std::int16_t>(y + sized.baselineShift),
                                      static_cast<std::int16_t>(start + left),
                                      static_cast<std::int16_t>(x - start)});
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
    impl->gothic = gothic.face;
    impl->gothicBold = FindGothicBold();
    const FontMatch serif = MatchFont("DejaVu Serif:bold");
    impl->serif = serif.face.file.empty() ? gothic.face : serif.face;
    if (impl->Font(TextStyle{}).face == nullptr) {
        return stage::Fail("The font " + gothic.face.file +
                           " could not be opened: " + TTF_GetError());
    }
    return std::unique_ptr<TextRenderer>(new TextRenderer(std::move(impl)));
}

TextRenderer::TextRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TextRenderer::~TextRenderer() = default;

const std::string& TextRenderer::GothicFile() const {
    return impl_->gothic.file;
}

void TextRenderer::DrawText(Surface& target, int x, int y, const TextStyle& style,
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
