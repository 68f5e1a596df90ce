// The tree pane's archive nodes in a real window: an Info-ZIP archive expands into its folders and files,
// empty and unreadable archives have no expand button, the entry menus extract next to the archive, and an
// archive changed on disk gets new entry nodes.
#include "explorer/core/Cfg.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/tests/MenuWatcher.h"
#include "explorer/panels/tests/TreePaneTest.h"
#include "explorer/storage/ZipArchiveCache.h"
#include "explorer/storage/ZipGUI.h"
#include "explorer/storage/tests/ZipHostTools.h"
#include "platform/testing/GuiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace testing_support;
using namespace zip_test;

// Drives the tree pane over a fresh folder of archives and compares node labels, node kinds and
// files on disk. SetUp writes the archives through a host shell before the window opens; the tests
// then call FolderNode, which fills and expands the folder before its children are read. Message
// boxes are answered by a recorder that keeps each request in this list, emptied before each test.
// Menus and disk changes take effect through window messages, so a test pumps or waits before it
// reads the tree again.
std::vector<MessageBoxRequest> g_treeBoxes;

// Answers Yes without showing a window, so a command that asks goes on at once. Clearing remember
// keeps this answer from being stored for later questions.
int RecordTreeBox(const MessageBoxRequest& request, BOOL& remember)
{
    remember = FALSE;
    g_treeBoxes.push_back(request);
    return IDYES;
}

class TreePanelArchive : public TreePaneTest {
protected:
    void SetUp() override
    {
        SetProfileDefaults();
        // Plain files stay hidden in folders while archives still get nodes. The entries inside an
        // archive are not filtered by this: readme.txt is shown under tree.zip.
        GetProfileSettings().m_bTreeShowFiles = 0;
        GetProfileSettings().m_bTreeShowZipFolder = 1;
        g_treeBoxes.clear();
        SetMessageBoxPresenter(RecordTreeBox);
        m_folder = FreshFolder(L"TreeArchive");
        std::string out;
        // zip runs inside src, so the entries start at docs, pics and readme.txt with no src level
        // above them. empty.zip has zero bytes and junk.zip holds four bytes of text.
        ASSERT_EQ(0, RunHost("cd " + Quote(UnixPath(m_folder)) +
                                 " && mkdir -p src/docs/deep src/pics && printf hi > src/readme.txt && "
                                 "printf x > src/docs/deep/x.txt && printf p > src/pics/p.jpg && "
                                 "(cd src && zip -q -r ../tree.zip .) && : > empty.zip && printf junk > junk.zip",
                             &out))
            << out;
        // The host is opened directly, not through OpenOnDevice, so m_bFileSystems stays FALSE in
        // these tests.
        ASSERT_TRUE(m_host.Open());
        PumpMessagesFor(200);
    }
    // Removes the recorder so that it does not stay set after the test. The base TearDown has
    // nothing to stop here, because OpenOnDevice was not called.
    void TearDown() override { SetMessageBoxPresenter(nullptr); }

    // Reads the flag the control draws the button by, not the presence of child nodes. The zeroed
    // item reads as no button if GetItem fails, so check first that the node exists.
    BOOL HasButton(HTREEITEM node)
    {
        TVITEMW item = {};
        item.mask = TVIF_CHILDREN;
        item.hItem = node;
        Tree().GetItem(&item);
        return item.cChildren != 0;
    }
    // Returns null when the tree has no node for the folder, so callers test the result or the
    // archive node looked up under it.
    HTREEITEM FolderNode()
    {
        HTREEITEM node = Tree().GetFolderNode(m_folder.c_str());
        if (node) {
            Tree().FillNode(node);
            Tree().Expand(node, TVE_EXPAND);
        }
        return node;
    }
    // Holds on the node's label to open its menu and lets the watcher deal with it. With an empty
    // item the tests only read the labels left in g_menuItems.
    void MenuOn(HTREEITEM node, const std::wstring& item)
    {
        RECT r = {};
        // Scrolling comes first: the control gives a rectangle only for a visible node, and a
        // later scroll would move the row away from the point.
        Tree().EnsureVisible(node);
        Tree().GetItemRect(node, &r, TRUE);
        // Made before the hold and alive until the pumping ends, so it is there when the menu
        // appears.
        MenuWatcher watcher(item);
        // The point lies six pixels into the label at half its height: a label with left 40, top
        // 20 and bottom 36 is held at 46, 28.
        Hold(Tree().m_hWnd, r.left + 6, (r.top + r.bottom) / 2);
        PumpMessagesFor(300);
    }

