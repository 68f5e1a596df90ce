// The main keypad window and the keypad group windows.
#include "GroupWindow.h"
#include "MainKeypadWindow.h"

#include "PaintMessage.h"
#include "ScreenState.h"
#include "SysUtil.h"

#include <windowsx.h>

// Two child windows draw their keys into a kept picture and pass pointer messages to a key panel.
// RouteKeypadMessage sees each message first, and only what it declines reaches the window's own
// switch. Painting goes through UpdateKeypadPicture, which renews background and keys together
// when repaintAll_ is set, and otherwise lets the panel draw over the picture it already has.
// LoadKeys lays the keys out and sets repaintAll_, so it belongs after the window has been given
// its size.
BOOL RouteKeypadMessage(HWND window, KeypadPanel& panel, UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // a quick second tap is a tap of its own
        // Capture brings the button's release here even when the pointer has left the window, so
        // the panel gets an up for its down.
        SetCapture(window);
        panel.OnMouseDown(p);
        return TRUE;
    case WM_LBUTTONUP:
        if (GetCapture() == window) ReleaseCapture();
        panel.OnMouseUp(p);
        return TRUE;
    case WM_MOUSEMOVE:
        panel.OnMouseMove(p);
        return TRUE;
    // The parameters go on unchanged, as key group and key code. The message is posted, so the
    // key's work starts after this handler has returned.
    case WM_KEYPAD_REPOST:
        ::PostMessageW(::GetParent(window), WM_KEYPAD_KEY, wParam, lParam);
        return TRUE;
    default:
        return FALSE;
    }
}

// Returns 0 when there is no surface to draw on. The repaint flag then stays set, and the next
// paint starts with the whole picture again.
int UpdateKeypadPicture(HWND window, HDC dc, KeypadPanel& panel, SkinBitmap* background, int* repaintAll,
                        Surface* picture, RECT* client)
{
    ::GetClientRect(window, client);
    const int fit = picture->FitSize(dc, client->right, client->bottom);
    if (!fit) return 0;
    // A FitSize result of 2 is treated like a requested repaint: background first, then the keys
    // over it.
    if (fit == 2 || *repaintAll) {
        GetSysUtil()->TileBackground(picture->Dc(), *client, background, 0);
        panel.Draw(picture->Dc(), *client, 1);
        CountOnMainDialog(kPicturesDrawnProperty);
    } else {
        panel.Draw(picture->Dc(), *client, 0);
    }
    *repaintAll = 0;
    return 1;
}

MainKeypadWindow::MainKeypadWindow(SkinBitmap* background) : CDialog(136), repaintAll_(1), background_(background) {}

BOOL MainKeypadWindow::OnInitDialog()
{
    CDialog::OnInitDialog();
    repaintAll_ = 1;
    return TRUE;
}

// The back buffer takes the client size of this moment, so a move has to come before this call, as
// in PlaceMainKeypad.
int MainKeypadWindow::LoadKeys()
{
    RECT client;
    GetClientRect(&client);
    HDC dc = GetDC(m_hWnd);
    backBuffer_.CreateSized(dc, client.right, client.bottom, 0, 0, 0);
    ReleaseDC(m_hWnd, dc);
    repaintAll_ = 1;
    return panel_.Layout(WM_KEYPAD_KEY, m_hWnd, ::GetParent(m_hWnd), L"Main");
}

void MainKeypadWindow::Paint(HDC dc, const RECT& paintRect)
{
    RECT client;
    if (!UpdateKeypadPicture(m_hWnd, dc, panel_, background_, &repaintAll_, &backBuffer_, &client)) return;
    backBuffer_.CopyTo(dc, paintRect);
}

LRESULT MainKeypadWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (RouteKeypadMessage(m_hWnd, panel_, message, wParam, lParam)) return 0;
    switch (message) {
    case WM_PAINT:
        return AnswerPaint(m_hWnd, [this](HDC dc, const RECT& part) { Paint(dc, part); });
    case WM_ERASEBKGND:
        return 0;
    case WM_SETFOCUS:
        return 1;
    // The base class handles the message first; the flag then makes the next paint renew the whole
    // picture.
    case WM_KILLFOCUS: {
        LRESULT result = CDialog::WindowProc(message, wParam, lParam);
        repaintAll_ = 1;
        return result;
    }
    case WM_WINDOWPOSCHANGED:
        repaintAll_ = 1;
        return CDialog::WindowProc(message, wParam, lParam);
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

GroupWindow::GroupWindow(SkinBitmap* background) : CDialog(136), repaintAll_(1), background_(background) {}

BOOL GroupWindow::OnInitDialog()
{
    CDialog::OnInitDialog();
    repaintAll_ = 1;
    return TRUE;
}

// A null group lays out the group loaded last, whose name group_ keeps.
int GroupWindow::LoadKeys(const wchar_t* group)
{
    if (group) group_ = group;
    repaintAll_ = 1;
    return panel_.Layout(WM_KEYPAD_KEY, m_hWnd, ::GetParent(m_hWnd), group_.c_str());
}

void GroupWindow::Paint(HDC dc, const RECT& paintRect)
{
    RECT client;
    if (!UpdateKeypadPicture(m_hWnd, dc, panel_, background_, &repaintAll_, &picture_, &client)) return;
    // The slide works between updating the picture and copying it, so the picture must be current
    // by then.
    SlideGroupPart(m_hWnd, picture_, client);
    picture_.CopyTo(dc, paintRect);
}

LRESULT GroupWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (RouteKeypadMessage(m_hWnd, panel_, message, wParam, lParam)) return 0;
    switch (message) {
    case WM_PAINT:
        return AnswerPaint(m_hWnd, [this](HDC dc, const RECT& part) { Paint(dc, part); });
    case WM_ERASEBKGND:
        return 0;
    case WM_SHOWWINDOW: {
        LRESULT result = CDialog::WindowProc(message, wParam, lParam);
        repaintAll_ = 1;
        return result;
    }
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}
