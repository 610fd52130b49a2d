// The contact sheet: every sprite region of every picture, enlarged three
// times and labelled, on one PNG for review.
#include "contact_sheet.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/board_geometry.h"
#include "gfx/sprites.h"
#include "palette.h"
#include "png.h"
#include "text.h"

namespace {
constexpr int ZOOM = 3;
constexpr int SHEET_WIDTH = 2100;
constexpr int GAP = 14;
constexpr int LABEL_POINTS = 11;
constexpr int LABEL_HEIGHT = 18;
constexpr int HEADING_POINTS = 14;
constexpr int HEADING_HEIGHT = 24;

// A region to show: image is the file's base name, which the lookup in writeContactSheet matches,
// and the rectangle is in the picture's own pixels, before zooming.
struct Item {
    std::string image, name;
    int x, y, w, h;
};

struct Section {
    std::string title;
    std::vector<Item> items;
};

// Builds the sheet's contents in display order. Each image name has to be one that
// writeContactSheet loads, since an unknown name falls back to the first picture instead of
// failing.
std::vector<Section> sections() {
    std::vector<Section> out;
    out.push_back({"board.bmp  imgBoard", {{"board", "imgBoard", 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}}});
    out.push_back({"title.bmp  imgTitle,  menu_cursor.bmp  imgMenuCursor",
                   {{"title", "imgTitle", 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT},
                    {"menu_cursor", "imgMenuCursor", 0, 0, MENU_CURSOR_SIZE, MENU_CURSOR_SIZE}}});
    out.push_back({"score_board.bmp  imgScoreBoard",
                   {{"score_board", "imgScoreBoard", 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}}});
    out.push_back({"banners.bmp  imgBanners",
                   {{"banners", "BANNER_GAME_OVER", BANNER_GAME_OVER, 0, BANNER_WIDTH, BANNERS_HEIGHT},
                    {"banners", "BANNER_STAGE_CLEAR", BANNER_STAGE_CLEAR, 0, BANNER_WIDTH, BANNERS_HEIGHT},
                    {"banners", "BANNER_PAUSED", BANNER_PAUSED, 0, BANNER_WIDTH, BANNERS_HEIGHT}}});
    const char* bandNames[5] = {"BAND_PLAIN", "BAND_FROM_PLUG", "BAND_FROM_BULB", "BAND_CLOSED", "BAND_OVERLAY"};
    // Runs parallel to bandNames, so the two lists have to keep the same order.
    const int bandY[5] = {BAND_PLAIN, BAND_FROM_PLUG, BAND_FROM_BULB, BAND_CLOSED, BAND_OVERLAY};
    for (int b = 0; b < 5; ++b) {
        Section s{std::string("tiles.bmp  ") + bandNames[b] + ", kinds 1 to 11", {}};
        // Kinds count from 1 but columns from 0, so kind 3 starts at 2 * TILE_SIZE.
        for (int k = 1; k <= TILE_KIND_COUNT; ++k)
            s.items.push_back({"tiles", "kind " + std::to_string(k), (k - 1) * TILE_SIZE, bandY[b], TILE_SIZE, TILE_SIZE});
        out.push_back(s);
    }
    Section sprites{"tiles.bmp  sprites", {}};
    const std::pair<const char*, SpriteRegion> named[] = {
        {"SPR_EMPTY_CELL", SPR_EMPTY_CELL}, {"SPR_CURSOR", SPR_CURSOR},         {"SPR_BULB_OFF", SPR_BULB_OFF},
        {"SPR_BULB_ON", SPR_BULB_ON},       {"SPR_PLUG_OFF", SPR_PLUG_OFF},     {"SPR_PLUG_ON", SPR_PLUG_ON},
        {"SPR_ENERGY_DOT", SPR_ENERGY_DOT}, {"SPR_LOCK_MARKER", SPR_LOCK_MARKER}};
    for (const auto& n : named) sprites.items.push_back({"tiles", n.first, n.second.x, n.second.y, n.second.w, n.second.h});
    out.push_back(sprites);
    const char* rotNames[2] = {"ROT_BAND_CW", "ROT_BAND_CCW"};
    const int rotY[2] = {ROT_BAND_CW, ROT_BAND_CCW};
    for (int b = 0; b < 2; ++b) {
        Section s{std::string("rotate.bmp  ") + rotNames[b] + ", kinds 1 to 11", {}};
        for (int k = 1; k <= TILE_KIND_COUNT; ++k)
            s.items.push_back({"rotate", "kind " + std::to_string(k), (k - 1) * ROT_FRAME_SIZE, rotY[b], ROT_FRAME_SIZE,
                               ROT_FRAME_SIZE});
        out.push_back(s);
    }
    out.push_back({"rotate.bmp  ring",
                   {{"rotate", "SPR_ROTATE_RING", SPR_ROTATE_RING.x, SPR_ROTATE_RING.y, SPR_ROTATE_RING.w,
                     SPR_ROTATE_RING.h}}});
    return out;
}

// A canvas of packed colours stored row by row. The width stays fixed while the height grows, so
// new rows join the end and pixels already drawn keep their places.
struct Sheet {
    int width = SHEET_WIDTH, height = 0;
    std::vector<uint32_t> rgb;

