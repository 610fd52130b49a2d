// The game's folder in the browser. As on the desktop the game reads
// "font.ttf" and "sounds/" from its working folder and keeps its records in
// "scores" there. That folder, /sparkwire, lives in the browser's IndexedDB
// (emscripten's IDBFS), so the records outlive the page: the game's own fsync
// after it writes them is what stores them. The font and the sounds come with
// the page, in /data, and are linked into the folder without being stored,
// so every visit plays the ones of the page it loaded.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var FOLDER = '/sparkwire';
  var LINKS = { 'font.ttf': '/data/font.ttf', 'sounds': '/data/sounds' };

  // Stores only what the game itself made in its folder: no links, and
  // nothing reached through one.
  var localSet = IDBFS.getLocalSet;
  IDBFS.getLocalSet = function(mount, callback) {
    localSet(mount, function(error, local) {
      if (!error) {
        Object.keys(local.entries).forEach(function(path) {
          var node = FS.lookupPath(path, { follow: false }).node;
          if (FS.isLink(node.mode) || node.mount !== mount) delete local.entries[path];
        });
      }
      callback(error, local);
    });
  };

  FS.mkdir(FOLDER);
  FS.mount(IDBFS, {}, FOLDER);
  addRunDependency('sparkwire-folder');
  FS.syncfs(true, function(error) {
    // Without IndexedDB (some private windows) the game still runs; its
    // records then last as long as the page.
    Module['recordsKept'] = !error;
    Object.keys(LINKS).forEach(function(name) {
      FS.symlink(LINKS[name], FOLDER + '/' + name);
    });
    FS.chdir(FOLDER);
    removeRunDependency('sparkwire-folder');
  });
});
