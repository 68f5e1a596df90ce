// Check boxes and radio buttons in a window drawn at twice the screen's dpi: whatever a key, a tap or the
// program does to a box, what the box shows is what a whole paint of it shows.
#include "platform/shell/DeviceScreen.h"
#include "platform/testing/GuiDriver.h"
#include "platform/wince/ScreenMetrics.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace testing_support;

// Puts real check boxes and radio buttons on a page set to the design dpi and compares their
// pixels around a change. The first test acts on a box, lets the pending paint finish and expects
// the same picture from a forced repaint. The second compares the picture from before a change
// with those PageProc takes whenever the watched box asks for its colours. PageProc reads the
// globals below, so the brush has to exist before a Page is made and outlive the last one.
HBRUSH g_pageBrush;
// Null except while a change of the second test runs, so the paints of setting up and tearing down
// a page are not recorded.
HWND g_watchedBox;
std::vector<std::vector<COLORREF>> g_askedColours;

// The pixels of the window's client area as its own DC holds them.
std::vector<COLORREF> Pixels(HWND window)
{
    RECT r;
    GetClientRect(window, &r);
    std::vector<COLORREF> pixels;
    // Reads what is on the window now and causes no paint. A client area of another size gives a
    // list of another length, which also compares as different.
    HDC dc = GetDC(window);
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x) pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(window, dc);
    return pixels;
}

LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Check boxes and radio buttons ask their parent for colours with this message each time they
    // draw.
    if (message == WM_CTLCOLORSTATIC) {
        // Taken before the brush is returned, so the picture shows the box as it was before this
        // paint reaches it.
        if ((HWND)lParam == g_watchedBox) g_askedColours.push_back(Pixels(g_watchedBox));
        SetBkMode((HDC)wParam, TRANSPARENT);
        return (LRESULT)g_pageBrush;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

struct Page {
    HWND window = nullptr;
    HFONT font = nullptr;
    Page()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = PageProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ScaledBoxesPage";
        RegisterClassW(&wc);
        window = CreateWindowExW(0, wc.lpszClassName, L"Boxes", WS_POPUP | WS_VISIBLE, 0, 60, 400, 300, nullptr,
                                 nullptr, wc.hInstance, nullptr);
        // Set before a box is added, so the boxes are created in a window that already has its
        // dpi.
        CeSetWindowDpi(window, CeScreenMetrics().designDpi);
        // A negative height means the height of the characters without their internal leading. For
        // a design dpi of 192 it is -11 * 192 / 96 = -22.
        font = CreateFontW(-11 * CeScreenMetrics().designDpi / 96, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                           0, 0, L"Tahoma");
    }
    ~Page()
    {
        // The window takes its boxes with it, and they use the font until then, so the font is
        // deleted second.
        DestroyWindow(window);
        DeleteObject(font);
    }
    HWND Add(const wchar_t* text, DWORD style, int y, int height = 40)
    {
        HWND box = CreateWindowExW(0, L"Button", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, y, 300, height,
                                   window, nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(box, WM_SETFONT, (WPARAM)font, TRUE);
        return box;
    }
};

struct BoxCase {
    const char* what;
    DWORD style;
    // The second test passes null for other, so an action in its table may use only box.
    std::function<void(HWND box, HWND other)> act;
};

// Keys, taps and the program's own changes, each followed by the same box painted whole from nothing.
TEST(ScaledCheckBoxes, WhatABoxShowsAfterEachChangeIsAWholePaint)
{
    CeStartDeviceScreen();
    g_pageBrush = CreateSolidBrush(RGB(255, 255, 255));
    const BoxCase cases[] = {
        {"focus comes by Tab", BS_AUTOCHECKBOX, [](HWND box, HWND) { SetFocus(box); }},
        {"focus leaves", BS_AUTOCHECKBOX,
         [](HWND box, HWND other) {
             SetFocus(box);
             SetFocus(other);
         }},
        {"Space held down", BS_AUTOCHECKBOX,
         [](HWND box, HWND) {
             SetFocus(box);
             // The key stays down, so the box is caught in its pressed look; the toggle comes with
             // WM_KEYUP, as in the next row.
             SendMessageW(box, WM_KEYDOWN, VK_SPACE, 0);
         }},
        {"Space toggles", BS_AUTOCHECKBOX,
         [](HWND box, HWND) {
             SetFocus(box);
             SendMessageW(box, WM_KEYDOWN, VK_SPACE, 0);
             SendMessageW(box, WM_KEYUP, VK_SPACE, 0);
         }},
        {"a tap on the label held", BS_AUTOCHECKBOX,
         [](HWND box, HWND) { SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 20)); }},
        {"a tap on the label", BS_AUTOCHECKBOX,
         [](HWND box, HWND) {
             // x = 200 is well inside the box's width of 300 but away from the square, so the
             // press lands on the label's side.
             SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 20));
             SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(200, 20));
         }},
        {"checked by the program", BS_AUTOCHECKBOX,
         [](HWND box, HWND) { SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0); }},
        {"a three-state box set half", BS_AUTO3STATE,
         [](HWND box, HWND) { SendMessageW(box, BM_SETCHECK, BST_INDETERMINATE, 0); }},
        {"disabled", BS_AUTOCHECKBOX,
         [](HWND box, HWND) {
             SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
             EnableWindow(box, FALSE);
         }},
        {"enabled again", BS_AUTOCHECKBOX,
         [](HWND box, HWND) {
             EnableWindow(box, FALSE);
             EnableWindow(box, TRUE);
         }},
        {"a new label", BS_AUTOCHECKBOX,
         [](HWND box, HWND) {
             SetFocus(box);
             SetWindowTextW(box, L"A much longer label than before");
         }},
        {"a label that wraps", BS_AUTOCHECKBOX | BS_MULTILINE,
         [](HWND box, HWND) {
             SetFocus(box);
             SetWindowTextW(box, L"A label long enough to wrap onto a second line of the box");
         }},
        {"a radio button chosen by an arrow's click", BS_AUTORADIOBUTTON,
         [](HWND box, HWND) {
             SetFocus(box);
             SendMessageW(box, BM_CLICK, 0, 0);
         }},
        {"a radio button left for another", BS_AUTORADIOBUTTON,
         [](HWND box, HWND other) {
             SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
             SetFocus(box);
             SetFocus(other);
             // Both buttons are in one group, so choosing the other clears this one, and the box
             // under test must redraw for a change it did not start.
             SendMessageW(other, BM_CLICK, 0, 0);
         }},
        {"the page scrolled up under the input panel", BS_AUTOCHECKBOX,
         [](HWND box, HWND) {
             SetFocus(box);
             // Moves the children with the page: a box at y = 10 goes to -15, so its top 15 rows
             // are cut off when it is checked afterwards.
             ScrollWindowEx(GetParent(box), 0, -25, nullptr, nullptr, nullptr, nullptr,
                            SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
             SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
         }},
        {"the box on the left of its label", BS_AUTOCHECKBOX | BS_LEFTTEXT,
         [](HWND box, HWND) {
             SetFocus(box);
             SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
         }},
    };
    for (const BoxCase& c : cases) {
        Page page;
        // WS_GROUP starts a group here and the second box joins it, which is what lets radio
        // buttons clear each other.
        HWND box = page.Add(L"Label of the box", c.style | WS_GROUP, 10, 60);
        HWND other = page.Add(L"Another", c.style, 120);
        UpdateWindow(page.window);
        PumpMessagesFor(50);
        c.act(box, other);
        UpdateWindow(page.window);
        // Without RDW_INVALIDATE this paints only what the box itself has marked as out of date. A
        // part it forgot to mark keeps its old pixels and shows up in the comparison.
        RedrawWindow(box, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        const std::vector<COLORREF> shown = Pixels(box);
        // Marks and erases everything, so the second picture owes nothing to earlier drawing.
        RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        EXPECT_TRUE(shown == Pixels(box)) << c.what;
    }
    DeleteObject(g_pageBrush);
}

