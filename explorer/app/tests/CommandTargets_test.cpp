// End to end: the real Ferrovane.exe while another program changes the files it shows. A command acts on the
// item the user chose, or on nothing: an open rename, a hold menu's commands, an archive entry's Extract Here
// and Extract To, a paste, and the selection after renames the watcher cannot tell apart. And the device
// closing the program while each of its dialogs is open.
#include "explorer/app/tests/FerrovaneProgramTest.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/Printers.h"
#include "platform/testing/TestDevice.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

const wchar_t* const kProfileKey = FerrovaneProgramTest::kFerrovaneProfile;
const std::wstring kWork = L"\\Temp\\targets";
constexpr UINT kViewId = 0xE900, kTreeA = 1001, kListA = 1003;
constexpr UINT kAddressBarId = 1007, kComboId = 6001, kGoId = 6002;
constexpr UINT kCommandBarCopy = 32777, kCommandBarPaste = 32778, kCommandBarDelete = 32779;
constexpr UINT kEditSettings = 32945, kManageProfiles = 32963, kHelpAbout = 32894;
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
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read) bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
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

// An entry's bytes as Info-ZIP's unzip reads them from an archive below the work folder.
std::string Unzipped(const std::string& archive, const std::string& entry)
{
    std::string out;
    const std::string path = HostDeviceRoot() + "/Temp/targets/" + archive;
    if (RunHostCommand("unzip -p " + ShellQuote(path) + " " + ShellQuote(entry) + " 2>/dev/null", &out) == 0) return out;
    return "(not in " + archive + ")";
}

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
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
    // The texts of the program's open box or dialog, joined by "|"; empty when none is open.
    std::wstring BoxTexts() const
    {
        const HWND box = Active();
        wchar_t name[16] = {};
        if (!box || !GetClassNameW(box, name, 16) || wcscmp(name, L"#32770")) return std::wstring();
        return BoxText(box);
    }

    HWND Tree() const { return GetDlgItem(GetDlgItem(m_frame, kViewId), kTreeA); }
    // The node reached from the node of the work folder by the labels, each node expanded on the way; null
    // when one is missing.
    HTREEITEM TreeNode(const std::vector<std::wstring>& labels) const
    {
        HTREEITEM node = m_workNode;
        for (const std::wstring& label : labels) {
            SendMessageW(Tree(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(node));
            auto child = (HTREEITEM)SendMessageW(Tree(), TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(node));
            while (child && NodeText(Tree(), child) != label)
                child = (HTREEITEM)SendMessageW(Tree(), TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child));
            if (!(node = child)) return nullptr;
        }
        return node;
    }
    // The node's hold menu, opened as the device's right-button press opens it; its popup window.
    HWND HoldTreeMenu(HTREEITEM node) const
    {
        SendMessageW(Tree(), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(node));
        RECT r = {};
        *reinterpret_cast<HTREEITEM*>(&r) = node;
        EXPECT_TRUE(SendWithBuffer(Tree(), TVM_GETITEMRECT, TRUE, &r, sizeof(r))) << "the node is shown";
        // The pointer is kept off the menu, where it would highlight an item and move the keys' count.
        SetCursorPos(0, 0);
        PostMessageW(Tree(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(r.left + 6, (r.top + r.bottom) / 2));
        HWND popup = nullptr;
        EXPECT_TRUE(WaitUntil([&] { return (popup = FindWindowW(L"#32768", nullptr)) && IsWindowVisible(popup); }))
            << "the menu of " << testing::PrintToString(NodeText(Tree(), node)) << " opened";
        return popup;
    }

    void StartInWork()
    {
        RememberFolder(kWork.c_str());
        ASSERT_TRUE(Start());
        ASSERT_TRUE(ActivateList(List()));
        m_workNode = (HTREEITEM)SendMessageW(Tree(), TVM_GETNEXTITEM, TVGN_CARET, 0);
        ASSERT_EQ(L"targets", NodeText(Tree(), m_workNode));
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
    // The keys wait until the menu's loop runs and has had a moment to serve the pointer's move it reads on
    // opening: posted keys are served before the pointer's moves, and that move, with the pointer resting on
    // the menu but on no entry, clears the highlight of a key posted before it.
    static void PickByKeys(HWND popup, int steps)
    {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        const DWORD thread = GetWindowThreadProcessId(popup, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return GetGUIThreadInfo(thread, &info) && (info.flags & GUI_INMENUMODE); }))
            << "the menu tracks";
        PumpMessagesFor(300);
        for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) {
            PostMessageW(popup, WM_KEYDOWN, steps < 0 ? VK_UP : VK_DOWN, 1);
            PumpMessagesFor(150);
        }
        PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 1);
    }

    // Extract To picked from the menu of an entry of the shown archive; the folder picker, once open.
    HWND OpenExtractTo(const std::wstring& entry)
    {
        // Extract To is the entry menu's second entry.
        PickByKeys(HoldMenu(entry), 2);
        HWND picker = nullptr;
        EXPECT_TRUE(WaitUntil([&] { return (picker = FindWindowW(L"#32770", L"Select folder")) != nullptr; }))
            << "the folder picker opens";
        return picker;
    }
    // Whether the program shows a box holding the text; the box is answered OK or Close.
    ::testing::AssertionResult Says(const std::wstring& text)
    {
        std::wstring said;
        if (!WaitUntil([&] { return (said = BoxTexts()).find(text) != std::wstring::npos; }))
            return ::testing::AssertionFailure() << "the program says " << testing::PrintToString(said);
        AnswerMessageBox(said.find(L"Close|") != std::wstring::npos ? L"Close" : L"OK", 2000);
        PumpMessagesFor(500);
        SyncWithProgram();
        return ::testing::AssertionSuccess();
    }

    HTREEITEM m_workNode = nullptr;
};

} // namespace

