#include "modes/quarter_turn.h"

#include "board/tiles.h"
#include "core/game_state.h"
#include "gfx/blit.h"
#include "gfx/board_renderer.h"
#include "gfx/sprites.h"
#include "input/input.h"
#include "platform/platform.h"
#include "sound/sound.h"

namespace {

constexpr Uint32 TURN_FRAME_MS = 150;
// The 34-pixel frame sits 5 pixels up and left of the tile's corner and the
// 40-pixel ring 8, so both are centred on the tile.
constexpr int FRAME_INSET = 5;
constexpr int RING_INSET = 8;

}  // namespace

void animateQuarterTurn(int x, int y, TileType kind, int direction) {
    const bool clockwise = direction == 0;
    playCue(game.sndRotate);
    drawBoard(1);  // the tile's own square is blanked; the turning frame stands in
    blitRegion(game.imgRotate, ROT_FRAME_SIZE * (kind - 1), clockwise ? ROT_BAND_CW : ROT_BAND_CCW,
               game.screen, BOARD_X - FRAME_INSET + x, BOARD_Y - FRAME_INSET + y, ROT_FRAME_SIZE,
               ROT_FRAME_SIZE);
    // The counter-clockwise ring sits one pixel right and down.
    const int ringShift = clockwise ? 0 : 1;
    blitSprite(game.imgRotate, SPR_ROTATE_RING, game.screen, BOARD_X - RING_INSET + x + ringShift,
               BOARD_Y - RING_INSET + y + ringShift);
    platformFlip(game.screen);
    delayMs(TURN_FRAME_MS);
}

TileType turnedKind(TileType kind, int direction) {
    return direction == 0 ? rotateKindCW(kind) : rotateKindCCW(kind);
}
