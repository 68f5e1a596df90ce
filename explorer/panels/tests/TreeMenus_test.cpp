// The tree pane's node menus in a real window on the test device, held with the stylus: the menu of each
// node kind with its entries enabled or greyed, the keyboard's menu, rename, new folder, delete and copy and
// paste of folder nodes, protected places left alone, the selected node's box, and screenshots.
#include "TempFolder.h"
#include "TreePaneTest.h"
#include "explorer/core/Cfg.h"
#include "explorer/core/ClipboardStore.h"
#include "explorer/core/MenuCache.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/ListPanelFileOps.h"
#include "explorer/panels/RecycleBin.h"
#include "explorer/panels/VolumeCache.h"
#include "explorer/panels/tests/MenuWatcher.h"
#include "platform/shell/AygShell.h"
#include "explorer/resources/TreeMenuIds.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/Printers.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceFiles.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// The questions of the file operations, answered Yes (or No while g_answer says so).
std::vector<std::wstring> g_questions;
int g_answer = IDYES;

int AnswerBox(const MessageBoxRequest& request, BOOL& remember)
{
    remember = FALSE;
    g_questions.push_back((const wchar_t*)request.text);
    return g_answer;
}

std::wstring Marked(const wchar_t* item, BOOL enabled)
{
    return std::wstring(item) + (enabled ? L"" : L" (greyed)");
}

// The names in a folder, sorted.
std::vector<std::wstring> ListNames(const CString& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(folder + L"\\*", &data);
    if (search == INVALID_HANDLE_VALUE) return names;
    do
        if (wcscmp(data.cFileName, L".") && wcscmp(data.cFileName, L"..")) names.push_back(data.cFileName);
    while (FindNextFileW(search, &data));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

std::string HostPathOf(const CString& devicePath)
{
    std::string path = HostDeviceRoot();
    for (const wchar_t* c = devicePath; *c; ++c) path += *c == L'\\' ? '/' : (char)*c;
    return path;
}

class TreeMenus : public TreePaneTest {
protected:
    void SetUp() override
    {
        g_questions.clear();
        g_answer = IDYES;
        SetMessageBoxPresenter(AnswerBox);
        ASSERT_TRUE(OpenOnDevice(1));
    }
    void TearDown() override
    {
        SetMessageBoxPresenter(nullptr);
        TreePaneTest::TearDown();
    }

    // The node of a path, made visible.
    HTREEITEM Show(const wchar_t* path)
    {
        HTREEITEM node = Tree().GetFolderNode(path);
        if (!node) {
            CString folder(path);
            folder = folder.Left(folder.ReverseFind(L'\\'));
            HTREEITEM parent = Tree().GetFolderNode(folder.IsEmpty() ? L"\\" : (const wchar_t*)folder);
            if (parent) {
                Tree().FillNode(parent);
                Tree().Expand(parent, TVE_EXPAND);
            }
            node = Tree().GetVisibleFileInTree(path);
        }
        if (node) Tree().EnsureVisible(node);
        PumpMessagesFor(100);
        return node;
    }
    // Holds the stylus on the node's label until the menu opened; the watcher notes the menu and closes it or
    // picks an item. A hold of a fixed time was served after the stylus was lifted on a loaded machine, and
    // taken for a tap: no menu, no command.
    void HoldOn(HTREEITEM node, const wchar_t* pick = L"")
    {
        RECT label = {};
        ASSERT_TRUE(Tree().GetItemRect(node, &label, TRUE));
        MenuWatcher watcher(pick);
        HoldUntil(Tree().m_hWnd, (label.left + label.right) / 2, (label.top + label.bottom) / 2,
                  [&] { return watcher.Handled(); }, 8000);
        PumpMessagesFor(200);
    }
    static bool Exists(const CString& path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }
};

} // namespace

