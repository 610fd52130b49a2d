// The game's sounds are PCM WAV files, over three megabytes in all; the page
// carries them as Ogg Opus, a fraction of that, under the names the game
// opens. As each arrives it is decoded, at the rate and with the channels it
// was made with, and written into the game's folder as the 16-bit WAV file
// the game reads, before the game starts.
(function() {
  Module['preloadPlugins'] = Module['preloadPlugins'] || [];
  Module['preloadPlugins'].push({
    canHandle: function(name) {
      return /^\/data\/sounds\/[^/]+\.wav$/.test(name);
    },
    handle: function(bytes, name, onload, onerror) {
      var head = opusHead(bytes);
      if (!head) {
        onerror();  // not ours: the game finds no such sound, and plays on without it
        return;
      }
      var decoder = new OfflineAudioContext(head.channels, 1, head.rate);
      decoder.decodeAudioData(bytes.slice().buffer).then(function(sound) {
        onload(wavFile(sound));
      }, function() {
        onerror();
      });
    },
  });

  // The channel count and the rate of the original from an Ogg Opus file's
  // identification header, or null.
  function opusHead(bytes) {
    var text = String.fromCharCode.apply(null, bytes.subarray(0, 128));
    var at = text.indexOf('OpusHead');
    if (bytes.length < 4 || text.slice(0, 4) !== 'OggS' || at < 0) return null;
    var view = new DataView(bytes.buffer, bytes.byteOffset + at);
    return { channels: view.getUint8(9), rate: view.getUint32(12, true) };
  }

  // A 16-bit PCM WAV file of a decoded sound.
  function wavFile(sound) {
    var channels = sound.numberOfChannels;
    var frames = sound.length;
    var dataBytes = frames * channels * 2;
    var file = new DataView(new ArrayBuffer(44 + dataBytes));
    var text = function(at, s) {
      for (var i = 0; i < s.length; i++) file.setUint8(at + i, s.charCodeAt(i));
    };
    text(0, 'RIFF');
    file.setUint32(4, 36 + dataBytes, true);
    text(8, 'WAVE');
    text(12, 'fmt ');
    file.setUint32(16, 16, true);
    file.setUint16(20, 1, true);  // PCM
    file.setUint16(22, channels, true);
    file.setUint32(24, sound.sampleRate, true);
    file.setUint32(28, sound.sampleRate * channels * 2, true);
    file.setUint16(32, channels * 2, true);
    file.setUint16(34, 16, true);
    text(36, 'data');
    file.setUint32(40, dataBytes, true);
    var samples = [];
    for (var c = 0; c < channels; c++) samples.push(sound.getChannelData(c));
    var at = 44;
    for (var f = 0; f < frames; f++) {
      for (c = 0; c < channels; c++) {
        var value = Math.round(samples[c][f] * 32767);
        file.setInt16(at, Math.max(-32768, Math.min(32767, value)), true);
        at += 2;
      }
    }
    return new Uint8Array(file.buffer);
  }
})();
