// The ZIP options dialog: the proposal shown, the record handed back as the controls stand, Cancel, and
// the dialog laid out and captured for each screen shape.
#include "DialogScript.h"
#include "explorer/core/DlgLayoutTables.h"
#include "explorer/dialogs/ZipOptionsDialog.h"
#include "explorer/resources/ZipIds.h"
#include "platform/testing/ControlReach.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the real dialog modally and works it from inside its own message loop. RunWith stores the
// act here, starts a timer and enters DoModal; OnTimer then finds the dialog, stops the timer and
// calls the act, which reads or sets controls and posts a click on OK or Cancel. Without that
// click DoModal would not return. After it the tests compare what the act noted and what
// GetOptions hands back. The act and the timer are shared globals, so only one dialog can be run
// at a time.
std::function<void(HWND)> g_act;
// The system chooses the number of a timer that has no window, so it is kept here for KillTimer.
UINT_PTR g_timer = 0;

// Called by EnumThreadWindows for each top-level window of the thread; FALSE ends the search.
// Every standard dialog has the class #32770, so the level combo box is what marks this one.
BOOL CALLBACK FindDialog(HWND window, LPARAM found)
{
    wchar_t className[32];
    GetClassNameW(window, className, 32);
    if (IsWindowVisible(window) && wcscmp(className, L"#32770") == 0 && GetDlgItem(window, IDC_ZIP_LEVEL)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Acts on the dialog once it stands, from a timer of the dialog's own thread.
void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    // The timer keeps running while the dialog is not up, so the search is repeated at the next
    // tick.
    if (!dialog) return;
    // Stopped before the act runs: if the act pumps messages, another tick would start it a second
    // time.
    KillTimer(nullptr, g_timer);
    g_act(dialog);
}

INT_PTR RunWith(CDlg_ZipOptions& dialog, std::function<void(HWND)> act)
{
    g_act = std::move(act);
    // A timer without a window is delivered to OnTimer by whichever loop dispatches this thread's
    // messages, here the one inside DoModal.
    g_timer = SetTimer(nullptr, 0, 100, OnTimer);
    return dialog.DoModal();
}

// Posted, not sent, so the act runs to its end before the dialog handles the click and closes.
void Click(HWND dialog, int id) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id)); }

std::wstring SelectedText(HWND dialog, int id)
{
    HWND combo = GetDlgItem(dialog, id);
    LRESULT at = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when no row is selected; the empty text then stands for a blank combo
    // box.
    if (at < 0) return L"";
    wchar_t text[128] = {};
    SendMessageW(combo, CB_GETLBTEXT, at, (LPARAM)text);
    return text;
}

ZIPOPTIONS Proposal(DWORD level)
{
    ZIPOPTIONS options;
    options.folder = L"\\My Documents";
    options.name = L"report.zip";
    options.level = level;
    options.fullPath = TRUE;
    return options;
}

TEST(ZipOptionsDialog, ProposalShownAndHandedBackUnchanged)
{
    // Level 5 matches no row of the combo box: nothing is selected, and the level comes back as
    // (DWORD)-1 instead of the proposed 5.
    struct Case {
        DWORD level;
        const wchar_t* shown;
        DWORD back;
    } cases[] = {{8, L"Maximum (enhanced deflate)", 8}, {6, L"Maximum (portable)", 6}, {4, L"Normal", 4},
                 {3, L"Fast", 3}, {2, L"Super fast", 2}, {1, L"None", 1}, {5, L"", (DWORD)-1}};
    for (const Case& c : cases) {
        CDlg_ZipOptions dialog;
        dialog.SetOptions(Proposal(c.level));
        std::wstring shown, action, name, folder;
        // Each flag starts as the opposite of what is expected below, so an act that never ran
        // cannot pass the checks.
        BOOL encryptEnabled = TRUE, fullPathEnabled = TRUE, fullPathChecked = FALSE;
        INT_PTR result = RunWith(dialog, [&](HWND d) {
            shown = SelectedText(d, IDC_ZIP_LEVEL);
            action = SelectedText(d, IDC_ZIP_ACTION);
            wchar_t text[MAX_PATH];
            GetDlgItemTextW(d, IDC_ZIP_NAME, text, MAX_PATH);
            name = text;
            GetDlgItemTextW(d, IDC_ZIP_FOLDER, text, MAX_PATH);
            folder = text;
            encryptEnabled = IsWindowEnabled(GetDlgItem(d, IDC_ZIP_ENCRYPT));
            fullPathEnabled = IsWindowEnabled(GetDlgItem(d, IDC_ZIP_FULL_PATH));
            fullPathChecked = IsDlgButtonChecked(d, IDC_ZIP_FULL_PATH) == BST_CHECKED;
            Click(d, IDC_ZIP_OK);
        });
        ASSERT_EQ(IDOK, result) << "level " << c.level;
        EXPECT_EQ(std::wstring(c.shown), shown) << "level " << c.level;
        EXPECT_EQ(L"Add (and replace) files", action);
        EXPECT_EQ(L"report.zip", name);
        EXPECT_EQ(L"\\My Documents", folder);
        EXPECT_FALSE(encryptEnabled);
        EXPECT_FALSE(fullPathEnabled);
        EXPECT_TRUE(fullPathChecked);
        ZIPOPTIONS back;
        dialog.GetOptions(back);
        EXPECT_EQ(c.back, back.level) << "level " << c.level;
        EXPECT_EQ(0u, back.action);
        EXPECT_STREQ(L"report.zip", back.name);
        EXPECT_STREQ(L"\\My Documents", back.folder);
        EXPECT_EQ((DWORD)TRUE, back.fullPath) << "a disabled box hands its proposal back";
        EXPECT_EQ((DWORD)FALSE, back.encrypt);
    }
}

