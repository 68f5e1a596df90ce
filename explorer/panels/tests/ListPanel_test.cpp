// The list pane in a real window on the test device, driven with the stylus and keys: listing order and
// texts, folder sizes, header sorting, taps, "..", keys, tap-and-hold menus, colours, show options, changes
// made by others, bad input, and screenshots.
#include "explorer/core/Cfg.h"
#include "explorer/core/CfgAccess.h"
#include "explorer/core/ClipboardStore.h"
#include "explorer/core/RegistryHelpers.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/FolderListingReader.h"
#include "explorer/panels/IconProvider.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/panels/ListPanelFileOps.h"
#include "explorer/panels/tests/ListPaneHost.h"
#include "explorer/panels/tests/MenuWatcher.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/shell/ChangeNotify.h"
#include "platform/shell/DeviceWatcher.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

const wchar_t kCard[] = L"\\Storage Card";
const wchar_t kWork[] = L"\\Temp\\listpane";

void WriteFileOf(const std::wstring& path, size_t bytes, DWORD attributes = FILE_ATTRIBUTE_NORMAL)
{
    CeSetFileAttributes(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, f) << path;
    std::string data(bytes, 'x');
    DWORD written = 0;
    WriteFile(f, data.data(), (DWORD)data.size(), &written, nullptr);
    // 5 March 2024, 14:30 UTC.
    SYSTEMTIME st = {2024, 3, 2, 5, 14, 30, 0, 0};
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    SetFileTime(f, &ft, &ft, &ft);
    CloseHandle(f);
    if (attributes != FILE_ATTRIBUTE_NORMAL) CeSetFileAttributes(path.c_str(), attributes);
}


class ListPanel : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetProfileDefaults();
        LoadFormatStrings();
        DeleteTree(kWork);
        CreateDirectoryW(L"\\Temp", nullptr);
        CreateDirectoryW(kWork, nullptr);
        WriteFileOf(std::wstring(kCard) + L"\\size1536.bin", 1536);
    }
    static void TearDownTestSuite()
    {
        DeleteFileW((std::wstring(kCard) + L"\\size1536.bin").c_str());
        DeleteTree(kWork);
    }
    void SetUp() override
    {
        m_saved = GetProfileSettings();
        ASSERT_TRUE(m_host.Open());
        Pane().Show(TRUE);
    }
    void TearDown() override { GetProfileSettings() = m_saved; }

    CListPanel& Pane() { return m_host.Pane(); }
    HWND List() { return Pane().m_hWnd; }
    // A new folder of the work folder holding the files (a few bytes each), opened in the pane, whose window
    // takes the keys; its path.
    std::wstring OpenNewFolder(const wchar_t* name, std::initializer_list<const wchar_t*> files)
    {
        const std::wstring folder = std::wstring(kWork) + L"\\" + name;
        DeleteTree(folder);
        CreateDirectoryW(folder.c_str(), nullptr);
        for (const wchar_t* file : files) WriteFileOf(folder + L"\\" + file, 10);
        Pane().OpenFolder(folder.c_str());
        SetForegroundWindow(m_host.m_hWnd);
        return folder;
    }
    std::wstring Cell(int row, int column) { return m_host.Cell(row, column); }
    std::vector<std::wstring> Names() { return m_host.Names(); }
    int RowOf(const std::wstring& name) { return m_host.RowOf(name); }
    POINT RowPoint(int row)
    {
        RECT r = {};
        Pane().GetItemRect(row, &r, LVIR_LABEL);
        return {r.left + 8, (r.top + r.bottom) / 2};
    }
    void TapRow(int row)
    {
        POINT at = RowPoint(row);
        StylusTap(List(), at.x, at.y);
    }
    void TapHeader(int column)
    {
        // Two taps within the double-tap time would be one double tap.
        PumpMessagesFor(GetDoubleClickTime() + 100);
        RECT r = {};
        HWND header = Pane().GetHeaderCtrl();
        Header_GetItemRect(header, column, &r);
        StylusTap(header, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    ProfileSettings m_saved;
    CListPaneHost m_host;
};

TEST_F(ListPanel, StorageCardListsParentFoldersThenFilesWithTheirTexts)
{
    Pane().OpenFolder(kCard);
    ASSERT_EQ(eListFS, Pane().GetState());
    // The first listing runs from Z to A, ".." first, folders before files.
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"Pictures", L"Documents", L"size1536.bin", L"readme.txt"}), Names());
    const int row = RowOf(L"size1536.bin");
    EXPECT_EQ(L"1.50 KB", Cell(row, 1));
    EXPECT_EQ(L"3/5/2024", Cell(row, 2)) << "the short date of the pinned locale";
    EXPECT_EQ(L".a.......", Cell(row, 3));
    EXPECT_EQ(L"Parent Folder", Cell(0, 4));
    EXPECT_EQ(L"", Cell(0, 1)) << "the parent row has no size";
    EXPECT_EQ(L"File folder", Cell(RowOf(L"Documents"), 4));
    // Folder totals come from the worker after the list is shown: 40,000 + 33 bytes.
    ASSERT_TRUE(WaitUntil([&] { return !Cell(RowOf(L"Documents"), 1).empty(); })) << "folder size never arrived";
    EXPECT_EQ(L"39.09 KB", Cell(RowOf(L"Documents"), 1));
}

