// End to end: the real Ferrovane.exe while this program, another process, renames, removes and replaces what
// it shows: the listed folder followed through a rename (also among many changes in it, just after one, as they
// are read, or renamed on while the program is busy) and left for its parent when removed, a listed folder of thousands renamed and removed freely, the tree following
// folders beside its selected one, a shown archive listed again when replaced (also among many changes) and left when
// deleted or its folder is renamed or removed, typed addresses listed as the device spells them (and said when they open nothing), and the address
// bar showing the active pane's folder.
#include "explorer/app/tests/FerrovaneProgramTest.h"
#include "explorer/core/Cfg.h"
#include "explorer/core/ClipboardStore.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/RecycleBin.h"
#include "explorer/storage/tests/ZipHostTools.h"
#include "platform/testing/Printers.h"

#include <algorithm>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

const wchar_t* const kProfileKey = FerrovaneProgramTest::kFerrovaneProfile;
const std::wstring kWork = L"\\Temp\\outside";
constexpr UINT kViewId = 0xE900;
constexpr UINT kTreeA = 1001, kListA = 1003, kListB = 1004;
constexpr UINT kAddressBarId = 1007, kComboId = 6001, kGoId = 6002;
constexpr UINT kRefresh = 45014, kUp = 45017;

std::wstring Work(const std::wstring& name)
{
    return kWork + L"\\" + name;
}

void MakeFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

