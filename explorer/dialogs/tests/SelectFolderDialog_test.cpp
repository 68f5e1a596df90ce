// The folder selection dialog on the test device: the preset shown, OK handing back a folder picked in the
// tree (of the device and of the card) or typed, Cancel, the attribute filter, and every screen captured.
#include "DialogScript.h"
#include "TextPicture.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/dialogs/SelectFolderDialog.h"
#include "explorer/panels/IconProvider.h"
#include "explorer/resources/SelectFolderIds.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceFiles.h"

#include <commctrl.h>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Runs the dialog; `act` works on it once it stands.
INT_PTR RunWith(CDlg_SelectFolder& dialog, std::function<void(HWND)> act)
{
    // The script has to be filled before DoModal, because DoModal does not return until the dialog
    // is closed. For the same reason `act` must end the dialog itself, as the tests do by clicking
    // OK or Cancel.
    dialog_script::Script script;
    script.Add([&act]() {
        HWND shown = dialog_script::FindWindowWithControl(IDC_SELECT_FOLDER_PICKER);
        // Returning false leaves the step to be tried again, so `act` runs only once the picker's
        // window exists.
        if (!shown) return false;
        act(shown);
        return true;
    });
    return dialog.DoModal();
}

void Click(HWND dialog, int id)
{
    // Posted rather than sent: `act` runs to its end before the dialog handles the click and
    // closes. Windows may therefore still be read or changed after Click within the same step.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

std::wstring PickerText(HWND dialog)
{
    return WindowText(GetDlgItem(dialog, IDC_SELECT_FOLDER_PICKER));
}

// Every unselected item of the open tree shows as many text columns on the screen as its text drawn alone.
void ExpectTreeTextsWhole(HWND dialog, const std::wstring& screen)
{
    HWND tree = FindWindowExW(dialog, nullptr, WC_TREEVIEWW, nullptr);
    // A failed ASSERT leaves only this function; the calling script step goes on and still clicks
    // Cancel, so the dialog closes.
    ASSERT_NE(nullptr, tree);
    RECT client;
    GetClientRect(tree, &client);
    HFONT font = (HFONT)SendMessageW(tree, WM_GETFONT, 0, 0);
    // The pixels come from the screen itself and not from the tree's window, so the tree must be
    // painted and uncovered when this runs.
    HDC screenDc = GetDC(nullptr);
    int checked = 0;
    for (HTREEITEM item = TreeView_GetFirstVisible(tree); item; item = TreeView_GetNextVisible(tree, item)) {
        RECT text;
        // TRUE asks for the rectangle of the text alone, without icon and indent. An item cut off
        // by the lower edge ends the loop, since its missing rows could lose columns.
        if (!TreeView_GetItemRect(tree, item, &text, TRUE) || text.bottom > client.bottom) break;
        // A selected item is drawn in highlight colours, where dark pixels would not stand for its
        // text alone.
        if (TreeView_GetItemState(tree, item, TVIS_SELECTED) & TVIS_SELECTED) continue;
        const std::wstring name = dialog_script::TreeItemText(tree, item);
        POINT origin = {0, 0};
        // Item rectangles are in client coordinates while GetPixel on the screen DC takes screen
        // coordinates, hence the offset.
        ClientToScreen(tree, &origin);
        int shown = 0;
        // The scan runs to the edge of the client area and not to text.right, so letters drawn
        // past the item's rectangle count too. With text.left 40 and client.right 240 it looks at
        // 200 columns, and each adds at most 1, at its first dark pixel.
        for (int x = text.left; x < client.right; ++x) {
            bool dark = false;
            for (int y = text.top; y < text.bottom && !dark; ++y)
                dark = text_picture::IsDark(GetPixel(screenDc, origin.x + x, origin.y + y));
            shown += dark;
        }
        // Drawn alone with room to spare around it.
        const text_picture::TextPicture alone(font, name.c_str(), 400, 60,
                                              DT_SINGLELINE | DT_NOPREFIX | DT_CENTER | DT_VCENTER);
        // A name cut short on the screen has fewer dark columns than the same name drawn with room
        // to spare, so the two counts differ.
        EXPECT_EQ(alone.DarkColumns(), shown) << std::string(name.begin(), name.end()) << " on "
                                                 << std::string(screen.begin(), screen.end());
        ++checked;
    }
    ReleaseDC(nullptr, screenDc);
    // Without a minimum, a tree showing no items would pass with nothing compared.
    EXPECT_GE(checked, 5);
}

class SelectFolderDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InitScreenClass();
        CreateIconProvider();
        // The results are ignored on purpose of the setup: a folder that already exists serves as
        // well, and the attributes below are set either way.
        CreateDirectoryW(L"\\Temp", nullptr);
        CreateDirectoryW(L"\\Temp\\Select-hidden", nullptr);
        CeSetFileAttributes(L"\\Temp\\Select-hidden", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN);
    }
    static void TearDownTestSuite()
    {
        // Only the folder made for these tests is removed; \Temp stays.
        DeleteTree(L"\\Temp\\Select-hidden");
        DestroyIconProvider();
    }
};

