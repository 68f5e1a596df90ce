// The real Ferrovane.exe while another program changes a big folder for seconds: the user's own rename, new
// folder and navigation during those changes end as the user asked.
#include "explorer/app/tests/ListAProgramTest.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/Printers.h"
#include "platform/testing/TestDevice.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

const wchar_t* const kProfileKey = FerrovaneProgramTest::kFerrovaneProfile;
const wchar_t kWork[] = L"\\Temp\\storm";
constexpr UINT kNewFolderCommand = 33002, kToolBarId = 0xE801;

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class PanesInAStorm : public ListAProgramTest {
protected:
    void SetUp() override
    {
        FerrovaneProgramTest::SetUp();
        WriteRegDword(0, kProfileKey, L"UseRecycleBin", HKEY_LOCAL_MACHINE);
        WriteRegDword(1, kProfileKey, L"DoubleClickActivation", HKEY_LOCAL_MACHINE);
        WriteRegDword(1, kProfileKey, L"MainViewAddressbar", HKEY_LOCAL_MACHINE);
        DeleteTree(kWork);
        CreateDirectoryW(kWork, nullptr);
        m_host = HostDeviceRoot() + "/Temp/storm";
    }
    void TearDown() override
    {
        RunHostCommand("touch " + ShellQuote(m_host + "/big/stop") + " 2>/dev/null; sleep 1");
        FerrovaneProgramTest::TearDown();
        DeleteTree(kWork);
    }
    static std::wstring Work(const std::wstring& name) { return std::wstring(kWork) + L"\\" + name; }
    HWND EditBox(HWND pane = nullptr) const { return FindWindowExW(pane ? pane : List(), nullptr, L"Edit", nullptr); }
    // The longest time within `ms` during which the pane had no edit box open.
    DWORD LongestWithoutEdit(HWND pane, DWORD ms) const
    {
        const DWORD start = GetTickCount();
        DWORD missingSince = 0, longest = 0;
        while (GetTickCount() - start < ms) {
            PumpMessagesFor(50);
            if (EditBox(pane)) missingSince = 0;
            else if (!missingSince) missingSince = GetTickCount();
            else longest = std::max<DWORD>(longest, GetTickCount() - missingSince);
        }
        return longest;
    }
    // The pane's open edit given a name, then Return, as the user types over the whole name: the box may be
    // opened again on its item's new row at any moment, so the name goes into the box that is open and Return
    // to the focus, as a typed key goes.
    void EnterName(HWND pane, const wchar_t* name) const
    {
        ASSERT_TRUE(WaitUntil([&] {
            HWND edit = EditBox(pane);
            if (edit && WindowText(edit) != name) SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name));
            return edit && WindowText(edit) == name;
        }, 20000)) << "the open edit holds " << testing::PrintToString(std::wstring(name));
        TypeKey(VK_RETURN);
    }
    // The keys of a name (capitals), typed a key at a time as a user types, then Return.
    static void TypeName(const wchar_t* keys)
    {
        for (; *keys; ++keys) {
            TypeKey(*keys);
            PumpMessagesFor(250);
        }
        TypeKey(VK_RETURN);
    }
    // "big" with `files` files, listed by list A at start.
    void StartInBig(int files)
    {
        ASSERT_EQ(0, RunHostCommand("mkdir -p " + ShellQuote(m_host + "/big") + " && cd " + ShellQuote(m_host + "/big") +
                                    " && touch zzz.txt $(seq -f f%g.txt 10000 " + std::to_string(9999 + files) + ")"));
        // Started in the work folder, whose free space below the rows makes list A the active pane.
        RememberFolder(kWork);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(OpenInList(List(), Work(L"big"), files + 2));
    }
    // Another program adds and removes files in "big" for about `seconds`, in batches of 200 every 0.2 s,
    // removing `removed` of the batch before (the folder grows by 100 a batch at the default); the host shell
    // returns at once.
    void StartStorm(int seconds, int removed = 100)
    {
        const int batches = seconds * 5;
        const std::string script = "cd " + ShellQuote(m_host + "/big") + " && rm -f stop; for i in $(seq 1 " +
                                   std::to_string(batches) +
                                   "); do [ -e stop ] && break; touch $(seq -f s$i-%g.txt 1 200); "
                                   "rm -f $(seq -f s$((i-1))-%g.txt 1 " + std::to_string(removed) +
                                   "); sleep 0.2; done; touch storm.done";
        ASSERT_EQ(0, RunHostCommand("(" + script + ") >/dev/null 2>&1 &"));
    }
    void WaitForStormEnd()
    {
        ASSERT_TRUE(WaitUntil([&] { return Exists(Work(L"big\\storm.done")); }, 120000));
    }
    void StopStorm()
    {
        RunHostCommand("touch " + ShellQuote(m_host + "/big/stop"));
        ASSERT_NO_FATAL_FAILURE(WaitForStormEnd());
        RunHostCommand("rm -f " + ShellQuote(m_host + "/big/stop") + " " + ShellQuote(m_host + "/big/storm.done"));
    }
    // The number of entries on disk in "big" (files, no "." or "..").
    int OnDisk(const std::wstring& folder) const
    {
        std::string out;
        RunHostCommand("ls -A " + ShellQuote(m_host + "/" + std::string(folder.begin(), folder.end())) + " | wc -l",
                       &out);
        return std::stoi(out);
    }
    void EditDuringAStorm(bool newFolder, const wchar_t* to);
    std::wstring OpenRenameInView();
    // The tree (showing files) made the active pane with "big" selected, as a tap on the node's image does.
    HTREEITEM ActivateTreeOnBig()
    {
        const auto node = (HTREEITEM)SendMessageW(Tree(), TVM_GETNEXTITEM, TVGN_CARET, 0);
        EXPECT_EQ(L"big", NodeText(Tree(), node));
        RECT r = {};
        *reinterpret_cast<HTREEITEM*>(&r) = node;
        EXPECT_TRUE(SendWithBuffer(Tree(), TVM_GETITEMRECT, TRUE, &r, sizeof(r))) << "the node is shown";
        // On its image: a tap on the selected node's label would start editing it.
        POINT at = {r.left - 8, (r.top + r.bottom) / 2};
        StylusTap(Tree(), at.x, at.y);
        ClientToScreen(Tree(), &at);
        auto className = [](HWND w) {
            wchar_t name[64] = L"(none)";
            if (w) GetClassNameW(w, name, 64);
            return testing::PrintToString(std::wstring(name));
        };
        EXPECT_TRUE(WaitUntil([&] { return ProgramFocus() == Tree(); }))
            << "the tap made the tree the active pane; focus " << className(ProgramFocus()) << ", under the tap "
            << className(WindowFromPoint(at)) << ", menu " << (FindWindowW(L"#32768", nullptr) != nullptr);
        return node;
    }
    // The first child of the node whose name starts with `prefix`; null when none.
    HTREEITEM ChildNode(HTREEITEM node, const std::wstring& prefix) const
    {
        auto child = (HTREEITEM)SendMessageW(Tree(), TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)node);
        while (child && NodeText(Tree(), child).compare(0, prefix.size(), prefix) != 0)
            child = (HTREEITEM)SendMessageW(Tree(), TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)child);
        return child;
    }
    std::string m_host;
};

} // namespace

