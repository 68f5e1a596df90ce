// The Browser, List, Tree and Advanced pages: check boxes over the panes' settings.
#include "explorer/core/Settings.h"
#include "explorer/dialogs/SettingsPages.h"
#include "explorer/resources/SettingsIds.h"

namespace {

// Each row ties a check box to one or two settings and to the change bits that go with it. The
// five hide boxes each cover a tree and a list setting. Their last member is TRUE, and they are
// the rows where the box says hide while the settings say show. The folder sizes box has one
// setting and the same sense as it, hence nullptr and FALSE.
const SettingsCheckField kBrowserChecks[] = {
    {IDC_SETT_HIDE_SYSTEM, PROFILE_SETTING(m_bTreeShowSystem), PROFILE_SETTING(m_bListShowSystem),
     eChangeDisplayFilters, TRUE},
    {IDC_SETT_HIDE_HIDDEN, PROFILE_SETTING(m_bTreeShowHidden), PROFILE_SETTING(m_bListShowHidden),
     eChangeDisplayFilters, TRUE},
    {IDC_SETT_HIDE_ROM, PROFILE_SETTING(m_bTreeShowInRom), PROFILE_SETTING(m_bListShowInRom), eChangeDisplayFilters,
     TRUE},
    {IDC_SETT_HIDE_READ_ONLY, PROFILE_SETTING(m_bTreeShowRO), PROFILE_SETTING(m_bListShowRO), eChangeDisplayFilters,
     TRUE},
    {IDC_SETT_HIDE_EXT, PROFILE_SETTING(m_bTreeShowExt), PROFILE_SETTING(m_bListShowExt), eChangeDisplayFilters, TRUE},
    {IDC_SETT_FOLDER_SIZES, PROFILE_SETTING(m_bShowFolderTotalSizes), nullptr, eChangeDisplayFilters, FALSE},
};
// Three rectangles per box, each as x, y, width and height. In the second and third, the hidden
// and read-only boxes move to a second column: hidden goes from {5, 41} to {90, 21}, beside the
// system box. ROM comes before hidden here but after it in kBrowserChecks, so match the tables by
// control id, not by position.
const SettingsRow kBrowserRows[] = {
    {IDC_SETT_HIDE_SYSTEM, {5, 21, 120, 10}, {5, 21, 65, 10}, {5, 21, 60, 10}},
    {IDC_SETT_HIDE_ROM, {5, 31, 120, 10}, {5, 31, 65, 10}, {5, 31, 60, 10}},
    {IDC_SETT_HIDE_HIDDEN, {5, 41, 120, 10}, {90, 21, 65, 10}, {68, 21, 88, 10}},
    {IDC_SETT_HIDE_READ_ONLY, {5, 51, 120, 10}, {90, 31, 65, 10}, {68, 31, 88, 10}},
    {IDC_SETT_HIDE_EXT, {5, 66, 120, 10}, {5, 46, 120, 10}, {5, 46, 120, 10}},
    {IDC_SETT_FOLDER_SIZES, {5, 81, 120, 10}, {5, 61, 120, 10}, {5, 61, 120, 10}},
};
// The two sixes are the lengths of the check and row tables, written by hand: a box added to or
// taken from either table needs its count changed here too.
const SettingsPageInfo kBrowser = {IDD_SETT_BROWSER, IDS_SETT_BROWSER_TITLE, IDS_SETT_BROWSER_SUBTITLE, IDI_SETT_PAGE,
                                   IDI_SETT_PAGE_HR, kBrowserChecks, 6, kBrowserRows, 6, FALSE};

// One high-resolution box stands for two icon settings, A and B. It and the auto-size box carry
// both the display filter and the list option bits, while the multiple selection box carries none,
// so a change of it asks the running program for nothing.
const SettingsCheckField kListChecks[] = {
    {IDC_SETT_LIST_FOLDERS, PROFILE_SETTING(m_bListShowFolders), nullptr, eChangeDisplayFilters, FALSE},
    {IDC_SETT_LIST_PARENT, PROFILE_SETTING(m_bListShowParent), nullptr, eChangeDisplayFilters, FALSE},
    {IDC_SETT_LIST_STRIPES, PROFILE_SETTING(m_bListShowStripes), nullptr, eChangeListOptions, FALSE},
    {IDC_SETT_LIST_MULTI, PROFILE_SETTING(m_bListMultiSelectOption), nullptr, 0, FALSE},
    {IDC_SETT_LIST_FULL_ROW, PROFILE_SETTING(m_bListFullRowSelect), nullptr, eChangeListOptions, FALSE},
    {IDC_SETT_LIST_AUTO_SIZE, PROFILE_SETTING(m_bListAutoSizeColumn), nullptr,
     eChangeDisplayFilters | eChangeListOptions,
     FALSE},
    {IDC_SETT_HIRES_ICONS, PROFILE_SETTING(m_bListBigIconsA), PROFILE_SETTING(m_bListBigIconsB),
     eChangeDisplayFilters | eChangeListOptions, FALSE},
    {IDC_SETT_LIST_HEADER_DRAG, PROFILE_SETTING(m_bListHeaderDrag), nullptr, eChangeListOptions, FALSE},
};
// The parent box is set in by 10 units (x 15 against 5) under the folders box. Empty braces give
// an all-zero rectangle. The columns must not overlap: in the second layout the left one ends at 5
// + 80 = 85 and the right one starts at 90, in the third they meet at 65 and 66.
const SettingsRow kListRows[] = {
    {IDC_SETT_LIST_FOLDERS, {5, 21, 120, 10}, {}, {}},
    {IDC_SETT_LIST_PARENT, {15, 31, 120, 10}, {}, {}},
    {IDC_SETT_LIST_STRIPES, {5, 46, 120, 10}, {5, 46, 80, 10}, {5, 46, 60, 10}},
    {IDC_SETT_LIST_MULTI, {5, 56, 120, 10}, {5, 56, 80, 10}, {5, 56, 60, 10}},
    {IDC_SETT_LIST_FULL_ROW, {5, 66, 120, 10}, {90, 46, 80, 10}, {5, 66, 60, 10}},
    {IDC_SETT_LIST_AUTO_SIZE, {5, 76, 120, 10}, {90, 56, 80, 10}, {66, 46, 70, 10}},
    {IDC_SETT_HIRES_ICONS, {5, 86, 120, 10}, {5, 66, 80, 10}, {66, 56, 70, 10}},
    {IDC_SETT_LIST_HEADER_DRAG, {5, 96, 120, 10}, {90, 66, 80, 10}, {66, 66, 70, 10}},
};
const SettingsPageInfo kList = {IDD_SETT_LIST, IDS_SETT_LIST_TITLE, IDS_SETT_LIST_SUBTITLE, IDI_SETT_PAGE,
                                IDI_SETT_PAGE_HR, kListChecks, 8, kListRows, 8, FALSE};

// The order matters here: CDlg_Sett_Tree::SetEnableStates reads the lines box as m_checks[4], the
// fifth row counted from 0. A row put in before it, or moved past it, would tie the root lines box
// to the wrong setting.
const SettingsCheckField kTreeChecks[] = {
    {IDC_SETT_TREE_FILES, PROFILE_SETTING(m_bTreeShowFiles), nullptr, eChangeDisplayFilters | eChangeTreeOptions,
     FALSE},
    {IDC_SETT_HIRES_ICONS, PROFILE_SETTING(m_bTreeBigIconsA), PROFILE_SETTING(m_bTreeBigIconsB),
     eChangeDisplayFilters | eChangeTreeOptions, FALSE},
    {IDC_SETT_TREE_SINGLE, PROFILE_SETTING(m_bTreeSingleExpand), nullptr, eChangeTreeOptions, FALSE},
    {IDC_SETT_TREE_BUTTONS, PROFILE_SETTING(m_bTreeHasButtons), nullptr, eChangeTreeOptions, FALSE},
    {IDC_SETT_TREE_LINES, PROFILE_SETTING(m_bTreeHasLines), nullptr, eChangeTreeOptions, FALSE},
    {IDC_SETT_TREE_ROOT_LINES, PROFILE_SETTING(m_bTreeShowLinesAtRoot), nullptr, eChangeTreeOptions, FALSE},
};
// The root lines box is set in under the lines box it depends on, and is 10 units narrower, so
// both end at the same right edge: 15 + 110 = 5 + 120.
const SettingsRow kTreeRows[] = {
    {IDC_SETT_TREE_FILES, {5, 21, 120, 10}, {}, {5, 21, 60, 10}},
    {IDC_SETT_HIRES_ICONS, {5, 31, 120, 10}, {}, {65, 21, 70, 10}},
    {IDC_SETT_TREE_SINGLE, {5, 46, 120, 10}, {}, {5, 36, 120, 10}},
    {IDC_SETT_TREE_BUTTONS, {5, 56, 120, 10}, {}, {5, 46, 120, 10}},
    {IDC_SETT_TREE_LINES, {5, 66, 120, 10}, {}, {5, 56, 120, 10}},
    {IDC_SETT_TREE_ROOT_LINES, {15, 76, 110, 10}, {}, {15, 66, 110, 10}},
};
const SettingsPageInfo kTree = {IDD_SETT_TREE, IDS_SETT_TREE_TITLE, IDS_SETT_TREE_SUBTITLE, IDI_SETT_PAGE,
                                IDI_SETT_PAGE_HR, kTreeChecks, 6, kTreeRows, 6, FALSE};

// The FATFS row has no change bits because its bit depends on whether the box goes on or off;
// OnCheckChanged sets it instead. That method reads the box as m_checks[0], so this row must stay
// first.
const SettingsCheckField kAdvancedChecks[] = {
    {IDC_SETT_FATFS, PROFILE_SETTING(m_bUseFATFS), nullptr, 0, FALSE},
    {IDC_SETT_DOUBLE_BUFFER, PROFILE_SETTING(m_bListDoubleBuffer), nullptr, eChangeDoubleBuffering, FALSE},
};
const SettingsRow kAdvancedRows[] = {
    {IDC_SETT_FATFS, {5, 21, 120, 10}, {}, {}},
    {IDC_SETT_DOUBLE_BUFFER, {5, 31, 120, 10}, {}, {}},
};
const SettingsPageInfo kAdvanced = {IDD_SETT_ADVANCED, IDS_SETT_ADVANCED_TITLE, IDS_SETT_ADVANCED_SUBTITLE,
                                    IDI_SETT_PAGE, IDI_SETT_PAGE_HR, kAdvancedChecks, 2, kAdvancedRows, 2, FALSE};

} // namespace

