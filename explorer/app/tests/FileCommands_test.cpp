// End to end: the real Ferrovane.exe makes and renames a folder from the toolbar, copies and pastes a file
// between folders (the row menu's Copy, the Edit menu's Paste), moves it to the recycle bin from the row
// menu, shows the bin in the list through the tree's Recycle Bin node and restores it; copies a row selected
// with the keys through the Edit menu; empties the bin with Select all and Delete; encrypts and
// decrypts a file from the list's row menu, the password dialog fitting above the input panel, which is drawn;
// and opens a ZIP archive made by Info-ZIP like a folder and
// extracts it from its row menu as `unzip` does.
#include "explorer/app/tests/FerrovaneProgramTest.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

const wchar_t* const kProfileKey = FerrovaneProgramTest::kFerrovaneProfile;
const wchar_t kDialogClass[] = L"#32770";
const wchar_t kBin[] = L"\\RecycleBin";
constexpr UINT kViewId = 0xE900;
constexpr UINT kPasswordId = 1026;
constexpr UINT kConfirmId = 1028;
constexpr UINT kDeleteBoxId = 1029;
constexpr UINT kPasswordOkId = 1014;
constexpr UINT kNewFolderCommand = 33002;

// Positions in the file row's menu, counted as the keyboard moves (separators are skipped).
constexpr int kFileMenuCopy = 2;
constexpr int kFileMenuDelete = 5;
constexpr int kFileMenuEncryption = 8;
constexpr int kFileMenuRename = 3;
// In the archive row's menu.
constexpr int kArchiveMenuRename = 6;
// In the recycle-bin row's menu.
constexpr int kBinMenuRestore = 1;
constexpr int kBinMenuDelete = 2;

std::string Pattern(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = (char)((i * 131 + seed * 7 + (i >> 9)) & 0xFF);
    return bytes;
}

void PutFile(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file) << path;
    DWORD written = 0;
    WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    CloseHandle(file);
}