// A shell command run in the work folder by the host; the test fails with its output when it fails.
::testing::AssertionResult InWork(const std::string& command)
{
    std::string out;
    if (zip_test::RunHost("cd " + zip_test::Quote(zip_test::UnixPath(kWork)) + " && " + command, &out) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << command << "\n" << out;
}

class OutsideChanges : public FerrovaneProgramTest {
protected:
    void SetUp() override
    {
        FerrovaneProgramTest::SetUp();
        DeleteTree(kWork);
        CreateDirectoryW(kWork.c_str(), nullptr);
        // List A starts in the work folder, whose few rows leave free space below them to tap.
        for (const wchar_t* name : {L"d", L"d\\alpha", L"d\\inner", L"d\\A long folder name"})
            CreateDirectoryW(Work(name).c_str(), nullptr);
        MakeFile(Work(L"keep.txt"));
        MakeFile(Work(L"d\\inner\\a.txt"));
        RememberFolder(kWork.c_str());
    }
    void TearDown() override
    {
        FerrovaneProgramTest::TearDown();
        DeleteTree(kWork);
    }

    HWND Pane(UINT id) const { return GetDlgItem(GetDlgItem(m_frame, kViewId), id); }
    HWND Bar() const { return Pane(kAddressBarId); }
    std::wstring Address() const { return WindowText(GetDlgItem(Bar(), kComboId)); }
    std::vector<std::wstring> Rows(UINT list) const
    {
        std::vector<std::wstring> rows;
        const int count = static_cast<int>(SendMessageW(Pane(list), LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < count; ++row) rows.push_back(RowText(Pane(list), row));
        return rows;
    }
    bool HasRow(UINT list, const std::wstring& name) const
    {
        for (const std::wstring& row : Rows(list))
            if (row == name) return true;
        return false;
    }
    // Waits until the address bar shows the folder and the list holds the row.
    ::testing::AssertionResult Shows(UINT list, const std::wstring& folder, const std::wstring& row) const
    {
        if (WaitUntil([&] { return Address() == folder && HasRow(list, row); })) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the address is " << testing::PrintToString(Address()) << ", not "
                                             << testing::PrintToString(folder) << "; rows "
                                             << testing::PrintToString(Rows(list));
    }
    // The labels of a tree node's children, read from the program's tree.
    std::vector<std::wstring> TreeChildren(HTREEITEM node) const
    {
        const HWND tree = Pane(kTreeA);
        std::vector<std::wstring> labels;
        struct Remote {
            TVITEMW item;
            wchar_t text[MAX_PATH];
        };
        auto* remote = static_cast<Remote*>(
            VirtualAllocEx(m_process.hProcess, nullptr, sizeof(Remote), MEM_COMMIT, PAGE_READWRITE));
        for (auto child = (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)node); child && remote;
             child = (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)child)) {
            Remote local = {};
            local.item.mask = TVIF_TEXT;
            local.item.hItem = child;
            local.item.pszText = remote->text;
            local.item.cchTextMax = MAX_PATH;
            WriteProcessMemory(m_process.hProcess, remote, &local, sizeof(local), nullptr);
            SendMessageW(tree, TVM_GETITEMW, 0, (LPARAM)remote);
            ReadProcessMemory(m_process.hProcess, remote, &local, sizeof(local), nullptr);
            labels.push_back(local.text);
        }
        if (remote) VirtualFreeEx(m_process.hProcess, remote, 0, MEM_RELEASE);
        return labels;
    }
    // The text typed into the address bar and Go tapped; the active pane opens it.
    void Go(const std::wstring& text)
    {
        SendMessageW(GetDlgItem(Bar(), kComboId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        PostMessageW(GetDlgItem(Bar(), kGoId), BM_CLICK, 0, 0);
        SyncWithProgram();
    }
    void Command(UINT id)
    {
        PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        SyncWithProgram();
    }
    // Runs the shell commands with the program's thread held, the watcher reporting each before the next, so
    // their records wait together.
    void StepsWhileHeld(const std::vector<std::string>& steps) const
    {
        HoldProgram(
            [&] {
                for (const std::string& step : steps) {
                    EXPECT_TRUE(InWork(step));
                    Sleep(800);
                }
            },
            0);
    }
    void StartInWork()
    {
        WriteRegDword(1, kProfileKey, L"MainViewAddressbar", HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Shows(kListA, kWork, L"keep.txt"));
        ASSERT_TRUE(ActivateList(Pane(kListA)));
    }
};

} // namespace

TEST_F(OutsideChanges, TheListFollowsItsFolderRenamedAndLeavesItRemoved)
{
    StartInWork();
    Go(Work(L"d\\inner"));
    ASSERT_TRUE(Shows(kListA, Work(L"d\\inner"), L"a.txt"));

    ASSERT_TRUE(MoveFileW(Work(L"d\\inner").c_str(), Work(L"d\\moved").c_str()));
    EXPECT_TRUE(Shows(kListA, Work(L"d\\moved"), L"a.txt")) << "the list follows its folder's new name";
    MakeFile(Work(L"d\\moved\\fresh.txt"));
    EXPECT_TRUE(Shows(kListA, Work(L"d\\moved"), L"fresh.txt")) << "and watches it under that name";

    DeleteTree(Work(L"d\\moved"));
    // A removal while the program reads the folder takes effect as the read ends.
    ASSERT_TRUE(WaitUntil([] { return GetFileAttributesW(Work(L"d\\moved").c_str()) == INVALID_FILE_ATTRIBUTES; }))
        << "removed while listed";
    EXPECT_TRUE(Shows(kListA, Work(L"d"), L"alpha")) << "a removed folder gives way to its parent";
    EXPECT_FALSE(HasRow(kListA, L"a.txt"));
    MakeFile(Work(L"d\\later.txt"));
    EXPECT_TRUE(Shows(kListA, Work(L"d"), L"later.txt")) << "which is watched";
    // A folder gone above the shown one: the nearest one left.
    Go(Work(L"d\\alpha"));
    ASSERT_TRUE(Shows(kListA, Work(L"d\\alpha"), L".."));
    DeleteTree(Work(L"d"));
    // A removal while the program reads the folder takes effect as the read ends.
    ASSERT_TRUE(WaitUntil([] { return GetFileAttributesW(Work(L"d").c_str()) == INVALID_FILE_ATTRIBUTES; }))
        << "removed while listed";
    EXPECT_TRUE(Shows(kListA, kWork, L"keep.txt"));
    Command(kRefresh);
    EXPECT_TRUE(Shows(kListA, kWork, L"keep.txt"));
    EXPECT_EQ(0, Exit());
}

// Records that arrive together (the program's thread held while they come): many new files in the listed
// folder, then the folder renamed. The list follows the rename instead of reading the old folder again, which
// sent it to the parent.
TEST_F(OutsideChanges, TheListFollowsItsFolderRenamedAmongManyChangesInIt)
{
    StartInWork();
    Go(Work(L"d\\inner"));
    ASSERT_TRUE(Shows(kListA, Work(L"d\\inner"), L"a.txt"));
    HoldProgram(
        [&] {
            EXPECT_TRUE(InWork("cd d/inner && touch $(seq -f n%g.txt 1 40)"));
            // The watcher reports the new files before the rename.
            Sleep(1000);
            EXPECT_TRUE(InWork("mv d/inner d/moved"));
        },
        1000);
    EXPECT_TRUE(Shows(kListA, Work(L"d\\moved"), L"n40.txt")) << "the list follows its folder";
    EXPECT_TRUE(HasRow(kListA, L"a.txt"));
    EXPECT_EQ(0, Exit());
}

// Many new files in a folder the program shows, then that folder renamed just as the program takes their
// records: its read for them finds it gone before the rename is told. The list and the tree follow the rename
// (the list took the read for the folder removed and went to the parent; the tree emptied the folder's node, and
// the selected node inside went with it and took the list up).
TEST_F(OutsideChanges, TheListFollowsARenameToldAfterTheReadOfManyChanges)
{
    struct Case {
        const char* what;
        std::string filled, from, to;
        std::wstring folder, row;
    };
    const Case cases[] = {
        {"the listed folder", "d/inner", "d/inner", "d/moved", Work(L"d\\moved"), L"r0n40.txt"},
        {"the listed folder, back", "d/moved", "d/moved", "d/inner", Work(L"d\\inner"), L"r1n40.txt"},
        {"the folder above", "d", "d", "d2", Work(L"d2\\inner"), L"r1n40.txt"},
    };
    StartInWork();
    Go(Work(L"d\\inner"));
    ASSERT_TRUE(Shows(kListA, Work(L"d\\inner"), L"a.txt"));
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "r" + std::to_string(round++) + "n";
        HoldProgram(
            [&] {
                EXPECT_TRUE(InWork("cd " + c.filled + " && touch $(seq -f " + name + "%g.txt 1 40)"));
                // The watcher reports the new files; the rename comes as the program goes on.
                Sleep(800);
                EXPECT_TRUE(InWork("mv " + c.from + " " + c.to));
            },
            0);
        EXPECT_TRUE(Shows(kListA, c.folder, c.row));
    }
    EXPECT_EQ(0, Exit());
}

