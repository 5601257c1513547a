// Painting the façade atlas. Every cell is drawn from fixed numbers and a hash of the bay's
// place in its grid (which windows have their blinds down, which shop is open), so the atlas
// is the same picture on every build.
#include "content/props/Facades.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace world::props {

namespace {

// Pixel rectangles of the cells (bottom-left origin). The layout test checks that none
// overlap and all lie inside the picture.
constexpr std::array<CellLayout, static_cast<std::size_t>(FacadeCell::Count)> kLayout{{
    {0, 0, 64, 64, 1, 1},          // White
    {0, 512, 512, 512, 16, 16},    // Office
    {512, 512, 512, 512, 16, 16},  // Apartment
    {0, 384, 512, 128, 16, 4},     // ShopUpper
    {512, 384, 512, 128, 16, 4},   // HouseWall
    {0, 240, 512, 144, 16, 3},     // ShopFront
    {512, 256, 512, 128, 16, 2},   // MosqueArch
    {64, 0, 512, 64, 16, 1},       // Warehouse
    {576, 0, 64, 64, 1, 1},        // RollerDoor
    {640, 0, 32, 64, 1, 1},        // HouseDoor
    {0, 64, 320, 144, 2, 6},       // ShopSigns
    {320, 64, 256, 160, 32, 20},   // Roof
    {576, 64, 128, 96, 8, 4},      // Awning
    {704, 64, 128, 32, 1, 1},      // HalteSign
    {704, 96, 96, 128, 1, 1},      // PriceBoard
    {832, 64, 192, 96, 1, 1},      // DirectionBoard
    {832, 160, 64, 64, 1, 1},      // CrossingSign
    {896, 160, 64, 64, 1, 1},      // NoEntry
    {672, 0, 256, 32, 1, 1},       // HarbourSign
    {928, 0, 96, 64, 1, 1},        // Chevron
}};

// The index here is the sign number that PaintShopSigns uses to place each board. Lettering at
// scale 2 takes 12 pixels a character on a 160 pixel board: the longest name, 12 characters, comes
// to 142 pixels and 13 would come to 154, but 14 would need 166 and run over the edge. Use only
// capitals found in kFont.
constexpr std::array<std::string_view, kShopSignCount> kShopNames{
    "TOKO EMAS", "APOTEK", "WARUNG MAKAN", "BENGKEL", "TOKO BESI", "SALON",
    "BAKSO", "FOTOKOPI", "TOKO KUE", "PULSA", "KOPI", "KELONTONG"};

// Channels are int rather than bytes so that Gradient can subtract two colours and get a negative
// step. Painter::Set does the narrowing and clamps to 0..255.
struct Rgb {
    int r, g, b;
};

// A 5 × 7 pixel font for the few words on signs: one string per glyph, rows top to bottom.
struct Glyph {
    char c;
    const char* rows[7];
};
// A '#' is a painted font pixel and anything else is left as background. Text reads 7 rows of 5
// characters without looking at string lengths, so a new glyph must fill the full 5 × 7 grid.
constexpr Glyph kFont[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".####", "#....", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
};

// Returns null for a character with no glyph, which includes the space and all lower-case letters.
// Text then paints nothing but still advances, so a space becomes a gap six font pixels wide.
const Glyph* GlyphOf(char c) {
    for (const Glyph& g : kFont) {
        if (g.c == c) return &g;
    }
    return nullptr;
}

// The bay painters pass their own number (1 to 4) first, then column and row, so equal positions
// in different cells get unrelated patterns. Unsigned arithmetic wraps by definition, which keeps
// the result the same on every platform. The shifts fold high bits into the low ones, which the
// callers' small remainders such as h % 7 depend on. Changing any constant changes which bays have
// blinds, curtains or open shutters.
std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Owns the picture as four bytes a pixel, bottom row first. All drawing ends in Set, and nothing
// is blended: a later call simply replaces what an earlier one put there, so the order of calls
// inside each painter decides what lies in front.
class Painter {
public:
    Painter() : pixels_(static_cast<std::size_t>(kAtlasSize) * kAtlasSize * 4, 255) {}