int CountEntries(const std::wstring& folder)
{
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do {
        if (wcscmp(data.cFileName, L".") && wcscmp(data.cFileName, L"..")) ++count;
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return count;
}

BOOL CALLBACK FindShownChild(HWND window, LPARAM param)
{
    auto* found = reinterpret_cast<std::pair<const wchar_t*, HWND>*>(param);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (wcscmp(name, found->first) != 0 || !IsWindowVisible(window)) return TRUE;
    found->second = window;
    return FALSE;
}

class FileCommands : public FerrovaneProgramTest {
protected:
    void SetUp() override
    {
        FerrovaneProgramTest::SetUp();
        WriteRegDword(1, kProfileKey, L"MainViewAddressbar", HKEY_LOCAL_MACHINE);
        DeleteTree(L"\\Temp\\filecmds");
        DeleteTree(kBin);
        CreateDirectoryW(L"\\Temp\\filecmds", nullptr);
        RememberFolder(L"\\Temp\\filecmds");
    }
    void TearDown() override
    {
        FerrovaneProgramTest::TearDown();
        DeleteTree(L"\\Temp\\filecmds");
        DeleteTree(kBin);
    }

    HWND View() { return GetDlgItem(m_frame, kViewId); }
    HWND Shown(const wchar_t* windowClass)
    {
        std::pair<const wchar_t*, HWND> found(windowClass, nullptr);
        EnumChildWindows(View(), FindShownChild, reinterpret_cast<LPARAM>(&found));
        return found.second;
    }
    LRESULT Rows() { return SendMessageW(m_list, LVM_GETITEMCOUNT, 0, 0); }
    // A picked menu command is posted: the selection it makes is read once it is there.
    LRESULT SelectedRowsOnceThere(LRESULT expected)
    {
        return AwaitValue([this] { return SendMessageW(m_list, LVM_GETSELECTEDCOUNT, 0, 0); }, expected);
    }

    // The shown list becomes the active pane and opens the folder through the address bar's Go.
    void Open(const std::wstring& folder, LRESULT rows)
    {
        m_list = Shown(WC_LISTVIEWW);
        ASSERT_NE(nullptr, m_list) << "a list pane is shown";
        ASSERT_TRUE(OpenInList(m_list, folder, rows));
        // The tree follows the list's folder; the list becomes the active pane again.
        Activate();
    }

    // Makes the list the active pane, the one the menu and toolbar commands go to.
    void Activate()
    {
        PumpMessagesFor(300);
        EXPECT_TRUE(ActivateList(m_list));
        PumpMessagesFor(300);
    }

    // A dialog of the program once it shows: it is found as it is made, and its fields are filled and its boxes
    // ticked before it shows.
    static HWND ShownDialog(const wchar_t* title)
    {
        HWND dialog = WaitForWindow(kDialogClass, title, kPatientMs);
        if (dialog) WaitUntil([dialog] { return IsWindowVisible(dialog) != FALSE; });
        return dialog;
    }

    void Key(HWND window, UINT key)
    {
        PostMessageW(window, WM_KEYDOWN, key, 1);
        PostMessageW(window, WM_KEYUP, key, 0xC0000001);
        PumpMessagesFor(150);
    }

    // The rectangle of a row's label, read in the program's own memory.
    RECT RowRect(int row)
    {
        RECT r = {LVIR_LABEL, 0, 0, 0};
        SendWithBuffer(m_list, LVM_GETITEMRECT, row, &r, sizeof(r));
        return r;
    }

    std::wstring RowText(int row) { return FerrovaneProgramTest::RowText(m_list, row); }

    // Opens the row's menu and picks the item that many Down presses reach (then Right for
    // its submenu's first item, and Down for the next ones there).
    void PickRowMenu(int row, int downs, int subDowns = -1)
    {
        const RECT r = RowRect(row);
        ASSERT_LT(r.top, r.bottom) << "row " << row << " has a place on the screen";
        // The device's right-button press opens the hold menu at once; a held stylus would be lifted over the
        // menu, which the screen's height moves under it.
        PostMessageW(m_list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(r.left + 6, (r.top + r.bottom) / 2));
        HWND popup = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] {
                popup = FindWindowW(L"#32768", nullptr);
                return popup && IsWindowVisible(popup);
            }))
            << "the row's menu opened";
        PumpMessagesFor(200);
        for (int i = 0; i < downs; ++i) Key(popup, VK_DOWN);
        if (subDowns >= 0) {
            Key(popup, VK_RIGHT);
            for (int i = 0; i < subDowns; ++i) Key(popup, VK_DOWN);
        }
        Key(popup, VK_RETURN);
    }

    // End selects the last row.
    void SelectLast()
    {
        Key(m_list, VK_END);
        ASSERT_EQ(Rows() - 1, SendMessageW(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }

    // The tree's last root is the Recycle Bin: End selects it and its list shows the bin.
    void OpenBin(LRESULT rows)
    {
        HWND tree = Shown(WC_TREEVIEWW);
        ASSERT_NE(nullptr, tree) << "a tree pane is shown";
        Key(tree, VK_HOME);
        Key(tree, VK_LEFT);
        Key(tree, VK_END);
        ASSERT_TRUE(WaitUntil([&] { return Rows() == rows; })) << "the bin lists " << rows << " rows, not " << Rows();
    }

    // Starts the program and opens the folder, which lists that many rows.
    void StartIn(const std::wstring& folder, LRESULT rows)
    {
        ASSERT_TRUE(Start());
        Open(folder, rows);
    }

    // Two new folders, the first holding a file of the bytes, and the program started in the first.
    void StartInSource(const std::wstring& src, const std::wstring& dst, const std::wstring& name,
                       const std::string& bytes)
    {
        CreateDirectoryW(src.c_str(), nullptr);
        CreateDirectoryW(dst.c_str(), nullptr);
        PutFile(src + L"\\" + name, bytes);
        StartIn(src, 2);
    }

    // Opens the empty folder, pastes there from the Edit menu and waits for the file's bytes.
    void PasteInto(const std::wstring& folder, const std::wstring& name, const std::string& bytes)
    {
        Open(folder, 1);
        ASSERT_TRUE(PickMenuItem(m_frame, L"Edit", L"Paste")) << "Paste is enabled with a file on the clipboard";
        EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(folder + L"\\" + name) == bytes; })) << "the copy arrived whole";
    }

    HWND m_list = nullptr;
};

} // namespace

