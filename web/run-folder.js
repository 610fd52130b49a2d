// The game's folder in the browser. As on the desktop the game reads
// "font.ttf" and "sounds/" from its working folder, /game, and keeps its
// records in "scores" there. The font and the sounds come with the page, in
// /data, so every visit plays the ones of the page it loaded. "scores" is a
// link to /sparkwire/scores, whose bytes the page keeps in the browser's
// storage for the page's address (web/records-store.js): it puts them there
// before the game starts and stores them again after each of the game's
// saves.
//
// Every tab of the page has its own copy of the file. A tab stores its
// records merged with what is stored, record by record, in one step of the
// browser's storage, so that no tab's save loses what another stored. The
// game brings its copy up to date before it saves or shows its records
// (src/platform/shared_folder_browser.cpp calls the steps below). And since a
// page may be closed, reloaded or dropped at any moment, the page also
// stores the records the game holds whenever it is hidden or left
// (keepNow, from web/page.js).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var FOLDER = '/game';
  var STORED = '/sparkwire';
  var SCORES = STORED + '/scores';
  var LINKS = { 'font.ttf': '/data/font.ttf', 'sounds': '/data/sounds', 'scores': SCORES };

  var store = null;  // the browser's storage, once opened

  function fileBytes() {
    try {
      return FS.readFile(SCORES);
    } catch (missing) {
      return null;
    }
  }

  // The copy of the file brought up to date with what is stored: the better
  // of each record.
  function takeStored() {
    if (!store) return Promise.resolve(false);
    return store.read().then(function(stored) {
      if (stored) FS.writeFile(SCORES, sparkwireRecordsStore.merge(fileBytes(), stored));
      return true;
    }, function() { return true; });
  }

  function keep(bytes) {
    if (!store || !bytes) return Promise.resolve();
    return store.keep(bytes).then(function() { folder.storage = 'kept'; },
                                  function() { folder.storage = 'failed'; });
  }

  var folder = Module['sparkwireFolder'] = {
    // 'kept' while the browser stores the records, 'none' where it offers
    // no storage to the page, 'failed' once storing them failed.
    storage: 'none',

    beginUpdate: function() { return takeStored(); },
    finishUpdate: function() { return keep(fileBytes()); },
    refresh: function() { return takeStored(); },
    // Stores these records (the scores file's bytes) at once, merged with
    // what is stored: the step starts before this returns, so that a page
    // being closed still finishes it.
    keepNow: function(bytes) { return keep(bytes); },
  };

  addRunDependency('sparkwire-folder');
  sparkwireRecordsStore.open().then(function(opened) {
    store = opened;
    folder.storage = store ? 'kept' : 'none';
    return store ? store.read() : null;
  }).catch(function() { return null; }).then(function(stored) {
    FS.mkdir(STORED);
    if (stored) FS.writeFile(SCORES, stored);
    FS.mkdir(FOLDER);
    Object.keys(LINKS).forEach(function(name) {
      FS.symlink(LINKS[name], FOLDER + '/' + name);
    });
    FS.chdir(FOLDER);
    if (Module['onStorageKnown']) Module['onStorageKnown'](folder.storage);
    removeRunDependency('sparkwire-folder');
  });
});