    void grow(int h) {
        if (h > height) {
            rgb.resize(size_t(width) * size_t(h), packRgb(34, 36, 42));
            height = h;
        }
    }
    // Drops pixels outside the canvas, so the caller has to grow the sheet before drawing on it.
    void set(int x, int y, uint32_t c) {
        if (x >= 0 && x < width && y >= 0 && y < height) rgb[size_t(y) * size_t(width) + size_t(x)] = c;
    }
    // Blends the lettering over what is already there, using the mask as coverage. It grows the
    // sheet to fit and clips at the right edge only, so x and y must not be negative.
    void text(int x, int y, const std::string& s, int points, uint32_t colour) {
        Lettering l = setText(s, points);
        grow(y + l.mask.height + 1);
        for (int my = 0; my < l.mask.height; ++my)
            for (int mx = 0; mx < l.mask.width; ++mx) {
                float a = l.mask.at(mx, my);
                if (a <= 0 || x + mx >= width) continue;
                uint32_t& d = rgb[size_t(y + my) * size_t(width) + size_t(x + mx)];
                uint32_t out = 0;
                // Each 8-bit channel is mixed on its own and rounded: 255 at half coverage over 34
                // gives 144.5, stored as 145.
                for (int sh = 0; sh <= 16; sh += 8) {
                    float v = float((d >> sh) & 0xff) * (1 - a) + float((colour >> sh) & 0xff) * a;
                    out |= uint32_t(v + 0.5f) << sh;
                }
                d = out;
            }
    }
};
}  // namespace

