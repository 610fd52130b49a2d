// Resting on a real display: the clock that naps in waits and stands still
// while the game is hidden, driven by a scripted clock; and the memory of the
// presented picture that lets an unchanged pass present nothing.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/idle_clock.h"
#include "platform/presented_picture.h"

namespace {

// --- the clock ------------------------------------------------------------

// A scripted clock in microseconds: every read costs a microsecond, as a
// spinning read would, and every nap half a millisecond.
struct ScriptedClock {
    uint64_t nowUs = 0;
    int reads = 0;
    int naps = 0;
};
ScriptedClock scripted;

uint32_t scriptedMs() {
    ++scripted.reads;
    scripted.nowUs += 1;
    return uint32_t(scripted.nowUs / 1000);
}
void scriptedNap() {
    ++scripted.naps;
    scripted.nowUs += 500;
}

const ClockSource DESKTOP = {scriptedMs, scriptedNap, false};
const ClockSource WEB_PAGE = {scriptedMs, scriptedNap, true};

class IdleClockTest : public ::testing::Test {
protected:
    void SetUp() override { scripted = ScriptedClock{}; }
    IdleClock clock;
};

// The shape of the game's own waits: spin until more than ms have passed.
uint32_t waitMs(IdleClock& clock, const ClockSource& source, uint32_t ms) {
    const uint32_t start = readIdleClock(clock, source);
    uint32_t now = start;
    while (uint32_t(now - start) <= ms) now = readIdleClock(clock, source);
    return now - start;
}

TEST_F(IdleClockTest, AGameThatShowsAFrameEveryPassNeverNaps) {
    for (int pass = 0; pass < 1000; ++pass) {
        for (int read = 0; read < 8; ++read) readIdleClock(clock, DESKTOP);
        noteFrame(clock);
    }
    EXPECT_EQ(scripted.naps, 0);
}

TEST_F(IdleClockTest, AWaitNapsInsteadOfSpinningAndEndsWithinANapOfItsTime) {
    for (uint32_t ms : {0u, 1u, 95u, 120u, 3000u}) {
        SCOPED_TRACE(ms);
        scripted = ScriptedClock{};
        clock = IdleClock{};
        scripted.nowUs = 250;  // partway into a millisecond
        const uint64_t startUs = scripted.nowUs;
        EXPECT_EQ(waitMs(clock, DESKTOP, ms), ms + 1);
        // The wait opens at the first reading past ms; it is seen within a
        // nap (and the microsecond of its read) of that millisecond's start.
        const uint64_t opensUs = (startUs / 1000 + ms + 1) * 1000;
        EXPECT_GE(scripted.nowUs, opensUs);
        EXPECT_LE(scripted.nowUs, opensUs + 501);
        // Spinning would have read the clock about a thousand times a
        // millisecond; napping reads it three times at most.
        EXPECT_LE(scripted.reads, CLOCK_READS_BEFORE_WAITING + 3 * int(ms) + 4);
    }
}

TEST_F(IdleClockTest, AFrameEndsTheWaitingAndReadsRunFreeAgain) {
    waitMs(clock, DESKTOP, 50);
    const int napsInTheWait = scripted.naps;
    EXPECT_GT(napsInTheWait, 0);
    noteFrame(clock);
    for (int read = 0; read < CLOCK_READS_BEFORE_WAITING; ++read) readIdleClock(clock, DESKTOP);
    EXPECT_EQ(scripted.naps, napsInTheWait);
}

TEST_F(IdleClockTest, InAWebPageEveryReadOfAWaitNapsOnce) {
    for (int read = 0; read < CLOCK_READS_BEFORE_WAITING; ++read) readIdleClock(clock, WEB_PAGE);
    EXPECT_EQ(scripted.naps, 0);
    for (int read = 0; read < 10; ++read) readIdleClock(clock, WEB_PAGE);
    EXPECT_EQ(scripted.naps, 10);
}

// Sets the scripted clock so that its next read gives rawMs.
void nextReadGives(uint32_t rawMs) { scripted.nowUs = uint64_t(rawMs) * 1000 - 1; }

TEST_F(IdleClockTest, TheClockStandsStillWhileHiddenAndCarriesOnWhenShown) {
    nextReadGives(1000);
    EXPECT_EQ(readIdleClock(clock, DESKTOP), 1000u);
    hideClock(clock, 1000);
    nextReadGives(60000);
    EXPECT_EQ(readIdleClock(clock, DESKTOP), 1000u) << "hidden, a minute later";
    hideClock(clock, 61000);  // hidden again: still from the first time
    showClock(clock, 90000);
    nextReadGives(90000);
    EXPECT_EQ(readIdleClock(clock, DESKTOP), 1000u) << "shown again";
    nextReadGives(90004);
    EXPECT_EQ(readIdleClock(clock, DESKTOP), 1004u);
    showClock(clock, 90005);  // shown again: nothing more to take out
    nextReadGives(90007);
    EXPECT_EQ(readIdleClock(clock, DESKTOP), 1007u);
}

TEST_F(IdleClockTest, AWaitWithNothingLeftToReadWhileHiddenDoesNotHang) {
    for (int read = 0; read < CLOCK_READS_BEFORE_WAITING; ++read) readIdleClock(clock, DESKTOP);
    hideClock(clock, uint32_t(scripted.nowUs / 1000));
    const uint32_t still = readIdleClock(clock, DESKTOP);
    EXPECT_EQ(readIdleClock(clock, DESKTOP), still);
}

TEST_F(IdleClockTest, TimeHiddenAcrossTheTickCountsWrapIsTakenOutToo) {
    const uint32_t nearWrap = 0xFFFFFF00u;
    nextReadGives(nearWrap);
    EXPECT_EQ(readIdleClock(clock, DESKTOP), nearWrap);
    hideClock(clock, nearWrap);
    showClock(clock, 0x00000100u);  // 512 ms later, past the wrap
    scripted.nowUs = (uint64_t(1) << 32) * 1000 + 0x100 * 1000 + 9999;
    EXPECT_EQ(readIdleClock(clock, DESKTOP), nearWrap + 10);
}

TEST_F(IdleClockTest, AWaitWithAKnownEndSleepsToAMillisecondShortOfIt) {
    const struct {
        uint32_t rawNow, tick, expectMs;
    } cases[] = {
        {1000, 1121, 120},         // the score board's next look at the keys
        {1000, 1002, 1}, {1000, 1001, 0}, {1000, 1000, 0},
        {1000, 999, 0},            // already due
        {0xFFFFFFF0u, 0x10, 31},   // across the wrap
    };
    for (const auto& c : cases)
        EXPECT_EQ(sleepableMsBefore(clock, c.rawNow, c.tick), c.expectMs)
            << "now " << c.rawNow << ", tick " << c.tick;
    hideClock(clock, 1000);
    EXPECT_EQ(sleepableMsBefore(clock, 1000, 2000), 0u) << "hidden";
    showClock(clock, 5000);  // 4 s out of sight: the game's 2000 is raw 6000
    EXPECT_EQ(sleepableMsBefore(clock, 5000, 2000), 999u);
}

// --- the presented picture ------------------------------------------------

constexpr int W = 320;
constexpr int H = 240;

// A 16-bit picture in rows wider than the picture, as surfaces may have.
struct Picture {
    static constexpr int PITCH = W * 2 + 8;
    std::vector<uint8_t> bytes = std::vector<uint8_t>(size_t(PITCH) * H, 0x11);
    SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(bytes.data(), W, H, 16, PITCH, 0xF800,
                                                    0x07E0, 0x001F, 0);
    ~Picture() { SDL_FreeSurface(surface); }
    uint8_t& at(int x, int y) { return bytes[size_t(y) * PITCH + size_t(x) * 2]; }
};

TEST(PresentedPicture, OnlyAPictureThatDiffersFromTheLastPresentedIsPresented) {
    Picture picture;
    ASSERT_NE(picture.surface, nullptr);
    PresentedPicture presented;
    EXPECT_TRUE(pictureNeedsPresenting(presented, picture.surface)) << "the first";
    EXPECT_FALSE(pictureNeedsPresenting(presented, picture.surface)) << "the same again";

    const struct {
        int x, y;
    } changes[] = {{0, 0}, {W - 1, H - 1}, {W / 2, H / 2}, {W - 1, 0}};
    for (const auto& change : changes) {
        SCOPED_TRACE(testing::Message() << "pixel " << change.x << ", " << change.y);
        picture.at(change.x, change.y) ^= 1;
        EXPECT_TRUE(pictureNeedsPresenting(presented, picture.surface));
        EXPECT_FALSE(pictureNeedsPresenting(presented, picture.surface));
        picture.at(change.x, change.y) ^= 1;  // and back: that differs too
        EXPECT_TRUE(pictureNeedsPresenting(presented, picture.surface));
    }

    // The padding at the end of each row is not part of the picture.
    picture.bytes[Picture::PITCH - 1] ^= 0xFF;
    EXPECT_FALSE(pictureNeedsPresenting(presented, picture.surface));
}

TEST(PresentedPicture, AWindowThatLostItsPictureGetsItAgain) {
    Picture picture;
    PresentedPicture presented;
    pictureNeedsPresenting(presented, picture.surface);
    forgetPresentedPicture(presented);
    EXPECT_TRUE(pictureNeedsPresenting(presented, picture.surface));
    EXPECT_FALSE(pictureNeedsPresenting(presented, picture.surface));

    SDL_Surface* other = SDL_CreateRGBSurface(SDL_SWSURFACE, W / 2, H / 2, 16, 0xF800, 0x07E0,
                                              0x001F, 0);
    ASSERT_NE(other, nullptr);
    std::memset(other->pixels, 0x11, size_t(other->pitch) * other->h);
    EXPECT_TRUE(pictureNeedsPresenting(presented, other)) << "a screen of another size";
    EXPECT_FALSE(pictureNeedsPresenting(presented, other));
    SDL_FreeSurface(other);
}

TEST(PresentedPicture, APassThatPresentsNothingWaitsForTheNextRefresh) {
    const struct {
        uint64_t nowUs, beatUs, periodUs, expectUs;
    } cases[] = {
        {1000, 1000, 16667, 17667},    // just presented: one refresh on
        {17000, 1000, 16667, 17667},   // partway: the rest of the refresh
        {17667, 1000, 16667, 34334},   // on a refresh: the next one
        {500000, 1000, 16667, 501010}, // long after: still on the beat
        {5000, 1000, 0, 5000},         // no period known: no wait
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextRefreshUs(c.nowUs, c.beatUs, c.periodUs), c.expectUs)
            << "now " << c.nowUs << ", beat " << c.beatUs << ", period " << c.periodUs;
}

}  // namespace
