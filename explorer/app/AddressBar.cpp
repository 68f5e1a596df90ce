// The address bar: path field, Go button and the busy animation's icons.
#include "explorer/app/AddressBar.h"

#include "explorer/app/MainView.h"
#include "explorer/core/FontCache.h"
#include "explorer/core/PathHelpers.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/panels/ItemFilters.h"
#include "explorer/panels/PanelPaths.h"
#include "explorer/panels/ZipPaneActions.h"
#include "explorer/resources/MainWindowIds.h"
#include "platform/device/DevicePaths.h"

#include <algorithm>

namespace {

// Runs a strip of icon, path box and Go button whose parts are built late. OnCreate or Show calls
// MakeParts, and until then the path lives only in m_address; afterwards the box holds the text.
// PlaceChildren works out the positions both when the parts are made and whenever PlaceParts moves
// them. A click on Go comes in through OnCmdMsg to OnGo, which turns the text into a device path,
// classifies it and hands it to the main view or reports why it cannot.
constexpr DWORD kComboStyle = 0x50A10040;  // child, visible, border, vertical scroll, tab stop, auto scroll
constexpr int kMaxAddress = 512;

DWORD ComboFontId()
{
    return IsHiResScreen() ? 7 : 8;
}

DWORD GoFontId()
{
    return IsHiResScreen() ? 134 : 135;
}

} // namespace

// The order of the tests matters: a lone backslash is taken before the length test, and path[1] is
// read only once two characters are certain. A relative text such as "Temp" gives 0, and two
// leading backslashes give 17 without GetPathKind being asked.
int ClassifyAddress(const wchar_t* text)
{
    CString path = text;
    path.Trim();
    if (path.IsEmpty()) return 0;
    if (path == L"\\") return 2;
    if (path.GetLength() < 2 || path[0] != L'\\') return 0;
    if (path[1] == L'\\') return 17;
    return GetPathKind(path);
}

CAddressBar::CAddressBar() = default;

CAddressBar::~CAddressBar()
{
    if (m_go.m_hWnd) m_go.DestroyWindow();
    if (m_combo.m_hWnd) m_combo.DestroyWindow();
    for (HICON icon : m_busyIcons)
        if (icon) DestroyIcon(icon);
    // m_hCurrentIcon is left alone: it only borrows the idle icon or one of the busy icons, so
    // destroying it too would free a handle twice.
    if (m_hIdleIcon) DestroyIcon(m_hIdleIcon);
}

BOOL CAddressBar::Create(CWnd* parent, UINT id, const RECT& rect, BOOL visible)
{
    const wchar_t* cls = RegisterWindowClass(L"FvAddressBar", 0, LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    // WS_VISIBLE is passed on because OnCreate reads it from the style to decide whether to make
    // the parts at once. WS_CLIPCHILDREN keeps the background fill in WindowProc off the box and
    // the button.
    return CreateEx(0, cls, L"AddressBarControl", WS_CHILD | (visible ? WS_VISIBLE : 0) | WS_BORDER | WS_CLIPCHILDREN,
                    rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent, id);
}

int CAddressBar::BarHeight()
{
    return ScaleForDpi(18);
}

void CAddressBar::PlaceChildren(const RECT& r, RECT& combo, RECT& go) const
{
    // With ScaleForDpi returning its argument unchanged, a 240 by 18 client, a 16 pixel icon and a
    // 34 pixel button give the box {16, -1, 207, 117} and Go {206, -2, 241, 19}. The two overlap
    // by a pixel, and the extra 100 in the box's height is its drop-down list.
    combo = {r.left + m_nIconWidth, r.top + ScaleForDpi(-1), r.right - m_nButtonWidth + ScaleForDpi(1),
             r.bottom + ScaleForDpi(-1) + ScaleForDpi(100)};
    go = {r.right - m_nButtonWidth, r.top - 2, r.right + ScaleForDpi(1), r.bottom + ScaleForDpi(2) - 1};
}

HICON CAddressBar::LoadBarIcon(UINT hiResId, UINT id) const
{
    // Sizes of 0 without LR_DEFAULTSIZE load the icon at the resource's own size. The handle is
    // not shared, so the bar owns it and the destructor frees it.
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IsHiResScreen() ? hiResId : id),
                                         IMAGE_ICON, 0, 0, 0));
}

