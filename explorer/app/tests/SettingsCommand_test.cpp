// End to end: Edit > Settings in the real Ferrovane.exe. OK without a change and Cancel after changes leave
// the explorer's whole registry key as it was; a change on each kind of page is stored and shows in the
// running program (rows of a filtered list, full-row selection, tree lines, the list's font, the log folder,
// the bin's folder left out of listings, the font-size menu); profiles renamed and deleted in the running
// program.
#include "explorer/app/tests/FerrovaneProgramTest.h"
#include "platform/testing/ScreenCapture.h"

#include <commctrl.h>
#include <functional>
#include <map>
#include <string>

namespace {

using namespace testing_support;

const wchar_t* const kAppKey = L"Software\\Kessrow\\Ferrovane";
const wchar_t* const kProfileKey = FerrovaneProgramTest::kFerrovaneProfile;
const wchar_t* const kFolder = L"\\Temp\\sett";
constexpr UINT kSettingsCommand = 32945;
constexpr UINT kManageProfilesCommand = 32963;
constexpr UINT kModeSingleListCommand = 32948;
constexpr UINT kFirstProfileCommand = 42160;  // Default; the stored profiles follow
constexpr int kPageOk = 1068, kPageCancel = 1015;
constexpr int kProfileList = 1093, kProfileName = 1094, kProfileOk = 1014;
constexpr UINT kProfileEdit = 32968, kProfileDelete = 32969;
constexpr int kBoxText = 1020, kBoxClose = 1014, kBoxYes = 1023;

enum Page { eGeneral, eDebug, eBrowser, eRecycleBin, eFonts, eTree, eList, eStyle, eSounds, eButtons };

// Every value under a key and its subkeys: "subkey\name" to type and bytes.
using RegistrySnapshot = std::map<std::wstring, std::pair<DWORD, std::string>>;

void Snapshot(HKEY parent, const std::wstring& path, const std::wstring& prefix, RegistrySnapshot& out)
{
    HKEY key;
    if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        BYTE data[4096];
        DWORD nameLength = 256, dataLength = sizeof(data), type = 0;
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data, &dataLength) != ERROR_SUCCESS) break;
        out[prefix + name] = {type, std::string(reinterpret_cast<const char*>(data), dataLength)};
    }
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = 256;
        if (RegEnumKeyExW(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        Snapshot(key, name, prefix + name + L"\\", out);
    }
    RegCloseKey(key);
}

RegistrySnapshot ExplorerKey()
{
    RegistrySnapshot values;
    Snapshot(HKEY_LOCAL_MACHINE, kAppKey, L"", values);
    return values;
}

// The names whose values differ between two snapshots.
std::wstring Changed(const RegistrySnapshot& a, const RegistrySnapshot& b)
{
    std::wstring names;
    for (const auto& v : a)
        if (!b.count(v.first) || b.at(v.first) != v.second) names += v.first + L" ";
    for (const auto& v : b)
        if (!a.count(v.first)) names += v.first + L" (new) ";
    return names;
}

DWORD StoredDword(const wchar_t* key, const wchar_t* name)
{
    DWORD value = 0xDEAD;
    ReadRegDword(value, key, name, HKEY_LOCAL_MACHINE);
    return value;
}

std::wstring StoredString(const wchar_t* key, const wchar_t* name)
{
    CString value = L"<none>";
    ReadRegString(value, key, name, HKEY_LOCAL_MACHINE);
    return value.GetString();
}

bool KeyExists(const std::wstring& path)
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

void WriteFileOf(const std::wstring& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr);
    DWORD written = 0;
    WriteFile(file, "data", 4, &written, nullptr);
    CloseHandle(file);
}


