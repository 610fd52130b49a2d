#pragma once
// A request to end the program from outside (catchQuitSignals in
// platform/platform.h), answered where the game next reads the clock or its
// events, and where the real binding rests while the game is out of sight.

// Calls the quit handler, once, if a request came.
void answerQuitRequest();