// The user renames the selected first file row, first in a quiet folder (zzz.txt to yyy.txt), then twice
// during a storm each (the fault depends on timing): afterwards the renamed row is still selected and focused.
// A listing read before the rename and handed over after it took the row away, and its marks with it.
TEST_F(PanesInAStorm, AFileRenamedByTheUserDuringAStormStaysSelected)
{
    ASSERT_NO_FATAL_FAILURE(StartInBig(4000));
    const struct {
        const wchar_t *from, *to;
        bool storm;
    } cases[] = {{L"zzz.txt", L"yyy.txt", false},
                 {L"yyy.txt", L"xxx.txt", true},
                 {L"xxx.txt", L"www.txt", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.storm ? "during a storm: " : "quiet: ") << testing::PrintToString(c.to));
        DeleteFileW(Work(L"big\\storm.done").c_str());
        if (c.storm) {
            ASSERT_NO_FATAL_FAILURE(StartStorm(10));
            PumpMessagesFor(1500);
        }
        // The file is the first file row (names sort from the greatest).
        const int row = 1;
        ASSERT_EQ(c.from, Text(row)) << ListedRows(List());
        LVITEMW item = {};
        item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendWithBuffer(List(), LVM_SETITEMSTATE, row, &item, sizeof(item));
        SendMessageW(List(), LVM_EDITLABELW, row, 0);
        ASSERT_TRUE(WaitUntil([&] { return EditBox() != nullptr; }, 20000)) << "the label edit opens";
        ASSERT_NO_FATAL_FAILURE(EnterName(List(), c.to));
        ASSERT_TRUE(WaitUntil([&] { return Exists(Work(std::wstring(L"big\\") + c.to)); }, 20000)) << "renamed on disk";
        if (c.storm) {
            ASSERT_NO_FATAL_FAILURE(WaitForStormEnd());
        }
        ASSERT_TRUE(WaitUntil([&] { return Rows() == OnDisk(L"big") + 1; }, 60000))
            << Rows() << " rows, " << OnDisk(L"big") << " on disk";
        PumpMessagesFor(1500);
        EXPECT_EQ(std::vector<std::wstring>{c.to}, Marked(LVNI_SELECTED));
        EXPECT_EQ(std::vector<std::wstring>{c.to}, Marked(LVNI_FOCUSED));
        EXPECT_GE(RowOf(c.to), 0);
        EXPECT_EQ(-1, RowOf(c.from));
    }
    EXPECT_EQ(0, Exit());
}

