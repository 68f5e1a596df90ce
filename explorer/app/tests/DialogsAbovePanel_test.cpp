// Every dialog and property page of the explorer, found from the program's dialog templates, opened as the
// program opens it with the input panel up: each shown control can be tapped, by its centre, inside the dialog's
// client area and above the panel, at the dialog's first scroll position or one the dialog scrolls to, and none
// runs under the dialog's scroll bar. Screenshots "panel-<dialog>-<screen>" (and "panel-<dialog>-end-<screen>"
// scrolled to the end). Run on 240x320, 320x240, 240x240, 480x640 and 480x480 devices.
#include "explorer/app/AboutDlg.h"
#include "explorer/core/DualProgressDialog.h"
#include "explorer/core/ProgressDialog.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/dialogs/CryptProgressDialog.h"
#include "explorer/dialogs/DecryptPasswordDialog.h"
#include "explorer/dialogs/EditProfileDialog.h"
#include "explorer/dialogs/EncryptPasswordDialog.h"
#include "explorer/dialogs/ProfilesDialog.h"
#include "explorer/dialogs/PropertySheets.h"
#include "explorer/dialogs/RegEditDwordDialog.h"
#include "explorer/dialogs/RegEditMultiStringDialog.h"
#include "explorer/dialogs/RegEditStringDialog.h"
#include "explorer/dialogs/RegNewKeyDialog.h"
#include "explorer/dialogs/SelectFolderDialog.h"
#include "explorer/dialogs/SettingsSheet.h"
#include "explorer/dialogs/ZipOptionsDialog.h"
#include "explorer/dialogs/tests/DialogScript.h"
#include "platform/shell/AygShell.h"
#include "platform/shell/DeviceScreen.h"
#include "platform/testing/ControlReach.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"

#include <commctrl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace dialog_script;

namespace {

// The size is read on each call, so a 240x320 device gives "240x320" for the screenshot names and
// the failure texts.
std::wstring ScreenName()
{
    return std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" + std::to_wstring(GetSystemMetrics(SM_CYSCREEN));
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

// Failures are added without stopping, so one run names each control missed and the caller still
// goes on to take its screenshots and close the dialog.
void ExpectEveryControlTappable(HWND dialog, const std::wstring& what)
{
    for (const std::string& missed : testing_support::UntappableControls(dialog))
        ADD_FAILURE() << testing::PrintToString(what) << " on " << testing::PrintToString(ScreenName()) << ": "
                      << missed;
    for (const std::string& under : testing_support::ControlsUnderScrollBar(dialog))
        ADD_FAILURE() << testing::PrintToString(what) << " on " << testing::PrintToString(ScreenName())
                      << ": under the scroll bar: " << under;
}

bool PanelUp()
{
    SIPINFO sip = {};
    sip.cbSize = sizeof(sip);
    // A failed query counts as the panel being down.
    return SipGetInfo(&sip) && (sip.fdwFlags & SIPF_ON);
}

// The panel up over the shown dialog, as the user raises it (or a field's focus does), then the checks.
void RaisePanelAndCheck(HWND dialog, const std::wstring& what)
{
    SipShowIM(SIPF_ON);
    // The dialog gets time to handle the panel's arrival before its controls are measured; checked
    // at once, it could still have its old layout.
    testing_support::PumpMessagesFor(400);
    EXPECT_TRUE(PanelUp());
    ExpectEveryControlTappable(dialog, what);
    testing_support::PumpMessagesFor(300);
    testing_support::CaptureWindowToPng(nullptr, testing_support::ScreenshotPath(L"panel-" + what + L"-" + ScreenName()));
    // The style is read with the panel up. A dialog without a vertical scroll bar at this point
    // has no further position to picture. Either way the panel stays up on return, and
    // CheckOpening lowers it.
    if (!(GetWindowLongW(dialog, GWL_STYLE) & WS_VSCROLL)) return;
    // Scrolled to its end as well, where the lowest controls are.
    SendMessageW(dialog, WM_VSCROLL, SB_BOTTOM, 0);
    testing_support::PumpMessagesFor(300);
    testing_support::CaptureWindowToPng(nullptr,
                                        testing_support::ScreenshotPath(L"panel-" + what + L"-end-" + ScreenName()));
    // The dialog goes back to its first position, so what the caller does next does not start from
    // the scrolled one.
    SendMessageW(dialog, WM_VSCROLL, SB_TOP, 0);
}

// GetActiveWindow sees only windows of the calling thread, so this finds dialogs the test itself
// has opened. Null means that none is shown yet.
HWND ActiveShownWindow()
{
    HWND active = GetActiveWindow();
    return active && IsWindowVisible(active) ? active : nullptr;
}

// The pages are direct children of the sheet with the dialog class, and the first visible one is
// taken. Null when no page is visible.
HWND ShownPage(HWND sheet)
{
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child) && ClassOf(child) == L"#32770") return child;
    return nullptr;
}

