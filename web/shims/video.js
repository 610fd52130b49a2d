// The emscripten internals used here are listed at the head of cmake/web.cmake.
//
// The game draws on a 16-bit screen (5 bits of red, 6 of green, 5 of blue)
// and converts its pictures to that format as it loads them. The browser's
// SDL keeps every surface as 32-bit canvas pixels, has no SDL_DisplayFormat
// and ignores colour keys. These shims convert a loaded picture to the
// colours the game's screen can hold, widened back to 8 bits the way the
// desktop SDL widens them, so the page shows the very picture of the desktop
// window; and they make the key colour of a sprite sheet transparent.
//
// The browser SDL also reads its surfaces' canvases back often (at every
// lock and every picture loaded, and these conversions do too). A canvas held
// by the graphics card makes every such read wait for it, so those canvases
// are asked to stay in main memory. The page's canvas, the screen, is drawn
// on at every frame and never read: it stays where the browser likes.
mergeInto(LibraryManager.library, {
  $sparkwireCanvases__deps: ['$Browser'],
  $sparkwireCanvases__postset: 'sparkwireCanvases.keepInMainMemory();',
  $sparkwireCanvases: {
    keepInMainMemory: function() {
      var createContext = Browser.createContext;
      Browser.createContext = function(canvas, useWebGL, isPageCanvas) {
        // The first request for a canvas's context fixes its settings.
        if (!useWebGL && !isPageCanvas) canvas.getContext('2d', { willReadFrequently: true });
        return createContext.apply(Browser, arguments);
      };
    },
  },

  $sparkwireScreenColour: {
    // One 8-bit channel cut to `bits` and widened again as the desktop SDL
    // widens 16-bit pixels: the cut value scaled to 0..255, rounded down.
    channel: function(value, bits) {
      var cut = value >> (8 - bits);
      return Math.floor(cut * 255 / ((1 << bits) - 1));
    },
    // Packs a pixel's red, green and blue, as the screen holds them.
    of: function(r, g, b) {
      var c = sparkwireScreenColour.channel;
      return c(r, 5) << 16 | c(g, 6) << 8 | c(b, 5);
    },
    // Runs `change(pixels, offset)` over every pixel of a surface's canvas.
    forEachPixel: function(surface, change) {
      var data = SDL.surfaces[surface];
      var image = data.ctx.getImageData(0, 0, data.width, data.height);
      for (var i = 0; i < image.data.length; i += 4) change(image.data, i);
      data.ctx.putImageData(image, 0, 0);
    },
  },

  SDL_DisplayFormat__deps: ['SDL_ConvertSurface', '$sparkwireScreenColour', '$sparkwireCanvases'],
  SDL_DisplayFormat__sig: 'ii',
  SDL_DisplayFormat: function(surface) {
    var converted = _SDL_ConvertSurface(surface);
    var c = sparkwireScreenColour.channel;
    sparkwireScreenColour.forEachPixel(converted, function(p, i) {
      p[i] = c(p[i], 5);
      p[i + 1] = c(p[i + 1], 6);
      p[i + 2] = c(p[i + 2], 5);
      p[i + 3] = 255;  // the screen has no alpha channel
    });
    return converted;
  },

  SDL_SetColorKey__deps: ['$sparkwireScreenColour'],
  SDL_SetColorKey__sig: 'iiii',
  SDL_SetColorKey: function(surface, flag, key) {
    var SDL_SRCCOLORKEY = 0x00020000;  // as the browser SDL's headers define it
    if (!(flag & SDL_SRCCOLORKEY)) return 0;
    // The key comes from SDL_MapRGB, which packs red, green and blue from
    // the low byte up.
    var colour = sparkwireScreenColour.of(key & 255, (key >> 8) & 255, (key >> 16) & 255);
    sparkwireScreenColour.forEachPixel(surface, function(p, i) {
      if (sparkwireScreenColour.of(p[i], p[i + 1], p[i + 2]) === colour) p[i + 3] = 0;
    });
    return 0;
  },
});