// A label edit opened during the storm, on a file in view among the big folder's own files (Rename in place)
// or on a folder the program makes (New Folder): it stays open while rows come and go (it may be opened again
// on its item's new row), and the name the user types over a few seconds names that item. The list's
// restoring of the rows in view after each new reading scrolled, and a scroll ends the control's edit.
void PanesInAStorm::EditDuringAStorm(bool newFolder, const wchar_t* to)
{
    ASSERT_NO_FATAL_FAILURE(StartInBig(4000));
    // The user has scrolled down among the big folder's own files, which the storm's files sort above.
    SendMessageW(List(), LVM_ENSUREVISIBLE, 2000, FALSE);
    ASSERT_NO_FATAL_FAILURE(StartStorm(10));
    PumpMessagesFor(1500);
    if (newFolder) PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(kNewFolderCommand, 0), 0);
    else SendMessageW(List(), LVM_EDITLABELW, SendMessageW(List(), LVM_GETTOPINDEX, 0, 0) + 2, 0);
    // The box may be opened again on its item's new row between a look and the next: its text is read from the
    // box that is open.
    std::wstring from;
    ASSERT_TRUE(WaitUntil([&] {
        HWND edit = EditBox();
        from = edit ? WindowText(edit) : L"";
        return !from.empty();
    }, 20000)) << "the name opens for editing";
    ASSERT_EQ(newFolder ? L"New Folder" : L"f", from.substr(0, newFolder ? 10 : 1)) << testing::PrintToString(from);
    // The user takes a few seconds to start typing, and types a key at a time.
    const DWORD longest = LongestWithoutEdit(List(), 4000);
    EXPECT_LT(longest, 1000u) << "the edit was gone for " << longest << " ms; the row: " << RowOf(from);
    TypeName(to);
    ASSERT_NO_FATAL_FAILURE(WaitForStormEnd());
    const std::wstring renamed = Work(std::wstring(L"big\\") + to);
    EXPECT_TRUE(WaitUntil([&] { return Exists(renamed); }, 10000)) << "the typed name named the item";
    EXPECT_FALSE(Exists(Work(L"big\\" + from)));
    EXPECT_EQ(newFolder, (GetFileAttributesW(renamed.c_str()) & FILE_ATTRIBUTE_DIRECTORY) != 0);
    EXPECT_TRUE(WaitUntil([&] { return Rows() == OnDisk(L"big") + 1; }, 60000))
        << Rows() << " rows, " << OnDisk(L"big") << " on disk";
    EXPECT_TRUE(EditBox() == nullptr);
    EXPECT_EQ(0, Exit());
}

TEST_F(PanesInAStorm, NewFoldersNameEditStaysOpenDuringAStorm)
{
    EditDuringAStorm(true, L"TYPED");
}

TEST_F(PanesInAStorm, ARenameInPlaceStaysOpenOnItsFileDuringAStorm)
{
    EditDuringAStorm(false, L"RENAMED");
}

// New Folder in the tree, which shows files, during the storm: the tree compares the folder's children with
// each listing handed over; the new folder's node keeps its edit, and the name entered names that folder.
TEST_F(PanesInAStorm, TheTreesNewFolderEditStaysOpenDuringAStorm)
{
    WriteRegDword(1, kProfileKey, L"MainTreeShowFiles", HKEY_LOCAL_MACHINE);
    ASSERT_NO_FATAL_FAILURE(StartInBig(4000));
    ASSERT_NO_FATAL_FAILURE(ActivateTreeOnBig());
    ASSERT_NO_FATAL_FAILURE(StartStorm(10));
    PumpMessagesFor(1500);
    PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(kNewFolderCommand, 0), 0);
    HWND edit = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (edit = EditBox(Tree())) != nullptr; }, 20000)) << "the name opens for editing";
    ASSERT_EQ(L"New Folder", WindowText(edit));
    const DWORD longest = LongestWithoutEdit(Tree(), 4000);
    EXPECT_LT(longest, 1000u) << "the edit was gone for " << longest << " ms";
    edit = EditBox(Tree());
    ASSERT_TRUE(edit != nullptr) << "the edit is open when the user ends it";
    ASSERT_NO_FATAL_FAILURE(EnterName(Tree(), L"top"));
    ASSERT_NO_FATAL_FAILURE(WaitForStormEnd());
    EXPECT_TRUE(WaitUntil([&] { return Exists(Work(L"big\\top")); }, 10000)) << "the typed name named the folder";
    EXPECT_FALSE(Exists(Work(L"big\\New Folder")));
    EXPECT_TRUE(EditBox(Tree()) == nullptr);
    EXPECT_EQ(0, Exit());
}

