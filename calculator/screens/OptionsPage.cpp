// The options pages' shared base: localised control texts and the dispatch of control commands.
#include "OptionsPage.h"

#include "DesignScale.h"
#include "Language.h"
#include "platform/wince/ScreenMetrics.h"
#include "StringUtil.h"

#include <algorithm>

// Gives the options pages their localised texts, command dispatch, vertical scrolling and fitting
// to the width. OnSize drives the layout: it measures the content, sets up the scroll bar, narrows
// controls that no longer fit and brings the scroll position back into range. Scroll messages and
// OnSize both move the page through ScrollTo, which keeps scroll_, the child windows and the bar
// in step. Nothing is laid out until OnInitDialog has finished, which created_ records.
std::wstring LocalText(unsigned id)
{
    wchar_t text[257] = {};
    GetStringUtil()->LoadResString(text, GetLanguage()->LocalizeStringId(id), 257);
    return text;
}

OptionsPage::OptionsPage(UINT templateId, unsigned tabString)
    : CPropertyPage(templateId, tabString ? GetLanguage()->LocalizeStringId(tabString) : 0), created_(false),
      contentBottom_(0), scroll_(0), pageHeight_(0)
{
}

BOOL OptionsPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    DrawAtDesignScale(m_hWnd, designFont_);
    // Set last, so that size messages arriving while the page is still being set up are ignored by
    // OnSize.
    created_ = true;
    return TRUE;
}

int OptionsPage::ContentBottom() const
{
    int bottom = 0;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Tests the control's own style bit; IsWindowVisible would also fail whenever the page
        // itself is hidden.
        if (!(::GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE)) continue;
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        // Adding scroll_ undoes the scrolling: a control whose bottom is now at 300 on a page
        // scrolled by 40 counts as 340.
        if (r.bottom + scroll_ > bottom) bottom = r.bottom + scroll_;
    }
    return bottom + CeScaleDesign(2);
}

void OptionsPage::OnSize(UINT type, int cx, int cy)
{
    CPropertyPage::OnSize(type, cx, cy);
    if (!created_ || cy <= 0) return;
    pageHeight_ = cy;
    // Measured once, with 0 meaning not yet measured; controls shown or moved later do not change
    // the scroll range.
    if (!contentBottom_) contentBottom_ = ContentBottom();
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    // The range is inclusive, hence the -1. With content 320 high and a page of 200, nMax is 319
    // and the furthest position 319 - 200 + 1 = 120, the same limit ScrollTo computes.
    info.nMax = contentBottom_ > cy ? contentBottom_ - 1 : 0;
    info.nPage = contentBottom_ > cy ? UINT(cy) : 0;
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
    ::ShowScrollBar(m_hWnd, SB_VERT, contentBottom_ > cy);
    // Comes after the bar is shown or hidden, since that changes the client width read here.
    FitControlsToWidth();
    ScrollTo(contentBottom_ > cy ? scroll_ : 0);
}

void OptionsPage::FitControlsToWidth()
{
    RECT client = {}, margin = {0, 0, 4, 0};
    ::GetClientRect(m_hWnd, &client);
    ::MapDialogRect(m_hWnd, &margin);
    const int right = client.right - margin.right;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        auto narrowed = std::find_if(narrowed_.begin(), narrowed_.end(),
                                     [child](const NarrowedControl& n) { return n.control == child; });
        // The remembered edge wins over the present one, which may already be narrowed. With right
        // at 220, a control ending at 236 is cut to 220 and 236 is kept; once right is 240, it
        // goes back to 236 and its entry is dropped.
        const int own = narrowed != narrowed_.end() ? narrowed->ownRight : int(r.right);
        // A control that starts at or beyond the edge keeps its size, as its width would otherwise
        // be zero or negative.
        const int fitted = own > right && right > r.left ? right : own;
        // push_back can invalidate the iterator, but it runs only when fitted differs from own,
        // and then the erase below is skipped.
        if (fitted != own && narrowed == narrowed_.end()) narrowed_.push_back({child, own});
        if (fitted == own && narrowed != narrowed_.end()) narrowed_.erase(narrowed);
        if (fitted != r.right)
            ::SetWindowPos(child, nullptr, 0, 0, fitted - r.left, r.bottom - r.top,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void OptionsPage::ScrollTo(int position)
{
    const int most = contentBottom_ > pageHeight_ ? contentBottom_ - pageHeight_ : 0;
    position = position < 0 ? 0 : (position > most ? most : position);
    // Positive when moving down the page; the windows then shift up, so ScrollWindowEx gets -dy.
    const int dy = position - scroll_;
    if (!dy) return;
    scroll_ = position;
    ::ScrollWindowEx(m_hWnd, 0, -dy, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    ::SetScrollPos(m_hWnd, SB_VERT, position, TRUE);
    OnScrolled(dy);
}

LRESULT OptionsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_VSCROLL) return CPropertyPage::WindowProc(message, wParam, lParam);
    const int line = CeScaleDesign(12);
    switch (LOWORD(wParam)) {
    case SB_LINEUP: ScrollTo(scroll_ - line); break;
    case SB_LINEDOWN: ScrollTo(scroll_ + line); break;
    case SB_PAGEUP: ScrollTo(scroll_ - pageHeight_); break;
    case SB_PAGEDOWN: ScrollTo(scroll_ + pageHeight_); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(HIWORD(wParam)); break;
    default: break;
    }
    return 0;
}

BOOL OptionsPage::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    // CBN_SELCHANGE and LBN_SELCHANGE have the same value, so OnControl has to tell a combo box
    // from a list by the id. Whatever it declines goes on to the base class.
    if ((code == BN_CLICKED || code == CBN_SELCHANGE || code == LBN_SELCHANGE) && id != IDOK && id != IDCANCEL &&
        OnControl(int(id), code))
        return TRUE;
    return CPropertyPage::OnCmdMsg(id, code, extra, handlerInfo);
}

void OptionsPage::SetTexts(const ControlText* table, size_t count)
{
    for (size_t i = 0; i < count; ++i) SetDlgItemText(table[i].control, LocalText(table[i].string).c_str());
}

void OptionsPage::StretchToBottom(int control, int pageHeight)
{
    HWND item = GetDlgItem(control);
    if (!item) return;
    RECT r;
    ::GetWindowRect(item, &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    const int bottom = pageHeight - CeScaleDesign(4);
    // On a page too short to leave room below the control's top, its size stays as it was.
    if (bottom > r.top) ::SetWindowPos(item, nullptr, 0, 0, r.right - r.left, bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
}