    // x, y from the bottom-left of the picture.
    void Set(int x, int y, Rgb c) {
        // Clipping is against the whole picture, not the cell being painted. A shape that runs out
        // of its cell is not cut off and lands in the neighbouring cell.
        if (x < 0 || y < 0 || x >= kAtlasSize || y >= kAtlasSize) return;
        std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * kAtlasSize + static_cast<std::size_t>(x)) * 4];
        p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0, 255));
        p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0, 255));
        p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0, 255));
        p[3] = 255;
    }
    // Covers x to x + w - 1 and y to y + h - 1. A width or height of zero or less paints nothing.
    void Fill(int x, int y, int w, int h, Rgb c) {
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) Set(i, j, c);
        }
    }
    // A rectangle whose colour runs from `bottom` to `top`.
    void Gradient(int x, int y, int w, int h, Rgb bottom, Rgb top) {
        for (int j = 0; j < h; ++j) {
            // Dividing by h - 1 makes the first row exactly `bottom` and the last exactly `top`; a
            // single row would divide by zero, so it takes `bottom`. For a channel going from 52
            // to 104 over 24 rows, row 12 gives t = 12/23 and 52 + 27 = 79, the fraction being cut
            // off.
            const float t = h > 1 ? static_cast<float>(j) / static_cast<float>(h - 1) : 0.0f;
            const Rgb c{bottom.r + static_cast<int>(static_cast<float>(top.r - bottom.r) * t),
                        bottom.g + static_cast<int>(static_cast<float>(top.g - bottom.g) * t),
                        bottom.b + static_cast<int>(static_cast<float>(top.b - bottom.b) * t)};
            for (int i = x; i < x + w; ++i) Set(i, y + j, c);
        }
    }
    // The border is one pixel thick and lies inside the rectangle; the interior is left as it was.
    // Thicker borders are made by calling this again, inset by one.
    void Frame(int x, int y, int w, int h, Rgb c) {
        Fill(x, y, w, 1, c);
        Fill(x, y + h - 1, w, 1, c);
        Fill(x, y, 1, h, c);
        Fill(x + w - 1, y, 1, h, c);
    }
    // Text at `scale` pixels per font pixel, its top-left corner at (x, top).
    void Text(std::string_view text, int x, int top, int scale, Rgb c) {
        // `top` itself is not painted: font row 0 fills the `scale` rows just below it, and the
        // text reaches down to top - 7 * scale. There is no wrapping, so callers check the fit
        // with TextWidth.
        for (char ch : text) {
            if (const Glyph* g = GlyphOf(ch)) {
                for (int row = 0; row < 7; ++row) {
                    for (int col = 0; col < 5; ++col) {
                        if (g->rows[row][col] == '#') Fill(x + col * scale, top - (row + 1) * scale, scale, scale, c);
                    }
                }
            }
            x += 6 * scale;
        }
    }
    // Each character advances 6 font pixels, five of glyph and one of gap; the last gap is taken
    // off so that centring comes out even. "HALTE" at scale 3 is 5 * 18 - 3 = 87 pixels.
    static int TextWidth(std::string_view text, int scale) { return static_cast<int>(text.size()) * 6 * scale - scale; }

    // Moves the buffer out, leaving the painter without pixels. Set tests only the coordinates,
    // not the buffer, so this has to be the last call on a painter.
    std::vector<std::uint8_t> Take() { return std::move(pixels_); }

private:
    std::vector<std::uint8_t> pixels_;
};

constexpr Rgb kWall{240, 240, 238};
constexpr Rgb kTrim{255, 255, 255};
// Lettering colour for shop boards too bright to carry white text.
constexpr Rgb kDark{38, 40, 46};

// Draws a grid of 32 × 32 bays, row 0 at the bottom. The 32 is written out here while CellRect
// derives the bay size from kLayout (512 / 16), so the two have to change together, as in the
// other bay painters.
void PaintOffice(Painter& p, const CellLayout& c) {
    for (int row = 0; row < c.rows; ++row) {
        for (int col = 0; col < c.columns; ++col) {
            const int x = c.x + col * 32, y = c.y + row * 32;
            const std::uint32_t h = Hash(1, static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row));
            p.Fill(x, y, 32, 32, kWall);
            // Glass from sill to ceiling, a little lighter toward the top where it catches the sky.
            const Rgb low{52, 78, 98}, high{104, 138, 160};
            p.Gradient(x, y + 6, 32, 24, low, high);
            // Blinds cover rows 18 to 29 of the bay and the lit patch below covers rows 8 to 17,
            // so a bay whose hash passes both tests (a multiple of 77) shows both without one
            // hiding the other.
            if (h % 7 == 0) p.Fill(x + 1, y + 18, 30, 12, {150, 156, 160});   // blinds down
            if (h % 11 == 0) p.Fill(x + 2, y + 8, 28, 10, {196, 186, 140});   // a lit office
            // Painted after the blinds and the lit patch, which would otherwise cover the middle
            // bar at 15. The bars at 31 and at 0 of the next bay meet as one two-pixel mullion.
            for (int m : {0, 15, 31}) p.Fill(x + m, y + 6, 1, 24, {170, 178, 184});   // mullions
            p.Fill(x, y, 32, 6, {226, 226, 224});   // floor slab
            // Darkens the slab's top row, so it must follow the slab fill.
            p.Fill(x, y + 5, 32, 1, {150, 150, 150});
        }
    }
}

