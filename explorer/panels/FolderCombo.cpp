// The folder field and its drop-down tree.
#include "explorer/panels/FolderCombo.h"

#include "explorer/panels/IconProvider.h"
#include "explorer/panels/ShellIconProvider.h"

namespace {

// Folders of every attribute, small icons, special folders with their own.
constexpr DWORD kDialogPickerFilter = eFilterSystem | eFilterHidden | eFilterRom | eFilterReadOnly |
                                      eFolderFilterSmallIcons | eFolderFilterSpecialIcons;

} // namespace

CFolderCombo::CFolderCombo() = default;

CFolderCombo::~CFolderCombo()
{
    // The tree goes before the provider its image list belongs to.
    m_popup.reset();
}

BOOL CFolderCombo::AttachDialogPicker(UINT id, CWnd* dialog, const wchar_t* path)
{
    // A field that already has its window is not subclassed again, so a second call just sets the
    // path anew.
    if (!m_hWnd && !SubclassDlgItem(id, dialog)) return FALSE;
    SetFilter(kDialogPickerFilter);
    SetIconProvider(GetIconProvider());
    SelectPath(path, FALSE);
    return TRUE;
}

BOOL CFolderCombo::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CComboBox::Create(style, rect, parent, id)) return FALSE;
    // The path may have been chosen before there was a window; the text catches up here.
    SetWindowText(m_path);
    return TRUE;
}

void CFolderCombo::SetIconProvider(CIconProvider* provider)
{
    // An existing tree was initialised with the earlier provider, so a change after that is
    // ignored.
    if (!m_popup) m_pProvider = provider;
}

// Builds a font of its own from the description, so the caller may delete the one passed in. An
// invalid handle leaves the present font in place.
void CFolderCombo::SetFont(HFONT font, BOOL redraw)
{
    LOGFONTW description = {};
    if (!font || !GetObjectW(font, sizeof description, &description)) return;
    m_font.CreateFontIndirect(&description);
    SendMessage(WM_SETFONT, (WPARAM)m_font.GetSafeHandle(), redraw);
    if (m_popup && m_popup->m_hWnd) GiveFont(redraw);
}

void CFolderCombo::SelectPath(const wchar_t* path, BOOL selectInTree)
{
    m_path = path;
    SetWindowText(m_path);
    if (!selectInTree || !m_hWnd) return;
    ShowPopup();
    if (!m_popup || !m_popup->m_hWnd) return;
    // With notifications on, this selection would arrive as a pick, which closes the tree just
    // opened and posts a command to the parent.
    m_popup->SetNotify(FALSE);
    m_popup->SelectPath(m_path);
    m_popup->SetNotify(TRUE);
}

