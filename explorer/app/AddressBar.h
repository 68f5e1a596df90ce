// CAddressBar: the one-line strip under the header bar: an icon, an editable combo box with the active
// pane's path, and a "Go" button that opens the typed folder in the active pane or the typed file.
#pragma once
#include "explorer/core/OwnerButton.h"
#include "platform/classlib/CComboBox.h"

constexpr UINT kAddressBarId = 1007;
constexpr UINT kAddressComboId = 6001;
constexpr UINT kAddressGoId = 6002;
constexpr UINT_PTR kAddressTimer = 21792;

// What Go does with a text: 0 nothing, 2 open the folder, 4 open the file, 5 a ".zip" file and 17 a
// "\\" path do nothing either.
int ClassifyAddress(const wchar_t* text);
// The device path of a typed address: trimmed, "/" taken as "\\", "." and ".." steps, doubled and trailing
// backslashes, short names and the case of every existing name as the device spells the path.
CString AddressToDevicePath(const wchar_t* text);

class CAddressBar : public CWnd {
public:
    CAddressBar();
    ~CAddressBar() override;

    // The bar at its rectangle in the parent, shown or hidden. Its box, button, icons and timer are made when
    // it is first shown: the bar is hidden by default and they cost a start-up some 25 ms here.
    BOOL Create(CWnd* parent, UINT id, const RECT& rect, BOOL visible);
    void Show(BOOL show);
    // The bar's height on this screen.
    static int BarHeight();
    void SetAddress(const wchar_t* text);
    CString GetAddress() const;
    void ApplyFonts();
    // Go takes the global button settings again; it stays flat.
    void ApplyButtonStyle();
    // Opens what the combo box holds, by ClassifyAddress of its device path: a folder or an archive in the active
    // pane, a file with its program; anything else is said.
    void OnGo();
    int GetBarHeight() const { return BarHeight(); }
    HWND GetComboWindow() const { return m_combo.m_hWnd; }
    HWND GetGoWindow() const { return m_go.m_hWnd; }

protected:
    int OnCreate(CREATESTRUCTW* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnTimer(UINT_PTR id) override;
    void OnPaint() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

private:
    // Where the path box (with its drop-down) and Go sit in a bar of this client rectangle.
    void PlaceChildren(const RECT& client, RECT& combo, RECT& go) const;
    // Go's width on this screen: its icon and caption with room on both sides.
    int GoWidth() const;
    void MakeParts();
    // The box and Go moved to their places in the bar, the box's selection field given its height.
    void PlaceParts();
    void AnimateBusy();
    HICON LoadBarIcon(UINT hiResId, UINT id) const;

    COLORREF m_background = 0xFFFFFF;
    HICON m_hCurrentIcon = nullptr;
    int m_nIconWidth = 16;
    int m_nButtonWidth = 34;
    HICON m_busyIcons[4] = {};
    HICON m_hIdleIcon = nullptr;
    UINT_PTR m_nTimer = 0;
    int m_nStep = 0;
    BOOL m_bBusy = FALSE;
    CString m_address;  // the path, kept while the box is not made
    CComboBox m_combo;
    COwnerButton m_go;
};
