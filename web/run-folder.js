// The emscripten internals used here are listed at the head of cmake/web.cmake.
//
// The game's folder in the browser. As on the desktop the game reads
// "font.ttf" and "sounds/" from its working folder, /game, and keeps its
// records in "scores" there. The font and the sounds come with the page, in
// /data, so every visit plays the ones of the page it loaded. "scores" is a
// link into /sparkwire, the one folder the browser stores for the page's
// address (in IndexedDB): only the game's own files are ever stored.
//
// Every tab of the page has its own copy of /sparkwire in memory. The game
// brings its copy up to date before it saves or shows its records, and
// stores it after a save (src/platform/shared_folder_web.cpp calls the
// steps below); one tab at a time saves.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var FOLDER = '/game';
  var STORED = '/sparkwire';
  var SCORES = STORED + '/scores';
  var LINKS = { 'font.ttf': '/data/font.ttf', 'sounds': '/data/sounds', 'scores': SCORES };

  var folder = Module['sparkwireFolder'] = {
    // 'kept' while the browser stores the folder, 'none' where it offers no
    // storage to the page, 'failed' once storing what changed failed.
    storage: 'none',
    releaseLock: null,

    sync: function(fromStorage) {
      return new Promise(function(resolve) {
        FS.syncfs(fromStorage, function(error) { resolve(!error); });
      });
    },

    // One tab at a time changes the stored folder, so that no tab stores a
    // copy that misses what another stored meanwhile. Browsers without
    // locks go ahead unlocked.
    takeLock: function() {
      if (!navigator.locks) return Promise.resolve();
      return new Promise(function(locked) {
        navigator.locks.request('sparkwire-folder', function() {
          return new Promise(function(release) {
            folder.releaseLock = release;
            locked();
          });
        });
      });
    },

    beginUpdate: function() {
      if (folder.storage === 'none') return Promise.resolve();
      return folder.takeLock().then(function() { return folder.sync(true); });
    },

    finishUpdate: function() {
      if (folder.storage === 'none') return Promise.resolve();
      return folder.sync(false).then(function(stored) {
        folder.storage = stored ? 'kept' : 'failed';
        var release = folder.releaseLock;
        folder.releaseLock = null;
        if (release) release();
      });
    },

    refresh: function() {
      if (folder.storage === 'none') return Promise.resolve(false);
      return folder.sync(true);
    },
  };

  // An earlier version of the page created "scores" with no permission bits
  // at all, which the game then could neither read nor replace: it holds the
  // player's own records, so the player gets the rights to it back.
  function repairScores() {
    var mode;
    try {
      mode = FS.stat(SCORES).mode;
    } catch (missing) {
      return Promise.resolve();
    }
    if ((mode & 0x180) === 0x180) return Promise.resolve();  // owner may read and write
    FS.chmod(SCORES, mode | 0x180);
    return folder.sync(false);
  }

  function openStorage() {
    FS.mkdir(STORED);
    // Without IndexedDB (some private windows, some embedded browsers) the
    // folder lives in memory only and lasts as long as the page.
    if (typeof indexedDB === 'undefined' || !indexedDB) return Promise.resolve();
    FS.mount(IDBFS, {}, STORED);
    return folder.sync(true).then(function(opened) {
      if (!opened) {
        FS.unmount(STORED);  // storage refused: in memory, as without it
        return;
      }
      folder.storage = 'kept';
      return repairScores();
    });
  }

  addRunDependency('sparkwire-folder');
  openStorage().then(function() {
    FS.mkdir(FOLDER);
    Object.keys(LINKS).forEach(function(name) {
      FS.symlink(LINKS[name], FOLDER + '/' + name);
    });
    FS.chdir(FOLDER);
    if (Module['onStorageKnown']) Module['onStorageKnown'](folder.storage);
    removeRunDependency('sparkwire-folder');
  });
});
