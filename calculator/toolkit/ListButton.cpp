// The list key: a popup list box under the key, run until a pick, a tap elsewhere, Enter or Escape.
#include "ListButton.h"

#include "platform/wince/ScreenMetrics.h"
#include "platform/wince/DeviceDisplay.h"

#include <algorithm>

namespace {

// Runs a popup list box inside the key's own tap handler and reports the entry picked. OnMouseDown
// calls RunList, which sizes, places and fills the list, then pumps messages itself until the run
// is over. ListProc replaces the list box's window procedure for that time and reaches this
// record, which lives on RunList's stack, through a window property. It ends the run by setting
// done, and pick carries the chosen index back. OnMouseDown then stores the selection and posts
// the message.
struct ListRun {
    WNDPROC original;
    int done;
    // Starts at -1 and keeps that value when the list is dismissed.
    int pick;
};

constexpr wchar_t kRunProperty[] = L"ListButtonRun";

} // namespace

ListButton::ListButton() : selection_(-1), listHeight_(0), notifyWindow_(nullptr), pickMessage_(0), font_(nullptr) {}

ListButton::~ListButton()
{
    if (font_) DeleteObject(font_);
}

int ListButton::Create(int x, int y, const wchar_t* name, HWND owner, HWND notify, UINT message, int listHeight)
{
    notifyWindow_ = notify;
    pickMessage_ = message;
    listHeight_ = listHeight;
    // The base key gets no notify window, since OnMouseDown posts the pick message itself with the
    // entry's index.
    const int made = SkinButton::Create(RECT{x, y, 0, 0}, name, owner, nullptr, message, 9, 0);
    if (!made) {
        // Taps are tested against rect_ and the list is placed through owner_, so both are needed
        // even without the skin.
        rect_ = RECT{x, y, x + CeScaleDesign(40), y + CeScaleDesign(36)};
        owner_ = owner;
    }
    // The arrow glyph of the key.
    SetKeyGroup(14);
    // Made once and kept over repeated Create calls; the destructor deletes it.
    if (!font_) {
        LOGFONTW lf = {};
        lf.lfHeight = CeScaleDesign(13);
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        wcscpy(lf.lfFaceName, L"Tahoma");
        font_ = CreateFontIndirectW(&lf);
    }
    return made;
}

int ListButton::AddString(const std::wstring& text)
{
    entries_.push_back(text);
    return int(entries_.size()) - 1;
}

int ListButton::InsertString(int index, const std::wstring& text)
{
    // An index out of range, negative ones included, appends; the return value tells where the
    // entry went.
    if (index < 0 || index > int(entries_.size())) index = int(entries_.size());
    entries_.insert(entries_.begin() + index, text);
    return index;
}

int ListButton::DeleteString(int index)
{
    if (index < 0 || index >= int(entries_.size())) return 0;
    entries_.erase(entries_.begin() + index);
    if (selection_ >= int(entries_.size())) selection_ = -1;
    return 1;
}

int ListButton::SetCurSel(int index)
{
    // With 3 entries, 3 is refused and the old selection stays, while -5 is stored as -1.
    if (index >= int(entries_.size())) return 0;
    selection_ = index < 0 ? -1 : index;
    return 1;
}

LRESULT CALLBACK ListButton::ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Not null while this procedure is installed: RunList sets the property before the procedure
    // and removes it after putting the original back.
    ListRun* run = static_cast<ListRun*>(GetPropW(window, kRunProperty));
    const WNDPROC original = run->original;
    switch (message) {
    case WM_LBUTTONUP: {
        // The list box handles the release first, so its own mouse tracking is finished before the
        // run ends.
        const LRESULT result = CallWindowProcW(original, window, message, wParam, lParam);
        const LRESULT hit = SendMessageW(window, LB_ITEMFROMPOINT, 0, lParam);
        // A nonzero high word means the point lies outside the client area; the low word is then
        // merely the nearest item and must not count as a pick.
        if (!HIWORD(hit)) {
            run->pick = int(LOWORD(hit));
            run->done = 1;
        }
        return result;
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            // LB_GETCURSEL gives LB_ERR, which is -1, when nothing is selected, so Enter then acts
            // like a dismissal.
            run->pick = int(SendMessageW(window, LB_GETCURSEL, 0, 0));
            run->done = 1;
            return 0;
        }
        if (wParam == VK_ESCAPE) {
            run->done = 1;
            return 0;
        }
        break;
    case WM_KILLFOCUS:
    case WM_CANCELMODE:  // the program is being closed
        run->done = 1;
        break;
    default:
        break;
    }
    return CallWindowProcW(original, window, message, wParam, lParam);
}

