// The Liberation fonts through FreeType. A face is read from its file, sized,
// and its 256 characters rasterised at once; the FreeType face is then let
// go, so the process keeps only small bitmaps.
#include "platform/paint/raster_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace plat {

namespace {

constexpr const char* kFontDirectory = "/usr/share/fonts/truetype/liberation2/";
constexpr const char* kFontPackage = "fonts-liberation2";

std::string lowered(std::string_view s) {
    std::string out;
    for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The Liberation family standing in for a Windows face; any face not named
// here is drawn as the sans serif one, as the dialog font is.
const char* familyOf(const std::string& face) {
    const std::string f = lowered(face);
    if (f == "times new roman" || f == "times" || f == "tms rmn") return "LiberationSerif";
    if (f == "courier" || f == "courier new") return "LiberationMono";
    return "LiberationSans";
}

struct FreeTypeLibrary {
    FT_Library library = nullptr;
    FT_Error error = 0;
    FreeTypeLibrary() { error = FT_Init_FreeType(&library); }
    ~FreeTypeLibrary() {
        if (library) FT_Done_FreeType(library);
    }
};

struct FaceCloser {
    void operator()(FT_Face f) const { FT_Done_Face(f); }
};

Result<std::vector<FT_Byte>> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int e = errno ? errno : ENOENT;
        return Error::ofErrno(e, "cannot read the font " + path + ": " + std::strerror(e));
    }
    std::vector<FT_Byte> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
}

Result<RasterFont> rasterise(const std::string& path, int ppem) {
    static FreeTypeLibrary ft;
    if (ft.error) return Error::plain("cannot start FreeType (error " + std::to_string(ft.error) + ")");
    auto bytes = readWhole(path);
    if (!bytes) return bytes.error();
    FT_Face raw = nullptr;
    if (FT_Error e = FT_New_Memory_Face(ft.library, bytes.value().data(), static_cast<FT_Long>(bytes.value().size()), 0, &raw))
        return Error::plain("cannot read the font " + path + ": not a font FreeType reads (error " + std::to_string(e) + ")");
    std::unique_ptr<FT_FaceRec_, FaceCloser> face(raw);
    if (FT_Error e = FT_Set_Pixel_Sizes(raw, 0, static_cast<FT_UInt>(ppem)))
        return Error::plain("cannot size the font " + path + " at " + std::to_string(ppem) + " pixels (error " +
                            std::to_string(e) + ")");
    RasterFont font;
    // Hinted metrics are whole pixels already; the shifts only drop the zero fractions.
    font.ascent = static_cast<int>(raw->size->metrics.ascender >> 6);
    font.descent = static_cast<int>(-(raw->size->metrics.descender >> 6));
    const FT_UInt question = FT_Get_Char_Index(raw, '?');
    for (int b = 0; b < 256; ++b) {
        FT_UInt index = FT_Get_Char_Index(raw, codePointOf1252(static_cast<unsigned char>(b)));
        if (index == 0) index = question;
        RasterGlyph& g = font.glyphs[static_cast<std::size_t>(b)];
        if (FT_Load_Glyph(raw, index, FT_LOAD_TARGET_LIGHT) != 0 ||
            FT_Render_Glyph(raw->glyph, FT_RENDER_MODE_MONO) != 0)
            continue;   // no picture: the character draws as nothing and takes no room
        const FT_GlyphSlot slot = raw->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        // The outline's own advance (16.16 pixels), not the hinted whole one,
        // so that a text is as wide as the face's metrics make it.
        g.advance64 = static_cast<int>((slot->linearHoriAdvance + 512) >> 10);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        g.ink.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows), 0);
        for (int y = 0; y < g.rows; ++y) {
            const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
            for (int x = 0; x < g.width; ++x)
                g.ink[static_cast<std::size_t>(y * g.width + x)] = (row[x / 8] >> (7 - x % 8)) & 1;
        }
    }
    return font;
}

}  // namespace

int pixelsPerEm(int points) { return points <= 0 ? 0 : (points * 96 + 36) / 72; }

std::string fontFilePath(const FontSpec& font) {
    return std::string(kFontDirectory) + familyOf(font.face) + (font.bold() ? "-Bold.ttf" : "-Regular.ttf");
}

Result<const RasterFont*> rasterFont(const FontSpec& font) {
    if (font.points <= 0)
        return Error::plain("cannot draw text in \"" + font.face + "\" at " + std::to_string(font.points) +
                            " points: a font needs a size of at least 1 point");
    const std::string path = fontFilePath(font);
    const int ppem = pixelsPerEm(font.points);
    static std::map<std::pair<std::string, int>, std::unique_ptr<RasterFont>> loaded;
    const auto key = std::make_pair(path, ppem);
    if (auto it = loaded.find(key); it != loaded.end()) return it->second.get();
    auto made = rasterise(path, ppem);
    if (!made) {
        Error e = made.error();
        e.message += std::string(" (the Liberation fonts come with Debian's package ") + kFontPackage + ")";
        return e;
    }
    auto& slot = loaded[key];
    slot = std::make_unique<RasterFont>(std::move(made.value()));
    return slot.get();
}

char32_t codePointOf1252(unsigned char byte) {
    static constexpr char32_t k80[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                         0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    return byte >= 0x80 && byte < 0xA0 ? k80[byte - 0x80] : static_cast<char32_t>(byte);
}

}  // namespace plat
