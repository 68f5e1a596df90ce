// The test driver: taps, keys and commands reach a window in this process; windows are found by class;
// captures are PNG files.
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>
#include <zlib.h>

namespace {

// Drives a real window and a small image through the input and capture helpers and compares what
// arrives. RecordingProc stores input messages in g_messages and the press position in g_tapAt,
// which the first test reads back. That test compares them without pumping messages itself, so
// each helper has to return after its message was handled. The second test writes known pixels and
// checks the PNG by byte offset.
std::vector<UINT> g_messages;
LPARAM g_tapAt = 0;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        // The press alone stores its position, then falls through so that it is listed like the
        // other messages.
        g_tapAt = lParam;
        [[fallthrough]];
    case WM_LBUTTONUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_COMMAND:
        g_messages.push_back(message);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

HWND MakeWindow()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = L"GuiDriverTest";
    RegisterClassW(&wc);
    return CreateWindowW(L"GuiDriverTest", L"driver", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 120, 90, nullptr,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

} // namespace

TEST(GuiDriver, TapsKeysAndCommandsArriveInOrder)
{
    HWND window = MakeWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window, testing_support::WaitForWindow(L"GuiDriverTest", L"driver", 5000));
    EXPECT_EQ(nullptr, testing_support::WaitForWindow(L"NoSuchClass", nullptr, 100));

    // Drops whatever the window recorded while it was created and waited for, so the list holds
    // the three helper calls alone.
    g_messages.clear();
    testing_support::Tap(window, 30, 40);
    testing_support::PressKey(window, VK_RETURN);
    testing_support::SendCommand(window, 32783);
    EXPECT_EQ((std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_KEYUP, WM_COMMAND}), g_messages);
    EXPECT_EQ(MAKELPARAM(30, 40), g_tapAt);

    // Gives the window time to paint before its pixels are captured.
    testing_support::PumpMessagesFor(100);
    std::wstring png = testing_support::ScreenshotPath(L"gui-driver");
    ASSERT_TRUE(testing_support::CaptureWindowToPng(window, png));
    std::string bytes = testing_support::ReadFileBytes(png);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n", 8), bytes.substr(0, 8));
    DestroyWindow(window);
}

TEST(ScreenCapture, WritesAPngThatDecodesToItsPixels)
{
    const unsigned char rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    std::wstring png = testing_support::ScreenshotPath(L"two-by-two");
    ASSERT_TRUE(testing_support::WritePng(png, 2, 2, rgb));
    std::string bytes = testing_support::ReadFileBytes(png);
    // The compressed data starts at byte 41: 8 signature, 25 IHDR, then 4 length and 4 type bytes
    // of IDAT.
    ASSERT_GT(bytes.size(), 41u);
    EXPECT_EQ(std::string("IHDR"), bytes.substr(12, 4));
    EXPECT_EQ(std::string("\0\0\0\2\0\0\0\2\x08\x02", 10), bytes.substr(16, 10)) << "2 x 2, 8-bit RGB";
    // The IDAT chunk follows IHDR (8 signature + 25 IHDR bytes); its data inflates to filtered rows.
    ASSERT_EQ(std::string("IDAT"), bytes.substr(37, 4));
    // PNG stores lengths with the high byte first.
    uLong packedSize = (uLong)((unsigned char)bytes[33] << 24 | (unsigned char)bytes[34] << 16 |
                               (unsigned char)bytes[35] << 8 | (unsigned char)bytes[36]);
    // Two rows, each one filter byte and 2 x 3 colour bytes: 2 x 7 = 14.
    unsigned char rows[14];
    uLongf rowsSize = sizeof rows;
    ASSERT_EQ(Z_OK, uncompress(rows, &rowsSize, reinterpret_cast<const Bytef*>(bytes.data() + 41), packedSize));
    // The 0 before each row is its filter type: none, so the pixels follow unchanged.
    const unsigned char expected[] = {0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255};
    ASSERT_EQ(sizeof expected, rowsSize);
    EXPECT_EQ(0, memcmp(expected, rows, sizeof expected));
    EXPECT_FALSE(testing_support::WritePng(png, 0, 2, rgb));
}
