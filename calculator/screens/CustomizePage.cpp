// The Customize page: key counts, key commands and swaps of the custom groups, shown in a preview keypad
// that is painted and hit-tested at the same place.
#include "CustomizePage.h"

#include "MainDialog.h"
#include "OptionsResources.h"
#include "ScreenState.h"
#include "Settings.h"
#include "Surface.h"

#include <windowsx.h>

namespace {

// Edits the key count and command names of the custom groups directly in the shared settings and
// rebuilds the preview after each change. A change of group or count goes through CreatePreview,
// which lays out panel_ and takes count_ from it. slot_ is the selected key, where adding starts
// and which a swap exchanges. The page paints panel_ itself at origin_ and subtracts the same
// origin_ from taps, so drawing and hit-testing must keep sharing it.
const int kCounts[] = {10, 12, 15, 18, 20, 24, 32, 40};
constexpr int kNameLength = 40;  // characters of a command name taken from the key list
const wchar_t* const kCustomSections[] = {L"Custom1", L"Custom2", L"Custom3"};

}  // namespace

CustomizePage::CustomizePage()
    : OptionsPage(IDD_OPTIONS_CUSTOMIZE, IDS_TAB_CUSTOMIZE), preview_(nullptr), swapArmed_(0), edited_(false),
      count_(0), slot_(0), origin_{0, 0}
{
}

CustomizePage::~CustomizePage() { DestroyPreview(); }

BOOL CustomizePage::OnInitDialog()
{
    OptionsPage::OnInitDialog();
    static const ControlText kTexts[] = {{IDC_CUSTOM_GROUP_LABEL, 550}, {IDC_CUSTOM_COUNT_LABEL, IDS_CUSTOM_COUNT},
                                         {IDC_CUSTOM_ADD_LABEL, 551},   {IDC_CUSTOM_SWITCH, 552},
                                         {IDC_CUSTOM_ADD_GROUP, 553},   {IDC_CUSTOM_ADD, 554}};
    SetTexts(kTexts, sizeof kTexts / sizeof kTexts[0]);
    // The preview stands below the lowest control.
    RECT buttons;
    ::GetWindowRect(GetDlgItem(IDC_CUSTOM_ADD), &buttons);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&buttons), 2);
    origin_ = {0, buttons.bottom + S(4)};

    MainDialog* main = MainDialog::GetInstance();
    // Kinds below kFirstLayoutKind are the groups that can be edited; those from it on are the
    // layouts whose keys are offered as a source.
    for (int kind = kFirstKeypadKind; kind < kFirstLayoutKind; ++kind) ComboAdd(IDC_CUSTOM_GROUP, main->Title(kind));
    SendDlgItemMessage(IDC_CUSTOM_GROUP, CB_SETCURSEL, 0);
    for (int kind = kFirstLayoutKind; kind < kFirstLayoutKind + main->LayoutGroupCount() && kind < kGroupKinds; ++kind)
        ComboAdd(IDC_CUSTOM_LAYOUT_GROUP, main->Title(kind));
    SendDlgItemMessage(IDC_CUSTOM_LAYOUT_GROUP, CB_SETCURSEL, 0);
    FillKeyList();
    for (int count : kCounts) ComboAdd(IDC_CUSTOM_COUNT, std::to_wstring(count));
    // Comes last because it places the preview at origin_ and selects an entry of the count list,
    // so both must be ready.
    OnGroupChanged();
    return TRUE;
}

// The combo box reports a negative index without a selection; that and an index past the custom
// groups become group 0, so the result can index the settings arrays.
int CustomizePage::Group()
{
    const int g = ComboSelection(IDC_CUSTOM_GROUP);
    return g >= 0 && g < Settings::kCustomGroups ? g : 0;
}

void CustomizePage::CreatePreview(int group)
{
    DestroyPreview();
    // The window is created without WS_VISIBLE: it serves the panel's layout and carries the
    // describing text, while Paint draws the keys on the page.
    preview_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, origin_.x, origin_.y, S(240), S(80), m_hWnd,
                               HMENU(INT_PTR(kPreviewId)), GetModuleHandleW(nullptr), nullptr);
    panel_.Layout(WM_NULL, preview_, m_hWnd, kCustomSections[group]);
    count_ = panel_.Count();
    DescribePreview();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CustomizePage::DestroyPreview()
{
    panel_.Clear();
    if (preview_) ::DestroyWindow(preview_);
    preview_ = nullptr;
}

