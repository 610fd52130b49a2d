#pragma once
// Review pictures for people, not for the game: the contact sheet of every
// sprite region, single enlarged previews and composed mock-up screens.
#include <string>

// Reads the seven BMPs from imagesDir; returns a process exit status.
int writeContactSheet(const std::string& outPng, const std::string& imagesDir);
// One BMP enlarged `zoom` times, as a PNG.
int writePreview(const std::string& outPng, const std::string& bmp, int zoom);
// Whole screens composed from the seven BMPs as the game blits them.
int writeMockups(const std::string& outPng, const std::string& imagesDir);
