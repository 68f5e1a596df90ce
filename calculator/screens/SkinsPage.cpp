// The Skins page: the skin and the layout are stored at once and mark the skin as changed, so the main
// dialog rebuilds its screen when the options close.
#include "SkinsPage.h"

#include "OptionsResources.h"
#include "ScreenState.h"
#include "Settings.h"
#include "SysUtil.h"

#include <vector>

// Lets the user pick a skin file, a keypad layout and a graph option, each stored as soon as it is
// picked. OnInitDialog fills the controls from the shared settings, and FillSkinList lists the
// .ini files of the Skins folder under the application folder. OnControl then turns a control's
// notification into a settings value. The list shows names without their extension, so the stored
// name is shortened for the search and gets ".ini" back when a skin is picked.
SkinsPage::SkinsPage() : OptionsPage(IDD_OPTIONS_SKINS, IDS_TAB_SKINS) {}

BOOL SkinsPage::OnInitDialog()
{
    OptionsPage::OnInitDialog();
    Settings* settings = Screens().settings;
    Check(IDC_SKINS_GRAPH, settings->skinGraph != 0);
    static const ControlText kTexts[] = {{IDC_SKINS_LABEL, 585}, {IDC_SKINS_LAYOUT_LABEL, 606}, {IDC_SKINS_GRAPH, 607}};
    SetTexts(kTexts, sizeof kTexts / sizeof kTexts[0]);
    FillSkinList();
    for (unsigned id : {unsigned(IDS_LAYOUT_NORMAL), unsigned(IDS_LAYOUT_SCIENTIFIC), unsigned(IDS_LAYOUT_RPN)})
        ComboAdd(IDC_SKINS_LAYOUT, LocalText(id));
    ComboAdd(IDC_SKINS_LAYOUT, LocalText(IDS_LAYOUT_SQUARE));
    // The stored layout is the combo box position itself, so the order of the adds above decides
    // what a saved number selects.
    SendDlgItemMessage(IDC_SKINS_LAYOUT, CB_SETCURSEL, WPARAM(settings->buttonLayout));
    return TRUE;
}

void SkinsPage::FillSkinList()
{
    SendDlgItemMessage(IDC_SKINS_LIST, LB_RESETCONTENT);
    wchar_t folder[SysUtil::kPathSize] = {};
    GetSysUtil()->GetAppFolder(folder);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((std::wstring(folder) + L"Skins\\*.ini").c_str(), &found);
    // Without a match the list stays empty, and there is no search handle to close.
    if (search == INVALID_HANDLE_VALUE) return;
    // Names of any length are listed whole: the list holds its own copies.
    do {
        std::wstring name = found.cFileName;
        // Four characters is the length of ".ini"; a file named just that would give an empty
        // entry.
        if (name.size() <= 4 || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        SendDlgItemMessage(IDC_SKINS_LIST, LB_ADDSTRING, 0, LPARAM(name.substr(0, name.size() - 4).c_str()));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // The stored skin, found by name (ignoring case) once the sorted list is complete.
    const std::wstring& stored = Screens().settings->skinFile;
    if (stored.size() > 4) {
        const LRESULT at = SendDlgItemMessage(IDC_SKINS_LIST, LB_FINDSTRINGEXACT, WPARAM(-1),
                                              LPARAM(stored.substr(0, stored.size() - 4).c_str()));
        // A stored skin whose file is gone leaves the list without a selection.
        if (at != LB_ERR) SendDlgItemMessage(IDC_SKINS_LIST, LB_SETCURSEL, WPARAM(at));
    }
}

BOOL SkinsPage::OnControl(int id, int code)
{
    Settings* settings = Screens().settings;
    switch (id) {
    case IDC_SKINS_LIST: {
        if (code != LBN_SELCHANGE) return TRUE;
        const LRESULT at = SendDlgItemMessage(IDC_SKINS_LIST, LB_GETCURSEL);
        if (at == LB_ERR) return TRUE;
        // LB_GETTEXTLEN leaves out the terminating null, hence the extra character.
        std::vector<wchar_t> text(size_t(SendDlgItemMessage(IDC_SKINS_LIST, LB_GETTEXTLEN, WPARAM(at))) + 1);
        SendDlgItemMessage(IDC_SKINS_LIST, LB_GETTEXT, WPARAM(at), LPARAM(text.data()));
        settings->skinFile = std::wstring(text.data()) + L".ini";
        Screens().skinChanged = 1;
        return TRUE;
    }
    case IDC_SKINS_LAYOUT:
        if (code != CBN_SELCHANGE) return TRUE;
        settings->buttonLayout = uint32_t(ComboSelection(IDC_SKINS_LAYOUT));
        Screens().skinChanged = 1;
        return TRUE;
    case IDC_SKINS_GRAPH:
        // Unlike the skin and the layout, this choice does not set skinChanged.
        settings->skinGraph = uint32_t(Checked(IDC_SKINS_GRAPH));
        return TRUE;
    default:
        return FALSE;
    }
}
