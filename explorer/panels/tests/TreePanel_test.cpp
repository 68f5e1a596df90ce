// The tree pane in a real window on the test device: the device node and the card, expanding and
// collapsing, paths joined without doubled backslashes, changes by other programs, cards attached and
// removed, renaming in place with bad names refused, the active and inactive look, and screenshots.
#include "TempFolder.h"
#include "TreePaneTest.h"
#include "explorer/core/Cfg.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/IconProvider.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/Printers.h"
#include "platform/testing/ReadOnlyRegistryKey.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Drives the tree pane by direct calls and window messages, then compares node texts, node records
// and paths with the folders and settings behind them. SetUp opens the pane for each test, Tree()
// reaches it, and Children() gives the labels directly below a node. Changes made outside the pane
// arrive later as notifications, so they are awaited with WaitUntil, while results of direct calls
// are mostly checked at once. The FAT setting and the message box presenter are shared state,
// which the tests that change them put back at their end.
class TreePanel : public TreePaneTest {
protected:
    // The profile's defaults, "\RecycleBin" made and named as the bin folder, whatever tests before left.
    void SetUp() override { ASSERT_TRUE(OpenOnDevice(0)); }

    // Every folder path under the node, depth first.
    void CollectPaths(HTREEITEM node, std::vector<CString>& paths)
    {
        for (HTREEITEM c = Tree().GetChildItem(node); c; c = Tree().GetNextSiblingItem(c)) {
            CString path = Tree().GetNodePath(c);
            // A node without a path is left out of the list, but the walk still goes down into its
            // children.
            if (!path.IsEmpty()) paths.push_back(path);
            CollectPaths(c, paths);
        }
    }
};

bool Contains(const std::vector<std::wstring>& list, const wchar_t* item)
{
    for (const std::wstring& s : list)
        if (s == item) return true;
    return false;
}

} // namespace

TEST_F(TreePanel, DeviceNodeHoldsTheRootFoldersSortedAndNeverTheRecycleBin)
{
    HTREEITEM device = Tree().GetDeviceNode();
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(CCfg::GetDeviceName(), Tree().GetItemText(device));
    EXPECT_EQ(CString(L"\\"), Tree().GetNodePath(device));
    std::vector<std::wstring> roots = Children(device);
    // Only these five names are required; further root folders on the device do not fail the test.
    for (const wchar_t* name : {L"My Documents", L"Program Files", L"Storage Card", L"Temp", L"Windows"})
        EXPECT_TRUE(Contains(roots, name)) << testing::PrintToString(CString(name));
    EXPECT_FALSE(Contains(roots, L"RecycleBin"));
    // The comparison ignores case, so "temp" and "Windows" keep their order whatever the case of
    // their first letters.
    EXPECT_TRUE(std::is_sorted(roots.begin(), roots.end(),
                               [](const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; }));
    // The top level: the device node, the registry, then the Recycle Bin.
    HTREEITEM registry = Tree().GetNextSiblingItem(device);
    ASSERT_NE(nullptr, registry);
    EXPECT_EQ(eItemRegRoot, Tree().GetNodeRecord(registry)->kind);
    HTREEITEM bin = Tree().GetNextSiblingItem(registry);
    ASSERT_NE(nullptr, bin);
    EXPECT_EQ(CString(L"Recycle Bin"), Tree().GetItemText(bin));
    EXPECT_EQ(eItemRecycleBin, Tree().GetNodeRecord(bin)->kind);
    // Icons by kind: the card root and My Documents have their own.
    HTREEITEM card = Tree().GetFolderNode(L"\\Storage Card");
    ASSERT_NE(nullptr, card);
    EXPECT_EQ(4, Tree().GetNodeRecord(card)->image);
    EXPECT_EQ(5, Tree().GetNodeRecord(Tree().GetFolderNode(L"\\My Documents"))->image);
    EXPECT_EQ(0, Tree().GetNodeRecord(device)->image);
}