int CAddressBar::OnCreate(CREATESTRUCTW* cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    // Set before MakeParts, since PlaceChildren starts the box at this width.
    m_nIconWidth = ScaleForDpi(16);
    m_background = GetSysColor(COLOR_BTNFACE);
    if (cs->style & WS_VISIBLE) MakeParts();
    return 0;
}

void CAddressBar::Show(BOOL show)
{
    // The box's handle doubles as the sign that the parts exist, here and in SetAddress,
    // GetAddress, ApplyFonts and OnSize, so they are made once.
    if (show && !m_combo.m_hWnd) {
        MakeParts();
        PlaceParts();
    }
    ShowWindow(show ? SW_SHOW : SW_HIDE);
}

int CAddressBar::GoWidth() const
{
    // The icon sits 3 pixels in from the left; the caption, centred right of it, keeps 3 pixels on each side.
    const int s = ScaleForDpi(1);
    const CString caption = LoadResourceString(IDS_GO);
    HDC dc = ::GetDC(m_go.m_hWnd);
    // Measures in the button's own font, so the font must already be set on it, as MakeParts does
    // before calling.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(m_go.m_hWnd, WM_GETFONT, 0, 0)));
    SIZE text = {};
    GetTextExtentPoint32W(dc, caption, caption.GetLength(), &text);
    SelectObject(dc, old);
    ::ReleaseDC(m_go.m_hWnd, dc);
    // At a scale of 1, a caption 14 pixels wide gives 3 + 16 + 14 + 6 = 39; one of 9 pixels gives
    // exactly the minimum, 34.
    return std::max(ScaleForDpi(34), 3 * s + ScaleForDpi(16) + static_cast<int>(text.cx) + 6 * s);
}

void CAddressBar::MakeParts()
{
    RECT client = {}, combo = {}, goRect = {};
    GetClientRect(&client);
    PlaceChildren(client, combo, goRect);
    m_combo.Create(kComboStyle, combo, this, kAddressComboId);
    SetCachedFont(ComboFontId(), m_combo.m_hWnd);
    // Limits only what the user types; text set by the program is not cut.
    m_combo.SendMessage(CB_LIMITTEXT, kMaxAddress);
    // Brings in the path that SetAddress stored before the box existed.
    m_combo.SetWindowText(m_address);
    HWND go = CreateWindowExW(0, L"Button", LoadResourceString(IDS_GO), WS_CHILD | WS_VISIBLE | WS_BORDER, goRect.left,
                              goRect.top, goRect.right - goRect.left, goRect.bottom - goRect.top, m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kAddressGoId)), GetModuleHandleW(nullptr),
                              nullptr);
    if (go) {
        m_go.Attach(kAddressGoId, this);
        SetCachedFont(GoFontId(), go);
        int size = ScaleForDpi(16);
        UINT iconId = IsHiResScreen() ? IDI_ADDR_GO_HR : IDI_ADDR_GO;
        HINSTANCE module = GetModuleHandleW(nullptr);
        auto load = [&] { return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(iconId), IMAGE_ICON, size, size, 0)); };
        m_go.SetIcons(load(), size, size, load(), size, size, load(), size, size);
        ApplyButtonStyle();  // the settings may have changed since the start
        m_go.SetAlign(eAlignIconLeft);
        // The button was created with the default width, because its caption can be measured only
        // once it has its font. PlaceParts then moves both parts to match the real width.
        m_nButtonWidth = GoWidth();
        PlaceParts();
    }
    m_hIdleIcon = LoadBarIcon(IDI_ADDR_IDLE_HR, IDI_ADDR_IDLE);
    m_hCurrentIcon = m_hIdleIcon;
    const UINT busy[4][2] = {{IDI_ADDR_BUSY1_HR, IDI_ADDR_BUSY1},
                             {IDI_ADDR_BUSY2_HR, IDI_ADDR_BUSY2},
                             {IDI_ADDR_BUSY3_HR, IDI_ADDR_BUSY3},
                             {IDI_ADDR_BUSY4_HR, IDI_ADDR_BUSY4}};
    for (int i = 0; i < 4; ++i) m_busyIcons[i] = LoadBarIcon(busy[i][0], busy[i][1]);
    m_nTimer = SetTimer(kAddressTimer, 200);
}

void CAddressBar::SetAddress(const wchar_t* text)
{
    // Stored even when the box exists, so m_address holds the last path set by code, while
    // GetAddress also returns what the user has typed since.
    m_address = text;
    if (m_combo.m_hWnd) m_combo.SetWindowText(text);
}

