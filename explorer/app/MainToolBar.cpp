// The bottom toolbar.
#include "explorer/app/MainToolBar.h"

#include "platform/classlib/ResourceTypes.h"

#include <vector>

namespace {

// Builds the bar from a toolbar resource and the bitmap of the same id, then draws one line over
// the finished control. LoadToolBar needs the window made by Create, since it sends sizes, images
// and buttons to it. GetBarHeight measures the first button, so it returns 0 until buttons have
// been added.
constexpr COLORREF kStripMask = 0xFEFEFE;
constexpr DWORD kToolBarStyle = WS_CHILD | TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE |
                                CCS_NOPARENTALIGN | TBSTYLE_TOOLTIPS;

} // namespace

BOOL CMainToolBar::Create(CWnd* parent, UINT id)
{
    RECT r = {0, 0, 10, 10};
    return CToolBarCtrl::Create(kToolBarStyle, r, parent, id);
}

BOOL CMainToolBar::LoadToolBar(UINT resourceId)
{
    HINSTANCE module = GetModuleHandleW(nullptr);
    ToolbarResource resource;
    if (!LoadToolbarResource(module, resourceId, resource)) return FALSE;
    HBITMAP strip = static_cast<HBITMAP>(
        LoadImageW(module, MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!strip) return FALSE;
    m_images.Create(resource.width, resource.height, ILC_COLOR24 | ILC_MASK, 0, 16);
    m_images.Add(strip, kStripMask);
    DeleteObject(strip);
    SetBitmapSize({resource.width, resource.height});
    SetImageList(m_images.GetSafeHandle());
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (WORD command : resource.commandIds) {
        TBBUTTON b = {};
        b.idCommand = command;
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = command ? BTNS_BUTTON : BTNS_SEP;
        // Command 0 is a separator and uses up no picture, so commands 10, 0, 11 take image 0, no
        // image and image 1.
        b.iBitmap = command ? image++ : 0;
        b.iString = -1;
        buttons.push_back(b);
    }
    AddButtons(static_cast<int>(buttons.size()), buttons.data());
    return TRUE;
}

int CMainToolBar::GetBarHeight() const
{
    RECT r = {};
    if (GetButtonCount() > 0 && GetItemRect(0, &r)) return r.bottom - r.top + 2;
    return 0;
}

void CMainToolBar::OnPaint()
{
    // The control paints itself first; a line drawn before that would be covered by its own
    // painting.
    Default();
    RECT client = {};
    GetClientRect(&client);
    HDC dc = GetDC(m_hWnd);
    if (!dc) return;
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, client.right, 0);
    ReleaseDC(m_hWnd, dc);
}
