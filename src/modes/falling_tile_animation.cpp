#include "modes/falling_tile_animation.h"

#include "core/game_state.h"
#include "gfx/blit.h"
#include "gfx/board_renderer.h"
#include "gfx/sprites.h"
#include "input/input.h"
#include "modes/quarter_turn.h"
#include "platform/platform.h"

namespace {

constexpr int SLIDE_FRAMES = 5;
constexpr int SLIDE_FRAME_PIXELS = 5;
constexpr Uint32 SLIDE_FRAME_MS = 50;

int tileSheetX(TileType kind) { return TILE_SIZE * (kind - 1); }

}  // namespace

// The falling tile wears the cursor's look, dark with its wire showing
// through and framed by corner brackets, and never the trace colours: it is
// not part of any circuit until it lands. A locked one carries the same four
// markers as a locked board cell.
void drawFallingTile(int x, int y, TileType kind, int locked) {
    const int screenX = BOARD_X + x;
    const int screenY = BOARD_Y + y;
    blitRegion(game.imgTiles, tileSheetX(kind), BAND_PLAIN, game.screen, screenX, screenY,
               TILE_SIZE, TILE_SIZE);
    blitRegion(game.imgTiles, tileSheetX(kind), BAND_OVERLAY, game.screen, screenX, screenY,
               TILE_SIZE, TILE_SIZE);
    blitSprite(game.imgTiles, SPR_CURSOR, game.screen, screenX, screenY);
    if (locked != 1) return;
    for (const auto& offset : LOCK_MARKER_OFFSETS)
        blitSprite(game.imgTiles, SPR_LOCK_MARKER, game.screen, screenX + offset[0],
                   screenY + offset[1]);
}

void slideFallingTile(FallingTile& tile, int d) {
    for (int frame = 0; frame < SLIDE_FRAMES; ++frame) {
        game.dropOffsetX += SLIDE_FRAME_PIXELS * d;
        drawBoard(0);
        drawFallingTile(fallingTileX(tile), fallingTileY(tile), tile.fallingKind,
                        tile.fallingLocked ? 1 : 0);
        platformFlip(game.screen);
        delayMs(SLIDE_FRAME_MS);
    }
    tile.fallingColumn += d;
    game.dropOffsetX = 0;
}

TileType rotateFallingTile(int x, int y, int direction, TileType kind) {
    animateQuarterTurn(x, y, kind, direction);
    return turnedKind(kind, direction);
}
