// The message boxes' shared behaviour.
#include "explorer/core/MsgBoxBase.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/DialogHeader.h"
#include "explorer/core/FontCache.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/StandardButton.h"
#include "explorer/resources/DialogIds.h"
#include "platform/shell/AygShell.h"

namespace {

// Builds and runs a message box around a table of button slots that the derived class owns. The
// derived class stores type, texts and captions first; OnInitDialog then attaches the buttons,
// loads the icon, sets the fonts, fits the box to its text and centres it. A click on a slot's
// button ends the box with that slot's result. WindowProc paints the header and frees the icon
// when the window is destroyed.
constexpr DWORD kButtonFont = 136;     // bold, 8 points
constexpr DWORD kCheckBoxFont = 135;   // bold, 7 points

struct TypeIcons {
    UINT icon, hiResIcon;
};

} // namespace

BOOL GetMessageTypeIcons(int type, UINT& icon, UINT& hiResIcon)
{
    static const TypeIcons info = {IDI_MSG_INFO, IDI_MSG_INFO_HR};
    static const TypeIcons success = {IDI_MSG_SUCCESS, IDI_MSG_SUCCESS_HR};
    static const TypeIcons warning = {IDI_MSG_WARNING, IDI_MSG_WARNING_HR};
    static const TypeIcons error = {IDI_MSG_ERROR, IDI_MSG_ERROR_HR};
    static const TypeIcons question = {IDI_MSG_QUESTION, IDI_MSG_QUESTION_HR};
    static const TypeIcons hint = {IDI_MSG_HINT, IDI_MSG_HINT_HR};
    // Indexed by type, so the order matters: type 7 gives warning, type 9 question. Type numbers
    // share icons.
    static const TypeIcons* const byType[] = {
        &info, &success, &warning, &error,                        // 0-3
        &question, &info, &success, &warning, &error,             // 4-8
        &question, &info, &success, &warning, &error,             // 9-13
        &hint,                                                    // 14
    };
    // The upper bound is the table's last index and must change with the table. On FALSE both
    // outputs keep their values.
    if (type < 0 || type > 14) return FALSE;
    icon = byType[type]->icon;
    hiResIcon = byType[type]->hiResIcon;
    return TRUE;
}

// Only the address of slots is stored. It may point to a member of the derived class that is not
// constructed yet, and it must stay valid as long as the box.
CDlg_MsgBoxBase::CDlg_MsgBoxBase(UINT templateId, ButtonSlot* slots, int slotCount, BOOL hasCheckBox,
                                 int headerStyle)
    : CDialog(templateId), m_slots(slots), m_nSlots(slotCount), m_bHasCheckBox(hasCheckBox),
      m_nHeaderStyle(headerStyle)
{
    // The box keeps its template size: its header's lower line is placed for it.
    m_bFullScreen = FALSE;
}

void CDlg_MsgBoxBase::SetUpCommon(int type, const CString& text, const CString& title, const CString& subtitle)
{
    m_nType = type;
    m_strText = text;
    m_strTitle = title;
    m_strSubtitle = subtitle;
}

// Takes effect in OnInitDialog, so it must be called before the box is shown. slot must lie
// between 0 and m_nSlots - 1. The flag lets an empty caption count as an override too.
void CDlg_MsgBoxBase::SetSlotCaption(int slot, const CString& caption)
{
    m_slots[slot].caption = caption;
    m_slots[slot].hasOverride = TRUE;
}

BOOL CDlg_MsgBoxBase::LoadTemplate(CDialogTemplate& dialogTemplate)
{
    if (CDialog::LoadTemplate(dialogTemplate)) return TRUE;
    LogError(L"Message box template %d is missing", (int)m_nIDTemplate);
    return FALSE;
}

void CDlg_MsgBoxBase::FreeIcon()
{
    if (m_hIcon) DestroyIcon(m_hIcon);
    m_hIcon = nullptr;
}

