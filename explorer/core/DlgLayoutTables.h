// Per-screen-shape layout of a dialog's controls: each dialog describes its controls once per shape in
// tables of dialog-unit rectangles; on initialisation and after every rotation the dialog is moved to the
// area between the top bar and the menu bar and its controls are placed, shown or hidden, and given fonts.
#pragma once
#include "platform/classlib/CArray.h"
#include "platform/classlib/CFont.h"

#include <windows.h>

// One control of a source table; an entry with id 0 ends the table.
struct DlgLayoutEntry {
    DWORD id;
    DWORD x, y, cx, cy;  // dialog units
    DWORD buttonKind;    // standard button kind (InitStandardButton), used when button is set
    DWORD_PTR button;    // the control's COwnerButton object, or 0 for a control that is no standard button
    DWORD flags;         // bits 0-10 packed font id (0: leave the font), eLayoutKeepCaption, eLayoutHide
};

enum DlgLayoutFlag : DWORD {
    eLayoutFontMask = 0x7FF,
    eLayoutKeepCaption = 0x1000,
    eLayoutHide = 0x2000,
};

// Which classes have a table; eLayoutHiResFallback lets classes 3 and 4 use the tables of 1 and 2 and class 6
// that of 5, each drawn twice as large.
enum DlgLayoutTableFlag : DWORD {
    eTable240x320 = 0x2,
    eTable320x240 = 0x4,
    eTable480x640 = 0x8,
    eTable640x480 = 0x10,
    eTable240x240 = 0x20,
    eLayoutHiResFallback = 0x80000000,
    eLayoutExplorerDialog = 0x80000026,
};

constexpr DWORD kDlgLayoutMagic = 0x7ABC5126;

class DlgLayoutTables {
public:
    DlgLayoutTables() = default;
    ~DlgLayoutTables() { ReleaseImages(); }
    DlgLayoutTables(const DlgLayoutTables&) = delete;
    DlgLayoutTables& operator=(const DlgLayoutTables&) = delete;

    // From the dialog's initialisation: copies the tables whose flag is set (the others may be null),
    // loads both header icons, then lays the dialog out, turning marked buttons into standard buttons.
    void Init(HWND dialog, DWORD flags, UINT iconId, UINT hiResIconId, const DlgLayoutEntry* table1,
              const DlgLayoutEntry* table2, const DlgLayoutEntry* table3, const DlgLayoutEntry* table4,
              const DlgLayoutEntry* table5);
    // From WM_SIZE (restored or maximised): lays the dialog out for the screen's class when it changed; a
    // top-level dialog made shorter than its frame (by the input panel) keeps its standard buttons in sight.
    void Apply();
    // The layout for the given screen class; Apply passes the screen's.
    void ApplyForClass(int screenClass);
    // From WM_DESTROY: destroys the icons and the drawn font; later applies do nothing.
    void ReleaseImages();

    // The header icon for the screen kind: the high-resolution one where the dialog is drawn at high resolution.
    HICON GetHeaderIcon() const;
    // The dialog is drawn twice its 96-dpi size: on the high-resolution screens, and on the square 480 screen
    // when laid out by its square table.
    BOOL IsHiRes() const;
    int GetScreenClass() const { return m_nScreenClass; }
    BOOL IsValid() const { return m_dwMagic == kDlgLayoutMagic; }

    // The frame of a screen class in pixels; FALSE for classes whose dialogs are not moved (0, 6).
    static BOOL GetDialogFrame(int screenClass, RECT& frame);
    // Replaces where Apply takes the screen class from (tests lay dialogs out for every shape); null
    // restores the screen's own.
    static void SetScreenClassSource(int (*source)());

private:
    const CArray<DlgLayoutEntry>* ChooseTable(int screenClass) const;
    // The frame the dialog is moved to for the class; FALSE where it keeps its template's layout.
    BOOL FrameFor(int screenClass, RECT& frame) const;
    // Places the controls from the table of the class for the dialog's height within the frame.
    void PlaceControls(int screenClass, const RECT& frame);
    // units: the base units to place by, or zero for the dialog's own (MapDialogRect); rise: pixels the control
    // goes up from its place.
    void ApplyEntry(const DlgLayoutEntry& entry, SIZE units, int rise);
    // On a screen whose dialogs keep their template's layout (sizes outside the classes, and the square 480 for
    // a dialog without a square table): the controls still get the fonts the template was drawn for and the standard buttons their captions and
    // icons, from the rows of the first table there is.
    void KeepTemplateLayout();
    // The entry's place in pixels of the dialog's client area.
    RECT EntryRect(const DlgLayoutEntry& entry, SIZE units) const;

    DWORD m_dwMagic = 0;
    BOOL m_bButtonsInitialised = FALSE;
    int m_nScreenClass = 0;
    int m_nWidth = 0, m_nHeight = 0;
    int m_nLaidHeight = 0;  // the client height the controls were last placed for
    UINT m_nIconId = 0, m_nHiResIconId = 0;
    HICON m_hIcon = nullptr, m_hHiResIcon = nullptr;
    // The dialog's font at the dpi it is drawn at, for rows that leave the font, where that is not the screen's.
    CFont m_drawnFont;
    DWORD m_dwFlags = 0;
    HWND m_hDialog = nullptr;
    CArray<DlgLayoutEntry> m_tables[5];
};
