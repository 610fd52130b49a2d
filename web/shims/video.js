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
// are asked to stay in main memory.
//
// The browser SDL's screen is the page's canvas itself: every drawing call
// of every pass reaches the page, which paints again though the picture is
// the one it showed. Here the game draws on a canvas of its own instead, and
// sparkwire_present_screen hands its picture to the page's canvas only when
// it changed.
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

  $sparkwireScreen: {
    pageContext: null,
    shown: null,  // the picture as the page shows it (ImageData), or null
    // The part of the screen drawn on since the picture was last handed to
    // the page: left, top, right, bottom (empty when right <= left).
    drawn: [0, 0, 0, 0],

    drawnOn: function(x, y, w, h) {
      var d = sparkwireScreen.drawn;
      var right = x + w, bottom = y + h;
      if (w < 0) { x = right; right = x - w; }
      if (h < 0) { y = bottom; bottom = y - h; }
      if (d[2] <= d[0]) {
        sparkwireScreen.drawn = [x, y, right, bottom];
      } else {
        sparkwireScreen.drawn = [Math.min(d[0], x), Math.min(d[1], y), Math.max(d[2], right), Math.max(d[3], bottom)];
      }
    },

    // Moves the game's drawing off the page: the screen surface draws on a
    // canvas in main memory, which starts as the page's canvas shows, and
    // which notes where each drawing call lands. A call whose place it
    // cannot tell (one under a transform) counts as drawing everywhere.
    drawOffThePage: function(data) {
      var canvas = document.createElement('canvas');
      canvas.width = data.width;
      canvas.height = data.height;
      var context = canvas.getContext('2d', { willReadFrequently: true });
      context.drawImage(data.canvas, 0, 0);
      var everywhere = function() { sparkwireScreen.drawnOn(0, 0, data.width, data.height); };
      var noted = function(name, place) {
        var call = context[name];
        context[name] = function() {
          place.apply(null, arguments);
          return call.apply(context, arguments);
        };
      };
      noted('drawImage', function(image, a, b, c, d, e, f, g, h) {
        if (arguments.length === 9) sparkwireScreen.drawnOn(e, f, g, h);
        else if (arguments.length === 5) sparkwireScreen.drawnOn(a, b, c, d);
        else sparkwireScreen.drawnOn(a, b, image.width, image.height);
      });
      noted('fillRect', function(x, y, w, h) { sparkwireScreen.drawnOn(x, y, w, h); });
      noted('clearRect', function(x, y, w, h) { sparkwireScreen.drawnOn(x, y, w, h); });
      noted('putImageData', function(image, x, y) { sparkwireScreen.drawnOn(x, y, image.width, image.height); });
      ['fillText', 'strokeText', 'fill', 'stroke', 'translate', 'rotate', 'scale', 'transform',
       'setTransform'].forEach(function(name) { noted(name, everywhere); });
      sparkwireScreen.pageContext = data.ctx;
      data.canvas = canvas;
      data.ctx = context;
      data.sparkwireOffThePage = true;
      everywhere();
    },
  },

  // Shows the screen's picture on the page unless the page already shows
  // it, or `again` (the page may have lost it). 1 when it did. Only the part
  // drawn on since the last time is read back and compared.
  sparkwire_present_screen__deps: ['$sparkwireScreen'],
  sparkwire_present_screen__sig: 'iii',
  sparkwire_present_screen: function(surface, again) {
    var data = SDL.surfaces[surface];
    if (!data) return 0;
    var screen = sparkwireScreen;
    // The first picture, or the first of a screen the browser SDL made anew.
    if (!data.sparkwireOffThePage) {
      screen.drawOffThePage(data);
      screen.shown = null;
    }
    if (again || !screen.shown) screen.drawnOn(0, 0, data.width, data.height);
    var d = screen.drawn;
    var left = Math.max(0, Math.floor(d[0])), top = Math.max(0, Math.floor(d[1]));
    var right = Math.min(data.width, Math.ceil(d[2])), bottom = Math.min(data.height, Math.ceil(d[3]));
    screen.drawn = [0, 0, 0, 0];
    if (right <= left || bottom <= top) return 0;
    var part = data.ctx.getImageData(left, top, right - left, bottom - top);
    if (!screen.shown) screen.shown = new ImageData(data.width, data.height);
    var now = new Uint32Array(part.data.buffer);
    var shown = new Uint32Array(screen.shown.data.buffer);
    var width = right - left;
    var changed = !!again;
    for (var y = 0; y < bottom - top; y++) {
      var from = y * width, to = (top + y) * data.width + left;
      for (var x = 0; x < width; x++) {
        if (now[from + x] !== shown[to + x]) {
          shown[to + x] = now[from + x];
          changed = true;
        }
      }
    }
    if (changed) screen.pageContext.putImageData(part, left, top);
    return changed ? 1 : 0;
  },
});
