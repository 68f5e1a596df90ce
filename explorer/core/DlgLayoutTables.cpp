// Dialog layout tables.
#include "explorer/core/DlgLayoutTables.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/FontCache.h"
#include "explorer/core/OwnerButton.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/StandardButton.h"
#include "platform/shell/AygShell.h"
#include "platform/shell/DeviceScreen.h"
#include "platform/wince/ScreenMetrics.h"

#include <algorithm>

namespace {

int (*g_screenClassSource)() = ::GetScreenClass;

// At the header's size: an icon that holds several sizes (the program's) would otherwise come at its first.
HICON LoadHeaderIcon(UINT id, int size)
{
    if (!id) return nullptr;
    HICON icon = (HICON)LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0);
    if (!icon) LogError(L"DlgLayoutTables: icon %d is missing", (int)id);
    return icon;
}

void DestroyAndNull(HICON& icon)
{
    if (icon) DestroyIcon(icon);
    icon = nullptr;
}

// The dialog's base units (average character width, character height) for its rectangles, drawn at dpi.
// Above 96 dpi they are the units of the dialog's font at 96 dpi, scaled by the dpi, so that a table places
// the controls at its 96-dpi pixels times two at 192 dpi: the font itself is not always twice as high there
// (Tahoma 8 is 13 pixels at 96 dpi but 25 at 192), which would pull every row up and the first ones over the
// header's line. Zero when the dialog's own units apply.
SIZE DesignBaseUnits(HWND dialog, int dpi)
{
    SIZE units = {0, 0};
    HDC dc = GetDC(dialog);
    HFONT font = (HFONT)SendMessageW(dialog, WM_GETFONT, 0, 0);
    LOGFONTW logFont;
    if (dpi > 96 && font && GetObjectW(font, sizeof(logFont), &logFont) == sizeof(logFont)) {
        // The dialog's font was made at the screen's dpi.
        logFont.lfHeight = MulDiv(logFont.lfHeight, 96, CeScreenDpi());
        logFont.lfWidth = 0;
        HFONT design = CreateFontIndirectW(&logFont);
        HGDIOBJ old = SelectObject(dc, design);
        TEXTMETRICW metrics;
        SIZE letters;
        static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        if (GetTextMetricsW(dc, &metrics) && GetTextExtentPoint32W(dc, kLetters, 52, &letters)) {
            units.cx = MulDiv((letters.cx / 26 + 1) / 2, dpi, 96);
            units.cy = MulDiv(metrics.tmHeight, dpi, 96);
        }
        SelectObject(dc, old);
        DeleteObject(design);
    }
    ReleaseDC(dialog, dc);
    return units;
}

bool IsTopLevel(HWND dialog)
{
    return !(GetWindowLongW(dialog, GWL_STYLE) & WS_CHILD);
}

// The bottom of the room a top-level dialog has in its frame: the frame's, or the top of the input panel
// while the device screen shows the panel.
LONG RoomBottom(HWND dialog, const RECT& frame)
{
    SIPINFO info = {};
    info.cbSize = sizeof(info);
    if (!IsTopLevel(dialog) || !CeDeviceScreenStarted() || !SipGetInfo(&info) || !(info.fdwFlags & SIPF_ON))
        return frame.bottom;
    return info.rcVisibleDesktop.bottom < frame.bottom ? info.rcVisibleDesktop.bottom : frame.bottom;
}

int ClientHeight(HWND window)
{
    RECT client = {};
    GetClientRect(window, &client);
    return client.bottom - client.top;
}

} // namespace

BOOL DlgLayoutTables::GetDialogFrame(int screenClass, RECT& frame)
{
    static const RECT frames[] = {
        {0, 26, 240, 26 + 268}, {0, 26, 320, 26 + 188}, {0, 52, 480, 52 + 536}, {0, 52, 640, 52 + 376},
        {0, 26, 240, 26 + 188}, {0, 26, 480, 26 + 428},
    };
    if (screenClass < 1 || screenClass > 6) return FALSE;
    frame = frames[screenClass - 1];
    return TRUE;
}