TEST_F(FileCommands, NewFolderFromTheToolbarIsRenamedInPlace)
{
    const std::wstring folder = L"\\Temp\\filecmds\\made";
    CreateDirectoryW(folder.c_str(), nullptr);
    auto exists = [&](const wchar_t* name) {
        return GetFileAttributesW((folder + L"\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    ASSERT_NO_FATAL_FAILURE(StartIn(folder, 1));
    PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(kNewFolderCommand, 0), 0);
    ASSERT_TRUE(WaitUntil([&] { return exists(L"New Folder"); })) << "New folder made \"New Folder\"";
    HWND edit = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (edit = FindWindowExW(m_list, nullptr, L"Edit", nullptr)) != nullptr; }))
        << "its name is open for editing";
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Letters 2026"));
    Key(edit, VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return exists(L"Letters 2026"); })) << "the typed name renamed it";
    EXPECT_FALSE(exists(L"New Folder"));
    EXPECT_TRUE(WaitUntil([&] { return Rows() == 2 && RowText(1) == L"Letters 2026"; }));
    EXPECT_EQ(0, Exit());
}

TEST_F(FileCommands, CopyPasteRecycleAndRestoreFromTheBin)
{
    const std::wstring src = L"\\Temp\\filecmds\\src", dst = L"\\Temp\\filecmds\\dst";
    const std::string bytes = Pattern(300000, 1);
    ASSERT_NO_FATAL_FAILURE(StartInSource(src, dst, L"data.bin", bytes));

    SelectLast();
    PickRowMenu(1, kFileMenuCopy);
    PasteInto(dst, L"data.bin", bytes);
    EXPECT_TRUE(WaitUntil([&] { return Rows() == 2; })) << "the list shows the pasted file";
    EXPECT_EQ(bytes, ReadFileBytes(src + L"\\data.bin")) << "the source stays";

    // The row menu's Delete moves it to the recycle bin after a question.
    SelectLast();
    PickRowMenu(1, kFileMenuDelete);
    ASSERT_TRUE(AnswerMessageBox(L"Yes", 10000)) << "the delete asks first";
    bool exists = true;
    EXPECT_TRUE(WaitUntil([&] { ReadFileBytes(dst + L"\\data.bin", &exists); return !exists; })) << "the file left";
    EXPECT_EQ(1, CountEntries(kBin)) << "one item in the bin";

    OpenBin(1);
    EXPECT_EQ(L"data.bin", RowText(0));
    CaptureWindowToPng(nullptr, ScreenshotPath(L"explorer-recyclebin-240x320"));
    // The menu of a held row acts on that row.
    PickRowMenu(0, kBinMenuRestore);
    EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(dst + L"\\data.bin") == bytes; })) << "restored, bytes equal";
    EXPECT_TRUE(WaitUntil([&] { return Rows() == 0; })) << "the row left the bin's list";
    EXPECT_EQ(0, CountEntries(kBin));

    EXPECT_EQ(0, Exit());
}

