// First cut: short silent sounds, to be replaced by the real synthesiser.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

static void writeWav(const std::string& path, int frames) {
    std::vector<uint8_t> f;
    auto u16 = [&](uint32_t v) { f.push_back(uint8_t(v)); f.push_back(uint8_t(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(v & 0xffff); u16(v >> 16); };
    uint32_t data = uint32_t(frames * 4);
    f.insert(f.end(), {'R', 'I', 'F', 'F'}); u32(36 + data);
    f.insert(f.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}); u32(16); u16(1); u16(2);
    u32(22050); u32(22050 * 4); u16(4); u16(16);
    f.insert(f.end(), {'d', 'a', 't', 'a'}); u32(data);
    f.resize(f.size() + data, 0);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) { std::perror(path.c_str()); return; }
    std::fwrite(f.data(), 1, f.size(), out);
    std::fclose(out);
}

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string dir = argv[1];
    for (const char* name : {"select", "lose", "win", "rotate", "closed", "bgm"})
        writeWav(dir + "/" + name + ".wav", 2205);
    return 0;
}