void DlgLayoutTables::Init(HWND dialog, DWORD flags, UINT iconId, UINT hiResIconId, const DlgLayoutEntry* table1,
                           const DlgLayoutEntry* table2, const DlgLayoutEntry* table3, const DlgLayoutEntry* table4,
                           const DlgLayoutEntry* table5)
{
    m_hDialog = dialog;
    for (CArray<DlgLayoutEntry>& table : m_tables) table.RemoveAll();
    m_nScreenClass = 0;
    m_dwFlags = flags;
    m_nIconId = iconId;
    m_nHiResIconId = hiResIconId;
    DestroyAndNull(m_hIcon);
    DestroyAndNull(m_hHiResIcon);
    m_drawnFont.DeleteObject();
    RECT rect = {};
    GetWindowRect(dialog, &rect);
    m_nWidth = rect.right - rect.left;
    m_nHeight = rect.bottom - rect.top;
    m_hIcon = LoadHeaderIcon(iconId, 32);
    m_hHiResIcon = LoadHeaderIcon(hiResIconId, 64);

    const DlgLayoutEntry* sources[5] = {table1, table2, table3, table4, table5};
    for (int i = 0; i < 5; ++i) {
        if (!(flags & (eTable240x320 << i)) || !sources[i]) continue;
        for (const DlgLayoutEntry* entry = sources[i]; entry->id != 0; ++entry) m_tables[i].Add(*entry);
    }
    m_dwMagic = kDlgLayoutMagic;
    m_bButtonsInitialised = FALSE;
    Apply();
    m_bButtonsInitialised = TRUE;
}

void DlgLayoutTables::SetScreenClassSource(int (*source)())
{
    g_screenClassSource = source ? source : ::GetScreenClass;
}

void DlgLayoutTables::Apply()
{
    ApplyForClass(g_screenClassSource());
}

const CArray<DlgLayoutEntry>* DlgLayoutTables::ChooseTable(int screenClass) const
{
    auto has = [this](DWORD flag) { return (m_dwFlags & flag) != 0; };
    switch (screenClass) {
    case 1: return has(eTable240x320) ? &m_tables[0] : nullptr;
    case 2: return has(eTable320x240) ? &m_tables[1] : nullptr;
    case 3:
        if (has(eTable480x640)) return &m_tables[2];
        return has(eLayoutHiResFallback) && has(eTable240x320) ? &m_tables[0] : nullptr;
    case 4:
        if (has(eTable640x480)) return &m_tables[3];
        return has(eLayoutHiResFallback) && has(eTable320x240) ? &m_tables[1] : nullptr;
    case 5: return has(eTable240x240) ? &m_tables[4] : nullptr;
    case 6: return has(eLayoutHiResFallback) && has(eTable240x240) && m_tables[4].GetSize() ? &m_tables[4] : nullptr;
    default: return nullptr;
    }
}

