// Rotation targets by mode, and rotation through the device's orientation requests.
#include "explorer/core/ScreenRotation.h"

#include "explorer/core/SysInfo.h"
#include "platform/wince/DeviceDisplay.h"
#include "platform/wince/DeviceInfo.h"

#include <gtest/gtest.h>

namespace {
// CE_DMDO_0 is 0 and has no bit, so the mask lists just the three turned orientations.
constexpr DWORD kAll = CE_DMDO_90 | CE_DMDO_180 | CE_DMDO_270;

void SetVersion(DWORD major, DWORD minor)
{
    // CSysInfo keeps the version it has read, so the cache must be reset after the change or the
    // old version could still be used.
    CeSetReportedVersion(major, minor, 1);
    CSysInfo::ResetOSVersionCache();
}

class ScreenRotationTest : public ::testing::Test {
protected:
    // The display, the result of a change and the version live outside the fixture and would carry
    // over into the next test.
    void TearDown() override
    {
        CeSetDisplayOrientations(kAll, CE_DMDO_0);
        CeSetDisplayChangeResult(DISP_CHANGE_SUCCESSFUL);
        CeSetReportedVersion(0, 0, 0);
        CSysInfo::ResetOSVersionCache();
    }
};
}

// Mode 1 steps through 0, 1, 2, 4 and wraps to 0, mode 2 steps back and mode 3 makes a half turn.
// The modes 0, 90, 180 and 270 name the target itself, and 7 or 45 keep the current one. With just
// CE_DMDO_270 offered, mode 90 tries 1, then 2, and settles on 4.
TEST(RotationTarget, ByModeAndCurrentOrientation)
{
    struct Case {
        int mode;
        DWORD current, offered, target;
    } cases[] = {
        {1, 0, kAll, 1}, {1, 1, kAll, 2}, {1, 2, kAll, 4}, {1, 4, kAll, 0},
        {2, 0, kAll, 4}, {2, 1, kAll, 0}, {2, 2, kAll, 1}, {2, 4, kAll, 2},
        {3, 0, kAll, 2}, {3, 1, kAll, 4}, {3, 2, kAll, 0}, {3, 4, kAll, 1},
        {0, 4, kAll, 0}, {90, 0, kAll, 1}, {180, 0, kAll, 2}, {270, 0, kAll, 4},
        {7, 2, kAll, 2}, {45, 4, kAll, 4},
        // Targets the display lacks move on to the next it offers, ending at 0.
        {90, 0, CE_DMDO_180, 2}, {90, 0, CE_DMDO_270, 4}, {1, 0, CE_DMDO_90 | CE_DMDO_270, 1},
        {180, 0, CE_DMDO_90, 0}, {2, 0, CE_DMDO_90 | CE_DMDO_180, 0}, {3, 1, CE_DMDO_90, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.target, RotationTarget(c.mode, c.current, c.offered))
            << c.mode << " from " << c.current << " offered " << c.offered;
}

TEST_F(ScreenRotationTest, RotatesAndReportsTheAngle)
{
    // The cases form one sequence, each starting at the angle the last one left: mode 2 turns 0 to
    // 270, then mode 3 turns 270 to 90. Mode 5 turns nothing but still returns 1, so the angle
    // stays 180.
    struct Case {
        int mode;
        DWORD angle;
    } cases[] = {{1, 90}, {1, 180}, {1, 270}, {1, 0}, {2, 270}, {3, 90}, {0, 0}, {180, 180}, {5, 180}};
    SetVersion(5, 1);
    CeSetDisplayOrientations(kAll, CE_DMDO_0);
    EXPECT_EQ(0u, GetScreenOrientation());
    for (const Case& c : cases) {
        EXPECT_EQ(1, RotateScreen(c.mode)) << c.mode;
        EXPECT_EQ(c.angle, GetScreenOrientation()) << c.mode;
    }
}

TEST_F(ScreenRotationTest, NoRotationBefore420OrWithoutOrientations)
{
    // A device that cannot rotate reports kNoScreenOrientation and not 0, which would mean an
    // unturned screen. The last case has a version that is new enough but a display that offers
    // nothing.
    struct Case {
        DWORD major, minor, offered;
        int rotated;
        DWORD angle;
    } cases[] = {
        {4, 10, kAll, 0, kNoScreenOrientation}, {3, 0, kAll, 0, kNoScreenOrientation},
        {4, 20, kAll, 1, 90},                   {6, 0, kAll, 1, 90},
        {5, 1, 0, 0, kNoScreenOrientation},
    };
    for (const Case& c : cases) {
        SetVersion(c.major, c.minor);
        // Starting again from CE_DMDO_0 keeps a turn made by one case out of the next.
        CeSetDisplayOrientations(c.offered, CE_DMDO_0);
        EXPECT_EQ(c.rotated, RotateScreen(90)) << c.major << "." << c.minor;
        EXPECT_EQ(c.angle, GetScreenOrientation()) << c.major << "." << c.minor;
    }
}

TEST_F(ScreenRotationTest, ARefusedChangeIsReportedAndKeepsTheOrientation)
{
    SetVersion(5, 1);
    CeSetDisplayOrientations(kAll, CE_DMDO_0);
    for (LONG refusal : {(LONG)DISP_CHANGE_FAILED, (LONG)DISP_CHANGE_BADMODE}) {
        CeSetDisplayChangeResult(refusal);
        EXPECT_EQ(0, RotateScreen(90)) << refusal;
        EXPECT_EQ(0u, GetScreenOrientation()) << refusal;
    }
    // The same request now succeeds, which shows that a refusal does not block later turns.
    CeSetDisplayChangeResult(DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(1, RotateScreen(90));
    EXPECT_EQ(90u, GetScreenOrientation());
}
