#pragma once
// The game runs on without its font (no text) or its sounds (silence), as on
// the console; a player who started it from the wrong folder, or put
// something else there under the font's or a sound's name, is told once why.

#include <string>
#include <vector>

enum class AssetState {
    Ready,
    Missing,   // nothing there, not readable, or no regular file
    Unusable,  // a file, but no font or sound the game can use
};

struct AssetCheck {
    const char* file;  // as named in the folder: "font.ttf", "sounds/bgm.wav"
    AssetState state;
};

// A line naming the files not found in the folder and a line naming those
// found but unusable, each with what the game plays on without; an empty
// string when every file is ready.
std::string assetReport(const std::string& folder, const std::vector<AssetCheck>& assets);

// Prints that report for the working folder, if there is one to print, on
// standard error.
void reportAssets(const std::vector<AssetCheck>& assets);