TEST_F(SelectFolderDialog, OpensWithTheRootOrThePresetAndHandsBackWhatOkFinds)
{
    struct Case {
        const wchar_t* preset;  // null: none set
        const wchar_t* typed;   // null: left as shown
        const wchar_t* back;
    } cases[] = {
        {nullptr, nullptr, L"\\"},
        {L"\\My Documents", nullptr, L"\\My Documents"},
        {L"\\My Documents", L"\\No such folder\\typed", L"\\No such folder\\typed"},
    };
    for (const Case& c : cases) {
        CDlg_SelectFolder dialog;
        if (c.preset) dialog.SetPath(c.preset);
        std::wstring shown, label;
        // Starts as TRUE, so the check below fails if the script never got to read the real state.
        BOOL treeOpen = TRUE;
        // What the windows show is copied into locals here, because they no longer exist once
        // DoModal has returned.
        ASSERT_EQ(IDOK, RunWith(dialog, [&](HWND d) {
                      shown = PickerText(d);
                      label = WindowText(GetDlgItem(d, IDC_SELECT_FOLDER_LABEL));
                      treeOpen = dialog.GetPicker().IsPopupOpen();
                      // Set only after the preset has been read into `shown`. The typed folder
                      // does not exist and is still expected back unchanged, so OK must not depend
                      // on the folder being there.
                      if (c.typed) SetWindowTextW(GetDlgItem(d, IDC_SELECT_FOLDER_PICKER), c.typed);
                      Click(d, IDC_SELECT_FOLDER_OK);
                  }));
        EXPECT_EQ(std::wstring(c.preset ? c.preset : L"\\"), shown);
        EXPECT_EQ(L"", label) << "the prompt is in the header";
        EXPECT_FALSE(treeOpen) << "the preset is not opened in the tree";
        CString back;
        dialog.GetPath(back);
        EXPECT_EQ(std::wstring(c.back), std::wstring(back));
    }
}