// Another program renames the listed folder on while the program is busy: the records of each step wait
// together. The list follows each to the last name (it took the first new name, gone by then, for a folder
// removed and fell to the parent); a folder removed at the end still leaves the list in its parent.
TEST_F(OutsideChanges, TheListFollowsItsFolderRenamedOnWhileTheProgramIsBusy)
{
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        std::wstring folder, row;
    };
    const Case cases[] = {
        {"renamed and back", {"mv d/inner d/moved", "mv d/moved d/inner"}, Work(L"d\\inner"), L"a.txt"},
        {"renamed twice", {"mv d/inner d/moved", "mv d/moved d/moved2"}, Work(L"d\\moved2"), L"a.txt"},
        {"renamed and removed", {"mv d/moved2 d/moved", "rm -r d/moved"}, Work(L"d"), L"alpha"},
    };
    StartInWork();
    Go(Work(L"d\\inner"));
    ASSERT_TRUE(Shows(kListA, Work(L"d\\inner"), L"a.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StepsWhileHeld(c.steps);
        EXPECT_TRUE(Shows(kListA, c.folder, c.row));
    }
    EXPECT_FALSE(HasRow(kListA, L"a.txt"));
    EXPECT_EQ(0, Exit());
}

// The same with no tree on screen to watch the folder above the listed one (list A alone, and list B beside
// it): the list's own watch follows its folder's rename, so the rename on reaches it. The list stayed on the
// first new name, gone, still showing the old address and rows, and told of nothing more.
TEST_F(OutsideChanges, AListWithNoTreeFollowsItsFolderRenamedOnWhileTheProgramIsBusy)
{
    struct Case {
        const char* what;
        DWORD layout;
        UINT list;
    };
    const Case cases[] = {
        {"list A alone", 7, kListA},
        {"list B beside list A", 2, kListB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteTree(Work(L"d"));
        for (const wchar_t* name : {L"d", L"d\\alpha", L"d\\inner"}) CreateDirectoryW(Work(name).c_str(), nullptr);
        MakeFile(Work(L"d\\inner\\a.txt"));
        WriteRegDword(c.layout, kProfileKey, L"MainViewConfig", HKEY_LOCAL_MACHINE);
        WriteRegDword(1, kProfileKey, L"MainViewAddressbar", HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(ActivateList(Pane(c.list)));
        Go(Work(L"d\\inner"));
        ASSERT_TRUE(Shows(c.list, Work(L"d\\inner"), L"a.txt"));
        struct Round {
            std::vector<std::string> steps;
            std::wstring folder, row;
        };
        const Round rounds[] = {
            {{"mv d/inner d/moved", "mv d/moved d/moved2"}, Work(L"d\\moved2"), L"a.txt"},
            {{"touch d/moved2/later.txt"}, Work(L"d\\moved2"), L"later.txt"},
            {{"mv d/moved2 d/moved", "rm -r d/moved"}, Work(L"d"), L"alpha"},
        };
        for (const Round& round : rounds) {
            StepsWhileHeld(round.steps);
            EXPECT_TRUE(Shows(c.list, round.folder, round.row)) << round.steps.back();
        }
        EXPECT_EQ(0, Exit());
    }
}

// Another program changes what the listed folder holds and renames it at once (within one look of the
// watcher), either way round: the list follows the folder. Its write time had moved with its contents, so the
// rename was taken for the folder removed and another made, and the list went to the parent. A name changed in
// case alone is followed too; a folder removed and another made at once is not.
TEST_F(OutsideChanges, TheListFollowsItsFolderChangedAndRenamedAtOnce)
{
    StartInWork();
    Go(Work(L"d\\inner"));
    ASSERT_TRUE(Shows(kListA, Work(L"d\\inner"), L"a.txt"));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::string n = std::to_string(round);
        EXPECT_TRUE(InWork("touch d/inner/n" + n + ".txt && mv d/inner d/moved"));
        EXPECT_TRUE(Shows(kListA, Work(L"d\\moved"), L"n" + std::to_wstring(round) + L".txt"));
        EXPECT_TRUE(InWork("mv d/moved d/inner && touch d/inner/m" + n + ".txt"));
        EXPECT_TRUE(Shows(kListA, Work(L"d\\inner"), L"m" + std::to_wstring(round) + L".txt"));
    }
    // Its name changed in case alone: the address shows the new spelling.
    EXPECT_TRUE(InWork("mv d/inner d/Inner"));
    EXPECT_TRUE(Shows(kListA, Work(L"d\\Inner"), L"a.txt"));
    // Removed, and another folder made at once (given its number on the file system, and attributes): the list
    // leaves for the parent and never shows the other folder's files.
    EXPECT_TRUE(InWork("rm -rf d/Inner && mkdir d/other && touch d/other/secret.txt && sleep 0.02 && chmod 700 d/other"));
    EXPECT_TRUE(Shows(kListA, Work(L"d"), L"other"));
    EXPECT_FALSE(HasRow(kListA, L"secret.txt"));
    EXPECT_EQ(0, Exit());
}

// Many changes in the folder of a shown archive, the archive replaced among them: it is listed again, and Up
// leaves it for its folder.
TEST_F(OutsideChanges, AShownArchiveReplacedAmongManyChangesIsListedAgain)
{
    ASSERT_TRUE(InWork("mkdir src && printf 1 > src/one.txt && cd src && zip -q ../pack.zip one.txt && cd .. && "
                       "rm -r src"));
    StartInWork();
    Go(Work(L"pack.zip"));
    ASSERT_TRUE(WaitUntil([&] { return HasRow(kListA, L"one.txt"); })) << testing::PrintToString(Rows(kListA));
    HoldProgram(
        [&] {
            EXPECT_TRUE(InWork("mkdir -p src/second && printf 2 > src/second/two.txt && cd src && "
                               "zip -q -r ../next.zip second && cd .. && rm -r src && touch $(seq -f n%g.txt 1 40) && "
                               "mv next.zip pack.zip"));
        },
        1000);
    EXPECT_TRUE(WaitUntil([&] { return HasRow(kListA, L"second") && !HasRow(kListA, L"one.txt"); }))
        << "the replaced archive is listed again: " << testing::PrintToString(Rows(kListA));
    Command(kUp);
    EXPECT_TRUE(Shows(kListA, kWork, L"keep.txt")) << "Up leaves the archive for its folder";
    EXPECT_EQ(0, Exit());
}

// Another program renames a listed folder of thousands of files back and forth and then removes it: every
// rename and the removal succeed (the program's own listings of the folder made them fail with a sharing
// violation), and the list follows each.
TEST_F(OutsideChanges, AListedFolderOfThousandsIsRenamedAndRemovedByOthersEveryTime)
{
    constexpr int kFiles = 2000;
    ASSERT_TRUE(InWork("mkdir big && cd big && touch $(seq -f f%g.txt 1 " + std::to_string(kFiles) + ")"));
    StartInWork();
    // Counted, not read row by row: thousands of rows read from another process take seconds.
    auto listed = [&](const std::wstring& folder) {
        return WaitUntil([&] {
            return Address() == folder && SendMessageW(Pane(kListA), LVM_GETITEMCOUNT, 0, 0) == kFiles + 1;
        });
    };
    Go(Work(L"big"));
    ASSERT_TRUE(listed(Work(L"big")));
    std::wstring at = Work(L"big");
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const std::wstring next = Work(round % 2 ? L"big" : L"big2");
        ASSERT_TRUE(MoveFileW(at.c_str(), next.c_str())) << "renamed: error " << GetLastError();
        at = next;
        ASSERT_TRUE(listed(at)) << testing::PrintToString(Address());
    }
    ASSERT_TRUE(InWork("rm -f big/*"));
    EXPECT_TRUE(RemoveDirectoryW(at.c_str())) << "removed: error " << GetLastError();
    EXPECT_TRUE(Shows(kListA, kWork, L"keep.txt"));
    EXPECT_EQ(0, Exit());
}