    std::wstring m_folder;
    CZipArchiveCache m_cache;
    CZipGUI m_gui;
};

TEST_F(TreePanelArchive, ArchiveNodeExpandsToItsFoldersAndFiles)
{
    HTREEITEM folder = FolderNode();
    ASSERT_TRUE(folder);
    // The folder comes first, then the archives by name.
    EXPECT_EQ((std::vector<std::wstring>{L"src", L"empty.zip", L"junk.zip", L"tree.zip"}), Children(folder));
    HTREEITEM archive = Child(folder, L"tree.zip");
    ASSERT_TRUE(archive);
    EXPECT_TRUE(HasButton(archive));
    EXPECT_FALSE(HasButton(Child(folder, L"empty.zip"))) << "an empty archive has no expand button";
    EXPECT_FALSE(HasButton(Child(folder, L"junk.zip"))) << "nor has one that does not open";
    Tree().Expand(archive, TVE_EXPAND);
    EXPECT_EQ((std::vector<std::wstring>{L"docs", L"pics", L"readme.txt"}), Children(archive))
        << "folders first, then files";
    HTREEITEM docs = Child(archive, L"docs");
    ASSERT_TRUE(docs);
    EXPECT_EQ(eItemZipFolder, Tree().GetNodeRecord(docs)->kind);
    EXPECT_EQ((std::vector<std::wstring>{L"deep"}), Children(docs)) << "the whole entry tree is made at once";
    EXPECT_EQ((std::vector<std::wstring>{L"x.txt"}), Children(Child(docs, L"deep")));
    EXPECT_EQ(eItemZipFile, Tree().GetNodeRecord(Child(archive, L"readme.txt"))->kind);
}

TEST_F(TreePanelArchive, DotStepsAndNamesNoFileCanHaveAreNoNodes)
{
    std::string out;
    ASSERT_EQ(0, RunHost("cd " + Quote(UnixPath(m_folder)) + " && python3 -c " +
                             Quote("import zipfile\nz=zipfile.ZipFile('dots.zip','w')\n"
                                   "for m in ('./a.txt','d/./e.txt','.../y.txt','nul/z.txt','./'): z.writestr(m,b'1')\n"
                                   "z.close()\n"),
                         &out))
        << out;
    HTREEITEM folder = FolderNode();
    ASSERT_TRUE(folder);
    HTREEITEM archive = Child(folder, L"dots.zip");
    ASSERT_TRUE(archive);
    Tree().Expand(archive, TVE_EXPAND);
    EXPECT_EQ((std::vector<std::wstring>{L"d", L"a.txt"}), Children(archive));
    EXPECT_EQ((std::vector<std::wstring>{L"e.txt"}), Children(Child(archive, L"d")));
}

TEST_F(TreePanelArchive, MenusExtractNextToTheArchiveAndCheckIt)
{
    HTREEITEM archive = Child(FolderNode(), L"tree.zip");
    ASSERT_TRUE(archive);
    MenuOn(archive, std::wstring());
    // The size is asserted first because the range below takes three items from the start; further
    // items may follow them.
    ASSERT_GE(g_menuItems.size(), 3u);
    EXPECT_EQ((std::vector<std::wstring>{L"Extract Here", L"Extract To ...", L"Check Archive"}),
              std::vector<std::wstring>(g_menuItems.begin(), g_menuItems.begin() + 3));
    MenuOn(archive, L"Check Archive");
    // Exactly one box: listing the menu before raised none, and the check itself raised this one.
    ASSERT_EQ(1u, g_treeBoxes.size());
    EXPECT_STREQ(L"No errors found during test operation.", g_treeBoxes[0].text);

    Tree().Expand(archive, TVE_EXPAND);
    HTREEITEM docs = Child(archive, L"docs");
    MenuOn(docs, std::wstring());
    // The whole menu is compared here, so an entry folder offers these two items and no others.
    EXPECT_EQ((std::vector<std::wstring>{L"Extract", L"Extract To ..."}), g_menuItems);
    MenuOn(docs, L"Extract");
    // The entry's path inside the archive is kept below the archive's own folder.
    EXPECT_EQ("x", ReadFileBytes(m_folder + L"\\docs\\deep\\x.txt"));
    // The extracted folder's node comes with the watcher's notice, above the archive: the next hold is aimed
    // once the rows stopped moving.
    const HTREEITEM folder = Tree().GetFolderNode(m_folder.c_str());
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<std::wstring> shown = Children(folder);
        return std::find(shown.begin(), shown.end(), L"docs") != shown.end();
    }, 10000)) << testing::PrintToString(Children(folder));
    MenuOn(Child(archive, L"readme.txt"), L"Extract");
    EXPECT_EQ("hi", ReadFileBytes(m_folder + L"\\readme.txt"));
}

