// The Fonts page.
#include "explorer/core/ResourceString.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/Settings.h"
#include "explorer/dialogs/SettingsPages.h"
#include "explorer/resources/SettingsIds.h"

namespace {

// Edits the font settings: two drop-down lists handled here and three check boxes handled by the
// shared page code. OnFillControls turns the stored base and size into list positions, and
// OnControlCommand turns a chosen position back into a value, so the two conversions must stay
// each other's reverse. SetListHeights runs after filling and again after each resize.
constexpr int kFontBaseCount = (int)(kLastFontBase - kFirstFontBase + 1), kLargestFontSize = 4;

// ClearType sets a second change bit besides the font bit, and it is a global setting while bold
// and italic belong to the profile.
const SettingsCheckField kChecks[] = {
    {IDC_SETT_BOLD, PROFILE_SETTING(m_bFontBold), nullptr, eChangeFont, FALSE},
    {IDC_SETT_ITALIC, PROFILE_SETTING(m_bFontItalic), nullptr, eChangeFont, FALSE},
    {IDC_SETT_CLEARTYPE, GLOBAL_SETTING(m_bUseClearType), nullptr,
     eChangeFont | eChangeClearType, FALSE},
};
// The same rows in every shape but the landscape group box; the lists are wider than 27 units and the size
// label sits after the base list, so neither overlaps with Tahoma.
const SettingsRow kRows[] = {
    {IDC_SETT_FONT_GROUP, {2, 19, 134, 32}, {2, 19, 180, 32}, {}}, {IDC_SETT_FONT_BASE_LABEL, {4, 29, 30, 8}, {}, {}},
    {IDC_SETT_FONT_BASE, {35, 28, 30, 80}, {}, {}},     {IDC_SETT_FONT_SIZE_LABEL, {67, 29, 28, 8}, {}, {}},
    {IDC_SETT_FONT_SIZE, {96, 28, 38, 80}, {}, {}},     {IDC_SETT_BOLD, {7, 38, 24, 10}, {}, {}},
    {IDC_SETT_ITALIC, {33, 38, 29, 10}, {}, {}},       {IDC_SETT_CLEARTYPE, {7, 54, 51, 10}, {}, {}}};
// The final FALSE leaves the initial focus to the dialog manager instead of putting it on Cancel.
const SettingsPageInfo kFonts = {IDD_SETT_FONTS, IDS_SETT_FONTS_TITLE, IDS_SETT_FONTS_SUBTITLE, IDI_SETT_PAGE,
                                 IDI_SETT_PAGE_HR, kChecks, 3, kRows, 8, FALSE};

// Both the list items and the search for the stored base use this text, which is what makes the
// exact match work.
CString PointsText(int points)
{
    CString text;
    FormatResourceString(text, IDS_SETT_POINTS, points);
    return text;
}

} // namespace

CDlg_Sett_Fonts::CDlg_Sett_Fonts() : CDlg_Sett_Page(kFonts) {}

void CDlg_Sett_Fonts::OnFillControls()
{
    HWND base = GetDlgItem(IDC_SETT_FONT_BASE);
    ::SendMessageW(base, CB_RESETCONTENT, 0, 0);
    // Item i stands for the first base plus i: with a first base of 4, index 3 is 7 points.
    // OnControlCommand counts on this order.
    for (int i = 0; i < kFontBaseCount; ++i)
        ::SendMessageW(base, CB_ADDSTRING, 0, (LPARAM)PointsText((int)kFirstFontBase + i).GetString());
    // A stored base outside the list selects nothing.
    LRESULT found = ::SendMessageW(base, CB_FINDSTRINGEXACT, (WPARAM)-1,
                                   (LPARAM)PointsText((int)GetProfileSettings().m_dwFontBase).GetString());
    ::SendMessageW(base, CB_SETCURSEL, found == CB_ERR ? (WPARAM)-1 : (WPARAM)found, 0);
    // Sizes run against the list: the stored 4 is index 0 and a stored 1 is index 3. A stored 5
    // gives -1, which selects nothing.
    int size = kLargestFontSize - (int)GetProfileSettings().m_dwFontSize;
    ::SendDlgItemMessageW(m_hWnd, IDC_SETT_FONT_SIZE, CB_SETCURSEL, size >= 0 ? (WPARAM)size : (WPARAM)-1, 0);
    SetListHeights();
}

void CDlg_Sett_Fonts::SetListHeights()
{
    // An index of -1 sets the height of the closed selection field, not of the items in the
    // dropped list.
    for (UINT id : {IDC_SETT_FONT_BASE, IDC_SETT_FONT_SIZE})
        ::SendDlgItemMessageW(m_hWnd, (int)id, CB_SETITEMHEIGHT, (WPARAM)-1, ScaleForDpi(10));
}

BOOL CDlg_Sett_Fonts::OnControlCommand(UINT id, int code)
{
    if (code != CBN_SELCHANGE || (id != IDC_SETT_FONT_BASE && id != IDC_SETT_FONT_SIZE)) return FALSE;
    HWND list = GetDlgItem((int)id);
    LRESULT index = ::SendMessageW(list, CB_GETCURSEL, 0, 0);
    LRESULT count = ::SendMessageW(list, CB_GETCOUNT, 0, 0);
    // Without a valid selection the command still counts as handled, but neither a setting nor the
    // change flag is touched.
    if (index == CB_ERR || count <= 0) return TRUE;
    // The position is converted back: index 2 becomes the first base plus 2, or for the size list
    // 4 - 2 = 2.
    if (id == IDC_SETT_FONT_BASE)
        GetProfileSettings().m_dwFontBase = (DWORD)index + kFirstFontBase;
    else
        GetProfileSettings().m_dwFontSize = (DWORD)(kLargestFontSize - index);
    GetGlobalSettings().m_dwSettingsChangeFlags |= eChangeFont;
    return TRUE;
}

LRESULT CDlg_Sett_Fonts::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = CDlg_Sett_Page::WindowProc(message, wParam, lParam);
    // The base class handles the resize first, so the heights set here are the last word.
    // Minimizing is left out.
    if (message == WM_SIZE && (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED)) SetListHeights();
    return result;
}
