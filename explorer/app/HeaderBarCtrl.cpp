// The header bar: button groups around the CPU graph.
#include "explorer/app/HeaderBarCtrl.h"

#include "explorer/core/FontCache.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/ScreenClass.h"

namespace {

// Builds a toolbar whose buttons lie in two groups around a disabled placeholder, with the CPU
// graph laid over that placeholder. The left buttons take indexes 0 up to m_nLeftCount - 1, the
// placeholder sits at m_nLeftCount and the right buttons follow it, and the insertions and
// LayoutButtons all rely on this order. Create comes first, then images and strings, whose
// returned indexes go into the buttons, and LayoutButtons at the end.
constexpr COLORREF kStripMask = 0xFEFEFE;

DWORD HeaderFontId()
{
    return IsHiResScreen() ? 134 : 7;
}

} // namespace

CHeaderBarCtrl::~CHeaderBarCtrl()
{
    // The window is destroyed here, before the image lists and the graph object it uses are
    // destructed as members.
    if (m_hWnd) DestroyWindow();
}

BOOL CHeaderBarCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CreateControl(TOOLBARCLASSNAMEW, L"Header Bar Control", style | TBSTYLE_CUSTOMERASE | CCS_NODIVIDER, rect,
                       parent, id))
        return FALSE;
    // The toolbar must know the structure size before it receives its first button.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    TBBUTTON placeholder = {};
    placeholder.iBitmap = I_IMAGENONE;
    placeholder.fsState = TBSTATE_INDETERMINATE;
    placeholder.iString = -1;
    // Both counts are still 0, so index 0 is the placeholder's place; each left button later
    // pushes it one to the right.
    InsertButton(0, &placeholder);
    ApplyFont();
    return TRUE;
}

void CHeaderBarCtrl::SetNotifyParent(HWND parent)
{
    SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(parent));
}

int CHeaderBarCtrl::AddBitmapStrip(int count, UINT bitmapId, BOOL disabled)
{
    HBITMAP strip = static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!strip || count <= 0) return -1;
    BITMAP info = {};
    GetObjectW(strip, sizeof(info), &info);
    int width = info.bmWidth / count;
    CImageList& list = disabled ? m_disabledImages : m_images;
    int first = 0;
    // The first strip sets the image size of its list; later strips are appended. After a strip of
    // 5, the next one returns 5 as its first index.
    if (!list.GetSafeHandle()) {
        list.Create(width, info.bmHeight, ILC_COLOR24 | ILC_MASK, 0, disabled ? 0 : count);
    } else {
        first = list.GetImageCount();
    }
    list.Add(strip, kStripMask);
    // The image list keeps its own copy of the pixels, so the strip can go.
    DeleteObject(strip);
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(width, info.bmHeight));
    SendMessage(disabled ? TB_SETDISABLEDIMAGELIST : TB_SETIMAGELIST, 0,
                reinterpret_cast<LPARAM>(list.GetSafeHandle()));
    return first;
}

int CHeaderBarCtrl::AddString(UINT stringId)
{
    // Loaded here: a string added by resource id is split at its own first character.
    CString text = LoadResourceString(stringId);
    // TB_ADDSTRING reads a list of strings that ends with an extra null, which is added here after
    // the text. It returns the index that the buttons take as textIndex.
    text += L'\0';
    return static_cast<int>(SendMessage(TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(text.GetString())));
}

BOOL CHeaderBarCtrl::InsertAt(int index, int image, int textIndex, UINT command, BYTE style, DWORD_PTR data)
{
    TBBUTTON button = {};
    button.iBitmap = image;
    button.idCommand = static_cast<int>(command);
    button.fsState = TBSTATE_ENABLED;
    // A negative textIndex means a button without text.
    button.fsStyle = style | (textIndex >= 0 ? BTNS_SHOWTEXT : 0);
    button.dwData = data;
    button.iString = textIndex;
    return InsertButton(index, &button);
}