// Same 32 pixel grid as the offices, with its own hash number. Each bay has one window; what
// stands below it depends first on the column, then on the hash.
void PaintApartment(Painter& p, const CellLayout& c) {
    for (int row = 0; row < c.rows; ++row) {
        for (int col = 0; col < c.columns; ++col) {
            const int x = c.x + col * 32, y = c.y + row * 32;
            const std::uint32_t h = Hash(2, static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row));
            p.Fill(x, y, 32, 32, kWall);
            p.Fill(x, y, 32, 2, {205, 205, 203});   // floor line
            // Window with a frame; curtains in some.
            p.Fill(x + 7, y + 10, 18, 16, kTrim);
            // The glass is one pixel smaller than the trim on each side, which leaves the frame
            // showing. The two-pixel bar that follows splits its 16 pixels into panes of 7, the
            // exact width of each curtain.
            p.Gradient(x + 8, y + 11, 16, 14, {46, 60, 74}, {92, 112, 128});
            p.Fill(x + 15, y + 11, 2, 14, kTrim);
            // The two curtain tests are independent, so a window may have either, both or neither.
            // A hash of 10 draws both: 10 % 5 is 0 and 10 % 9 is 1.
            if (h % 5 == 0) p.Fill(x + 8, y + 11, 7, 14, {214, 196, 160});
            if (h % 9 == 1) p.Fill(x + 17, y + 11, 7, 14, {180, 200, 214});
            // Even columns always have a balcony. Only the odd ones may get an air-conditioner,
            // because the box would sit in the same rows as the rail.
            if (col % 2 == 0) {
                // Balcony rail across the lower part of the bay.
                p.Fill(x + 3, y + 2, 26, 1, {120, 120, 120});
                p.Fill(x + 3, y + 9, 26, 1, {90, 90, 90});
                // Bars stand at 3, 6 and so on up to 27, and fill rows 3 to 8, exactly the gap
                // between the rails at rows 2 and 9.
                for (int bar = 3; bar < 29; bar += 3) p.Fill(x + bar, y + 3, 1, 6, {110, 110, 110});
            } else if (h % 3 == 0) {
                p.Fill(x + 20, y + 3, 9, 6, {206, 208, 210});   // an air-conditioner box
                p.Frame(x + 20, y + 3, 9, 6, {140, 140, 142});
                p.Fill(x + 22, y + 5, 5, 2, {120, 120, 120});
            }
        }
    }
}

// Here a row is a window style rather than just a storey: the switch gives each of the four rows
// its own kind, and the hash varies some of the bays within it. Picking a row in CellRect
// therefore picks the style.
void PaintShopUpper(Painter& p, const CellLayout& c) {
    for (int row = 0; row < c.rows; ++row) {
        for (int col = 0; col < c.columns; ++col) {
            const int x = c.x + col * 32, y = c.y + row * 32;
            const std::uint32_t h = Hash(3, static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row));
            p.Fill(x, y, 32, 32, kWall);
            p.Fill(x, y + 29, 32, 3, {215, 215, 212});   // cornice line under the next floor
            // The opening takes columns 9 to 22 and rows 5 to 25 of the bay. With its trim it ends
            // at row 26, clear of the cornice that starts at row 29.
            const int wx = x + 9, wy = y + 5, ww = 14, wh = 21;
            p.Fill(wx - 1, wy - 1, ww + 2, wh + 2, kTrim);
            p.Fill(wx - 2, wy - 2, ww + 4, 2, {200, 200, 198});   // sill
            switch (row) {
                case 0:   // painted wooden shutters, some open
                    // Open shutters are folded back against the wall, five pixels wide at columns
                    // 3 to 7 and 24 to 28. That leaves the one-pixel trim visible beside the glass
                    // and keeps both leaves inside the bay.
                    if (h % 3 == 0) {
                        p.Gradient(wx, wy, ww, wh, {40, 52, 60}, {80, 98, 110});
                        p.Fill(wx - 6, wy, 5, wh, {78, 128, 96});
                        p.Fill(wx + ww + 1, wy, 5, wh, {78, 128, 96});
                    } else {
                        p.Fill(wx, wy, ww, wh, {78, 128, 96});
                        for (int s = wy + 2; s < wy + wh; s += 3) p.Fill(wx, s, ww, 1, {58, 100, 74});
                        // The joint between the two closed leaves, painted over the slats: 6 + 2 +
                        // 6 makes up the 14 pixel opening.
                        p.Fill(wx + 6, wy, 2, wh, {58, 100, 74});
                    }
                    break;
                case 1:   // glass with an iron grille
                    p.Gradient(wx, wy, ww, wh, {44, 56, 66}, {96, 116, 130});
                    for (int g = wx + 3; g < wx + ww; g += 4) p.Fill(g, wy, 1, wh, {30, 30, 30});
                    p.Fill(wx, wy + wh / 2, ww, 1, {30, 30, 30});
                    break;
                case 2:   // arched top window
                    // The arch is built in steps: full glass 14 wide, then two rows 10 wide and
                    // two rows 6 wide. The trim already painted behind shows through at the
                    // corners and forms the curve.
                    p.Gradient(wx, wy, ww, wh - 4, {46, 58, 70}, {98, 118, 132});
                    p.Fill(wx + 2, wy + wh - 4, ww - 4, 2, {98, 118, 132});
                    p.Fill(wx + 4, wy + wh - 2, ww - 8, 2, {98, 118, 132});
                    p.Fill(wx + 6, wy, 2, wh - 4, kTrim);
                    break;
                default:   // glass behind a low balcony wall
                    p.Gradient(wx, wy, ww, wh, {44, 56, 66}, {96, 116, 130});
                    if (h % 4 == 0) p.Fill(wx, wy + 8, ww, wh - 8, {190, 170, 140});   // curtain
                    // Comes after the window on purpose: the wall covers rows 0 to 8 of the bay
                    // and its coping row 9, hiding the sill and the lowest five rows of glass.
                    p.Fill(x + 2, y, 28, 9, {228, 228, 226});
                    p.Fill(x + 2, y + 9, 28, 1, {170, 170, 168});
                    break;
            }
        }
    }
}

