// End to end: the real Ferrovane.exe while another program changes the files it shows. A command acts on the
// item the user chose, or on nothing: an open rename, a hold menu's commands, an archive entry's Extract Here
// and Extract To, and the selection after renames the watcher cannot tell apart.
#include "explorer/app/tests/FerrovaneProgramTest.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/Printers.h"
#include "platform/testing/TestDevice.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

const wchar_t* const kProfileKey = FerrovaneProgramTest::kFerrovaneProfile;
const std::wstring kWork = L"\\Temp\\targets";
constexpr UINT kViewId = 0xE900, kListA = 1003;
constexpr UINT kAddressBarId = 1007, kComboId = 6001, kGoId = 6002;
constexpr UINT kCommandBarDelete = 32779;
constexpr UINT kPickerOk = 1014;  // the folder picker's OK

std::wstring Work(const std::wstring& name)
{
    return kWork + L"\\" + name;
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string Read(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "(missing)";
    char buffer[256] = {};
    DWORD read = 0;
    ReadFile(file, buffer, sizeof(buffer), &read, nullptr);
    CloseHandle(file);
    return std::string(buffer, read);
}

// A shell command run by the host in a folder below the work folder, as another program would change it.
::testing::AssertionResult InWork(const std::string& folder, const std::string& command)
{
    std::string out;
    const std::string path = HostDeviceRoot() + "/Temp/targets" + (folder.empty() ? "" : "/" + folder);
    if (RunHostCommand("mkdir -p " + ShellQuote(path) + " && cd " + ShellQuote(path) + " && " + command, &out) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << command << "\n" << out;
}

class CommandTargets : public FerrovaneProgramTest {
protected:
    void SetUp() override
    {
        FerrovaneProgramTest::SetUp();
        // A tap selects a row without opening it; deleted files go for good.
        WriteRegDword(1, kProfileKey, L"DoubleClickActivation", HKEY_LOCAL_MACHINE);
        WriteRegDword(0, kProfileKey, L"UseRecycleBin", HKEY_LOCAL_MACHINE);
        WriteRegDword(1, kProfileKey, L"MainViewAddressbar", HKEY_LOCAL_MACHINE);
        DeleteTree(kWork);
        CreateDirectoryW(kWork.c_str(), nullptr);
    }
    void TearDown() override
    {
        FerrovaneProgramTest::TearDown();
        DeleteTree(kWork);
    }

    HWND List() const { return GetDlgItem(GetDlgItem(m_frame, kViewId), kListA); }
    int Rows() const { return (int)SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0); }
    int RowOf(const std::wstring& name) const
    {
        for (int row = 0; row < Rows(); ++row)
            if (RowText(List(), row) == name) return row;
        return -1;
    }
    std::vector<std::wstring> Selected() const
    {
        std::vector<std::wstring> names;
        for (int row = (int)SendMessageW(List(), LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED); row >= 0;
             row = (int)SendMessageW(List(), LVM_GETNEXTITEM, row, LVNI_SELECTED))
            names.push_back(RowText(List(), row));
        return names;
    }
    std::string Listed() const { return ListedRows(List()); }
    HWND Edit() const { return (HWND)SendMessageW(List(), LVM_GETEDITCONTROL, 0, 0); }
    // The program's active window: the frame unless a dialog, a box or a sheet is open.
    HWND Active() const
    {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        return GetGUIThreadInfo(GetWindowThreadProcessId(m_frame, nullptr), &info) ? info.hwndActive : nullptr;
    }
    bool Running() const { return WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT; }

    void StartInWork()
    {
        RememberFolder(kWork.c_str());
        ASSERT_TRUE(Start());
        ASSERT_TRUE(ActivateList(List()));
    }
    // The path typed into the address bar and Go tapped; the list shows it once it holds the row.
    ::testing::AssertionResult Go(const std::wstring& path, const std::wstring& row)
    {
        const HWND bar = GetDlgItem(GetDlgItem(m_frame, kViewId), kAddressBarId);
        SendMessageW(GetDlgItem(bar, kComboId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        PostMessageW(GetDlgItem(bar, kGoId), BM_CLICK, 0, 0);
        if (WaitUntil([&] { return RowOf(row) >= 0; })) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "Go on " << testing::PrintToString(path) << " lists " << Listed();
    }
    // The row's hold menu, opened as the device's right-button press opens it; its popup window.
    HWND HoldMenu(const std::wstring& name) const
    {
        const int row = RowOf(name);
        EXPECT_GE(row, 0) << Listed();
        RECT r = {LVIR_LABEL, 0, 0, 0};
        SendWithBuffer(List(), LVM_GETITEMRECT, row, &r, sizeof(r));
        PostMessageW(List(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(r.left + 6, (r.top + r.bottom) / 2));
        HWND popup = nullptr;
        EXPECT_TRUE(WaitUntil([&] { return (popup = FindWindowW(L"#32768", nullptr)) && IsWindowVisible(popup); }))
            << "the menu of " << testing::PrintToString(name) << " opened";
        return popup;
    }
    // Picks a menu entry by the keys: downs from the top (ups from the bottom when negative), then Return.
    static void PickByKeys(HWND popup, int steps)
    {
        for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) {
            PostMessageW(popup, WM_KEYDOWN, steps < 0 ? VK_UP : VK_DOWN, 1);
            PumpMessagesFor(150);
        }
        PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 1);
    }
};

} // namespace

// Rename in place is open while another program changes the folder: the typed name goes to the file whose
// edit was opened, wherever its row went, and with that file gone the edit is given up.
TEST_F(CommandTargets, AnOpenRenameRenamesTheFileItWasOpenedOn)
{
    struct Case {
        const char* what;
        std::string change;           // run by the host in the case's folder
        std::wstring changed;         // a row that shows the change is listed (or, with '-', gone)
        bool kept;                    // the edit stays open for the file
    };
    const Case cases[] = {
        {"a row above removed", "rm r6.txt", L"-r6.txt", true},
        {"forty files added above: the folder is read again", "touch $(seq -f s%02g.txt 1 40)", L"s40.txt", true},
        {"the file itself removed", "rm r4.txt", L"-r4.txt", false},
    };
    StartInWork();
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = "ren" + std::to_string(++round);
        const std::wstring path = Work(std::wstring(folder.begin(), folder.end()));
        ASSERT_TRUE(InWork(folder, "for i in 1 2 3 4 5 6; do printf $i > r$i.txt; done"));
        ASSERT_TRUE(Go(path, L"r1.txt"));
        // Rename is the file menu's third entry.
        PickByKeys(HoldMenu(L"r4.txt"), 3);
        HWND edit = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (edit = Edit()) != nullptr; })) << "Rename edits the row";
        ASSERT_EQ(L"r4.txt", WindowText(edit));
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"renamed.txt"));

        ASSERT_TRUE(InWork(folder, c.change));
        const bool gone = c.changed[0] == L'-';
        const std::wstring row = gone ? c.changed.substr(1) : c.changed;
        ASSERT_TRUE(WaitUntil([&] { return (RowOf(row) >= 0) != gone; })) << Listed();
        PumpMessagesFor(500);
        edit = Edit();
        if (c.kept) {
            ASSERT_TRUE(edit != nullptr) << "the edit stays open";
            EXPECT_EQ(L"renamed.txt", WindowText(edit)) << "with what was typed";
        } else {
            EXPECT_TRUE(edit == nullptr) << "the edit of a removed file is given up";
        }
        if (edit) PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
        PumpMessagesFor(1000);
        SyncWithProgram();
        EXPECT_EQ(c.kept, Exists(path + L"\\renamed.txt"));
        EXPECT_EQ(c.kept ? "4" : "(missing)", Read(path + L"\\renamed.txt")) << "the renamed file is r4.txt";
        for (const wchar_t* name : {L"r1.txt", L"r2.txt", L"r3.txt", L"r5.txt"})
            EXPECT_TRUE(Exists(path + L"\\" + name)) << "kept: " << testing::PrintToString(name);
        EXPECT_TRUE(Edit() == nullptr);
    }
    EXPECT_EQ(0, Exit());
}

