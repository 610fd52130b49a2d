#pragma once
// How many sample frames the sound device is given at a time: as few as the
// console needs for a cue to sound the moment a tile turns, or, in a web
// page, enough to outlast the page's longest tasks.

int soundBufferFrames();
