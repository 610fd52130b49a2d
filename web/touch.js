// The console's controls for fingers. Each button is pressed while at least
// one finger rests on it, and a finger that slides from one button to
// another (across the direction pad, say) lets go of the first and presses
// the second, as on a real pad. Each press and release goes straight to the
// game (Module._sparkwire_touch, with the game's number for the button from
// touch-buttons.json, which the build makes from the table of controls); the
// game itself holds a tap until its loops have seen it. Several fingers work
// at once, each on its own button.
'use strict';

var sparkwireTouch = (function() {
  var controls = document.getElementById('controls');
  // The game's button for each touch button's accessible name.
  var gameButtons = null;
  fetch('touch-buttons.json').then(function(response) {
    if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
    return response.json();
  }).then(function(list) {
    gameButtons = new Map(list.map(function(entry) { return [entry.label, entry.button]; }));
  }).catch(function(error) {
    console.error('Sparkwire could not read its touch buttons: ' + error.message);
  });
  // The button under each finger (by pointer id), and the fingers on each
  // button.
  var buttonOf = new Map();
  var fingersOn = new Map();
  // Fingers that went down on a button, followed until they lift, wherever
  // they go.
  var followed = new Set();

  function controlName(button) {
    return button.getAttribute('aria-label');
  }

  var listening = false;

  function send(button, down) {
    button.classList.toggle('pressed', down);
    var number = gameButtons ? gameButtons.get(controlName(button)) : undefined;
    if (number !== undefined) Module._sparkwire_touch(number, down ? 1 : 0);
  }

  // Presses reach the game only while it runs: none from before it started,
  // and none after it ended. Meanwhile the buttons show that they take none
  // (the page's markup has them so until the game starts), and a touch on
  // one neither lights it nor waits to act later. A button held as the game
  // ends is let go.
  function listen(on) {
    listening = on;
    controls.querySelectorAll('button:not(#show-keys)').forEach(function(button) {
      if (on) button.removeAttribute('aria-disabled');
      else button.setAttribute('aria-disabled', 'true');
    });
    if (!on) {
      fingersOn.forEach(function(count, button) { button.classList.remove('pressed'); });
      fingersOn.clear();
      buttonOf.clear();
      followed.clear();
    }
  }

  function gameButtonAt(x, y) {
    var under = document.elementFromPoint(x, y);
    var button = under && under.closest('#controls button');
    return button && button.id !== 'show-keys' ? button : null;
  }

  // Moves finger `pointer` onto `button` (null: off every button).
  function place(pointer, button) {
    var before = buttonOf.get(pointer) || null;
    if (before === button) return;
    if (before) {
      var left = fingersOn.get(before) - 1;
      fingersOn.set(before, left);
      if (left === 0) send(before, false);
      buttonOf.delete(pointer);
    }
    if (button) {
      var on = (fingersOn.get(button) || 0) + 1;
      fingersOn.set(button, on);
      if (on === 1) send(button, true);
      buttonOf.set(pointer, button);
    }
  }

  controls.addEventListener('pointerdown', function(event) {
    var button = gameButtonAt(event.clientX, event.clientY);
    if (!button) return;
    event.preventDefault();
    if (!listening) return;
    followed.add(event.pointerId);
    place(event.pointerId, button);
  });
  window.addEventListener('pointermove', function(event) {
    if (followed.has(event.pointerId)) place(event.pointerId, gameButtonAt(event.clientX, event.clientY));
  }, true);
  ['pointerup', 'pointercancel'].forEach(function(type) {
    window.addEventListener(type, function(event) {
      if (!followed.delete(event.pointerId)) return;
      place(event.pointerId, null);
    }, true);
  });
  // A press from the keyboard or a screen reader, which comes as a click
  // without a pointer going down first: a tap.
  controls.addEventListener('click', function(event) {
    var button = event.target.closest('#controls button');
    if (!button || button.id === 'show-keys' || event.detail !== 0 || !listening) return;
    send(button, true);
    send(button, false);
  });
  // No menu, magnifier or selection from a long press.
  controls.addEventListener('contextmenu', function(event) { event.preventDefault(); });

  return { listen: listen };
})();