// New Folder (a tap on the toolbar's button) and a file node's Rename (its menu, by the menu key) in
// the tree, the name typed at once behind them by a quick typist, quiet and during the storm: every key reaches
// the edit. The handlers of another program's changes served the keys before the command the toolbar had posted
// and while the tree readied its edit: the tree's type-ahead took them (the box kept "New Folder", or the
// rename opened on another file).
TEST_F(PanesInAStorm, TheTreesEditsTakeEveryKeyTypedAtOnce)
{
    WriteRegDword(1, kProfileKey, L"MainTreeShowFiles", HKEY_LOCAL_MACHINE);
    WriteRegDword(1, kProfileKey, L"MainViewToolbar", HKEY_LOCAL_MACHINE);
    ASSERT_NO_FATAL_FAILURE(StartInBig(4000));
    const HTREEITEM big = ActivateTreeOnBig();
    HWND toolbar = GetDlgItem(m_frame, kToolBarId);
    ASSERT_TRUE(toolbar && IsWindowVisible(toolbar));
    const struct {
        const char* what;
        bool storm, rename;
        const wchar_t* keys;
    } cases[] = {{"New Folder, quiet", false, false, L"QNEW"},
                 {"rename, quiet", false, true, L"QREN"},
                 {"New Folder, storm", true, false, L"SNEW"},
                 {"rename, storm", true, true, L"SREN"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.storm) {
            ASSERT_NO_FATAL_FAILURE(StartStorm(30));
            PumpMessagesFor(1500);
        }
        std::wstring from = L"New Folder";
        if (c.rename) {
            const HTREEITEM file = ChildNode(big, L"f1");
            ASSERT_TRUE(file != nullptr) << "a file node of the big folder";
            from = NodeText(Tree(), file);
            SendMessageW(Tree(), TVM_SELECTITEM, TVGN_CARET, (LPARAM)file);
            // The menu key opens the node's menu: Cut, Copy, Rename.
            for (UINT key : {VK_APPS, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}) TypeKey(key);
        } else {
            const int button = (int)SendMessageW(toolbar, TB_COMMANDTOINDEX, kNewFolderCommand, 0);
            RECT r = {};
            ASSERT_TRUE(SendWithBuffer(toolbar, TB_GETITEMRECT, button, &r, sizeof(r)));
            StylusTap(toolbar, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        }
        for (const wchar_t* key = c.keys; *key; ++key) {
            TypeKey(*key);
            PumpMessagesFor(40);
        }
        std::wstring text;
        EXPECT_TRUE(WaitUntil([&] {
            HWND edit = EditBox(Tree());
            text = edit ? WindowText(edit) : L"(no edit)";
            return _wcsicmp(text.c_str(), c.keys) == 0;
        }, 20000)) << "the edit holds " << testing::PrintToString(text);
        TypeKey(VK_RETURN);
        EXPECT_TRUE(WaitUntil([&] { return Exists(Work(L"big\\" + std::wstring(c.keys))); }, 20000))
            << "the typed name named " << testing::PrintToString(from);
        EXPECT_FALSE(Exists(Work(L"big\\" + from)));
        if (EditBox(Tree())) TypeKey(VK_ESCAPE);
        EXPECT_TRUE(WaitUntil([&] { return EditBox(Tree()) == nullptr; }, 5000));
        if (c.storm) {
            ASSERT_NO_FATAL_FAILURE(StopStorm());
        }
        SendMessageW(Tree(), TVM_SELECTITEM, TVGN_CARET, (LPARAM)big);
        PumpMessagesFor(500);
    }
    EXPECT_EQ(0, Exit());
}

// While the big folder's reads are pending the user goes to another folder (Go, then Up and Back): the
// list shows the folder gone to, never rows of the big one, and the tree's selection agrees.
TEST_F(PanesInAStorm, GoingElsewhereDuringAStormShowsOnlyThatFolder)
{
    CreateDirectoryW(Work(L"small").c_str(), nullptr);
    for (const wchar_t* name : {L"s1.txt", L"s2.txt"}) {
        HANDLE f = CreateFileW(Work(std::wstring(L"small\\") + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                               nullptr);
        CloseHandle(f);
    }
    ASSERT_NO_FATAL_FAILURE(StartInBig(4000));
    ASSERT_NO_FATAL_FAILURE(StartStorm(10));
    PumpMessagesFor(1200);
    // Go to "small" while the big folder is read.
    const HWND bar = GetDlgItem(GetDlgItem(m_frame, kViewId), 1007);
    SendMessageW(GetDlgItem(bar, 6001), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Work(L"small").c_str()));
    PostMessageW(GetDlgItem(bar, 6002), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 3; }, 30000)) << ListedRows(List());
    // Every 100 ms until the storm ends and a while after, the list shows small only.
    int wrong = 0;
    std::string seen;
    const DWORD start = GetTickCount();
    while (!Exists(Work(L"big\\storm.done")) && GetTickCount() - start < 60000) {
        PumpMessagesFor(100);
        if (Rows() != 3 && wrong++ == 0) seen = ListedRows(List());
    }
    PumpMessagesFor(3000);
    EXPECT_EQ(0, wrong) << "the list left the folder gone to: " << seen;
    EXPECT_EQ(3, Rows()) << ListedRows(List());
    EXPECT_EQ(0, Exit());
}