TEST_F(FileCommands, AKeyboardSelectionEnablesCopyAndThePasteArrives)
{
    const std::wstring src = L"\\Temp\\filecmds\\keys", dst = L"\\Temp\\filecmds\\keysdst";
    const std::string bytes = Pattern(5000, 3);
    ASSERT_NO_FATAL_FAILURE(StartInSource(src, dst, L"notes.txt", bytes));
    EXPECT_TRUE(GetMenuItemState(m_frame, L"Edit", L"Copy").greyed) << "nothing selected yet";
    SelectLast();
    EXPECT_FALSE(GetMenuItemState(m_frame, L"Edit", L"Copy").greyed) << "End selected a file";
    EXPECT_FALSE(GetMenuItemState(m_frame, L"Edit", L"Cut").greyed);
    ASSERT_TRUE(PickMenuItem(m_frame, L"Edit", L"Copy"));
    PasteInto(dst, L"notes.txt", bytes);
    EXPECT_EQ(bytes, ReadFileBytes(src + L"\\notes.txt")) << "the source stays";
    EXPECT_EQ(0, Exit());
}

// Edit > Select all in the bin's list and the row menu's Delete empty the bin.
TEST_F(FileCommands, SelectAllAndDeleteEmptyTheBin)
{
    const std::wstring folder = L"\\Temp\\filecmds\\bin";
    CreateDirectoryW(folder.c_str(), nullptr);
    for (const wchar_t* name : {L"one.txt", L"two.txt"}) PutFile(folder + L"\\" + name, Pattern(3000, 2));
    // A list of the default profile takes one row at a time: Select all needs the Multi selection switch.
    WriteRegDword(1, kProfileKey, L"MainListMultiSelectA", HKEY_LOCAL_MACHINE);
    ASSERT_NO_FATAL_FAILURE(StartIn(folder, 3));
    ASSERT_TRUE(PickMenuItem(m_frame, L"Edit", L"Select all"));
    EXPECT_EQ(2, SelectedRowsOnceThere(2)) << "the two files, not \"..\"";
    EXPECT_FALSE(GetMenuItemState(m_frame, L"Edit", L"Copy").greyed) << "the selection enables Copy";
    PickRowMenu(2, kFileMenuDelete);
    ASSERT_TRUE(AnswerMessageBox(L"Yes", 10000)) << "the delete asks first";
    while (AnswerMessageBox(L"Yes", 2000)) {
    }
    ASSERT_TRUE(WaitUntil([&] { return CountEntries(kBin) == 2; })) << "both files went to the bin";

    OpenBin(2);
    // The tree's node opened the bin; a tap on the list makes it the pane the Edit commands go to.
    Activate();
    ASSERT_TRUE(PickMenuItem(m_frame, L"Edit", L"Select all"));
    EXPECT_EQ(2, SelectedRowsOnceThere(2)) << "Select all selected the bin's rows";
    PickRowMenu(0, kBinMenuDelete);
    ASSERT_TRUE(AnswerMessageBox(L"Yes", 10000)) << "the delete asks first";
    while (AnswerMessageBox(L"Yes", 2000)) {
    }
    EXPECT_TRUE(WaitUntil([&] { return CountEntries(kBin) == 0; })) << "the bin is empty";
    EXPECT_TRUE(WaitUntil([&] { return Rows() == 0; })) << "and lists no row";
    EXPECT_EQ(0, Exit());
}

