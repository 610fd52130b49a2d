// The emscripten internals used here are listed at the head of cmake/web.cmake.
//
// The browser's SDL_ttf draws text with the page's fonts, ignores the font
// file the game names, and places its text a few pixels higher than
// SDL_ttf does. Here TTF_OpenFont reads the file from the game's folder and
// hands it to the browser (waiting, through Asyncify, until the browser has
// it ready), and TTF_RenderText_Solid lays the text out as SDL_ttf does:
// the baseline at the font's ascent rounded up, and solid pixels without
// smoothed edges.
mergeInto(LibraryManager.library, {
  $sparkwireFonts: {
    // The browser's font family and the file's vertical metrics, by path.
    loaded: {},
    // The canvas font and the ascent and height in pixels of an open font,
    // by SDL_ttf's font number.
    metrics: {},
    // Canvases of texts already drawn, by font, colour and text, and how
    // many there are: the game writes the same few every frame.
    drawn: {},
    drawnCount: 0,
    MAX_DRAWN: 256,

    // Units per em from the 'head' table and the ascender and descender
    // from the 'hhea' table of a TrueType file: what FreeType reads for
    // SDL_ttf.
    verticalMetrics: function(bytes) {
      var file = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
      var tables = {};
      for (var i = 0; i < file.getUint16(4); i++) {
        var entry = 12 + 16 * i;
        var tag = String.fromCharCode(bytes[entry], bytes[entry + 1], bytes[entry + 2], bytes[entry + 3]);
        tables[tag] = file.getUint32(entry + 8);
      }
      return {
        unitsPerEm: file.getUint16(tables['head'] + 18),
        ascender: file.getInt16(tables['hhea'] + 4),
        descender: file.getInt16(tables['hhea'] + 6),
      };
    },

    // A canvas with the text in solid pixels: a pixel at least half covered
    // takes the colour, the rest stays transparent.
    draw: function(metrics, text, rgba) {
      var canvas = document.createElement('canvas');
      var context = canvas.getContext('2d', { willReadFrequently: true });
      context.font = metrics.font;
      canvas.width = Math.max(1, Math.ceil(context.measureText(text).width));
      canvas.height = metrics.height;
      context.font = metrics.font;  // resizing the canvas forgets it
      context.textBaseline = 'alphabetic';
      context.fillText(text, 0, metrics.ascent);
      var image = context.getImageData(0, 0, canvas.width, canvas.height);
      var p = image.data;
      for (var i = 0; i < p.length; i += 4) {
        var covered = p[i + 3] >= 128;
        p[i] = rgba & 255;
        p[i + 1] = (rgba >> 8) & 255;
        p[i + 2] = (rgba >> 16) & 255;
        p[i + 3] = covered ? 255 : 0;
      }
      context.putImageData(image, 0, 0);
      return canvas;
    },
  },

  TTF_OpenFont__deps: ['$sparkwireFonts', '$Asyncify', '$FS', '$PATH_FS'],
  TTF_OpenFont__sig: 'iii',
  TTF_OpenFont: function(filename, size) {
    var path = PATH_FS.resolve(UTF8ToString(filename));
    return Asyncify.handleAsync(function() {
      var font = sparkwireFonts.loaded[path];
      var loading = Promise.resolve();
      if (!font) {
        loading = Promise.resolve().then(function() {
          var bytes = FS.readFile(path);
          font = {
            family: 'sparkwire-font-' + Object.keys(sparkwireFonts.loaded).length,
            vertical: sparkwireFonts.verticalMetrics(bytes),
          };
          return new FontFace(font.family, bytes).load();
        }).then(function(face) {
          document.fonts.add(face);
          sparkwireFonts.loaded[path] = font;
        });
      }
      return loading.then(function() {
        // SDL_ttf rounds the ascent and the descent (below zero) up, and
        // adds a row for the baseline.
        var v = font.vertical;
        var ascent = Math.ceil(v.ascender * size / v.unitsPerEm);
        var descent = Math.ceil(v.descender * size / v.unitsPerEm);
        var id = SDL.fonts.length;
        SDL.fonts.push({ name: font.family, size: size });
        sparkwireFonts.metrics[id] = {
          font: size + 'px "' + font.family + '"',
          ascent: ascent,
          height: ascent - descent + 1,
        };
        return id;
      }, function() {
        return 0;  // unreadable, or not a font: like SDL_ttf, no font
      });
    });
  },

  TTF_RenderText_Solid__deps: ['$sparkwireFonts'],
  TTF_RenderText_Solid__sig: 'iiii',
  TTF_RenderText_Solid: function(font, text, color) {
    var metrics = sparkwireFonts.metrics[font];
    if (!metrics) return 0;
    text = UTF8ToString(text);
    var rgba = {{{ makeGetValue('color', '0', 'i32') }}} & 0xffffff;
    var key = font + ' ' + rgba + ' ' + text;
    var drawn = sparkwireFonts.drawn[key];
    if (!drawn) {
      if (sparkwireFonts.drawnCount >= sparkwireFonts.MAX_DRAWN) {
        sparkwireFonts.drawn = {};
        sparkwireFonts.drawnCount = 0;
      }
      drawn = sparkwireFonts.drawn[key] = sparkwireFonts.draw(metrics, text, rgba);
      sparkwireFonts.drawnCount++;
    }
    var surface = SDL.makeSurface(drawn.width, drawn.height, 0, false, 'text:' + text);
    var context = SDL.surfaces[surface].ctx;
    context.globalCompositeOperation = 'copy';
    context.drawImage(drawn, 0, 0);
    context.globalCompositeOperation = 'source-over';
    return surface;
  },

  TTF_CloseFont__deps: ['$sparkwireFonts'],
  TTF_CloseFont__sig: 'vi',
  TTF_CloseFont: function(font) {
    SDL.fonts[font] = null;
    delete sparkwireFonts.metrics[font];
  },
});
