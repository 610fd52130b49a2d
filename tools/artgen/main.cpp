// sparkwire-artgen: paints the game's seven pictures and writes them as
// 8-bit palettised BMP files, or writes a contact sheet of them for review.
//
//   sparkwire-artgen OUTDIR FONTFILE
//   sparkwire-artgen --contact-sheet OUT.png IMAGESDIR FONTFILE
//   sparkwire-artgen --preview OUT.png IMAGE.bmp ZOOM
//   sparkwire-artgen --mockups OUT.png IMAGESDIR FONTFILE
#include <cstdio>
#include <cstdlib>
#include <string>

#include "contact_sheet.h"
#include "palette.h"
#include "pictures.h"
#include "text.h"

namespace {
int usage() {
    std::fprintf(stderr,
                 "usage: sparkwire-artgen OUTDIR FONTFILE\n"
                 "       sparkwire-artgen --contact-sheet OUT.png IMAGESDIR FONTFILE\n"
                 "       sparkwire-artgen --preview OUT.png IMAGE.bmp ZOOM\n"
                 "       sparkwire-artgen --mockups OUT.png IMAGESDIR FONTFILE\n");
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
    if (argc != 3) return usage();
    if (!startLettering(argv[2])) return 1;
    int status = writePictures(argv[1]);
    closeLettering();
    return status;
}