// Returns 0 on success and 1 on failure. Every picture is read before any layout begins, so one
// unreadable file ends the run with no sheet written.
int writeContactSheet(const std::string& outPng, const std::string& imagesDir) {
    const char* files[] = {"board", "title", "tiles", "rotate", "banners", "menu_cursor", "score_board"};
    std::vector<std::pair<std::string, IndexedImage>> images;
    for (const char* f : files) {
        IndexedImage img;
        std::string path = imagesDir + "/" + f + ".bmp";
        if (!readBmp(path, img)) {
            std::fprintf(stderr, "sparkwire-artgen: cannot read %s\n", path.c_str());
            return 1;
        }
        images.push_back({f, img});
    }
    auto find = [&](const std::string& name) -> const IndexedImage& {
        for (const auto& e : images)
            if (e.first == name) return e.second;
        return images.front().second;
    };
    // Matches files by position: only tiles and rotate, third and fourth, have a transparent
    // colour. A change to the order of files needs the same change here.
    const bool keyedImage[] = {false, false, true, true, false, false, false};
    auto keyed = [&](const std::string& name) {
        for (size_t i = 0; i < images.size(); ++i)
            if (images[i].first == name) return keyedImage[i];
        return false;
    };

    // Sections are blocks laid out left to right in rows; a block that does
    // not fit beside the previous one is narrowed to the room left (at most
    // to half its width, and only within the row's height), else it starts a
    // new row.
    struct Placed {
        const Item* item;
        int x, y, cellW;
    };
    // Placed entries point into this list, so it has to stay alive and unchanged while the sheet
    // is drawn.
    const std::vector<Section> all = sections();
    // A cell is as wide as the longer of its enlarged picture and its label, so neighbouring
    // labels do not run together.
    auto cellWidth = [](const Item& it) { return std::max(it.w * ZOOM, textWidth(it.name, LABEL_POINTS)); };
    // Lays a section out within maxWidth from (0, 0); returns its size.
    auto layout = [&](const Section& s, int maxWidth, std::vector<Placed>* out, int& w, int& h) {
        int x = 0, y = HEADING_HEIGHT, rowHeight = 0;
        // Starting from the title's width keeps the next block clear of a heading longer than its
        // items.
        w = textWidth(s.title, HEADING_POINTS);
        for (const Item& it : s.items) {
            int cw = cellWidth(it), ch = it.h * ZOOM + LABEL_HEIGHT;
            // With maxWidth 100 and cells 40 wide, the cells start at 0 and 54; the third would
            // start at 108, so it wraps. Testing x > 0 lets a cell wider than maxWidth stand alone
            // without an empty row before it.
            if (x > 0 && x + cw > maxWidth) {
                x = 0;
                y += rowHeight + GAP;
                rowHeight = 0;
            }
            if (out) out->push_back({&it, x, y, cw});
            w = std::max(w, x + cw);
            x += cw + GAP;
            rowHeight = std::max(rowHeight, ch);
        }
        h = y + rowHeight;
    };

    Sheet sheet;
    int rowX = GAP, rowY = GAP, rowHeight = 0;
    for (const Section& s : all) {
        int w, h, widest = 0;
        for (const Item& it : s.items) widest = std::max(widest, cellWidth(it));
        // A dry run at full width: the null list means only the size is measured.
        layout(s, SHEET_WIDTH - 2 * GAP, nullptr, w, h);
        // After a block filling all 2072 pixels, rowX is 2114 and room is -28, which sends the
        // next block to a new row.
        int room = SHEET_WIDTH - GAP - rowX;
        int maxWidth = SHEET_WIDTH - 2 * GAP;
        if (rowX > GAP && w > room) {
            int narrowW = 0, narrowH = 0;
            if (widest <= room) layout(s, room, nullptr, narrowW, narrowH);
            // The width is tested again because narrowH is still 0 when the narrow layout was not
            // tried. For a block 1500 wide, a room of 800 passes the half-width test (1600 >=
            // 1500) and 700 does not.
            if (widest <= room && 2 * room >= w && narrowH <= rowHeight) {
                maxWidth = room;
            } else {
                rowX = GAP;
                rowY += rowHeight + 2 * GAP;
                rowHeight = 0;
            }
        }
        std::vector<Placed> placed;
        // This pass records the positions and replaces w and h with the size at the chosen width,
        // which moves rowX and rowHeight on below.
        layout(s, maxWidth, &placed, w, h);
        sheet.grow(rowY + h + GAP);
        sheet.text(rowX, rowY, s.title, HEADING_POINTS, packRgb(255, 220, 120));
        for (const Placed& pl : placed) {
            const Item& it = *pl.item;
            const int x = rowX + pl.x, y = rowY + pl.y;
            const IndexedImage& img = find(it.image);
            const bool key = keyed(it.image);
            for (int py = 0; py < it.h * ZOOM; ++py)
                for (int px = 0; px < it.w * ZOOM; ++px) {
                    // Integer division repeats each source pixel in a 3 by 3 square: px 0, 1 and 2
                    // all read column 0.
                    uint32_t c = img.rgbAt(it.x + px / ZOOM, it.y + py / ZOOM);
                    if (key && c == transparentRgb())  // transparency shows as a checkerboard
                        c = ((px / 6 + py / 6) % 2) ? packRgb(92, 96, 104) : packRgb(128, 132, 140);
                    sheet.set(x + px, y + py, c);
                }
            sheet.text(x, y + it.h * ZOOM + 2, it.name, LABEL_POINTS, packRgb(230, 234, 240));
        }
        rowX += w + 2 * GAP;
        rowHeight = std::max(rowHeight, h);
    }
    int y = rowY + rowHeight + GAP;
    sheet.grow(y);
    if (!writeFile(outPng, encodePng(sheet.width, sheet.height, sheet.rgb))) {
        std::fprintf(stderr, "sparkwire-artgen: cannot write %s\n", outPng.c_str());
        return 1;
    }
    return 0;
}

// Enlarges one whole picture by a whole factor of at least 1, leaving the transparent colour as it
// is. Returns 1, with no message of its own, if reading or writing fails.
int writePreview(const std::string& outPng, const std::string& bmp, int zoom) {
    IndexedImage img;
    if (!readBmp(bmp, img)) return 1;
    std::vector<uint32_t> rgb(size_t(img.width * zoom) * size_t(img.height * zoom));
    for (int y = 0; y < img.height * zoom; ++y)
        for (int x = 0; x < img.width * zoom; ++x)
            rgb[size_t(y) * size_t(img.width * zoom) + size_t(x)] = img.rgbAt(x / zoom, y / zoom);
    return writeFile(outPng, encodePng(img.width * zoom, img.height * zoom, rgb)) ? 0 : 1;
}
