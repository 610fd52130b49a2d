#pragma once
// A minimal PNG writer for review pictures and icons: 8-bit RGB or RGBA, deflate in stored
// (uncompressed) blocks, so it needs no compression library.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0);
uint32_t adler32(const uint8_t* data, size_t n);

// rgb holds width * height pixels as 0xRRGGBB, top row first.
std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint32_t>& rgb);
// rgba holds width * height pixels as R, G, B, A bytes (straight alpha), top row first.
std::vector<uint8_t> encodePngRgba(int width, int height, const std::vector<uint8_t>& rgba);