TEST_F(TreePanelArchive, AnArchiveChangedOnDiskGetsNewEntryNodes)
{
    HTREEITEM archive = Child(FolderNode(), L"tree.zip");
    ASSERT_TRUE(archive);
    Tree().Expand(archive, TVE_EXPAND);
    HTREEITEM readme = Child(archive, L"readme.txt");
    ASSERT_TRUE(readme);
    // The date set by touch makes the new archive's time differ from the old one's even when both
    // are written within the same clock step.
    std::string out;
    // Replaced in one rename: a look of the change watcher between a removal and a new file would take the
    // archive's node away.
    ASSERT_EQ(0, RunHost("cd " + Quote(UnixPath(m_folder)) + " && printf n > new.txt && zip -q next.zip new.txt && "
                             "touch -d '2030-01-01' next.zip && mv -f next.zip tree.zip",
                         &out))
        << out;
    // The list pane or a command reopened the archive: its old entry tree is gone.
    CZipFile* file = m_cache.GetArchive((m_folder + L"\\tree.zip").c_str());
    ASSERT_TRUE(file->Open());
    file->Close();
    // readme is still the handle of a node made from the old entries. Selecting it makes the tree
    // replace them, so the children are read after the pumping.
    Tree().SelectItem(readme);
    PumpMessagesFor(100);
    EXPECT_EQ((std::vector<std::wstring>{L"new.txt"}), Children(archive));
    // The handle is compared, not the label: the archive's node itself survives and only the nodes
    // below it are new.
    EXPECT_EQ(archive, Tree().GetSelectedItem()) << "the archive node is selected in place of the vanished entry";
}

TEST_F(TreePanelArchive, ARenamedArchiveNodeFollowsItsNewNameAndKind)
{
    HTREEITEM folder = FolderNode();
    HTREEITEM archive = Child(folder, L"tree.zip");
    ASSERT_TRUE(archive);
    Tree().Expand(archive, TVE_EXPAND);
    // Renames through the label editor as a user would. The FALSE sent with the end message keeps
    // the typed text; TRUE would cancel the edit. A failed assertion in here leaves only the
    // lambda, not the test.
    auto rename = [&](HTREEITEM node, const wchar_t* text) {
        HWND edit = (HWND)Tree().EditLabel(node);
        ASSERT_NE(nullptr, edit);
        SetWindowTextW(edit, text);
        ::SendMessageW(Tree().m_hWnd, TVM_ENDEDITLABELNOW, FALSE, 0);
        PumpMessagesFor(300);
    };
    rename(archive, L"box.zip");
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((m_folder + L"\\box.zip").c_str())) << "renamed on disk";
    // Both conditions are needed, since the new node may appear before the old one goes.
    ASSERT_TRUE(WaitUntil([&] { return Child(folder, L"box.zip") && !Child(folder, L"tree.zip"); }))
        << testing::PrintToString(Children(folder));
    // Looked up again by label, so the test does not depend on the old handle outliving the
    // rename.
    HTREEITEM box = Child(folder, L"box.zip");
    EXPECT_EQ(eItemZip, Tree().GetNodeRecord(box)->kind);
    EXPECT_EQ(m_folder + L"\\box.zip", std::wstring(Tree().GetNodePath(box).GetString()));
    Tree().Expand(box, TVE_EXPAND);
    EXPECT_EQ((std::vector<std::wstring>{L"docs", L"pics", L"readme.txt"}), Children(box))
        << "the entries are read from the new name";

    // Named as a plain file it leaves a tree that shows no files; named ".zip" again by another program, back.
    rename(box, L"box.dat");
    EXPECT_TRUE(WaitUntil([&] { return !Child(folder, L"box.zip") && !Child(folder, L"box.dat"); }))
        << testing::PrintToString(Children(folder));
    // The file is moved without the tree's help, so the node can come back only if the tree
    // notices the change on disk.
    ASSERT_TRUE(MoveFileW((m_folder + L"\\box.dat").c_str(), (m_folder + L"\\again.zip").c_str()));
    EXPECT_TRUE(WaitUntil([&] { return Child(folder, L"again.zip") != nullptr; }))
        << testing::PrintToString(Children(folder));
    // The expectation above does not end the test, so a missing node is skipped here before its
    // record is read.
    if (HTREEITEM again = Child(folder, L"again.zip")) {
        EXPECT_EQ(eItemZip, Tree().GetNodeRecord(again)->kind);
    }
}

} // namespace
