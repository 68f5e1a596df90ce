// The General, Style and Sounds pages: check boxes only.
#include "explorer/core/Settings.h"
#include "explorer/dialogs/SettingsPages.h"
#include "explorer/resources/SettingsIds.h"

namespace {

// Three of these boxes carry no change bits. The ignore case box sets the list's and the tree's
// setting together and asks for the display filters to be applied again.
const SettingsCheckField kGeneralChecks[] = {
    {IDC_SETT_REMEMBER_FOLDER, PROFILE_SETTING(m_bRememberLastFolder), nullptr, 0, FALSE},
    {IDC_SETT_DOUBLE_CLICK, PROFILE_SETTING(m_bDoubleClickActivation), nullptr, 0, FALSE},
    {IDC_SETT_DRAG_DROP, PROFILE_SETTING(m_bDragAndDrop), nullptr, 0, FALSE},
    {IDC_SETT_IGNORE_CASE, PROFILE_SETTING(m_bListIgnoreCase),
     PROFILE_SETTING(m_bTreeIgnoreCase), eChangeDisplayFilters, FALSE},
};
const SettingsRow kGeneralRows[] = {{IDC_SETT_REMEMBER_FOLDER, {5, 21, 120, 10}, {}, {}},
                                    {IDC_SETT_DOUBLE_CLICK, {5, 31, 120, 10}, {}, {}},
                                    {IDC_SETT_DRAG_DROP, {5, 41, 120, 10}, {}, {}},
                                    {IDC_SETT_IGNORE_CASE, {5, 51, 120, 10}, {}, {}}};
// The fours must follow the lengths of the two tables above.
const SettingsPageInfo kGeneral = {IDD_SETT_GENERAL, IDS_SETT_GENERAL_TITLE, IDS_SETT_GENERAL_SUBTITLE, IDI_SETT_PAGE,
                                   IDI_SETT_PAGE_HR, kGeneralChecks, 4, kGeneralRows, 4, FALSE};

// This one box carries the filter, list and tree bits together, so both panes are told of a
// change.
const SettingsCheckField kStyleChecks[] = {
    {IDC_SETT_FOLDER_ICONS, PROFILE_SETTING(m_bPersonalizeFolderIcons), nullptr,
     eChangeDisplayFilters | eChangeListOptions | eChangeTreeOptions, FALSE},
};
const SettingsRow kStyleRows[] = {{IDC_SETT_FOLDER_ICONS, {5, 21, 120, 10}, {}, {}}};
const SettingsPageInfo kStyle = {IDD_SETT_STYLE, IDS_SETT_STYLE_TITLE, IDS_SETT_STYLE_SUBTITLE, IDI_SETT_PAGE,
                                 IDI_SETT_PAGE_HR, kStyleChecks, 1, kStyleRows, 1, FALSE};

// The sound switch lives in the global settings, unlike the profile settings behind the other
// boxes of these three pages. RunSettingsSheet copies both records before the sheet opens, so
// Cancel takes this one back as well.
const SettingsCheckField kSoundChecks[] = {
    {IDC_SETT_ENABLE_SOUNDS, GLOBAL_SETTING(m_bEnableSounds), nullptr, eChangeSounds, FALSE},
};
const SettingsRow kSoundRows[] = {{IDC_SETT_ENABLE_SOUNDS, {5, 21, 120, 10}, {}, {}}};
// This record has its own icons, and it alone of the three ends in TRUE, as its check alone is
// global.
const SettingsPageInfo kSounds = {IDD_SETT_SOUNDS, IDS_SETT_SOUNDS_TITLE, IDS_SETT_SOUNDS_SUBTITLE, IDI_SETT_SOUNDS,
                                  IDI_SETT_SOUNDS_HR, kSoundChecks, 1, kSoundRows, 1, TRUE};

} // namespace

// The three pages add no behaviour of their own: each hands its table to the base class, so a new
// box needs a check row, a layout row and higher counts, but no new method.
CDlg_Sett_General::CDlg_Sett_General() : CDlg_Sett_Page(kGeneral) {}

CDlg_Sett_Style::CDlg_Sett_Style() : CDlg_Sett_Page(kStyle) {}

CDlg_Sett_Sounds::CDlg_Sett_Sounds() : CDlg_Sett_Page(kSounds) {}