// The user types a name and Return while the program is busy (its thread held) and another program's change
// waits in its queue before the keys, in the list and in the tree (which shows files): each letter reaches the
// edit before the Return that ends it. Keys served behind a change came without their letters, which the
// program's loop would have delivered first, so the Return ended the edit on the old name.
TEST_F(PanesInAStorm, KeysTypedBehindAnOutsideChangeAllReachTheLabelEdit)
{
    WriteRegDword(1, kProfileKey, L"MainTreeShowFiles", HKEY_LOCAL_MACHINE);
    ASSERT_NO_FATAL_FAILURE(StartInBig(20));
    const struct {
        const char* what;
        bool tree;
        const wchar_t *from, *keys;
    } cases[] = {{"the tree", true, L"f10004.txt", L"CD"}, {"the list", false, L"f10003.txt", L"AB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HWND pane = c.tree ? Tree() : List();
        if (c.tree) {
            const HTREEITEM file = ChildNode(ActivateTreeOnBig(), c.from);
            ASSERT_TRUE(file != nullptr) << "the file's node";
            SendMessageW(Tree(), TVM_SELECTITEM, TVGN_CARET, (LPARAM)file);
            SendMessageW(Tree(), TVM_EDITLABELW, 0, (LPARAM)file);
        } else {
            ASSERT_GE(RowOf(c.from), 0) << ListedRows(List());
            SendMessageW(List(), LVM_EDITLABELW, RowOf(c.from), 0);
        }
        HWND edit = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (edit = EditBox(pane)) != nullptr; })) << "the name opens for editing";
        ASSERT_EQ(c.from, WindowText(edit));
        const std::string made = m_host + "/big/made-" + std::string(c.tree ? "tree" : "list");
        const auto focusText = [&] {
            HWND focus = ProgramFocus();
            wchar_t name[64] = L"";
            if (focus) GetClassNameW(focus, name, 64);
            return testing::PrintToString(std::wstring(name)) + (focus == EditBox(pane) && focus ? " (the edit)" : "");
        };
        const std::string focusBefore = focusText();
        HoldProgram(
            [&] {
                ASSERT_EQ(0, RunHostCommand("touch " + ShellQuote(made)));
                // The watcher's record of it waits in the queue before the keys.
                Sleep(1500);
                for (const wchar_t* key = c.keys; *key; ++key) TypeKey(*key);
                TypeKey(VK_RETURN);
            },
            300);
        const bool renamed = WaitUntil([&] { return Exists(Work(std::wstring(L"big\\") + c.keys)); }, 10000);
        std::string names;
        if (!renamed) RunHostCommand("ls " + ShellQuote(m_host + "/big") + " | grep -v '^f10*[0-9]*[.]txt$'", &names);
        EXPECT_TRUE(renamed) << "the typed name named the file; other names: " << names << "; the focus before the keys: "
                             << focusBefore << ", after: " << focusText();
        EXPECT_FALSE(Exists(Work(std::wstring(L"big\\") + c.from)));
        EXPECT_TRUE(WaitUntil([&] { return EditBox(pane) == nullptr; })) << "the edit ended";
    }
    EXPECT_EQ(0, Exit());
}

