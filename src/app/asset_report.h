#pragma once
// The game runs on without its font (no text) or its sounds (silence), as on
// the console; a player who started it from the wrong folder is told once why.

#include <initializer_list>
#include <string>

// One line naming the files of the list that cannot be read in the folder,
// or an empty string when all of them can.
std::string missingAssetsLine(const std::string& folder, std::initializer_list<const char*> files);

// Prints that line for the working folder, if there is one to print, on
// standard error.
void reportMissingAssets(std::initializer_list<const char*> files);
