/*
 * Turns a list of asset checks into at most two lines on standard error, missing files first, then
 * unusable ones. One helper builds both, filtering by state and noting whether fonts, sounds or
 * both are affected, which picks the wording.
 */
#include "app/asset_report.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "sound/wav_file.h"

namespace {

// Searching backwards from position 0 can match only at the start, so this is a prefix test.
bool isSound(const char* file) { return std::string(file).rfind("sounds/", 0) == 0; }

// One line naming the files of the list in the given state, or "".
std::string reportLine(const std::string& folder, const std::vector<AssetCheck>& assets,
                       AssetState state) {
    std::string named;
    bool textLost = false, soundLost = false;
    for (const AssetCheck& asset : assets) {
        if (asset.state != state) continue;
        if (!named.empty()) named += ", ";
        named += asset.file;
        (isSound(asset.file) ? soundLost : textLost) = true;
    }
    if (named.empty()) return "";
    // A name was found, so at least one flag is set: without textLost, only sounds are affected.
    const char* effect = textLost && soundLost ? "no text and no sound"
                         : textLost            ? "no text"
                                               : "no sound";
    std::string why;
    if (state == AssetState::Unusable) {
        const std::string sound =
            "a PCM WAV sound of at most " + std::to_string(MOST_SOUND_BYTES >> 20) + " MB";
        why = textLost && soundLost ? "not a TrueType font or " + sound + "; "
              : textLost            ? "not a TrueType font; "
                                    : "not " + sound + "; ";
    }
    const char* heading = state == AssetState::Missing ? "not found" : "cannot use";
    return "sparkwire: " + std::string(heading) + " in " + folder + ": " + named + " (" + why +
           "playing on with " + effect + ")\n";
}

}  // namespace

std::string assetReport(const std::string& folder, const std::vector<AssetCheck>& assets) {
    return reportLine(folder, assets, AssetState::Missing) +
           reportLine(folder, assets, AssetState::Unusable);
}

void reportAssets(const std::vector<AssetCheck>& assets) {
    std::vector<char> buffer(4096);
    // getcwd returns null when the path does not fit the buffer or the folder is gone; the report
    // then names ".".
    const char* cwd = getcwd(buffer.data(), buffer.size());
    std::string report = assetReport(cwd != nullptr ? cwd : ".", assets);
    if (!report.empty()) std::fputs(report.c_str(), stderr);
}
