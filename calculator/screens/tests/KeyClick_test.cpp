// The keys' click: one play of the click per tap while sounds are on, none while they are off.
#include "KeyClick.h"

#include "Settings.h"
#include "platform/wince/DeviceSound.h"

#include <gtest/gtest.h>

namespace {

// Waits up to ten seconds for the worker to have made count requests (its first opens the sound device, which
// took over two seconds on a machine shared by two full test runs).
size_t WaitForRequests(size_t count)
{
    for (int i = 0; i < 1000 && CeGetPlayedSounds().size() < count; ++i) Sleep(10);
    return CeGetPlayedSounds().size();
}

TEST(KeyClick, PlaysOncePerTapWhenSoundsAreOnAndNeverWhenOff)
{
    CeClearPlayedSounds();
    const uint32_t saved = GetSettings()->playSounds;
    {
        KeyClick click(GetModuleHandleW(nullptr));
        const struct {
            uint32_t playSounds;
            int taps;
        } runs[] = {{1, 2}, {0, 3}, {1, 1}, {0, 2}, {1, 1}};
        size_t clicks = 0;
        for (const auto& run : runs) {
            GetSettings()->playSounds = run.playSounds;
            for (int tap = 0; tap < run.taps; ++tap) {
                click.Tap();
                if (run.playSounds) ++clicks;
                // A request from a tap with sounds off would show at the next wait.
                ASSERT_EQ(clicks, WaitForRequests(clicks)) << "sounds " << run.playSounds << ", tap " << tap;
                Sleep(30);  // the 12 ms click has ended
            }
        }
    }
    GetSettings()->playSounds = saved;
    for (const CePlayedSound& played : CeGetPlayedSounds()) {
        EXPECT_EQ(L"TICK", played.sound);
        EXPECT_TRUE(played.played);
    }
}

} // namespace