void CustomizePage::FillKeyList()
{
    SendDlgItemMessage(IDC_CUSTOM_KEY, CB_RESETCONTENT);
    // Layout sections are numbered from 1, so the first entry of the group list reads section "1".
    // A key without a name there is listed by its number: a missing Btn7 appears as "7".
    const std::wstring section = std::to_wstring(ComboSelection(IDC_CUSTOM_LAYOUT_GROUP) + 1);
    int n = 10;
    LayoutIni().GetInt(section.c_str(), L"NumberOfButtons", &n, 10);
    for (int i = 1; i <= n && i <= KeypadPanel::kMaxKeys; ++i) {
        wchar_t name[IniDocument::kMaxTextLength + 1] = {};
        LayoutIni().GetString(section.c_str(), (L"Btn" + std::to_wstring(i)).c_str(), name, std::to_wstring(i).c_str());
        ComboAdd(IDC_CUSTOM_KEY, name);
    }
    SendDlgItemMessage(IDC_CUSTOM_KEY, CB_SETCURSEL, 0);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CustomizePage::OnGroupChanged()
{
    const int g = Group();
    CreatePreview(g);
    slot_ = 0;
    int entry = 0;
    // A count that is not in kCounts leaves entry 0 selected. CB_SETCURSEL sends no CBN_SELCHANGE,
    // so showing the count does not run OnCountChanged and write it back.
    for (int i = 0; i < int(sizeof kCounts / sizeof kCounts[0]); ++i)
        if (kCounts[i] == count_) entry = i;
    SendDlgItemMessage(IDC_CUSTOM_COUNT, CB_SETCURSEL, WPARAM(entry));
}

// The setting is stored before the preview is rebuilt. The selection is kept and may now lie past
// the end: with slot 30 and a change from 32 keys to 10, OnAdd writes nothing until a press on the
// page resets the slot to 0.
void CustomizePage::OnCountChanged()
{
    const int entry = ComboSelection(IDC_CUSTOM_COUNT);
    if (entry < 0 || entry >= int(sizeof kCounts / sizeof kCounts[0])) return;
    const int g = Group();
    Screens().settings->customButtonCount[g] = uint32_t(kCounts[entry]);
    CreatePreview(g);
    edited_ = true;
}

void CustomizePage::OnAdd()
{
    // Without a selected key nothing is written.
    if (slot_ < 0 || slot_ >= count_) return;
    const int entry = ComboSelection(IDC_CUSTOM_KEY);
    if (entry < 0) return;
    wchar_t name[256] = {};
    SendDlgItemMessage(IDC_CUSTOM_KEY, CB_GETLBTEXT, WPARAM(entry), LPARAM(name));
    const int g = Group();
    Screens().settings->customNames[g][slot_] = std::wstring(name).substr(0, kNameLength);
    CreatePreview(g);
    edited_ = true;
}

void CustomizePage::OnAddGroup()
{
    const int g = Group();
    const int m = int(SendDlgItemMessage(IDC_CUSTOM_KEY, CB_GETCOUNT));
    // Copies the key list into consecutive slots from the selected one and stops at the end of the
    // list or of the group. With slot 8, 12 keys in the group and 10 names, four are written, to
    // slots 8 to 11.
    for (int i = 0; i < m && slot_ >= 0 && slot_ + i < count_; ++i) {
        wchar_t name[256] = {};
        SendDlgItemMessage(IDC_CUSTOM_KEY, CB_SETCURSEL, WPARAM(i));
        SendDlgItemMessage(IDC_CUSTOM_KEY, CB_GETLBTEXT, WPARAM(i), LPARAM(name));
        Screens().settings->customNames[g][slot_ + i] = std::wstring(name).substr(0, kNameLength);
    }
    CreatePreview(g);
    edited_ = true;
}

void CustomizePage::SelectKeyAt(POINT p)
{
    const POINT at = {p.x - origin_.x, p.y - origin_.y};
    const int key = panel_.HitTest(at);
    if (swapArmed_) {
        swapArmed_ = 0;
        // Must run before slot_ takes the new key, as it needs the old selection. With key 2
        // selected, a tap on key 5 exchanges the names of 2 and 5 and leaves 5 selected. The swap
        // is disarmed even when the tap hits no key.
        SwapKeys(slot_, key);
    }
    slot_ = key;
    DescribePreview();
    const RECT r = PreviewRect();
    ::InvalidateRect(m_hWnd, &r, FALSE);
}

void CustomizePage::SwapKeys(int a, int b)
{
    if (a == b || a < 0 || b < 0 || a >= count_ || b >= count_) return;
    const int g = Group();
    std::swap(Screens().settings->customNames[g][a], Screens().settings->customNames[g][b]);
    CreatePreview(g);
}

RECT CustomizePage::PreviewRect() const
{
    return {origin_.x, origin_.y, origin_.x + S(240), origin_.y + S(80)};
}

void CustomizePage::DescribePreview()
{
    // The preview's keys for a reader of the window text: "slot:name@x,y|...", each key's command name and
    // its centre on the page.
    std::wstring text = std::to_wstring(slot_) + L":";
    const std::wstring* names = Screens().settings->customNames[Group()];
    for (int i = 0; i < panel_.Count(); ++i) {
        const POINT at = panel_.GetButtonPos(i);
        // The centre is in page coordinates: with origin_ at (0, 100), a key at (10, 5) of 30 by
        // 20 pixels gives "@25,115".
        text += (i ? L"|" : L"") + names[i] + L"@" +
                std::to_wstring(origin_.x + at.x + panel_.GetButtonWidth(i) / 2) + L"," +
                std::to_wstring(origin_.y + at.y + panel_.GetButtonHeight(i) / 2);
    }
    if (preview_) ::SetWindowTextW(preview_, text.c_str());
}

// Composes the preview off screen and copies it in one step, so the white ground never flashes
// through. Inside the picture the coordinates start at 0, as the panel's do; origin_ counts only
// in the final copy.
void CustomizePage::Paint(HDC dc)
{
    const RECT area = PreviewRect();
    const int w = area.right - area.left, h = area.bottom - area.top;
    Surface picture;
    picture.CreateSized(dc, w, h, 0, 0, 0);
    if (!picture.Dc()) return;
    const RECT all = {0, 0, w, h};
    FillRect(picture.Dc(), &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    panel_.Draw(picture.Dc(), all, 1);
    if (slot_ >= 0 && slot_ < panel_.Count()) {
        const POINT at = panel_.GetButtonPos(slot_);
        const int one = S(1);
        const int l = at.x - one, t = at.y - one, r = at.x + panel_.GetButtonWidth(slot_) + one,
                  b = at.y + panel_.GetButtonHeight(slot_) + one;
        // Polyline does not close a figure, so each frame repeats its first corner as a fifth
        // point.
        const POINT inner[] = {{l + 1, t + 1}, {r - 1, t + 1}, {r - 1, b - 1}, {l + 1, b - 1}, {l + 1, t + 1}};
        const POINT outer[] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x58, 0x7F, 0xA4));
        HGDIOBJ old = SelectObject(picture.Dc(), pen);
        Polyline(picture.Dc(), inner, 5);
        // The old pen goes back before the delete, because a pen must not be deleted while
        // selected in a device context. The outer frame is then drawn with that old pen.
        SelectObject(picture.Dc(), old);
        DeleteObject(pen);
        Polyline(picture.Dc(), outer, 5);
    }
    BitBlt(dc, area.left, area.top, w, h, picture.Dc(), 0, 0, SRCCOPY);
}