TEST_F(ListPanel, HeaderTapsSortAndReverse)
{
    Pane().OpenFolder(kCard);
    TapHeader(0);
    EXPECT_EQ(0, Pane().GetSortColumn());
    EXPECT_EQ(L"Pictures", Cell(1, 0)) << "a new sort column keeps the first order (greatest first)";
    TapHeader(0);
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"Documents", L"Pictures", L"readme.txt", L"size1536.bin"}), Names());
    TapHeader(1);
    EXPECT_EQ(L"size1536.bin", Cell(3, 0)) << "sizes: the greater first";
    TapHeader(1);
    EXPECT_EQ(L"readme.txt", Cell(3, 0)) << "a second tap reverses";
    EXPECT_EQ(L"..", Cell(0, 0)) << "the parent row stays first in every sort";
}

TEST_F(ListPanel, TapsOpenFoldersAndFilesAndParentGoesUp)
{
    Pane().OpenFolder(kCard);
    m_host.m_calls.clear();
    TapRow(RowOf(L"Documents"));
    EXPECT_EQ(CString(L"\\Storage Card\\Documents"), Pane().GetFolder());
    ASSERT_FALSE(m_host.m_calls.empty());
    EXPECT_EQ(L"ListLocationChanged(3,\\Storage Card\\Documents)", m_host.m_calls.back());
    TapRow(RowOf(L"Report for the quarter.csv"));
    EXPECT_EQ(L"OpenFile(\\Storage Card\\Documents\\Report for the quarter.csv)", m_host.m_calls.back());
    TapRow(RowOf(L".."));
    EXPECT_EQ(CString(kCard), Pane().GetFolder());
    EXPECT_TRUE(Pane().CanGoBack());
    // Left goes up; Return opens the selected row.
    PressKey(List(), VK_LEFT);
    EXPECT_EQ(CString(L"\\"), Pane().GetFolder());
    EXPECT_FALSE(Pane().CanGoUp());
    EXPECT_EQ(-1, RowOf(L"..")) << "the root has no parent row";
    const int temp = RowOf(L"Temp");
    ASSERT_GE(temp, 0);
    Pane().SetItemState(temp, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    PressKey(List(), VK_RETURN);
    EXPECT_EQ(CString(L"\\Temp"), Pane().GetFolder());
    Pane().GoBack();
    EXPECT_EQ(CString(L"\\"), Pane().GetFolder());
}

TEST_F(ListPanel, WithDoubleTapActivationATapOnlySelects)
{
    GetProfileSettings().m_bDoubleClickActivation = 1;
    Pane().OpenFolder(kCard);
    const int row = RowOf(L"Documents");
    TapRow(row);
    EXPECT_EQ(CString(kCard), Pane().GetFolder());
    EXPECT_TRUE(Pane().GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED);
}

TEST_F(ListPanel, HoldOnAFileShowsTheFileMenuAndOnEmptySpaceTheBackgroundMenu)
{
    Pane().OpenFolder(kCard);
    {
        MenuWatcher watcher;
        POINT at = RowPoint(RowOf(L"readme.txt"));
        Hold(List(), at.x, at.y);
    }
    ASSERT_FALSE(g_menuItems.empty()) << "no menu on a hold";
    EXPECT_EQ(L"Cut", g_menuItems[0]);
    EXPECT_EQ(L"Copy", g_menuItems[1]);
    EXPECT_NE(g_menuItems.end(), std::find(g_menuItems.begin(), g_menuItems.end(), L"Properties" +
                                           std::wstring(CanShowProperties() ? L"" : L" (greyed)")));
    EXPECT_EQ(CString(kCard), Pane().GetFolder()) << "the button-up that ends a hold opens nothing";
    {
        MenuWatcher watcher;
        RECT client;
        GetClientRect(List(), &client);
        Hold(List(), client.right / 2, client.bottom - 10);
    }
    ASSERT_FALSE(g_menuItems.empty()) << "no menu on empty space";
    EXPECT_EQ(L"New Folder" + std::wstring(CanRunFileOps() ? L"" : L" (greyed)"), g_menuItems[0]);
    EXPECT_EQ(L"Paste (greyed)", g_menuItems[1]) << "nothing to paste";
    EXPECT_EQ(L"Refresh", g_menuItems.back());
}

// The menu key and Shift+F10 give the focused row's menu, as a hold on it does; with no row, the empty area's.
TEST_F(ListPanel, TheMenuKeyAndShiftF10OpenTheFocusedRowsMenu)
{
    struct Case {
        const char* what;
        std::initializer_list<UINT> keys;
        bool onRow;
        const wchar_t* first;
    };
    const Case cases[] = {
        {"the menu key on a row", {VK_APPS}, true, L"Cut"},
        {"Shift+F10 on a row", {VK_SHIFT, VK_F10}, true, L"Cut"},
        {"the menu key with no row", {VK_APPS}, false, nullptr},
    };
    for (const Case& c : cases) {
        OpenNewFolder(L"menu-key", {L"one.txt", L"two.txt"});
        Pane().SetFocus();
        Pane().SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        const int row = c.onRow ? RowOf(L"two.txt") : -1;
        if (row >= 0) Pane().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // Typed keys go to the display's focus: the list's window is brought to the front and holds it first.
        const HWND top = ::GetAncestor(List(), GA_ROOT);
        ASSERT_TRUE(WaitUntil([&] {
            if (::GetForegroundWindow() != top) ::SetForegroundWindow(top);
            if (::GetFocus() != List()) ::SetFocus(List());
            return ::GetForegroundWindow() == top && ::GetFocus() == List();
        })) << c.what;
        {
            MenuWatcher watcher;
            TypeChord(c.keys);
            EXPECT_TRUE(WaitUntil([&] { return watcher.Handled(); })) << c.what;
        }
        ASSERT_FALSE(g_menuItems.empty()) << c.what;
        EXPECT_EQ(c.first ? c.first : L"Refresh", c.first ? g_menuItems[0] : g_menuItems.back()) << c.what;
        EXPECT_EQ(c.onRow, (Pane().GetItemState(std::max(row, 0), LVIS_SELECTED) & LVIS_SELECTED) != 0) << c.what;
    }
}

TEST_F(ListPanel, NewFolderIsNamedFreeAndRenamedInPlace)
{
    if (!CanRunFileOps()) GTEST_SKIP() << "the program's file operations are not in this build";
    const std::wstring folder = std::wstring(kWork) + L"\\newfolder";
    CreateDirectoryW(folder.c_str(), nullptr);
    Pane().OpenFolder(folder.c_str());
    Pane().NewFolder();
    EXPECT_GE(RowOf(L"New Folder"), 0);
    EXPECT_TRUE(Pane().GetEditControl() != nullptr) << "renaming starts on the new folder";
    SendMessageW(Pane().GetEditControl(), WM_KEYDOWN, VK_ESCAPE, 0);
    Pane().NewFolder();
    EXPECT_GE(RowOf(L"New Folder (2)"), 0);
}

// The Return that ends a rename goes down in the edit box and comes up in the list: it confirms the name and
// opens nothing. A Return pressed in the list still opens the selected row.
TEST_F(ListPanel, ReturnThatEndsARenameOnlyConfirmsTheName)
{
    if (!CanRunFileOps()) GTEST_SKIP() << "the program's file operations are not in this build";
    const std::wstring folder = OpenNewFolder(L"enter", {L"photo.txt"});
    auto pressReturn = [] {
        TypeKey(VK_RETURN);
        PumpMessagesFor(300);
    };
    struct Case {
        const char* what;
        std::function<HWND()> startRename;
        const wchar_t* name;
    };
    const Case cases[] = {
        {"a new folder", [&] { Pane().NewFolder(); return Pane().GetEditControl(); }, L"Trip"},
        {"a file", [&] { Pane().SetFocus(); return Pane().EditLabel(RowOf(L"photo.txt")); }, L"beach.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_host.m_calls.clear();
        HWND edit = c.startRename();
        ASSERT_NE(nullptr, edit) << "renaming started";
        SetWindowTextW(edit, c.name);
        pressReturn();
        EXPECT_EQ(nullptr, Pane().GetEditControl()) << "Return ended the rename";
        EXPECT_GE(RowOf(c.name), 0) << testing::PrintToString(Names());
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((folder + L"\\" + c.name).c_str()));
        EXPECT_EQ(folder, std::wstring(Pane().GetFolder().GetString())) << "no folder opened";
        EXPECT_TRUE(m_host.m_calls.empty()) << "no file opened: " << testing::PrintToString(m_host.m_calls);
    }
    const int trip = RowOf(L"Trip");
    Pane().SetItemState(-1, 0, LVIS_SELECTED);
    Pane().SetItemState(trip, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    pressReturn();
    EXPECT_EQ(folder + L"\\Trip", std::wstring(Pane().GetFolder().GetString())) << "Return in the list opens the row";
}

// When another program's change moves the edited row, the edit box closes and opens again on the item's new
// row; keys typed in that moment were queued for the list. They are typed into the edit, the Return ending it
// among them: the name typed names the file and nothing is opened.
TEST_F(ListPanel, KeysQueuedForTheListWhileItsEditIsOpenGoToTheEdit)
{
    if (!CanRunFileOps()) GTEST_SKIP() << "the program's file operations are not in this build";
    const std::wstring folder = OpenNewFolder(L"queued", {L"notes.txt"});
    m_host.m_calls.clear();
    Pane().SetFocus();
    const int row = RowOf(L"notes.txt");
    Pane().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    HWND edit = Pane().EditLabel(row);
    ASSERT_NE(nullptr, edit);
    SetWindowTextW(edit, L"memo");
    SendMessageW(edit, EM_SETSEL, 4, 4);
    const std::pair<UINT, WPARAM> keys[] = {
        {WM_KEYDOWN, 'S'}, {WM_CHAR, L's'}, {WM_KEYUP, 'S'}, {WM_KEYDOWN, VK_RETURN}, {WM_KEYUP, VK_RETURN}};
    for (const auto& key : keys) PostMessageW(Pane().m_hWnd, key.first, key.second, 0);
    PumpMessagesFor(300);
    EXPECT_EQ(nullptr, Pane().GetEditControl()) << "the Return ended the rename";
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((folder + L"\\memos").c_str())) << testing::PrintToString(Names());
    EXPECT_EQ(folder, std::wstring(Pane().GetFolder().GetString())) << "no folder opened";
    EXPECT_TRUE(m_host.m_calls.empty()) << "no file opened: " << testing::PrintToString(m_host.m_calls);
}

// Another program removes a row above or below the edited one while the keys that finish the name still wait
// for the edit box: the letters and the Return reach the edit (the list took them from the queue with the
// edit's other marks, then dropped those marks), and the typed name renames the edited file.
TEST_F(ListPanel, KeysWaitingForTheEditSurviveARowRemovedByAnotherProgram)
{
    if (!CanRunFileOps()) GTEST_SKIP() << "the program's file operations are not in this build";
    const struct {
        const char* what;
        const wchar_t *edited, *removed;
    } cases[] = {{"a row above", L"c.txt", L"a.txt"}, {"a row below", L"a.txt", L"c.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring folder = OpenNewFolder(L"waiting", {L"a.txt", L"b.txt", L"c.txt"});
        Pane().SetFocus();
        HWND edit = Pane().EditLabel(RowOf(c.edited));
        ASSERT_NE(nullptr, edit);
        SetWindowTextW(edit, L"kep");
        SendMessageW(edit, EM_SETSEL, 3, 3);
        const std::pair<UINT, WPARAM> keys[] = {{WM_KEYDOWN, 'T'}, {WM_CHAR, L't'}, {WM_KEYDOWN, VK_RETURN}};
        for (const auto& key : keys) PostMessageW(edit, key.first, key.second, 0);
        ASSERT_TRUE(DeleteFileW((folder + L"\\" + c.removed).c_str()));
        Pane().FileDeleted((folder + L"\\" + c.removed).c_str());
        PumpMessagesFor(300);
        EXPECT_EQ(nullptr, Pane().GetEditControl()) << "the Return ended the rename";
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((folder + L"\\kept").c_str()))
            << testing::PrintToString(Names());
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((folder + L"\\" + c.edited).c_str()));
        EXPECT_EQ(-1, RowOf(c.removed));
    }
}