// Another program removes and adds folders beside the one the tree has selected: the tree follows, though the
// list watches only the folder it shows.
TEST_F(OutsideChanges, TheTreeFollowsFoldersBesideItsSelectedOne)
{
    StartInWork();
    Go(Work(L"d\\inner"));
    ASSERT_TRUE(Shows(kListA, Work(L"d\\inner"), L"a.txt"));
    const HWND tree = Pane(kTreeA);
    HTREEITEM parent = nullptr;
    auto siblings = [&] {
        const auto selected = (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
        parent = (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, TVGN_PARENT, (LPARAM)selected);
        return TreeChildren(parent);
    };
    ASSERT_TRUE(WaitUntil([&] { return siblings().size() == 3u; })) << testing::PrintToString(siblings());
    ASSERT_TRUE(RemoveDirectoryW(Work(L"d\\alpha").c_str()));
    ASSERT_TRUE(CreateDirectoryW(Work(L"d\\beta").c_str(), nullptr));
    const std::vector<std::wstring> expected = {L"A long folder name", L"beta", L"inner"};
    EXPECT_TRUE(WaitUntil([&] {
        std::vector<std::wstring> now = siblings();
        std::sort(now.begin(), now.end());
        return now == expected;
    })) << testing::PrintToString(siblings());
    EXPECT_TRUE(HasRow(kListA, L"a.txt")) << "the list stays on its folder";
    EXPECT_EQ(0, Exit());
}

// Another program removes and makes folders inside an expanded folder that holds neither the selected node nor
// the listed folder: the tree follows every expanded node (it watched only the selected node's folder, and
// the removed folder stayed shown).
TEST_F(OutsideChanges, EveryExpandedNodeFollowsTheDisk)
{
    ASSERT_TRUE(CreateDirectoryW(Work(L"e").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(Work(L"e\\x").c_str(), nullptr));
    StartInWork();
    Go(Work(L"d\\inner"));
    ASSERT_TRUE(Shows(kListA, Work(L"d\\inner"), L"a.txt"));
    const HWND tree = Pane(kTreeA);
    auto next = [tree](HTREEITEM node, UINT how) {
        return (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, how, (LPARAM)node);
    };
    const HTREEITEM work = next(next(next(nullptr, TVGN_CARET), TVGN_PARENT), TVGN_PARENT);
    HTREEITEM e = next(work, TVGN_CHILD);
    while (e && NodeText(tree, e) != L"e") e = next(e, TVGN_NEXT);
    ASSERT_TRUE(e != nullptr) << testing::PrintToString(TreeChildren(work));
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)e);
    ASSERT_TRUE(WaitUntil([&] { return TreeChildren(e) == std::vector<std::wstring>{L"x"}; }))
        << testing::PrintToString(TreeChildren(e));
    ASSERT_TRUE(RemoveDirectoryW(Work(L"e\\x").c_str()));
    ASSERT_TRUE(CreateDirectoryW(Work(L"e\\y").c_str(), nullptr));
    EXPECT_TRUE(WaitUntil([&] { return TreeChildren(e) == std::vector<std::wstring>{L"y"}; }))
        << testing::PrintToString(TreeChildren(e));
    EXPECT_EQ(0, Exit());
}

