// Mock-ups of whole screens composed from the pictures the way the game
// blits them, for judging the art in place; not used by the game.
#include <cstdio>
#include <string>
#include <vector>

#include "contact_sheet.h"
#include "core/board_geometry.h"
#include "gfx/sprites.h"
#include "palette.h"
#include "png.h"
#include "text.h"

namespace {
// One screen in memory, a packed colour per pixel, row by row from the top, starting black. Later
// calls overwrite earlier ones, so the order of drawing decides what is on top.
struct Screen {
    std::vector<uint32_t> rgb = std::vector<uint32_t>(SCREEN_WIDTH * SCREEN_HEIGHT, 0);

    void blit(const IndexedImage& img, bool keyed, int sx, int sy, int w, int h, int dx, int dy) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int tx = dx + x, ty = dy + y;
                // Clips the target alone; the source rectangle is for the caller to keep within
                // the image.
                if (tx < 0 || ty < 0 || tx >= SCREEN_WIDTH || ty >= SCREEN_HEIGHT) continue;
                uint32_t c = img.rgbAt(sx + x, sy + y);
                if (keyed && c == transparentRgb()) continue;
                rgb[size_t(ty) * SCREEN_WIDTH + size_t(tx)] = c;
            }
    }
    // Draws white text with hard edges, since any coverage above 0 sets the full colour. The
    // position must not be negative: just the right and bottom borders are tested.
    void text(int x, int y, const std::string& s, int points) {
        Mask m = setTextSolid(s, points);
        for (int my = 0; my < m.height; ++my)
            for (int mx = 0; mx < m.width; ++mx)
                if (m.at(mx, my) > 0 && x + mx < SCREEN_WIDTH && y + my < SCREEN_HEIGHT)
                    rgb[size_t(y + my) * SCREEN_WIDTH + size_t(x + mx)] = 0xffffff;
    }
};

struct Images {
    IndexedImage board, title, tiles, rotate, banners, cursor, scores;
};

// The values index bandY in drawPlaying, so both must keep the same order.
enum Band { PLAIN, PLUG, BULB, CLOSED };

// Composes a made-up game in progress: board, tiles with lock markers, the cursor or a turning
// tile, then the plugs, bulbs, energy dots and numbers at the sides.
void drawPlaying(Screen& s, const Images& im, bool rotating) {
    s.blit(im.board, false, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0);
    const int bandY[4] = {BAND_PLAIN, BAND_FROM_PLUG, BAND_FROM_BULB, BAND_CLOSED};
    // Indexed by row, then column. Row 4 holds six straight horizontal wires, so that it can pose
    // as the completed line.
    static const int kinds[9][6] = {{3, 1, 4, 5, 9, 2},  {6, 11, 7, 2, 3, 10}, {9, 4, 1, 8, 11, 5},
                                    {2, 3, 10, 6, 1, 4}, {1, 1, 1, 1, 1, 1},   {1, 5, 9, 3, 8, 7},
                                    {4, 11, 2, 10, 5, 6}, {7, 3, 8, 1, 9, 11}, {10, 1, 5, 4, 2, 3}};
    const int cursorC = 2, cursorR = 6;
    for (int c = 0; c < BOARD_COLUMNS; ++c)
        for (int r = 0; r < BOARD_ROWS; ++r) {
            int band = PLAIN;
            if (r == 4) band = CLOSED;
            else if (c <= 1 && r >= 5) band = PLUG;
            else if (c >= 4 && r <= 2) band = BULB;
            int k = kinds[r][c];
            int x = BOARD_X + CELL_PITCH * c, y = BOARD_Y + CELL_PITCH * r;
            // Kinds count from 1 and the sheet's columns from 0: kind 3 is taken from the third
            // place in its band.
            s.blit(im.tiles, true, (k - 1) * TILE_SIZE, bandY[band], TILE_SIZE, TILE_SIZE, x, y);
            bool locked = (c == 2 && r == 1) || (c == 4 && r == 7) || (c == cursorC && r == cursorR);
            if (locked)
                for (const auto& o : LOCK_MARKER_OFFSETS)
                    s.blit(im.tiles, true, SPR_LOCK_MARKER.x, SPR_LOCK_MARKER.y, 6, 6, x + o[0], y + o[1]);
        }
    int cx = BOARD_X + CELL_PITCH * cursorC, cy = BOARD_Y + CELL_PITCH * cursorR;
    int ck = kinds[cursorR][cursorC];
    if (rotating) {
        // The empty cell goes over the resting tile first, so that the tile does not show behind
        // its own turned picture.
        s.blit(im.tiles, true, SPR_EMPTY_CELL.x, SPR_EMPTY_CELL.y, 24, 24, cx, cy);
        int x = CELL_PITCH * cursorC, y = CELL_PITCH * cursorR;
        // These offsets count from the board's cell grid without BOARD_X. The turned tile starts 3
        // pixels inside the ring's 40 x 40 square, and the ring goes on top.
        s.blit(im.rotate, true, (ck - 1) * ROT_FRAME_SIZE, ROT_BAND_CW, ROT_FRAME_SIZE, ROT_FRAME_SIZE, x + 115, y + 3);
        s.blit(im.rotate, true, SPR_ROTATE_RING.x, SPR_ROTATE_RING.y, 40, 40, x + 112, y);
    } else {
        s.blit(im.tiles, true, (ck - 1) * TILE_SIZE, BAND_OVERLAY, 24, 24, cx, cy);
        s.blit(im.tiles, true, SPR_CURSOR.x, SPR_CURSOR.y, 24, 24, cx, cy);
        // The overlay and cursor have just been drawn over this locked cell's markers, so they are
        // stamped again.
        for (const auto& o : LOCK_MARKER_OFFSETS)
            s.blit(im.tiles, true, SPR_LOCK_MARKER.x, SPR_LOCK_MARKER.y, 6, 6, cx + o[0], cy + o[1]);
    }
    for (int r = 0; r < BOARD_ROWS; ++r) {
        // Row 4 is the one row with both ends lit, matching its closed wire.
        const SpriteRegion& plug = r >= 3 ? SPR_PLUG_ON : SPR_PLUG_OFF;
        const SpriteRegion& bulb = (r == 4 || r == 1) ? SPR_BULB_ON : SPR_BULB_OFF;
        s.blit(im.tiles, true, plug.x, plug.y, plug.w, plug.h, 69, 8 + 25 * r);
        s.blit(im.tiles, true, bulb.x, bulb.y, bulb.w, bulb.h, 269, 8 + 25 * r);
    }
    const int energy = 19;
    // Fills the column's last 19 places, so a lower energy would shorten it from the top. k / 3
    // adds a pixel after every third dot: k = 8 lands at 74 and k = 9 at 83.
    for (int k = ENERGY_MAX - energy; k < ENERGY_MAX; ++k)
        s.blit(im.tiles, true, SPR_ENERGY_DOT.x, SPR_ENERGY_DOT.y, 6, 6, 61, 8 * k + k / 3 + 8);
    s.text(3, 16, "1234567", 10);
    s.text(3, 46, "17", 10);
    s.text(3, 76, "9", 10);
}
}  // namespace