// A file pasted into the listed folder, or put there by another program, shows its type's icon, not the
// placeholder of a row whose icon is still to come.
TEST_F(ListPanel, AFileAddedToTheListedFolderGetsItsTypesIcon)
{
    if (!CanRunFileOps()) GTEST_SKIP() << "the program's file operations are not in this build";
    const std::wstring folder = std::wstring(kWork) + L"\\icons";
    const std::wstring source = std::wstring(kWork) + L"\\iconsource";
    for (const std::wstring& f : {folder, source}) {
        DeleteTree(f);
        CreateDirectoryW(f.c_str(), nullptr);
    }
    WriteFileOf(source + L"\\pasted.jpg", 20);
    struct Case {
        const char* what;
        std::function<void()> add;
        const wchar_t* name;
    };
    const Case cases[] = {
        {"pasted",
         [&] {
             Pane().OpenFolder(source.c_str());
             Pane().SetItemState(RowOf(L"pasted.jpg"), LVIS_SELECTED, LVIS_SELECTED);
             Pane().Copy();
             Pane().OpenFolder(folder.c_str());
             Pane().Paste();
         },
         L"pasted.jpg"},
        {"by another program", [&] { WriteFileOf(folder + L"\\other.jpg", 20); }, L"other.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.add();
        ASSERT_TRUE(WaitUntil([&] { return RowOf(c.name) >= 0; })) << testing::PrintToString(Names());
        const int icon = GetFileIconIndex((folder + L"\\" + c.name).c_str());
        ASSERT_GE(icon, 0);
        EXPECT_TRUE(WaitUntil([&] { return Pane().GetRowIcon(RowOf(c.name)) == icon; }))
            << "icon " << Pane().GetRowIcon(RowOf(c.name)) << ", its type's " << icon;
    }
}

// The pane hears the changes other programs make in the folder it lists by a watch of its own, on that folder
// alone: the device's watcher lists the folder and its parent, and stops once the pane lists something else.
TEST_F(ListPanel, TheListedFolderIsWatchedAndNothingElse)
{
    const std::wstring parent = std::wstring(kWork) + L"\\watch";
    const std::wstring folder = parent + L"\\Listed";
    DeleteTree(parent);
    CreateDirectoryW(parent.c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW((folder + L"\\below").c_str(), nullptr);
    // The host hears the whole device; without it only the pane's own watch is left.
    CeSHChangeNotifyDeregister(m_host.m_hWnd);
    Pane().OpenFolder(folder.c_str());
    auto listed = [] {
        std::vector<std::wstring> folders = shell::DeviceWatcherListedFolders();
        std::sort(folders.begin(), folders.end());
        return folders;
    };
    const std::vector<std::wstring> expected = {L"\\TEMP\\LISTPANE\\WATCH", L"\\TEMP\\LISTPANE\\WATCH\\LISTED"};
    EXPECT_TRUE(WaitUntil([&] { return listed() == expected; })) << testing::PrintToString(listed());
    WriteFileOf(folder + L"\\fresh.txt", 5);
    EXPECT_TRUE(WaitUntil([&] { return RowOf(L"fresh.txt") >= 0; })) << "a file another program made";
    DeleteTree(folder + L"\\below");
    EXPECT_TRUE(WaitUntil([&] { return RowOf(L"below") < 0; })) << "a folder another program removed";

    Pane().ShowRegistryRoot();
    EXPECT_TRUE(listed().empty()) << "nothing is watched for a registry listing: " << testing::PrintToString(listed());
    Pane().OpenFolder(folder.c_str());
    EXPECT_TRUE(WaitUntil([&] { return listed() == expected; })) << "watched again: " << testing::PrintToString(listed());
}

TEST_F(ListPanel, RowsAreColouredByKindAndStriped)
{
    const std::wstring folder = std::wstring(kWork) + L"\\colours";
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW((folder + L"\\sub").c_str(), nullptr);
    WriteFileOf(folder + L"\\plain.txt", 10);
    WriteFileOf(folder + L"\\system.txt", 10, FILE_ATTRIBUTE_SYSTEM);
    WriteFileOf(folder + L"\\locked.txt", 10, FILE_ATTRIBUTE_READONLY);
    Pane().OpenFolder(folder.c_str());
    EXPECT_EQ(0u, Pane().GetRowTextColor(RowOf(L"sub")));
    EXPECT_EQ(0xFF0000u, Pane().GetRowTextColor(RowOf(L"plain.txt")));
    EXPECT_EQ(0x8000FFu, Pane().GetRowTextColor(RowOf(L"system.txt")));
    EXPECT_EQ(0x808080u, Pane().GetRowTextColor(RowOf(L"locked.txt")));
    EXPECT_EQ((COLORREF)CLR_DEFAULT, Pane().GetRowTextColor(RowOf(L"..")));
    // The drawn background: odd rows 0xFFF3DF, even rows white, at the right end of each row's top line
    // (texts in the main view's font reach the right edge, centred in the row).
    UpdateWindow(List());
    PumpMessagesFor(100);
    HDC dc = GetDC(List());
    RECT client;
    GetClientRect(List(), &client);
    for (int row : {1, 2}) {
        RECT r = {};
        Pane().GetItemRect(row, &r, LVIR_BOUNDS);
        COLORREF drawn = GetPixel(dc, std::min((LONG)client.right - 4, r.right - 4), r.top + 1);
        EXPECT_EQ(row & 1 ? 0xFFF3DFu : 0xFFFFFFu, drawn) << "row " << row;
    }
    ReleaseDC(List(), dc);
    CaptureWindowToPng(m_host.m_hWnd, ScreenshotPath(L"listpane-colours-" + std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) +
                                                     L"x" + std::to_wstring(GetSystemMetrics(SM_CYSCREEN))));
}

TEST_F(ListPanel, HiddenFilesFollowTheSettingAndTheRecycleBinIsNeverListed)
{
    const std::wstring folder = std::wstring(kWork) + L"\\hidden";
    CreateDirectoryW(folder.c_str(), nullptr);
    WriteFileOf(folder + L"\\seen.txt", 1);
    WriteFileOf(folder + L"\\secret.txt", 1, FILE_ATTRIBUTE_HIDDEN);
    Pane().OpenFolder(folder.c_str());
    EXPECT_GE(RowOf(L"secret.txt"), 0);
    GetProfileSettings().m_bListShowHidden = 0;
    Pane().Refresh();
    EXPECT_EQ(-1, RowOf(L"secret.txt"));
    EXPECT_GE(RowOf(L"seen.txt"), 0);

    CreateDirectoryW(L"\\RecycleBin", nullptr);
    Pane().OpenFolder(L"\\");
    EXPECT_GE(RowOf(L"Temp"), 0);
    EXPECT_EQ(-1, RowOf(L"RecycleBin"));
}

// Another program makes a file just before a folder is opened and renames it a moment after, in a folder the
// watcher looked at already (the host watches the whole device): the file's row follows it. The watcher's last
// look at the folder was older than the listing, never saw the file, and so never reported it gone: its row
// stayed beside the new name's.
TEST_F(ListPanel, AFileRenamedByAnotherProgramAsItsFolderOpensLeavesNoRowBehind)
{
    const std::wstring folder = std::wstring(kWork) + L"\\opened-then-renamed";
    DeleteTree(folder);
    CreateDirectoryW(folder.c_str(), nullptr);
    WriteFileOf(folder + L"\\note.txt", 10);
    WriteFileOf(folder + L"\\keep.txt", 3);
    Pane().OpenFolder(folder.c_str());
    ASSERT_GE(RowOf(L"note.txt"), 0);
    std::string host = HostDeviceRoot();
    for (wchar_t c : folder) host += c == L'\\' ? '/' : (char)c;
    ASSERT_EQ(0, RunHostCommand("cd " + ShellQuote(host) + " && mv note.txt 0memo.txt"));
    EXPECT_TRUE(WaitUntil([&] { return RowOf(L"0memo.txt") >= 0 && RowOf(L"note.txt") < 0; }, 4000))
        << testing::PrintToString(Names());
    DeleteTree(folder);
}

TEST_F(ListPanel, ChangesByOthersAppearWithoutARefresh)
{
    const std::wstring folder = std::wstring(kWork) + L"\\changes";
    const std::wstring other = std::wstring(kWork) + L"\\elsewhere";
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW(other.c_str(), nullptr);
    WriteFileOf(folder + L"\\keep.txt", 1);
    // Opened in another case: the device's names do not care.
    CString shown = folder.c_str();
    shown.MakeUpper();
    Pane().OpenFolder(shown);
    WriteFileOf(folder + L"\\fresh.txt", 5);
    EXPECT_TRUE(WaitUntil([&] { return RowOf(L"fresh.txt") >= 0; })) << "a created file appears";
    MoveFileW((folder + L"\\fresh.txt").c_str(), (folder + L"\\renamed.txt").c_str());
    EXPECT_TRUE(WaitUntil([&] { return RowOf(L"renamed.txt") >= 0 && RowOf(L"fresh.txt") < 0; })) << "a rename";
    MoveFileW((folder + L"\\renamed.txt").c_str(), (other + L"\\moved.txt").c_str());
    EXPECT_TRUE(WaitUntil([&] { return RowOf(L"renamed.txt") < 0; })) << "a file moved away leaves";
    EXPECT_EQ(-1, RowOf(L"moved.txt"));
    MoveFileW((other + L"\\moved.txt").c_str(), (folder + L"\\back.txt").c_str());
    EXPECT_TRUE(WaitUntil([&] { return RowOf(L"back.txt") >= 0; })) << "a file moved in arrives";
    CreateDirectoryW((folder + L"\\made").c_str(), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return RowOf(L"made") >= 0; })) << "a created folder appears";
    DeleteFileW((folder + L"\\keep.txt").c_str());
    EXPECT_TRUE(WaitUntil([&] { return RowOf(L"keep.txt") < 0; })) << "a deleted file goes";
    WriteFileOf(other + L"\\notours.txt", 1);
    PumpMessagesFor(600);
    EXPECT_EQ(-1, RowOf(L"notours.txt")) << "changes elsewhere leave the listing alone";
}

