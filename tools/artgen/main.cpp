// sparkwire-artgen: paints the game's seven pictures and writes them as
// 8-bit palettised BMP files, or writes a contact sheet of them for review.
//
//   sparkwire-artgen OUTDIR FONTFILE
//   sparkwire-artgen --contact-sheet OUT.png IMAGESDIR FONTFILE
//   sparkwire-artgen --preview OUT.png IMAGE.bmp ZOOM
//   sparkwire-artgen --mockups OUT.png IMAGESDIR FONTFILE
//   sparkwire-artgen --icons OUTDIR
//   sparkwire-artgen --web-icons OUTDIR
#include <cstdio>
#include <cstdlib>
#include <string>

#include "contact_sheet.h"
#include "emblem.h"
#include "palette.h"
#include "png.h"
#include "pictures.h"
#include "text.h"

namespace {
int usage() {
    std::fprintf(stderr,
                 "usage: sparkwire-artgen OUTDIR FONTFILE\n"
                 "       sparkwire-artgen --contact-sheet OUT.png IMAGESDIR FONTFILE\n"
                 "       sparkwire-artgen --preview OUT.png IMAGE.bmp ZOOM\n"
                 "       sparkwire-artgen --mockups OUT.png IMAGESDIR FONTFILE\n"
                 "       sparkwire-artgen --icons OUTDIR\n"
                 "       sparkwire-artgen --web-icons OUTDIR\n");
    return 2;
}

bool startLettering(const std::string& font) {
    if (openLettering(font)) return true;
    std::fprintf(stderr, "sparkwire-artgen: cannot open font %s\n", font.c_str());
    return false;
}

int writePictures(const std::string& dir) {
    Picture (*painters[])() = {paintBoard,   paintTitle,   paintTiles,     paintRotate,
                               paintBanners, paintMenuCursor, paintScoreBoard};
    for (auto paint : painters) {
        Picture pic = paint();
        IndexedImage img = quantise(toTrueColour(pic.pixels, pic.keyed), pic.pinned);
        std::string path = dir + "/" + pic.file;
        if (!writeFile(path, encodeBmp(img))) {
            std::fprintf(stderr, "sparkwire-artgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

// The desktop icons as sparkwire-N.png, and the window's own icon as raw
// RGBA bytes for the game to embed.
int writeIcons(const std::string& dir) {
    bool written = true;
    for (int size : ICON_SIZES) {
        std::string path = dir + "/sparkwire-" + std::to_string(size) + ".png";
        written = writeFile(path, encodePngRgba(size, size, paintIcon(size))) && written;
    }
    written = writeFile(dir + "/window-icon.rgba", paintIcon(WINDOW_ICON_SIZE)) && written;
    if (!written) std::fprintf(stderr, "sparkwire-artgen: cannot write the icons in %s\n", dir.c_str());
    return written ? 0 : 1;
}

// The web page's icons, as icon-N.png, at the sizes browsers ask of an
// installable page.
int writeWebIcons(const std::string& dir) {
    bool written = true;
    for (int size : WEB_ICON_SIZES) {
        std::string path = dir + "/icon-" + std::to_string(size) + ".png";
        written = writeFile(path, encodePngRgba(size, size, paintIcon(size))) && written;
    }
    if (!written) std::fprintf(stderr, "sparkwire-artgen: cannot write the web icons in %s\n", dir.c_str());
    return written ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--contact-sheet") {
        if (!startLettering(argv[4])) return 1;
        int status = writeContactSheet(argv[2], argv[3]);
        closeLettering();
        return status;
    }
    if (argc == 5 && std::string(argv[1]) == "--mockups") {
        if (!startLettering(argv[4])) return 1;
        int status = writeMockups(argv[2], argv[3]);
        closeLettering();
        return status;
    }
    if (argc == 5 && std::string(argv[1]) == "--preview") return writePreview(argv[2], argv[3], std::atoi(argv[4]));
    if (argc == 3 && std::string(argv[1]) == "--icons") return writeIcons(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--web-icons") return writeWebIcons(argv[2]);
    if (argc != 3) return usage();
    if (!startLettering(argv[2])) return 1;
    int status = writePictures(argv[1]);
    closeLettering();
    return status;
}