TEST_F(TreeMenus, EachNodeKindShowsItsMenuWithItsEntriesEnabledOrGreyed)
{
    TempFolder folder(L"tree-menus");
    ASSERT_TRUE(folder.AddFolder(L"plain"));
    ASSERT_TRUE(folder.AddFile(L"note.txt", 10));
    ASSERT_TRUE(folder.AddFolder(L"locked"));
    ASSERT_TRUE(CeSetFileAttributes(folder / L"locked", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY));
    const BOOL props = CanShowProperties();
    struct Case {
        CString path;
        const wchar_t* what;
        std::vector<std::wstring> items;
    } cases[] = {
        {folder / L"plain", L"a folder",
         {L"Cut", L"Copy", L"Rename", L"-", L"Shred", L"Delete", L"-", L"Paste (greyed)", L"Paste Shortcut (greyed)",
          L"-", L"Add To Archive ...", L"-", L"Send To (greyed)", L"-", L"Refresh", Marked(L"Properties", props)}},
        {folder / L"note.txt", L"a file",
         {L"Cut", L"Copy", L"Rename", L"-", L"Shred", L"Delete", L"-", L"Paste (greyed)", L"Paste Shortcut (greyed)",
          L"-", L"Encryption", L"-", L"Add To Archive ...", L"-", L"Send To (greyed)", L"-",
          Marked(L"Properties", props)}},
        {L"\\Storage Card", L"a storage card",
         {L"Copy", L"-", L"Paste (greyed)", L"Paste Shortcut (greyed)", L"-", L"Format ... (greyed)",
          L"Defragment ... (greyed)", L"-", L"Send To (greyed)", L"-", L"Refresh", Marked(L"Properties", props)}},
        // Places the pane's own cut and copy tests protect: nothing there is cut, deleted, shredded or renamed.
        {folder / L"locked", L"a system folder",
         {L"Cut (greyed)", L"Copy", L"Rename (greyed)", L"-", L"Shred (greyed)", L"Delete (greyed)", L"-",
          L"Paste (greyed)", L"Paste Shortcut (greyed)", L"-", L"Add To Archive ...", L"-", L"Send To (greyed)", L"-",
          L"Refresh", Marked(L"Properties", props)}},
        {L"\\Windows", L"the Windows folder",
         {L"Cut (greyed)", L"Copy (greyed)", L"Rename (greyed)", L"-", L"Shred (greyed)", L"Delete (greyed)", L"-",
          L"Paste (greyed)", L"Paste Shortcut (greyed)", L"-", L"Add To Archive ...", L"-", L"Send To (greyed)", L"-",
          L"Refresh", Marked(L"Properties", props)}},
        // The device node renames the device.
        {L"\\", L"the device node",
         {L"Cut (greyed)", L"Copy (greyed)", L"Rename", L"-", L"Shred (greyed)", L"Delete (greyed)", L"-",
          L"Paste (greyed)", L"Paste Shortcut (greyed)", L"-", L"Add To Archive ...", L"-", L"Send To (greyed)", L"-",
          L"Refresh", Marked(L"Properties", props)}},
    };
    for (const Case& c : cases) {
        HTREEITEM node = Show(c.path);
        ASSERT_NE(nullptr, node) << testing::PrintToString(c.path);
        HoldOn(node);
        EXPECT_EQ(c.items, g_menuItems) << c.what;
        EXPECT_EQ(node, Tree().GetSelectedItem()) << c.what << ": the held node is selected";
        EXPECT_EQ(node, Tree().GetCurrentNode()) << c.what;
    }
    // The file's encryption entries (a submenu) follow the program's encryption commands.
    HMENU shown = GetCachedSubMenu(IDM_TREE_FILE, 0);
    for (UINT id : {ID_TREE_FILE_ENCRYPT, ID_TREE_FILE_DECRYPT})
        EXPECT_EQ(!CanRunCrypt(), (GetMenuState(shown, id, MF_BYCOMMAND) & MF_GRAYED) != 0) << id;

    // Something to paste: the paste entries come alive, on files and folders alike.
    HoldOn(Show(folder / L"plain"), L"Copy");
    for (const CString& path : {folder / L"note.txt", folder / L"plain"}) {
        HoldOn(Show(path));
        ASSERT_GE(g_menuItems.size(), 9u);
        EXPECT_EQ(L"Paste", g_menuItems[7]) << testing::PrintToString(path);
        EXPECT_EQ(L"Paste Shortcut", g_menuItems[8]) << testing::PrintToString(path);
    }

    // Nodes without a menu: the Recycle Bin.
    HTREEITEM bin = Tree().GetNextSiblingItem(Tree().GetDeviceNode());
    while (bin && Tree().GetNodeRecord(bin)->kind != eItemRecycleBin) bin = Tree().GetNextSiblingItem(bin);
    ASSERT_NE(nullptr, bin);
    HoldOn(bin);
    EXPECT_TRUE(g_menuItems.empty()) << "no menu on the Recycle Bin";
    CeSetFileAttributes(folder / L"locked", FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(TreeMenus, TheKeyboardOpensTheSelectedNodesMenu)
{
    HTREEITEM card = Show(L"\\Storage Card");
    ASSERT_NE(nullptr, card);
    Tree().SelectItem(card);
    Tree().SetFocus();
    // The menu key, and the message Shift+F10 gives.
    for (UINT key : {(UINT)VK_APPS, 0u}) {
        {
            MenuWatcher watcher;
            if (key)
                PressKey(Tree().m_hWnd, key);
            else
                ::SendMessageW(Tree().m_hWnd, WM_CONTEXTMENU, (WPARAM)Tree().m_hWnd, (LPARAM)-1);
            PumpMessagesFor(300);
        }
        ASSERT_FALSE(g_menuItems.empty()) << "key " << key;
        EXPECT_EQ(L"Copy", g_menuItems[0]) << "the storage card's menu";
    }
}

TEST_F(TreeMenus, RenameThroughTheMenuRenamesTheFolder)
{
    TempFolder folder(L"tree-menu-rename");
    ASSERT_TRUE(folder.AddFolder(L"before"));
    HTREEITEM node = Show(folder / L"before");
    ASSERT_NE(nullptr, node);
    HoldOn(node, L"Rename");
    HWND edit = (HWND)::SendMessageW(Tree().m_hWnd, TVM_GETEDITCONTROL, 0, 0);
    ASSERT_NE(nullptr, edit) << "renaming started on the node";
    SetWindowTextW(edit, L"after");
    ::SendMessageW(Tree().m_hWnd, TVM_ENDEDITLABELNOW, FALSE, 0);
    EXPECT_TRUE(Exists(folder / L"after"));
    EXPECT_FALSE(Exists(folder / L"before"));
    EXPECT_TRUE(WaitUntil([&] { return Tree().GetItemText(node) == L"after"; })) << "relabelled by the change";
    EXPECT_EQ(folder / L"after", Tree().GetNodePath(node));
}

// The Return that ends the rename of a file node goes down in the edit box and comes up in the tree: it confirms
// the name and opens nothing. A Return pressed in the tree opens the selected file.
TEST_F(TreeMenus, ReturnThatEndsARenameOnlyConfirmsTheName)
{
    TempFolder folder(L"tree-menu-enter");
    ASSERT_TRUE(folder.AddFile(L"photo.txt", 10));
    HTREEITEM node = Show(folder / L"photo.txt");
    ASSERT_NE(nullptr, node);
    SetForegroundWindow(m_host.m_hWnd);
    Tree().SetFocus();
    Tree().SelectItem(node);
    HWND edit = Tree().EditLabel(node);
    ASSERT_NE(nullptr, edit) << "renaming started";
    SetWindowTextW(edit, L"beach.jpg");
    TypeKey(VK_RETURN);
    PumpMessagesFor(300);
    EXPECT_EQ(nullptr, Tree().GetEditControl()) << "Return ended the rename";
    EXPECT_TRUE(Exists(folder / L"beach.jpg"));
    EXPECT_TRUE(m_host.m_opened.empty()) << "no file opened: " << testing::PrintToString(m_host.m_opened);

    HTREEITEM renamed = Show(folder / L"beach.jpg");
    ASSERT_NE(nullptr, renamed);
    Tree().SelectItem(renamed);
    TypeKey(VK_RETURN);
    PumpMessagesFor(300);
    EXPECT_EQ(std::vector<std::wstring>{std::wstring(folder / L"beach.jpg")}, m_host.m_opened)
        << "Return in the tree opens the file";
}

// Escape gives a rename up whatever was typed, and the input panel that the rename raised goes down with it;
// so does the end of a rename given up by the program (the edit of a node another program removed).
TEST_F(TreeMenus, EscapeGivesARenameUpAndTheInputPanelGoesDown)
{
    TempFolder folder(L"tree-menu-escape");
    ASSERT_TRUE(folder.AddFolder(L"kept"));
    HTREEITEM node = Show(folder / L"kept");
    ASSERT_NE(nullptr, node);
    const auto panelUp = [] {
        SIPINFO sip = {};
        sip.cbSize = sizeof(sip);
        return SipGetInfo(&sip) && (sip.fdwFlags & SIPF_ON);
    };
    HoldOn(node, L"Rename");
    HWND edit = Tree().GetEditControl();
    ASSERT_NE(nullptr, edit) << "renaming started on the node";
    EXPECT_TRUE(panelUp()) << "the rename raised the input panel";
    SetWindowTextW(edit, L"typed");
    TypeKey(VK_ESCAPE);
    PumpMessagesFor(300);
    EXPECT_EQ(nullptr, Tree().GetEditControl()) << "Escape ended the rename";
    EXPECT_TRUE(Exists(folder / L"kept"));
    EXPECT_FALSE(Exists(folder / L"typed")) << "a rename given up renames nothing";
    EXPECT_FALSE(panelUp()) << "the input panel went down with the edit";
}

// The user picks Rename or New Folder and types the name and Return at once, while the program is still busy
// with the command: the keys wait for the node's edit and name the node; the Return opens nothing.
TEST_F(TreeMenus, KeysTypedBeforeTheEditOpensNameTheNode)
{
    TempFolder folder(L"tree-menu-ahead");
    ASSERT_TRUE(folder.AddFile(L"photo.txt", 10));
    SetForegroundWindow(m_host.m_hWnd);
    const struct {
        const char* what;
        const wchar_t *node, *keys, *named, *gone;
    } cases[] = {{"Rename of a file node", L"photo.txt", L"CD", L"cd", L"photo.txt"},
                 {"New Folder", nullptr, L"NF", L"nf", L"New Folder"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HTREEITEM node = c.node ? Show(folder / c.node) : Show(folder.Path());
        ASSERT_NE(nullptr, node);
        Tree().SelectItem(node);
        Tree().SetFocus();
        PumpMessagesFor(200);
        m_host.m_opened.clear();
        // The keys wait in the queue while the command runs.
        for (const wchar_t* key = c.keys; *key; ++key) TypeKey(*key);
        TypeKey(VK_RETURN);
        Sleep(400);
        if (c.node) ::SendMessageW(Tree().m_hWnd, WM_COMMAND, ID_TREE_FILE_RENAME, 0);
        else Tree().NewFolder();
        PumpMessagesFor(800);
        EXPECT_TRUE(Exists(folder / c.named)) << "the keys named the node: " << testing::PrintToString(ListNames(folder.Path()));
        EXPECT_FALSE(Exists(folder / c.gone));
        EXPECT_TRUE(m_host.m_opened.empty()) << "opened: " << testing::PrintToString(m_host.m_opened);
        if (Tree().GetEditControl()) ::SendMessageW(Tree().m_hWnd, TVM_ENDEDITLABELNOW, TRUE, 0);
    }
}

// Rename is chosen on a node another program has just removed (its change waits behind the command) beside a
// new item it made, which the control may give the removed node's handle: no edit opens on the new item, and
// the keys typed next rename nothing.
TEST_F(TreeMenus, ARenameOfANodeRemovedAsItStartsOpensOnNothingElse)
{
    const struct {
        const char* what;
        const wchar_t* node;
        const char* change;
        UINT command;
    } cases[] = {{"a file node", L"victim.txt", "rm victim.txt && touch newcomer.txt", ID_TREE_FILE_RENAME},
                 {"a folder", L"victim", "rm -r victim && mkdir newcomer", ID_TREE_FOLDER_RENAME}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder(L"tree-menu-gone");
        ASSERT_TRUE(c.command == ID_TREE_FILE_RENAME ? folder.AddFile(c.node, 10) : folder.AddFolder(c.node));
        Show(folder.Path());
        HTREEITEM node = Show(folder / c.node);
        ASSERT_NE(nullptr, node);
        SetForegroundWindow(m_host.m_hWnd);
        Tree().SetFocus();
        Tree().SelectItem(node);
        PumpMessagesFor(300);
        ASSERT_EQ(0, RunHostCommand("cd " + ShellQuote(HostPathOf(folder.Path())) + " && " + c.change));
        // The change is reported while the program is busy: it waits in the queue.
        Sleep(1500);
        ::SendMessageW(Tree().m_hWnd, WM_COMMAND, c.command, 0);
        PumpMessagesFor(500);
        HWND edit = Tree().GetEditControl();
        EXPECT_TRUE(edit == nullptr) << "an edit opened with " << testing::PrintToString(edit ? WindowText(edit) : L"");
        for (const wchar_t* key = L"HIJ"; *key; ++key) TypeKey(*key);
        TypeKey(VK_RETURN);
        PumpMessagesFor(800);
        EXPECT_FALSE(Exists(folder / L"hij")) << "the keys renamed " << testing::PrintToString(ListNames(folder.Path()));
        if (Tree().GetEditControl()) ::SendMessageW(Tree().m_hWnd, TVM_ENDEDITLABELNOW, TRUE, 0);
        Tree().SelectItem(Tree().GetDeviceNode());
        PumpMessagesFor(300);
    }
}

// Another program renames the node whose edit is open before the user typed anything; Return on the name as it
// opened changes nothing: the other program's name stays.
TEST_F(TreeMenus, ReturnOnTheNameAsItOpenedKeepsAnotherProgramsRename)
{
    TempFolder folder(L"tree-menu-outside");
    ASSERT_TRUE(folder.AddFolder(L"fold"));
    ASSERT_TRUE(folder.AddFile(L"note.txt", 10));
    SetForegroundWindow(m_host.m_hWnd);
    Show(folder.Path());
    const struct {
        const char* what;
        const char *from, *to;
        UINT command;
    } cases[] = {{"a folder", "fold", "fold2", ID_TREE_FOLDER_RENAME},
                 {"a file node", "note.txt", "memo.txt", ID_TREE_FILE_RENAME}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CString from(std::wstring(c.from, c.from + strlen(c.from)).c_str()),
            to(std::wstring(c.to, c.to + strlen(c.to)).c_str());
        HTREEITEM node = Show(folder / from);
        ASSERT_NE(nullptr, node);
        Tree().SelectItem(node);
        Tree().SetFocus();
        ::SendMessageW(Tree().m_hWnd, WM_COMMAND, c.command, 0);
        ASSERT_NE(nullptr, Tree().GetEditControl());
        ASSERT_EQ(0, RunHostCommand("cd " + ShellQuote(HostPathOf(folder.Path())) + " && mv " + c.from + " " + c.to));
        ASSERT_TRUE(WaitUntil([&] { return Tree().GetItemText(node) == to; }, 4000)) << "the label follows";
        ASSERT_NE(nullptr, Tree().GetEditControl()) << "the edit of a renamed node stays open";
        TypeKey(VK_RETURN);
        PumpMessagesFor(600);
        EXPECT_EQ(nullptr, Tree().GetEditControl());
        EXPECT_TRUE(Exists(folder / to)) << testing::PrintToString(ListNames(folder.Path()));
        EXPECT_FALSE(Exists(folder / from)) << "renamed back to the name the edit opened with";
    }
}

TEST_F(TreeMenus, NewFolderMakesAFreeNameAndStartsRenamingItsNode)
{
    TempFolder folder(L"tree-menu-new");
    HTREEITEM parent = Show(folder.Path());
    ASSERT_NE(nullptr, parent);
    Tree().SelectItem(parent);
    for (const wchar_t* name : {L"New Folder", L"New Folder (2)"}) {
        Tree().SelectItem(parent);
        Tree().NewFolder();
        EXPECT_TRUE(Exists(folder / name)) << testing::PrintToString(CString(name));
        HWND edit = (HWND)::SendMessageW(Tree().m_hWnd, TVM_GETEDITCONTROL, 0, 0);
        ASSERT_NE(nullptr, edit) << "renaming starts on the new folder";
        EXPECT_EQ(std::wstring(name), WindowText(edit));
        ::SendMessageW(Tree().m_hWnd, TVM_ENDEDITLABELNOW, TRUE, 0);
        PumpMessagesFor(100);
    }
}

// With the raw FAT reader on, a folder the tree made on the card is still there after a refresh: the reader
// reads the card's image again after the program's own write.
TEST_F(TreeMenus, ANewFolderOnACardStaysAfterARefreshInRawMode)
{
    const CString made = L"\\Storage Card\\New Folder";
    RemoveDirectoryW(made);
    GetProfileSettings().m_bUseFATFS = 1;
    HTREEITEM card = Show(L"\\Storage Card");
    ASSERT_NE(nullptr, card);
    Tree().FillNode(card);
    Tree().SelectItem(card);
    Tree().NewFolder();
    ::SendMessageW(Tree().m_hWnd, TVM_ENDEDITLABELNOW, TRUE, 0);
    PumpMessagesFor(100);
    ASSERT_TRUE(Exists(made));
    Tree().Refresh();
    PumpMessagesFor(100);
    std::vector<std::wstring> children = Children(Tree().GetFolderNode(L"\\Storage Card"));
    GetProfileSettings().m_bUseFATFS = 0;
    FreeVolumeList();
    RemoveDirectoryW(made);
    EXPECT_NE(children.end(), std::find(children.begin(), children.end(), L"New Folder"))
        << testing::PrintToString(children);
}

TEST_F(TreeMenus, DeleteOfAFolderNodeAsksThenRemovesTheFolderAndTheNode)
{
    TempFolder folder(L"tree-menu-delete");
    ASSERT_TRUE(folder.AddFolder(L"doomed\\inner"));
    ASSERT_TRUE(folder.AddFile(L"doomed\\inner\\data.bin", 5000));
    GetProfileSettings().m_bUseRecycleBin = 0;  // without the bin a folder's Delete deletes it for good
    HTREEITEM parent = Show(folder.Path());
    HTREEITEM node = Show(folder / L"doomed");
    ASSERT_NE(nullptr, node);
    g_answer = IDNO;
    HoldOn(node, L"Delete");
    ASSERT_EQ(1u, g_questions.size());
    EXPECT_NE(std::wstring::npos, g_questions[0].find(L"doomed"));
    EXPECT_TRUE(Exists(folder / L"doomed\\inner\\data.bin")) << "No keeps it";
    g_answer = IDYES;
    HoldOn(Show(folder / L"doomed"), L"Delete");
    ASSERT_EQ(2u, g_questions.size()) << "the Delete asks again, and nothing fails: "
                                      << testing::PrintToString(g_questions);
    EXPECT_FALSE(Exists(folder / L"doomed"));
    EXPECT_TRUE(WaitUntil([&] { return Tree().GetChildItem(parent) == nullptr; })) << "the node went";
}

// With the bin in use a folder node's Delete moves the folder into the bin as the list's Delete does, by the same
// walk: a folder that holds the bin keeps the bin, the rest goes into it, and the item made before stays
// restorable (Delete deleted the folder for good, the bin and its items with it).
TEST_F(TreeMenus, DeleteOfAFolderNodeHoldingTheBinRecyclesTheRestAndKeepsTheBin)
{
    TempFolder folder(L"tree-menu-bin");
    ASSERT_TRUE(folder.AddFolder(L"docs\\Bin"));
    ASSERT_TRUE(folder.AddFolder(L"docs\\inner"));
    ASSERT_TRUE(folder.AddFile(L"docs\\old.txt", 3000));
    ASSERT_TRUE(folder.AddFile(L"docs\\inner\\data.bin", 5000));
    CRecycleBin bin;
    GetProfileSettings().m_bUseRecycleBin = 1;
    GetProfileSettings().m_strRecycleBinPath = folder / L"docs\\Bin";
    const CString binPath = folder / L"docs\\Bin";
    ASSERT_TRUE(GetFSGUI()->RecycleFile(folder / L"docs\\old.txt"));
    std::vector<std::wstring> items = ListNames(binPath);
    ASSERT_EQ(1u, items.size());
    const CString oldItem = binPath + L"\\" + items[0].c_str();

    Show(folder.Path());
    HTREEITEM node = Show(folder / L"docs");
    ASSERT_NE(nullptr, node);
    HoldOn(node, L"Delete");
    EXPECT_FALSE(g_questions.empty()) << "the delete asks first";
    EXPECT_EQ(std::vector<std::wstring>{L"Bin"}, ListNames(folder / L"docs")) << "only the bin stays";
    EXPECT_EQ(2u, ListNames(binPath).size()) << "old.txt's item and the folder's";
    EXPECT_EQ((UINT)eRestoreDone, bin.Restore(oldItem, folder / L"docs"));
    EXPECT_TRUE(Exists(folder / L"docs\\old.txt"));
    GetProfileSettings().m_strRecycleBinPath = L"\\RecycleBin";
}

TEST_F(TreeMenus, ProtectedNodesRefuseTheCommandsThatWouldDestroyThem)
{
    // Sent straight to the pane, as another route than the greyed entries would.
    for (const wchar_t* path : {L"\\", L"\\Windows"}) {
        HTREEITEM node = Show(path);
        ASSERT_NE(nullptr, node);
        Tree().SelectItem(node);
        for (UINT id : {ID_TREE_FOLDER_DELETE, ID_TREE_FOLDER_RECYCLE, ID_TREE_FOLDER_SHRED, ID_TREE_FOLDER_CUT})
            ::SendMessageW(Tree().m_hWnd, WM_COMMAND, id, 0);
    }
    EXPECT_TRUE(g_questions.empty()) << "not even asked";
    EXPECT_TRUE(Exists(L"\\Windows"));
    EXPECT_EQ(0, GetClipboardStore()->GetPasteCount());
}

TEST_F(TreeMenus, CopyAndPasteOfAFolderNodeIntoAnotherCopiesItsTree)
{
    TempFolder folder(L"tree-menu-copy");
    ASSERT_TRUE(folder.AddFolder(L"source\\deeper"));
    ASSERT_TRUE(folder.AddFile(L"source\\one.txt", 300));
    ASSERT_TRUE(folder.AddFile(L"source\\deeper\\two.bin", 70000));
    ASSERT_TRUE(folder.AddFolder(L"target"));
    Show(folder.Path());
    HoldOn(Show(folder / L"source"), L"Copy");
    HoldOn(Show(folder / L"target"), L"Paste");
    ASSERT_TRUE(Exists(folder / L"target\\source\\deeper\\two.bin"));
    std::string output;
    EXPECT_EQ(0, RunHostCommand("diff -r " + ShellQuote(HostPathOf(folder / L"source")) + " " +
                                    ShellQuote(HostPathOf(folder / L"target\\source")),
                                &output))
        << output;
    HTREEITEM target = Tree().GetFolderNode(folder / L"target");
    EXPECT_TRUE(WaitUntil([&] { return Tree().GetChildItem(target) != nullptr; })) << "the copy shows below the target";

    // Cut and paste moves it.
    ASSERT_TRUE(folder.AddFolder(L"elsewhere"));
    Show(folder.Path());
    HoldOn(Show(folder / L"source"), L"Cut");
    const std::vector<std::wstring> cutMenu = g_menuItems;
    HoldOn(Show(folder / L"elsewhere"), L"Paste");
    EXPECT_TRUE(Exists(folder / L"elsewhere\\source\\deeper\\two.bin"))
        << "the menus: " << testing::PrintToString(cutMenu) << ", " << testing::PrintToString(g_menuItems);
    EXPECT_FALSE(Exists(folder / L"source"));
}

TEST_F(TreeMenus, TheSelectedNodesBoxCoversItsWholeLabel)
{
    // Bold Tahoma at 7 points draws wider than its measured width: the box still holds every text pixel.
    for (DWORD bold : {0u, 1u}) {
        GetProfileSettings().m_bFontBold = bold;
        Tree().ApplyFont();
        HTREEITEM node = Show(L"\\Storage Card\\Pictures");
        ASSERT_NE(nullptr, node);
        Tree().SelectItem(node);
        Tree().SetActiveLook(FALSE);
        ::SetFocus(m_host.m_hWnd);
        Tree().UpdateWindow();
        PumpMessagesFor(200);
        RECT row = {};
        ASSERT_TRUE(Tree().GetItemRect(node, &row, FALSE));
        int textRight = -1, boxRight = -1;
        HDC dc = GetDC(Tree().m_hWnd);
        for (int y = row.top; y < row.bottom; ++y)
            for (int x = row.left; x < row.right; ++x) {
                const COLORREF pixel = GetPixel(dc, x, y);
                if (pixel == RGB(0, 0, 0)) textRight = std::max(textRight, x);
                if (pixel == RGB(0xc0, 0xc0, 0xc0)) boxRight = std::max(boxRight, x);
            }
        ReleaseDC(Tree().m_hWnd, dc);
        ASSERT_GE(textRight, 0) << bold;
        EXPECT_GT(boxRight, textRight) << "bold " << bold << ": the grey box ends before the text";
    }
}

TEST_F(TreeMenus, Screenshots)
{
    const std::wstring screen = std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" +
                                std::to_wstring(GetSystemMetrics(SM_CYSCREEN));
    Tree().Expand(Tree().GetFolderNode(L"\\My Documents"), TVE_EXPAND);
    HTREEITEM node = Show(L"\\Storage Card\\Pictures");
    ASSERT_NE(nullptr, node);
    RECT label = {};
    ASSERT_TRUE(Tree().GetItemRect(node, &label, TRUE));
    const std::wstring shot = ScreenshotPath(L"treemenu-folder-" + screen);
    DeleteFileW(shot.c_str());
    {
        // The menu a right tap opens at the label (on every screen size, as stylus holds are driven at 240x320
        // and 320x240 above).
        MenuWatcher watcher(L"", shot);
        POINT at = {(label.left + label.right) / 2, (label.top + label.bottom) / 2};
        ClientToScreen(Tree().m_hWnd, &at);
        ::SendMessageW(Tree().m_hWnd, WM_CONTEXTMENU, (WPARAM)Tree().m_hWnd, MAKELPARAM(at.x, at.y));
        PumpMessagesFor(200);
    }
    ASSERT_FALSE(g_menuItems.empty());
    EXPECT_EQ(L"Cut", g_menuItems[0]) << "the folder's menu";
    EXPECT_EQ(node, Tree().GetSelectedItem());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(shot.c_str()));
}

TEST_F(TreeMenus, TheArchiveMenusFileCommandsWorkOnTheArchiveNode)
{
    TempFolder folder(L"tree-menu-archive");
    ASSERT_TRUE(folder.AddFile(L"bundle.zip", 22));
    ASSERT_TRUE(folder.AddFolder(L"target"));
    GetProfileSettings().m_bTreeShowZipFolder = 1;
    GetProfileSettings().m_bUseRecycleBin = 0;
    HTREEITEM node = Show(folder / L"bundle.zip");
    ASSERT_NE(nullptr, node);
    ASSERT_EQ(eItemZip, Tree().GetNodeRecord(node)->kind);
    Tree().SelectItem(node);
    ::SendMessageW(Tree().m_hWnd, WM_COMMAND, ID_TREE_FILE_COPY, 0);
    EXPECT_EQ(1, GetClipboardStore()->GetPasteCount()) << "copied";
    Tree().SelectItem(Show(folder / L"target"));
    ::SendMessageW(Tree().m_hWnd, WM_COMMAND, ID_TREE_FOLDER_PASTE, 0);
    EXPECT_TRUE(Exists(folder / L"target\\bundle.zip")) << "pasted";
    Tree().SelectItem(Show(folder / L"bundle.zip"));
    ::SendMessageW(Tree().m_hWnd, WM_COMMAND, ID_TREE_FILE_DELETE, 0);
    EXPECT_FALSE(Exists(folder / L"bundle.zip")) << "deleted for good";
}
