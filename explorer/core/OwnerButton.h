// The explorer's push button: draws itself with an optional icon, a flat look that shows its edge only
// under the pointer, a black frame when default or focused, embossed text when disabled, and a check-box
// mode in which a tap toggles a pressed look. Its look follows the four global button settings.
#pragma once
#include "platform/classlib/CWnd.h"

enum OwnerButtonAlign : int {
    eAlignIconLeft = 0,
    eAlignIconAbove = 1,
    eAlignIconRight = 2,
};

// SetAlign's answer for an alignment above 2.
constexpr int kOwnerButtonBadAlign = 4;

// Where the icon and the caption go inside the item rectangle.
struct OwnerButtonLayout {
    POINT icon;
    RECT caption;
};

class COwnerButton : public CWnd {
public:
    COwnerButton();
    ~COwnerButton() override;

    // Takes over the dialog's button: check-box types turn on the check-box mode, the default push button
    // sets the default flag, and the button becomes owner drawn.
    BOOL Attach(UINT id, CWnd* parent);
    // Copies the four global button settings again and takes their look (flat, border and focus when flat).
    void ApplyGlobalStyle();

    // Owns the icons; the out and disabled icons are optional (null keeps none).
    void SetIcons(HICON icon, int cx, int cy, HICON outIcon = nullptr, int outCx = 0, int outCy = 0,
                  HICON disabledIcon = nullptr, int disabledCx = 0, int disabledCy = 0);
    // Loads the icons at their own size; ids of 0 are skipped.
    void SetIconResources(UINT icon, UINT outIcon = 0, UINT disabledIcon = 0);
    void SetFlat(BOOL flat, BOOL redraw = TRUE);
    // 0 or kOwnerButtonBadAlign (nothing changed).
    int SetAlign(int alignment, BOOL redraw = TRUE);
    void SetDefaultColors(BOOL redraw = TRUE);
    // A popup menu whose first submenu opens on a tap, owned; the owner gets its commands.
    void SetMenu(HMENU menu, HWND owner);
    // A target opened with the shell on a tap.
    void SetLink(const wchar_t* link);

    BOOL IsCheckBox() const { return m_bCheckBox; }
    BOOL GetCheck() const { return m_bChecked; }
    void SetCheck(BOOL checked);
    BOOL IsDefault() const { return m_bDefault; }
    BOOL IsHovered() const { return m_bHover; }
    BOOL IsFlat() const { return m_bFlat; }
    int GetAlign() const { return m_nAlign; }
    HICON GetIcon(int slot) const { return m_icons[slot].icon; }

    // The button types that make a check box: BS_CHECKBOX, BS_AUTOCHECKBOX, BS_3STATE, BS_AUTO3STATE.
    static BOOL IsCheckBoxType(DWORD style);
    // Icon and caption placement for an item rectangle; scale is ScaleForDpi's factor (1 or 2).
    static OwnerButtonLayout Layout(const RECT& item, int iconCx, int iconCy, BOOL hasCaption, int alignment,
                                    int scale);
    // Which icon slot a paint shows (0 main, 1 pointer out, 2 disabled).
    int ChooseIconSlot(BOOL pressed, BOOL disabled) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    struct Icon {
        HICON icon = nullptr;
        int cx = 0, cy = 0;
    };
    void DrawItem(const DRAWITEMSTRUCT& item);
    void OnClicked();
    void OnMouseMove();
    void EndHover();
    void FreeIcons();
    static void DestroyEachIconOnce(Icon (&icons)[3]);
    void Redraw() { Invalidate(FALSE); }

    BOOL m_bShowIcons = TRUE;
    BOOL m_bFlatSetting = FALSE, m_bFlatBorderSetting = TRUE, m_bFlatFocusSetting = FALSE;
    BOOL m_bFlat = FALSE;
    BOOL m_bHover = FALSE;
    BOOL m_bDefault = FALSE;
    BOOL m_bCheckBox = FALSE;
    BOOL m_bChecked = FALSE;
    int m_nAlign = eAlignIconLeft;
    BOOL m_bDrawBorderWhenFlat = TRUE, m_bDrawFocusWhenFlat = FALSE;
    COLORREF m_inBk = 0, m_inText = 0, m_outBk = 0, m_outText = 0, m_focusBk = 0, m_focusText = 0;
    Icon m_icons[3];
    HMENU m_hMenu = nullptr;
    HWND m_hMenuOwner = nullptr;
    BOOL m_bMenuShowing = FALSE;
    CString m_strLink;
    HCURSOR m_hCursor = nullptr, m_hOldCursor = nullptr;
    BOOL m_bTrackAnyWindow = TRUE;
    UINT_PTR m_nHoverTimer = 0;
};
