// The clothing size dialog: lists filled from the size table, rows kept in step.
#include "ClothingSizeDialog.h"

#include "ClothingSizes.h"
#include "ConverterResources.h"
#include "Language.h"
#include "StringUtil.h"
#include "platform/shell/AygShell.h"
#include "platform/wince/DeviceDisplay.h"
#include "platform/wince/ScreenMetrics.h"

#include <string>

namespace {

// The size lists by region of the table.
const int kSizeLists[clothing_sizes::kRegionCount] = {IDC_CLOTHING_US, IDC_CLOTHING_EUROPE, IDC_CLOTHING_UK,
                                                      IDC_CLOTHING_JAPAN};
// The lists that hide for types without U.K. and Japanese sizes, with their boxes.
const int kOptional[] = {IDC_CLOTHING_UK, IDC_CLOTHING_JAPAN, IDC_CLOTHING_UK_BOX, IDC_CLOTHING_JAPAN_BOX};

// Each control's place (dialog units x, y, cx, cy; a combo box's height holds its drop-down) on the portrait
// screen (the template's), the landscape one (the four lists in one row) and the square one (two rows drawn
// closer): each screen shows all four lists inside the room between the bars.
struct ControlPlaces {
    int id;
    int places[3][4];
};
const ControlPlaces kPlaces[] = {
    {IDC_CLOTHING_TITLE, {{26, 4, 82, 19}, {4, 2, 175, 18}, {4, 1, 131, 18}}},
    {IDC_CLOTHING_TYPE_LABEL, {{7, 28, 87, 10}, {7, 21, 170, 10}, {7, 20, 122, 10}}},
    {IDC_CLOTHING_TYPE, {{7, 40, 122, 107}, {7, 31, 170, 70}, {7, 30, 125, 70}}},
    {IDC_CLOTHING_US_BOX, {{9, 59, 52, 33}, {4, 50, 43, 28}, {9, 45, 52, 26}}},
    {IDC_CLOTHING_EUROPE_BOX, {{76, 59, 52, 33}, {49, 50, 43, 28}, {76, 45, 52, 26}}},
    {IDC_CLOTHING_UK_BOX, {{9, 97, 52, 33}, {94, 50, 43, 28}, {9, 73, 52, 26}}},
    {IDC_CLOTHING_JAPAN_BOX, {{76, 97, 52, 33}, {139, 50, 43, 28}, {76, 73, 52, 26}}},
    {IDC_CLOTHING_US, {{15, 72, 38, 77}, {8, 61, 35, 45}, {15, 55, 38, 50}}},
    {IDC_CLOTHING_EUROPE, {{84, 72, 38, 81}, {53, 61, 35, 45}, {84, 55, 38, 50}}},
    {IDC_CLOTHING_UK, {{15, 110, 38, 82}, {98, 61, 35, 45}, {15, 83, 38, 24}}},
    {IDC_CLOTHING_JAPAN, {{84, 110, 38, 78}, {143, 61, 35, 45}, {84, 83, 38, 24}}},
};

std::wstring Localized(unsigned id)
{
    wchar_t text[41] = {};
    GetStringUtil()->LoadResString(text, GetLanguage()->LocalizeStringId(id), 41);
    return text;
}

} // namespace

ClothingSizeDialog::ClothingSizeDialog(CWnd* parent) : CDialog(IDD_CLOTHING, parent) {}