BOOL CHeaderBarCtrl::AddLeftButton(int image, int textIndex, UINT command, BYTE style, DWORD_PTR data)
{
    // Inserting at m_nLeftCount lands just before the placeholder. The count grows only on
    // success, so it stays the placeholder's index.
    if (!InsertAt(m_nLeftCount, image, textIndex, command, style, data)) return FALSE;
    ++m_nLeftCount;
    return TRUE;
}

BOOL CHeaderBarCtrl::AddRightButton(int image, int textIndex, UINT command, BYTE style, DWORD_PTR data)
{
    // The 1 skips the placeholder: with 5 left buttons and 1 right button, the next goes to index
    // 7.
    if (!InsertAt(m_nLeftCount + m_nRightCount + 1, image, textIndex, command, style, data)) return FALSE;
    ++m_nRightCount;
    return TRUE;
}

void CHeaderBarCtrl::EnableButton(UINT command, BOOL enable)
{
    CToolBarCtrl::EnableButton(command, enable);
}

void CHeaderBarCtrl::ApplyFont()
{
    SetCachedFont(HeaderFontId(), m_hWnd);
}

int CHeaderBarCtrl::ButtonWidth(int index) const
{
    RECT r = {};
    return GetItemRect(index, &r) ? r.right - r.left : 0;
}

int CHeaderBarCtrl::GetBarHeight() const
{
    RECT r = {};
    GetWindowRect(&r);
    return r.bottom - r.top;
}

void CHeaderBarCtrl::LayoutButtons()
{
    int left = 0, right = 0;
    for (int i = 0; i < m_nLeftCount; ++i) left += ButtonWidth(i);
    // The placeholder's own width is left out, so repeated layouts give the same result.
    for (int i = m_nLeftCount + 1; i <= m_nLeftCount + m_nRightCount; ++i) right += ButtonWidth(i);
    RECT client = {};
    GetClientRect(&client);
    // A bar 480 wide with 160 of left and 80 of right buttons leaves 240 free. The graph then
    // spans 163 to 397 when the 3 pixel gaps are unscaled.
    int free = client.right - client.left - left - right;
    if (free < 0) free = 0;
    const RECT graph = {client.left + left + ScaleForDpi(3), client.top + ScaleForDpi(1),
                        client.left + left + free - ScaleForDpi(3), client.bottom - ScaleForDpi(2)};
    if (!m_graph.m_hWnd) {
        // Made at its place by the first layout, so it is sized once.
        m_graph.Create(L"", WS_CHILD | WS_VISIBLE, graph, this, kCpuGraphId);
        m_graph.SetShowScale(FALSE);
    } else {
        ::MoveWindow(m_graph.m_hWnd, graph.left, graph.top, graph.right - graph.left, graph.bottom - graph.top, FALSE);
    }
    m_graph.Rebuild();
    m_graph.Invalidate(FALSE);
    TBBUTTONINFOW info = {};
    info.cbSize = sizeof(info);
    // TBIF_BYINDEX makes m_nLeftCount a position instead of a command id.
    info.dwMask = TBIF_SIZE | TBIF_BYINDEX;
    info.cx = static_cast<WORD>(free);
    SendMessage(TB_SETBUTTONINFOW, m_nLeftCount, reinterpret_cast<LPARAM>(&info));
}

BOOL CHeaderBarCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_NOTIFY) return FALSE;
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == NM_CUSTOMDRAW) {
        DWORD stage = reinterpret_cast<const NMCUSTOMDRAW*>(lParam)->dwDrawStage;
        *result = stage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW : stage == CDDS_ITEMPREPAINT ? 8 : 1;
        return TRUE;
    }
    // The drop-down arrow sends the button's own command to the parent. It is posted, so the
    // command runs after this notification has returned.
    if (header->code == TBN_DROPDOWN) {
        const NMTOOLBARW* toolbar = reinterpret_cast<const NMTOOLBARW*>(lParam);
        ::PostMessageW(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(toolbar->iItem, 0), 0);
        *result = 0;
        return TRUE;
    }
    (void)wParam;
    return FALSE;
}
