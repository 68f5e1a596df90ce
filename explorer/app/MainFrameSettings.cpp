// The Settings command: runs the settings sheet, then brings the changes it reports to the running program.
#include "explorer/app/MainFrame.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/FontCache.h"
#include "explorer/core/ProductInfo.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/Settings.h"
#include "explorer/core/SysInfo.h"
#include "explorer/dialogs/SettingsSheet.h"
#include "explorer/panels/VolumeCache.h"
#include "explorer/resources/MainWindowIds.h"

#include <commctrl.h>

namespace {

constexpr DWORD kClearTypeNoticeId = 1;

// The tree window styles that follow the profile's switches.
const struct {
    DWORD style;
    DWORD ProfileSettings::*setting;
} kTreeStyles[] = {
    {TVS_HASBUTTONS, &ProfileSettings::m_bTreeHasButtons},
    {TVS_LINESATROOT, &ProfileSettings::m_bTreeShowLinesAtRoot},
    {TVS_HASLINES, &ProfileSettings::m_bTreeHasLines},
    {TVS_SINGLEEXPAND, &ProfileSettings::m_bTreeSingleExpand},
};

void ApplyTreeStyles(HWND tree)
{
    if (!tree) return;
    DWORD style = static_cast<DWORD>(GetWindowLongW(tree, GWL_STYLE));
    for (const auto& s : kTreeStyles)
        style = GetProfileSettings().*s.setting ? style | s.style : style & ~s.style;
    SetWindowLongW(tree, GWL_STYLE, static_cast<LONG>(style));
    InvalidateRect(tree, nullptr, TRUE);
}

void ShowClearTypeNotice()
{
    CString text;
    FormatResourceString(text, IDS_CLEARTYPE_TEXT, GetProductName().GetString());
    MsgBoxInfo(text, LoadResourceString(IDS_CLEARTYPE_TITLE), LoadResourceString(IDS_CLEARTYPE_SUBTITLE),
               kClearTypeNoticeId);
}

} // namespace

void CMainFrame::EditSettings()
{
    DWORD changes = 0;
    RunSettingsSheet(this, changes);
    ShowCommandBar();
    ApplySettingsChanges(changes);
}

void CMainFrame::ApplySettingsChanges(DWORD changes)
{
    CViewPanes& panes = m_mainView.GetPanes();
    auto forPanes = [&panes](int first, int last, void (CPanel::*operation)()) {
        for (int p = first; p <= last; ++p)
            if (CPanel* pane = panes.Pane(p)) (pane->*operation)();
    };
    if (changes & eChangeLogFolder) ResetAppLogPath();
    if (changes) CSysInfo::InitSoundNames();
    if (changes & eChangeClearType) {
        FlushFontCache();
        m_mainView.ApplyFonts();
        ShowClearTypeNotice();
    } else if (changes & eChangeFont) {
        m_mainView.ApplyFonts();
    }
    if (changes & eChangeListOptions) forPanes(ePaneListA, ePaneListB, &CPanel::ApplySettings);
    if (changes & eChangeTreeOptions) forPanes(ePaneTreeA, ePaneTreeB, &CPanel::ApplySettings);
    // Volumes read while the bypass was on would keep stale caches and their raw devices open.
    if (changes & eChangeRawFatOff) FreeVolumeList();
    // The reader of card folders and the bin's folder, which listings leave out, decide what the panes list.
    if (changes & (eChangeDisplayFilters | eChangeRecycleBin | eChangeRawFatOn | eChangeRawFatOff))
        m_mainView.RefreshAll();
    if (changes & eChangeTreeOptions)
        for (int tree = ePaneTreeA; tree <= ePaneTreeB; ++tree) ApplyTreeStyles(panes.Window(tree));
    if (changes & eChangeButtons) m_mainView.GetAddressBar().ApplyButtonStyle();
    if (changes & eChangeDoubleBuffering)
        for (int list = ePaneListA; list <= ePaneListB; ++list)
            if (HWND window = panes.Window(list)) ::InvalidateRect(window, nullptr, TRUE);
    // The multi-selection switches have no change bit; this also rebuilds the menu.
    ApplyPaneOptions();
}
