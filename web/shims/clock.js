// The browser's SDL_GetTicks counts from the latest SDL_Init, and the game
// reads the clock once before it starts SDL and then calls SDL_Init twice
// (video, then audio). Here the count starts at the first read and only ever
// goes forward, like the desktop SDL's.
mergeInto(LibraryManager.library, {
  $sparkwireClock: { start: null },

  SDL_GetTicks__deps: ['$sparkwireClock'],
  SDL_GetTicks__sig: 'i',
  SDL_GetTicks: function() {
    var now = performance.now();
    if (sparkwireClock.start === null) sparkwireClock.start = now;
    return Math.floor(now - sparkwireClock.start) | 0;
  },
});
