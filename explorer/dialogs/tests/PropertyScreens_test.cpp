// The property pages on the screen the device has (240x320 turned to 320x240 on one device, 480x640 on
// another): every control inside its page and above the tabs; screenshots of the file, folder and
// cluster-chain pages.
#include "DialogScript.h"
#include "SheetScreens.h"
#include "TextPicture.h"
#include "explorer/dialogs/PropertySheets.h"
#include "explorer/panels/IconProvider.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/resources/PropertyPagesIds.h"
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FSUtil.h"
#include "platform/shell/DeviceScreen.h"
#include "platform/testing/GuiDriver.h"
#include "platform/wince/DeviceDisplay.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

using namespace dialog_script;

namespace {

HWND ShownPage(HWND sheet)
{
    return sheet_screens::ShownPage(sheet, IDC_PROP_OK);
}

void CheckAndCapture(HWND sheet, int index, const std::wstring& name)
{
    sheet_screens::CheckAndCapturePage(sheet, index, IDC_PROP_OK, 400, L"properties-" + name);
}

// The dark pixels of the lowest row of the static's first text line, drawn as the static draws its text into
// a white picture of the static's size.
std::vector<POINT> LowestTextRow(HWND label)
{
    RECT client;
    GetClientRect(label, &client);
    wchar_t text[256] = {};
    GetWindowTextW(label, text, 256);
    const LONG style = GetWindowLongW(label, GWL_STYLE);
    const UINT align = (style & SS_TYPEMASK) == SS_RIGHT ? DT_RIGHT : (style & SS_TYPEMASK) == SS_CENTER ? DT_CENTER
                                                                                                         : DT_LEFT;
    const UINT ellipsis = (style & SS_ELLIPSISMASK) == SS_PATHELLIPSIS ? DT_SINGLELINE | DT_PATH_ELLIPSIS
                          : (style & SS_ELLIPSISMASK) == SS_ENDELLIPSIS ? DT_SINGLELINE | DT_END_ELLIPSIS
                                                                          : 0;
    const text_picture::TextPicture alone((HFONT)SendMessageW(label, WM_GETFONT, 0, 0), text, client.right,
                                          client.bottom,
                                          align | ellipsis | DT_WORDBREAK | DT_EXPANDTABS |
                                              ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0));
    // The first line only: a wrapped second one may be partly covered by design.
    std::vector<POINT> row;
    for (int y = std::min<int>(client.bottom, alone.LineHeight()) - 1; y >= 0 && row.empty(); --y)
        for (int x = 0; x < client.right; ++x)
            if (text_picture::IsDark(alone.At(x, y))) row.push_back({x, y});
    return row;
}

// Every text line of the page shows its lowest row of pixels on the screen: no line below paints over the
// descenders of the one above.
void ExpectTextsWhole(HWND sheet, const std::wstring& name)
{
    HWND page = ShownPage(sheet);
    ASSERT_NE(nullptr, page) << name;
    HDC screen = GetDC(nullptr);
    int checked = 0;
    for (HWND control = GetWindow(page, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        wchar_t cls[16] = {};
        GetClassNameW(control, cls, 16);
        if (!IsWindowVisible(control) || _wcsicmp(cls, L"Static") != 0 || !GetWindowTextLengthW(control)) continue;
        POINT origin = {0, 0};
        ClientToScreen(control, &origin);
        const std::vector<POINT> row = LowestTextRow(control);
        int shown = 0;
        for (const POINT& p : row) shown += text_picture::IsDark(GetPixel(screen, origin.x + p.x, origin.y + p.y));
        EXPECT_EQ((int)row.size(), shown) << name << " control " << GetDlgCtrlID(control) << ", row "
                                          << (row.empty() ? -1 : row[0].y);
        ++checked;
    }
    ReleaseDC(nullptr, screen);
    // The square screen shows three lines besides the name, the others five or more.
    EXPECT_GE(checked, GetSystemMetrics(SM_CXSCREEN) == GetSystemMetrics(SM_CYSCREEN) ? 7 : 8) << name;
}

// Shows the sheet of the path and captures both pages; turned, the screen turns while the sheet is open and the
// sheet follows it.
void CaptureSheet(const wchar_t* path, bool folder, const std::wstring& name, bool turned = false)
{
    Script script;
    script.Add([&]() {
        HWND sheet = FindOwnWindow(L"Properties");
        if (!sheet || !ShownPage(sheet) || !IsWindowEnabled(GetDlgItem(ShownPage(sheet), IDC_PROP_OK))) return false;
        if (turned) {
            EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, sheet_screens::Turn(CE_DMDO_90));
            testing_support::PumpMessagesFor(800);
            RECT r;
            GetWindowRect(sheet, &r);
            EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), r.right - r.left) << "the open sheet takes the turned width";
        }
        CheckAndCapture(sheet, 0, name);
        ExpectTextsWhole(sheet, name);
        CheckAndCapture(sheet, 1, name + L"-clusters");
        PostMessageW(ShownPage(sheet), WM_COMMAND, MAKEWPARAM(IDC_PROP_CANCEL, BN_CLICKED), 0);
        return true;
    });
    if (folder)
        ShowFolderProperties(path);
    else
        ShowFileProperties(path, nullptr);
    EXPECT_TRUE(script.Done());
}

