// Where the picture and the controls go. The game's 320 x 240 picture is
// shown as large as it can be at a whole number of the screen's own pixels
// per picture pixel, so that every pixel stays crisp; only where even one
// screen pixel each would not fit does it shrink to what fits.
//
// At a keyboard the list of keys stands beside the picture (or below it in a
// narrow window). On a touch screen the console's controls take its place
// (web/touch.js), laid out for the way the screen is held: upright, the
// controls along the bottom for both thumbs, as wide as the screen allows,
// and the picture in the middle of the room above them; sideways, the
// direction pad and the turning buttons either side of the picture. The whole
// page then fits the screen without scrolling, and the list of keys opens on
// request.
//
// This runs in the page's head, before anything is drawn, so that the page
// is first drawn as it stays: it needs only the window and the style sheet.
'use strict';

var sparkwireLayout = (function() {
  var WIDTH = 320;
  var HEIGHT = 240;
  var root = document.documentElement;

  var touchScreen = (window.matchMedia && matchMedia('(any-pointer: coarse)').matches) ||
                    navigator.maxTouchPoints > 0;

  // The largest scale, in CSS pixels per picture pixel, at which the picture
  // fits `width` x `height`: a whole number of device pixels per picture
  // pixel, at least one CSS pixel, where that fits.
  function pictureScale(width, height) {
    var ratio = window.devicePixelRatio || 1;
    var fits = Math.min(width / WIDTH, height / HEIGHT);
    var devicePixels = Math.floor(fits * ratio + 1e-6);
    if (devicePixels >= ratio) return devicePixels / ratio;
    return Math.max(fits, 0.25);
  }

  function fitAtKeyboard() {
    var side = window.innerWidth >= 900 ? 290 + 32 : 0;
    return pictureScale(window.innerWidth - side - 48, window.innerHeight - 48);
  }

  // The controls are drawn on a grid of `unit` pixels: the direction pad and
  // the turning buttons take three units square, the small buttons a unit
  // high and a unit or more wide. A unit is at least 44 pixels (a thumb's
  // width) and grows with the screen up to 64.
  var SMALLEST_UNIT = 44;
  var LARGEST_UNIT = 64;
  // Held upright, the five small buttons stand in one row across the
  // screen, each at least this many units wide (room for its name), a fifth
  // of their height apart within a group and a gap between the two groups.
  var UPRIGHT_PILL_UNITS = 1.2;
  var UPRIGHT_ROW_UNITS = 5 * UPRIGHT_PILL_UNITS + 3 * 0.12 + 0.25;

  // The room inside the page's margins (style sheet: --inset-*).
  function room() {
    var style = getComputedStyle(root);
    var inset = function(side) { return parseFloat(style.getPropertyValue('--inset-' + side)) || 8; };
    return { width: window.innerWidth - inset('left') - inset('right'),
             height: window.innerHeight - inset('top') - inset('bottom') };
  }

  // The scale of the picture held upright (landscape false) or sideways
  // when the controls are drawn at `unit`; 0 where they do not fit.
  function touchScale(width, height, unit, landscape) {
    var gap = Math.round(unit / 4);
    var cluster = 3 * unit;
    var menu = unit + 2;
    if (!landscape) return pictureScale(width, height - 2 * gap - menu - cluster);
    if (height < menu + gap + cluster) return 0;
    return pictureScale(width - 2 * (cluster + gap), height);
  }

  // The largest unit the way of holding gives the controls: upright, what
  // the row of small buttons leaves of the width; sideways, a seventh of the
  // screen's shorter side.
  function largestUnit(width, height, landscape) {
    var unit = landscape ? Math.round(Math.min(width, height) / 7) : Math.floor(width / UPRIGHT_ROW_UNITS);
    return Math.max(SMALLEST_UNIT, Math.min(LARGEST_UNIT, unit));
  }

  // The two ways to hold a touch screen: the one that shows the larger
  // picture wins (upright on a tie, where the screen is taller than wide),
  // with the largest controls that leave the picture that large.
  function fitForTouch() {
    var space = room();
    var width = space.width;
    var height = space.height;
    var upright = touchScale(width, height, SMALLEST_UNIT, false);
    var sideways = touchScale(width, height, SMALLEST_UNIT, true);
    var landscape = sideways > upright || (sideways === upright && width > height);
    var scale = landscape ? sideways : upright;
    var unit = largestUnit(width, height, landscape);
    while (unit > SMALLEST_UNIT && touchScale(width, height, unit, landscape) < scale) unit--;
    root.classList.toggle('landscape', landscape);
    root.classList.toggle('portrait', !landscape);
    root.style.setProperty('--unit', unit + 'px');
    root.style.setProperty('--gap', Math.round(unit / 4) + 'px');
    return scale;
  }

  function fit() {
    root.classList.toggle('touch', touchScreen);
    var scale = touchScreen ? fitForTouch() : fitAtKeyboard();
    // A property of its own: the browser SDL sets the canvas's own size.
    root.style.setProperty('--scale', scale);
  }

  function useTouch() {
    if (touchScreen) return;
    touchScreen = true;
    fit();
  }

  function setKeysOpen(open) {
    root.classList.toggle('keys-open', open);
    document.getElementById('show-keys').setAttribute('aria-expanded', String(open));
    if (open) document.getElementById('hide-keys').focus();
  }
  // The page's buttons are not there yet: their clicks are taken as they
  // come up to the document.
  document.addEventListener('click', function(event) {
    var button = event.target.closest && event.target.closest('#show-keys, #hide-keys');
    if (!button) return;
    setKeysOpen(button.id === 'show-keys' && !root.classList.contains('keys-open'));
  });

  // A screen that says nothing of touch until touched is taken at its word
  // then.
  window.addEventListener('touchstart', useTouch, { capture: true, passive: true });
  window.addEventListener('resize', fit);
  // A window moved to a screen of other pixels (or zoomed) may keep its size.
  function watchPixelRatio() {
    if (!window.matchMedia) return;
    matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)').addEventListener('change', function() {
      fit();
      watchPixelRatio();
    }, { once: true });
  }
  watchPixelRatio();
  fit();

  return { fit: fit };
})();