TEST_F(FileCommands, EncryptAndDecryptFromTheRowMenuGiveTheSameBytesBack)
{
    const std::wstring folder = L"\\Temp\\filecmds\\crypt", plain = folder + L"\\letter.txt";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::string bytes = Pattern(10001, 5);
    PutFile(plain, bytes);
    ASSERT_NO_FATAL_FAILURE(StartIn(folder, 2));
    SelectLast();
    EXPECT_FALSE(HasLoaded(L"libgcrypt-20.dll")) << "the cipher's library is loaded at the first encryption";

    // Encrypt: the password twice; the source goes after success (the box is ticked by default).
    PickRowMenu(1, kFileMenuEncryption, 0);
    HWND dialog = ShownDialog(L"Encrypt File");
    ASSERT_NE(nullptr, dialog) << "Encrypt asks for a password";
    SendMessageW(GetDlgItem(dialog, kPasswordId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"secret12"));
    SendMessageW(GetDlgItem(dialog, kConfirmId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"secret12"));
    EXPECT_EQ(BST_CHECKED, SendMessageW(GetDlgItem(dialog, kDeleteBoxId), BM_GETCHECK, 0, 0));
    PostMessageW(GetDlgItem(dialog, kPasswordOkId), BM_CLICK, 0, 0);
    bool exists = true;
    ASSERT_TRUE(WaitUntil([&] { ReadFileBytes(plain, &exists); return !exists; })) << "the source went";
    const std::string encrypted = ReadFileBytes(plain + L".enc");
    EXPECT_EQ(40 + (bytes.size() + 7) / 8 * 8, encrypted.size());
    EXPECT_EQ(std::string("LCRKNIB", 7), encrypted.substr(0, 7));
    EXPECT_TRUE(WaitUntil([&] { return Rows() == 2 && RowText(1) == L"letter.txt.enc"; }))
        << "the list shows the new file in place of the old";

    // Decrypt from the same menu gives the bytes back.
    SelectLast();
    PickRowMenu(1, kFileMenuEncryption, 1);
    dialog = ShownDialog(L"Decrypt File");
    ASSERT_NE(nullptr, dialog) << "Decrypt asks for the password";
    SendMessageW(GetDlgItem(dialog, kPasswordId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"secret12"));
    PostMessageW(GetDlgItem(dialog, kPasswordOkId), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(plain) == bytes; })) << "decrypted, bytes equal";
    EXPECT_TRUE(WaitUntil([&] { return Rows() == 2 && RowText(1) == L"letter.txt"; }));
    EXPECT_EQ(0, Exit());
}

// Pixels in the input panel's band of the screen that have the colour of its key frames: the panel's drawing
// shows there, the dialog under it has next to none.
int PanelFramePixels(const RECT& band)
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    if (!CaptureWindowPixels(nullptr, width, height, rgb)) return -1;
    const COLORREF frame = GetSysColor(COLOR_BTNSHADOW);
    int count = 0;
    for (int y = band.top; y < band.bottom && y < height; ++y)
        for (int x = band.left; x < band.right && x < width; ++x) {
            const unsigned char* p = &rgb[(size_t(y) * width + x) * 3];
            count += RGB(p[0], p[1], p[2]) == frame;
        }
    return count;
}