CDlg_Sett_FileBrowser::CDlg_Sett_FileBrowser() : CDlg_Sett_Page(kBrowser) {}

CDlg_Sett_List::CDlg_Sett_List() : CDlg_Sett_Page(kList) {}

CDlg_Sett_Tree::CDlg_Sett_Tree() : CDlg_Sett_Page(kTree) {}

// The root lines box can be used only while the lines box is ticked. Just the window is disabled:
// the tick and the setting behind it are left alone.
void CDlg_Sett_Tree::SetEnableStates()
{
    ::EnableWindow(GetDlgItem(IDC_SETT_TREE_ROOT_LINES), m_checks[4] != 0);
}

CDlg_Sett_Advanced::CDlg_Sett_Advanced() : CDlg_Sett_Page(kAdvanced) {}

void CDlg_Sett_Advanced::OnCheckChanged(UINT id)
{
    // The other box of this page has its fixed change bit in the table and needs nothing more
    // here.
    if (id != IDC_SETT_FATFS) return;
    DWORD& flags = GetGlobalSettings().m_dwSettingsChangeFlags;
    // Both bits are cleared before one is set, so they are never left set together by this method.
    // Ticking the box and then clearing it ends with eChangeRawFatOff alone. RunSettingsSheet
    // hands these flags to its caller after OK and drops them after Cancel.
    flags &= ~(DWORD)(eChangeRawFatOn | eChangeRawFatOff);
    flags |= m_checks[0] ? eChangeRawFatOn : eChangeRawFatOff;
}