// Dark pixels on the screen in the right quarter of the control.
int InkInRightQuarter(HWND control)
{
    RECT r;
    GetWindowRect(control, &r);
    HDC screen = GetDC(nullptr);
    int ink = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.right - (r.right - r.left) / 4; x < r.right; ++x)
            ink += text_picture::IsDark(GetPixel(screen, x, y));
    ReleaseDC(nullptr, screen);
    return ink;
}

void StartPropertyServices()
{
    ResetSettings();
    CeStartDeviceScreen();
    CDsk::Initialize();
    CFSUtil::Initialize();
    CFATHelper::Initialize();
    CreateIconProvider();
    LoadFormatStrings();
}

void StopPropertyServices()
{
    DestroyIconProvider();
    CFATHelper::Finalize();
    CFSUtil::Finalize();
    CDsk::Finalize();
}

// A location longer than its row fills the row and ends in an ellipsis, where it broke after its first word
// ("\Storage") and showed the rest on a second line the row cuts.
TEST(PropertyScreens, ALongLocationFillsItsRowWithAnEllipsis)
{
    StartPropertyServices();
    const wchar_t folder[] = L"\\Storage Card\\HolidaysByTheSeaAndInTheMountainsOfTwentyTwentySix";
    CreateDirectoryW(folder, nullptr);
    const std::wstring path = std::wstring(folder) + L"\\notes.txt";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    CloseHandle(file);
    Script script;
    script.Add([&]() {
        HWND sheet = FindOwnWindow(L"Properties");
        HWND page = sheet ? ShownPage(sheet) : nullptr;
        if (!page || !IsWindowEnabled(GetDlgItem(page, IDC_PROP_OK))) return false;
        HWND location = GetDlgItem(page, IDC_PROP_LOCATION);
        // The square screens show no location row.
        if (IsWindowVisible(location)) {
            RedrawWindow(page, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            EXPECT_GT(InkInRightQuarter(location), 0) << "the location reaches the end of its row";
            ExpectTextsWhole(sheet, L"long location");
        }
        sheet_screens::CheckAndCapturePage(sheet, 0, IDC_PROP_OK, 400, L"properties-long-location");
        PostMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_PROP_CANCEL, BN_CLICKED), 0);
        return true;
    });
    ShowFileProperties(path.c_str(), nullptr);
    EXPECT_TRUE(script.Done());
    DeleteFileW(path.c_str());
    RemoveDirectoryW(folder);
    StopPropertyServices();
}

TEST(PropertyScreens, FileFolderAndClusterPages)
{
    StartPropertyServices();
    const bool turn = GetSystemMetrics(SM_CXSCREEN) == 240 && GetSystemMetrics(SM_CYSCREEN) == 320;
    CreateDirectoryW(L"\\Storage Card\\Pictures", nullptr);
    HANDLE file = CreateFileW(L"\\Storage Card\\Pictures\\holiday.jpg", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                              nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    std::string bytes(70000, 'p');
    DWORD written = 0;
    WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    CloseHandle(file);
    // Wine's virtual desktop turns once and cannot turn back: portrait first, then turned with the file's sheet
    // open.
    for (int pass = 0; pass < (turn ? 2 : 1); ++pass) {
        CaptureSheet(L"\\Storage Card\\Pictures\\holiday.jpg", false, L"file", pass == 1);
        CaptureSheet(L"\\Storage Card\\Pictures", true, L"folder");
        CaptureSheet(L"\\", true, L"device");
    }
    DeleteFileW(L"\\Storage Card\\Pictures\\holiday.jpg");
    RemoveDirectoryW(L"\\Storage Card\\Pictures");
    StopPropertyServices();
}

} // namespace