// A visible child of the parent with the class.
HWND ShownChild(HWND parent, const wchar_t* className)
{
    struct Search {
        const wchar_t* className;
        HWND found;
    } search = {className, nullptr};
    EnumChildWindows(parent, [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (lstrcmpiW(name, s->className) != 0 || !IsWindowVisible(window)) return TRUE;
        s->found = window;
        return FALSE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class SettingsCommand : public FerrovaneProgramTest {
protected:
    void SetUp() override
    {
        FerrovaneProgramTest::SetUp();
        WriteRegDword(1, kProfileKey, L"MainViewAddressbar", HKEY_LOCAL_MACHINE);
        DeleteTree(kFolder);
        CreateDirectoryW(kFolder, nullptr);
        CreateDirectoryW((std::wstring(kFolder) + L"\\bin2").c_str(), nullptr);
        CreateDirectoryW((std::wstring(kFolder) + L"\\logs").c_str(), nullptr);
        WriteFileOf(std::wstring(kFolder) + L"\\plain.txt");
        WriteFileOf(std::wstring(kFolder) + L"\\secret.txt", FILE_ATTRIBUTE_HIDDEN);
        RememberFolder(L"\\Temp");
    }

    RECT ItemRect(HWND list, int row) { return RowBounds(list, row); }

    // The width of a text in the list's font.
    LRESULT TextWidth(HWND list)
    {
        wchar_t text[] = L"plain.txt";
        return SendWithBuffer(list, LVM_GETSTRINGWIDTHW, 0, text, sizeof(text));
    }

    // The shown list pane, made active by a tap below its rows, opened on the test folder through Go: "..",
    // "bin2", "logs", "plain.txt" and the hidden "secret.txt".
    HWND OpenTestFolder()
    {
        HWND list = ShownChild(GetDlgItem(m_frame, 0xE900), WC_LISTVIEWW);
        if (!list) return nullptr;
        const ::testing::AssertionResult opened = OpenInList(list, kFolder, 5);
        EXPECT_TRUE(opened);
        return opened ? list : nullptr;
    }

    HWND OpenSettings()
    {
        PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(kSettingsCommand, 0), 0);
        HWND sheet = WaitForWindow(L"#32770", L"Settings", 15000);
        if (sheet) PumpMessagesFor(300);
        return sheet;
    }

    // Shows the page as a tap on its tab does; the page's window once it shows.
    static HWND ShowPage(HWND sheet, int index)
    {
        HWND tabs = FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr);
        // A tab control that never had the focus only takes it at the first request.
        for (int attempt = 0; attempt < 2; ++attempt) SendMessageW(tabs, TCM_SETCURFOCUS, index, 0);
        HWND page = nullptr;
        WaitUntil([&]() {
            for (HWND child = GetWindow(sheet, GW_CHILD); child && !page; child = GetWindow(child, GW_HWNDNEXT))
                if (child != tabs && IsWindowVisible(child) && GetDlgItem(child, kPageOk)) page = child;
            return page != nullptr;
        });
        return SendMessageW(tabs, TCM_GETCURSEL, 0, 0) == index ? page : nullptr;
    }

    // Toggles a check box as a tap does.
    static void Tick(HWND page, int id)
    {
        HWND box = GetDlgItem(page, id);
        const bool ticked = SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
        SendMessageW(box, BM_SETCHECK, ticked ? BST_UNCHECKED : BST_CHECKED, 0);
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(box));
    }

    // Picks the list item as a tap in the drop-down does.
    static void Pick(HWND page, int id, int item)
    {
        HWND list = GetDlgItem(page, id);
        SendMessageW(list, CB_SETCURSEL, item, 0);
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    }

    // Types a folder into the page's folder field: its text, and the edit-change notice typing sends.
    static void TypeFolder(HWND page, const wchar_t* folder)
    {
        HWND field = GetDlgItem(page, 1122);
        SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder));
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(1122, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(field));
    }

    // The sheet is gone before the program stores what OK took: the wait ends once that is stored too.
    bool Close(HWND page, HWND sheet, int button)
    {
        HWND control = GetDlgItem(page, button);
        PostMessageW(page, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(control));
        if (!WaitUntil([sheet]() { return !IsWindow(sheet); })) return false;
        SyncWithProgram();
        return true;
    }

    // The text of the program's next message box, answered with the button; empty when none shows in time.
    std::wstring AnswerBox(DWORD timeoutMs, int button = kBoxClose)
    {
        struct Search {
            DWORD process;
            HWND found;
        } search = {m_process.dwProcessId, nullptr};
        WaitUntil([&]() {
            EnumWindows([](HWND window, LPARAM param) -> BOOL {
                auto* s = reinterpret_cast<Search*>(param);
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                if (process != s->process || !IsWindowVisible(window) || !GetDlgItem(window, kBoxText)) return TRUE;
                s->found = window;
                return FALSE;
            }, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        }, timeoutMs);
        if (!search.found) return L"";
        PumpMessagesFor(300);
        const std::wstring text = WindowText(GetDlgItem(search.found, kBoxText));
        PostMessageW(GetDlgItem(search.found, button), BM_CLICK, 0, 0);
        WaitUntil([&]() { return !IsWindowVisible(search.found); });
        return text;
    }

    // Opens the hold menu of the profile list's row, closes it, and sends the command the menu holds.
    void ProfileRowCommand(HWND dialog, int row, UINT command)
    {
        HWND list = GetDlgItem(dialog, kProfileList);
        RECT r = ItemRect(list, row);
        // The device's right-button press opens the hold menu at once. A held stylus is taken for a tap when the
        // program, busy on a loaded machine, finds its lift already queued as it handles the press.
        PostMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        HWND popup = nullptr;
        WaitUntil([&]() { return (popup = FindWindowW(L"#32768", nullptr)) && IsWindowVisible(popup); });
        ASSERT_NE(nullptr, popup) << "a hold on row " << row << " shows its menu";
        PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 1);
        WaitUntil([&]() { return !IsWindowVisible(popup); });
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    }
};

} // namespace