// Another program renames the folder above the listed one: the list and the tree follow the listed folder
// under its new path, where a rename of the parent read as a removal and sent both to the grandparent.
TEST_F(OutsideChanges, TheListAndTheTreeFollowTheirFolderWhenItsParentIsRenamed)
{
    StartInWork();
    Go(Work(L"d\\inner"));
    ASSERT_TRUE(Shows(kListA, Work(L"d\\inner"), L"a.txt"));
    const HWND tree = Pane(kTreeA);
    auto selectedAndParent = [&] {
        const auto selected = (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
        const auto parent = (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, TVGN_PARENT, (LPARAM)selected);
        const auto grandparent = (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, TVGN_PARENT, (LPARAM)parent);
        // The selected node's label among its parent's children, and the parent's among the grandparent's.
        std::wstring names;
        for (const auto& level : {std::make_pair(parent, selected), std::make_pair(grandparent, parent)}) {
            const std::vector<std::wstring> labels = TreeChildren(level.first);
            int index = 0;
            for (auto c = (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)level.first);
                 c && c != level.second; c = (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)c))
                ++index;
            names = (index < (int)labels.size() ? labels[index] : L"?") + (names.empty() ? L"" : L"\\" + names);
        }
        return names;
    };
    ASSERT_TRUE(WaitUntil([&] { return selectedAndParent() == L"d\\inner"; }))
        << testing::PrintToString(selectedAndParent());
    ASSERT_TRUE(MoveFileW(Work(L"d").c_str(), Work(L"d2").c_str())) << GetLastError();
    EXPECT_TRUE(Shows(kListA, Work(L"d2\\inner"), L"a.txt")) << "the list follows";
    EXPECT_TRUE(WaitUntil([&] { return selectedAndParent() == L"d2\\inner"; }))
        << "the tree follows: " << testing::PrintToString(selectedAndParent());
    MakeFile(Work(L"d2\\inner\\later.txt"));
    EXPECT_TRUE(Shows(kListA, Work(L"d2\\inner"), L"later.txt")) << "and watches it there";
    EXPECT_EQ(0, Exit());
}

TEST_F(OutsideChanges, TypedAddressesAreListedAsTheDeviceSpellsThem)
{
    wchar_t shortName[MAX_PATH] = {};
    ASSERT_NE(0u, GetShortPathNameW(Work(L"d\\A long folder name").c_str(), shortName, MAX_PATH));
    ASSERT_NE(std::wstring::npos, std::wstring(shortName).find(L'~')) << "a short name: " << shortName;
    const std::wstring shortPath = Work(L"d\\" + std::wstring(shortName).substr(std::wstring(shortName).rfind(L'\\') + 1));
    struct Case {
        std::wstring typed, folder, parent;
    };
    const Case cases[] = {
        {Work(L"d\\alpha\\.."), Work(L"d"), kWork},
        {L"\\Temp\\\\outside\\d\\\\alpha\\", Work(L"d\\alpha"), Work(L"d")},
        {L"/Temp/outside/d/alpha", Work(L"d\\alpha"), Work(L"d")},
        {Work(L"d\\.\\alpha\\."), Work(L"d\\alpha"), Work(L"d")},
        {L"  " + Work(L"d\\alpha") + L"  ", Work(L"d\\alpha"), Work(L"d")},
        {shortPath, Work(L"d\\A long folder name"), Work(L"d")},
        {L"\\TEMP\\outside\\D\\Alpha", Work(L"d\\alpha"), Work(L"d")},
    };
    StartInWork();
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.typed));
        Go(c.typed);
        // A file another program makes shows up: the list watches the folder itself.
        const std::wstring name = L"made" + std::to_wstring(++made) + L".txt";
        MakeFile(c.folder + L"\\" + name);
        EXPECT_TRUE(Shows(kListA, c.folder, name));
        Command(kUp);
        EXPECT_TRUE(WaitUntil([&] { return Address() == c.parent; })) << "Up goes to " << testing::PrintToString(Address());
    }
    Go(L"\\..");
    EXPECT_TRUE(Shows(kListA, L"\\", L"Temp"));
    EXPECT_FALSE(HasRow(kListA, L"..")) << "the root has no parent row";
    EXPECT_EQ(0, Exit());
}