// Rename in place is open while another program changes the folder: the typed name goes to the file whose
// edit was opened, wherever its row went, also when the listed folder itself is renamed and the list follows it
// (the edit was given up, and what was typed lost), and with that file gone the edit is given up.
TEST_F(CommandTargets, AnOpenRenameRenamesTheFileItWasOpenedOn)
{
    struct Case {
        const char* what;
        std::string change;           // run by the host in the case's folder
        std::wstring changed;         // a row that shows the change is listed (or, with '-', gone)
        bool kept;                    // the edit stays open for the file
        std::string movedTo;          // the listed folder's new name, where the change renames it
    };
    const Case cases[] = {
        {"a row above removed", "rm r6.txt", L"-r6.txt", true, ""},
        {"forty files added above: the folder is read again", "touch $(seq -f s%02g.txt 1 40)", L"s40.txt", true, ""},
        {"the file itself removed", "rm r4.txt", L"-r4.txt", false, ""},
        {"the file removed among forty added: the folder is read again", "rm r4.txt && touch $(seq -f s%02g.txt 1 40)",
         L"s40.txt", false, ""},
        {"the listed folder renamed: the list follows it", "cd .. && mv ren5 ren5b", L"r1.txt", true, "ren5b"},
    };
    StartInWork();
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = "ren" + std::to_string(++round);
        std::wstring path = Work(std::wstring(folder.begin(), folder.end()));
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
        if (!c.movedTo.empty()) {
            path = Work(Wide(c.movedTo));
            const HWND bar = GetDlgItem(GetDlgItem(m_frame, kViewId), kAddressBarId);
            ASSERT_TRUE(WaitUntil([&] { return WindowText(GetDlgItem(bar, kComboId)) == path; }))
                << "the list follows its folder: " << testing::PrintToString(WindowText(GetDlgItem(bar, kComboId)));
        }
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

// Rename in place is open on a tree node while another program renames the folder above it: the node stays
// where it was, expanded, with what was typed, and Return renames the folder under its parent's new name (the
// parent's node was collapsed, and the edit given up with what was typed).
TEST_F(CommandTargets, AnOpenTreeRenameKeepsItsNodeWhenTheFolderAboveIsRenamed)
{
    ASSERT_TRUE(InWork("tren", "mkdir -p par/kid && printf k > par/kid/k.txt"));
    StartInWork();
    const HTREEITEM kid = TreeNode({L"tren", L"par", L"kid"});
    ASSERT_TRUE(kid != nullptr) << "the tree shows the folder";
    const HTREEITEM par = TreeNode({L"tren", L"par"});
    // Rename is the folder menu's third entry.
    PickByKeys(HoldTreeMenu(kid), 3);
    auto edit = [this] { return (HWND)SendMessageW(Tree(), TVM_GETEDITCONTROL, 0, 0); };
    ASSERT_TRUE(WaitUntil([&] { return edit() != nullptr; })) << "Rename edits the node";
    ASSERT_EQ(L"kid", WindowText(edit()));
    SendMessageW(edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"kid2"));
    ASSERT_TRUE(InWork("tren", "mv par par2"));
    ASSERT_TRUE(WaitUntil([&] { return NodeText(Tree(), par) == L"par2"; })) << "the tree shows the new name";
    PumpMessagesFor(1000);
    EXPECT_TRUE(SendMessageW(Tree(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(par), TVIS_EXPANDED) & TVIS_EXPANDED)
        << "the folder above stays expanded";
    ASSERT_TRUE(edit() != nullptr) << "the edit stays open";
    EXPECT_EQ(L"kid2", WindowText(edit())) << "with what was typed";
    PostMessageW(edit(), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_TRUE(WaitUntil([] { return Exists(Work(L"tren\\par2\\kid2\\k.txt")); })) << "the folder is renamed";
    PumpMessagesFor(500);
    SyncWithProgram();
    EXPECT_EQ("k", Read(Work(L"tren\\par2\\kid2\\k.txt")));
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

// Extract To's folder picker is open while another program renames the archive's folder: OK says the archive
// is gone (it said the archive was of an unsupported or invalid format) and extracts nothing.
TEST_F(CommandTargets, ExtractToWhoseArchiveWentSaysItIsGone)
{
    ASSERT_TRUE(InWork("ex", "printf bee > b.txt && zip -q pack.zip b.txt && rm b.txt"));
    StartInWork();
    ASSERT_TRUE(Go(Work(L"ex\\pack.zip"), L"b.txt"));
    const HWND picker = OpenExtractTo(L"b.txt");
    ASSERT_TRUE(picker != nullptr);
    ASSERT_TRUE(InWork("", "mv ex ex2"));
    PumpMessagesFor(1000);
    PostMessageW(GetDlgItem(picker, kPickerOk), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(picker); })) << "the picker closes";
    EXPECT_TRUE(Says(L"is no longer there")) << "the program says why";
    std::string listed;
    RunHostCommand("cd " + ShellQuote(HostDeviceRoot() + "/Temp/targets") + " && find . | sort", &listed);
    EXPECT_EQ(".\n./ex2\n./ex2/pack.zip\n", listed) << "nothing is extracted";
    EXPECT_EQ(0, Exit());
}

// A folder row's Paste or Paste Shortcut is picked while another program changed the folder, with the menu
// open. A paste reaches the held folder wherever its row went (another row renamed lost the held row, and the
// paste went into the listed folder); with that folder gone, or the file on the clipboard gone, nothing is
// made anywhere and the program says why (the paste went into the listed folder, a shortcut to a renamed file
// pointed at nothing, a cut renamed away was cleared without a word).
TEST_F(CommandTargets, APasteReachesTheHeldFolderOrDoesNothingAndSaysSo)
{
    struct Case {
        const char* what;
        int clip;            // the file menu's entry that puts src.txt on the clipboard: 1 Cut, 2 Copy
        std::string change;  // run by the host in the case's folder while the menu of dest is open
        std::wstring shown;  // a row that shows the change is listed (or, with '-', gone)
        int paste;           // the folder menu's entry: 6 Paste, 7 Paste Shortcut
        const wchar_t* box;  // in the box that is shown; null: nothing is said
        const char* after;   // the case's folder afterwards, as find lists it
    };
    const Case cases[] = {
        {"Paste into the held folder, another row renamed", 2, "mv other.txt other2.txt", L"other2.txt", 6, nullptr,
         ".\n./dest\n./dest/src.txt\n./other2.txt\n./src.txt\n"},
        {"Paste into the held folder, renamed", 2, "mv dest dest2", L"dest2", 6, nullptr,
         ".\n./dest2\n./dest2/src.txt\n./other.txt\n./src.txt\n"},
        {"Paste into a folder removed", 2, "rmdir dest", L"-dest", 6, L"dest", ".\n./other.txt\n./src.txt\n"},
        {"Paste Shortcut into a folder removed", 2, "rmdir dest", L"-dest", 7, L"dest",
         ".\n./other.txt\n./src.txt\n"},
        {"Paste of a cut file, renamed", 1, "mv src.txt moved.txt", L"moved.txt", 6, L"src.txt",
         ".\n./dest\n./moved.txt\n./other.txt\n"},
        {"Paste Shortcut of a copied file, renamed", 2, "mv src.txt moved.txt", L"moved.txt", 7, L"src.txt",
         ".\n./dest\n./moved.txt\n./other.txt\n"},
    };
    StartInWork();
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = "paste" + std::to_string(++round);
        ASSERT_TRUE(InWork(folder, "printf s > src.txt && printf o > other.txt && mkdir dest"));
        ASSERT_TRUE(Go(Work(Wide(folder)), L"src.txt"));
        PickByKeys(HoldMenu(L"src.txt"), c.clip);
        PumpMessagesFor(300);
        const HWND popup = HoldMenu(L"dest");
        ASSERT_TRUE(popup != nullptr);
        ASSERT_TRUE(InWork(folder, c.change));
        const bool gone = c.shown[0] == L'-';
        const std::wstring row = gone ? c.shown.substr(1) : c.shown;
        ASSERT_TRUE(WaitUntil([&] { return (RowOf(row) >= 0) != gone; })) << "served while the menu is open: " << Listed();
        ASSERT_TRUE(IsWindowVisible(popup)) << "the menu is still open";
        PickByKeys(popup, c.paste);
        if (c.box) {
            EXPECT_TRUE(Says(c.box)) << "the program says why";
        }
        const std::string list = "cd " + ShellQuote(HostDeviceRoot() + "/Temp/targets/" + folder) + " && find . | sort";
        std::string listed;
        EXPECT_TRUE(WaitUntil([&] {
            listed.clear();
            RunHostCommand(list, &listed);
            return listed == c.after || !BoxTexts().empty();
        })) << listed;
        PumpMessagesFor(500);
        SyncWithProgram();
        EXPECT_EQ(L"", BoxTexts()) << "nothing else is said";
        EXPECT_EQ(c.after, listed);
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
    const HWND picker = OpenExtractTo(L"b.txt");
    ASSERT_TRUE(picker != nullptr);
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

// The tree's archive menus while another program replaces the archive (a new one renamed over it) or
// rewrites it in place, while the menu or Extract To's folder picker is open: each command reads the archive
// as it is when it runs and finds a held entry there by its path, or says the entry is gone. What is
// extracted is what Info-ZIP's unzip reads from the archive then.
TEST_F(CommandTargets, TheTreesArchiveMenusActOnTheArchiveAsItIsWhenTheyRun)
{
    struct Case {
        const char* what;
        std::vector<std::wstring> held;      // labels below the case's folder node
        int steps;                           // the menu entry, by the keys
        bool picker;                         // the change comes under the folder picker, else under the menu
        bool dropsHeld;                      // the new archive lacks b.txt
        bool inPlace;                        // rewritten in place, else replaced
        std::vector<std::string> extracted;  // into the case's folder
        const wchar_t* box;                  // in the box that is shown, or null for none
    };
    const std::vector<std::string> all = {"0.txt", "b.txt", "c/c.txt"};
    const Case cases[] = {
        {"Extract To on the archive, replaced", {L"pack.zip"}, 2, true, false, false, all, nullptr},
        {"Extract To on the archive, rewritten", {L"pack.zip"}, 2, true, false, true, all, nullptr},
        {"Extract To on an entry the new archive keeps", {L"pack.zip", L"b.txt"}, 2, true, false, false, {"b.txt"},
         nullptr},
        {"Extract To on an entry the new archive lacks", {L"pack.zip", L"b.txt"}, 2, true, true, false, {}, L"b.txt"},
        {"Extract Here on the archive, replaced", {L"pack.zip"}, 1, false, false, false, all, nullptr},
        {"Extract on an entry, rewritten", {L"pack.zip", L"b.txt"}, 1, false, false, true, {"b.txt"}, nullptr},
        {"Extract on an entry the new archive lacks", {L"pack.zip", L"b.txt"}, 1, false, true, false, {}, L"b.txt"},
        {"Check Archive, replaced", {L"pack.zip"}, 3, false, false, false, {}, L"No errors"},
    };
    const int count = (int)(sizeof(cases) / sizeof(cases[0]));
    // Each case's old archive in its folder and its new one made beforehand, so the change is one step.
    for (int i = 1; i <= count; ++i) {
        const std::string folder = "arch/case" + std::to_string(i);
        const std::string next = "../../staging/case" + std::to_string(i) + ".zip";
        const bool drops = cases[i - 1].dropsHeld;
        ASSERT_TRUE(InWork(folder, std::string("printf a > a.txt && printf bee > b.txt && zip -q -m pack.zip a.txt "
                                               "b.txt && mkdir -p new/c ../../staging && cd new && printf zero > 0.txt "
                                               "&& printf c > c/c.txt && ") +
                                       (drops ? "" : "printf 'new bee' > b.txt && ") + "zip -q -r ../" + next +
                                       " . && cd .. && rm -r new"));
        ASSERT_EQ(drops ? "(not in " + next.substr(6) + ")" : "new bee", Unzipped(next.substr(6), "b.txt"));
    }
    StartInWork();
    for (int i = 1; i <= count; ++i) {
        const Case& c = cases[i - 1];
        SCOPED_TRACE(c.what);
        const std::string folder = "arch/case" + std::to_string(i);
        std::vector<std::wstring> labels = {L"arch", L"case" + std::to_wstring(i)};
        labels.insert(labels.end(), c.held.begin(), c.held.end());
        const HTREEITEM held = TreeNode(labels);
        ASSERT_TRUE(held != nullptr) << "the tree shows the node";
        const HWND popup = HoldTreeMenu(held);
        ASSERT_TRUE(popup != nullptr);
        const std::string next = "../../staging/case" + std::to_string(i) + ".zip";
        const std::string change = c.inPlace ? "cat " + next + " > pack.zip" : "mv " + next + " pack.zip";
        HWND picker = nullptr;
        if (c.picker) {
            PickByKeys(popup, c.steps);
            ASSERT_TRUE(WaitUntil([&] { return (picker = FindWindowW(L"#32770", L"Select folder")) != nullptr; }))
                << "the folder picker opens";
        }
        ASSERT_TRUE(InWork(folder, change));
        // The program serves the change meanwhile: the list, which follows the tree, shows the new archive.
        WaitUntil([&] { return RowOf(L"0.txt") >= 0 || RowOf(L"c") >= 0; }, 5000);
        PumpMessagesFor(1000);
        ASSERT_TRUE(Running());
        // The picker opens in the archive's folder, where OK extracts.
        if (picker) PostMessageW(GetDlgItem(picker, kPickerOk), BM_CLICK, 0, 0);
        else PickByKeys(popup, c.steps);
        const std::wstring out = Work(L"arch\\case" + std::to_wstring(i));
        EXPECT_TRUE(WaitUntil([&] {
            if (!Running()) return true;
            for (const std::string& name : c.extracted)
                if (!Exists(out + L"\\" + Wide(name))) return false;
            return !c.box || BoxTexts().find(c.box) != std::wstring::npos;
        })) << "done; the box shows " << testing::PrintToString(BoxTexts());
        ASSERT_TRUE(Running()) << "the program goes on";
        PumpMessagesFor(500);
        SyncWithProgram();
        if (c.box) EXPECT_TRUE(AnswerMessageBox(L"Close", 2000)) << "a box says " << testing::PrintToString(c.box);
        else EXPECT_EQ(L"", BoxTexts()) << "nothing is said";
        for (const std::string name : {"0.txt", "a.txt", "b.txt", "c/c.txt"}) {
            std::wstring path = out + L"\\" + Wide(name);
            std::replace(path.begin(), path.end(), L'/', L'\\');
            const bool expected = std::find(c.extracted.begin(), c.extracted.end(), name) != c.extracted.end();
            EXPECT_EQ(expected ? Unzipped(folder + "/pack.zip", name) : "(missing)", Read(path)) << name;
        }
    }
    EXPECT_EQ(0, Exit());
}

// A folder's extraction from the tree asks whether to replace a file that is there; while the question is
// open another program replaces the archive or rewrites it in place. Yes goes on with the archive the
// extraction opened: every file written holds its entry as unzip reads it from that archive, and a file
// whose entry cannot be read whole any more is kept as it was.
TEST_F(CommandTargets, AReplaceQuestionInAFolderExtractionKeepsToTheArchiveItOpened)
{
    struct Case {
        const char* what;
        bool inPlace;
    };
    const Case cases[] = {{"replaced", false}, {"rewritten in place", true}};
    const int count = (int)(sizeof(cases) / sizeof(cases[0]));
    for (int i = 1; i <= count; ++i) {
        const std::string folder = "arch/ask" + std::to_string(i), staged = "../../staging/ask" + std::to_string(i);
        // Entries larger than the reader's window of the file, so the later ones are read from the disk again.
        const std::string random = "head -c 150000 /dev/urandom > docs/1.txt && head -c 150000 /dev/urandom > "
                                   "docs/2.txt && head -c 150000 /dev/urandom > docs/3.txt && ";
        ASSERT_TRUE(InWork(folder, "mkdir -p new/docs ../../staging && cd new && " + random +
                                   "zip -q -r ../pack.zip docs && cp ../pack.zip ../" + staged + "-old.zip && " + random +
                                   "zip -q -r ../" + staged + ".zip docs && cd .. && rm -r new && mkdir docs && "
                                   "printf mine > docs/2.txt"));
    }
    StartInWork();
    for (int i = 1; i <= count; ++i) {
        const Case& c = cases[i - 1];
        SCOPED_TRACE(c.what);
        const std::string folder = "arch/ask" + std::to_string(i), staged = "../../staging/ask" + std::to_string(i);
        const HTREEITEM docs = TreeNode({L"arch", L"ask" + std::to_wstring(i), L"pack.zip", L"docs"});
        ASSERT_TRUE(docs != nullptr) << "the tree shows the archive's folder";
        // Extract is the entry menu's first entry; it extracts next to the archive.
        PickByKeys(HoldTreeMenu(docs), 1);
        ASSERT_TRUE(WaitUntil([&] { return BoxTexts().find(L"2.txt") != std::wstring::npos; }))
            << "the replace question comes: " << testing::PrintToString(BoxTexts());
        ASSERT_TRUE(InWork(folder, c.inPlace ? "cat " + staged + ".zip > pack.zip" : "mv " + staged + ".zip pack.zip"));
        PumpMessagesFor(1500);
        ASSERT_TRUE(Running());
        ASSERT_TRUE(AnswerMessageBox(L"Yes", 2000)) << testing::PrintToString(BoxTexts());
        PumpMessagesFor(1500);
        SyncWithProgram();
        // An entry that cannot be read whole any more stops the extraction with a message.
        const std::wstring said = BoxTexts();
        while (AnswerMessageBox(L"Close", 1000)) PumpMessagesFor(300);
        ASSERT_TRUE(Running()) << "the program goes on";
        bool whole = true;
        const std::wstring out = Work(L"arch\\ask" + std::to_wstring(i) + L"\\docs\\");
        for (const char* name : {"1.txt", "2.txt", "3.txt"}) {
            const std::string now = Read(out + Wide(name)),
                              old = Unzipped(staged.substr(6) + "-old.zip", std::string("docs/") + name);
            const std::string before = name == std::string("2.txt") ? "mine" : "(missing)";
            whole = whole && now == old;
            EXPECT_TRUE(now == old || (c.inPlace && now == before)) << name << ": " << now.size() << " bytes";
        }
        EXPECT_TRUE(whole || !said.empty()) << "a message says the extraction stopped";
    }
    EXPECT_EQ(0, Exit());
}

// The tree's archive menu is open while another program removes the archive, renames it, puts a folder of
// its name in its place or overwrites it with bytes that are no archive. Extract Here and Check Archive then
// say that the archive cannot be read (they did nothing without a word); nothing is extracted.
TEST_F(CommandTargets, TheTreesArchiveMenuOnAnArchiveThatWentSaysSo)
{
    struct Case {
        const char* what;
        int steps;  // Extract Here 1, Check Archive 3
        const char* change;
    };
    const Case cases[] = {
        {"Extract Here, removed", 1, "rm pack.zip"},
        {"Extract Here, renamed", 1, "mv pack.zip other.zip"},
        {"Extract Here, a folder of its name", 1, "rm pack.zip && mkdir pack.zip"},
        {"Check Archive, removed", 3, "rm pack.zip"},
        {"Check Archive, a folder of its name", 3, "rm pack.zip && mkdir pack.zip"},
        {"Check Archive, not an archive any more", 3, "head -c 3000 /dev/urandom > pack.zip"},
    };
    const int count = (int)(sizeof(cases) / sizeof(cases[0]));
    for (int i = 1; i <= count; ++i)
        ASSERT_TRUE(InWork("gone/case" + std::to_string(i),
                           "printf a > a.txt && printf bee > b.txt && zip -q -m pack.zip a.txt b.txt"));
    StartInWork();
    for (int i = 1; i <= count; ++i) {
        const Case& c = cases[i - 1];
        SCOPED_TRACE(c.what);
        const std::string folder = "gone/case" + std::to_string(i);
        const HTREEITEM held = TreeNode({L"gone", L"case" + std::to_wstring(i), L"pack.zip"});
        ASSERT_TRUE(held != nullptr) << "the tree shows the archive";
        const HWND popup = HoldTreeMenu(held);
        ASSERT_TRUE(popup != nullptr);
        ASSERT_TRUE(InWork(folder, c.change));
        PumpMessagesFor(1500);
        ASSERT_TRUE(Running());
        ASSERT_TRUE(IsWindowVisible(popup)) << "the menu is still open";
        PickByKeys(popup, c.steps);
        const HWND box = WaitForMessageBox(8000);
        EXPECT_TRUE(box != nullptr) << "a box says the archive cannot be read";
        if (box && !AnswerMessageBox(L"Close", 2000)) AnswerMessageBox(L"OK", 2000);
        ASSERT_TRUE(Running()) << "the program goes on";
        SyncWithProgram();
        const std::wstring out = Work(L"gone\\case" + std::to_wstring(i));
        EXPECT_FALSE(Exists(out + L"\\a.txt")) << "nothing extracted";
        EXPECT_FALSE(Exists(out + L"\\b.txt")) << "nothing extracted";
        EXPECT_EQ(L"", BoxTexts()) << "no box left open";
    }
    EXPECT_EQ(0, Exit());
}

// Another program empties an archive and writes it anew a moment later while the user picks a command on it
// or on one of its entries: the command waits for the write and acts on the archive as written, without a
// word. The tree's menus and the list's rows alike.
TEST_F(CommandTargets, ArchiveCommandsWaitForAnArchiveBeingWritten)
{
    struct Case {
        const char* what;
        std::vector<std::wstring> held;  // tree labels below the case's folder node; empty: the list's row b.txt
        int steps;                       // the menu entry, by the keys
        bool picker;                     // the write starts under the folder picker, else as the command is picked
        std::vector<std::string> extracted;
        const wchar_t* box;
    };
    const Case cases[] = {
        {"tree: Extract on an entry", {L"pack.zip", L"b.txt"}, 1, false, {"b.txt"}, nullptr},
        {"tree: Extract To on an entry", {L"pack.zip", L"b.txt"}, 2, true, {"b.txt"}, nullptr},
        {"tree: Extract Here on the archive", {L"pack.zip"}, 1, false, {"b.txt", "c/c.txt"}, nullptr},
        {"tree: Extract To on the archive", {L"pack.zip"}, 2, true, {"b.txt", "c/c.txt"}, nullptr},
        {"tree: Check Archive", {L"pack.zip"}, 3, false, {}, L"No errors"},
        {"list: Extract Here on a row", {}, 1, false, {"b.txt"}, nullptr},
        {"list: Extract To on a row", {}, 2, true, {"b.txt"}, nullptr},
    };
    const int count = (int)(sizeof(cases) / sizeof(cases[0]));
    for (int i = 1; i <= count; ++i)
        ASSERT_TRUE(InWork("arch/case" + std::to_string(i),
                           "printf a > a.txt && printf bee > b.txt && zip -q -m pack.zip a.txt b.txt && mkdir -p new/c "
                           "&& cd new && printf 'new bee' > b.txt && printf c > c/c.txt && zip -q -r ../next.zip . && "
                           "cd .. && rm -r new"));
    StartInWork();
    for (int i = 1; i <= count; ++i) {
        const Case& c = cases[i - 1];
        SCOPED_TRACE(c.what);
        const std::string folder = "arch/case" + std::to_string(i);
        const std::wstring out = Work(L"arch\\case" + std::to_wstring(i));
        HWND popup = nullptr;
        if (c.held.empty()) {
            ASSERT_TRUE(Go(out + L"\\pack.zip", L"b.txt"));
            ASSERT_TRUE(ActivateList(List()));
            popup = HoldMenu(L"b.txt");
        } else {
            std::vector<std::wstring> labels = {L"arch", L"case" + std::to_wstring(i)};
            labels.insert(labels.end(), c.held.begin(), c.held.end());
            const HTREEITEM held = TreeNode(labels);
            ASSERT_TRUE(held != nullptr) << "the tree shows the node";
            popup = HoldTreeMenu(held);
        }
        ASSERT_TRUE(popup != nullptr);
        // Emptied now, written whole 1 s later, in the background.
        const std::string write = ": > pack.zip && (sleep 1 && cat next.zip > pack.zip) >/dev/null 2>&1 &";
        HWND picker = nullptr;
        if (c.picker) {
            PickByKeys(popup, c.steps);
            ASSERT_TRUE(WaitUntil([&] { return (picker = FindWindowW(L"#32770", L"Select folder")) != nullptr; }))
                << "the folder picker opens";
            ASSERT_TRUE(InWork(folder, write));
            PumpMessagesFor(150);
            PostMessageW(GetDlgItem(picker, kPickerOk), BM_CLICK, 0, 0);
        } else {
            ASSERT_TRUE(InWork(folder, write));
            PumpMessagesFor(150);
            PickByKeys(popup, c.steps);
        }
        EXPECT_TRUE(WaitUntil(
            [&] {
                if (!Running()) return true;
                if (BoxTexts().find(L"nsupported") != std::wstring::npos) return true;
                for (const std::string& name : c.extracted) {
                    std::wstring path = out + L"\\" + Wide(name);
                    std::replace(path.begin(), path.end(), L'/', L'\\');
                    if (!Exists(path)) return false;
                }
                return !c.box || BoxTexts().find(c.box) != std::wstring::npos;
            },
            10000))
            << "done; the box shows " << testing::PrintToString(BoxTexts());
        ASSERT_TRUE(Running()) << "the program goes on";
        PumpMessagesFor(500);
        SyncWithProgram();
        const std::wstring said = BoxTexts();
        if (c.box) EXPECT_NE(std::wstring::npos, said.find(c.box)) << testing::PrintToString(said);
        else EXPECT_EQ(L"", said) << "nothing is said";
        while (!BoxTexts().empty() && AnswerMessageBox(L"Close", 1000)) {}
        for (const std::string& name : c.extracted) {
            std::wstring path = out + L"\\" + Wide(name);
            std::replace(path.begin(), path.end(), L'/', L'\\');
            EXPECT_EQ(Unzipped(folder + "/next.zip", name), Read(path)) << name;
        }
        // Back to the work folder for the next case's tree walk.
        if (c.held.empty()) {
            ASSERT_TRUE(Go(kWork, L"arch"));
        }
    }
    EXPECT_EQ(0, Exit());
}

// The user selects an archive's node in the tree, or one of its entries, while another program has just
// emptied the archive to write it anew: once written, the list shows its entries, and the tree its nodes.
TEST_F(CommandTargets, AnArchiveSelectedInTheTreeWhileBeingWrittenIsListedOnceWritten)
{
    ASSERT_TRUE(InWork("arch", "printf a > a.txt && printf bee > b.txt && zip -q -m pack.zip a.txt b.txt && mkdir -p "
                               "new/c && cd new && printf 'new bee' > b.txt && printf c > c/c.txt && zip -q -r "
                               "../next.zip . && cd .. && rm -r new"));
    StartInWork();
    for (const bool entry : {false, true}) {
        SCOPED_TRACE(entry ? "an entry selected" : "the archive selected");
        ASSERT_TRUE(InWork("arch", "rm -f pack.zip && mkdir s && cd s && printf a > a.txt && zip -q ../pack.zip a.txt "
                                   "&& cd .. && rm -r s"));
        PumpMessagesFor(1000);
        HTREEITEM archive = TreeNode({L"arch", L"pack.zip"});
        ASSERT_TRUE(archive != nullptr);
        // The tree makes an archive's nodes anew when the archive or one of them is selected.
        SendMessageW(Tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(TreeNode({L"arch"})));
        SendMessageW(Tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(archive));
        EXPECT_TRUE(WaitUntil([&] { return TreeNode({L"arch", L"pack.zip", L"a.txt"}) != nullptr; }, 8000))
            << "the tree shows the archive made anew with its entry";
        SendMessageW(Tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(TreeNode({L"arch"})));
        ASSERT_TRUE(WaitUntil([&] { return RowOf(L"pack.zip") >= 0; })) << Listed();
        const HTREEITEM held = entry ? TreeNode({L"arch", L"pack.zip", L"a.txt"}) : TreeNode({L"arch", L"pack.zip"});
        ASSERT_TRUE(held != nullptr);
        ASSERT_TRUE(InWork("arch", ": > pack.zip && (sleep 1 && cat next.zip > pack.zip) >/dev/null 2>&1 &"));
        PumpMessagesFor(100);
        SendMessageW(Tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(held));
        EXPECT_TRUE(WaitUntil([&] { return RowOf(L"c") >= 0 && RowOf(L"b.txt") >= 0; }, 8000))
            << "the list shows the written archive: " << Listed();
        PumpMessagesFor(500);
        EXPECT_EQ(L"", BoxTexts()) << "nothing is said";
        while (!BoxTexts().empty() && AnswerMessageBox(L"Close", 1000)) {}
        EXPECT_TRUE(TreeNode({L"arch", L"pack.zip", L"c"}) != nullptr) << "the tree shows the written archive's nodes";
    }
    EXPECT_EQ(0, Exit());
}

// The device closes the program (WM_CLOSE to its frame, as Settings > Memory > Stop and the shell on low
// memory do) while one of its dialogs, sheets, pickers, boxes or progress windows is open: the window closes,
// the program ends cleanly and saves its profile whole (the folder it shows is the one remembered). With
// Edit > Settings open the frame was destroyed under the sheet's loop and used after it: a page fault, and
// the profile was not saved.
TEST_F(CommandTargets, TheDeviceClosesTheProgramWhileEachOfItsWindowsIsOpen)
{
    struct Case {
        const char* what;
        std::wstring shown;  // what the list shows, below the case's folder, before the window is opened; an
                             // archive leaves the tree, whose folder is remembered, where it was
        std::function<void()> open;
    };
    auto command = [this](UINT id) {
        return [this, id] { PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(id, 0), 0); };
    };
    auto select = [this](const std::wstring& name) {
        RECT r = {LVIR_LABEL, 0, 0, 0};
        SendWithBuffer(List(), LVM_GETITEMRECT, RowOf(name), &r, sizeof(r));
        StylusTap(List(), r.left + 4, (r.top + r.bottom) / 2);
        EXPECT_TRUE(WaitUntil([&] { return Selected() == std::vector<std::wstring>{name}; }));
    };
    auto selectThen = [this, select](UINT id) {
        return [this, select, id] {
            select(L"a.txt");
            PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        };
    };
    const Case cases[] = {
        {"Edit > Settings", L"", command(kEditSettings)},
        {"the profiles", L"", command(kManageProfiles)},
        {"the About box", L"", command(kHelpAbout)},
        {"the delete question", L"", selectThen(kCommandBarDelete)},
        {"the address bar's box", L"", [this] {
             const HWND bar = GetDlgItem(GetDlgItem(m_frame, kViewId), kAddressBarId);
             SendMessageW(GetDlgItem(bar, kComboId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\\no such folder"));
             PostMessageW(GetDlgItem(bar, kGoId), BM_CLICK, 0, 0);
         }},
        {"Add To Archive", L"", [this] { PickByKeys(HoldMenu(L"a.txt"), -4); }},
        {"the folder picker of Extract To", L"\\pack.zip", [this] { OpenExtractTo(L"a.txt"); }},
        {"File Properties", L"", [this] { PickByKeys(HoldMenu(L"a.txt"), -1); }},
        {"the shred question", L"", [this] { PickByKeys(HoldMenu(L"a.txt"), 4); }},
        {"Encrypt's password", L"", [this] {
             const HWND popup = HoldMenu(L"a.txt");
             PickByKeys(popup, -5);
             PumpMessagesFor(300);
             PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 1);
         }},
        {"the progress window of a copy", L"", [this, select] {
             select(L"big.bin");
             PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(kCommandBarCopy, 0), 0);
             PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(kCommandBarPaste, 0), 0);
         }},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = "close" + std::to_string(++round);
        const std::wstring path = Work(Wide(folder));
        ASSERT_TRUE(InWork(folder, "printf a > a.txt && zip -q pack.zip a.txt && truncate -s 200M big.bin"));
        StartInWork();
        ASSERT_TRUE(Go(path + c.shown, L"a.txt"));
        PumpMessagesFor(500);
        c.open();
        EXPECT_TRUE(WaitUntil([&] {
            const HWND window = Active();
            wchar_t name[16] = L"";
            return window && window != m_frame && IsWindowVisible(window) && GetClassNameW(window, name, 16) &&
                   !wcscmp(name, L"#32770");
        })) << "the window opens";
        EXPECT_EQ(0, ExitBy(WM_CLOSE, 0)) << "the program ends cleanly";
        CString remembered;
        ReadRegString(remembered, kProfileKey, L"MainTreeACacheStr1", HKEY_LOCAL_MACHINE);
        if (c.shown.empty()) {
            EXPECT_EQ(0u, std::wstring(remembered.GetString()).find(path))
                << "the profile is saved: " << testing::PrintToString(std::wstring(remembered.GetString()));
        }
        std::string listed;
        RunHostCommand("cd " + ShellQuote(HostDeviceRoot() + "/Temp/targets/" + folder) + " && find . | sort", &listed);
        EXPECT_EQ(".\n./a.txt\n./big.bin\n./pack.zip\n", listed) << "nothing half made is left";
        DeleteTree(path);
    }
}