// The tree, which shows files, renames a file node during the storm, the name typed a key at a time: every key
// reaches the box before the Return that ends it, and the typed name names that file.
TEST_F(PanesInAStorm, TheTreesRenameOfAFileNodeKeepsEveryKeyDuringAStorm)
{
    WriteRegDword(1, kProfileKey, L"MainTreeShowFiles", HKEY_LOCAL_MACHINE);
    ASSERT_NO_FATAL_FAILURE(StartInBig(4000));
    const HTREEITEM node = ActivateTreeOnBig();
    ASSERT_NO_FATAL_FAILURE(StartStorm(10));
    PumpMessagesFor(1500);
    const HTREEITEM file = ChildNode(node, L"f1");
    ASSERT_TRUE(file != nullptr) << "a file node of the big folder";
    const std::wstring from = NodeText(Tree(), file);
    SendMessageW(Tree(), TVM_SELECTITEM, TVGN_CARET, (LPARAM)file);
    SendMessageW(Tree(), TVM_EDITLABELW, 0, (LPARAM)file);
    HWND edit = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (edit = EditBox(Tree())) != nullptr; }, 20000)) << "the name opens for editing";
    ASSERT_EQ(from, WindowText(edit));
    const DWORD longest = LongestWithoutEdit(Tree(), 3000);
    EXPECT_LT(longest, 1000u) << "the edit was gone for " << longest << " ms";
    TypeName(L"TREED");
    ASSERT_NO_FATAL_FAILURE(WaitForStormEnd());
    // The node shows the whole name: the typed name replaces it, extension and all.
    EXPECT_TRUE(WaitUntil([&] { return Exists(Work(L"big\\TREED")); }, 10000))
        << "the typed name named the file " << testing::PrintToString(from);
    EXPECT_FALSE(Exists(Work(L"big\\" + from)));
    EXPECT_TRUE(EditBox(Tree()) == nullptr);
    EXPECT_EQ(0, Exit());
}

// The user opens the rename of a file in view, then taps the input panel's button and types the name, quiet or
// during the storm: the panel stays up, the edit stays on its file, and the typed name renames that file. The
// edit opened again on its file's new row after each reading put the panel down.
TEST_F(PanesInAStorm, ARenameKeepsItsEditWhenTheInputPanelComesUp)
{
    ASSERT_NO_FATAL_FAILURE(StartInBig(4000));
    SendMessageW(List(), LVM_ENSUREVISIBLE, 2000, FALSE);
    const struct {
        const char* what;
        bool storm;
        const wchar_t *keys, *typed;
        bool lastRow;  // the last row in view, which the panel covers; else the third
    } cases[] = {{"quiet, the third row", false, L"THIRD", L"third", false},
                 {"quiet, the last row", false, L"QUIET", L"quiet", true},
                 {"during a storm, the third row", true, L"PANEL", L"panel", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileW(Work(L"big\\storm.done").c_str());
        if (c.storm) {
            ASSERT_NO_FATAL_FAILURE(StartStorm(10));
            PumpMessagesFor(1500);
        }
        // A file of the generated ones: a row renamed by an earlier case may be in view where the view followed it.
        // The storm may move the rows between the look and the edit: an edit opened on another file is taken back.
        HWND edit = nullptr;
        std::wstring from;
        for (int attempt = 0; attempt < 5 && from.substr(0, 2) != L"f1"; ++attempt) {
            if (edit) SendMessageW(List(), LVM_CANCELEDITLABEL, 0, 0);
            const int step = c.lastRow ? -1 : 1;
            int row = (int)SendMessageW(List(), LVM_GETTOPINDEX, 0, 0) +
                      (c.lastRow ? (int)SendMessageW(List(), LVM_GETCOUNTPERPAGE, 0, 0) - 1 : 2);
            while (row > 0 && row < Rows() - 1 && RowText(List(), row).substr(0, 2) != L"f1") row += step;
            SendMessageW(List(), LVM_EDITLABELW, row, 0);
            ASSERT_TRUE(WaitUntil([&] { return (edit = EditBox()) != nullptr; }, 20000)) << "the name opens for editing";
            from = WindowText(edit);
        }
        ASSERT_EQ(L"f1", from.substr(0, 2)) << testing::PrintToString(from);
        HWND button = FindWindowW(L"MS_SIPBUTTON", nullptr);
        ASSERT_TRUE(button != nullptr) << "the input panel's button";
        RECT b = {};
        GetClientRect(button, &b);
        // The user raises the panel for the name, unless it is up already.
        HWND shown = FindWindowW(L"FvInputPanel", nullptr);
        const bool tapped = !shown || !IsWindowVisible(shown);
        if (tapped) StylusTap(button, b.right / 2, b.bottom / 2);
        SCOPED_TRACE(tapped ? "the panel raised by a tap" : "the panel up before the edit opened");
        HWND panel = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            panel = FindWindowW(L"FvInputPanel", nullptr);
            return panel && IsWindowVisible(panel);
        })) << "the input panel is up";
        const DWORD longest = LongestWithoutEdit(List(), 3000);
        EXPECT_LT(longest, 1000u) << "the edit was gone for " << longest << " ms";
        for (const wchar_t* keys = c.keys; *keys; ++keys) {
            TypeKey(*keys);
            PumpMessagesFor(250);
        }
        EXPECT_TRUE(WaitUntil([&] { return (edit = EditBox()) != nullptr && WindowText(edit) == c.typed; }, 5000))
            << "the box holds what was typed: " << testing::PrintToString(edit ? WindowText(edit) : L"(no box)");
        EXPECT_TRUE(IsWindowVisible(panel)) << "the panel stays up while the name is typed";
        TypeKey(VK_RETURN);
        if (c.storm) {
            ASSERT_NO_FATAL_FAILURE(WaitForStormEnd());
        }
        EXPECT_TRUE(WaitUntil([&] { return Exists(Work(L"big\\" + std::wstring(c.keys))); }, 10000))
            << "the typed name named the file";
        EXPECT_FALSE(Exists(Work(L"big\\" + from)));
    }
    EXPECT_EQ(0, Exit());
}

