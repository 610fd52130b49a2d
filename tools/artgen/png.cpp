/*
 * Builds complete PNG files in memory. The two public encoders lay out rows of samples, each led
 * by a filter byte, and encodeRows wraps them in a zlib stream of stored blocks and then in
 * chunks. Both checksums are computed here: adler32 over the unwrapped rows, crc32 over each
 * chunk.
 */
#include "png.h"

// The inversions at entry and exit cancel between calls, so passing an earlier result as crc
// continues it over further data. The lookup table is built on the first call.
uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

uint32_t adler32(const uint8_t* data, size_t n) {
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < n; ++i) {
        // Reducing after each byte keeps both sums below 65521, so neither can overflow. Empty
        // input gives 1.
        a = (a + data[i]) % 65521u;
        b = (b + a) % 65521u;
    }
    return b << 16 | a;
}

namespace {
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// The length counts the body alone, while the checksum covers type and body. type must supply four
// characters.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    put32(out, uint32_t(body.size()));
    std::vector<uint8_t> crcInput(type, type + 4);
    crcInput.insert(crcInput.end(), body.begin(), body.end());
    out.insert(out.end(), crcInput.begin(), crcInput.end());
    put32(out, crc32(crcInput.data(), crcInput.size()));
}
}  // namespace

namespace {
// Wraps filtered rows (each led by filter byte 0) in a PNG of the given colour type.
std::vector<uint8_t> encodeRows(int width, int height, uint8_t colourType, const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t at = 0;
    // A stored block holds at most 65535 bytes: 70000 bytes become blocks of 65535 and 4465, the
    // second marked last. Testing at the end means even empty input gets its one final block.
    do {
        size_t len = raw.size() - at;
        if (len > 65535) len = 65535;
        bool last = at + len == raw.size();
        z.push_back(last ? 1 : 0);
        // The length and its complement are little-endian, unlike the big-endian checksum that
        // closes the stream.
        z.push_back(uint8_t(len));
        z.push_back(uint8_t(len >> 8));
        z.push_back(uint8_t(~len));
        z.push_back(uint8_t(~len >> 8));
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + len));
        at += len;
    } while (at < raw.size());
    put32(z, adler32(raw.data(), raw.size()));

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    std::vector<uint8_t> ihdr;
    put32(ihdr, uint32_t(width));
    put32(ihdr, uint32_t(height));
    ihdr.insert(ihdr.end(), {8, colourType, 0, 0, 0});  // 8 bits a sample, no interlace
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    return png;
}
}  // namespace

std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint32_t>& rgb) {
    std::vector<uint8_t> raw;  // filter byte 0, then the row's RGB triples
    raw.reserve(size_t(height) * (size_t(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            uint32_t c = rgb[size_t(y) * size_t(width) + size_t(x)];
            raw.push_back(uint8_t(c >> 16));
            raw.push_back(uint8_t(c >> 8));
            raw.push_back(uint8_t(c));
        }
    }
    // Colour type 2 means RGB and must match the three bytes a pixel written above; encodePngRgba
    // passes 6 for four.
    return encodeRows(width, height, 2, raw);
}

std::vector<uint8_t> encodePngRgba(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> raw;  // filter byte 0, then the row's RGBA quadruples
    raw.reserve(size_t(height) * (size_t(width) * 4 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        auto row = rgba.begin() + long(size_t(y) * size_t(width) * 4);
        raw.insert(raw.end(), row, row + width * 4);
    }
    return encodeRows(width, height, 6, raw);
}