TEST_F(SettingsCommand, OkWithoutAChangeAndCancelAfterChangesLeaveTheWholeKey)
{
    ASSERT_TRUE(Start());
    HWND list = OpenTestFolder();
    ASSERT_NE(nullptr, list);
    // The tree follows the list; its place is part of the profile.
    PumpMessagesFor(1500);
    const DWORD style = static_cast<DWORD>(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    const LRESULT width = TextWidth(list);
    // A first OK stores the program's state as it is; a fresh profile holds only a few values.
    HWND sheet = OpenSettings();
    ASSERT_NE(nullptr, sheet);
    ASSERT_TRUE(Close(ShowPage(sheet, eGeneral), sheet, kPageOk));
    const RegistrySnapshot before = ExplorerKey();
    ASSERT_GT(before.size(), 50u) << "the profile holds its values";

    sheet = OpenSettings();
    ASSERT_NE(nullptr, sheet);
    for (int page = eGeneral; page <= eButtons; ++page) EXPECT_NE(nullptr, ShowPage(sheet, page)) << page;
    HWND page = ShowPage(sheet, eGeneral);
    ASSERT_TRUE(Close(page, sheet, kPageOk));
    EXPECT_EQ(L"", Changed(before, ExplorerKey())) << "OK without a change stores every value as it was";

    sheet = OpenSettings();
    ASSERT_NE(nullptr, sheet);
    Tick(ShowPage(sheet, eBrowser), 1085);
    Tick(ShowPage(sheet, eList), 1094);
    page = ShowPage(sheet, eFonts);
    Pick(page, 1072, 0);
    Tick(page, 1076);  // ClearType
    ASSERT_TRUE(Close(page, sheet, kPageCancel));
    EXPECT_EQ(L"", AnswerBox(1500)) << "no ClearType notice after Cancel";
    EXPECT_EQ(L"", Changed(before, ExplorerKey())) << "Cancel stores nothing";
    EXPECT_EQ(5, SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) << "the hidden file is still listed";
    EXPECT_EQ(style, static_cast<DWORD>(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)));
    EXPECT_EQ(width, TextWidth(list)) << "the font is kept";
    EXPECT_EQ(0, Exit());
}