// Uses no hash, so all bays of a row are alike and only the row matters: 0 has a brown frame, 1 a
// white one, and 2 and 3 repeat these with vent blocks above the window.
void PaintHouseWall(Painter& p, const CellLayout& c) {
    for (int row = 0; row < c.rows; ++row) {
        for (int col = 0; col < c.columns; ++col) {
            const int x = c.x + col * 32, y = c.y + row * 32;
            p.Fill(x, y, 32, 32, kWall);
            p.Fill(x, y, 32, 4, {200, 200, 198});   // plinth
            const Rgb frame = row % 2 == 0 ? Rgb{128, 86, 52} : kTrim;
            const int wx = x + 8, wy = y + 9, ww = 16, wh = 15;
            p.Fill(wx - 1, wy - 1, ww + 2, wh + 2, frame);
            p.Gradient(wx, wy, ww, wh, {42, 54, 62}, {92, 110, 122});
            p.Fill(wx + 7, wy, 2, wh, frame);
            // Bars go on after the centre post, at 2, 5, 8, 11 and 14 from the left of the glass,
            // so the one at 8 darkens half of the post.
            for (int g = wx + 2; g < wx + ww; g += 3) p.Fill(g, wy, 1, wh, {34, 34, 34});   // grille
            if (row >= 2) {
                // Vent blocks over the window, the pierced bricks of older houses.
                for (int v = 0; v < 4; ++v) p.Fill(wx + v * 4 + 1, wy + wh + 3, 2, 2, {120, 116, 110});
            }
        }
    }
}

// Bays are 32 wide but 48 high (144 / 3). The row chooses the state of the shop: 0 a roller
// shutter, 1 open with goods, 2 glass with a door.
void PaintShopFront(Painter& p, const CellLayout& c) {
    for (int row = 0; row < c.rows; ++row) {
        for (int col = 0; col < c.columns; ++col) {
            const int x = c.x + col * 32, y = c.y + row * 48;
            const std::uint32_t h = Hash(4, static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row));
            p.Fill(x, y, 32, 48, kWall);
            // The opening leaves a two-pixel pier on either side and ends at row 36, below the
            // band for the board, which begins at row 40.
            const int ox = x + 2, oy = y + 1, ow = 28, oh = 36;   // the opening between piers
            switch (row) {
                case 0:   // roller shutter, sometimes half up
                    p.Fill(ox, oy, ow, oh, {176, 178, 180});
                    for (int s = oy; s < oy + oh; s += 2) p.Fill(ox, s, ow, 1, {150, 152, 156});
                    // Overpaints the lowest 14 rows of the slats with a dark interior, so the
                    // shutter looks raised by that much. Half of the possible hash values give
                    // this.
                    if (h % 2 == 0) p.Fill(ox, oy, ow, 14, {34, 30, 28});
                    break;
                // The braces are needed: `goods` is initialised inside this case, and C++ does not
                // allow the jump to `default` to pass over it in the same scope.
                case 1: {   // an open shop: dark inside, shelves of goods
                    p.Fill(ox, oy, ow, oh, {40, 34, 30});
                    const Rgb goods[] = {{200, 60, 50}, {230, 190, 60}, {60, 130, 200}, {80, 170, 90}, {230, 230, 220}};
                    for (int shelf = 0; shelf < 3; ++shelf) {
                        // Shelves are 10 pixels apart and goods at most 7 high, so the tallest
                        // item stays two pixels clear of the board above.
                        const int sy = oy + 6 + shelf * 10;
                        p.Fill(ox + 1, sy - 1, ow - 2, 1, {110, 90, 70});
                        for (int g = 0; g < 6; ++g) {
                            // Feeding the bay's hash back in as the first input gives each shop
                            // its own mix of colours, varied again by shelf and place.
                            const Rgb gc = goods[Hash(h, static_cast<std::uint32_t>(shelf), static_cast<std::uint32_t>(g)) % 5];
                            // Reads as (h >> (g + 3)) & 3, a number from 0 to 3, so heights run
                            // from 4 to 7. The shelf is not part of it: all three shelves of a
                            // shop share one height profile and differ in colour only.
                            p.Fill(ox + 2 + g * 4, sy, 3, 4 + static_cast<int>(h >> (g + 3) & 3u), gc);
                        }
                    }
                    break;
                }
                default:   // glass shop front with a door
                    p.Gradient(ox, oy, ow, oh, {50, 78, 88}, {120, 150, 160});
                    // The door fills columns 10 to 18 between the posts at 9 and 19, and stops at
                    // 30 of the 36 rows to leave glass above it.
                    p.Fill(ox + 10, oy, 9, 30, {36, 50, 56});
                    p.Frame(ox, oy, ow, oh, {200, 200, 200});
                    p.Fill(ox + 9, oy, 1, oh, {200, 200, 200});
                    p.Fill(ox + 19, oy, 1, oh, {200, 200, 200});
                    break;
            }
            p.Fill(x, y, 32, 1, {120, 120, 120});
            p.Fill(x, y + 40, 32, 8, {222, 222, 220});   // band the shop board hangs on
        }
    }
}

