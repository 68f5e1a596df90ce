// The property pages on the screen the device has (240x320 turned to 320x240 on one device, 480x640 on
// another): every control inside its page and above the tabs; screenshots of the file, folder and
// cluster-chain pages.
#include "DialogScript.h"
#include "explorer/core/FontCache.h"
#include "explorer/core/ProgressBar.h"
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
#include "platform/testing/ScreenCapture.h"
#include "platform/wince/DeviceDisplay.h"
#include "platform/wince/ScreenMetrics.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <functional>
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

// Colours further apart than anti-aliasing and gradients make neighbours.
bool Differs(COLORREF a, COLORREF b)
{
    return abs(GetRValue(a) - GetRValue(b)) + abs(GetGValue(a) - GetGValue(b)) + abs(GetBValue(a) - GetBValue(b)) > 90;
}

// The width of the text in the gauge's middle three quarters, from its first column to its last: pixels unlike
// the row's colour at the gauge's right end (the bar's gradient runs from top to bottom).
int GaugeTextWidthOnScreen(HWND gauge)
{
    RECT r;
    GetWindowRect(gauge, &r);
    HDC screen = GetDC(nullptr);
    const int eighth = (r.right - r.left) / 8;
    int first = INT_MAX, last = INT_MIN;
    for (int x = r.left + eighth; x < r.right - eighth; ++x)
        for (int y = r.top + 2; y < r.bottom - 2; ++y)
            if (Differs(GetPixel(screen, x, y), GetPixel(screen, r.right - 4, y))) {
                first = std::min(first, x);
                last = std::max(last, x);
                break;
            }
    ReleaseDC(nullptr, screen);
    return first <= last ? last - first + 1 : 0;
}

// The width of the text drawn alone, from its first dark column to its last.
int TextWidth(const text_picture::TextPicture& alone, int width, int height)
{
    int first = INT_MAX, last = INT_MIN;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (text_picture::IsDark(alone.At(x, y))) {
                first = std::min(first, x);
                last = std::max(last, x);
                break;
            }
    return first <= last ? last - first + 1 : 0;
}

// The height on the screen of what the page draws left of the name's label, on the label's middle row and the
// rows next to it: the item's icon.
int IconHeightOnScreen(HWND page)
{
    RECT label, pageRect;
    GetWindowRect(GetDlgItem(page, IDC_PROP_NAME_LABEL), &label);
    GetWindowRect(page, &pageRect);
    HDC screen = GetDC(nullptr);
    const COLORREF background = GetPixel(screen, pageRect.left + 1, label.top);
    auto inkOnRow = [&](int y) {
        for (int x = pageRect.left; x < label.left; ++x)
            if (Differs(GetPixel(screen, x, y), background)) return true;
        return false;
    };
    const int middle = (label.top + label.bottom) / 2;
    int top = middle, bottom = middle;
    const bool found = inkOnRow(middle);
    if (found) {
        while (top > pageRect.top && inkOnRow(top - 1)) --top;
        while (bottom < pageRect.bottom && inkOnRow(bottom + 1)) ++bottom;
    }
    ReleaseDC(nullptr, screen);
    return found ? bottom - top + 1 : 0;
}

int FontHeight(HFONT font)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return metrics.tmHeight;
}

// Shows the folder's sheet and runs the check on its General page, settled and painted.
void OnFolderPage(const std::function<void(HWND sheet, HWND page)>& check)
{
    StartPropertyServices();
    CreateDirectoryW(L"\\Storage Card\\Pictures", nullptr);
    Script script;
    script.Add([&]() {
        HWND sheet = FindOwnWindow(L"Properties");
        HWND page = sheet ? ShownPage(sheet) : nullptr;
        if (!page || !IsWindowEnabled(GetDlgItem(page, IDC_PROP_OK))) return false;
        RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        check(sheet, page);
        PostMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_PROP_CANCEL, BN_CLICKED), 0);
        return true;
    });
    ShowFolderProperties(L"\\Storage Card\\Pictures");
    EXPECT_TRUE(script.Done());
    RemoveDirectoryW(L"\\Storage Card\\Pictures");
    StopPropertyServices();
}

// What the page's controls draw themselves is drawn at the page's scale, the design dpi: on the square 480
// screen at 96 dpi as large as on the 480x640 screen, where the check boxes, the gauge's text, the tabs and the
// icon stayed at 96 dpi beside texts twice their size.
TEST(PropertyScreens, CheckBoxesAreDrawnAtThePagesScale)
{
    const int dpi = CeScreenMetrics().designDpi;
    OnFolderPage([&](HWND, HWND page) {
        for (UINT id : {IDC_PROP_ARCHIVE, IDC_PROP_SYSTEM, IDC_PROP_HIDDEN, IDC_PROP_READONLY}) {
            // The screen shows the page's paint a moment later on a loaded machine.
            int width = 0;
            testing_support::WaitUntil([&]() {
                width = testing_support::CheckBoxWidthOnScreen(GetDlgItem(page, id));
                return abs(width - 12 * dpi / 96) <= 1;
            });
            EXPECT_NEAR(12 * dpi / 96, width, 1) << "box " << id;
        }
    });
}

TEST(PropertyScreens, TheGaugesTextIsDrawnAtThePagesScale)
{
    const int dpi = CeScreenMetrics().designDpi;
    OnFolderPage([&](HWND, HWND page) {
        HWND gauge = GetDlgItem(page, IDC_PROP_GAUGE);
        wchar_t text[128] = {};
        GetWindowTextW(gauge, text, 128);
        RECT r;
        GetClientRect(gauge, &r);
        const text_picture::TextPicture alone(GetCachedFontAt(kProgressPercentFont, dpi), text, r.right, r.bottom,
                                              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // The shown text has its edges smoothed and a shadow: a tenth either way, where 96-dpi text is far narrower.
        const int expected = TextWidth(alone, r.right, r.bottom);
        int shown = 0;
        testing_support::WaitUntil([&]() {
            shown = GaugeTextWidthOnScreen(gauge);
            return abs(shown - expected) <= expected / 10;
        });
        EXPECT_GT(expected, 0) << text;
        EXPECT_NEAR(expected, shown, expected / 10) << text;
    });
}

TEST(PropertyScreens, TheTabsAreAsHighAsALineOfThePage)
{
    OnFolderPage([&](HWND sheet, HWND page) {
        HWND tabs = FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr);
        ASSERT_NE(nullptr, tabs);
        RECT tab = {};
        ASSERT_TRUE(TabCtrl_GetItemRect(tabs, 0, &tab));
        const HFONT pageFont = (HFONT)SendDlgItemMessageW(page, IDC_PROP_NAME_LABEL, WM_GETFONT, 0, 0);
        EXPECT_GE(tab.bottom - tab.top, FontHeight(pageFont));
        RECT pageRect, tabsRect;
        GetWindowRect(page, &pageRect);
        GetWindowRect(tabs, &tabsRect);
        EXPECT_LE(pageRect.bottom, tabsRect.top) << "the page ends above the taller tabs";
    });
}

TEST(PropertyScreens, TheItemsIconIsDrawnAtThePagesScale)
{
    const int size = 16 * CeScreenMetrics().designDpi / 96;
    OnFolderPage([&](HWND, HWND page) {
        int height = 0;
        testing_support::WaitUntil([&]() {
            height = IconHeightOnScreen(page);
            return height > size * 5 / 8 && height <= size;
        });
        EXPECT_GT(height, size * 5 / 8) << "the folder's image fills most of its " << size << "-pixel square";
        EXPECT_LE(height, size);
    });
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