TEST_F(TreePanel, PathsOfRootAndCardChildrenAreJoinedProperly)
{
    for (DWORD raw : {0u, 1u}) {
        GetProfileSettings().m_bUseFATFS = raw;  // both walkers: the folder search and the raw FAT reader
        // Collapsing empties the card's node, so the second pass has to read the folders with the
        // other walker instead of finding the nodes left by the first.
        Tree().CollapseFolder(Tree().GetFolderNode(L"\\Storage Card"));
        Tree().OpenFolder(L"\\Storage Card\\Pictures\\Holiday 2006");
        HTREEITEM node = Tree().GetSelectedItem();
        ASSERT_NE(nullptr, node) << raw;
        EXPECT_EQ(CString(L"\\Storage Card\\Pictures\\Holiday 2006"), Tree().GetNodePath(node)) << raw;
        std::vector<CString> paths;
        CollectPaths(Tree().GetDeviceNode(), paths);
        ASSERT_FALSE(paths.empty());
        for (const CString& path : paths) {
            EXPECT_EQ(L'\\', path[0]) << testing::PrintToString(path);
            // Find gives -1 when the text is absent. The root's own path already ends in a
            // backslash, so joining "\" and "Temp" must give "\Temp" without a second separator.
            EXPECT_EQ(-1, path.Find(L"\\\\")) << testing::PrintToString(path);
        }
    }
    GetProfileSettings().m_bUseFATFS = 0;
    ASSERT_FALSE(m_host.m_selections.empty());
    // The host hears of each choice by path, and the last one recorded must be the folder opened
    // in the final pass.
    EXPECT_EQ(L"\\Storage Card\\Pictures\\Holiday 2006", m_host.m_selections.back());
    EXPECT_TRUE(Tree().CanGoUp());
    Tree().GoUp();
    EXPECT_EQ(CString(L"\\Storage Card\\Pictures"), Tree().GetNodePath(Tree().GetSelectedItem()));
    // Going up is itself a step in the history: Back returns from "Pictures" to "Holiday 2006",
    // and that in turn leaves "Pictures" as a place to go forward to.
    EXPECT_TRUE(Tree().CanGoBack());
    Tree().GoBack();
    EXPECT_EQ(CString(L"\\Storage Card\\Pictures\\Holiday 2006"), Tree().GetNodePath(Tree().GetSelectedItem()));
    EXPECT_TRUE(Tree().CanGoForward());
}

TEST_F(TreePanel, CollapsingEmptiesAFolderAndExpandingReadsItAgain)
{
    TempFolder folder(L"tree-collapse");
    ASSERT_TRUE(folder.AddFolder(L"first"));
    Tree().OpenFolder(folder.Path());
    HTREEITEM node = Tree().GetSelectedItem();
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(std::vector<std::wstring>{L"first"}, Children(node));
    // What the control's collapse and expand notifications do.
    Tree().CollapseFolder(node);
    // A cleared filled mark goes with the emptied node; the placeholder below it keeps the node
    // expandable although nothing has been read.
    EXPECT_EQ(0, Tree().GetNodeRecord(node)->filled);
    EXPECT_EQ(std::vector<std::wstring>{L""}, Children(node)) << "only the placeholder stands below";
    // Made while the node is collapsed, so "second" can appear only if FillNode reads the disk
    // again rather than restoring the old children.
    ASSERT_TRUE(folder.AddFolder(L"second"));
    Tree().FillNode(node);
    EXPECT_EQ((std::vector<std::wstring>{L"first", L"second"}), Children(node));
    // A folder that vanished loses its children and its box.
    RemoveTree(folder / L"first");
    Tree().Refresh();
    EXPECT_EQ(std::vector<std::wstring>{L"second"}, Children(node));
}