// Bays are 64 high, one arched window each. The two rows differ only in the colour of the glass,
// green below and blue above.
void PaintMosqueArch(Painter& p, const CellLayout& c) {
    for (int row = 0; row < c.rows; ++row) {
        for (int col = 0; col < c.columns; ++col) {
            const int x = c.x + col * 32, y = c.y + row * 64;
            p.Fill(x, y, 32, 64, kWall);
            p.Fill(x, y, 32, 5, {210, 210, 206});
            const Rgb glass = row == 0 ? Rgb{40, 96, 78} : Rgb{52, 70, 96};
            const int wx = x + 9, wy = y + 10, ww = 14, wh = 36;
            // Pointed arch: the opening narrows over its top 8 px.
            for (int j = 0; j < wh + 8; ++j) {
                // The inset is 0 up to j = 35, then grows from 1 at j = 36 to 8 at j = 43. The
                // gold shrinks from 18 pixels to 2, and the glass from 14 to 2 at j = 41; the last
                // two rows have no glass, which makes a solid gold tip in line with the centre
                // bar.
                const int inset = j < wh ? 0 : (j - wh + 1);
                p.Fill(wx - 2 + inset, wy + j, ww + 4 - inset * 2, 1, {200, 170, 90});
                if (ww - inset * 2 > 0) p.Fill(wx + inset, wy + j, ww - inset * 2, 1, glass);
            }
            p.Fill(wx + 6, wy, 2, wh, {200, 170, 90});
            p.Fill(wx, wy + 18, ww, 1, {200, 170, 90});
        }
    }
}

// One row of bays, so there is no row loop. The ribs repeat every 4 pixels, which divides the 32
// pixel bay, so the sheeting runs on unbroken from bay to bay.
void PaintWarehouse(Painter& p, const CellLayout& c) {
    for (int col = 0; col < c.columns; ++col) {
        const int x = c.x + col * 32, y = c.y;
        for (int i = 0; i < 32; ++i) p.Fill(x + i, y, 1, 64, i % 4 < 2 ? Rgb{238, 238, 236} : Rgb{204, 206, 208});
        p.Fill(x, y, 32, 4, {150, 150, 150});   // concrete kerb
        p.Fill(x + 2, y + 50, 28, 7, {70, 88, 100});   // high window strip
        p.Fill(x + 2, y + 50, 28, 1, {170, 170, 170});
        p.Fill(x, y + 60, 32, 4, {190, 190, 190});
    }
}

void PaintRollerDoor(Painter& p, const CellLayout& c) {
    p.Fill(c.x, c.y, c.width, c.height, {120, 122, 126});
    // Slats two pixels high every three, with the darker base left as a groove. The last one
    // starts at row 59 and reaches row 60, which the box at the top then covers, so that box has
    // to be painted afterwards.
    for (int s = c.y + 2; s < c.y + c.height - 4; s += 3) p.Fill(c.x + 3, s, c.width - 6, 2, {182, 184, 188});
    p.Fill(c.x, c.y + c.height - 4, c.width, 4, {90, 92, 96});
    p.Fill(c.x + 28, c.y + 2, 8, 2, {60, 60, 60});   // handle
}

