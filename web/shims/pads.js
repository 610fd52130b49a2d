// Whether the browser said a game pad came or went since the game last
// asked (src/platform/pads.cpp looks at the pads then). A browser makes a
// pad known to a page only once one of its buttons is pressed, so this is
// when a player's pad turns up.
mergeInto(LibraryManager.library, {
  $sparkwirePads__postset: 'sparkwirePads.listen();',
  $sparkwirePads: {
    changed: false,
    listen: function() {
      var note = function() { sparkwirePads.changed = true; };
      window.addEventListener('gamepadconnected', note);
      window.addEventListener('gamepaddisconnected', note);
    },
  },

  sparkwire_pads_changed__deps: ['$sparkwirePads'],
  sparkwire_pads_changed__sig: 'i',
  sparkwire_pads_changed: function() {
    var changed = sparkwirePads.changed;
    sparkwirePads.changed = false;
    return changed ? 1 : 0;
  },
});
