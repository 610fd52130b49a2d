#include "platform/sound_device.h"

// A page mixes the game's sound on its own thread, between the game's frames
// and every other task of the page, and the browser takes buffers of 256 to
// 16384 frames only: one that lasts less than the longest of those tasks (on
// a phone, tens of milliseconds) runs dry, and the sound crackles.
int soundBufferFrames() { return 2048; }