void CFolderCombo::GetButtonRect(RECT& rect) const
{
    GetWindowRect(&rect);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    InflateRect(&rect, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    // The button is as wide as a vertical scroll bar, inside the edge. For a field from 0 to 200
    // with an edge of 2 and a bar of 17 it spans 181 to 198.
    rect.left = rect.right - GetSystemMetrics(SM_CXVSCROLL);
}

BOOL CFolderCombo::IsPopupOpen() const
{
    // A closed tree is only hidden and keeps its window, so visibility has to be tested too.
    return m_popup && m_popup->m_hWnd && ::IsWindowVisible(m_popup->m_hWnd);
}

void CFolderCombo::TogglePopup()
{
    if (IsPopupOpen())
        ClosePopup();
    else
        ShowPopup();
}

void CFolderCombo::ReachParentBottom()
{
    RECT parent;
    ::GetClientRect(::GetParent(m_hWnd), &parent);
    m_rcPopup.bottom = parent.bottom;
}

void CFolderCombo::ShowPopup()
{
    HWND parentWindow = ::GetParent(m_hWnd);
    // The tree is built at the first opening; later openings only place and show the one that was
    // kept.
    if (!m_popup) {
        // The tree works with a plain pointer, so a provider made here is kept in a member that
        // outlives the tree.
        if (!m_pProvider) {
            m_ownProvider = std::make_unique<CShellIconProvider>();
            m_pProvider = m_ownProvider.get();
        }
        RECT field;
        GetWindowRect(&field);
        if (!SendMessage(CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&m_rcPopup)) m_rcPopup = field;
        // The tree overlaps the field's lower border by one pixel: a field from 100 to 122 puts
        // its top at 121.
        m_rcPopup.top += (field.bottom - field.top) - 1;
        // The tree is a child of the field's parent, so the screen rectangle is converted to the
        // parent's coordinates. This must precede ReachParentBottom, which stores a bottom already
        // in those coordinates.
        MapWindowPoints(nullptr, parentWindow, reinterpret_cast<POINT*>(&m_rcPopup), 2);
        ReachParentBottom();
        // The tree gets the address of the mask, not a copy, which is how a later SetFilter still
        // reaches it.
        m_popup = std::make_unique<CFolderTreePopup>(&m_dwFilter);
        if (!m_popup->Create(m_rcPopup, CWnd::FromHandlePermanent(parentWindow)) && !m_popup->m_hWnd) {
            // Dropping the failed tree lets the next opening try again.
            m_popup.reset();
            return;
        }
        // The controls the tree covers must not paint over it.
        for (HWND sibling = ::GetWindow(parentWindow, GW_CHILD); sibling; sibling = ::GetWindow(sibling, GW_HWNDNEXT))
            if (sibling != m_popup->m_hWnd)
                ::SetWindowLongPtrW(sibling, GWL_STYLE, ::GetWindowLongPtrW(sibling, GWL_STYLE) | WS_CLIPSIBLINGS);
        m_popup->Init(this, m_pProvider);
        m_popup->ShowWindow(SW_HIDE);
        m_popup->SetNotify(TRUE);
    }
    GiveFont(TRUE);
    // Repeated at each opening, as the parent may have changed its height since.
    ReachParentBottom();
    ::SetWindowPos(m_popup->m_hWnd, HWND_TOP, m_rcPopup.left, m_rcPopup.top, m_rcPopup.right - m_rcPopup.left,
                   m_rcPopup.bottom - m_rcPopup.top, SWP_SHOWWINDOW);
    m_popup->SetFocus();
    ::BringWindowToTop(m_popup->m_hWnd);
}

// Needs an existing m_popup. The field's font is copied with normal weight, so a bold field still
// gets a plain tree; the copy is a member because a window does not own the font it is given.
void CFolderCombo::GiveFont(BOOL redraw)
{
    HFONT font = m_font.GetSafeHandle() ? m_font.GetSafeHandle() : GetFont();
    LOGFONTW description = {};
    if (!font || !GetObjectW(font, sizeof description, &description)) return;
    description.lfWeight = FW_NORMAL;
    m_treeFont.CreateFontIndirect(&description);
    m_popup->SetFont(m_treeFont.GetSafeHandle(), redraw);
}

void CFolderCombo::ClosePopup()
{
    if (m_popup && m_popup->m_hWnd) m_popup->ShowWindow(SW_HIDE);
}

void CFolderCombo::Picked(const wchar_t* path)
{
    m_path = path;
    ClosePopup();
    // The text is set before the parent hears of the pick, so its handler reads the new path.
    // Posting instead of sending lets the tree's own handler finish first.
    SetWindowText(m_path);
    ::PostMessageW(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), kFolderComboPicked),
                   (LPARAM)m_hWnd);
}

void CFolderCombo::FolderPicked(const wchar_t* path)
{
    Picked(path);
}

void CFolderCombo::FilePicked(const wchar_t* path)
{
    Picked(path);
}

LRESULT CFolderCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The box's own list never opens: the button toggles the tree, other taps do nothing.
        RECT button;
        GetButtonRect(button);
        // The casts keep the sign: with the mouse captured, a coordinate can be negative, and
        // 0xFFFE must be read as -2.
        POINT at = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        if (PtInRect(&button, at)) TogglePopup();
        return 0;
    }
    case WM_ENABLE:
        // A disabled field must not leave its tree open for picks.
        if (!wParam) ClosePopup();
        break;
    case WM_DESTROY:
        m_popup.reset();
        m_font.DeleteObject();
        break;
    }
    return CComboBox::WindowProc(message, wParam, lParam);
}
