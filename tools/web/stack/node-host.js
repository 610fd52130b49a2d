// What a program of the game built for WebAssembly finds when node runs it
// (the replay tool): added before emscripten's own start-up code.

// node's environment is the program's, as a native program's is its
// shell's: SDL's drivers are chosen there (SDL_VIDEODRIVER=dummy), and
// emscripten would otherwise give the program a made-up one of its own.
Module['preRun'] = (Module['preRun'] || []).concat(function () {
  Object.assign(ENV, process.env);
});

// Emscripten's gamepad code asks the browser's navigator for the Gamepad
// API, and node has no navigator at all: an empty one says there is no such
// API, so that SDL finds no pads, as on a desktop with none plugged in.
if (typeof navigator === 'undefined') globalThis.navigator = {};