// A single door standing on the cell's bottom edge: the frame shows two pixels at the sides and
// top and none at the foot. The handle sits in the gap between the panels, which end at row 21 and
// resume at row 26.
void PaintHouseDoor(Painter& p, const CellLayout& c) {
    p.Fill(c.x, c.y, c.width, c.height, kWall);
    p.Fill(c.x + 4, c.y, 24, 50, {238, 238, 236});   // frame
    p.Fill(c.x + 6, c.y, 20, 48, {140, 92, 54});
    p.Frame(c.x + 8, c.y + 26, 16, 18, {112, 72, 42});
    p.Frame(c.x + 8, c.y + 4, 16, 18, {112, 72, 42});
    p.Fill(c.x + 22, c.y + 22, 2, 3, {210, 190, 90});   // handle
    for (int v = 0; v < 4; ++v) p.Fill(c.x + 7 + v * 5, c.y + 54, 3, 3, {120, 116, 110});
}

// Boards are 160 × 24 in two columns, numbered left to right and then upward: sign 7 is column 1,
// row 3, at (160, 72) within the cell. Twelve boards fill the 144 pixel height exactly, so more
// signs need a taller cell.
void PaintShopSigns(Painter& p, const CellLayout& c) {
    const Rgb boards[] = {{200, 40, 40}, {30, 110, 60}, {240, 200, 40}, {30, 70, 160}, {230, 120, 30}, {120, 40, 140}};
    for (int n = 0; n < kShopSignCount; ++n) {
        const int col = n % 2, row = n / 2;
        const int x = c.x + col * 160, y = c.y + row * 24;
        const Rgb board = boards[static_cast<std::size_t>(n) % 6];
        // Of the six board colours only the yellow one, {240, 200, 40}, passes both limits. The
        // orange fails on green and the red, at exactly 200, on red.
        const bool darkText = board.r > 200 && board.g > 180;
        p.Fill(x, y, 160, 24, board);
        p.Frame(x + 1, y + 1, 158, 22, {250, 250, 250});
        const std::string_view name = kShopNames[static_cast<std::size_t>(n)];
        const int w = Painter::TextWidth(name, 2);
        // Text at scale 2 is 14 pixels high, so a top of 19 leaves five rows free above and below.
        // "BAKSO" is 58 wide and starts at (160 - 58) / 2 = 51.
        p.Text(name, x + (160 - w) / 2, y + 19, 2, darkText ? kDark : Rgb{255, 255, 255});
    }
}

// Paints whole 8 pixel courses across the cell. With 20 courses the half-tile stagger comes round
// evenly, so the pattern also continues when the cell is stacked on itself.
void PaintRoof(Painter& p, const CellLayout& c) {
    for (int row = 0; row < c.rows; ++row) {
        const int y = c.y + row * 8;
        // Each row of tiles is shadowed at its top, under the row that laps over it, and lit
        // at its lower lip; joints are staggered by half a tile from row to row.
        p.Gradient(c.x, y, c.width, 8, {255, 255, 255}, {168, 168, 168});
        for (int jx = (row % 2) * 4; jx < c.width; jx += 8) p.Fill(c.x + jx, y, 1, 8, {150, 150, 150});
        // The dark lip goes on last so that it runs unbroken across the joints.
        p.Fill(c.x, y, c.width, 1, {120, 120, 120});
    }
}

// The row picks a colour pair and the columns alternate its two colours in stripes 16 wide.
// `pairs` has four entries, so the cell may not have more than four rows. An even number of
// stripes lets copies side by side keep alternating.
void PaintAwning(Painter& p, const CellLayout& c) {
    const Rgb pairs[4][2] = {{{210, 40, 40}, {250, 250, 250}},
                             {{30, 90, 190}, {250, 250, 250}},
                             {{40, 150, 70}, {250, 240, 120}},
                             {{240, 130, 30}, {250, 220, 60}}};
    for (int row = 0; row < c.rows; ++row) {
        for (int s = 0; s < c.columns; ++s) {
            p.Fill(c.x + s * 16, c.y + row * 24, 16, 24, pairs[row][s % 2]);
        }
    }
}

