/*
 * Gives each test a fresh game on the virtual clock while the slow SDL objects live on for the
 * whole process. The screen, pictures, fonts and sounds are loaded once into variables here, and
 * the game state is handed just the pointers, so resetGame can overwrite the whole state and
 * attach them again. The audio device is apart from that: it can be closed and reopened between
 * tests without loading the sounds anew. The remaining helpers deal with pixels, throw-away
 * folders, file contents and running a child process with fewer rights.
 */
#include "test_support.h"

#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/lifecycle.h"
#include "board/tiles.h"
#include "core/game_state.h"
#include "gfx/embedded_images.h"
#include "platform/virtual_platform.h"
#include "sound/game_sounds.h"

namespace fs = std::filesystem;

namespace {

// Keeps the pointers that outlast each reset of the game state. The index of a picture is a
// convention shared by attachTestScreen and the tables in useTestScreen, so a change of order has
// to be made in both.
struct TestScreen {
    SDL_Surface* screen = nullptr;
    SDL_Surface* images[7] = {};
    TTF_Font* fontLarge = nullptr;
    TTF_Font* fontSmall = nullptr;
};

TestScreen testScreen;
// Set at the very end of the loading, so a load that throws leaves it false and resetGame attaches
// nothing.
bool screenOpen = false;

// Uses the same index as GAME_SOUNDS, which ties each loaded sound to its member of the game
// state.
Mix_Chunk* testSounds[SOUND_COUNT] = {};
bool soundOpen = false;

void attachTestSound() {
    // The table holds pointers to members: the chunk entry is looked up first and then applied to
    // game, so the loop needs no member names.
    for (int i = 0; i < SOUND_COUNT; ++i) game.*GAME_SOUNDS[i].chunk = testSounds[i];
}

void attachTestScreen() {
    game.screen = testScreen.screen;
    game.imgBoard = testScreen.images[0];
    game.imgTitle = testScreen.images[1];
    game.imgTiles = testScreen.images[2];
    game.imgRotate = testScreen.images[3];
    game.imgBanners = testScreen.images[4];
    game.imgMenuCursor = testScreen.images[5];
    game.imgScoreBoard = testScreen.images[6];
    game.fontLarge = testScreen.fontLarge;
    game.fontSmall = testScreen.fontSmall;
}

}  // namespace

void resetGame() {
    // Overwrites the picture, font and sound pointers without freeing anything, which is why they
    // are attached again below.
    game = GameState{};
    initTileSides();
    useVirtualPlatform();
    if (screenOpen) attachTestScreen();
    if (soundOpen) attachTestSound();
    // Mix_QuerySpec returns how often the device has been opened, 0 when closed. Playing channels
    // and their volumes belong to the mixer and survive the new state, so they are reset here.
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
        Mix_HaltChannel(-1);
        Mix_Volume(-1, MIX_MAX_VOLUME);
    }
}

void openTestAudio() {
    // The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw std::runtime_error(SDL_GetError());
    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 128) != 0) throw std::runtime_error(Mix_GetError());
    Mix_AllocateChannels(8);
}

// The device has to be open before the loading, because Mix_LoadWAV converts each sound to the
// device's format. Reopening through openTestAudio uses the same format, so sounds loaded earlier
// still fit.
void useTestSound() {
    // Another test may have closed the device; the loaded sounds outlive it.
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) openTestAudio();
    if (!soundOpen) {
        for (int i = 0; i < SOUND_COUNT; ++i) {
            std::string path = std::string(SPARKWIRE_RUN_DIR "/") + soundPath(GAME_SOUNDS[i]);
            testSounds[i] = Mix_LoadWAV(path.c_str());
            if (testSounds[i] == nullptr) throw std::runtime_error("cannot load " + path);
        }
        soundOpen = true;
        // Close the device before the process goes, or the mixing thread may
        // still be running while the program is torn down.
        std::atexit(closeTestAudio);
    }
    attachTestSound();
}