TEST(ZipOptionsDialog, EditsComeBackAndCancelKeepsTheProposal)
{
    CDlg_ZipOptions dialog;
    dialog.SetOptions(Proposal(4));
    ASSERT_EQ(IDOK, RunWith(dialog, [](HWND d) {
                  SetDlgItemTextW(d, IDC_ZIP_NAME, L"other.zip");
                  SetDlgItemTextW(d, IDC_ZIP_FOLDER, L"\\Temp");
                  // Rows count from 0, and row 5 is expected to come back as level 1. CB_SETCURSEL
                  // sends the dialog no CBN_SELCHANGE, so the level has to be read from the combo
                  // box itself.
                  SendMessageW(GetDlgItem(d, IDC_ZIP_LEVEL), CB_SETCURSEL, 5, 0);
                  CheckDlgButton(d, IDC_ZIP_ARCHIVE_ONLY, BST_CHECKED);
                  Click(d, IDC_ZIP_OK);
              }));
    ZIPOPTIONS back;
    dialog.GetOptions(back);
    EXPECT_STREQ(L"other.zip", back.name);
    EXPECT_STREQ(L"\\Temp", back.folder);
    EXPECT_EQ(1u, back.level) << "None";
    EXPECT_EQ((DWORD)TRUE, back.archiveOnly);

    CDlg_ZipOptions cancelled;
    cancelled.SetOptions(Proposal(6));
    EXPECT_EQ(IDCANCEL, RunWith(cancelled, [](HWND d) {
                  // The name is changed before Cancel, so the check below shows that a typed text
                  // does not reach the record.
                  SetDlgItemTextW(d, IDC_ZIP_NAME, L"typed.zip");
                  Click(d, IDC_ZIP_CANCEL);
              }));
    ZIPOPTIONS kept;
    cancelled.GetOptions(kept);
    EXPECT_STREQ(L"report.zip", kept.name);
    EXPECT_EQ(6u, kept.level);
}

TEST(ZipOptionsDialog, AFolderPickedInTheTreeComesBack)
{
    CDlg_ZipOptions dialog;
    dialog.SetOptions(Proposal(4));
    bool picked = false;
    ASSERT_EQ(IDOK, RunWith(dialog, [&](HWND d) {
                  // The result is only noted here and checked after the dialog has closed, so OK
                  // is clicked and DoModal returns even when the pick fails.
                  picked = dialog_script::PickFolderInTree(d, IDC_ZIP_FOLDER, L"Temp");
                  Click(d, IDC_ZIP_OK);
              }));
    EXPECT_TRUE(picked);
    ZIPOPTIONS back;
    dialog.GetOptions(back);
    EXPECT_STREQ(L"\\Temp", back.folder);
    EXPECT_STREQ(L"report.zip", back.name);
}

// ScreenClass takes no arguments, so the loop below hands it each shape's class through this
// variable.
int g_screenClass = 1;
int ScreenClass() { return g_screenClass; }