TEST_F(SelectFolderDialog, AFolderPickedInTheTreeComesBack)
{
    // A folder of the device, a hidden one (the dialog lists them) and the card.
    for (const wchar_t* folder : {L"\\Windows", L"\\Temp\\Select-hidden", L"\\Storage Card"}) {
        CDlg_SelectFolder dialog;
        // The preset differs from all three folders, so a pick without effect leaves \Temp and
        // fails the comparison.
        dialog.SetPath(L"\\Temp");
        std::wstring shown;
        ASSERT_EQ(IDOK, RunWith(dialog, [&](HWND d) {
                      CFolderCombo& picker = dialog.GetPicker();
                      picker.TogglePopup();
                      CFolderTreePopup* tree = picker.GetPopup();
                      // Without a popup the item stays null, the selection is skipped, and the
                      // test fails on the picker's text instead of crashing.
                      HTREEITEM item = tree ? tree->SelectPath(folder) : nullptr;
                      if (item) {
                          // Found without reporting: select its parent, then the folder as a tap does.
                          tree->SetNotify(FALSE);
                          // A tree view reports nothing when the selected item is selected again.
                          // Moving to the parent first makes the last SelectItem a real change,
                          // which the picker hears of.
                          tree->SelectItem(tree->GetParentItem(item));
                          tree->SetNotify(TRUE);
                          tree->SelectItem(item);
                      }
                      // Read before OK, so the picker's text has to follow the selection at once
                      // and not only when the dialog closes.
                      shown = PickerText(d);
                      Click(d, IDC_SELECT_FOLDER_OK);
                  }));
        EXPECT_EQ(std::wstring(folder), shown);
        CString back;
        dialog.GetPath(back);
        EXPECT_EQ(std::wstring(folder), std::wstring(back));
    }
}

TEST_F(SelectFolderDialog, CancelHandsNothingBack)
{
    CDlg_SelectFolder dialog;
    dialog.SetPath(L"\\Temp");
    EXPECT_EQ(IDCANCEL, RunWith(dialog, [](HWND d) {
                  SetWindowTextW(GetDlgItem(d, IDC_SELECT_FOLDER_PICKER), L"\\Windows");
                  Click(d, IDC_SELECT_FOLDER_CANCEL);
              }));
    CString back;
    dialog.GetPath(back);
    // The typed \Windows is dropped and the preset still stands, so the dialog's path must not
    // follow the edit before OK.
    EXPECT_EQ(L"\\Temp", std::wstring(back));
}

TEST_F(SelectFolderDialog, Screenshots)
{
    const std::wstring folder = BuildFolder() + L"\\screenshots";
    CreateDirectoryW(folder.c_str(), nullptr);
    // The screen size goes into the file names, so captures from different screens stay apart: 240
    // by 320 gives select-folder-240x320.png.
    const std::wstring screen =
        std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" + std::to_wstring(GetSystemMetrics(SM_CYSCREEN));
    CDlg_SelectFolder dialog;
    dialog.SetPath(L"\\My Documents");
    bool closed = false, open = false;
    RECT ok{}, cancel{}, picker{}, label{};
    RunWith(dialog, [&](HWND d) {
        // Paints what is still pending, since WM_PAINT otherwise waits until the queue has nothing
        // else and the capture could show an unfinished dialog.
        UpdateWindow(d);
        GetWindowRect(GetDlgItem(d, IDC_SELECT_FOLDER_OK), &ok);
        GetWindowRect(GetDlgItem(d, IDC_SELECT_FOLDER_CANCEL), &cancel);
        GetWindowRect(GetDlgItem(d, IDC_SELECT_FOLDER_PICKER), &picker);
        GetWindowRect(GetDlgItem(d, IDC_SELECT_FOLDER_LABEL), &label);
        closed = CaptureWindowToPng(d, folder + L"\\select-folder-" + screen + L".png");
        dialog.GetPicker().SelectPath(L"\\My Documents", TRUE);
        UpdateWindow(d);
        PumpMessagesFor(100);
        open = CaptureWindowToPng(d, folder + L"\\select-folder-tree-" + screen + L".png");
        // Has to come before the click on Cancel, while the tree is still open on the screen.
        ExpectTreeTextsWhole(d, screen);
        Click(d, IDC_SELECT_FOLDER_CANCEL);
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(open);
    // The rectangles start as zeros and the comparison is strict, so it also fails if the script
    // never measured the buttons.
    EXPECT_LT(ok.right, cancel.left);
    EXPECT_LT(picker.bottom, ok.top);
    EXPECT_LE(label.bottom, picker.bottom);
}

} // namespace