// Another program's changes many at once: the folder is read again, and the selection and the focus follow
// the files that the change records name as renamed, as they would follow single renames.
TEST_F(ListPanel, MarksFollowFilesRenamedAmongManyChanges)
{
    const std::wstring folder = std::wstring(kWork) + L"\\manyrenames";
    auto path = [&](const std::wstring& name) { return folder + L"\\" + name; };
    const struct {
        const char* what;
        std::vector<std::wstring> selected;  // the first one focused
        FileRenames renamed;
        std::vector<std::wstring> selectedAfter;  // the first one focused; empty: the focus went with its file
    } cases[] = {
        {"one of two selected renamed", {L"a.txt", L"b.txt"}, {{L"a.txt", L"z.txt"}}, {L"z.txt", L"b.txt"}},
        {"renamed twice, spelled in another case", {L"a.txt"}, {{L"A.TXT", L"t.txt"}, {L"t.txt", L"Z.txt"}},
         {L"Z.txt"}},
        {"two files swap names", {L"a.txt", L"b.txt"}, {{L"a.txt", L"t.txt"}, {L"b.txt", L"a.txt"}, {L"t.txt", L"b.txt"}},
         {L"b.txt", L"a.txt"}},
        {"renamed into an archive's name", {L"a.txt"}, {{L"a.txt", L"a.zip"}}, {L"a.zip"}},
        {"renamed over another selected file, which goes", {L"a.txt", L"b.txt"}, {{L"a.txt", L"b.txt"}}, {L"b.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteTree(folder);
        CreateDirectoryW(folder.c_str(), nullptr);
        for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) WriteFileOf(path(name), 1);
        Pane().OpenFolder(folder.c_str());
        ASSERT_EQ(4, Pane().GetItemCount());
        Pane().SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (const std::wstring& name : c.selected) Pane().SetItemState(RowOf(name), LVIS_SELECTED, LVIS_SELECTED);
        Pane().SetItemState(RowOf(c.selected.front()), LVIS_FOCUSED, LVIS_FOCUSED);
        for (const auto& rename : c.renamed)
            ASSERT_TRUE(MoveFileExW(path(rename.first.GetString()).c_str(), path(rename.second.GetString()).c_str(),
                                    MOVEFILE_REPLACE_EXISTING));
        // Told at once, before the watcher's own records of these changes are served.
        Pane().FolderContentsChanged(folder.c_str(), c.renamed, ListFolder(folder.c_str()));
        std::vector<std::wstring> selected;
        for (int row = Pane().GetNextItem(-1, LVNI_SELECTED); row >= 0; row = Pane().GetNextItem(row, LVNI_SELECTED))
            selected.push_back(Cell(row, 0));
        std::vector<std::wstring> expected = c.selectedAfter;
        std::sort(selected.begin(), selected.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, selected);
        const int focused = Pane().GetNextItem(-1, LVNI_FOCUSED);
        EXPECT_EQ(c.selectedAfter.front(), focused >= 0 ? Cell(focused, 0) : L"(none)");
    }
    DeleteTree(folder);
}

TEST_F(ListPanel, BadInputGivesAnEmptyListNotACrash)
{
    const std::wstring folder = std::wstring(kWork) + L"\\bad";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring longName = std::wstring(251, L'n') + L".txt";
    WriteFileOf(folder + L"\\" + longName, 3);
    WriteFileOf(folder + L"\\odd;name,[1]=+%s%n.txt", 3);
    Pane().OpenFolder(folder.c_str());
    EXPECT_GE(RowOf(longName), 0) << "a name of 255 characters";
    EXPECT_GE(RowOf(L"odd;name,[1]=+%s%n.txt"), 0);

    // A label edit that would move the file elsewhere is refused and leaves the file.
    NMLVDISPINFOW edit = {};
    edit.hdr.hwndFrom = List();
    edit.hdr.idFrom = 1;
    edit.hdr.code = LVN_ENDLABELEDITW;
    edit.item.iItem = RowOf(L"odd;name,[1]=+%s%n.txt");
    for (const wchar_t* bad : {L"..\\escaped.txt", L"x\\y.txt", L"a/b.txt", L".."}) {
        edit.item.pszText = const_cast<wchar_t*>(bad);
        EXPECT_EQ(0, SendMessageW(m_host.m_hWnd, WM_NOTIFY, 1, (LPARAM)&edit)) << bad;
    }
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((folder + L"\\odd;name,[1]=+%s%n.txt").c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((std::wstring(kWork) + L"\\escaped.txt").c_str()));

    // A folder that vanishes while listed, and one that never was: the nearest folder left is listed, not an
    // empty listing of a path that is not there.
    DeleteTree(folder);
    Pane().Refresh();
    EXPECT_EQ(CString(kWork), Pane().GetFolder());
    EXPECT_EQ(-1, RowOf(L"bad"));
    Pane().OpenFolder(L"\\No Such Folder\\Below");
    EXPECT_EQ(CString(L"\\"), Pane().GetFolder());
    EXPECT_GE(RowOf(L"Temp"), 0);
}

TEST_F(ListPanel, HistoryKeepsOrDropsForwardEntries)
{
    std::vector<std::wstring> folders;
    for (const wchar_t* name : {L"h1", L"h2", L"h3", L"h4"}) {
        folders.push_back(std::wstring(kWork) + L"\\" + name);
        CreateDirectoryW(folders.back().c_str(), nullptr);
    }
    auto paths = [&] {
        std::vector<std::wstring> out;
        for (const NAVRECORD& record : Pane().GetHistory()) out.push_back((const wchar_t*)record.path);
        return out;
    };
    for (int i = 0; i < 3; ++i) Pane().OpenFolder(folders[i].c_str());
    EXPECT_FALSE(Pane().CanGoForward());
    Pane().GoBack();
    Pane().GoBack();
    EXPECT_EQ(CString(folders[0].c_str()), Pane().GetFolder());
    EXPECT_TRUE(Pane().CanGoForward());
    Pane().OpenFolder(folders[1].c_str());
    EXPECT_EQ((std::vector<std::wstring>{folders[0], folders[1], folders[2]}), paths()) << "the next entry is kept";
    EXPECT_TRUE(Pane().CanGoForward());
    Pane().OpenFolder(folders[3].c_str());
    EXPECT_EQ((std::vector<std::wstring>{folders[0], folders[1], folders[3]}), paths()) << "the rest is dropped";
    EXPECT_FALSE(Pane().CanGoForward());
    Pane().Refresh();
    EXPECT_EQ(4, Pane().GetHistoryPos()) << "a refresh stands twice";
    Pane().GoForward();
    EXPECT_EQ(4, Pane().GetHistoryPos()) << "nothing past the end";
}

// Every change of the focused pane's selection sets the flags the frame enables Cut, Copy and Delete from: keys,
// the Edit commands and a selection made by program; a pane without the focus leaves them to the active one.
TEST_F(ListPanel, EverySelectionChangeOfTheFocusedPaneSetsTheEditPermissions)
{
    const std::wstring folder = std::wstring(kWork) + L"\\keys";
    CreateDirectoryW(folder.c_str(), nullptr);
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) WriteFileOf(folder + L"\\" + name, 10);
    Pane().OpenFolder(folder.c_str());
    ASSERT_EQ(4u, Names().size());
    ASSERT_EQ(L"..", Names()[0]);
    ::SetFocus(List());
    CClipboardStore* store = GetClipboardStore();
    ASSERT_NE(nullptr, store);
    auto flags = [&] {
        return std::vector<BOOL>{store->m_bCanCut, store->m_bCanCopy, store->m_bCanDelete, Pane().CanCopy(),
                                 Pane().CanDelete()};
    };
    const std::vector<BOOL> on(5, TRUE), off(5, FALSE);
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<BOOL> expected;
    };
    const Step steps[] = {
        {"End", [&] { PressKey(List(), VK_END); }, on},
        {"Unselect all", [&] { Pane().UnselectAll(); }, off},
        {"Up", [&] { PressKey(List(), VK_UP); }, on},
        {"Unselect all", [&] { Pane().UnselectAll(); }, off},
        {"Select all", [&] { Pane().SelectAll(); }, on},
        {"Invert selection", [&] { Pane().InvertSelection(); }, off},
        {"Invert selection", [&] { Pane().InvertSelection(); }, on},
        {"Unselect all", [&] { Pane().UnselectAll(); }, off},
        {"a row selected by program", [&] { Pane().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED); }, on},
        {"that row unselected by program", [&] { Pane().SetItemState(2, 0, LVIS_SELECTED); }, off},
    };
    for (const Step& step : steps) {
        step.act();
        PumpMessagesFor(20);
        EXPECT_EQ(step.expected, flags()) << step.what;
    }

    // Another window has the focus: this pane's selection is not the one the commands act on.
    ::SetFocus(m_host.m_hWnd);
    Pane().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_FALSE(store->m_bCanCopy) << "a pane without the focus keeps its hands off the flags";
    EXPECT_TRUE(Pane().CanCopy());
}

