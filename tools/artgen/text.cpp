/*
 * Renders strings through SDL_ttf and copies the surfaces into float masks, blended text as
 * fractional coverage and solid text as 0 or 1. openLettering must succeed first, since it starts
 * the library and records the font path. Fonts are then opened on demand, shared by rendering and
 * measuring, and held until closeLettering.
 */
#include "text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {
std::string fontFile;
std::map<int, TTF_Font*> fonts;  // by point size

// Exits the process when a size cannot be opened, so callers use the result without a null check.
TTF_Font* fontAt(int points) {
    auto it = fonts.find(points);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile.c_str(), points);
    if (!f) {
        std::fprintf(stderr, "sparkwire-artgen: cannot open font %s\n", fontFile.c_str());
        std::exit(1);
    }
    fonts[points] = f;
    return f;
}
}  // namespace

bool openLettering(const std::string& fontPath) {
    if (TTF_Init() != 0) return false;
    fontFile = fontPath;
    // The trial open reports a bad path here as false, before fontAt would end the program over
    // it.
    TTF_Font* probe = TTF_OpenFont(fontPath.c_str(), 12);
    if (!probe) return false;
    TTF_CloseFont(probe);
    return true;
}

void closeLettering() {
    // Fonts must be closed before TTF_Quit, and clearing the map leaves no stale pointers for a
    // later opening.
    for (auto& entry : fonts) TTF_CloseFont(entry.second);
    fonts.clear();
    TTF_Quit();
}

Lettering setText(const std::string& text, int points) {
    TTF_Font* f = fontAt(points);
    SDL_Color white = {255, 255, 255, 0};
    SDL_Surface* s = TTF_RenderText_Blended(f, text.c_str(), white);
    Lettering out;
    out.ascent = TTF_FontAscent(f);
    // A failed render still returns the ascent, with the mask left as default-constructed.
    if (!s) return out;
    SDL_LockSurface(s);
    out.mask = Mask(s->w, s->h);
    const SDL_PixelFormat* fmt = s->format;
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch in bytes, because a surface row may be padded beyond its
        // width.
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint32 a = (row[x] & fmt->Amask) >> fmt->Ashift;
            out.mask.ref(x, y) = float(a) / 255.0f;
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return out;
}

int textWidth(const std::string& text, int points) {
    int w = 0, h = 0;
    TTF_SizeText(fontAt(points), text.c_str(), &w, &h);
    return w;
}

// The threshold drops the faintest edge pixels: alpha 5 (0.0196) does not count, alpha 6 (0.0235)
// does. Blank rows between inked ones do not matter, so ink on rows 3 and 7 gives 3 and 7.
void inkRows(const Mask& m, int& first, int& last) {
    first = last = -1;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.at(x, y) > 0.02f) {
                if (first < 0) first = y;
                last = y;
                break;
            }
}

void inkColumns(const Mask& m, int& first, int& last) {
    first = last = -1;
    for (int x = 0; x < m.width; ++x)
        for (int y = 0; y < m.height; ++y)
            if (m.at(x, y) > 0.02f) {
                if (first < 0) first = x;
                last = x;
                break;
            }
}

Mask setTextSolid(const std::string& text, int points) {
    SDL_Color white = {255, 255, 255, 0};
    SDL_Surface* s = TTF_RenderText_Solid(fontAt(points), text.c_str(), white);
    if (!s) return Mask();
    SDL_LockSurface(s);
    Mask m(s->w, s->h);
    // Solid text comes as an 8-bit palette surface whose index 0 is the background, so a nonzero
    // byte is a glyph pixel.
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            m.ref(x, y) = static_cast<const Uint8*>(s->pixels)[y * s->pitch + x] != 0 ? 1.0f : 0.0f;
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return m;
}