// How the program opens the dialogs of each template; a sheet opens several.
struct Opening {
    // Names the dialog in failures and screenshots: page 0 of "settings" on a 240x320 screen is
    // saved as "panel-settings-0-240x320".
    const wchar_t* what;
    bool sheet;  // a property sheet: each page checked
    // Such a window gets no IDCANCEL from the script; it lasts until its opener returns.
    bool modeless;
    std::function<void()> open;
};

// DoModal returns only when the dialog has ended, so the checks have to run from inside its
// message loop, and they must end it themselves. The dialog object is made when the function is
// called, not when the list is built.
template <class Dialog>
std::function<void()> Modal()
{
    return [] {
        Dialog dialog;
        dialog.DoModal();
    };
}

template <class Window>
std::function<void()> Modeless()
{
    return [] {
        Window window;
        window.Show();
        // The condition never holds, so the wait takes its full 2.5 seconds. The script has that
        // long to find the window, whose object goes out of scope afterwards.
        testing_support::WaitUntil([] { return false; }, 2500);
    };
}

// Made by the test before the first opening, because the file properties need a file to show, and
// deleted at the end.
const wchar_t kFile[] = L"\\Temp\\panel-room.txt";

std::vector<Opening> Openings()
{
    // The type is captured by value because the returned function runs long after this call has
    // ended.
    auto box = [](int type) {
        return [type] { ShowRememberedMessage(type, L"The text of the question", L"Title", L"Subtitle", 0); };
    };
    // A new dialog template needs an entry here that opens it, or the check at the end of the test
    // reports its id.
    return {
        {L"encrypt", false, false, Modal<CDlg_EncryptPassword>()},
        {L"decrypt", false, false, Modal<CDlg_DecryptPassword>()},
        {L"profiles", false, false, Modal<CDlg_Profiles>()},
        {L"edit-profile", false, false, Modal<CDlg_EditProfile>()},
        {L"dword", false, false, Modal<CDlg_Reg_EditDword>()},
        {L"string", false, false, Modal<CDlg_Reg_EditString>()},
        {L"multi-string", false, false, Modal<CDlg_Reg_EditMultiString>()},
        {L"new-key", false, false, Modal<CDlg_Reg_NewKey>()},
        {L"select-folder", false, false, Modal<CDlg_SelectFolder>()},
        {L"zip-options", false, false, Modal<CDlg_ZipOptions>()},
        {L"about", false, false, Modal<CDlg_About>()},
        {L"settings", true, false, [] { DWORD changes = 0; RunSettingsSheet(nullptr, changes); }},
        {L"file-properties", true, false, [] { ShowFileProperties(kFile, nullptr); }},
        {L"folder-properties", true, false, [] { ShowFolderProperties(L"\\Temp"); }},
        {L"box-one", false, false, box(0)},
        {L"box-two", false, false, box(5)},
        {L"box-multi", false, false, box(9)},
        {L"progress", false, true, Modeless<CDlg_Progress>()},
        {L"dual-progress", false, true, Modeless<CDlg_DualProgress>()},
        {L"crypt-progress", false, true, Modeless<CDlg_CryptProgress>()},
    };
}

BOOL CALLBACK AddTemplate(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR list)
{
    // A resource name can be a string or a number carried in the pointer. Only numbers are
    // collected, since they are what GetTemplateId is compared with.
    if (IS_INTRESOURCE(name)) reinterpret_cast<std::set<UINT>*>(list)->insert((UINT)(UINT_PTR)name);
    return TRUE;
}

// The templates of the dialogs and pages checked.
std::set<UINT> g_opened;

