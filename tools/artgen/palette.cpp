/*
 * Turns a painted float picture into an indexed one and moves that to and from BMP bytes.
 * toTrueColour settles each pixel as keyed or as an opaque 8-bit colour, quantise builds a palette
 * from those colours and maps the pixels to it, and encodeBmp lays out the bytes that writeFile
 * stores. Opaque colours are moved off the key's band in both of the first two steps, because
 * averaging in quantise can bring one back. Sorting ties are broken by colour value, so equal
 * input gives equal output.
 */
#include "palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>

#include "gfx/sprites.h"

uint32_t transparentRgb() { return packRgb(TRANSPARENT_R, TRANSPARENT_G, TRANSPARENT_B); }

// Compares only the top five bits of each channel, so 248 and 255 count as equal while 247 and 248
// do not.
bool keysLikeTransparent(uint32_t c) {
    const uint32_t k = transparentRgb();
    for (int shift = 0; shift <= 16; shift += 8)
        if (((c >> shift) & 0xf8) != ((k >> shift) & 0xf8)) return false;
    return true;
}

// Green is overwritten with 12, not increased by it; red and blue stay as they were. 12 & 0xf8 is
// 8, so the result leaves the key's band as long as the key's own green lies outside 8 to 15.
static uint32_t awayFromTransparent(uint32_t c) {
    // Lift green just past the band that shares the key's 5-bit value.
    return keysLikeTransparent(c) ? (c & 0xff00ff) | 0x000c00 : c;
}

