// Rectangle comparison for the device screen's tests, with both rectangles in the failure message.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

inline ::testing::AssertionResult SameRect(const RECT& expected, const RECT& actual)
{
    if (EqualRect(&expected, &actual)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected.left << "," << expected.top << ","
                                         << expected.right << "," << expected.bottom << " got " << actual.left << ","
                                         << actual.top << "," << actual.right << "," << actual.bottom;
}