void closeTestAudio() {
    // The mixer counts its openings and Mix_CloseAudio takes back one, so a device opened twice
    // needs two rounds before it really closes.
    while (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void useTestScreen() {
    if (!screenOpen) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
        testScreen.screen = SDL_SetVideoMode(320, 240, 16, 0);
        if (testScreen.screen == nullptr) throw std::runtime_error(SDL_GetError());
        TTF_Init();
        const unsigned char* bytes[7] = {boardBmp, titleBmp, tilesBmp, rotateBmp,
                                         bannersBmp, menuCursorBmp, scoreBoardBmp};
        const unsigned int sizes[7] = {boardBmpSize, titleBmpSize, tilesBmpSize, rotateBmpSize,
                                       bannersBmpSize, menuCursorBmpSize, scoreBoardBmpSize};
        for (int i = 0; i < 7; ++i) testScreen.images[i] = loadImageFromMemory(bytes[i], sizes[i]);
        // Indexes 2 and 3 are the tiles and the rotate picture. Pixels of the key colour are left
        // out when these are drawn, and the key is mapped through each picture's own pixel format.
        for (int i : {2, 3}) {
            SDL_SetColorKey(testScreen.images[i], SDL_SRCCOLORKEY,
                            SDL_MapRGB(testScreen.images[i]->format, 252, 5, 211));
        }
        testScreen.fontLarge = TTF_OpenFont(SPARKWIRE_RUN_DIR "/font.ttf", 12);
        testScreen.fontSmall = TTF_OpenFont(SPARKWIRE_RUN_DIR "/font.ttf", 10);
        screenOpen = true;
    }
    attachTestScreen();
}

// The caller must keep x and y inside the surface. On a 16-bit surface the channels come back
// rounded to what the format can store, so compare with a colour read the same way.
SDL_Color pixelAt(SDL_Surface* surface, int x, int y) {
    SDL_LockSurface(surface);
    // The pitch is the length of a row in bytes, padding included, so it can be more than the
    // width times the pixel size.
    const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    Uint32 value = 0;
    switch (surface->format->BytesPerPixel) {
        case 1: value = row[x]; break;
        case 2: value = reinterpret_cast<const Uint16*>(row)[x]; break;
        case 3: {
            const Uint8* p = row + 3 * x;
            // No integer type has three bytes, so the value is put together in the machine's byte
            // order, as SDL_GetRGB expects it. On a little-endian machine the bytes 11 22 33 (hex)
            // become 332211.
            value = SDL_BYTEORDER == SDL_LIL_ENDIAN ? p[0] | p[1] << 8 | p[2] << 16
                                                    : p[2] | p[1] << 8 | p[0] << 16;
            break;
        }
        case 4: value = reinterpret_cast<const Uint32*>(row)[x]; break;
        default: break;
    }
    SDL_UnlockSurface(surface);
    SDL_Color colour = {0, 0, 0, 0};
    SDL_GetRGB(value, surface->format, &colour.r, &colour.g, &colour.b);
    return colour;
}

ScopedWorkDir::ScopedWorkDir(bool withRunData, bool enter, const std::string& runFolder) {
    // mkdtemp writes the chosen name over the six X's, so it needs a modifiable string, and the
    // path is taken from it afterwards.
    std::string pattern = (fs::temp_directory_path() / "sparkwire-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    if (withRunData) {
        // Links suffice, and remove_all later deletes the links themselves, not the run folder's
        // files behind them.
        fs::create_symlink(fs::path(runFolder) / "font.ttf", fs::path(path_) / "font.ttf");
        fs::create_directory_symlink(fs::path(runFolder) / "sounds", fs::path(path_) / "sounds");
    }
    if (enter) {
        // An empty previous_ tells the destructor that the folder was never entered.
        previous_ = fs::current_path().string();
        fs::current_path(path_);
    }
}

ScopedWorkDir::~ScopedWorkDir() {
    std::error_code ignored;
    // Steps out before the folder is deleted. The error codes keep a failed cleanup from throwing
    // out of the destructor.
    if (!previous_.empty()) fs::current_path(previous_, ignored);
    // A test may have made the folder read-only.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

namespace {

// Whether others may pass through every folder down to path, and read (and
// run) what they need there.
bool othersCanReach(const fs::path& path, fs::perms need) {
    std::error_code error;
    for (fs::path folder = path.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        if ((fs::status(folder, error).permissions() & fs::perms::others_exec) == fs::perms::none) return false;
        // The parent of the root is the root itself, so without this the loop would not end. For
        // /a/b/c the folders looked at are /a/b, /a and /.
        if (folder == folder.root_path()) break;
    }
    // All the needed bits must be there: a program that others may read but not run does not pass.
    return (fs::status(path, error).permissions() & need) == need;
}

// Held as a function's static object, so its destructor runs at normal process exit. An empty path
// means no copy has been made.
struct RunFolderCopy {
    std::string path;
    pid_t maker = 0;
    ~RunFolderCopy() {
        std::error_code ignored;
        // A forked child that ends leaves the copy to the process that made it.
        if (!path.empty() && getpid() == maker) fs::remove_all(path, ignored);
    }
};

}  // namespace

const std::string& runFolderAnyoneCanReach() {
    static const std::string built = SPARKWIRE_RUN_DIR;
    const fs::path from(built);
    const fs::perms read = fs::perms::others_read;
    // The tool must be both readable and runnable; bgm.wav stands for the whole sounds folder.
    if (othersCanReach(from / "sparkwire-replay", read | fs::perms::others_exec) &&
        othersCanReach(from / "font.ttf", read) && othersCanReach(from / "sounds" / "bgm.wav", read))
        return built;
    static RunFolderCopy copy;
    if (copy.path.empty()) {
        std::string pattern = (fs::temp_directory_path() / "sparkwire-run-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        // Maker and path are noted before the copying starts, so a copy that fails halfway is
        // still removed at exit.
        copy.maker = getpid();
        copy.path = pattern;
        const fs::path to(pattern);
        fs::copy_file(from / "sparkwire-replay", to / "sparkwire-replay");
        fs::copy_file(from / "font.ttf", to / "font.ttf");
        fs::copy(from / "sounds", to / "sounds", fs::copy_options::recursive);
        // mkdtemp makes a folder for its owner alone, so the rights are opened up explicitly: 755
        // for folders and the tool, 644 for the font and sounds.
        const fs::perms folder = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec;
        const fs::perms file = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read;
        fs::permissions(to, folder);
        fs::permissions(to / "sounds", folder);
        fs::permissions(to / "sparkwire-replay", folder);
        fs::permissions(to / "font.ttf", file);
        for (const fs::directory_entry& sound : fs::directory_iterator(to / "sounds"))
            fs::permissions(sound.path(), file);
    }
    return copy.path;
}

// A file that cannot be opened reads as an empty string, with no error raised.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string recordBytes(std::initializer_list<int32_t> values) {
    std::string bytes;
    // The lowest byte goes first: 258 becomes 02 01 00 00. The unsigned cast gives negative values
    // their two's complement bytes, so -1 is four times ff.
    for (int32_t value : values)
        for (int i = 0; i < 4; ++i) bytes += char((uint32_t(value) >> (8 * i)) & 0xff);
    return bytes;
}

void becomeOrdinaryUser() {
    if (geteuid() != 0) return;
    passwd* nobody = getpwnam("nobody");
    uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
    gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
    // The group goes first, since after setuid the process no longer has the right to change it.
    // On failure _exit ends the child without running the exit handlers inherited from its parent.
    if (setgid(gid) != 0 || setuid(uid) != 0) _exit(3);
}
