// Display orientation stand-in: queries, current orientation and reset, as a table of requests.
#include "platform/wince/DeviceDisplay.h"

#include <gtest/gtest.h>

namespace {
// The orientation goes in and comes out through the same variable, so a caller sees both an answer
// written by the call and a value left untouched by a refusal.
LONG Request(DWORD fields, DWORD flags, DWORD& orientation)
{
    DEVMODEW mode = {};
    mode.dmSize = kCeDevModeSize;
    mode.dmFields = fields;
    mode.dmDisplayOrientation = orientation;
    LONG result = CeChangeDisplaySettingsEx(nullptr, &mode, nullptr, flags, nullptr);
    orientation = mode.dmDisplayOrientation;
    return result;
}
}

// The rows depend on their order: the third sets 270 degrees and the fourth reads it back. The
// first answers 7, the three rotations 1, 2 and 4 joined. The refused fifth row leaves the
// caller's 90 in the field.
TEST(DeviceDisplay, AnswersQueriesAndKeepsTheOrientation)
{
    struct Case {
        DWORD fields, flags, in;
        LONG result;
        DWORD out;
    } cases[] = {
        {CE_DM_DISPLAYQUERYORIENTATION, CDS_TEST, 0, DISP_CHANGE_SUCCESSFUL, 7},
        {CE_DM_DISPLAYORIENTATION, CDS_TEST, 0, DISP_CHANGE_SUCCESSFUL, CE_DMDO_0},
        {CE_DM_DISPLAYORIENTATION, CDS_RESET, CE_DMDO_270, DISP_CHANGE_SUCCESSFUL, CE_DMDO_270},
        {CE_DM_DISPLAYORIENTATION, CDS_TEST, 0, DISP_CHANGE_SUCCESSFUL, CE_DMDO_270},
        {CE_DM_DISPLAYORIENTATION, 0, CE_DMDO_90, DISP_CHANGE_BADPARAM, CE_DMDO_90},
        {DM_PELSWIDTH, CDS_TEST, 0, DISP_CHANGE_BADPARAM, 0},
    };
    CeSetDisplayOrientations(CE_DMDO_90 | CE_DMDO_180 | CE_DMDO_270, CE_DMDO_0);
    for (const Case& c : cases) {
        DWORD orientation = c.in;
        EXPECT_EQ(c.result, Request(c.fields, c.flags, orientation)) << c.fields << " " << c.flags;
        EXPECT_EQ(c.out, orientation) << c.fields << " " << c.flags;
    }
    EXPECT_EQ(DISP_CHANGE_BADPARAM, CeChangeDisplaySettingsEx(nullptr, nullptr, nullptr, CDS_TEST, nullptr));
    // The orientation outlives the test, so the starting state is put back for the tests that
    // follow.
    CeSetDisplayOrientations(CE_DMDO_90 | CE_DMDO_180 | CE_DMDO_270, CE_DMDO_0);
}

TEST(DeviceDisplay, WithoutRotationOnlyTheQueryAnswersWithNothing)
{
    CeSetDisplayOrientations(0, CE_DMDO_0);
    // Starts at 5, a value no answer here has, so the 0 checked below must have been written by
    // the query.
    DWORD orientation = 5;
    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, Request(CE_DM_DISPLAYQUERYORIENTATION, CDS_TEST, orientation));
    EXPECT_EQ(0u, orientation);
    EXPECT_EQ(DISP_CHANGE_BADPARAM, Request(CE_DM_DISPLAYORIENTATION, CDS_TEST, orientation));
    CeSetDisplayOrientations(CE_DMDO_90 | CE_DMDO_180 | CE_DMDO_270, CE_DMDO_0);
}