TEST_F(SettingsCommand, ChangesOnEachKindOfPageAreStoredAndTakeEffect)
{
    ASSERT_TRUE(Start());
    HWND list = OpenTestFolder();
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(5, SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    ASSERT_TRUE(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);
    HWND tree = GetDlgItem(GetDlgItem(m_frame, 0xE900), 1001);
    ASSERT_TRUE(GetWindowLongW(tree, GWL_STYLE) & TVS_HASLINES);
    const LRESULT width = TextWidth(list);
    ASSERT_GT(width, 0);
    const std::wstring log = std::wstring(kFolder) + L"\\logs\\ferrovane.log";

    HWND sheet = OpenSettings();
    ASSERT_NE(nullptr, sheet);
    Tick(ShowPage(sheet, eBrowser), 1085);  // Hide hidden files
    Tick(ShowPage(sheet, eList), 1094);     // Full row select
    Tick(ShowPage(sheet, eTree), 1098);     // Tree lines
    HWND page = ShowPage(sheet, eFonts);
    Pick(page, 1072, 0);                    // Largest
    Tick(page, 1076);                       // ClearType
    page = ShowPage(sheet, eRecycleBin);
    TypeFolder(page, (std::wstring(kFolder) + L"\\bin2").c_str());
    Tick(ShowPage(sheet, eButtons), 1138);  // Flat buttons
    page = ShowPage(sheet, eDebug);
    TypeFolder(page, (std::wstring(kFolder) + L"\\logs").c_str());
    Tick(page, 1133);                       // Log notices
    CaptureWindowToPng(nullptr, ScreenshotPath(L"explorer-settings-debug-changed-240x320"));
    ASSERT_TRUE(Close(page, sheet, kPageOk));
    EXPECT_EQ(0u, AnswerBox(10000).find(L"ClearType font support has been changed.")) << "the ClearType notice";
    PumpMessagesFor(800);

    // Stored as the pages show them.
    EXPECT_EQ(0u, StoredDword(kProfileKey, L"MainListShowHidden"));
    EXPECT_EQ(0u, StoredDword(kProfileKey, L"MainTreeShowHidden"));
    EXPECT_EQ(0u, StoredDword(kProfileKey, L"MainListFullRowSelect"));
    EXPECT_EQ(4u, StoredDword(kProfileKey, L"MainViewFontSize"));
    EXPECT_EQ(1u, StoredDword(kProfileKey, L"EnableClearTypeFonts"));
    EXPECT_EQ(std::wstring(kFolder) + L"\\bin2", StoredString(kProfileKey, L"RecycleBinPath"));
    EXPECT_EQ(1u, StoredDword(kProfileKey, L"Btn_Is_Flat"));
    EXPECT_EQ(0u, StoredDword(kProfileKey, L"MainTreeHasLines"));
    EXPECT_EQ(std::wstring(kFolder) + L"\\logs", StoredString(kProfileKey, L"AppLog_Folder"));
    EXPECT_EQ(1u, StoredDword(kProfileKey, L"AppLog_LogNotice"));

    // In effect at once: the hidden file and the bin's folder leave the list, rows lose full-row selection
    // and take the larger font, the menu checks the new size, the log goes to the new folder.
    EXPECT_EQ(3, SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) << "\"..\", \"logs\" and \"plain.txt\"";
    EXPECT_FALSE(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);
    EXPECT_FALSE(GetWindowLongW(tree, GWL_STYLE) & TVS_HASLINES) << "tree A drawn without lines";
    EXPECT_GT(TextWidth(list), width) << "the list uses the larger font";
    EXPECT_TRUE(GetMenuItemState(m_frame, L"View", L"Largest").checked);
    bool exists = false;
    const std::string records = ReadFileBytes(log, &exists);
    EXPECT_TRUE(exists) << "the log is written in the new folder";
    EXPECT_NE(std::string::npos, records.find("[note @")) << records;
    EXPECT_EQ(0, Exit());
    EXPECT_NE(std::string::npos, ReadFileBytes(log).find("Finished.")) << "the log stays in the new folder";
}

TEST_F(SettingsCommand, ProfilesRenamedAndDeletedInTheRunningProgram)
{
    const std::wstring work = std::wstring(kAppKey) + L"\\Work";
    WriteRegDword(1, kAppKey, L"NumProfiles", HKEY_LOCAL_MACHINE);
    WriteRegString(L"Work", kAppKey, L"ProfName0", HKEY_LOCAL_MACHINE);
    WriteRegString(L"office", kAppKey, L"ProfDtl0", HKEY_LOCAL_MACHINE);
    WriteRegString(L"Work", kAppKey, L"CurrentProfile", HKEY_LOCAL_MACHINE);
    WriteRegDword(3, work.c_str(), L"MainViewFontSize", HKEY_LOCAL_MACHINE);
    WriteRegDword(IDNO, work.c_str(), L"DS2", HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(GetMenuItemState(m_frame, L"File", L"Work").checked) << "the program runs on Work";
    EXPECT_TRUE(GetMenuItemState(m_frame, L"View", L"Larger").checked) << "with Work's font size";

    // Rename the profile in use. Opening the dialog stores nothing: the layout chosen is still only in memory.
    PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(kModeSingleListCommand, 0), 0);
    PumpMessagesFor(300);
    PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(kManageProfilesCommand, 0), 0);
    HWND dialog = WaitForWindow(L"#32770", L"Profiles", 15000);
    ASSERT_NE(nullptr, dialog);
    PumpMessagesFor(500);
    EXPECT_FALSE(RegValueExists(work.c_str(), L"MainViewConfig", HKEY_LOCAL_MACHINE))
        << "the profile is not saved before the dialog";
    ProfileRowCommand(dialog, 1, kProfileEdit);
    HWND edit = WaitForWindow(L"#32770", L"Edit profile", 10000);
    ASSERT_NE(nullptr, edit);
    // It is found as it is made; its name field exists and holds the old name once it shows.
    ASSERT_TRUE(WaitUntil([edit]() { return IsWindowVisible(edit) != FALSE; }));
    SendMessageW(GetDlgItem(edit, kProfileName), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Home"));
    PostMessageW(edit, WM_COMMAND, MAKEWPARAM(kProfileOk, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil([edit]() { return !IsWindow(edit); }));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kProfileOk, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil([dialog]() { return !IsWindow(dialog); }));
    // The dialog is gone before the program has stored the rename.
    SyncWithProgram();
    const std::wstring home = std::wstring(kAppKey) + L"\\Home";
    EXPECT_EQ(L"Home", StoredString(kAppKey, L"ProfName0"));
    EXPECT_EQ(L"Home", StoredString(kAppKey, L"CurrentProfile"));
    EXPECT_FALSE(KeyExists(work)) << "the settings key moves with the name";
    EXPECT_EQ(3u, StoredDword(home.c_str(), L"MainViewFontSize"));
    EXPECT_TRUE(GetMenuItemState(m_frame, L"File", L"Home").checked) << "the Profiles menu shows the new name";
    EXPECT_FALSE(GetMenuItemState(m_frame, L"File", L"Work").found);

    // Delete it: the program says so and runs on Default again.
    PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(kManageProfilesCommand, 0), 0);
    dialog = WaitForWindow(L"#32770", L"Profiles", 15000);
    ASSERT_NE(nullptr, dialog);
    PumpMessagesFor(500);
    ProfileRowCommand(dialog, 1, kProfileDelete);
    EXPECT_NE(std::wstring::npos, AnswerBox(10000, kBoxYes).find(L"is about to be deleted"))
        << "the delete is asked for";
    PumpMessagesFor(300);
    EXPECT_EQ(0u, AnswerBox(10000).find(L"The active profile has been deleted")) << "deleting it says so";
    PumpMessagesFor(500);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kProfileOk, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil([dialog]() { return !IsWindow(dialog); }));
    SyncWithProgram();
    EXPECT_EQ(0u, StoredDword(kAppKey, L"NumProfiles"));
    EXPECT_FALSE(KeyExists(home)) << "the deleted profile's settings go with it";
    EXPECT_TRUE(GetMenuItemState(m_frame, L"File", L"Default").checked);
    EXPECT_FALSE(GetMenuItemState(m_frame, L"File", L"Home").found);
    EXPECT_TRUE(GetMenuItemState(m_frame, L"View", L"Normal").checked) << "Default's font size again";
    EXPECT_EQ(0, Exit());
    EXPECT_EQ(L"Default", StoredString(kAppKey, L"CurrentProfile"));
}