// Opening a modal dialog blocks, so the checks are queued as a script step first and run while
// open() is handling messages. The step closes the dialog, which lets open() return.
void CheckOpening(const Opening& opening)
{
    Script script;
    std::set<HWND> seen;
    script.Add([&]() {
        HWND dialog = ActiveShownWindow();
        if (!dialog) return false;
        testing_support::PumpMessagesFor(300);
        if (!opening.sheet) {
            // A window without a CDialog object adds nothing to g_opened, so its template is
            // reported at the end unless another entry records it.
            if (auto* object = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(dialog)))
                g_opened.insert(object->GetTemplateId());
            RaisePanelAndCheck(dialog, opening.what);
        } else {
            HWND tabs = FindWindowExW(dialog, nullptr, WC_TABCONTROLW, nullptr);
            // A sheet without a tab control counts as 0 pages: the next check fails, the loop is
            // skipped and the sheet is still closed below.
            const int pages = tabs ? (int)SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0) : 0;
            EXPECT_GT(pages, 0) << testing::PrintToString(std::wstring(opening.what));
            SipShowIM(SIPF_ON);
            for (int i = 0; i < pages; ++i) {
                ShowSheetPage(dialog, i);
                testing_support::PumpMessagesFor(200);
                HWND page = ShownPage(dialog);
                // A page that did not show is passed over here; its template then stays out of
                // g_opened.
                if (!page) continue;
                if (auto* object = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(page)))
                    g_opened.insert(object->GetTemplateId());
                RaisePanelAndCheck(page, std::wstring(opening.what) + L"-" + std::to_wstring(i));
                // The page's own tab, which the strip scrolls into view (its arrows reach the others), tapped at
                // its centre: Wine's tab control lets taps beside its tabs through.
                {
                    const int tab = i;
                    RECT item = {};
                    SendMessageW(tabs, TCM_GETITEMRECT, tab, LPARAM(&item));
                    // The tab's rectangle comes in the tab control's client coordinates, while
                    // WindowFromPoint needs screen ones. The RECT is converted as its two corner
                    // points.
                    MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&item), 2);
                    // A tab from 10,200 to 50,220 is tapped at 30,210.
                    const POINT centre = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
                    // The room is the sheet's, not the page's, because the tab strip is a child of
                    // the sheet.
                    const RECT room = testing_support::TapRoom(dialog);
                    // Both tests are needed: a centre inside the room can still be covered by
                    // another window. PtInRect leaves out the right and bottom edges.
                    EXPECT_TRUE(PtInRect(&room, centre) && WindowFromPoint(centre) == tabs)
                        << "tab " << tab << " of " << testing::PrintToString(std::wstring(opening.what)) << " at "
                        << item.left << "," << item.top << "-" << item.right << "," << item.bottom << " on "
                        << testing::PrintToString(ScreenName());
                }
            }
        }
        SipShowIM(SIPF_OFF);
        // Posted, not sent, so this step returns before the dialog handles the cancel and its
        // modal loop ends.
        if (!opening.modeless) PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    });
    opening.open();
    testing_support::WaitUntil([&] { return script.Done(); }, 5000);
    // A dialog that never showed is a failure that does not stop the test, so the remaining
    // entries are still tried.
    EXPECT_TRUE(script.Done()) << testing::PrintToString(std::wstring(opening.what)) << " did not show";
    // Lowered again for the case where the step never ran, so the next opening starts without the
    // panel.
    SipShowIM(SIPF_OFF);
}

TEST(DialogsAbovePanel, EveryControlOfEveryDialogAndPageCanBeTappedWithThePanelUp)
{
    ResetSettings();
    CeStartDeviceScreen();
    HANDLE file = CreateFileW(kFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    CloseHandle(file);
    for (const Opening& opening : Openings()) CheckOpening(opening);
    std::set<UINT> templates;
    // The templates are read from the running test program itself, so a dialog counts once its
    // resources are linked into it.
    EnumResourceNamesW(GetModuleHandleW(nullptr), RT_DIALOG, AddTemplate, reinterpret_cast<LONG_PTR>(&templates));
    // Without a lower bound, an enumeration that found nothing would let the loop below pass
    // without checking anything.
    EXPECT_GT(templates.size(), 20u);
    for (UINT id : templates)
        EXPECT_TRUE(g_opened.count(id)) << "template " << id
                                        << " was opened by no entry: add how the program opens its dialog";
    DeleteFileW(kFile);
}

} // namespace
