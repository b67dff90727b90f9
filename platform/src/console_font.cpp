// The console fonts the painting uses: Terminus, as Debian's
// console-setup-linux package installs it. Its Lat15 files cover Latin-1 and
// Latin-9 (so every letter of Windows-1252) and are plain bitmaps, so a text
// paints to the same pixels on every machine with the package.
#include "platform/bitmap_font.h"

#include <map>
#include <memory>

namespace plat {

namespace {

constexpr const char* kFontDirectory = "/usr/share/consolefonts/";
constexpr const char* kFontPackage = "console-setup-linux";

struct Face {
    int width, height;
    const char* file;
};

// Smallest first.
constexpr Face kFaces[] = {
    {6, 12, "Lat15-Terminus12x6.psf.gz"},   {8, 14, "Lat15-Terminus14.psf.gz"},
    {8, 16, "Lat15-Terminus16.psf.gz"},     {10, 18, "Lat15-Terminus18x10.psf.gz"},
    {10, 20, "Lat15-Terminus20x10.psf.gz"}, {11, 22, "Lat15-Terminus22x11.psf.gz"},
    {12, 24, "Lat15-Terminus24x12.psf.gz"}, {14, 28, "Lat15-Terminus28x14.psf.gz"},
    {16, 32, "Lat15-Terminus32x16.psf.gz"},
};

// The largest face whose glyphs fit the cell; the smallest when none does.
const Face& faceFor(Size cell) {
    const Face* best = &kFaces[0];
    for (const Face& f : kFaces)
        if (f.width <= cell.cx && f.height <= cell.cy) best = &f;
    return *best;
}

}  // namespace

std::string consoleFontPath(Size cell) { return std::string(kFontDirectory) + faceFor(cell).file; }

Result<const BitmapFont*> consoleFont(Size cell) {
    static std::map<const Face*, std::unique_ptr<BitmapFont>> loaded;
    const Face& face = faceFor(cell);
    if (auto it = loaded.find(&face); it != loaded.end()) return it->second.get();
    auto font = loadPsfFile(consoleFontPath(cell));
    if (!font) {
        Error e = font.error();
        e.message += std::string(" (the console fonts come with Debian's package ") + kFontPackage + ")";
        return e;
    }
    auto& slot = loaded[&face];
    slot = std::make_unique<BitmapFont>(std::move(font.value()));
    return slot.get();
}

}  // namespace plat