namespace {

int to8(float v) { return int(std::lround(clamp01(v) * 255.0f)); }

int chan(uint32_t c, int i) { return int(c >> (16 - 8 * i)) & 0xff; }

// Weighted squared distance: the eye separates greens best and blues least.
long distance2(uint32_t a, uint32_t b) {
    // The largest possible result is (3 + 4 + 2) * 255 * 255 = 585225, which fits even a 32-bit
    // long.
    long dr = chan(a, 0) - chan(b, 0), dg = chan(a, 1) - chan(b, 1), db = chan(a, 2) - chan(b, 2);
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

struct Weighted {
    uint32_t rgb;
    double weight;
};

struct Box {
    std::vector<Weighted> colours;
    double error = 0.0;  // weighted squared spread; the box split next is the worst
    int axis = 0;
};

// Finds the box's weighted mean, then the spread around it per channel. The box must hold at least
// one colour, since the mean divides by the total weight.
void measure(Box& box) {
    double w = 0, mean[3] = {0, 0, 0};
    for (const Weighted& c : box.colours) {
        w += c.weight;
        for (int i = 0; i < 3; ++i) mean[i] += c.weight * chan(c.rgb, i);
    }
    double var[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) mean[i] /= w;
    for (const Weighted& c : box.colours)
        for (int i = 0; i < 3; ++i) {
            double d = chan(c.rgb, i) - mean[i];
            var[i] += c.weight * d * d;
        }
    // The same 3, 4, 2 weights as in distance2, so boxes are split by the measure that later
    // matches pixels to the palette.
    static const double channelWeight[3] = {3, 4, 2};
    box.axis = 0;
    box.error = 0;
    for (int i = 0; i < 3; ++i) {
        box.error += var[i] * channelWeight[i];
        if (var[i] * channelWeight[i] > var[box.axis] * channelWeight[box.axis]) box.axis = i;
    }
    // Rounding in the mean can leave a lone colour with a tiny spread; zero keeps medianCut from
    // trying to split it.
    if (box.colours.size() < 2) box.error = 0;
}

// Splits the worst box until there are enough, then returns each box's weighted mean. It can
// return fewer than wanted when no box has any spread left. The input must not be empty; quantise
// calls it only when there are more colours than the budget.
std::vector<uint32_t> medianCut(std::vector<Weighted> colours, int wanted) {
    std::vector<Box> boxes(1);
    boxes[0].colours = std::move(colours);
    measure(boxes[0]);
    while (int(boxes.size()) < wanted) {
        size_t worst = 0;
        for (size_t i = 1; i < boxes.size(); ++i)
            if (boxes[i].error > boxes[worst].error) worst = i;
        // This reference points into boxes, so the work on it must be finished before the
        // push_back below, which may move the elements.
        Box& b = boxes[worst];
        if (b.error <= 0) break;
        int axis = b.axis;
        std::sort(b.colours.begin(), b.colours.end(), [axis](const Weighted& p, const Weighted& q) {
            int a = chan(p.rgb, axis), c = chan(q.rgb, axis);
            return a != c ? a < c : p.rgb < q.rgb;
        });
        double total = 0, half = 0;
        for (const Weighted& c : b.colours) total += c.weight;
        // The cut falls after the colour that brings the running weight to half, but never after
        // the last one, so both parts stay non-empty. Weights 10, 1, 1 total 12; the first already
        // passes 6, so cutAt is 1.
        size_t cutAt = 1;
        for (size_t i = 0; i + 1 < b.colours.size(); ++i) {
            half += b.colours[i].weight;
            cutAt = i + 1;
            if (half >= total / 2) break;
        }
        Box other;
        other.colours.assign(b.colours.begin() + long(cutAt), b.colours.end());
        b.colours.resize(cutAt);
        measure(b);
        measure(other);
        boxes.push_back(std::move(other));
    }
    std::vector<uint32_t> out;
    for (const Box& b : boxes) {
        double w = 0, s[3] = {0, 0, 0};
        for (const Weighted& c : b.colours) {
            w += c.weight;
            for (int i = 0; i < 3; ++i) s[i] += c.weight * chan(c.rgb, i);
        }
        out.push_back(packRgb(int(std::lround(s[0] / w)), int(std::lround(s[1] / w)), int(std::lround(s[2] / w))));
    }
    return out;
}

// Linear search from index from onwards, which lets quantise skip the transparent entry. At least
// one entry must exist there; on a tie the lower index wins.
size_t nearest(const std::vector<uint32_t>& palette, size_t from, uint32_t c) {
    size_t best = from;
    long bestD = distance2(palette[from], c);
    for (size_t i = from + 1; i < palette.size(); ++i) {
        long d = distance2(palette[i], c);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

}  // namespace

TrueColour toTrueColour(const Raster& r, bool keyed) {
    TrueColour tc;
    tc.width = r.width;
    tc.height = r.height;
    tc.rgb.resize(r.px.size());
    tc.keyed.assign(r.px.size(), 0);
    for (size_t i = 0; i < r.px.size(); ++i) {
        const Rgba& p = r.px[i];
        // Skipping pixels under half coverage also keeps the division by alpha below well away
        // from zero.
        if (keyed && p.a < 0.5f) {
            tc.keyed[i] = 1;
            tc.rgb[i] = transparentRgb();
            continue;
        }
        // Raster colours are premultiplied, so dividing by alpha restores full strength: red 0.375
        // at alpha 0.75 gives 0.5, stored as 128. For a picture that is not keyed, alpha is
        // ignored.
        float a = keyed ? p.a : 1.0f;
        uint32_t c = packRgb(to8(p.r / a), to8(p.g / a), to8(p.b / a));
        tc.rgb[i] = awayFromTransparent(c);
    }
    return tc;
}

IndexedImage quantise(const TrueColour& tc, const std::vector<uint32_t>& pinned) {
    // Counts opaque pixels per colour. The map's ascending order also fixes the order of the
    // palette when all colours fit.
    std::map<uint32_t, long> counts;
    bool anyKeyed = false;
    for (size_t i = 0; i < tc.rgb.size(); ++i) {
        if (tc.keyed[i]) anyKeyed = true;
        else ++counts[tc.rgb[i]];
    }

    // Palette layout: [transparent] [kept exactly] [chosen].
    std::vector<uint32_t> palette;
    if (anyKeyed) palette.push_back(transparentRgb());
    size_t firstColour = palette.size();
    // 255 when entry 0 is taken by the transparent colour, otherwise 256.
    const size_t budget = 256 - palette.size();

    if (counts.size() <= budget) {
        for (const auto& entry : counts) palette.push_back(entry.first);
    } else {
        // Flat areas keep their exact colour: pinned ones and the largest fills.
        std::vector<std::pair<long, uint32_t>> bySize;
        for (const auto& entry : counts) bySize.push_back({entry.second, entry.first});
        std::sort(bySize.begin(), bySize.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        std::vector<uint32_t> kept;
        // Pinned colours go in first and are not held to the limit of 48 below. One that does not
        // occur in the picture gets no entry.
        for (uint32_t c : pinned)
            if (counts.count(c) && std::find(kept.begin(), kept.end(), c) == kept.end()) kept.push_back(c);
        for (const auto& entry : bySize) {
            // The list runs from largest to smallest, so the first colour with fewer than 40
            // pixels ends the search.
            if (kept.size() >= 48 || entry.first < 40) break;
            if (std::find(kept.begin(), kept.end(), entry.second) == kept.end()) kept.push_back(entry.second);
        }
        palette.insert(palette.end(), kept.begin(), kept.end());
        size_t firstChosen = palette.size();

        std::vector<Weighted> rest;
        for (const auto& entry : counts)
            if (std::find(kept.begin(), kept.end(), entry.first) == kept.end())
                rest.push_back({entry.first, double(entry.second)});
        // More colours than budget exist here and kept holds only some of them, so rest has more
        // entries than are asked for.
        std::vector<uint32_t> chosen = medianCut(rest, int(budget - kept.size()));
        palette.insert(palette.end(), chosen.begin(), chosen.end());

        // A few rounds of k-means refine the chosen colours around the kept ones.
        for (int round = 0; round < 6; ++round) {
            std::vector<std::array<double, 4>> sums(palette.size(), {0, 0, 0, 0});
            for (const Weighted& c : rest) {
                // Kept colours compete too, so a colour close to one of them is drawn to it and
                // does not pull on a chosen entry.
                size_t k = nearest(palette, firstColour, c.rgb);
                for (int i = 0; i < 3; ++i) sums[k][size_t(i)] += c.weight * chan(c.rgb, i);
                sums[k][3] += c.weight;
            }
            // Only chosen entries move; the kept ones before firstChosen must stay exact. An entry
            // that attracted nothing keeps its colour, which avoids dividing by zero.
            for (size_t k = firstChosen; k < palette.size(); ++k)
                if (sums[k][3] > 0)
                    palette[k] = packRgb(int(std::lround(sums[k][0] / sums[k][3])),
                                         int(std::lround(sums[k][1] / sums[k][3])),
                                         int(std::lround(sums[k][2] / sums[k][3])));
        }
        for (size_t k = firstColour; k < palette.size(); ++k) palette[k] = awayFromTransparent(palette[k]);
    }

    IndexedImage img;
    img.width = tc.width;
    img.height = tc.height;
    img.palette = palette;
    img.index.resize(tc.rgb.size());
    std::map<uint32_t, uint8_t> lookup;
    for (size_t i = 0; i < tc.rgb.size(); ++i) {
        if (tc.keyed[i]) {
            // A keyed pixel implies anyKeyed, so entry 0 is the transparent colour whenever this
            // line runs.
            img.index[i] = 0;
            continue;
        }
        // The palette search runs once per distinct colour. Starting at firstColour keeps opaque
        // pixels off the transparent entry.
        auto it = lookup.find(tc.rgb[i]);
        if (it == lookup.end())
            it = lookup.emplace(tc.rgb[i], uint8_t(nearest(palette, firstColour, tc.rgb[i]))).first;
        img.index[i] = it->second;
    }
    return img;
}

std::vector<uint8_t> encodeBmp(const IndexedImage& img) {
    // Rounds up to a multiple of four: width 5 gives 8 & ~3 = 8, and width 8 gives 11 & ~3 = 8.
    const uint32_t rowBytes = uint32_t(img.width + 3) & ~3u;
    const uint32_t dataSize = rowBytes * uint32_t(img.height);
    // File header, info header and 256 four-byte palette entries, 1078 bytes in all. The table
    // below must therefore be written in full even when the palette is shorter.
    const uint32_t offset = 14 + 40 + 256 * 4;
    std::vector<uint8_t> f;
    f.reserve(offset + dataSize);
    auto u16 = [&](uint32_t v) {
        f.push_back(uint8_t(v));
        f.push_back(uint8_t(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    f.push_back('B');
    f.push_back('M');
    u32(offset + dataSize);
    u32(0);
    u32(offset);
    u32(40);
    u32(uint32_t(img.width));
    u32(uint32_t(img.height));  // positive: bottom-up rows
    u16(1);
    u16(8);
    u32(0);  // BI_RGB, uncompressed
    u32(dataSize);
    u32(2835);
    u32(2835);
    u32(256);
    u32(0);
    for (size_t i = 0; i < 256; ++i) {
        uint32_t c = i < img.palette.size() ? img.palette[i] : 0;
        // Palette entries are stored blue, green, red, then a zero byte; readBmp reverses this
        // order.
        f.push_back(uint8_t(c));
        f.push_back(uint8_t(c >> 8));
        f.push_back(uint8_t(c >> 16));
        f.push_back(0);
    }
    for (int y = img.height - 1; y >= 0; --y) {
        for (int x = 0; x < img.width; ++x) f.push_back(img.index[size_t(y) * size_t(img.width) + size_t(x)]);
        for (uint32_t x = uint32_t(img.width); x < rowBytes; ++x) f.push_back(0);
    }
    return f;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose comes first in the condition so the file is closed even after a short write. Its
    // result counts because buffered bytes may fail only when flushed.
    return std::fclose(out) == 0 && ok;
}

bool readBmp(const std::string& path, IndexedImage& img) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    std::vector<uint8_t> f;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) f.insert(f.end(), buf, buf + n);
    std::fclose(in);
    auto u16 = [&](size_t at) { return uint32_t(f[at]) | uint32_t(f[at + 1]) << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    // The size test must come first, because u16 and u32 index the buffer without checks of their
    // own.
    if (f.size() < 54 || f[0] != 'B' || f[1] != 'M' || u16(28) != 8 || u32(30) != 0) return false;
    uint32_t offset = u32(10), headerSize = u32(14);
    int w = int(u32(18)), h = int(int32_t(u32(22)));
    // A stored count of zero stands for the full 256 entries.
    uint32_t colours = u32(46) ? u32(46) : 256;
    // A negative height marks a top-down file, which is refused along with empty pictures.
    if (w <= 0 || h <= 0) return false;
    uint32_t rowBytes = uint32_t(w + 3) & ~3u;
    if (f.size() < offset + rowBytes * uint32_t(h) || 14 + headerSize + colours * 4 > offset) return false;
    img.width = w;
    img.height = h;
    // Filling up to 256 entries gives each possible index byte a colour, even if the file's table
    // is shorter.
    img.palette.assign(256, 0);
    for (uint32_t i = 0; i < colours && i < 256; ++i) {
        size_t at = 14 + headerSize + i * 4;
        img.palette[i] = packRgb(f[at + 2], f[at + 1], f[at]);
    }
    img.index.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.index[size_t(y) * size_t(w) + size_t(x)] = f[offset + uint32_t(h - 1 - y) * rowBytes + uint32_t(x)];
    return true;
}