TEST_F(FileCommands, ThePasswordFieldsInputPanelIsDrawnAndLeavesOkWithinReach)
{
    const std::wstring folder = L"\\Temp\\filecmds\\panel", plain = folder + L"\\note.txt";
    CreateDirectoryW(folder.c_str(), nullptr);
    PutFile(plain, "a note");
    ASSERT_NO_FATAL_FAILURE(StartIn(folder, 2));
    SelectLast();
    PickRowMenu(1, kFileMenuEncryption, 0);
    HWND dialog = ShownDialog(L"Encrypt File");
    ASSERT_NE(nullptr, dialog) << "Encrypt asks for a password";

    // The password field has the focus: the panel comes up, drawn in front of the dialog.
    HWND panel = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (panel = FindWindowW(L"FvInputPanel", nullptr)) && IsWindowVisible(panel); }))
        << "the input panel is up";
    RECT band = {};
    GetWindowRect(panel, &band);
    EXPECT_TRUE(WaitUntil([&] { return PanelFramePixels(band) > 500; })) << "the panel's keys show on the screen";
    CaptureWindowToPng(nullptr, ScreenshotPath(L"explorer-encrypt-panel-240x320"));

    // The dialog fits the room above the panel: its OK is not under the panel, and a tap on it reaches it.
    HWND ok = GetDlgItem(dialog, kPasswordOkId);
    RECT okRect = {};
    GetWindowRect(ok, &okRect);
    RECT dialogRect = {};
    GetWindowRect(dialog, &dialogRect);
    EXPECT_LE(dialogRect.bottom, band.top) << "the dialog ends above the panel";
    EXPECT_LE(okRect.bottom, band.top) << "OK is above the panel";
    RECT frameBar = {};
    GetWindowRect(FindMenuBar(m_frame), &frameBar);
    const POINT inBand = {frameBar.left + 8, (frameBar.top + frameBar.bottom) / 2};
    EXPECT_TRUE(WaitUntil([&] { return FindMenuBar(dialog) == GetAncestor(WindowFromPoint(inBand), GA_ROOT); }))
        << "the dialog's empty menu bar covers the frame's";
    SendMessageW(GetDlgItem(dialog, kPasswordId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"secret12"));
    SendMessageW(GetDlgItem(dialog, kConfirmId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"secret12"));
    POINT okAt = {(okRect.left + okRect.right) / 2, (okRect.top + okRect.bottom) / 2};
    ScreenToClient(dialog, &okAt);
    // A tap that typed into a field instead would leave the passwords different and the file as it was.
    StylusTap(dialog, okAt.x, okAt.y);
    bool exists = true;
    EXPECT_TRUE(WaitUntil([&] { ReadFileBytes(plain, &exists); return !exists; })) << "OK encrypted the file";
    EXPECT_EQ(0, Exit());
}

TEST_F(FileCommands, AZipArchiveOpensLikeAFolderAndExtractsAsUnzipDoes)
{
    const std::wstring folder = L"\\Temp\\filecmds\\zip";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::string host = "cd '" + HostDeviceRoot() + "/Temp/filecmds/zip' && ";
    std::string out;
    ASSERT_EQ(0, RunHostCommand(host + "mkdir -p src/docs/deep src/pics && printf hello > src/readme.txt && "
                                       "printf x > src/docs/deep/a.txt && head -c 5000 /dev/urandom > src/pics/p.jpg && "
                                       "(cd src && zip -q -r ../tree.zip .) && rm -r src",
                                &out))
        << out;
    ASSERT_NO_FATAL_FAILURE(StartIn(folder, 2));

    // Return on the archive's row lists its root: "..", then folders, then files, from Z to A.
    SelectLast();
    Key(m_list, VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 4; })) << "the archive's root lists 4 rows, not " << Rows();
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"pics", L"docs", L"readme.txt"}),
              (std::vector<std::wstring>{RowText(0), RowText(1), RowText(2), RowText(3)}));
    CaptureWindowToPng(nullptr, ScreenshotPath(L"explorer-zip-240x320"));
    // ".." at the archive's root goes back to the folder holding it.
    Key(m_list, VK_HOME);
    Key(m_list, VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 2 && RowText(1) == L"tree.zip"; })) << "back in the folder";

    // The archive row's first menu item is Extract Here.
    SelectLast();
    PickRowMenu(1, 1);
    EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(folder + L"\\docs\\deep\\a.txt") == "x"; })) << "extracted";
    EXPECT_EQ(0, RunHostCommand(host + "mkdir expected && (cd expected && unzip -q ../tree.zip) && "
                                       "diff -r expected/docs docs && diff -r expected/pics pics && "
                                       "cmp expected/readme.txt readme.txt",
                                &out))
        << out;

    EXPECT_EQ(0, Exit());
}

