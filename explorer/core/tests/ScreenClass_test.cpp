// Screen classes from sizes, the high-resolution flag and pixel scaling.
#include "explorer/core/ScreenClass.h"

#include <gtest/gtest.h>

// Width and height are not interchangeable: 240x320 gives class 1 and 320x240 class 2, while
// 480x320 and 0x0 match no class and give 0.
TEST(ScreenClass, ClassFromSize)
{
    struct Case {
        int width, height, screenClass;
    } cases[] = {
        {240, 320, 1}, {320, 240, 2}, {480, 640, 3}, {640, 480, 4}, {240, 240, 5}, {480, 480, 6},
        {800, 600, 0}, {320, 320, 0}, {0, 0, 0},     {640, 640, 0}, {480, 320, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.screenClass, ScreenClassFromSize(c.width, c.height)) << c.width << "x" << c.height;
}

TEST(ScreenClass, ScreenClassIsTheScreensSize)
{
    EXPECT_EQ(ScreenClassFromSize(GetScreenWidth(), GetScreenHeight()), GetScreenClass());
    EXPECT_EQ(GetScreenClass(), InitScreenClass());
}

TEST(ScreenClass, HighResolutionOnlyForVgaClasses)
{
    // Classes 3 and 4, which are 480x640 and 640x480, set the flag and double 14 to 28. Class 6,
    // 480x480, stays at 14.
    struct Case {
        int screenClass, hiRes, scaled14;
    } cases[] = {
        {0, 0, 14}, {1, 0, 14}, {2, 0, 14}, {3, 1, 28}, {4, 1, 28}, {5, 0, 14}, {6, 0, 14},
    };
    for (const Case& c : cases) {
        SetHiResFromScreenClass(c.screenClass);
        EXPECT_EQ(c.hiRes, IsHiResScreen()) << c.screenClass;
        EXPECT_EQ(c.scaled14, ScaleForDpi(14)) << c.screenClass;
    }
    // The loop ends with class 6 forced, so the class is worked out again from the real screen
    // before other tests run.
    InitScreenClass();
}