// Another program renames or removes the item whose label edit is open, in the list and in the tree (which
// shows files): a removed item's edit is given up, so the typed name names nothing; a renamed item's edit,
// where it stays open, renames the item under its new name. The tree kept the edit of a removed node open.
TEST_F(PanesInAStorm, AnItemRenamedOrRemovedByAnotherProgramWhileItsEditIsOpen)
{
    WriteRegDword(1, kProfileKey, L"MainTreeShowFiles", HKEY_LOCAL_MACHINE);
    ASSERT_NO_FATAL_FAILURE(StartInBig(20));
    const struct {
        const char* what;
        bool tree, removed;
        const wchar_t *from, *keys;
    } cases[] = {{"the list, renamed", false, false, L"f10003.txt", L"LMV"},
                 {"the list, removed", false, true, L"f10004.txt", L"LRM"},
                 {"the tree, renamed", true, false, L"f10005.txt", L"TMV"},
                 {"the tree, removed", true, true, L"f10006.txt", L"TRM"}};
    HTREEITEM big = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.tree && !big) big = ActivateTreeOnBig();
        const HWND pane = c.tree ? Tree() : List();
        if (c.tree) {
            const HTREEITEM file = ChildNode(big, c.from);
            ASSERT_TRUE(file != nullptr);
            SendMessageW(Tree(), TVM_SELECTITEM, TVGN_CARET, (LPARAM)file);
            SendMessageW(Tree(), TVM_EDITLABELW, 0, (LPARAM)file);
        } else {
            ASSERT_GE(RowOf(c.from), 0);
            SendMessageW(List(), LVM_EDITLABELW, RowOf(c.from), 0);
        }
        HWND edit = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (edit = EditBox(pane)) != nullptr; })) << "the name opens";
        const std::string fromHost = m_host + "/big/" + std::string(c.from, c.from + wcslen(c.from));
        const std::string moved = m_host + "/big/moved-" + (c.tree ? "t" : "l");
        ASSERT_EQ(0, RunHostCommand(c.removed ? "rm " + ShellQuote(fromHost)
                                              : "mv " + ShellQuote(fromHost) + " " + ShellQuote(moved)));
        PumpMessagesFor(3000);
        if (c.tree) {
            EXPECT_TRUE(ChildNode(big, c.from) == nullptr) << "the node left the tree";
        } else {
            EXPECT_LT(RowOf(c.from), 0) << "the row left the list";
        }
        const bool open = EditBox(pane) != nullptr;
        SCOPED_TRACE(open ? "the edit stayed open" : "the edit was given up");
        if (c.removed) {
            EXPECT_FALSE(open) << "the edit of a removed item is given up";
        }
        if (open) {
            TypeName(c.keys);
            PumpMessagesFor(1500);
            const std::wstring typed = Work(std::wstring(L"big\\") + c.keys);
            if (c.removed) {
                EXPECT_FALSE(Exists(typed)) << "the name typed for a removed item made something";
            } else {
                EXPECT_TRUE(Exists(typed)) << "the name typed in the open box renamed nothing";
                EXPECT_FALSE(Exists(Work(std::wstring(L"big\\moved-") + (c.tree ? L"t" : L"l"))));
            }
        }
        EXPECT_FALSE(Exists(Work(std::wstring(L"big\\") + c.from))) << "the old name came back";
        EXPECT_TRUE(WaitUntil([&] { return EditBox(pane) == nullptr; })) << "the edit ended";
        // Clear incremental-search keys that went to the pane.
        PumpMessagesFor(1000);
    }
    EXPECT_EQ(0, Exit());
}

