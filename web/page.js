// The page around the game: it lets the browser keep the keys the game does
// not use, loads and starts the game (web/loading.js), keeps its files for
// playing offline, and shows the ended view when the player leaves it from
// the menu. (The game itself rests while the page is out of sight, as SDL
// tells it, and starts its sound at the player's first key press or touch.) Where the picture and the controls go is web/layout.js's; the touch
// buttons are web/touch.js's.
//
// Further ways to play belong in files of their own beside this one, listed
// in index.html and cmake/web.cmake's PAGE_FILES.
'use strict';

// The keys the game reads; every other key keeps its usual meaning in the
// browser (reload, zoom, full screen...).
var GAME_KEYS = ['ArrowLeft', 'ArrowUp', 'ArrowDown', 'ArrowRight', 'Space', 'Enter',
                 'NumpadEnter', 'Escape', 'ShiftLeft', 'AltLeft', 'AltRight'];

var canvas = document.getElementById('canvas');

var statusLine = document.getElementById('status');

var failed = false;

// The loading view (a progress bar and a line), hidden once the game shows
// its own picture; a failure stays in view, without the bar.
function hideStatus() {
  if (!failed) statusLine.hidden = true;
}

function passToBrowser(event) {
  if (GAME_KEYS.indexOf(event.code) < 0 || event.ctrlKey || event.metaKey) {
    event.stopImmediatePropagation();
  }
}
window.addEventListener('keydown', passToBrowser, true);
window.addEventListener('keyup', passToBrowser, true);

// What the page says about the player's records, by the state of the
// browser's storage for the page.
var RECORDS_NOTES = {
  kept: 'Your records are kept in this browser.',
  none: 'This browser keeps nothing for this page: your records last only until it is closed.',
  failed: 'This browser would not store your latest records: they last only until the page is closed.',
};

function showStorageNote(storage) {
  var note = document.getElementById('storage-note');
  note.textContent = storage === 'kept' ? '' : RECORDS_NOTES[storage];
  note.hidden = storage === 'kept';
}

function showEnded() {
  sparkwireTouch.listen(false);
  canvas.style.visibility = 'hidden';
  document.getElementById('ended-note').textContent = RECORDS_NOTES[Module.sparkwireFolder.storage];
  document.getElementById('ended').hidden = false;
  document.getElementById('again').focus();
}
document.getElementById('again').addEventListener('click', function() {
  location.reload();
});

function showFailure(what) {
  if (failed) return;
  console.error('Sparkwire stopped: ' + what);
  document.getElementById('progress').hidden = true;
  document.getElementById('progress-label').textContent =
    'Sparkwire stopped: ' + what + '. Reload the page to start again.';
  statusLine.hidden = false;
  failed = true;
}
window.addEventListener('error', function(event) { showFailure(event.message); });

// What the game is doing, as one object: the replay tool's state line with
// what a page follows added (the screen shown, the title menu's lit entry,
// how often a loop has seen each button down). The browser tests follow the
// game by it; null until the game has started.
var gameStarted = false;
function sparkwireState() {
  return gameStarted ? JSON.parse(UTF8ToString(Module._sparkwire_state())) : null;
}

var Module = {
  canvas: canvas,
  sparkwireState: sparkwireState,
  // The game loads its sounds itself and decodes its pictures from memory.
  noAudioDecoding: true,
  noImageDecoding: true,
  onAbort: showFailure,
  // The game writes on its standard error only what went wrong (a file it
  // could not use): an error in the browser's console.
  printErr: function(text) { console.error(text); },
  onStorageKnown: showStorageNote,
  onRuntimeInitialized: function() {
    hideStatus();
    sparkwireTouch.listen(true);
    offerInstalling();
    keepForOffline();
    gameStarted = true;
    Module.ccall('main', 'number', [], [], { async: true }).then(function(status) {
      if (status === 0) showEnded();
      else showFailure('the screen could not be opened');
    }, function(error) { showFailure(String(error)); });
  },
};
sparkwireLoading.start(Module, showFailure);

// A page may be closed, reloaded, left or dropped at any moment without a
// word to the game (a phone drops a tab it has hidden): the records the
// game holds are stored as soon as the page is hidden, and as it is left.
function keepRecordsNow() {
  var state = sparkwireState();
  if (!state) return;
  var bytes = new Uint8Array(60);
  var file = new DataView(bytes.buffer);
  [].concat.apply([], state.highScores).forEach(function(value, i) { file.setInt32(4 * i, value, true); });
  Module.sparkwireFolder.keepNow(bytes);
}
document.addEventListener('visibilitychange', function() { if (document.hidden) keepRecordsNow(); });
window.addEventListener('pagehide', keepRecordsNow);

// The page as an app of its own: its manifest, and the icon a phone puts on
// its home screen. Named once the game runs, so that a browser fetches
// their icons only after the game's own files.
function offerInstalling() {
  [['manifest', 'manifest.webmanifest'], ['apple-touch-icon', 'icon-192.png']].forEach(function(link) {
    var element = document.createElement('link');
    element.rel = link[0];
    element.href = link[1];
    document.head.appendChild(element);
  });
}

// After one visit the game loads and plays without the network: a service
// worker keeps this build's files (sw.js, which the build writes with their
// list and version). Registered once the game runs, so that on a slow link
// it never competes with the game's own loading. Browsers that refuse it
// (some private windows) simply load from the network every time.
function keepForOffline() {
  if (!('serviceWorker' in navigator)) return;
  // The worker itself is always asked of the host, never of the browser's
  // cache, so that a new build is found at the first visit after it is out.
  navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch(function(error) {
    console.warn('Sparkwire will need the network next time: ' + error.message);
  });
}
