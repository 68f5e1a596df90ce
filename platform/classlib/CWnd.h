// Window object of the class library: owns one HWND, dispatches messages to virtual handlers.
#pragma once
#include "platform/classlib/CString.h"

#include <windows.h>

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return this ? m_hWnd : nullptr; }
    // The object of a window created through this library, or null.
    static CWnd* FromHandlePermanent(HWND hwnd);

    // Routes the messages of an existing window (a dialog's control) to this object without owning it;
    // the window keeps its own processing as the default. FALSE when this object or the window is taken.
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    // Gives a subclassed window back its own procedure; returns the window.
    HWND UnsubclassWindow();

    // Creates the window; classes registered through RegisterWindowClass route to this object.
    BOOL CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int cx,
                  int cy, CWnd* parent, UINT id, HMENU menu = nullptr);
    virtual BOOL DestroyWindow();
    // Creates a control of a system or common-control class owned by this object, which gets its messages
    // first; the control's own processing is the default.
    BOOL CreateControl(const wchar_t* className, const wchar_t* text, DWORD style, const RECT& rect, CWnd* parent,
                       UINT id, DWORD exStyle = 0);
    virtual BOOL PreCreateWindow(CREATESTRUCTW& cs);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // A command (menu, accelerator, control): TRUE when handled. code is the notification code.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);
    // Called after the window is gone; frames delete themselves here.
    virtual void PostNcDestroy() {}
    // A message about to be dispatched by a loop of this library: TRUE when it was handled here.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Offers the message to PreTranslateMessage of each window of this library from its target up through the
    // parents, ending after stop (or at the top-level window); TRUE when one handled it.
    static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);

    // Registers a window class whose windows dispatch to their CWnd; returns the class name.
    static const wchar_t* RegisterWindowClass(const wchar_t* name, UINT style, HCURSOR cursor, HBRUSH background,
                                              HICON icon);

    BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
    BOOL UpdateWindow() { return ::UpdateWindow(m_hWnd); }
    BOOL SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags)
    {
        return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
    }
    BOOL MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE)
    {
        return ::MoveWindow(m_hWnd, x, y, cx, cy, repaint);
    }
    void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
    void GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse) { return ::SetTimer(m_hWnd, id, elapse, nullptr); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    LRESULT SendMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) { return ::SendMessageW(m_hWnd, msg, w, l); }
    BOOL PostMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) { return ::PostMessageW(m_hWnd, msg, w, l); }
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void SetFocus() { ::SetFocus(m_hWnd); }
    void SetWindowText(const wchar_t* text) { ::SetWindowTextW(m_hWnd, text); }
    CString GetWindowText() const { return GetWindowTextOf(m_hWnd); }
    static CString GetWindowTextOf(HWND hwnd);
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    DWORD GetStyle() const { return (DWORD)GetWindowLongPtrW(m_hWnd, GWL_STYLE); }
    DWORD GetExStyle() const { return (DWORD)GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    // The parent as an object of this library, or null.
    CWnd* GetParent() const { return FromHandlePermanent(::GetParent(m_hWnd)); }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    void SetDlgItemText(int id, const wchar_t* text) { ::SetDlgItemTextW(m_hWnd, id, text); }
    CString GetDlgItemText(int id) const { return GetWindowTextOf(::GetDlgItem(m_hWnd, id)); }
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    LRESULT SendDlgItemMessage(int id, UINT msg, WPARAM w = 0, LPARAM l = 0)
    {
        return ::SendDlgItemMessageW(m_hWnd, id, msg, w, l);
    }
    void SetFont(HFONT font, BOOL redraw = TRUE) { SendMessage(WM_SETFONT, (WPARAM)font, redraw); }
    HFONT GetFont() const { return (HFONT)::SendMessageW(m_hWnd, WM_GETFONT, 0, 0); }
    void SetRedraw(BOOL redraw) { SendMessage(WM_SETREDRAW, redraw); }
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }

protected:
    // The default processing of the message this thread is handling.
    LRESULT Default();

    virtual int OnCreate(CREATESTRUCTW* cs);
    virtual void OnDestroy() {}
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnSetFocus(HWND oldWnd);
    virtual void OnPaint();
    virtual void OnClose();
    // WM_NOTIFY from a child that did not handle it itself; TRUE with *result when handled.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A notification this window sent to its parent (command, WM_NOTIFY, owner drawing, colours, scrolling),
    // offered here before the parent sees it; TRUE with *result when handled.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // The window's own procedure when this object subclasses it (dialogs, controls); default processing goes
    // there.
    WNDPROC m_pfnSuper = nullptr;

    static LRESULT CALLBACK StdWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Offers a notification to the object of the child it came from.
    static BOOL ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The window belongs to someone else (SubclassWindow): the destructor gives it back instead of destroying it.
    bool m_borrowed = false;
};
