// The clothing sizes on each screen shape, with the input panel down and up: the type and all four size lists
// can be tapped (the dialog scrolls to what the panel covers) and each list's field is wide enough for its
// sizes; screenshots "Abacor-clothing-<screen>" and "Abacor-clothing-panel-<screen>".
#include "ClothingSizeDialog.h"
#include "ConverterResources.h"
#include "platform/shell/AygShell.h"
#include "platform/testing/ControlReach.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

const int kLists[] = {IDC_CLOTHING_US, IDC_CLOTHING_EUROPE, IDC_CLOTHING_UK, IDC_CLOTHING_JAPAN};

std::wstring ScreenName()
{
    return std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" + std::to_wstring(GetSystemMetrics(SM_CYSCREEN));
}

std::function<bool()> g_step;

// The step pumps messages itself: a tick inside it waits for the step to end.
void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD)
{
    static bool running = false;
    if (running || !g_step) return;
    running = true;
    if (g_step()) {
        g_step = nullptr;
        KillTimer(nullptr, id);
    }
    running = false;
}

// The widest size of the list fits its closed field.
void ExpectSizesFit(HWND list)
{
    COMBOBOXINFO combo = {};
    combo.cbSize = sizeof(combo);
    ASSERT_TRUE(GetComboBoxInfo(list, &combo));
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageW(list, WM_GETFONT, 0, 0));
    const int count = (int)SendMessageW(list, CB_GETCOUNT, 0, 0);
    EXPECT_GT(count, 0);
    for (int i = 0; i < count; ++i) {
        wchar_t text[64] = L"";
        SendMessageW(list, CB_GETLBTEXT, i, LPARAM(text));
        SIZE extent = {};
        GetTextExtentPoint32W(dc, text, lstrlenW(text), &extent);
        EXPECT_LE(extent.cx, combo.rcItem.right - combo.rcItem.left)
            << "list " << GetDlgCtrlID(list) << " size " << i << " on " << testing::PrintToString(ScreenName());
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
}

// The lists fill the screen's width in type of the screen's size, not a corner of it in small type (the square
// 480 screen has the dpi of the 240 one).
void ExpectDrawnAcrossTheScreen(HWND dialog)
{
    RECT client = {}, farthest = {};
    GetClientRect(dialog, &client);
    GetWindowRect(GetDlgItem(dialog, IDC_CLOTHING_JAPAN_BOX), &farthest);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&farthest), 2);
    EXPECT_GT(farthest.right * 10, client.right * 6) << "the last box ends at " << farthest.right << " of "
                                                      << client.right << " on " << testing::PrintToString(ScreenName());
    LOGFONTW font = {};
    GetObjectW((HFONT)SendDlgItemMessageW(dialog, IDC_CLOTHING_US, WM_GETFONT, 0, 0), sizeof font, &font);
    const int shorter = std::min(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_GT(std::abs(font.lfHeight) * 30, shorter) << "the lists' type is " << font.lfHeight << " pixels high on "
                                                    << testing::PrintToString(ScreenName());
}

TEST(ClothingSizeDialog, AllFourListsCanBeReadAndChosenWithThePanelDownAndUp)
{
    bool checked = false;
    ClothingSizeDialog shown(nullptr);
    g_step = [&]() {
        HWND dialog = shown.m_hWnd;
        if (!dialog || !IsWindowVisible(dialog)) return false;
        // Shirts: a type with sizes in all four systems.
        HWND type = GetDlgItem(dialog, IDC_CLOTHING_TYPE);
        SendMessageW(type, CB_SETCURSEL, 5, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_CLOTHING_TYPE, CBN_CLOSEUP), LPARAM(type));
        testing_support::PumpMessagesFor(300);
        for (int id : kLists) {
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, id))) << id;
            ExpectSizesFit(GetDlgItem(dialog, id));
        }
        ExpectDrawnAcrossTheScreen(dialog);
        for (const std::string& missed : testing_support::UntappableControls(dialog))
            ADD_FAILURE() << "panel down on " << testing::PrintToString(ScreenName()) << ": " << missed;
        testing_support::PumpMessagesFor(300);
        testing_support::CaptureWindowToPng(nullptr,
                                            testing_support::ScreenshotPath(L"Abacor-clothing-" + ScreenName()));
        SipShowIM(SIPF_ON);
        testing_support::PumpMessagesFor(400);
        for (const std::string& missed : testing_support::UntappableControls(dialog))
            ADD_FAILURE() << "panel up on " << testing::PrintToString(ScreenName()) << ": " << missed;
        testing_support::PumpMessagesFor(300);
        testing_support::CaptureWindowToPng(
            nullptr, testing_support::ScreenshotPath(L"Abacor-clothing-panel-" + ScreenName()));
        SipShowIM(SIPF_OFF);
        checked = true;
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    };
    SetTimer(nullptr, 0, 50, Tick);
    shown.DoModal();
    EXPECT_TRUE(checked);
}

} // namespace