// A question is up (Delete asks first) and the user presses a key of the menu bar: the question keeps the keys,
// so Escape then answers it. What a user sees: the frame's menu opens over the question, Escape only closes that
// menu, and the frame's commands can be picked while the question waits.
TEST_F(CommandTargets, MenuBarKeysDoNotReachTheFrameUnderAQuestion)
{
    struct Case {
        const char* what;
        std::initializer_list<UINT> keys;
    };
    const Case cases[] = {{"Escape alone", {}},
                          {"F1, the left soft key", {VK_F1}},
                          {"F2, the right soft key", {VK_F2}},
                          {"F10", {VK_F10}},
                          {"Alt alone", {VK_MENU}}};
    ASSERT_TRUE(InWork("", "printf kept > q.txt"));
    StartInWork();
    ASSERT_TRUE(WaitUntil([&] { return RowOf(L"q.txt") >= 0; })) << Listed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SendMessageW(List(), LVM_ENSUREVISIBLE, RowOf(L"q.txt"), FALSE);
        LVITEMW state = {};
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendWithBuffer(List(), LVM_SETITEMSTATE, RowOf(L"q.txt"), &state, sizeof(state));
        PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(kCommandBarDelete, 0), 0);
        HWND box = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return !BoxTexts().empty() && (box = Active()) != nullptr; })) << "Delete asks";
        SetForegroundWindow(box);
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == box; }));
        if (c.keys.size()) TypeChord(c.keys);
        TypeKey(VK_ESCAPE);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); })) << "Escape answered the question";
        for (HWND popup = FindWindowW(L"#32768", nullptr); popup && IsWindowVisible(popup);
             popup = FindWindowW(L"#32768", nullptr)) {
            TypeKey(VK_ESCAPE);
            PumpMessagesFor(300);
        }
        if (IsWindow(box)) AnswerMessageBox(L"No", kPatientMs);
        ASSERT_TRUE(WaitUntil([&] { return Active() == m_frame; }));
        EXPECT_EQ("kept", Read(Work(L"q.txt")));
    }
    EXPECT_EQ(0, Exit());
}