// Single boards that are not split into bays. Each block looks up its own cell, but the offsets
// within it are written for the sizes now in kLayout, so resizing one of these cells means
// reworking its block.
void PaintSigns(Painter& p) {
    {
        const CellLayout& c = Layout(FacadeCell::HalteSign);
        p.Fill(c.x, c.y, c.width, c.height, {24, 80, 170});
        p.Frame(c.x + 2, c.y + 2, c.width - 4, c.height - 4, {250, 250, 250});
        p.Text("HALTE", c.x + (c.width - Painter::TextWidth("HALTE", 3)) / 2, c.y + 26, 3, {255, 255, 255});
    }
    {
        const CellLayout& c = Layout(FacadeCell::PriceBoard);
        p.Fill(c.x, c.y, c.width, c.height, {240, 240, 240});
        p.Fill(c.x, c.y + 92, c.width, 36, {200, 30, 36});
        p.Text("BBM", c.x + (c.width - Painter::TextWidth("BBM", 3)) / 2, c.y + 120, 3, {255, 255, 255});
        const char* prices[] = {"10.000", "13.500", "6.800"};
        const Rgb bands[] = {{30, 110, 60}, {30, 70, 160}, {40, 40, 40}};
        for (int i = 0; i < 3; ++i) {
            // Bands go from the top down, at 62, 32 and 2, each 26 high with a gap of four. The
            // first price is therefore the uppermost.
            const int y = c.y + 62 - i * 30;
            p.Fill(c.x + 4, y, c.width - 8, 26, bands[i]);
            p.Text(prices[i], c.x + (c.width - Painter::TextWidth(prices[i], 2)) / 2, y + 20, 2, {250, 220, 60});
        }
    }
    {
        const CellLayout& c = Layout(FacadeCell::DirectionBoard);
        p.Fill(c.x, c.y, c.width, c.height, {20, 110, 60});
        p.Frame(c.x + 3, c.y + 3, c.width - 6, c.height - 6, {250, 250, 250});
        // Two lines: an arrow ahead and an arrow to the right, each with a bar of place names.
        const Rgb w{250, 250, 250};
        p.Fill(c.x + 24, c.y + 50, 6, 26, w);
        // The arrowhead from its tip down: one pixel at k = 0, then widths 2, 4 and so on to 14.
        // From k = 1 each row starts at 27 - k, centred on the middle of the six-pixel shaft.
        for (int k = 0; k < 8; ++k) p.Fill(c.x + 27 - k, c.y + 76 - k, 2 * k + 1 - (k > 0 ? 1 : 0), 1, w);
        p.Fill(c.x + 14, c.y + 26, 26, 6, w);
        // The same head turned sideways, starting where the shaft ends at 40: columns shrink from
        // 16 to 2 pixels, centred on height 29.
        for (int k = 0; k < 8; ++k) p.Fill(c.x + 40 + k, c.y + 29 - (8 - k), 1, 2 * (8 - k), w);
        p.Text("KOTA", c.x + 62, c.y + 74, 3, w);
        // At scale 2 this word is 106 pixels wide and ends at 168 of 192. At the scale 3 of the
        // line above it would be 159 and leave the board.
        p.Text("PELABUHAN", c.x + 62, c.y + 38, 2, w);
    }
    {
        const CellLayout& c = Layout(FacadeCell::CrossingSign);
        p.Fill(c.x, c.y, c.width, c.height, {250, 250, 250});
        p.Frame(c.x, c.y, c.width, c.height, {200, 30, 36});
        p.Frame(c.x + 1, c.y + 1, c.width - 2, c.height - 2, {200, 30, 36});
        // Two crossing diagonals, each seven pixels wide in every row, the second mirrored through
        // 63 - i. Running from 6 to 57 keeps them within 3 to 60, inside the two-pixel border.
        for (int i = 6; i < 58; ++i) {
            p.Fill(c.x + i - 3, c.y + i, 7, 1, {200, 30, 36});
            p.Fill(c.x + 63 - i - 3, c.y + i, 7, 1, {200, 30, 36});
        }
    }
    {
        const CellLayout& c = Layout(FacadeCell::NoEntry);
        p.Fill(c.x, c.y, c.width, c.height, {250, 250, 250});
        for (int j = 0; j < c.height; ++j) {
            for (int i = 0; i < c.width; ++i) {
                // The middle of a 64 pixel cell lies between pixels 31 and 32, hence 31.5; a whole
                // number would push the disc off centre.
                const float dx = static_cast<float>(i) - 31.5f, dy = static_cast<float>(j) - 31.5f;
                if (dx * dx + dy * dy < 30.0f * 30.0f) p.Set(c.x + i, c.y + j, {204, 24, 30});
            }
        }
        p.Fill(c.x + 12, c.y + 27, 40, 10, {250, 250, 250});
    }
    {
        const CellLayout& c = Layout(FacadeCell::HarbourSign);
        p.Fill(c.x, c.y, c.width, c.height, {24, 80, 170});
        p.Frame(c.x + 2, c.y + 2, c.width - 4, c.height - 4, {250, 250, 250});
        p.Text("PELABUHAN", c.x + (c.width - Painter::TextWidth("PELABUHAN", 3)) / 2, c.y + 26, 3, {255, 255, 255});
    }
    {
        const CellLayout& c = Layout(FacadeCell::Chevron);
        for (int j = 0; j < c.height; ++j) {
            for (int i = 0; i < c.width; ++i) {
                // Chevrons pointing right: stripes along x − |y − centre|.
                const int phase = (i - std::abs(j - c.height / 2) + 96) / 12;
                // Stripes are 12 pixels wide and change colour with the parity of `phase`. Adding
                // 96 keeps the dividend positive (the smallest is 0 - 32 + 96 = 64), since
                // division rounding toward zero would make a double-width stripe around 0. A full
                // red and white period is 24, which goes four times into the 96 pixel width, so
                // signs set side by side join up.
                p.Set(c.x + i, c.y + j, phase % 2 == 0 ? Rgb{210, 30, 34} : Rgb{250, 250, 250});
            }
        }
    }
}

}  // namespace

