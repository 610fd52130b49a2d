#include "gfx/blit.h"

#include <cstdio>

int blitRegion(SDL_Surface* src, int sx, int sy, SDL_Surface* dst, int dx, int dy, int w, int h) {
    if (src == nullptr || dst == nullptr) return -1;
    SDL_Rect source = {Sint16(sx), Sint16(sy), Uint16(w), Uint16(h)};
    SDL_Rect target = {Sint16(dx), Sint16(dy), Uint16(w), Uint16(h)};
    return SDL_BlitSurface(src, &source, dst, &target);
}

int blitSprite(SDL_Surface* src, const SpriteRegion& region, SDL_Surface* dst, int dx, int dy) {
    return blitRegion(src, region.x, region.y, dst, dx, dy, region.w, region.h);
}

void drawText(SDL_Surface* dst, int x, int y, const char* text, SDL_Color color, TTF_Font* font) {
    if (font == nullptr || dst == nullptr) return;
    SDL_Surface* rendered = TTF_RenderText_Solid(font, text, color);
    if (rendered == nullptr) return;
    SDL_Rect target = {Sint16(x), Sint16(y), 0, 0};
    SDL_BlitSurface(rendered, nullptr, dst, &target);
    SDL_FreeSurface(rendered);
}

void drawNumber(SDL_Surface* dst, int x, int y, int value, SDL_Color color, TTF_Font* font) {
    char text[16];  // room for any 32-bit value with its sign
    std::snprintf(text, sizeof text, "%i", value);
    drawText(dst, x, y, text, color, font);
}