// A hold menu is open while another program removes the listed folder; the list falls back to its parent
// with the menu still open. The held file is gone: Shred, Rename and Properties act on nothing, never on the
// file that now has its row.
TEST_F(CommandTargets, HoldMenuCommandsActOnNothingOnceTheHeldFileWent)
{
    struct Case {
        const char* what;
        int steps;  // the entry, by the keys
    };
    const Case cases[] = {{"Shred", 4}, {"Rename", 3}, {"Properties", -1}};
    ASSERT_TRUE(InWork("rm", "for i in 1 2 3 4 5 6; do printf $i > p$i.txt; done"));
    StartInWork();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(InWork("rm", "mkdir inner && for i in 1 2 3 4; do printf $i > inner/i$i.txt; done"));
        ASSERT_TRUE(Go(Work(L"rm\\inner"), L"i1.txt"));
        const HWND popup = HoldMenu(L"i2.txt");
        ASSERT_TRUE(popup != nullptr);
        ASSERT_TRUE(InWork("rm", "rm -r inner"));
        ASSERT_TRUE(WaitUntil([&] { return RowOf(L"p1.txt") >= 0; })) << "served while the menu is open: " << Listed();
        ASSERT_TRUE(IsWindowVisible(popup)) << "the menu is still open";
        PickByKeys(popup, c.steps);
        PumpMessagesFor(1500);
        SyncWithProgram();
        const bool asked = AnswerMessageBox(L"No", 500);
        EXPECT_FALSE(asked) << "nothing is asked";
        EXPECT_TRUE(Edit() == nullptr) << "nothing is renamed";
        if (HWND edit = Edit()) PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 1);
        const HWND active = Active();
        EXPECT_EQ(m_frame, active) << "nothing opens";
        if (active && active != m_frame) PostMessageW(active, WM_CLOSE, 0, 0);
        PumpMessagesFor(500);
        for (int i = 1; i <= 6; ++i) {
            const std::wstring name = L"p" + std::to_wstring(i) + L".txt";
            EXPECT_EQ(std::to_string(i), Read(Work(L"rm\\" + name))) << "kept: " << testing::PrintToString(name);
        }
    }
    EXPECT_EQ(0, Exit());
}