// The enum value is the index, so the entries of kLayout must stay in the order of FacadeCell.
// `Count` is not a cell and must not be passed; the index is not checked. The reference is to
// constant static data and stays valid.
const CellLayout& Layout(FacadeCell cell) { return kLayout[static_cast<std::size_t>(cell)]; }

// Turns a block of bays into texture coordinates, as fractions of the atlas with row 0 at the
// bottom. Requests beyond the grid are pulled back into it, so the result always lies within the
// one cell and covers at least one bay.
AtlasRect CellRect(FacadeCell cell, int column, int columns, int row, int rows) {
    const CellLayout& c = Layout(cell);
    column = std::clamp(column, 0, c.columns - 1);
    row = std::clamp(row, 0, c.rows - 1);
    // Relies on `column` being clamped already: what remains is then at least 1, as std::clamp
    // needs a lower bound no greater than the upper. Asking Office for 4 columns from column 14
    // gives the 2 that are left, pixels 448 to 512.
    columns = std::clamp(columns, 1, c.columns - column);
    rows = std::clamp(rows, 1, c.rows - row);
    const float cw = static_cast<float>(c.width) / static_cast<float>(c.columns);
    const float ch = static_cast<float>(c.height) / static_cast<float>(c.rows);
    const float s = 1.0f / static_cast<float>(kAtlasSize);
    AtlasRect r;
    r.min = {(static_cast<float>(c.x) + cw * static_cast<float>(column)) * s, (static_cast<float>(c.y) + ch * static_cast<float>(row)) * s};
    r.max = {(static_cast<float>(c.x) + cw * static_cast<float>(column + columns)) * s,
             (static_cast<float>(c.y) + ch * static_cast<float>(row + rows)) * s};
    return r;
}

AtlasRect WholeCell(FacadeCell cell) {
    const CellLayout& c = Layout(cell);
    return CellRect(cell, 0, c.columns, 0, c.rows);
}

// For surfaces without a picture. It takes the centre of the white cell, 32 pixels from its edges,
// so that texture filtering around the point also finds only white.
engine::Vec2 PlainUv() {
    const CellLayout& c = Layout(FacadeCell::White);
    const float s = 1.0f / static_cast<float>(kAtlasSize);
    return {(static_cast<float>(c.x) + static_cast<float>(c.width) * 0.5f) * s, (static_cast<float>(c.y) + static_cast<float>(c.height) * 0.5f) * s};
}

// The grey base must come first because it covers the entire picture; after it the cells can be
// painted in any order, as they do not overlap. The caller owns the returned texture.
std::unique_ptr<engine::Texture> MakeFacadeAtlas() {
    Painter p;
    p.Fill(0, 0, kAtlasSize, kAtlasSize, {200, 200, 200});
    // Paints from (0, 0) and takes only the size from the layout, so the white cell has to stay in
    // the bottom-left corner, where PlainUv will look for it.
    p.Fill(0, 0, Layout(FacadeCell::White).width, Layout(FacadeCell::White).height, {255, 255, 255});
    PaintOffice(p, Layout(FacadeCell::Office));
    PaintApartment(p, Layout(FacadeCell::Apartment));
    PaintShopUpper(p, Layout(FacadeCell::ShopUpper));
    PaintHouseWall(p, Layout(FacadeCell::HouseWall));
    PaintShopFront(p, Layout(FacadeCell::ShopFront));
    PaintMosqueArch(p, Layout(FacadeCell::MosqueArch));
    PaintWarehouse(p, Layout(FacadeCell::Warehouse));
    PaintRollerDoor(p, Layout(FacadeCell::RollerDoor));
    PaintHouseDoor(p, Layout(FacadeCell::HouseDoor));
    PaintShopSigns(p, Layout(FacadeCell::ShopSigns));
    PaintRoof(p, Layout(FacadeCell::Roof));
    PaintAwning(p, Layout(FacadeCell::Awning));
    PaintSigns(p);
    return std::make_unique<engine::Texture>(kAtlasSize, kAtlasSize, p.Take(), "Facades");
}

}  // namespace world::props
