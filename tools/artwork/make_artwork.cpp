// make_artwork: draws Marten's bitmaps and writes them as BMP files.
//
//     make_artwork DIR
//
// writes DIR/marten_144.bmp, the start-up picture (90 x 90, 8 bits a pixel:
// a corvid on a branch against an evening sky, under a pale moon) and
// DIR/marten_149.bmp to DIR/marten_153.bmp, the 9 x 9 glyphs at 4 bits a
// pixel (an up arrow, a down arrow, a tick, a cross and a plus). The files in
// host/res/ are its output; the build checks that they still are. Nothing
// here is random, so the same program writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

struct Picture {
    int width, height, bitCount;
    std::vector<Rgb> table;
    std::vector<std::uint8_t> index;   // top row first
    std::uint8_t& at(int x, int y) { return index[static_cast<std::size_t>(y * width + x)]; }
};

void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

std::vector<std::uint8_t> bmpBytes(const Picture& p) {
    const std::size_t rowBytes = (static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.bitCount) + 31) / 32 * 4;
    const std::size_t offset = 14 + 40 + 4 * p.table.size();
    const std::size_t size = offset + rowBytes * static_cast<std::size_t>(p.height);
    std::vector<std::uint8_t> b;
    b.push_back('B'), b.push_back('M');
    put32(b, static_cast<std::uint32_t>(size));
    put32(b, 0);
    put32(b, static_cast<std::uint32_t>(offset));
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(p.width));
    put32(b, static_cast<std::uint32_t>(p.height));
    put16(b, 1);
    put16(b, static_cast<std::uint32_t>(p.bitCount));
    put32(b, 0);
    put32(b, static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(p.height)));
    put32(b, 2835), put32(b, 2835);   // 72 dots an inch
    put32(b, 0), put32(b, 0);
    for (const Rgb& c : p.table) b.push_back(c.b), b.push_back(c.g), b.push_back(c.r), b.push_back(0);
    for (int y = p.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(rowBytes, 0);
        for (int x = 0; x < p.width; ++x) {
            const std::uint8_t v = p.index[static_cast<std::size_t>(y * p.width + x)];
            if (p.bitCount == 8) row[static_cast<std::size_t>(x)] = v;
            else row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 ? v : v << 4);
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

bool inEllipse(double x, double y, double cx, double cy, double rx, double ry, double turn = 0) {
    const double dx = x - cx, dy = y - cy;
    const double u = dx * std::cos(turn) + dy * std::sin(turn), v = -dx * std::sin(turn) + dy * std::cos(turn);
    return (u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1.0;
}

// Inside the triangle (a, b, c), either winding.
bool inTriangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy) {
    auto side = [&](double px, double py, double qx, double qy) { return (qx - px) * (y - py) - (qy - py) * (x - px); };
    const double s1 = side(ax, ay, bx, by), s2 = side(bx, by, cx, cy), s3 = side(cx, cy, ax, ay);
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

// Entries 0-159 the sky, from deep blue at the top to a warm glow at the
// horizon; 160-191 the bird's feathers, near black with a blue sheen;
// 192-223 the moon; 224-239 the branch; 240-255 the eye and beak.
std::vector<Rgb> startupTable() {
    std::vector<Rgb> t(256);
    auto mix = [](Rgb a, Rgb b, double f) {
        auto one = [f](std::uint8_t p, std::uint8_t q) {
            return static_cast<std::uint8_t>(std::lround(p + (q - p) * f));
        };
        return Rgb{one(a.r, b.r), one(a.g, b.g), one(a.b, b.b)};
    };
    for (int i = 0; i < 160; ++i) {
        const double f = i / 159.0;
        t[static_cast<std::size_t>(i)] =
            f < 0.6 ? mix({12, 20, 70}, {70, 60, 140}, f / 0.6) : mix({70, 60, 140}, {240, 150, 90}, (f - 0.6) / 0.4);
    }
    for (int i = 0; i < 32; ++i) t[static_cast<std::size_t>(160 + i)] = mix({8, 8, 14}, {50, 60, 95}, i / 31.0);
    for (int i = 0; i < 32; ++i) t[static_cast<std::size_t>(192 + i)] = mix({200, 200, 170}, {255, 252, 225}, i / 31.0);
    for (int i = 0; i < 16; ++i) t[static_cast<std::size_t>(224 + i)] = mix({45, 28, 15}, {110, 75, 40}, i / 15.0);
    for (int i = 0; i < 16; ++i) t[static_cast<std::size_t>(240 + i)] = mix({40, 35, 30}, {250, 250, 250}, i / 15.0);
    return t;
}

Picture startupPicture() {
    Picture p{90, 90, 8, startupTable(), std::vector<std::uint8_t>(90 * 90)};
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 90; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint8_t v = static_cast<std::uint8_t>(std::lround(py / 90.0 * 159.0));
            // The moon, brighter towards its upper left.
            if (inEllipse(px, py, 66, 22, 14, 14))
                v = static_cast<std::uint8_t>(192 + std::lround(31.0 * (1.0 - std::hypot(px - 60, py - 16) / 28.0)));
            // The branch, from the left edge down to the right.
            const double branchY = 70 + (px - 0) * 0.08;
            if (std::fabs(py - branchY) < 2.6 - px * 0.012) v = static_cast<std::uint8_t>(224 + std::lround((py - branchY + 2.6) * 3));
            // The bird: tail, body, head, with the sheen from above.
            const bool tail = inTriangle(px, py, 22, 52, 8, 72, 16, 76);
            const bool body = inEllipse(px, py, 38, 50, 19, 12, -0.45);
            const bool head = inEllipse(px, py, 55, 34, 9, 8.5);
            const bool wing = inEllipse(px, py, 36, 48, 14, 6.5, -0.35);
            if (tail || body || head) {
                const double shade = std::clamp((60 - py) / 40.0, 0.0, 1.0);
                v = static_cast<std::uint8_t>(160 + std::lround(shade * 22));
                if (wing) v = static_cast<std::uint8_t>(160 + std::lround(shade * 31));
            }
            // The beak, the eye with its glint, and the legs on the branch.
            if (inTriangle(px, py, 61, 30, 74, 36, 61, 38)) v = static_cast<std::uint8_t>(px < 66 ? 241 : 243);
            if (inEllipse(px, py, 57, 32, 2.2, 2.2)) v = 248;
            if (inEllipse(px, py, 57.6, 31.4, 0.8, 0.8)) v = 255;
            const bool leg = (std::fabs(px - 40) < 1 || std::fabs(px - 46) < 1) && py > 58 && py < branchY;
            if (leg) v = 240;
            p.at(x, y) = v;
        }
    return p;
}

// The sixteen colours of the classic display; the glyphs use black on the
// light grey a button face is.
std::vector<Rgb> glyphTable() {
    return {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},     {128, 0, 128},
            {0, 128, 128},   {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},    {255, 255, 0},
            {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
}

// Nine rows of nine: '.' the face (7), '#' black (0), 'g' green (2), 'r' red (9).
Picture glyph(const char* const rows[9]) {
    Picture p{9, 9, 4, glyphTable(), std::vector<std::uint8_t>(81)};
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const char c = rows[y][x];
            p.at(x, y) = c == '#' ? 0 : c == 'g' ? 2 : c == 'r' ? 9 : 7;
        }
    return p;
}

const char* const kUpArrow[9] = {".........", "....#....", "...###...", "..#####..", ".#######.",
                                 "...###...", "...###...", "...###...", "........."};
const char* const kDownArrow[9] = {".........", "...###...", "...###...", "...###...", ".#######.",
                                   "..#####..", "...###...", "....#....", "........."};
const char* const kTick[9] = {".........", ".......g.", "......gg.", ".g...gg..", ".gg.gg...",
                              "..ggg....", "...g.....", ".........", "........."};
const char* const kCross[9] = {".........", ".r.....r.", "..r...r..", "...r.r...", "....r....",
                               "...r.r...", "..r...r..", ".r.....r.", "........."};
const char* const kPlus[9] = {".........", "....#....", "....#....", "....#....", ".#######.",
                              "....#....", "....#....", "....#....", "........."};

bool write(const std::string& path, const Picture& p) {
    const std::vector<std::uint8_t> bytes = bmpBytes(p);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::fprintf(stderr, "make_artwork: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_artwork DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = write(dir + "/marten_144.bmp", startupPicture());
    const char* const* glyphs[] = {kUpArrow, kDownArrow, kTick, kCross, kPlus};
    for (int i = 0; i < 5; ++i) ok = write(dir + "/marten_" + std::to_string(149 + i) + ".bmp", glyph(glyphs[i])) && ok;
    return ok ? 0 : 1;
}
