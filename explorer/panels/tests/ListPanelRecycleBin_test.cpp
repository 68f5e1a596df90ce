// The list pane's recycle-bin mode in a real window on the test device: rows of the store with the texts the
// folder listing showed, the order, restore, permanent delete of single rows and of a selection, a listing
// that follows recycles while it is shown, the tree's Recycle Bin node, the row menu, and screenshots.
#include "explorer/core/Cfg.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/IconProvider.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/panels/RecycleBin.h"
#include "explorer/panels/tests/FileOpsFixture.h"
#include "explorer/panels/tests/ListPaneHost.h"
#include "explorer/panels/tests/MenuWatcher.h"
#include "explorer/resources/RecycleBinPaneIds.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace testing_support;
using namespace fileops_test;

// The two folders are siblings, so removing one tree leaves the other alone and a listing of the
// bin holds nothing but bin entries.
const wchar_t kWork[] = L"\\Temp\\rbpane";
const wchar_t kBin[] = L"\\Temp\\rbpane-bin";


// Fixture that points the profile's recycle bin at a private folder and opens a real pane on it.
// Tests put files into the work folder, recycle them through m_bin, then drive the pane by
// commands or taps and compare three things: its rows, the files on disk and the entries left in
// the bin folder.
class RecycleBinPane : public ::testing::Test {
protected:
    // The settings are copied before the defaults overwrite them, and the bin path and folders are
    // ready before the window opens. A fatal failure in here skips the test body, but TearDown
    // still runs and restores the settings.
    void SetUp() override
    {
        m_saved = GetProfileSettings();
        SetProfileDefaults();
        LoadFormatStrings();
        GetProfileSettings().m_strRecycleBinPath = kBin;
        GetProfileSettings().m_bListIgnoreCase = TRUE;
        // Clears what a run that stopped before its TearDown may have left; a stale bin entry
        // would show up as an extra row.
        RemoveTree(kWork);
        RemoveTree(kBin);
        // CreateDirectoryW makes only the last folder of a path, so the parent has to be there
        // first. If it already exists the call fails harmlessly and the result is ignored.
        CreateDirectoryW(L"\\Temp", nullptr);
        CreateDirectoryW(kWork, nullptr);
        CreateDirectoryW(kBin, nullptr);
        ScriptBoxes({}, IDYES);
        ASSERT_TRUE(m_host.Open());
        Pane().Show(TRUE);
    }
    void TearDown() override
    {
        GetProfileSettings() = m_saved;
        RemoveTree(kWork);
        RemoveTree(kBin);
    }