// An entry is held in a shown archive while another program rewrites the archive, keeping the entry and
// adding a folder that takes the entry's row: Extract Here extracts the held entry.
TEST_F(CommandTargets, ExtractHereExtractsTheHeldEntryAfterTheArchiveWasRewritten)
{
    ASSERT_TRUE(InWork("", "mkdir src && printf bee > src/b.txt && cd src && zip -q ../pack.zip b.txt && cd .. && "
                           "rm -r src"));
    StartInWork();
    ASSERT_TRUE(Go(Work(L"pack.zip"), L"b.txt"));
    const HWND popup = HoldMenu(L"b.txt");
    ASSERT_TRUE(popup != nullptr);
    ASSERT_TRUE(InWork("", "mkdir -p src/e/d && printf zero > src/e/d/0.txt && cd src && zip -q -r ../pack.zip e && "
                           "cd .. && rm -r src"));
    ASSERT_TRUE(WaitUntil([&] { return RowOf(L"e") >= 0; })) << "listed again while the menu is open: " << Listed();
    // Extract Here is the entry menu's first entry.
    PickByKeys(popup, 1);
    EXPECT_TRUE(WaitUntil([] { return Exists(Work(L"b.txt")); })) << "the held entry is extracted";
    PumpMessagesFor(500);
    SyncWithProgram();
    EXPECT_EQ("bee", Read(Work(L"b.txt")));
    EXPECT_FALSE(Exists(Work(L"e"))) << "nothing else is";
    EXPECT_EQ(0, Exit());
}