TEST_F(ListPanel, ColumnWidthsAreSavedPerModeAndRaisedToOnePixel)
{
    Pane().OpenFolder(kCard);
    Pane().SetColumnWidth(1, 77);
    Pane().Close();
    DWORD width = 0;
    EXPECT_TRUE(CfgReadDword(width, L"PanelListA_FS_1", 0));
    EXPECT_EQ(77u, width);
    Pane().Reset(eListNone);
    CfgWriteDword(L"PanelListA_FS_2", 0);
    Pane().OpenFolder(kCard);
    EXPECT_EQ(77, Pane().GetColumnWidth(1));
    EXPECT_EQ(ScaleForDpi(1), Pane().GetColumnWidth(2)) << "a stored 0 is raised";
    Pane().SetColumnWidth(2, ScaleForDpi(80));
    Pane().Close();
}

// Stored widths come with the dots per inch of the screen they were measured on: a width saved on a 96-dpi
// screen shows twice as wide on a 192-dpi one and the other way round, so the columns keep their room for the
// texts on either. Widths stored without them, or with a value no screen has, are this screen's pixels.
TEST_F(ListPanel, ColumnWidthsSavedOnAnotherScreenKeepTheirSize)
{
    const int dpi = ScaleForDpi(96);
    struct Case {
        const char* what;
        DWORD measuredAt;  // 0: not stored
        DWORD stored;
        int shown;
    };
    const Case cases[] = {
        {"measured at 96 dpi", 96, 100, 100 * dpi / 96},
        {"measured at 192 dpi", 192, 200, 200 * dpi / 192},
        {"stored without its dpi", 0, 90, 90},
        {"a dpi no screen has", 5, 90, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pane().Reset(eListNone);
        CfgWriteDword(L"PanelListA_FS_0", c.stored);
        if (c.measuredAt) CfgWriteDword(L"PanelListA_FS_Dpi", c.measuredAt);
        else DeleteRegValue(GetProfileKeyPath(), L"PanelListA_FS_Dpi", HKEY_LOCAL_MACHINE);
        Pane().OpenFolder(kCard);
        EXPECT_EQ(c.shown, Pane().GetColumnWidth(0));
    }
    Pane().Close();
    DWORD width = 0, measuredAt = 0;
    EXPECT_TRUE(CfgReadDword(width, L"PanelListA_FS_0", 0));
    EXPECT_EQ(90u, width);
    EXPECT_TRUE(CfgReadDword(measuredAt, L"PanelListA_FS_Dpi", 0));
    EXPECT_EQ((DWORD)dpi, measuredAt) << "saved with this screen's";
}

TEST_F(ListPanel, Screenshots)
{
    Pane().OpenFolder(kCard);
    WaitUntil([&] { return !Cell(RowOf(L"Documents"), 1).empty(); });
    PumpMessagesFor(200);
    const std::wstring screen = std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" +
                                std::to_wstring(GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(CaptureWindowToPng(nullptr, ScreenshotPath(L"listpane-storagecard-" + screen)));
}

} // namespace

namespace {

// ".." is no item of the folder: Select all and Invert selection leave it out, so a command on the selection
// counts only the folder's items.
TEST_F(ListPanel, SelectAllAndInvertLeaveTheParentRowOut)
{
    const std::wstring folder = std::wstring(kWork) + L"\\selectall";
    DeleteTree(folder);
    CreateDirectoryW(folder.c_str(), nullptr);
    WriteFileOf(folder + L"\\one.txt", 1);
    WriteFileOf(folder + L"\\two.txt", 2);
    Pane().OpenFolder(folder.c_str());
    ASSERT_EQ(3, Pane().GetItemCount());
    const int parent = RowOf(L"..");
    ASSERT_GE(parent, 0);
    const struct {
        const char* what;
        std::function<void()> act;
        UINT selected;
    } cases[] = {
        {"select all", [&] { Pane().SelectAll(); }, 2},
        {"invert of one file", [&] {
             Pane().UnselectAll();
             Pane().SetItemState(RowOf(L"one.txt"), LVIS_SELECTED, LVIS_SELECTED);
             Pane().InvertSelection();
         }, 1},
        {"invert of none", [&] {
             Pane().UnselectAll();
             Pane().InvertSelection();
         }, 2},
    };
    for (const auto& c : cases) {
        c.act();
        EXPECT_EQ(c.selected, Pane().GetSelectedCount()) << c.what;
        EXPECT_FALSE(Pane().GetItemState(parent, LVIS_SELECTED) & LVIS_SELECTED) << c.what;
    }
}

} // namespace
