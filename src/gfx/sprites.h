#pragma once
// Where every picture lives inside the sprite sheets. The art generator draws
// to these regions and the game blits from them, so both read this file.

struct SpriteRegion {
    int x, y, w, h;
};

// The colour that blits skip in the two sprite sheets.
constexpr int TRANSPARENT_R = 252;
constexpr int TRANSPARENT_G = 5;
constexpr int TRANSPARENT_B = 211;

// An empty board square, in the board picture and in SPR_EMPTY_CELL alike.
constexpr int EMPTY_CELL_GREY = 52;

// Image sizes.
constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 240;
constexpr int TILES_WIDTH = 288;
constexpr int TILES_HEIGHT = 144;
constexpr int ROTATE_WIDTH = 414;
constexpr int ROTATE_HEIGHT = 68;
constexpr int BANNERS_WIDTH = 386;
constexpr int BANNERS_HEIGHT = 64;
constexpr int MENU_CURSOR_SIZE = 19;

// imgTiles: kind k (1..11) is the column at x = 24 * (k - 1); each band is a
// row of 24-pixel tiles at the y given here.
constexpr int BAND_PLAIN = 0;
constexpr int BAND_FROM_PLUG = 24;
constexpr int BAND_FROM_BULB = 48;
constexpr int BAND_CLOSED = 72;
constexpr int BAND_OVERLAY = 96;

constexpr SpriteRegion SPR_EMPTY_CELL = {264, 0, 24, 24};
constexpr SpriteRegion SPR_CURSOR = {264, 72, 24, 24};
constexpr SpriteRegion SPR_BULB_OFF = {0, 120, 51, 24};
constexpr SpriteRegion SPR_BULB_ON = {51, 120, 51, 24};
constexpr SpriteRegion SPR_PLUG_OFF = {102, 120, 52, 24};
constexpr SpriteRegion SPR_PLUG_ON = {155, 120, 52, 24};
constexpr SpriteRegion SPR_ENERGY_DOT = {208, 120, 6, 6};
constexpr SpriteRegion SPR_LOCK_MARKER = {208, 126, 6, 6};

// imgRotate: kind k turned 45 degrees is the 34 x 34 frame at x = 34 * (k - 1)
// in the band at the y given here.
constexpr int ROT_FRAME_SIZE = 34;
constexpr int ROT_BAND_CW = 0;
constexpr int ROT_BAND_CCW = 34;
constexpr SpriteRegion SPR_ROTATE_RING = {374, 0, 40, 40};

// imgBanners: three 128-wide banners at these source x, white columns between.
constexpr int BANNER_WIDTH = 128;
constexpr int BANNER_GAME_OVER = 0;
constexpr int BANNER_STAGE_CLEAR = 129;
constexpr int BANNER_PAUSED = 258;
constexpr int BANNER_SCREEN_X = 131;
constexpr int BANNER_SCREEN_Y = 88;

// Where each lock marker sits inside a locked cell, in drawing order.
constexpr int LOCK_MARKER_OFFSETS[4][2] = {{2, 1}, {17, 1}, {2, 17}, {17, 17}};