// The small box the system draws when a box's state changes is never on the window before the box's own paint:
// whenever the box asks its page for its colours, it still shows its last whole paint.
TEST(ScaledCheckBoxes, AChangeNeverShowsTheSystemsSmallBox)
{
    CeStartDeviceScreen();
    g_pageBrush = CreateSolidBrush(RGB(255, 255, 255));
    const BoxCase cases[] = {
        {"checked", BS_AUTOCHECKBOX, [](HWND box, HWND) { SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0); }},
        {"pushed", BS_AUTOCHECKBOX, [](HWND box, HWND) { SendMessageW(box, BM_SETSTATE, TRUE, 0); }},
        {"focused", BS_AUTOCHECKBOX, [](HWND box, HWND) { SetFocus(box); }},
        {"disabled", BS_AUTOCHECKBOX, [](HWND box, HWND) { EnableWindow(box, FALSE); }},
        {"a new label", BS_AUTOCHECKBOX, [](HWND box, HWND) { SetWindowTextW(box, L"Another label"); }},
        {"a radio button chosen", BS_AUTORADIOBUTTON,
         [](HWND box, HWND) { SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0); }},
    };
    for (const BoxCase& c : cases) {
        Page page;
        HWND box = page.Add(L"Label of the box", c.style, 10, 60);
        // The box must be fully painted before the first picture is taken, as that picture is the
        // measure for the rest.
        UpdateWindow(page.window);
        const std::vector<COLORREF> before = Pixels(box);
        g_watchedBox = box;
        g_askedColours.clear();
        c.act(box, nullptr);
        g_watchedBox = nullptr;
        // No messages are pumped after the action, so the box must have asked for its colours
        // within the call itself. An empty list would let the loop below pass without comparing
        // anything.
        EXPECT_FALSE(g_askedColours.empty()) << c.what;
        for (size_t i = 0; i < g_askedColours.size(); ++i)
            EXPECT_TRUE(before == g_askedColours[i]) << c.what << ", colours asked " << i + 1 << " times";
    }
    DeleteObject(g_pageBrush);
}

}  // namespace
