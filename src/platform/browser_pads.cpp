#include "platform/browser_pads.h"

#include <cstdint>
#include <cstring>

namespace {

// The kinds of pad whose buttons the game knows, by their USB vendor and
// product, in SDL's names for the controls they stand for.
struct KnownPad {
    uint16_t vendor;
    uint16_t product;
    const char* buttons;
};

constexpr KnownPad KNOWN_PADS[] = {
    // The generic USB pad (DragonRise's), as many cheap pads are made: twelve
    // buttons, the four face buttons numbered from the top one clockwise,
    // then the shoulders, the triggers, Select and Start, the stick clicks.
    {0x0079, 0x0006,
     "a:b2,b:b1,x:b3,y:b0,leftshoulder:b4,rightshoulder:b5,lefttrigger:b6,righttrigger:b7,"
     "back:b8,start:b9,leftstick:b10,rightstick:b11"},
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Four hexadecimal digits at `text`, or -1.
int hex16(const char* text) {
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// The vendor and product in a browser's name for a pad, in either browser's
// way of writing them; false when the name holds neither.
bool vendorAndProduct(const std::string& name, int* vendor, int* product) {
    const char* text = name.c_str();
    if (name.size() >= 10 && text[4] == '-' && text[9] == '-') {
        *vendor = hex16(text);
        *product = hex16(text + 5);
        if (*vendor >= 0 && *product >= 0) return true;
    }
    const char* at = std::strstr(text, "Vendor: ");
    if (at == nullptr || std::strlen(at) < 26 || std::strncmp(at + 12, " Product: ", 10) != 0) return false;
    *vendor = hex16(at + 8);
    *product = hex16(at + 22);
    return *vendor >= 0 && *product >= 0;
}

const KnownPad* knownPad(const std::string& name) {
    int vendor = 0;
    int product = 0;
    if (!vendorAndProduct(name, &vendor, &product)) return nullptr;
    for (const KnownPad& pad : KNOWN_PADS)
        if (pad.vendor == vendor && pad.product == product) return &pad;
    return nullptr;
}

}  // namespace

std::string browserPadMapping(const std::string& guid, const std::string& name, int axes) {
    std::string line = guid + ',';
    // A comma ends the name in a mapping.
    for (char c : name) line += c == ',' ? ' ' : c;
    line += ",leftx:a0,lefty:a1";
    // A hat's two axes come after the stick's; with fewer than four axes
    // there is no telling them apart.
    if (axes >= 4) {
        const std::string across = std::to_string(axes - 2);
        const std::string down = std::to_string(axes - 1);
        line += ",dpleft:-a" + across + ",dpright:+a" + across + ",dpup:-a" + down + ",dpdown:+a" + down;
    }
    if (const KnownPad* pad = knownPad(name)) line += std::string(",") + pad->buttons;
    return line + ',';
}