BOOL ClothingSizeDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Full screen above an empty menu bar, so nothing of the unit screen shows below it, and above the input
    // panel while it is up (the dialog scrolls to what does not fit); "ok" closes it.
    SHINITDLGINFO init = {SHIDIM_FLAGS, m_hWnd, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLG | SHIDIF_EMPTYMENU};
    SHInitDialog(&init);
    // A screen whose design pixels are larger than its dpi's (the square 480 at 96 dpi) draws the type larger.
    const ScreenMetrics screen = CeScreenMetrics();
    if (screen.designDpi != screen.dpi && designFont_.CreateAtDpi(GetFont(), screen.designDpi))
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            ::SendMessageW(child, WM_SETFONT, WPARAM(designFont_.m_hObject), FALSE);
    static const int kTexts[] = {IDC_CLOTHING_TITLE,  IDC_CLOTHING_TYPE_LABEL, IDC_CLOTHING_US_BOX,
                                 IDC_CLOTHING_EUROPE_BOX, IDC_CLOTHING_UK_BOX, IDC_CLOTHING_JAPAN_BOX};
    for (int i = 0; i < 6; ++i)
        ::SetDlgItemTextW(m_hWnd, kTexts[i], Localized(IDS_CLOTHING_TEXT_FIRST + unsigned(i)).c_str());
    HWND types = ::GetDlgItem(m_hWnd, IDC_CLOTHING_TYPE);
    for (int t = 0; t < clothing_sizes::kTypeCount; ++t)
        ::SendMessageW(types, CB_ADDSTRING, 0, LPARAM(Localized(IDS_CLOTHING_TYPE_FIRST + unsigned(t)).c_str()));
    ::SendMessageW(types, CB_SETCURSEL, 0, 0);
    FillSizes();
    PlaceControls();
    return TRUE;
}

void ClothingSizeDialog::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    if (type == SIZE_RESTORED || type == SIZE_MAXIMIZED) PlaceControls();
}

void ClothingSizeDialog::PlaceControls()
{
    const SIZE screen = CeScreenSize();
    const int shape = screen.cx > screen.cy ? 1 : screen.cx == screen.cy ? 2 : 0;
    // The template's units are at the screen's dpi; the places are drawn at the design dpi.
    const ScreenMetrics metrics = CeScreenMetrics();
    auto scaled = [&metrics](LONG v) { return LONG(MulDiv(v, metrics.designDpi, metrics.dpi)); };
    for (const ControlPlaces& control : kPlaces) {
        const int* place = control.places[shape];
        RECT r = {place[0], place[1], place[0] + place[2], place[1] + place[3]};
        ::MapDialogRect(m_hWnd, &r);
        r = {scaled(r.left), scaled(r.top), scaled(r.right), scaled(r.bottom)};
        ::MoveWindow(::GetDlgItem(m_hWnd, control.id), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
}

void ClothingSizeDialog::FillSizes()
{
    const int type = int(::SendDlgItemMessageW(m_hWnd, IDC_CLOTHING_TYPE, CB_GETCURSEL, 0, 0));
    for (int list : kSizeLists) ::SendDlgItemMessageW(m_hWnd, list, CB_RESETCONTENT, 0, 0);
    if (type < 0 || type >= clothing_sizes::kTypeCount) return;
    const int show = clothing_sizes::RowCount(type, clothing_sizes::kUk) ? SW_SHOW : SW_HIDE;
    for (int id : kOptional) ::ShowWindow(::GetDlgItem(m_hWnd, id), show);
    for (int region = 0; region < clothing_sizes::kRegionCount; ++region) {
        for (int row = 0; row < clothing_sizes::RowCount(type, region); ++row)
            ::SendDlgItemMessageW(m_hWnd, kSizeLists[region], CB_ADDSTRING, 0,
                                LPARAM(clothing_sizes::SizeText(type, region, row)));
        ::SendDlgItemMessageW(m_hWnd, kSizeLists[region], CB_SETCURSEL, 0, 0);
    }
}

void ClothingSizeDialog::SyncSizes(int list)
{
    const LRESULT row = ::SendDlgItemMessageW(m_hWnd, list, CB_GETCURSEL, 0, 0);
    if (row < 0) return;
    for (int other : kSizeLists) ::SendDlgItemMessageW(m_hWnd, other, CB_SETCURSEL, WPARAM(row), 0);
}

LRESULT ClothingSizeDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_CLOSEUP) {
        const int id = LOWORD(wParam);
        if (id == IDC_CLOTHING_TYPE) {
            FillSizes();
            return 0;
        }
        for (int list : kSizeLists) {
            if (id == list) {
                SyncSizes(id);
                return 0;
            }
        }
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
