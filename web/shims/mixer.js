// The emscripten internals used here are listed at the head of cmake/web.cmake.
//
// The browser's SDL_mixer leaves three gaps that the game falls into: it
// cannot tell whether the device is open (Mix_QuerySpec only throws), a
// chunk started on a channel plays over the one already playing there
// instead of replacing it, and closing the device leaves the channels
// playing. These shims keep the browser's own calls and fill the gaps.
//
// The browser's audio output itself opens at the player's first key press
// or touch: until then a browser keeps a page silent anyway, and opening the
// output can take a while (a second where there is no sound device), which
// would hold up the title picture. Until then an offline context, at the
// rate the game asks for, decodes the game's sounds. A browser lets a page
// start its sound only in answer to some of the player's gestures (a key
// going down, a finger lifted, not a finger landing), so the output is
// started again at each of them until it runs.
var sparkwireBrowserMixer = {
  playChannel: LibraryManager.library.Mix_PlayChannel,
};

mergeInto(LibraryManager.library, {
  $sparkwireMixer: {
    open: false, frequency: 0, format: 0, channels: 0,

    openOutputAtFirstKeyPress: function() {
      var events = ['keydown', 'mousedown', 'pointerup', 'touchend'];
      var openOutput = function() {
        if (SDL.audioContext instanceof OfflineAudioContext) SDL.audioContext = new AudioContext();
        if (SDL.audioContext.state === 'suspended') SDL.audioContext.resume();
        if (SDL.audioContext.state !== 'running') return;
        events.forEach(function(type) { window.removeEventListener(type, openOutput, true); });
      };
      events.forEach(function(type) { window.addEventListener(type, openOutput, true); });
    },

    // The sound stops mid-note while the page is out of sight, as the game's
    // clock does, and carries on from there when it is seen again.
    restWhileHidden: function() {
      document.addEventListener('visibilitychange', function() {
        if (!(SDL.audioContext instanceof AudioContext)) return;
        if (document.hidden) SDL.audioContext.suspend();
        else SDL.audioContext.resume();
      });
    },
  },

  sparkwire_browser_Mix_PlayChannel: sparkwireBrowserMixer.playChannel,
  sparkwire_browser_Mix_PlayChannel__deps: LibraryManager.library.Mix_PlayChannel__deps,

  Mix_OpenAudio__deps: ['$sparkwireMixer'],
  Mix_OpenAudio__sig: 'iiiii',
  Mix_OpenAudio: function(frequency, format, channels, chunksize) {
    if (typeof OfflineAudioContext == 'undefined') return -1;
    if (!SDL.audioContext) {
      SDL.audioContext = new OfflineAudioContext(channels, 1, frequency);
      sparkwireMixer.openOutputAtFirstKeyPress();
      sparkwireMixer.restWhileHidden();
    }
    SDL.allocateChannels(32);
    SDL.mixerFrequency = frequency;
    SDL.mixerFormat = format;
    SDL.mixerNumChannels = channels;
    SDL.mixerChunkSize = chunksize;
    sparkwireMixer.open = true;
    sparkwireMixer.frequency = frequency;
    sparkwireMixer.format = format;
    sparkwireMixer.channels = channels;
    return 0;
  },

  Mix_CloseAudio__deps: ['$sparkwireMixer', 'Mix_HaltChannel'],
  Mix_CloseAudio__sig: 'v',
  Mix_CloseAudio: function() {
    if (!sparkwireMixer.open) return;
    _Mix_HaltChannel(-1);
    sparkwireMixer.open = false;
  },

  // Like SDL_mixer: 0 while the device is closed, else the number of times
  // it was opened, with its frequency, sample format and channel count.
  Mix_QuerySpec__deps: ['$sparkwireMixer'],
  Mix_QuerySpec__sig: 'iiii',
  Mix_QuerySpec: function(frequency, format, channels) {
    if (!sparkwireMixer.open) return 0;
    if (frequency) {{{ makeSetValue('frequency', '0', 'sparkwireMixer.frequency', 'i32') }}};
    if (format) {{{ makeSetValue('format', '0', 'sparkwireMixer.format', 'i16') }}};
    if (channels) {{{ makeSetValue('channels', '0', 'sparkwireMixer.channels', 'i32') }}};
    return 1;
  },

  Mix_PlayChannel__deps: ['Mix_HaltChannel', 'sparkwire_browser_Mix_PlayChannel'],
  Mix_PlayChannel__sig: 'iiii',
  Mix_PlayChannel: function(channel, chunk, loops) {
    if (channel >= 0) _Mix_HaltChannel(channel);
    return _sparkwire_browser_Mix_PlayChannel(channel, chunk, loops);
  },
});