TEST_F(OutsideChanges, AnAddressThatOpensNothingSaysSo)
{
    ASSERT_TRUE(InWork("printf 'not an archive' > d/junk.zip && : > d/empty.zip"));
    StartInWork();
    for (const std::wstring& typed :
         {Work(L"nothing here"), Work(L"d\\alpha\\..\\nothing"), std::wstring(L"\\\\server\\share"),
          Work(L"d\\junk.zip"), Work(L"d\\empty.zip"), std::wstring(L"Temp")}) {
        SCOPED_TRACE(testing::PrintToString(typed));
        Go(typed);
        EXPECT_TRUE(AnswerMessageBox(L"Close", 10000)) << "a message says so";
        SyncWithProgram();
        EXPECT_TRUE(HasRow(kListA, L"keep.txt") && HasRow(kListA, L"d"))
            << "and the list stays where it was: " << testing::PrintToString(Rows(kListA));
        EXPECT_EQ(typed, Address()) << "the address keeps what was typed, to be mended";
    }
    EXPECT_EQ(0, Exit());
}

TEST_F(OutsideChanges, AShownArchiveIsListedAgainWhenReplacedAndLeftWhenDeleted)
{
    ASSERT_TRUE(InWork("mkdir -p src/dir && printf 1 > src/one.txt && printf 2 > src/dir/two.txt && "
                       "cd src && zip -q -r ../pack.zip . && cd .. && rm -r src"));
    StartInWork();
    Go(Work(L"pack.zip"));
    EXPECT_TRUE(WaitUntil([&] { return HasRow(kListA, L"one.txt") && HasRow(kListA, L"dir"); }))
        << "an archive's path opens the archive: " << testing::PrintToString(Rows(kListA));

    // Replaced the way programs save: a new file renamed over the old one.
    ASSERT_TRUE(InWork("mkdir src && printf 33 > src/three.txt && cd src && zip -q ../next.zip three.txt && cd .. && "
                       "rm -r src && mv next.zip pack.zip"));
    EXPECT_TRUE(WaitUntil([&] { return HasRow(kListA, L"three.txt") && !HasRow(kListA, L"one.txt"); }))
        << "the replaced archive is listed again: " << testing::PrintToString(Rows(kListA));

    ASSERT_TRUE(DeleteFileW(Work(L"pack.zip").c_str()));
    EXPECT_TRUE(Shows(kListA, kWork, L"keep.txt")) << "a deleted archive leaves the pane in its folder";
    EXPECT_FALSE(HasRow(kListA, L"three.txt"));
    EXPECT_EQ(0, Exit());
}

// Another program writes a shown archive in place and slowly: emptied first, its new contents a moment
// later. The list waits for the write and lists the new contents without a word (it said the archive could
// not be read and left it); an archive that stays cut short is told, and its folder listed.
TEST_F(OutsideChanges, AShownArchiveWrittenInPlaceIsWaitedForAndOneLeftCutShortIsTold)
{
    ASSERT_TRUE(InWork("mkdir -p arch/src && cd arch/src && printf 1 > one.txt && printf 33 > three.txt && "
                       "zip -q ../pack.zip one.txt && zip -q ../next.zip three.txt && cd .. && rm -r src"));
    StartInWork();
    Go(Work(L"arch\\pack.zip"));
    ASSERT_TRUE(WaitUntil([&] { return HasRow(kListA, L"one.txt"); })) << testing::PrintToString(Rows(kListA));

    ASSERT_TRUE(InWork("cd arch && : > pack.zip && sleep 0.8 && cat next.zip > pack.zip"));
    EXPECT_TRUE(WaitUntil([&] { return HasRow(kListA, L"three.txt") && !HasRow(kListA, L"one.txt"); }))
        << "the written archive is listed: " << testing::PrintToString(Rows(kListA));
    EXPECT_EQ(nullptr, WaitForMessageBox(2500)) << "nothing is said";

    ASSERT_TRUE(InWork("cd arch && head -c 40 next.zip > cut && cat cut > pack.zip"));
    EXPECT_NE(nullptr, WaitForMessageBox(kPatientMs)) << "an archive cut short is told";
    EXPECT_TRUE(AnswerMessageBox(L"Close", 2000));
    EXPECT_TRUE(Shows(kListA, Work(L"arch"), L"next.zip")) << "and its folder listed";
    EXPECT_EQ(0, Exit());
}

