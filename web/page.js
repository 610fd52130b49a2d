// The page around the game: it scales the game's 320 x 240 screen to whole
// pixels, lets the browser keep the keys the game does not use, starts the
// game, and shows the ended view when the player leaves it from the menu.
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

function showStatus(text) {
  if (failed) return;  // the failure stays in view
  statusLine.textContent = text;
  statusLine.hidden = !text;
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
  console.error('Sparkwire stopped: ' + what);
  showStatus('Sparkwire stopped: ' + what + '. Reload the page to start again.');
  failed = true;
}
window.addEventListener('error', function(event) { showFailure(event.message); });

var Module = {
  canvas: canvas,
  // The game loads its sounds itself and decodes its pictures from memory.
  noAudioDecoding: true,
  noImageDecoding: true,
  setStatus: function(text) { showStatus(text ? 'Loading…' : ''); },
  onAbort: showFailure,
  onStorageKnown: showStorageNote,
  onRuntimeInitialized: function() {
    showStatus('');
    Module.ccall('main', 'number', [], [], { async: true }).then(function(status) {
      if (status === 0) showEnded();
      else showFailure('the screen could not be opened');
    }, function(error) { showFailure(String(error)); });
  },
};