TEST(ZipOptionsDialog, LaidOutForEveryShape)
{
    // The test device's screen is 240x320: a landscape layout lies partly outside it, so it is measured but
    // not captured.
    struct Shape {
        int screenClass;
        const wchar_t* name;
        bool capture;
    } shapes[] = {{1, L"240x320", true}, {2, L"320x240", false}, {5, L"240x240", true}};
    for (const Shape& shape : shapes) {
        g_screenClass = shape.screenClass;
        // Set before the dialog is created, so that its layout is chosen for this shape's class.
        DlgLayoutTables::SetScreenClassSource(ScreenClass);
        CDlg_ZipOptions dialog;
        dialog.SetOptions(Proposal(4));
        // The rectangles outlive the dialog for the checks after it. If the act never ran they
        // stay zero, and the strict comparisons fail on 0 < 0.
        RECT ok{}, cancel{}, level{};
        bool captured = false;
        RunWith(dialog, [&](HWND d) {
            UpdateWindow(d);
            GetWindowRect(GetDlgItem(d, IDC_ZIP_OK), &ok);
            GetWindowRect(GetDlgItem(d, IDC_ZIP_CANCEL), &cancel);
            GetWindowRect(GetDlgItem(d, IDC_ZIP_LEVEL), &level);
            std::wstring folder = testing_support::BuildFolder() + L"\\screenshots";
            CreateDirectoryW(folder.c_str(), nullptr);
            // A shape that is not to be captured counts as captured, so the check below holds for
            // it without a picture being made.
            captured = !shape.capture ||
                       testing_support::CaptureWindowToPng(d, folder + L"\\zip-options-" + shape.name + L".png");
            Click(d, IDC_ZIP_CANCEL);
        });
        EXPECT_TRUE(captured) << shape.name;
        EXPECT_LT(ok.right, cancel.left) << shape.name;
        EXPECT_LT(level.bottom, ok.top) << shape.name;
    }
    // The source outlasts this test; left in place, it would lay out later dialogs for the last
    // class, 5.
    DlgLayoutTables::SetScreenClassSource(nullptr);
}

}  // namespace

// Unlike the shapes above, this measures the layout on the screen the test really runs on, and
// puts that screen's size in the messages and the picture's name.
TEST(ZipOptionsDialog, LabelsAndCheckBoxTextsFitOnThisScreen)
{
    CDlg_ZipOptions dialog;
    dialog.SetOptions(Proposal(4));
    const std::wstring screen =
        std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" + std::to_wstring(GetSystemMetrics(SM_CYSCREEN));
    RunWith(dialog, [&](HWND d) {
        UpdateWindow(d);
        RECT client = {};
        GetClientRect(d, &client);
        for (UINT id : {IDC_ZIP_NAME_LABEL, IDC_ZIP_FOLDER_LABEL, IDC_ZIP_ACTION_LABEL, IDC_ZIP_LEVEL_LABEL,
                        IDC_ZIP_ENCRYPT, IDC_ZIP_FULL_PATH, IDC_ZIP_ARCHIVE_ONLY}) {
            HWND box = GetDlgItem(d, id);
            RECT r = {};
            GetWindowRect(box, &r);
            // A RECT is mapped as its two corner points, from screen to dialog coordinates, so
            // that it can be compared with the client area.
            MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&r), 2);
            EXPECT_LE(r.right, client.right) << id << " on " << std::string(screen.begin(), screen.end());
            // A check box's text starts after the check mark and a gap of a few pixels.
            const bool check = id == IDC_ZIP_ENCRYPT || id == IDC_ZIP_FULL_PATH || id == IDC_ZIP_ARCHIVE_ONLY;
            // With a check mark 14 pixels wide, a check box of 120 leaves 120 - (14 + 4) = 102 for
            // its text; a label keeps its full width.
            const int room = r.right - r.left - (check ? GetSystemMetrics(SM_CXMENUCHECK) + 4 : 0);
            const bool wraps = (GetWindowLongW(box, GWL_STYLE) & BS_MULTILINE) != 0;
            // A text that wraps runs out of room in height, one that does not in width, so both
            // are checked.
            const SIZE need = testing_support::TextExtent(box, room, wraps);
            EXPECT_LE(need.cx, room) << id << " is cut on " << std::string(screen.begin(), screen.end());
            EXPECT_LE(need.cy, r.bottom - r.top) << id << " is cut on " << std::string(screen.begin(), screen.end());
        }
        std::wstring folder = testing_support::BuildFolder() + L"\\screenshots";
        CreateDirectoryW(folder.c_str(), nullptr);
        // The "real" in the name keeps this picture from overwriting the one LaidOutForEveryShape
        // saves for the same size.
        EXPECT_TRUE(testing_support::CaptureWindowToPng(d, folder + L"\\zip-options-real-" + screen + L".png"));
        Click(d, IDC_ZIP_CANCEL);
    });
}