TEST_F(FileCommands, ArchiveRowsAreRenamedAndTakeTheKindOfTheirNewName)
{
    const std::wstring folder = L"\\Temp\\filecmds\\names";
    CreateDirectoryW(folder.c_str(), nullptr);
    std::string out;
    ASSERT_EQ(0, RunHostCommand("cd '" + HostDeviceRoot() + "/Temp/filecmds/names' && mkdir src && "
                                "printf hello > src/readme.txt && printf x > src/b.txt && printf y > src/c.txt && "
                                "(cd src && zip -q -r ../tree.zip .) && rm -r src",
                                &out))
        << out;
    ASSERT_NO_FATAL_FAILURE(StartIn(folder, 2));
    auto exists = [&](const wchar_t* name) {
        return GetFileAttributesW((folder + L"\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    // Renames row 1 through its menu's Rename, typing the name into the label's edit box.
    auto rename = [&](int downs, const wchar_t* name) {
        SelectLast();
        PickRowMenu(1, downs);
        HWND edit = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (edit = FindWindowExW(m_list, nullptr, L"Edit", nullptr)) != nullptr; }))
            << "Rename opens the row's name for editing";
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name));
        Key(edit, VK_RETURN);
        EXPECT_TRUE(WaitUntil([&] { return exists(name) && Rows() == 2 && RowText(1) == name; })) << "renamed";
    };

    ASSERT_NO_FATAL_FAILURE(rename(kArchiveMenuRename, L"tree.bin"));
    EXPECT_FALSE(exists(L"tree.zip"));
    // Now a file: its menu is the file menu, whose Rename sits elsewhere.
    ASSERT_NO_FATAL_FAILURE(rename(kFileMenuRename, L"again.zip"));
    // And an archive again: Return lists its root.
    SelectLast();
    Key(m_list, VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return Rows() == 4 && RowText(0) == L".."; }))
        << "the renamed archive opens like a folder: " << Rows() << " rows";
    EXPECT_EQ(0, Exit());
}

// With extensions hidden a file's row shows its name without the extension; a name edited in place keeps that
// hidden extension. A name the file system stores without its trailing dots and spaces is listed as stored,
// once, and nothing is listed that is not on the disk.
TEST_F(FileCommands, ARenameInPlaceKeepsTheHiddenExtensionAndListsTheStoredName)
{
    WriteRegDword(0, kProfileKey, L"MainListShowExt", HKEY_LOCAL_MACHINE);
    const std::wstring folder = L"\\Temp\\filecmds\\rename";
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW((folder + L"\\sub").c_str(), nullptr);
    PutFile(folder + L"\\report.txt", "r");
    PutFile(folder + L"\\memo", "m");
    ASSERT_NO_FATAL_FAILURE(StartIn(folder, 4));
    auto rowOf = [&](const std::wstring& text) {
        for (int row = 0; row < Rows(); ++row)
            if (RowText(row) == text) return row;
        return -1;
    };
    const struct {
        const wchar_t* shown;
        const wchar_t* typed;
        const wchar_t* stored;
        const wchar_t* shownAfter;
    } cases[] = {{L"report", L"summary", L"summary.txt", L"summary"},
                 {L"sub", L"sub2..", L"sub2", L"sub2"},
                 {L"memo", L"memo2   ", L"memo2", L"memo2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
        const int row = rowOf(c.shown);
        ASSERT_GE(row, 0) << "listed as " << ListedRows(m_list);
        Activate();
        const HWND edit = reinterpret_cast<HWND>(SendMessageW(m_list, LVM_EDITLABELW, row, 0));
        ASSERT_NE(nullptr, edit) << "the row's name is open for editing";
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.typed));
        Key(edit, VK_RETURN);
        EXPECT_TRUE(WaitUntil([&] { return rowOf(c.shownAfter) >= 0; })) << ListedRows(m_list);
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((folder + L"\\" + c.stored).c_str()));
        if (wcscmp(c.typed, c.shownAfter) != 0) {
            EXPECT_EQ(-1, rowOf(c.typed)) << ListedRows(m_list);
        }
        EXPECT_EQ(4, Rows()) << ListedRows(m_list);
        EXPECT_EQ(4, CountEntries(folder) + 1) << "renamed, nothing added";
    }
    EXPECT_EQ(0, Exit());
}
