// Loading the game: its code, its WebAssembly and its data (the font and the
// sounds) are fetched here rather than by the game's runtime, so that the
// page can show how much of them has arrived on a slow link. Their sizes are
// written in below by the build (tools/web/site_files.py), so that all three
// start at once; the bytes are counted as the browser hands them over, after
// any compression on the way. The WebAssembly still compiles while it
// arrives.
'use strict';

var sparkwireLoading = (function() {
  var GAME_FILE_BYTES = /* written by the build */ {};
  var GAME_FILES = Object.keys(GAME_FILE_BYTES);
  var bar = document.getElementById('progress');
  var label = document.getElementById('progress-label');
  var received = {};
  var total = 0;

  function kilobytes(bytes) {
    return Math.round(bytes / 1024).toLocaleString('en') + ' KB';
  }

  function showProgress() {
    var arrived = 0;
    Object.keys(received).forEach(function(name) { arrived += received[name]; });
    bar.max = Math.max(total, arrived, 1);
    bar.value = arrived;
    label.textContent = 'Loading… ' + kilobytes(arrived) + (total ? ' of ' + kilobytes(total) : '');
  }

  function showStarting() {
    bar.value = bar.max;
    label.textContent = 'Starting…';
  }

  // The answer for `name`, its body counted as it is read.
  function fetchCounted(name, type) {
    return fetch(name).then(function(response) {
      if (!response.ok) throw new Error(name + ' could not be loaded (' + response.status + ')');
      received[name] = 0;
      var counted = response.body.pipeThrough(new TransformStream({
        transform: function(chunk, stream) {
          received[name] += chunk.byteLength;
          showProgress();
          stream.enqueue(chunk);
        },
      }));
      return new Response(counted, { headers: { 'Content-Type': type } });
    });
  }

  // Starts the game's runtime once its data and code have arrived; the
  // WebAssembly may still be compiling then, and the runtime waits for it.
  function start(Module, fail) {
    GAME_FILES.forEach(function(name) { total += GAME_FILE_BYTES[name]; });
    showProgress();
    var compiled = WebAssembly.compileStreaming(fetchCounted('sparkwire.wasm', 'application/wasm'));
    var data = fetchCounted('sparkwire.data', 'application/octet-stream').then(function(r) { return r.arrayBuffer(); });
    var code = fetchCounted('sparkwire.js', 'text/javascript').then(function(r) { return r.text(); });

    Module.instantiateWasm = function(imports, receiveInstance) {
      compiled.then(function(module) {
        return WebAssembly.instantiate(module, imports).then(function(instance) {
          receiveInstance(instance, module);
        });
      }).catch(function(error) { fail(String(error)); });
      return {};  // the exports follow through receiveInstance
    };
    return Promise.all([data, code]).then(function(arrived) {
      Module.getPreloadedPackage = function() { return arrived[0]; };
      compiled.then(showStarting, function() {});
      var script = document.createElement('script');
      script.textContent = arrived[1];
      document.body.appendChild(script);
    }).catch(function(error) {
      fail(error.message || String(error));
      throw error;
    });
  }

  return { start: start };
})();
