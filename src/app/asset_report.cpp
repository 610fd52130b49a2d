#include "app/asset_report.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

std::string missingAssetsLine(const std::string& folder, std::initializer_list<const char*> files) {
    std::string missing;
    bool textMissing = false, soundMissing = false;
    for (const char* file : files) {
        if (access((folder + "/" + file).c_str(), R_OK) == 0) continue;
        if (!missing.empty()) missing += ", ";
        missing += file;
        (std::string(file).rfind("sounds/", 0) == 0 ? soundMissing : textMissing) = true;
    }
    if (missing.empty()) return "";
    const char* effect = textMissing && soundMissing ? "no text and no sound"
                         : textMissing               ? "no text"
                                                     : "no sound";
    return "sparkwire: not found in " + folder + ": " + missing + " (playing on with " + effect + ")";
}

void reportMissingAssets(std::initializer_list<const char*> files) {
    std::vector<char> buffer(4096);
    const char* cwd = getcwd(buffer.data(), buffer.size());
    std::string line = missingAssetsLine(cwd != nullptr ? cwd : ".", files);
    if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
}
