// First cut: plain images of the right sizes, to be replaced by the real art.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

static void writeBmp(const std::string& path, int w, int h, bool keyed) {
    int rowBytes = (w + 3) & ~3;
    uint32_t dataSize = uint32_t(rowBytes * h);
    uint32_t offset = 14 + 40 + 256 * 4;
    std::vector<uint8_t> f;
    auto u16 = [&](uint32_t v) { f.push_back(uint8_t(v)); f.push_back(uint8_t(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(v & 0xffff); u16(v >> 16); };
    f.push_back('B'); f.push_back('M'); u32(offset + dataSize); u32(0); u32(offset);
    u32(40); u32(uint32_t(w)); u32(uint32_t(h)); u16(1); u16(8); u32(0); u32(dataSize);
    u32(2835); u32(2835); u32(256); u32(0);
    for (int i = 0; i < 256; ++i) {
        if (i == 1) { f.push_back(211); f.push_back(5); f.push_back(252); f.push_back(0); }
        else { f.push_back(uint8_t(i)); f.push_back(uint8_t(i)); f.push_back(uint8_t(i)); f.push_back(0); }
    }
    for (int y = 0; y < h; ++y) for (int x = 0; x < rowBytes; ++x) f.push_back(keyed ? 1 : 52);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) { std::perror(path.c_str()); std::exit(1); }
    std::fwrite(f.data(), 1, f.size(), out);
    std::fclose(out);
}

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string dir = argv[1];
    writeBmp(dir + "/board.bmp", 320, 240, false);
    writeBmp(dir + "/title.bmp", 320, 240, false);
    writeBmp(dir + "/tiles.bmp", 288, 144, true);
    writeBmp(dir + "/rotate.bmp", 414, 68, true);
    writeBmp(dir + "/banners.bmp", 386, 64, false);
    writeBmp(dir + "/menu_cursor.bmp", 19, 19, false);
    writeBmp(dir + "/score_board.bmp", 320, 240, false);
    return 0;
}