// A profile never used has no value in its key: it starts from the defaults, not from the profile the program
// ran on, and the switch away does not store that profile's values into it.
TEST_F(SettingsCommand, ANewProfileStartsFromTheDefaults)
{
    const std::wstring fresh = std::wstring(kAppKey) + L"\\Fresh";
    WriteRegDword(1, kAppKey, L"NumProfiles", HKEY_LOCAL_MACHINE);
    WriteRegString(L"Fresh", kAppKey, L"ProfName0", HKEY_LOCAL_MACHINE);
    const struct {
        const wchar_t* name;
        DWORD inDefault, fresh;
    } values[] = {{L"SDelNumPasses", 5, 1},      {L"SDelFileNames", 1, 0},      {L"UseRecycleBin", 0, 1},
                  {L"RecycleBinCompress", 0, 1}, {L"MainViewConfig", 7, 0},     {L"MainViewActive", 3, 1}};
    for (const auto& v : values) WriteRegDword(v.inDefault, kProfileKey, v.name, HKEY_LOCAL_MACHINE);
    WriteRegString(L"\\Temp\\binD", kProfileKey, L"RecycleBinPath", HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Start());
    PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(kFirstProfileCommand + 1, 0), 0);
    SyncWithProgram();
    EXPECT_TRUE(WaitUntil([&] { return GetMenuItemState(m_frame, L"File", L"Fresh").checked; }))
        << "the program runs on Fresh";
    EXPECT_EQ(0, Exit());
    // Fresh holds what it was switched to; the exit stored it.
    for (const auto& v : values) {
        EXPECT_EQ(v.fresh, StoredDword(fresh.c_str(), v.name)) << v.name;
        EXPECT_EQ(v.inDefault, StoredDword(kProfileKey, v.name)) << v.name;
    }
    EXPECT_EQ(L"\\RecycleBin", StoredString(fresh.c_str(), L"RecycleBinPath"));
    EXPECT_EQ(L"\\Temp\\binD", StoredString(kProfileKey, L"RecycleBinPath"));
}