// Another program renames the file whose edit is open in the list before the user typed anything (its row
// moves); Return on the name as it opened changes nothing: the other program's name stays.
TEST_F(PanesInAStorm, ReturnOnTheNameAsItOpenedKeepsAnotherProgramsRename)
{
    ASSERT_NO_FATAL_FAILURE(StartInBig(20));
    ASSERT_GE(RowOf(L"f10004.txt"), 0) << ListedRows(List());
    SendMessageW(List(), LVM_EDITLABELW, RowOf(L"f10004.txt"), 0);
    ASSERT_TRUE(WaitUntil([&] { return EditBox(List()) != nullptr; })) << "the name opens for editing";
    ASSERT_EQ(0, RunHostCommand("mv " + ShellQuote(m_host + "/big/f10004.txt") + " " + ShellQuote(m_host + "/big/other.txt")));
    ASSERT_TRUE(WaitUntil([&] { return RowOf(L"other.txt") >= 0 && RowOf(L"f10004.txt") < 0; })) << ListedRows(List());
    PumpMessagesFor(500);
    ASSERT_TRUE(EditBox(List()) != nullptr) << "the edit of a renamed file stays open";
    TypeKey(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return EditBox(List()) == nullptr; })) << "Return ended the edit";
    PumpMessagesFor(1000);
    EXPECT_TRUE(Exists(Work(L"big\\other.txt"))) << "the other program's name stays";
    EXPECT_FALSE(Exists(Work(L"big\\f10004.txt"))) << "renamed back to the name the edit opened with";
    EXPECT_EQ(0, Exit());
}

// A rename opened on a generated file in view (one that the storm's files do not push around as they come and
// go); returns the name the edit opened with.
std::wstring PanesInAStorm::OpenRenameInView()
{
    std::wstring from;
    for (int attempt = 0; attempt < 5 && from.substr(0, 2) != L"f1"; ++attempt) {
        if (EditBox()) SendMessageW(List(), LVM_CANCELEDITLABEL, 0, 0);
        // The storm's files sort above the generated ones.
        int row = 1;
        while (row < Rows() - 1 && Text(row).substr(0, 2) != L"f1") row += 100;
        for (row += 50; row < Rows() - 1 && Text(row).substr(0, 2) != L"f1";) ++row;
        SendMessageW(List(), LVM_ENSUREVISIBLE, row, FALSE);
        SendMessageW(List(), LVM_EDITLABELW, row, 0);
        HWND edit = nullptr;
        if (!WaitUntil([&] { return (edit = EditBox()) != nullptr; }, 20000)) return L"";
        from = WindowText(edit);
    }
    return from;
}

// During a storm the user types a new name in the list and taps the tree: the tap makes the tree the active
// pane and ends the rename on the typed name, as in a quiet folder. The tree waits in a loop of its own for
// the stylus to lift before it takes the focus; the list's handling of the storm's changes took the lift
// from that loop, so the tree never took the focus, the edit stayed open and keys typed next lost letters.
TEST_F(PanesInAStorm, ATapOnTheTreeEndsTheListsRenameDuringAStorm)
{
    WriteRegDword(1, kProfileKey, L"MainTreeShowFiles", HKEY_LOCAL_MACHINE);
    ASSERT_NO_FATAL_FAILURE(StartInBig(4000));
    SendMessageW(List(), LVM_ENSUREVISIBLE, 2000, FALSE);
    // Long enough for the three rounds on a loaded machine, stopped once they end; the folder keeps its size,
    // so the rounds take as long on a slow machine as the storm lets them.
    ASSERT_NO_FATAL_FAILURE(StartStorm(600, 200));
    PumpMessagesFor(1500);
    for (const wchar_t* typed : {L"TREE", L"TAPPED", L"ENDED"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(typed)));
        const std::wstring from = OpenRenameInView();
        ASSERT_EQ(L"f1", from.substr(0, 2)) << testing::PrintToString(from);
        for (const wchar_t* key = typed; *key; ++key) {
            TypeKey(*key);
            PumpMessagesFor(200);
        }
        ASSERT_NO_FATAL_FAILURE(ActivateTreeOnBig());
        EXPECT_TRUE(WaitUntil([&] { return EditBox() == nullptr; }, 5000)) << "the tap ended the edit";
        EXPECT_TRUE(WaitUntil([&] { return Exists(Work(std::wstring(L"big\\") + typed)); }, 5000))
            << "the typed name names the file";
        EXPECT_FALSE(Exists(Work(L"big\\" + from)));
    }
    EXPECT_FALSE(Exists(Work(L"big\\storm.done"))) << "the taps came during the storm";
    ASSERT_NO_FATAL_FAILURE(StopStorm());
    EXPECT_EQ(0, Exit());
}