void DlgLayoutTables::ApplyForClass(int screenClass)
{
    if (!IsValid()) return;
    RECT frame;
    if (screenClass == m_nScreenClass) {
        // The same shape in another room (the input panel came or went): the standard buttons follow the
        // dialog's bottom edge.
        if (!FrameFor(screenClass, frame))
            KeepTemplateLayout();
        else if (IsTopLevel(m_hDialog) && ClientHeight(m_hDialog) != m_nLaidHeight)
            PlaceControls(screenClass, frame);
        return;
    }
    m_nScreenClass = screenClass;
    RECT rect = {};
    GetWindowRect(m_hDialog, &rect);
    m_nWidth = rect.right - rect.left;
    m_nHeight = rect.bottom - rect.top;
    SetHiResFromScreenClass(screenClass);
    if (!FrameFor(screenClass, frame)) {
        KeepTemplateLayout();
        return;
    }
    SetWindowPos(m_hDialog, nullptr, frame.left, frame.top, frame.right - frame.left,
                 RoomBottom(m_hDialog, frame) - frame.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    PlaceControls(screenClass, frame);
}

void DlgLayoutTables::PlaceControls(int screenClass, const RECT& frame)
{
    m_nLaidHeight = ClientHeight(m_hDialog);
    const CArray<DlgLayoutEntry>* table = ChooseTable(screenClass);
    // What the controls draw themselves (check boxes, a gauge's text, tabs, icons) follows the table's scale.
    CeSetWindowDpi(m_hDialog, table ? DialogDpi(IsHiRes()) : CeScreenDpi());
    if (!table) return;
    const SIZE units = DesignBaseUnits(m_hDialog, DialogDpi(IsHiRes()));
    if (!m_drawnFont.m_hObject && DialogDpi(IsHiRes()) != CeScreenDpi())
        m_drawnFont.CreateAtDpi((HFONT)SendMessageW(m_hDialog, WM_GETFONT, 0, 0), DialogDpi(IsHiRes()));
    // A top-level dialog shorter than its frame keeps its standard buttons as far from its bottom edge as the
    // table places them from the frame's, so that the input panel covers none of them.
    const int frameHeight = frame.bottom - frame.top;
    int buttonRise = IsTopLevel(m_hDialog) && m_nLaidHeight < frameHeight ? frameHeight - m_nLaidHeight : 0;
    if (buttonRise) {
        // They never rise over the fields above them: a field the panel leaves free stays reachable.
        LONG buttonsTop = LONG_MAX, fieldsBottom = 0;
        for (const DlgLayoutEntry& entry : *table)
            if (entry.button) buttonsTop = std::min(buttonsTop, EntryRect(entry, units).top);
        for (const DlgLayoutEntry& entry : *table) {
            const RECT r = EntryRect(entry, units);
            if (!entry.button && !(entry.flags & eLayoutHide) && r.top < buttonsTop)
                fieldsBottom = std::max(fieldsBottom, r.bottom);
        }
        if (buttonsTop != LONG_MAX) buttonRise = std::max(0, std::min<int>(buttonRise, buttonsTop - fieldsBottom));
    }
    for (const DlgLayoutEntry& entry : *table) ApplyEntry(entry, units, entry.button ? buttonRise : 0);
}

RECT DlgLayoutTables::EntryRect(const DlgLayoutEntry& entry, SIZE units) const
{
    RECT r = {(LONG)entry.x, (LONG)entry.y, (LONG)(entry.x + entry.cx), (LONG)(entry.y + entry.cy)};
    if (units.cx && units.cy)
        r = {MulDiv(r.left, units.cx, 4), MulDiv(r.top, units.cy, 8), MulDiv(r.right, units.cx, 4),
             MulDiv(r.bottom, units.cy, 8)};
    else
        MapDialogRect(m_hDialog, &r);
    return r;
}

void DlgLayoutTables::ApplyEntry(const DlgLayoutEntry& entry, SIZE units, int rise)
{
    HWND control = GetDlgItem(m_hDialog, (int)entry.id);
    if (!control) return;
    RECT r = EntryRect(entry, units);
    OffsetRect(&r, 0, -rise);
    if (entry.flags & eLayoutHide) {
        ShowWindow(control, SW_HIDE);
    } else {
        ShowWindow(control, SW_SHOW);
        const BOOL moved = MoveWindow(control, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        const DWORD font = entry.flags & eLayoutFontMask;
        if (moved && font)
            SetCachedFontAt(font, control, DialogDpi(IsHiRes()));
        else if (moved && m_drawnFont.m_hObject)
            SendMessageW(control, WM_SETFONT, (WPARAM)m_drawnFont.m_hObject, TRUE);
    }
    if (!m_bButtonsInitialised && entry.button)
        InitStandardButton(reinterpret_cast<COwnerButton*>(entry.button), (int)entry.buttonKind,
                           (entry.flags & eLayoutKeepCaption) != 0, IsHiRes());
}

void DlgLayoutTables::KeepTemplateLayout()
{
    if (m_bButtonsInitialised) return;
    for (const CArray<DlgLayoutEntry>& table : m_tables) {
        if (table.GetSize() == 0) continue;
        for (const DlgLayoutEntry& entry : table) {
            HWND control = GetDlgItem(m_hDialog, (int)entry.id);
            if (!control) continue;
            SetCachedFont(entry.flags & eLayoutFontMask, control);
            if (entry.button)
                InitStandardButton(reinterpret_cast<COwnerButton*>(entry.button), (int)entry.buttonKind,
                                   (entry.flags & eLayoutKeepCaption) != 0, IsHiRes());
        }
        return;
    }
}

void DlgLayoutTables::ReleaseImages()
{
    DestroyAndNull(m_hIcon);
    DestroyAndNull(m_hHiResIcon);
    m_drawnFont.DeleteObject();
    m_dwMagic = 0;
    m_bButtonsInitialised = FALSE;
    m_nScreenClass = 0;
    m_nLaidHeight = 0;
}

HICON DlgLayoutTables::GetHeaderIcon() const
{
    return IsHiRes() ? m_hHiResIcon : m_hIcon;
}

BOOL DlgLayoutTables::IsHiRes() const
{
    if (m_nScreenClass == 6) return ChooseTable(6) != nullptr;
    return IsHiResScreen();
}

BOOL DlgLayoutTables::FrameFor(int screenClass, RECT& frame) const
{
    // On the square 480 screen only the square table draws a dialog large; without it the template stays.
    if (screenClass == 6 && !ChooseTable(6)) return FALSE;
    return GetDialogFrame(screenClass, frame);
}