BOOL CustomizePage::OnControl(int id, int code)
{
    switch (id) {
    case IDC_CUSTOM_GROUP:
        if (code == CBN_SELCHANGE) OnGroupChanged();
        return TRUE;
    case IDC_CUSTOM_LAYOUT_GROUP:
        if (code == CBN_SELCHANGE) FillKeyList();
        return TRUE;
    case IDC_CUSTOM_COUNT:
        if (code == CBN_SELCHANGE) OnCountChanged();
        return TRUE;
    case IDC_CUSTOM_KEY:
        return TRUE;
    case IDC_CUSTOM_ADD: OnAdd(); return TRUE;
    case IDC_CUSTOM_ADD_GROUP: OnAddGroup(); return TRUE;
    case IDC_CUSTOM_SWITCH:
        // Only arms the swap; the exchange happens in SelectKeyAt at the next tap on the preview.
        swapArmed_ = 1;
        edited_ = true;
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT CustomizePage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_hWnd, &ps);
        Paint(dc);
        EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        const POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // A smaller count can leave the selection past the last key, so it is brought back to 0
        // before the tap can use it in a swap.
        if (slot_ >= count_) slot_ = 0;
        if (p.y >= origin_.y) SelectKeyAt(p);
        return 0;
    }
    default:
        return OptionsPage::WindowProc(message, wParam, lParam);
    }
}

// The height of 80 must agree with PreviewRect, or the scroll range would not fit the painted
// area.
int CustomizePage::ContentBottom() const { return origin_.y + S(80) + S(2); }

// Scrolling by 30 moves origin_.y from 100 to 70. The text is written again because it holds page
// coordinates.
void CustomizePage::OnScrolled(int dy)
{
    origin_.y -= dy;
    DescribePreview();
}

// Windows destroys child windows only after the parent's WM_DESTROY, so the preview's handle is
// still valid here. The destructor's second call then finds preview_ null and skips the window.
void CustomizePage::OnDestroy()
{
    DestroyPreview();
    OptionsPage::OnDestroy();
}