// Loads the pictures, composes six screens and writes them as one sheet. The lettering must be
// open before the call. The first unreadable picture ends it with 1 and no output.
int writeMockups(const std::string& outPng, const std::string& imagesDir) {
    Images im;
    const std::pair<const char*, IndexedImage*> files[] = {
        {"board", &im.board},   {"title", &im.title},          {"tiles", &im.tiles},      {"rotate", &im.rotate},
        {"banners", &im.banners}, {"menu_cursor", &im.cursor}, {"score_board", &im.scores}};
    for (const auto& f : files)
        if (!readBmp(imagesDir + "/" + f.first + ".bmp", *f.second)) {
            std::fprintf(stderr, "sparkwire-artgen: cannot read %s/%s.bmp\n", imagesDir.c_str(), f.first);
            return 1;
        }
    std::vector<Screen> screens(6);
    drawPlaying(screens[0], im, false);
    drawPlaying(screens[1], im, true);
    drawPlaying(screens[2], im, false);
    // Banners are copied unkeyed, so their whole rectangle hides the board beneath.
    screens[2].blit(im.banners, false, BANNER_STAGE_CLEAR, 0, BANNER_WIDTH, BANNERS_HEIGHT, 131, 88);
    drawPlaying(screens[3], im, false);
    screens[3].blit(im.banners, false, BANNER_GAME_OVER, 0, BANNER_WIDTH, BANNERS_HEIGHT, 131, 88);
    screens[4].blit(im.title, false, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0);
    screens[4].blit(im.cursor, false, 0, 0, 19, 19, 84, 174);
    screens[4].blit(im.cursor, false, 0, 0, 19, 19, 233, 174);
    screens[4].text(168, 176, "Gambit", 12);
    screens[5].blit(im.scores, false, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0);
    const char* values[5] = {"1234567", "40", "23", "9", "6"};
    for (int i = 0; i < 5; ++i) screens[5].text(163, 98 + 24 * i, values[i], 12);

    const int zoom = 2, cols = 3, gap = 8;
    // Three columns need four gaps and two rows three. The two rows are fixed here, so a seventh
    // screen would need a taller sheet.
    const int w = cols * SCREEN_WIDTH * zoom + (cols + 1) * gap, h = 2 * SCREEN_HEIGHT * zoom + 3 * gap;
    std::vector<uint32_t> sheet(size_t(w) * size_t(h), packRgb(34, 36, 42));
    for (size_t i = 0; i < screens.size(); ++i) {
        // Screen 4 goes to column 1 of row 1, the middle of the lower row.
        int ox = gap + int(i % cols) * (SCREEN_WIDTH * zoom + gap), oy = gap + int(i / cols) * (SCREEN_HEIGHT * zoom + gap);
        // Dividing by the zoom repeats source pixels without smoothing: sheet columns 4 and 5 of a
        // screen both show its column 2.
        for (int y = 0; y < SCREEN_HEIGHT * zoom; ++y)
            for (int x = 0; x < SCREEN_WIDTH * zoom; ++x)
                sheet[size_t(oy + y) * size_t(w) + size_t(ox + x)] =
                    screens[i].rgb[size_t(y / zoom) * SCREEN_WIDTH + size_t(x / zoom)];
    }
    return writeFile(outPng, encodePng(w, h, sheet)) ? 0 : 1;
}
