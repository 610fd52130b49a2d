// The records the page keeps in the browser's storage for its address: the
// bytes of the game's scores file (15 little-endian 32-bit records) in
// IndexedDB. Every record is a best value that only rises, so what a page
// stores is merged with what is stored, record by record, in the same step
// of the storage: tabs saving at once keep each other's records. Whatever is
// found stored is checked before it is used; what cannot be read is never
// taken for records, and the next records stored replace it.
//
// An earlier version of the page kept the file in a database of its own
// (named for its folder, "/sparkwire", one entry per file with its contents,
// mode and time). Whatever records can still be read there are taken over,
// once, and that database is then removed.
'use strict';

var sparkwireRecordsStore = (function() {
  var NAME = 'sparkwire';
  var FILES = 'files';
  var KEY = 'scores';
  var RECORDS = 15;
  var RECORD_BYTES = 4;
  var SIZE = RECORDS * RECORD_BYTES;
  var EARLIER = { name: '/sparkwire', store: 'FILE_DATA', key: '/sparkwire/scores' };

  // The bytes a stored value holds, as far as they can be a scores file's
  // (a game reads no further than its 60 bytes), or null for anything else.
  function bytesOf(value) {
    var view;
    if (value instanceof ArrayBuffer) view = new Uint8Array(value);
    else if (ArrayBuffer.isView(value)) view = new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
    else return null;
    return view.slice(0, SIZE);
  }

  // The better of each record two files hold; a record a short file does
  // not hold whole counts as none.
  function merge(a, b) {
    var merged = new Uint8Array(SIZE);
    var out = new DataView(merged.buffer);
    for (var i = 0; i < RECORDS; i++) {
      var best = 0;
      [a, b].forEach(function(bytes) {
        if (!bytes || (i + 1) * RECORD_BYTES > bytes.byteLength) return;
        var value = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength).getInt32(i * RECORD_BYTES, true);
        if (value > best) best = value;
      });
      out.setInt32(i * RECORD_BYTES, best, true);
    }
    return merged;
  }

  function answer(request) {
    return new Promise(function(resolve, reject) {
      request.onsuccess = function() { resolve(request.result); };
      request.onerror = function() { reject(request.error); };
    });
  }

  function storeOf(db) {
    // One step of the storage each: it finishes on its own once started,
    // even when the page goes away meanwhile.
    function step(mode, body) {
      return new Promise(function(resolve, reject) {
        var transaction = db.transaction(FILES, mode, { durability: 'strict' });
        var result;
        transaction.oncomplete = function() { resolve(result); };
        transaction.onerror = transaction.onabort = function() { reject(transaction.error); };
        body(transaction.objectStore(FILES), function(value) { result = value; });
      });
    }
    return {
      read: function() {
        return step('readonly', function(files, done) {
          var got = files.get(KEY);
          got.onsuccess = function() { done(bytesOf(got.result)); };
        });
      },
      keep: function(bytes) {
        return step('readwrite', function(files) {
          var got = files.get(KEY);
          got.onsuccess = function() { files.put(merge(bytesOf(got.result), bytesOf(bytes)), KEY); };
        });
      },
    };
  }

  // The records an earlier version left, where they can still be read; its
  // database goes once they are kept. Another tab of that version may still
  // hold it open: the removal then waits for that tab, and nothing here
  // waits for the removal.
  function takeOverEarlier(store) {
    var listed = indexedDB.databases ? indexedDB.databases().then(function(databases) {
      return databases.some(function(database) { return database.name === EARLIER.name; });
    }, function() { return true; }) : Promise.resolve(true);
    return listed.then(function(exists) {
      if (!exists) return null;
      return answer(indexedDB.open(EARLIER.name)).then(function(db) {
        var found = Promise.resolve(null);
        if (db.objectStoreNames.contains(EARLIER.store)) {
          found = new Promise(function(resolve) {
            var got = db.transaction(EARLIER.store, 'readonly').objectStore(EARLIER.store).get(EARLIER.key);
            got.onsuccess = function() {
              var entry = got.result;
              resolve(entry && typeof entry === 'object' ? bytesOf(entry.contents) : null);
            };
            got.onerror = function() { resolve(null); };
          });
        }
        return found.then(function(bytes) {
          db.close();
          return bytes ? store.keep(bytes) : null;
        }).then(function() { indexedDB.deleteDatabase(EARLIER.name); });
      });
    });
  }

  // The storage, or null where the browser offers none to the page (no
  // IndexedDB, or IndexedDB refused).
  function open() {
    if (typeof indexedDB === 'undefined' || !indexedDB) return Promise.resolve(null);
    var opening;
    try {
      opening = indexedDB.open(NAME, 1);
    } catch (refused) {
      return Promise.resolve(null);
    }
    opening.onupgradeneeded = function() { opening.result.createObjectStore(FILES); };
    return answer(opening).then(function(db) {
      // A later version of the page, opened in another tab, may need it.
      db.onversionchange = function() { db.close(); };
      var store = storeOf(db);
      return takeOverEarlier(store).then(function() { return store; }, function() { return store; });
    }, function() { return null; });
  }

  return { open: open, merge: merge, bytesOf: bytesOf };
})();