// Cancel puts back the settings as the sheet found them: a layout and a folder chosen after the last save are
// stored at exit.
TEST_F(SettingsCommand, CancelKeepsWhatWasChosenSinceTheLastSave)
{
    ASSERT_TRUE(Start());
    HWND sheet = OpenSettings();
    ASSERT_NE(nullptr, sheet);
    ASSERT_TRUE(Close(ShowPage(sheet, eGeneral), sheet, kPageOk));
    ASSERT_NE(nullptr, OpenTestFolder());
    PumpMessagesFor(1500);
    PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(kModeSingleListCommand, 0), 0);
    SyncWithProgram();
    sheet = OpenSettings();
    ASSERT_NE(nullptr, sheet);
    Tick(ShowPage(sheet, eBrowser), 1085);
    ASSERT_TRUE(Close(ShowPage(sheet, eGeneral), sheet, kPageCancel));
    EXPECT_EQ(0, Exit());
    EXPECT_EQ(7u, StoredDword(kProfileKey, L"MainViewConfig")) << "the single list";
    EXPECT_EQ(kFolder, StoredString(kProfileKey, L"MainTreeACacheStr1")) << "the folder last opened";
    EXPECT_EQ(1u, StoredDword(kProfileKey, L"MainListShowHidden")) << "the ticked box is not taken";
}
