// The PSF console-font reader, on any bytes (gzip'd or not), and text drawn
// with what it reads.
//
// Checked:
// - an error says the bytes are not a usable PSF font and why;
// - a font that reads has glyphs within the limits, all present in the
//   input: a plain file holds at least count × glyph bytes;
// - every code point maps to a glyph that exists; one the font does not
//   name maps to its '?', else to glyph 0;
// - no pixel exists outside a glyph;
// - a text drawn with the font, in cells smaller and larger than its glyphs,
//   touches only the canvas (the sanitizers hold this) and only its cells.
#include "fuzz_check.h"
#include "platform/bitmap_font.h"
#include "platform/canvas.h"

#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    auto font = plat::readPsf(bytes);
    if (!font) {
        CHECK(font.error().message.rfind("not a usable PSF font: ", 0) == 0, font.error().message);
        return 0;
    }
    const plat::BitmapFont& f = font.value();
    CHECK(f.width() >= 1 && f.width() <= plat::kMaxGlyphWidth);
    CHECK(f.height() >= 1 && f.height() <= plat::kMaxGlyphHeight);
    CHECK(f.glyphCount() >= 1 && f.glyphCount() <= plat::kMaxGlyphCount);
    const bool gzipped = size >= 2 && data[0] == 0x1f && data[1] == 0x8b;
    if (!gzipped)
        CHECK(f.glyphCount() * static_cast<std::size_t>(f.height()) * static_cast<std::size_t>((f.width() + 7) / 8) <= size);

    for (char32_t cp : {char32_t{0}, char32_t{'?'}, char32_t{'A'}, char32_t{0xA0}, char32_t{0x20AC}, char32_t{0x10FFFF},
                        char32_t{0xFFFFFFFF}}) {
        CHECK(f.glyphFor(cp) < f.glyphCount());
        if (!f.hasGlyph(cp)) CHECK(f.glyphFor(cp) == (f.hasGlyph(U'?') ? f.glyphFor(U'?') : 0u));
    }
    CHECK(!f.pixel(0, f.width(), 0) && !f.pixel(0, 0, f.height()) && !f.pixel(0, -1, 0));
    CHECK(!f.pixel(static_cast<std::uint32_t>(f.glyphCount()), 0, 0));

    // Text: the input's own bytes, in cells around the glyph size.
    const std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 24));
    for (const plat::Size cell : {plat::Size{f.width(), f.height()}, plat::Size{1, 1}, plat::Size{f.width() + 3, f.height() + 5}}) {
        const int textWidth = cell.cx * static_cast<int>(text.size());
        plat::Canvas canvas(textWidth + 4, cell.cy + 4, plat::colors::Window);
        canvas.drawText(2, 2, text, f, cell, plat::colors::WindowText, 0);
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (x < 2 || y < 2 || x >= textWidth + 2 || y >= cell.cy + 2)
                    CHECK(canvas.pixel(x, y) == plat::colors::Window, "ink outside the text's cells");
    }
    return 0;
}