TEST_F(TreePanel, ChangesByOtherProgramsAndCardsAppearAndDisappear)
{
    TempFolder folder(L"tree-changes");
    Tree().OpenFolder(folder.Path());
    HTREEITEM node = Tree().GetSelectedItem();
    ASSERT_NE(nullptr, node);
    // The folder is made, renamed and removed through the system and not through the tree, so the
    // pane can learn of it only from change notifications.
    ASSERT_TRUE(CreateDirectoryW(folder / L"made elsewhere", nullptr));
    EXPECT_TRUE(WaitUntil([&] { return Contains(Children(node), L"made elsewhere"); }));
    ASSERT_TRUE(MoveFileW(folder / L"made elsewhere", folder / L"renamed"));
    // Both conditions belong in one wait: the rename has fully arrived only when the new name is
    // in and the old one is gone, and either may come first.
    EXPECT_TRUE(WaitUntil([&] { return Contains(Children(node), L"renamed") && !Contains(Children(node), L"made elsewhere"); }));
    ASSERT_TRUE(RemoveDirectoryW(folder / L"renamed"));
    EXPECT_TRUE(WaitUntil([&] { return Children(node).empty(); }));

    HTREEITEM device = Tree().GetDeviceNode();
    ASSERT_TRUE(AttachCard(L"Second Card", L"DSK2:", L"card2.img"));
    // The device node was filled before the card was attached, so the new name has to be added to
    // a list already on show.
    EXPECT_TRUE(WaitUntil([&] { return Contains(Children(device), L"Second Card"); })) << "a card attached appears";
    ASSERT_TRUE(DetachCard(L"Second Card"));
    EXPECT_TRUE(WaitUntil([&] { return !Contains(Children(device), L"Second Card"); })) << "a card removed disappears";
}

TEST_F(TreePanel, RenamingInPlaceRefusesNamesThatLeaveTheFolder)
{
    TempFolder folder(L"tree-rename");
    ASSERT_TRUE(folder.AddFolder(L"victim"));
    // This sibling must exist: without it a move to "other\inside" would fail for want of a target
    // folder, and the test would not show that the name itself is refused.
    ASSERT_TRUE(folder.AddFolder(L"other"));
    Tree().OpenFolder(folder / L"victim");
    HTREEITEM node = Tree().GetSelectedItem();
    ASSERT_NE(nullptr, node);
    // Types a name into the label's edit control and ends the edit. The FALSE sent with
    // TVM_ENDEDITLABELNOW accepts the text, where TRUE would cancel it. Pumping afterwards lets
    // work queued by the end of the edit run before the caller looks at the disk. A failed ASSERT
    // in here leaves only the lambda, not the whole test.
    auto rename = [&](const wchar_t* text) {
        HWND edit = (HWND)Tree().EditLabel(node);
        ASSERT_NE(nullptr, edit);
        SetWindowTextW(edit, text);
        ::SendMessageW(Tree().m_hWnd, TVM_ENDEDITLABELNOW, FALSE, 0);
        PumpMessagesFor(300);
    };
    // The names try a step up, a step into a sibling, a forward slash, the parent itself and no
    // name at all. After each one the folder must still stand under its old name, which also
    // leaves it ready for the next attempt.
    for (const wchar_t* bad : {L"..\\escaped", L"other\\inside", L"a/b", L"..", L""}) {
        rename(bad);
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder / L"victim")) << testing::PrintToString(CString(bad));
    }
    // These are the places where "other\inside" and "..\escaped" would have put the folder, so a
    // move there is caught as well.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder / L"other\\inside"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"\\Temp\\escaped"));
    // A plain name goes through the same steps, which shows that the refusals above came from the
    // names and not from an edit that never took effect.
    rename(L"fine name");
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder / L"fine name"));
    EXPECT_TRUE(WaitUntil([&] { return Tree().GetItemText(node) == L"fine name"; })) << "relabelled by the change";
    // The same item handle is used throughout: the node is relabelled and its path follows, rather
    // than a new node taking its place.
    EXPECT_EQ(folder / L"fine name", Tree().GetNodePath(node));
}