TEST_F(OutsideChanges, TheAddressBarShowsTheActivePanesFolder)
{
    WriteRegDword(9, kProfileKey, L"MainViewConfig", HKEY_LOCAL_MACHINE);  // quadro: both trees, both lists
    WriteRegDword(2, kProfileKey, L"MainTreeBCacheType", HKEY_LOCAL_MACHINE);
    WriteRegString(Work(L"d\\alpha").c_str(), kProfileKey, L"MainTreeBCacheStr1", HKEY_LOCAL_MACHINE);
    RememberFolder(Work(L"d\\inner").c_str());
    WriteRegDword(1, kProfileKey, L"MainViewAddressbar", HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitUntil([&] { return HasRow(kListA, L"a.txt") && HasRow(kListB, L".."); }))
        << testing::PrintToString(Rows(kListA)) << " " << testing::PrintToString(Rows(kListB));
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(ActivateList(Pane(kListA)));
        EXPECT_TRUE(WaitUntil([&] { return Address() == Work(L"d\\inner"); })) << testing::PrintToString(Address());
        ASSERT_TRUE(ActivateList(Pane(kListB)));
        EXPECT_TRUE(WaitUntil([&] { return Address() == Work(L"d\\alpha"); })) << testing::PrintToString(Address());
    }
    // A change in a pane that is not active leaves the address alone.
    ASSERT_TRUE(MoveFileW(Work(L"d\\inner").c_str(), Work(L"d\\inner2").c_str()));
    PumpMessagesFor(1500);
    EXPECT_EQ(Work(L"d\\alpha"), Address());
    EXPECT_EQ(0, Exit());
}

TEST_F(OutsideChanges, AShownRecycleBinLosesItsItemsWithItsFolder)
{
    SetProfileDefaults();
    const std::wstring bin = GetProfileSettings().m_strRecycleBinPath.GetString();
    MakeFile(Work(L"trash.txt"));
    CRecycleBin recycler;
    CArrayClip items;
    items.Add({eClipFile, Work(L"trash.txt").c_str()});
    recycler.RecycleSelection(items);
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(Work(L"trash.txt").c_str())) << "recycled";
    StartInWork();
    // The tree's last top node is the Recycle Bin; its list shows the bin.
    const HWND tree = Pane(kTreeA);
    HTREEITEM node = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    for (HTREEITEM next = node; next; next = reinterpret_cast<HTREEITEM>(
                                          SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(next))))
        node = next;
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node));
    ASSERT_TRUE(WaitUntil([&] { return HasRow(kListA, L"trash.txt"); })) << testing::PrintToString(Rows(kListA));

    DeleteTree(bin);
    EXPECT_TRUE(WaitUntil([&] { return Rows(kListA).empty(); }))
        << "the bin's folder went with its items: " << testing::PrintToString(Rows(kListA));
    EXPECT_EQ(0, Exit());
}

namespace {

const char* const kMakePack = "mkdir -p arch/src && cd arch/src && printf 1 > one.txt && printf 33 > three.txt && "
                              "seq 1 20000 > big.txt && zip -q ../pack.zip one.txt && zip -q ../next.zip three.txt "
                              "big.txt && cd .. && rm -r src";

} // namespace

// Another program leaves a shown archive unreadable for good: the list says so once and shows its folder,
// whatever the file's write time.
TEST_F(OutsideChanges, AnArchiveLeftUnreadableIsToldOnce)
{
    struct Case {
        const char* what;
        const char* change;
    };
    const Case cases[] = {
        {"a text written in place", "printf 'not an archive at all' > pack.zip"},
        {"cut short, its write time an hour ahead", "head -c 40 next.zip > pack.zip && "
                                                    "touch -d @$(( $(date +%s) + 3600 )) pack.zip"},
        {"cut short, its write time a minute ahead", "head -c 40 next.zip > pack.zip && "
                                                     "touch -d @$(( $(date +%s) + 60 )) pack.zip"},
    };
    ASSERT_TRUE(InWork(kMakePack));
    StartInWork();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(InWork("cd arch && rm -f pack.zip && mkdir -p s && cd s && printf 1 > one.txt && zip -q ../pack.zip "
                           "one.txt && cd .. && rm -r s"));
        Go(Work(L"arch\\pack.zip"));
        ASSERT_TRUE(WaitUntil([&] { return HasRow(kListA, L"one.txt"); })) << testing::PrintToString(Rows(kListA));
        ASSERT_TRUE(InWork(std::string("cd arch && ") + c.change));
        EXPECT_NE(nullptr, WaitForMessageBox(8000)) << "an archive left unreadable is told within seconds";
        EXPECT_TRUE(AnswerMessageBox(L"Close", 2000));
        EXPECT_TRUE(Shows(kListA, Work(L"arch"), L"next.zip")) << "and its folder listed";
        EXPECT_EQ(nullptr, WaitForMessageBox(2500)) << "once";
    }
    EXPECT_EQ(0, Exit());
}