    CListPanel& Pane() { return m_host.Pane(); }
    std::wstring Work(const std::wstring& name) const { return std::wstring(kWork) + L"\\" + name; }
    std::wstring Cell(int row, int column) { return m_host.Cell(row, column); }
    std::vector<std::wstring> Names() { return m_host.Names(); }
    int RowOf(const std::wstring& name) { return m_host.RowOf(name); }
    // Index -1 addresses every row, so the old selection is cleared before the given rows are
    // added to it. An empty vector leaves nothing selected.
    void Select(std::vector<int> rows)
    {
        Pane().SetItemState(-1, 0, LVIS_SELECTED);
        for (int row : rows) Pane().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    // Sent, not posted: the command's handler has returned before the next line of the test runs,
    // so rows and files can be checked at once.
    void Command(UINT id) { ::SendMessageW(Pane().m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // Files and folders moved into the bin as the panes' delete does.
    void Recycle(const std::vector<std::wstring>& files, const std::vector<std::wstring>& folders = {})
    {
        CArrayClip items;
        for (const std::wstring& file : files) items.Add({eClipFile, Work(file).c_str()});
        for (const std::wstring& folder : folders) items.Add({eClipFolder, Work(folder).c_str()});
        m_bin.RecycleSelection(items);
        // Only the files are checked, not the folders. A fatal failure here ends this helper but
        // not the test that called it.
        for (const std::wstring& file : files) ASSERT_FALSE(Exists(Work(file))) << file << " went into the bin";
    }
    std::vector<std::wstring> BinEntries() { return Listing(kBin); }

    // Copy of the settings from before the test, written back in TearDown.
    ProfileSettings m_saved;
    CRecycleBin m_bin;
    CListPaneHost m_host;
};

TEST_F(RecycleBinPane, AnEmptyBinShowsNoRowsAndAMissingOneIsCreated)
{
    // SetUp has just made the bin folder, so it is removed again to get the missing-folder case.
    RemoveTree(kBin);
    Pane().ShowRecycleBin();
    EXPECT_EQ(eListRecycle, Pane().GetState());
    EXPECT_EQ(0, Pane().GetItemCount()) << "no rows and no \"..\" row";
    EXPECT_TRUE(Exists(kBin)) << "the listing made the missing bin folder";
    EXPECT_EQ(5, Header_GetItemCount(Pane().GetHeaderCtrl())) << "Name, Size, Date, Attributes, Type";
}

TEST_F(RecycleBinPane, RowsShowWhatTheFolderListingShowedBeforeTheRecycle)
{
    PutFile(Work(L"report.txt"), Pattern(1536, 1));
    Pane().OpenFolder(kWork);
    // Looked up by name, and the assertion stops the test before Cell would be asked for row -1.
    const int before = RowOf(L"report.txt");
    ASSERT_GE(before, 0);
    std::vector<std::wstring> texts;
    // The texts must be collected before the recycle, because the file leaves this folder with it.
    for (int column = 0; column < 5; ++column) texts.push_back(Cell(before, column));
    Recycle({L"report.txt"});

    Pane().ShowRecycleBin();
    ASSERT_EQ(1, Pane().GetItemCount());
    for (int column = 0; column < 5; ++column) EXPECT_EQ(texts[column], Cell(0, column)) << "column " << column;
    // The loop would also pass if both listings showed the same wrong text, so the size is pinned
    // as well: 1536 / 1024 = 1.5, shown as "1.50 KB".
    EXPECT_EQ(L"1.50 KB", Cell(0, 1));
}

TEST_F(RecycleBinPane, FoldersComeFirstWithTheirSourcePathAndNamesFollowTheSortFlagAndCase)
{
    for (const wchar_t* name : {L"a.txt", L"B.txt", L"c.txt"}) PutFile(Work(name), "x");
    CreateDirectoryW(Work(L"sub").c_str(), nullptr);
    PutFile(Work(L"sub\\inner.txt"), "inner");
    PutFile(Work(L"odd.qqz"), "odd");
    Recycle({L"a.txt", L"B.txt", L"c.txt", L"odd.qqz"}, {L"sub"});

    // Each case fixes the case setting and the sort flag, and lists the file rows expected below
    // the folder row. With case respected, 'B' (0x42) sorts before 'a' (0x61), so B.txt comes
    // ahead of a.txt; with case ignored it falls between a.txt and c.txt.
    struct Case {
        const char* what;
        BOOL ignoreCase;
        BOOL flagAfterTap;
        std::vector<std::wstring> files;
    } cases[] = {
        {"a new listing runs Z to A, case ignored", TRUE, TRUE, {L"odd.qqz", L"c.txt", L"B.txt", L"a.txt"}},
        {"a tap on Name turns it A to Z", TRUE, FALSE, {L"a.txt", L"B.txt", L"c.txt", L"odd.qqz"}},
        {"with case, capitals sort before small letters", FALSE, FALSE, {L"B.txt", L"a.txt", L"c.txt", L"odd.qqz"}},
    };
    for (const Case& c : cases) {
        GetProfileSettings().m_bListIgnoreCase = c.ignoreCase;
        // Leaves the recycle mode first, so that each case starts from a new listing and not from
        // the sort state the previous case tapped its way to.
        Pane().Reset(eListNone);
        Pane().ShowRecycleBin();
        // A tap on a new column sets the flag; the next tap on it clears it.
        for (int taps = 0; !c.flagAfterTap && Pane().GetSortFlag() && taps < 2; ++taps) Pane().SortByColumn(0, TRUE);
        // The folder row is named by its full source path, and it stays on top in both sort
        // directions.
        std::vector<std::wstring> expected = {Work(L"sub")};
        expected.insert(expected.end(), c.files.begin(), c.files.end());
        EXPECT_EQ(expected, Names()) << c.what;
    }
    // These checks use the listing left by the last case, where row 0 is the folder.
    EXPECT_EQ(L"", Cell(0, 1)) << "a folder row shows no size";
    LVITEMW item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = RowOf(L"odd.qqz");
    ASSERT_TRUE(ListView_GetItem(Pane().m_hWnd, &item));
    EXPECT_EQ(eIconDefault, item.iImage) << "an extension never shown has no cached icon";
    item.iItem = 0;
    ASSERT_TRUE(ListView_GetItem(Pane().m_hWnd, &item));
    EXPECT_EQ(eIconFolder, item.iImage);

    Pane().Refresh();
    // Four files and one folder make 5; a refresh that added to the old rows would give 10.
    EXPECT_EQ(5, Pane().GetItemCount()) << "a refresh lists every item once";
}

TEST_F(RecycleBinPane, RestorePutsTheSameBytesBackAndRemovesItemAndRow)
{
    const std::string bytes = Pattern(300000, 7);
    PutFile(Work(L"photo.jpg"), bytes);
    PutFile(Work(L"keep.txt"), "keep");
    Recycle({L"photo.jpg", L"keep.txt"});
    Pane().ShowRecycleBin();
    ASSERT_EQ(2, Pane().GetItemCount());

    // The row is looked up because the order puts photo.jpg above keep.txt only by the sort
    // direction.
    Select({RowOf(L"photo.jpg")});
    Command(ID_RECYCLED_RESTORE);
    EXPECT_EQ(bytes, FileBytes(Work(L"photo.jpg"))) << "identical bytes back in their folder";
    EXPECT_EQ((std::vector<std::wstring>{L"keep.txt"}), Names());
    EXPECT_EQ(1u, BinEntries().size()) << "the restored item left the bin";
}

TEST_F(RecycleBinPane, RestoreOverAnExistingFileAsksAndNoKeepsEverything)
{
    PutFile(Work(L"note.txt"), "recycled");
    Recycle({L"note.txt"});
    // A second file at the source path creates the conflict: "newer" is on disk, "recycled" is in
    // the bin.
    PutFile(Work(L"note.txt"), "newer");
    Pane().ShowRecycleBin();
    Select({0});
    ScriptBoxes({IDNO});
    Command(ID_RECYCLED_RESTORE);
    ASSERT_EQ(1u, Boxes().size()) << "the overwrite question";
    EXPECT_EQ("newer", FileBytes(Work(L"note.txt")));
    EXPECT_EQ(1, Pane().GetItemCount());
    EXPECT_EQ(1u, BinEntries().size());

    // Nothing is selected again here, so this also relies on the row keeping its selection after
    // the refused restore.
    ScriptBoxes({IDYES});
    Command(ID_RECYCLED_RESTORE);
    EXPECT_EQ("recycled", FileBytes(Work(L"note.txt")));
    EXPECT_EQ(0, Pane().GetItemCount());
}

TEST_F(RecycleBinPane, RestoreIntoAVanishedFolderIsReportedAndKeepsTheRow)
{
    CreateDirectoryW(Work(L"gone").c_str(), nullptr);
    PutFile(Work(L"gone\\x.txt"), "x");
    CArrayClip items;
    items.Add({eClipFile, Work(L"gone\\x.txt").c_str()});
    m_bin.RecycleSelection(items);
    // RemoveDirectoryW takes only empty folders; it works because x.txt has already moved to the
    // bin.
    RemoveDirectoryW(Work(L"gone").c_str());
    Pane().ShowRecycleBin();
    Select({0});
    ScriptBoxes({}, IDOK);
    Command(ID_RECYCLED_RESTORE);
    EXPECT_TRUE(BoxSaid(L"x.txt")) << "the failure names the file";
    EXPECT_EQ(1, Pane().GetItemCount());
    EXPECT_EQ(1u, BinEntries().size());
}

TEST_F(RecycleBinPane, RestoreLeavesFolderRowsAndSeveralRowsAlone)
{
    PutFile(Work(L"a.txt"), "a");
    PutFile(Work(L"b.txt"), "b");
    CreateDirectoryW(Work(L"dir").c_str(), nullptr);
    Recycle({L"a.txt", L"b.txt"}, {L"dir"});
    Pane().ShowRecycleBin();
    // Row 0 is the folder, since folders come first, and rows 1 and 2 are the two files. Neither
    // selection may restore anything or show a box.
    for (std::vector<int> rows : {std::vector<int>{0}, std::vector<int>{1, 2}}) {
        Select(rows);
        Command(ID_RECYCLED_RESTORE);
        EXPECT_EQ(3, Pane().GetItemCount());
        EXPECT_FALSE(Exists(Work(L"a.txt")) || Exists(Work(L"b.txt")) || Exists(Work(L"dir")));
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(RecycleBinPane, DeleteAsksFirstAndRemovesItemsForGood)
{
    PutFile(Work(L"a.txt"), "a");
    PutFile(Work(L"b.txt"), "b");
    CreateDirectoryW(Work(L"dir").c_str(), nullptr);
    PutFile(Work(L"dir\\in.txt"), "in");
    Recycle({L"a.txt", L"b.txt"}, {L"dir"});
    Pane().ShowRecycleBin();
    ASSERT_EQ(3, Pane().GetItemCount());

    ScriptBoxes({IDNO});
    Select({RowOf(L"a.txt")});
    Command(ID_RECYCLED_DELETE);
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ(L"Are you sure you want to permanently delete file \"a.txt\"?", Boxes()[0].text);
    EXPECT_EQ(3, Pane().GetItemCount()) << "No changes nothing";

    // The selection of a.txt is still in place after the No, so the same command now deletes it: 3
    // rows become 2, and the bin keeps 2 entries.
    ScriptBoxes({IDYES});
    Command(ID_RECYCLED_DELETE);
    EXPECT_EQ(2, Pane().GetItemCount());
    EXPECT_EQ(2u, BinEntries().size());

    ScriptBoxes({IDYES});
    // A folder row has to be looked up by its full source path, not by "dir".
    Select({RowOf(Work(L"dir"))});
    Command(ID_RECYCLED_DELETE);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_NE(std::wstring::npos, Boxes()[0].text.find(L"and all its contents")) << Boxes()[0].text;
    EXPECT_EQ((std::vector<std::wstring>{L"b.txt"}), Names());
    EXPECT_EQ(1u, BinEntries().size()) << "the recycled folder went with its contents";
}

TEST_F(RecycleBinPane, DeletingEverySelectedRowEmptiesTheBin)
{
    for (const wchar_t* name : {L"1.txt", L"2.txt", L"3.txt"}) PutFile(Work(name), "n");
    CreateDirectoryW(Work(L"dir").c_str(), nullptr);
    PutFile(Work(L"dir\\in.txt"), "in");
    Recycle({L"1.txt", L"2.txt", L"3.txt"}, {L"dir"});
    Pane().ShowRecycleBin();
    ASSERT_EQ(4, Pane().GetItemCount());
    Pane().SelectAll();
    ScriptBoxes({IDYES});
    Command(ID_RECYCLED_DELETE);
    ASSERT_FALSE(Boxes().empty());
    // The count is of selected rows: three files and one folder. The file inside the folder is not
    // counted.
    EXPECT_EQ(L"Are you sure you want to permanently delete the selected 4 items?", Boxes()[0].text);
    EXPECT_EQ(0, Pane().GetItemCount());
    EXPECT_TRUE(BinEntries().empty());
}

// No Refresh is called in this test; the row has to come and go through the pane's own updates.
// These arrive at no fixed time, hence the waiting with a condition.
TEST_F(RecycleBinPane, AShownBinFollowsRecyclesAndDeletionsByOthers)
{
    Pane().ShowRecycleBin();
    ASSERT_EQ(0, Pane().GetItemCount());
    PutFile(Work(L"late.txt"), "late");
    Recycle({L"late.txt"});
    EXPECT_TRUE(WaitUntil([&] { return Pane().GetItemCount() == 1; })) << "the recycled file appears";
    EXPECT_EQ(L"late.txt", Cell(0, 0));
    // Another program empties the bin: the device's change notifications reach the pane.
    for (const std::wstring& name : BinEntries()) DeleteFileW((std::wstring(kBin) + L"\\" + name).c_str());
    EXPECT_TRUE(WaitUntil([&] { return Pane().GetItemCount() == 0; })) << "the row leaves with its item";
}

TEST_F(RecycleBinPane, TheTreesRecycleBinNodeShowsTheBin)
{
    PutFile(Work(L"a.txt"), "a");
    Recycle({L"a.txt"});
    // Puts the pane into a folder listing first, so that the node really has to switch its mode.
    Pane().OpenFolder(kWork);
    TREEITEMDATA node;
    node.kind = eItemRecycleBin;
    Pane().ShowTreeNode(&node);
    EXPECT_EQ(eListRecycle, Pane().GetState());
    EXPECT_EQ((std::vector<std::wstring>{L"a.txt"}), Names());
}

TEST_F(RecycleBinPane, AHeldRowOpensItsMenuAndRestorePicksFromIt)
{
    PutFile(Work(L"held.txt"), "held");
    CreateDirectoryW(Work(L"dir").c_str(), nullptr);
    Recycle({L"held.txt"}, {L"dir"});
    Pane().ShowRecycleBin();
    // Holds a point 8 pixels into the row's label and halfway down its height, which lies on the
    // text whatever the row height is.
    auto holdRow = [&](int row) {
        RECT r = {};
        Pane().GetItemRect(row, &r, LVIR_LABEL);
        Hold(Pane().m_hWnd, r.left + 8, (r.top + r.bottom) / 2);
    };
    {
        // The watcher has to exist before the hold, because the menu opens during it; the block
        // ends the watcher before the recorded items are compared.
        MenuWatcher watcher;
        holdRow(0);
    }
    EXPECT_EQ((std::vector<std::wstring>{L"Restore (greyed)", L"Delete", L"Properties (greyed)"}), g_menuItems)
        << "a folder row cannot be restored";
    {
        MenuWatcher watcher(L"Restore");
        holdRow(RowOf(L"held.txt"));
    }
    EXPECT_EQ((std::vector<std::wstring>{L"Restore", L"Delete", L"Properties (greyed)"}), g_menuItems);
    EXPECT_TRUE(WaitUntil([&] { return Exists(Work(L"held.txt")); })) << "Restore picked from the menu";
    EXPECT_EQ((std::vector<std::wstring>{Work(L"dir")}), Names());
}

TEST_F(RecycleBinPane, Screenshots)
{
    for (const wchar_t* name : {L"letter.txt", L"budget.xls", L"photo.jpg"}) PutFile(Work(name), Pattern(2048, 3));
    CreateDirectoryW(Work(L"Old notes").c_str(), nullptr);
    PutFile(Work(L"Old notes\\n.txt"), "n");
    Recycle({L"letter.txt", L"budget.xls", L"photo.jpg"}, {L"Old notes"});
    Pane().ShowRecycleBin();
    // Row 0 is the folder and the files run Z to A below it, so row 1 is photo.jpg.
    Select({1});
    PumpMessagesFor(500);
    // The screen size goes into the file name, so pictures from displays of different sizes do not
    // overwrite each other.
    std::wstring screen = std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" +
                          std::to_wstring(GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(CaptureWindowToPng(nullptr, ScreenshotPath(L"recyclebin-list-" + screen)));
}

} // namespace