// Extract To's folder picker is open while another program replaces the archive: OK extracts the entry as
// the archive now holds it, looked up again by its path, and the program goes on.
TEST_F(CommandTargets, ExtractToLooksTheEntryUpAgainAfterThePicker)
{
    ASSERT_TRUE(InWork("", "mkdir src && printf bee > src/b.txt && printf a > src/a.txt && cd src && "
                           "zip -q ../pack.zip a.txt b.txt && cd .. && rm -r src"));
    StartInWork();
    ASSERT_TRUE(Go(Work(L"pack.zip"), L"b.txt"));
    // Extract To is the entry menu's second entry.
    PickByKeys(HoldMenu(L"b.txt"), 2);
    HWND picker = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (picker = FindWindowW(L"#32770", L"Select folder")) != nullptr; }))
        << "the folder picker opens";
    // It opens in the archive's folder, where OK extracts.
    const std::wstring out = kWork;
    // Replaced the way programs save: a new archive renamed over the old one, the entry at another place.
    ASSERT_TRUE(InWork("", "mkdir src && printf 'new bee' > src/b.txt && mkdir -p src/c && printf zero > src/0.txt && "
                           "printf c > src/c/c.txt && cd src && zip -q -r ../next.zip 0.txt c b.txt && cd .. && "
                           "rm -r src && mv next.zip pack.zip"));
    ASSERT_TRUE(WaitUntil([&] { return RowOf(L"0.txt") >= 0; })) << "listed again under the picker: " << Listed();
    PostMessageW(GetDlgItem(picker, kPickerOk), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return Exists(out + L"\\b.txt") || !Running(); })) << "the entry is extracted";
    ASSERT_TRUE(Running()) << "the program goes on";
    PumpMessagesFor(500);
    SyncWithProgram();
    EXPECT_EQ("new bee", Read(out + L"\\b.txt")) << "as the archive holds it now";
    for (const wchar_t* other : {L"0.txt", L"a.txt", L"c"}) EXPECT_FALSE(Exists(out + L"\\" + other)) << other;
    EXPECT_EQ(0, Exit());
}

// Three files alike in size and time, one selected, are renamed at once by another program: a listing cannot
// tell which new name is which file, so the selection goes with its file's old name and lands on no other
// file, and Delete deletes none of them.
TEST_F(CommandTargets, RenamesThatCannotBeToldApartLeaveNoSelectionOnAnotherFile)
{
    ASSERT_TRUE(InWork("alike", "for i in 1 2 3; do printf $i > k$i.txt; done && "
                                "touch -d '2024-05-06 07:08:09' k1.txt k2.txt k3.txt"));
    StartInWork();
    ASSERT_TRUE(Go(Work(L"alike"), L"k1.txt"));
    RECT r = {LVIR_LABEL, 0, 0, 0};
    SendWithBuffer(List(), LVM_GETITEMRECT, RowOf(L"k1.txt"), &r, sizeof(r));
    StylusTap(List(), r.left + 4, (r.top + r.bottom) / 2);
    ASSERT_TRUE(WaitUntil([&] { return Selected() == std::vector<std::wstring>{L"k1.txt"}; }))
        << testing::PrintToString(Selected());
    ASSERT_TRUE(InWork("alike", "mv k1.txt z1.txt && mv k2.txt z2.txt && mv k3.txt z3.txt"));
    ASSERT_TRUE(WaitUntil([&] {
        return RowOf(L"z1.txt") >= 0 && RowOf(L"z2.txt") >= 0 && RowOf(L"z3.txt") >= 0 && RowOf(L"k1.txt") < 0;
    })) << Listed();
    PumpMessagesFor(500);
    for (const std::wstring& name : Selected()) EXPECT_EQ(L"z1.txt", name) << "the selection is on k1's file or none";
    PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(kCommandBarDelete, 0), 0);
    AnswerMessageBox(L"Yes", 2000);
    PumpMessagesFor(500);
    SyncWithProgram();
    for (const wchar_t* name : {L"z2.txt", L"z3.txt"})
        EXPECT_TRUE(Exists(Work(L"alike\\") + name)) << "kept: " << testing::PrintToString(name);
    EXPECT_EQ(0, Exit());
}