SIZE ListButton::ListSize() const
{
    // As wide as the longest entry with a "0" of room and the scroll bar, up to 240 design pixels; a line more
    // than the entries, up to the list's height; 20 pixels square when empty.
    int width = kEmptyListSize;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font_);
    SIZE zero = {};
    GetTextExtentPoint32W(dc, L"0", 1, &zero);
    for (const std::wstring& entry : entries_) {
        SIZE text = {};
        GetTextExtentPoint32W(dc, entry.c_str(), int(entry.size()), &text);
        width = std::max(width, int(zero.cx + text.cx + GetSystemMetrics(SM_CXVSCROLL)));
    }
    // The font must be out of the DC before the DC is released, as font_ lives on.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    const int maxHeight = listHeight_ > 0 ? listHeight_ : CeScaleDesign(150);
    const long long lines = (long long)(entries_.size()) + 1;
    // With 16-pixel lines, 3 entries give 4 * 16 = 64; 20 entries would need 336 and are cut to
    // maxHeight, leaving the rest to the scroll bar.
    const int height = entries_.empty() ? kEmptyListSize : int(std::min<long long>(lines * ItemHeight(), maxHeight));
    return SIZE{std::min(width, CeScaleDesign(240)), height};
}

int ListButton::RunList()
{
    POINT corner = {rect_.left, rect_.bottom};
    ClientToScreen(owner_, &corner);
    const SIZE screen = CeScreenSize();
    const int screenWidth = screen.cx, screenHeight = screen.cy;
    const SIZE size = ListSize();
    const int width = std::min(int(size.cx), screenWidth);
    const int height = std::min(int(size.cy), screenHeight);
    // On a screen 240 wide, a list of 100 under a key at 200 moves left to 140. Width was capped
    // at the screen's before, so the limit cannot be negative.
    corner.x = std::max(0, std::min(int(corner.x), screenWidth - width));
    // Above the key when the list would leave the screen below it.
    if (corner.y + height > screenHeight) {
        POINT top = {rect_.left, rect_.top};
        ClientToScreen(owner_, &top);
        // A key from 280 to 316 on a screen 320 high has no room below for 64 pixels, so the list
        // starts at 280 - 64 = 216.
        corner.y = std::max(0, int(top.y) - height);
    }
    // Created hidden, so that the font, the entries and the replaced procedure are in place before
    // it shows.
    HWND list = CreateWindowExW(WS_EX_TOPMOST, L"LISTBOX", L"",
                                WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, corner.x,
                                corner.y, width, height, GetAncestor(owner_, GA_ROOT), nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (!list) return -1;
    SendMessageW(list, WM_SETFONT, WPARAM(font_), FALSE);
    SendMessageW(list, LB_SETITEMHEIGHT, 0, ItemHeight());
    for (const std::wstring& entry : entries_) SendMessageW(list, LB_ADDSTRING, 0, LPARAM(entry.c_str()));
    SendMessageW(list, LB_SETCURSEL, WPARAM(selection_), 0);
    ListRun run = {reinterpret_cast<WNDPROC>(GetWindowLongPtrW(list, GWLP_WNDPROC)), 0, -1};
    SetPropW(list, kRunProperty, &run);
    SetWindowLongPtrW(list, GWLP_WNDPROC, LONG_PTR(&ListProc));
    ShowWindow(list, SW_SHOW);
    SetFocus(list);
    MSG msg;
    while (!run.done) {
        // GetMessageW returns 0 for WM_QUIT; posting it again lets the outer message loop see it
        // and end too.
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
        // A tap anywhere outside the list closes it and is not passed on.
        const bool tap = msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN ||
                         msg.message == WM_RBUTTONDOWN;
        // Taps on the list's own scroll bar arrive with the list as their window, so they still
        // scroll it.
        if (tap && msg.hwnd != list) break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The original procedure goes back before the window is destroyed, so the messages of the
    // destruction no longer touch run.
    SetWindowLongPtrW(list, GWLP_WNDPROC, LONG_PTR(run.original));
    RemovePropW(list, kRunProperty);
    DestroyWindow(list);
    return run.pick;
}

int ListButton::OnMouseDown(POINT p)
{
    if (!PtInRect(&rect_, p)) return 0;
    pressed_ = 1;
    Invalidate();
    // Paints the pressed look now, before RunList takes over the message loop.
    UpdateWindow(owner_);
    const int pick = RunList();
    pressed_ = 0;
    Invalidate();
    // The index is checked again because the loop dispatches other windows' messages too, and
    // these may have changed the entries.
    if (pick >= 0 && pick < int(entries_.size())) {
        selection_ = pick;
        if (notifyWindow_) PostMessageW(notifyWindow_, pickMessage_, WPARAM(pick), 0);
    }
    return 1;
}

// After a list run pressed_ is already 0, so the release of that tap returns 0 here.
int ListButton::OnMouseUp(POINT)
{
    if (!pressed_) return 0;
    pressed_ = 0;
    Invalidate();
    return 1;
}