TEST_F(TreePanel, ARefusedDeviceNameIsReportedAndTheDeviceKeepsItsName)
{
    std::vector<MessageBoxRequest> boxes;
    // The presenter's lambda captures nothing, so it reaches the local list through this static
    // pointer.
    static std::vector<MessageBoxRequest>* s_boxes = nullptr;
    s_boxes = &boxes;
    SetMessageBoxPresenter([](const MessageBoxRequest& request, BOOL& remember) {
        remember = FALSE;
        s_boxes->push_back(request);
        return IDOK;
    });
    HTREEITEM device = Tree().GetDeviceNode();
    // Kept from before the edit, as the checks at the end compare both the label and the stored
    // name with it.
    const CString name = Tree().GetItemText(device);
    {
        // The block must hold the key until the pumping is over, because the attempt to store the
        // name is made while the edit ends.
        ReadOnlyRegistryKey locked(HKEY_LOCAL_MACHINE, L"Ident");
        ASSERT_TRUE(locked.Locked());
        HWND edit = (HWND)Tree().EditLabel(device);
        ASSERT_NE(nullptr, edit);
        SetWindowTextW(edit, L"Refused");
        ::SendMessageW(Tree().m_hWnd, TVM_ENDEDITLABELNOW, FALSE, 0);
        PumpMessagesFor(300);
    }
    // Taken out before boxes goes out of scope, since the presenter writes to it through s_boxes.
    SetMessageBoxPresenter(nullptr);
    // Known difference: Wine's tree view ends this edit twice, so the failure is said once per end.
    ASSERT_FALSE(boxes.empty()) << "the failure is said";
    // Find must give 0, so each message has to start with this sentence; whatever follows it is
    // left open.
    for (const MessageBoxRequest& box : boxes)
        EXPECT_EQ(0, box.text.Find(L"The value \"Name\" could not be written.")) << box.text.GetString();
    EXPECT_EQ(name, Tree().GetItemText(device)) << "no pane is told of a name that was not stored";
    EXPECT_EQ(name, CCfg::GetDeviceName());
}

TEST_F(TreePanel, Screenshots)
{
    Tree().OpenFolder(L"\\Storage Card\\Pictures");
    Tree().Expand(Tree().GetFolderNode(L"\\My Documents"), TVE_EXPAND);
    PumpMessagesFor(300);
    // The screen size becomes part of the file names, so runs on different screens do not
    // overwrite each other's pictures.
    const std::wstring screen = std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" +
                                std::to_wstring(GetSystemMetrics(SM_CYSCREEN));
    RECT client;
    GetClientRect(Tree().m_hWnd, &client);
    // Inactive: light grey; active: white, also behind the icons.
    Tree().SetActiveLook(FALSE);
    PumpMessagesFor(200);
    HDC dc = GetDC(Tree().m_hWnd);
    // client.right and client.bottom lie one past the last pixel, so this samples the third pixel
    // from each edge, in the corner away from the labels.
    EXPECT_EQ(RGB(0xf2, 0xf2, 0xf2), GetPixel(dc, client.right - 3, client.bottom - 3));
    EXPECT_TRUE(CaptureWindowToPng(nullptr, ScreenshotPath(L"treepane-inactive-" + screen)));
    Tree().SetActiveLook(TRUE);
    PumpMessagesFor(200);
    EXPECT_EQ(RGB(0xff, 0xff, 0xff), GetPixel(dc, client.right - 3, client.bottom - 3));
    // The expand box of the device node: a square of 9 pixels (18 at 192 dpi) in the line colour.
    RECT item = {};
    HTREEITEM device = Tree().GetDeviceNode();
    memcpy(&item, &device, sizeof(device));  // TVM_GETITEMRECT takes the item in the rectangle
    // FALSE asks for the whole row and not just the label, so item.left is where the row starts,
    // to the left of the expand box.
    ASSERT_TRUE(::SendMessageW(Tree().m_hWnd, TVM_GETITEMRECT, FALSE, (LPARAM)&item));
    const int box = ScaleForDpi(9);
    int dark = 0;
    // The row where the box's top edge is drawn: centred in the item, and one pixel lower on a
    // normal screen. An item 19 pixels high with a box of 9 gives (19 - 9) / 2 + 1 = 6 below its
    // top.
    const int y = item.top + (item.bottom - item.top - box) / 2 + (IsHiResScreen() ? 0 : 1);
    // Scans 22 pixels for a box of 9, more than its width, so an edge that is too long is noticed
    // as well as one that is too short.
    for (int x = item.left; x < item.left + 2 * box + 4; ++x)
        if (GetPixel(dc, x, y) == RGB(0, 0, 0)) ++dark;
    EXPECT_EQ(box, dark) << "the top edge of the box";
    ReleaseDC(Tree().m_hWnd, dc);
    EXPECT_TRUE(CaptureWindowToPng(nullptr, ScreenshotPath(L"treepane-active-" + screen)));
}