void CDlg_MsgBoxBase::LoadTypeIcon(int type)
{
    // Freed before the lookup, so an unknown type leaves the header without an icon rather than
    // with the previous one.
    FreeIcon();
    UINT icon = 0, hiResIcon = 0;
    if (!GetMessageTypeIcons(type, icon, hiResIcon)) return;
    LoadTypeIconId(IsHiResScreen() ? hiResIcon : icon);
}

void CDlg_MsgBoxBase::LoadTypeIconId(UINT id)
{
    FreeIcon();
    // Size 0 without LR_DEFAULTSIZE loads the image at its own size. Without LR_SHARED the icon
    // belongs to the box, which is why FreeIcon destroys it.
    m_hIcon = (HICON)LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, 0);
    if (!m_hIcon) LogError(L"Message box icon %d is missing", (int)id);
}

void CDlg_MsgBoxBase::PlaceTextAndCheckBox()
{
    HWND text = GetDlgItem(IDC_MSG_TEXT);
    HWND check = GetDlgItem(IDC_MSG_DONT_SHOW);
    // A box without a check box keeps the text where the template put it.
    if (!m_bHasCheckBox || !text) return;
    // In dialog units, which MapDialogRect turns into pixels for the dialog's font.
    RECT area = {3, 19, 121, 87};
    MapDialogRect(m_hWnd, &area);
    if (m_nRememberId != 0) {
        if (check) SetCachedFont(kCheckBoxFont, check);
        // Makes room for the check box under the text.
        area.bottom -= ScaleForDpi(14);
    } else {
        if (check) {
            ::ShowWindow(check, SW_HIDE);
            ::EnableWindow(check, FALSE);
        }
        // With the check box hidden, no earlier tick may be reported.
        m_bRememberTicked = FALSE;
    }
    ::MoveWindow(text, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}

// Needs the final font and text area, so it runs after both are set. With an area 100 high, text
// needing 40 and a margin of 4, spare is 56: the text area shrinks to 44, and the rows below and
// the box's bottom move up 56. Text needing 110 gives -14 and gets the scroll bar.
void CDlg_MsgBoxBase::FitToText()
{
    HWND text = GetDlgItem(IDC_MSG_TEXT);
    if (!text) return;
    RECT area;
    ::GetWindowRect(text, &area);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
    HDC dc = ::GetDC(text);
    // A fresh device context has the system font, so the control's own font is selected to measure
    // what will be drawn.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(text, WM_GETFONT, 0, 0)));
    RECT needed = {0, 0, area.right - area.left, 0};
    DrawTextW(dc, m_strText, -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    SelectObject(dc, old);
    ::ReleaseDC(text, dc);
    const int spare = (area.bottom - area.top) - (needed.bottom - needed.top) - ScaleForDpi(4);
    if (spare < 0) {
        ShowTextScrolling(text, area);
        return;
    }
    if (spare == 0) return;
    // The rows under the text (the check box, the buttons) move up by what the text leaves unused.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(child, &r);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        // Compared with the old bottom edge, so controls beside or above the text stay put.
        if (child != text && r.top >= area.bottom)
            ::SetWindowPos(child, nullptr, r.left, r.top - spare, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::SetWindowPos(text, nullptr, 0, 0, area.right - area.left, area.bottom - area.top - spare,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT box;
    ::GetWindowRect(m_hWnd, &box);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, box.right - box.left, box.bottom - box.top - spare,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlg_MsgBoxBase::ShowTextScrolling(HWND text, const RECT& area)
{
    // Read before the control is destroyed; the new field takes over its font, place and id, so
    // GetDlgItem still finds the text.
    const WPARAM font = (WPARAM)::SendMessageW(text, WM_GETFONT, 0, 0);
    ::DestroyWindow(text);
    HWND edit = ::CreateWindowExW(0, L"EDIT", m_strText,
                                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                                  area.left, area.top, area.right - area.left, area.bottom - area.top, m_hWnd,
                                  reinterpret_cast<HMENU>((INT_PTR)IDC_MSG_TEXT), GetModuleHandleW(nullptr), nullptr);
    if (edit) ::SendMessageW(edit, WM_SETFONT, font, FALSE);
}

BOOL CDlg_MsgBoxBase::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bCreated = TRUE;
    for (int i = 0; i < m_nSlots; ++i) {
        ButtonSlot& slot = m_slots[i];
        if (!slot.button.Attach(slot.id, this)) {
            LogError(L"Message box button %d is missing", (int)slot.id);
            // The slot's button stays without a window, which the font loop below checks for.
            continue;
        }
        InitStandardButton(&slot.button, slot.kind, FALSE, IsHiResScreen());
        if (slot.hasOverride) slot.button.SetWindowText(slot.caption);
    }
    LoadTypeIcon(m_nType);
    SetDlgItemText(IDC_MSG_TEXT, m_strText);
    SetCachedFont(IsHiResScreen() ? 134 : 7, GetDlgItem(IDC_MSG_TEXT));
    PlaceTextAndCheckBox();
    ::SetFocus(m_hWnd);
    for (int i = 0; i < m_nSlots; ++i)
        if (m_slots[i].button.m_hWnd) SetCachedFont(kButtonFont, m_slots[i].button.m_hWnd);
    // Comes before centring because it changes the box's height.
    FitToText();
    // Centred in the area between the top bar and the menu bar.
    RECT area, box;
    // A box 200 high in a work area from 26 to 294 gets its top at 26 + (268 - 200) / 2 = 60.
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0) && ::GetWindowRect(m_hWnd, &box)) {
        int cx = box.right - box.left, cy = box.bottom - box.top;
        ::SetWindowPos(m_hWnd, HWND_TOP, area.left + (area.right - area.left - cx) / 2,
                       area.top + (area.bottom - area.top - cy) / 2, 0, 0, SWP_NOSIZE);
    }
    return TRUE;
}

BOOL CDlg_MsgBoxBase::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (code == BN_CLICKED) {
        for (int i = 0; i < m_nSlots; ++i) {
            if (m_slots[i].id != id) continue;
            // Read while the check box still exists, and only for the box's own buttons; another
            // way of closing leaves the stored value alone.
            if (m_bHasCheckBox) m_bRememberTicked = IsDlgButtonChecked(IDC_MSG_DONT_SHOW) == BST_CHECKED;
            EndDialog(m_slots[i].result);
            return TRUE;
        }
    }
    return CDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

void CDlg_MsgBoxBase::OnBoxTimer(UINT_PTR)
{
    Default();
}

void CDlg_MsgBoxBase::RepaintIconSquare()
{
    RECT client;
    GetClientRect(&client);
    // Drops the whole pending update first, so that the next paint is clipped to the icon's
    // square: 32 design pixels wide, 2 from the top and right edges.
    ValidateRect(m_hWnd, nullptr);
    RECT square = {client.right - ScaleForDpi(34), ScaleForDpi(2), client.right - ScaleForDpi(2), ScaleForDpi(34)};
    ::InvalidateRect(m_hWnd, &square, FALSE);
}

LRESULT CDlg_MsgBoxBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTINGCHANGE:
        // Only the input panel's coming and going moves the window (out of the panel's way).
        if (wParam != SPI_SETSIPINFO) return 0;
        break;
    case WM_PAINT:
        PaintDialogHeader(m_hWnd, IsHiResScreen(), m_strTitle, m_strSubtitle, m_hIcon, m_nHeaderStyle);
        return 0;
    case WM_TIMER:
        OnBoxTimer(wParam);
        return 0;
    case WM_CTLCOLORSTATIC:
        // The message and the check box are drawn over the header's lower line, not over a filled box.
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(IDC_MSG_TEXT) ||
            reinterpret_cast<HWND>(lParam) == GetDlgItem(IDC_MSG_DONT_SHOW)) {
            // The base goes first so that what it sets in the device context stays; its brush is
            // replaced by the hollow one.
            CDialog::WindowProc(message, wParam, lParam);
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
        }
        break;
    case WM_DESTROY:
        FreeIcon();
        break;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