// Both lists show one archive another program leaves cut short: the user is told once, not once per list.
TEST_F(OutsideChanges, TwoListsOnOneArchiveCutShortTellItOnce)
{
    ASSERT_TRUE(InWork(kMakePack));
    WriteRegDword(9, kProfileKey, L"MainViewConfig", HKEY_LOCAL_MACHINE);  // quadro: both trees, both lists
    WriteRegDword(2, kProfileKey, L"MainTreeBCacheType", HKEY_LOCAL_MACHINE);
    WriteRegString(Work(L"d\\alpha").c_str(), kProfileKey, L"MainTreeBCacheStr1", HKEY_LOCAL_MACHINE);
    StartInWork();
    for (UINT list : {kListB, kListA}) {
        ASSERT_TRUE(ActivateList(Pane(list)));
        Go(Work(L"arch\\pack.zip"));
        ASSERT_TRUE(WaitUntil([&] { return HasRow(list, L"one.txt"); })) << testing::PrintToString(Rows(list));
    }
    ASSERT_TRUE(InWork("cd arch && head -c 40 next.zip > pack.zip"));
    std::vector<std::wstring> said;
    while (HWND box = WaitForMessageBox(said.empty() ? 8000 : 2500)) {
        said.push_back(BoxText(box));
        AnswerMessageBox(L"Close", 2000);
        // The box closed is not taken for another.
        WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 2000);
        if (said.size() > 3) break;
    }
    EXPECT_EQ(1u, said.size()) << "boxes said: " << testing::PrintToString(said);
    EXPECT_TRUE(Shows(kListA, Work(L"arch"), L"next.zip"));
    EXPECT_TRUE(WaitUntil([&] { return HasRow(kListB, L"next.zip"); })) << testing::PrintToString(Rows(kListB));
    EXPECT_EQ(0, Exit());
}

// Another program swaps a file and a folder of the same names, and renames a file away and back, between two
// looks of the watcher: the rows show each item's kind and size as it is now.
TEST_F(OutsideChanges, ItemsSwappedUnderOneNameShowWhatTheyAreNow)
{
    ASSERT_TRUE(InWork("mkdir -p swap/dir swap/folder && cd swap && head -c 3000 /dev/zero > x && "
                       "head -c 7000 /dev/zero > ref7 && printf abc > a && printf 1 > one"));
    StartInWork();
    Go(Work(L"swap"));
    ASSERT_TRUE(Shows(kListA, Work(L"swap"), L"ref7"));
    const HWND list = Pane(kListA);
    constexpr int kSize = 1, kType = 4;
    // A row's cell, "(none)" without the row.
    const auto cell = [&](const std::wstring& name, int column) {
        for (int row = 0; row < (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0); ++row)
            if (RowText(list, row) == name) return RowText(list, row, column);
        return std::wstring(L"(none)");
    };
    const std::wstring folderType = cell(L"folder", kType), fileType = cell(L"ref7", kType), size7 = cell(L"ref7", kSize);
    ASSERT_NE(folderType, fileType);
    const auto shown = [&] {
        return "x " + testing::PrintToString(cell(L"x", kType) + L"|" + cell(L"x", kSize)) + ", dir " +
               testing::PrintToString(cell(L"dir", kType) + L"|" + cell(L"dir", kSize)) + ", one " +
               testing::PrintToString(cell(L"one", kSize));
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(InWork("cd swap && rm x && mkdir x && rmdir dir && head -c 7000 /dev/zero > dir && mv a b && "
                           "mv b a && rm one && head -c 7000 /dev/zero > one"));
        EXPECT_TRUE(WaitUntil(
            [&] {
                return cell(L"x", kType) == folderType && cell(L"dir", kType) == fileType && cell(L"dir", kSize) == size7 &&
                       cell(L"one", kSize) == size7 && cell(L"a", kSize) != L"(none)" && cell(L"b", kSize) == L"(none)";
            },
            8000))
            << shown();
        ASSERT_TRUE(InWork("cd swap && rmdir x && head -c 3000 /dev/zero > x && rm dir && mkdir dir && rm one && "
                           "printf 1 > one"));
        EXPECT_TRUE(WaitUntil(
            [&] {
                return cell(L"dir", kType) == folderType && cell(L"x", kType) == fileType && cell(L"x", kSize) != size7 &&
                       cell(L"one", kSize) != size7;
            },
            8000))
            << shown();
    }
    EXPECT_EQ(0, Exit());
}

// Another program renames or removes the folder that holds a shown archive: the list leaves the archive, which
// cannot be read under its old path, for the folder that holds it now, or the nearest one left (it stayed on
// the gone archive, its address and rows unchanged).
TEST_F(OutsideChanges, AShownArchiveWhoseFolderIsRenamedOrRemovedIsLeft)
{
    struct Case {
        const char* what;
        std::wstring archive;
        std::string step;
        std::wstring folder, row;
    };
    const Case cases[] = {
        {"renamed", Work(L"arch\\pack.zip"), "mv arch arch2", Work(L"arch2"), L"pack.zip"},
        {"removed", Work(L"arch2\\pack.zip"), "rm -r arch2", kWork, L"keep.txt"},
    };
    ASSERT_TRUE(InWork(kMakePack));
    StartInWork();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Go(c.archive);
        ASSERT_TRUE(WaitUntil([&] { return HasRow(kListA, L"one.txt"); })) << testing::PrintToString(Rows(kListA));
        ASSERT_TRUE(InWork(c.step));
        EXPECT_TRUE(Shows(kListA, c.folder, c.row));
    }
    EXPECT_EQ(0, Exit());
}