CString CAddressBar::GetAddress() const
{
    return m_combo.m_hWnd ? m_combo.GetWindowText() : m_address;
}

void CAddressBar::ApplyFonts()
{
    if (!m_combo.m_hWnd) return;
    SetCachedFont(ComboFontId(), m_combo.m_hWnd);
    SetCachedFont(GoFontId(), m_go.m_hWnd);
}

void CAddressBar::ApplyButtonStyle()
{
    if (!m_go.m_hWnd) return;
    m_go.ApplyGlobalStyle();
    // Comes after ApplyGlobalStyle so that the flat setting has the last word.
    m_go.SetFlat(TRUE);
}

CString AddressToDevicePath(const wchar_t* text)
{
    CString path = text;
    path.Trim();
    // Done before the path is resolved, and so before ClassifyAddress, which looks for backslashes
    // only.
    path.Replace(L"/", L"\\");
    path = CeSpellDevicePath(CeResolveDevicePath(static_cast<const wchar_t*>(path))).c_str();
    RemoveTrailingBackslash(path);
    return path;
}

void CAddressBar::OnGo()
{
    CMainView* view = GetMainView();
    const CString text = GetAddress().Trim();
    if (!view || text.IsEmpty()) return;
    // Opened as the device spells it, so the pane lists, watches and goes up from the folder itself.
    const CString path = AddressToDevicePath(text);
    // The message used unless an archive fails to open, which is the one case that replaces it.
    UINT problem = IDS_ADDRESS_NOT_FOUND;
    switch (ClassifyAddress(path)) {
    case 2: view->NavigateTo(path, TRUE); return;
    case 4: view->OpenFile(path); return;
    // An archive is shown in the pane like a folder, but only after OpenBrowsableArchive has
    // accepted it; otherwise control falls through to the message.
    case 5:
        if (OpenBrowsableArchive(path)) {
            view->NavigateTo(path, TRUE);
            return;
        }
        problem = IDS_ADDRESS_NO_ARCHIVE;
        break;
    default: break;
    }
    CString message;
    // Quotes the trimmed text as typed, not the resolved path, so the user recognises the entry.
    FormatResourceString(message, problem, text.GetString());
    MsgBoxWarning(message, LoadResourceString(IDS_ADDRESS_TITLE), LoadResourceString(IDS_ADDRESS_NOT_FOUND_SUB), 0);
}

void CAddressBar::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A size message can arrive before the parts are made, and then there is nothing to place.
    if (m_combo.m_hWnd) PlaceParts();
}

void CAddressBar::PlaceParts()
{
    RECT r = {}, combo = {}, go = {};
    GetClientRect(&r);
    PlaceChildren(r, combo, go);
    ::MoveWindow(m_combo.m_hWnd, combo.left, combo.top, combo.right - combo.left, combo.bottom - combo.top, TRUE);
    // Index -1 addresses the selection field rather than a row of the list.
    m_combo.SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), ScaleForDpi(15));
    ::MoveWindow(m_go.m_hWnd, go.left, go.top, go.right - go.left, go.bottom - go.top, TRUE);
}

void CAddressBar::OnTimer(UINT_PTR id)
{
    if (id == kAddressTimer && m_bBusy) AnimateBusy();
}

void CAddressBar::AnimateBusy()
{
    m_hCurrentIcon = m_busyIcons[m_nStep];
    m_nStep = (m_nStep + 1) % 4;
    HDC dc = GetDC(m_hWnd);
    if (m_hCurrentIcon) DrawIconEx(dc, 0, 0, m_hCurrentIcon, 0, 0, 0, nullptr, DI_NORMAL);
    ReleaseDC(m_hWnd, dc);
}

void CAddressBar::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    if (m_hCurrentIcon) DrawIconEx(dc, 0, 0, m_hCurrentIcon, 0, 0, 0, nullptr, DI_NORMAL);
    EndPaint(m_hWnd, &ps);
}

LRESULT CAddressBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The window class is registered without a brush, so the background is filled here. Returning
    // TRUE tells Windows that the erasing is done.
    if (message == WM_ERASEBKGND) {
        RECT r = {};
        GetClientRect(&r);
        HBRUSH brush = CreateSolidBrush(m_background);
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        DeleteObject(brush);
        return TRUE;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CAddressBar::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (id == kAddressGoId && code == BN_CLICKED) {
        OnGo();
        return TRUE;
    }
    return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
}
