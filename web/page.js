// The page around the game: it scales the game's 320 x 240 screen to whole
// pixels, lets the browser keep the keys the game does not use, loads and
// starts the game (web/loading.js), keeps its files for playing offline, and
// shows the ended view when the player leaves it from the menu.
//
// Further ways to play (touch buttons, pads) belong in files of their own
// beside this one, listed in index.html and cmake/web.cmake's PAGE_FILES.
'use strict';

var WIDTH = 320;
var HEIGHT = 240;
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

// The largest whole-pixel scale at which the screen fits beside (or, in a
// narrow window, above) the list of controls.
function fitScreen() {
  var side = window.innerWidth >= 900 ? 290 + 32 : 0;
  var scale = Math.floor(Math.min((window.innerWidth - side - 48) / WIDTH,
                                  (window.innerHeight - 48) / HEIGHT));
  // A style property of its own: the browser SDL sets the canvas's size.
  document.documentElement.style.setProperty('--scale', Math.max(1, scale));
}
window.addEventListener('resize', fitScreen);
fitScreen();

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

var Module = {
  canvas: canvas,
  // The game loads its sounds itself and decodes its pictures from memory.
  noAudioDecoding: true,
  noImageDecoding: true,
  onAbort: showFailure,
  onStorageKnown: showStorageNote,
  onRuntimeInitialized: function() {
    hideStatus();
    keepForOffline();
    Module.ccall('main', 'number', [], [], { async: true }).then(function(status) {
      if (status === 0) showEnded();
      else showFailure('the screen could not be opened');
    }, function(error) { showFailure(String(error)); });
  },
};
sparkwireLoading.start(Module, showFailure);

// After one visit the game loads and plays without the network: a service
// worker keeps this build's files (sw.js, which the build writes with their
// list and version). Registered once the game runs, so that on a slow link
// it never competes with the game's own loading. Browsers that refuse it
// (some private windows) simply load from the network every time.
function keepForOffline() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('sw.js').catch(function(error) {
    console.warn('Sparkwire will need the network next time: ' + error.message);
  });
}
