// The folder field on the test device: its tree lists a level only when it is expanded, a pick becomes the
// text and is posted as code 5, files are listed and picked only with 0x80, the attribute filters, a path
// selected by program, a folder removed while the tree shows it, the drop-down button, the icons, and the
// field with its tree captured.
#include "TempFolder.h"
#include "TreeLabels.h"
#include "explorer/core/Cfg.h"
#include "explorer/core/ScreenClass.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/FolderCombo.h"
#include "explorer/panels/IconProvider.h"
#include "explorer/panels/ShellIconProvider.h"
#include "platform/shell/DeviceScreen.h"
#include "platform/shell/ScreenBands.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceFiles.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// Runs a live folder field in a host window over a temporary folder tree and checks what the tree
// lists, what text the field takes and which commands reach the host. The fixture builds window,
// field and files afresh for each FolderCombo test; a test typically opens the tree, reads it by
// item labels, acts through messages or item selection, pumps the queue and then looks at the
// host's recorded commands. Tests that vary the mask swap in a new field per case. The
// ShellIconProvider tests need no window and ask a provider for image indexes directly.
constexpr UINT kFieldId = 1122;

// A window over the work area holding one folder field; it records the commands the field posts.
class FieldHost : public CWnd {
public:
    struct Command {
        UINT id;
        int code;
        HWND from;
    };
    std::vector<Command> commands;

protected:
    // Records before passing the message on, so a command counts whatever the base class does with
    // it. The filter is the control id and not the code, so an empty list also rules out
    // notifications other than 5.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && LOWORD(wParam) == kFieldId)
            commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class FolderCombo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CeStartDeviceScreen();
        InitScreenClass();
        CreateIconProvider();
    }
    // gtest runs the tests of one suite together, so this comes after Screenshot, although the
    // ShellIconProvider tests stand before that one in the file.
    static void TearDownTestSuite() { DestroyIconProvider(); }

    void SetUp() override
    {
        // A class background given as a system colour takes the colour's index plus one, since a
        // zero brush means no background.
        const wchar_t* cls = CWnd::RegisterWindowClass(L"FolderComboTestHost", 0, LoadCursor(nullptr, IDC_ARROW),
                                                       (HBRUSH)(COLOR_WINDOW + 1), nullptr);
        const RECT area = CeScreenBands().workArea;
        // CreateEx takes a position and a size, so the edges of the work area are turned into
        // width and height.
        ASSERT_TRUE(m_host.CreateEx(0, cls, L"Folder field", WS_OVERLAPPED | WS_VISIBLE, area.left, area.top,
                                    area.right - area.left, area.bottom - area.top, nullptr, 0));
        // For a drop-down combo box the height given at creation includes the list part, so the
        // visible field is lower than the 100 units between 30 and 130.
        RECT field = {ScaleForDpi(8), ScaleForDpi(30), ScaleForDpi(200), ScaleForDpi(130)};
        ASSERT_TRUE(m_field.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, field, &m_host,
                                   kFieldId));
        m_field.SetFont((HFONT)GetStockObject(DEFAULT_GUI_FONT));
        // a\b\c\d\e, a\note.txt, a\b\deep.txt, plain, only-hidden (a hidden file only), h (hidden), s (system),
        // doc.txt, readme (no extension) and ro.txt (read-only; the host keeps no read-only folders).
        ASSERT_TRUE(m_folder.AddFolder(L"a\\b\\c\\d\\e"));
        // Lies beside b so that expanding a also shows that files are left out: with the default
        // filter the level is b alone.
        ASSERT_TRUE(m_folder.AddFile(L"a\\note.txt", 10));
        ASSERT_TRUE(m_folder.AddFile(L"a\\b\\deep.txt", 10));
        ASSERT_TRUE(m_folder.AddFolder(L"plain"));
        ASSERT_TRUE(m_folder.AddFolder(L"only-hidden"));
        // Makes a folder that is not empty on disk but has nothing to show until the mask admits
        // hidden entries.
        ASSERT_TRUE(m_folder.AddFile(L"only-hidden\\secret.txt", 1, FILE_ATTRIBUTE_HIDDEN));
        for (const auto& special :
             {std::make_pair(L"h", FILE_ATTRIBUTE_HIDDEN), std::make_pair(L"s", FILE_ATTRIBUTE_SYSTEM)}) {
            ASSERT_TRUE(m_folder.AddFolder(special.first));
            ASSERT_TRUE(CeSetFileAttributes(m_folder / special.first, special.second | FILE_ATTRIBUTE_DIRECTORY));
        }
        ASSERT_TRUE(m_folder.AddFile(L"doc.txt", 5));
        ASSERT_TRUE(m_folder.AddFile(L"readme", 5));
        ASSERT_TRUE(m_folder.AddFile(L"ro.txt", 5, FILE_ATTRIBUTE_READONLY));
        // Lets messages posted while the windows were created run before the test starts to count
        // commands.
        PumpMessagesFor(50);
    }
    // Destroying the host window also destroys its child windows, the field among them.
    void TearDown() override { m_host.DestroyWindow(); }

    // The popup is null until the tree is first opened, so a test must call TogglePopup, or
    // SelectPath with TRUE, before it uses this.
    CFolderTreePopup& Tree() { return *m_field.GetPopup(); }
    // The labels of an item's children, in the tree's order ("" for the placeholder of an unlisted folder).
    std::vector<std::wstring> Children(HTREEITEM item) { return ChildLabels(Tree(), item); }
    HTREEITEM Child(HTREEITEM item, const wchar_t* label) { return ChildByLabel(Tree(), item, label); }
    // A new field with the mask in place of the one the test started with.
    bool NewField(DWORD mask)
    {
        // The old window goes first and the commands are cleared after it, so nothing sent during
        // its destruction is counted for the new field. Loops that expect exactly one command per
        // mask rely on this.
        m_field.DestroyWindow();
        m_host.commands.clear();
        RECT field = {8, 30, 200, 130};
        if (!m_field.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, field, &m_host, kFieldId)) return false;
        // Set before the tree is opened, so that the first levels are already read with this mask.
        m_field.SetFilter(mask);
        return true;
    }
    // Opens the tree at the test folder without a pick.
    HTREEITEM OpenAtFolder()
    {
        // The folder's item comes back selected and already listed, which is why callers can read
        // its children at once; the subfolders below it are still unlisted.
        m_field.SelectPath(m_folder.Path(), TRUE);
        return Tree().GetSelectedItem();
    }
    // One placeholder child, as opposed to no children: the first means a folder with a [+] that
    // has not been listed, the second a folder without a [+].
    static const std::vector<std::wstring> kUnlisted;

    FieldHost m_host;
    CFolderCombo m_field;
    TempFolder m_folder{L"FolderCombo"};
};

const std::vector<std::wstring> FolderCombo::kUnlisted = {L""};

TEST_F(FolderCombo, TreeListsOnlyTheLevelsThatAreExpanded)
{
    ASSERT_EQ(nullptr, m_field.GetPopup()) << "no tree before the first opening";
    EXPECT_EQ(L"\\", WindowText(m_field.m_hWnd));
    m_field.TogglePopup();
    ASSERT_NE(nullptr, m_field.GetPopup());
    EXPECT_TRUE(m_field.IsPopupOpen());
    HTREEITEM root = Tree().GetRootItem();
    EXPECT_EQ(std::wstring(CCfg::GetDeviceName()), std::wstring(Tree().GetItemText(root)));
    HTREEITEM temp = Child(root, L"Temp");
    ASSERT_NE(nullptr, temp);
    EXPECT_EQ(kUnlisted, Children(temp)) << "\\Temp is not read before it is expanded";

    HTREEITEM folder = OpenAtFolder();
    ASSERT_NE(nullptr, folder);
    const CString& path = m_folder.Path();
    // The item's label is the last piece of the path: for \x\y the last backslash is at 2, and
    // Mid(3) gives y.
    EXPECT_EQ(std::wstring(path.Mid(path.ReverseFind(L'\\') + 1)), std::wstring(Tree().GetItemText(folder)));
    // Folders only, sorted; hidden, system and read-only ones left out; no [+] where nothing passes.
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"only-hidden", L"plain"}), Children(folder));
    HTREEITEM a = Child(folder, L"a");
    EXPECT_EQ(kUnlisted, Children(a));
    // Unlike a, these two have no placeholder, so whether a folder gets one depends on its
    // containing an entry that passes the filter.
    EXPECT_TRUE(Children(Child(folder, L"plain")).empty());
    EXPECT_TRUE(Children(Child(folder, L"only-hidden")).empty());

    Tree().Expand(a, TVE_EXPAND);
    EXPECT_EQ(std::vector<std::wstring>{L"b"}, Children(a));
    EXPECT_EQ(kUnlisted, Children(Child(a, L"b"))) << "one level per expansion";
    EXPECT_TRUE(m_host.commands.empty()) << "opening and expanding pick nothing";
}

TEST_F(FolderCombo, CollapseDropsTheLevelAndTheNextExpansionReadsItAgain)
{
    HTREEITEM folder = OpenAtFolder();
    HTREEITEM a = Child(folder, L"a");
    // A plain SelectItem counts as a pick and closes the tree, as later tests show. Notification
    // is off just while a is selected for the arrow keys, and must be back on before they are
    // pressed.
    Tree().SetNotify(FALSE);
    Tree().SelectItem(a);
    Tree().SetNotify(TRUE);
    PressKey(Tree().m_hWnd, VK_RIGHT);
    EXPECT_EQ(std::vector<std::wstring>{L"b"}, Children(a));
    PressKey(Tree().m_hWnd, VK_LEFT);
    EXPECT_EQ(kUnlisted, Children(a)) << "a collapsed folder keeps only its placeholder";
    // Created while a is collapsed, so it can appear after the next VK_RIGHT only if the level is
    // read from disk again.
    ASSERT_TRUE(m_folder.AddFolder(L"a\\added"));
    PressKey(Tree().m_hWnd, VK_RIGHT);
    EXPECT_EQ((std::vector<std::wstring>{L"added", L"b"}), Children(a));
    EXPECT_TRUE(m_host.commands.empty());
}

TEST_F(FolderCombo, TappingAFolderSetsTheTextClosesTheTreeAndPostsCode5)
{
    HTREEITEM folder = OpenAtFolder();
    EXPECT_EQ(std::wstring(m_folder.Path()), WindowText(m_field.m_hWnd)) << "selected by program: text set";
    // A command is posted, not sent, so the queue has to run before an empty list proves anything.
    PumpMessagesFor(50);
    EXPECT_TRUE(m_host.commands.empty()) << "a path selected by program is no pick";
    EXPECT_TRUE(m_field.IsPopupOpen()) << "and does not close the tree";

    HTREEITEM plain = Child(folder, L"plain");
    RECT text;
    // TRUE asks for the rectangle of the label alone, in the tree's client coordinates, which are
    // also what the mouse messages carry; its middle is sure to hit the item.
    ASSERT_TRUE(Tree().GetItemRect(plain, &text, TRUE));
    // Posted, as the stylus's messages arrive: the tree follows the stylus until it is lifted.
    const LPARAM at = MAKELPARAM((text.left + text.right) / 2, (text.top + text.bottom) / 2);
    // Both messages are queued before the pump runs, so the button-up is already waiting when the
    // tree starts to track the press.
    PostMessageW(Tree().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(Tree().m_hWnd, WM_LBUTTONUP, 0, at);
    PumpMessagesFor(100);
    const std::wstring expected = std::wstring(m_folder.Path()) + L"\\plain";
    EXPECT_EQ(expected, WindowText(m_field.m_hWnd));
    EXPECT_EQ(expected, std::wstring(m_field.GetPath()));
    EXPECT_FALSE(m_field.IsPopupOpen());
    // Stops the test here if nothing arrived, since the next lines index the first command.
    ASSERT_EQ(1u, m_host.commands.size());
    EXPECT_EQ(kFieldId, m_host.commands[0].id);
    EXPECT_EQ(5, m_host.commands[0].code);
    EXPECT_EQ(m_field.m_hWnd, m_host.commands[0].from);
}

TEST_F(FolderCombo, WithFilesListedOnlyAFileCanBePicked)
{
    // The masks differ by 0x10 alone (0x97 - 0x87), and that bit keeps the extension in the label.
    // readme has no extension, so its label is the same in both cases.
    struct Case {
        DWORD mask;
        const wchar_t* docLabel;
        const wchar_t* readmeLabel;
    } cases[] = {{0x97, L"doc.txt", L"readme"}, {0x87, L"doc", L"readme"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(NewField(c.mask));
        HTREEITEM folder = OpenAtFolder();
        ASSERT_NE(nullptr, folder) << std::hex << c.mask;
        // Folders first, then files; a folder holding only a hidden file has no [+].
        EXPECT_EQ((std::vector<std::wstring>{L"a", L"only-hidden", L"plain", c.docLabel, c.readmeLabel}),
                  Children(folder))
            << std::hex << c.mask;
        EXPECT_TRUE(Children(Child(folder, L"only-hidden")).empty());

        Tree().SelectItem(Child(folder, L"plain"));
        PumpMessagesFor(30);
        EXPECT_TRUE(m_host.commands.empty()) << "a folder is no pick when files are listed";
        EXPECT_TRUE(m_field.IsPopupOpen());

        // Under 0x87 the label picked is doc, yet the text must end in doc.txt: the path comes
        // from the real file name and not from the label.
        Tree().SelectItem(Child(folder, c.docLabel));
        PumpMessagesFor(30);
        EXPECT_EQ(std::wstring(m_folder.Path()) + L"\\doc.txt", WindowText(m_field.m_hWnd)) << "the full name";
        ASSERT_EQ(1u, m_host.commands.size());
        EXPECT_EQ(5, m_host.commands[0].code);
        EXPECT_FALSE(m_field.IsPopupOpen());
    }
}

TEST_F(FolderCombo, AttributeBitsAdmitSystemHiddenAndReadOnlyEntries)
{
    // Files listed (0x80) to see the read-only one.
    struct Case {
        DWORD mask;
        std::vector<std::wstring> shown;
    } cases[] = {
        {0x97, {L"a", L"only-hidden", L"plain", L"doc.txt", L"readme"}},
        {0x197, {L"a", L"only-hidden", L"plain", L"s", L"doc.txt", L"readme"}},
        {0x297, {L"a", L"h", L"only-hidden", L"plain", L"doc.txt", L"readme"}},
        {0x897, {L"a", L"only-hidden", L"plain", L"doc.txt", L"readme", L"ro.txt"}},
        {0xF97, {L"a", L"h", L"only-hidden", L"plain", L"s", L"doc.txt", L"readme", L"ro.txt"}},
    };
    // The last case must stay the one with the hidden bit, because the check after the loop reads
    // the tree that this case leaves open.
    for (const Case& c : cases) {
        ASSERT_TRUE(NewField(c.mask));
        HTREEITEM folder = OpenAtFolder();
        ASSERT_NE(nullptr, folder);
        EXPECT_EQ(c.shown, Children(folder)) << std::hex << c.mask;
    }
    // With the hidden bit the folder holding only a hidden file gets a [+].
    EXPECT_EQ(kUnlisted, Children(Child(Tree().GetSelectedItem(), L"only-hidden")));
}

TEST_F(FolderCombo, NamesSortWithOrWithoutCase)
{
    ASSERT_TRUE(m_folder.AddFolder(L"B-upper"));
    // 0x17 and 0x13 differ by 0x04, which makes the order ignore case. Without it character codes
    // decide, and B (0x42) comes before a (0x61). Neither mask has 0x80, so the files stay out of
    // both lists.
    struct Case {
        DWORD mask;
        std::vector<std::wstring> order;
    } cases[] = {{0x17, {L"a", L"B-upper", L"only-hidden", L"plain"}}, {0x13, {L"B-upper", L"a", L"only-hidden", L"plain"}}};
    for (const Case& c : cases) {
        ASSERT_TRUE(NewField(c.mask));
        EXPECT_EQ(c.order, Children(OpenAtFolder())) << std::hex << c.mask;
    }
}

TEST_F(FolderCombo, SelectPathOpensDeepPathsAndStopsAtAMissingPiece)
{
    const CString deep = m_folder / L"a\\b\\c\\d\\e";
    // The closing backslash must not count as one more, empty piece: the tree still lands on e,
    // while the text keeps the backslash.
    m_field.SelectPath(deep + L"\\", TRUE);
    HTREEITEM e = Tree().GetSelectedItem();
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(L"e", std::wstring(Tree().GetItemText(e)));
    EXPECT_EQ(L"d", std::wstring(Tree().GetItemText(Tree().GetParentItem(e))));
    EXPECT_EQ(std::wstring(deep) + L"\\", WindowText(m_field.m_hWnd)) << "the text as given";

    // Pieces compare without case; the root alone selects the device.
    m_field.SelectPath(m_folder / L"A\\B", TRUE);
    // The label is the name as it stands on disk, not as it was typed in the path.
    EXPECT_EQ(L"b", std::wstring(Tree().GetItemText(Tree().GetSelectedItem())));
    m_field.SelectPath(L"\\", TRUE);
    EXPECT_EQ(Tree().GetRootItem(), Tree().GetSelectedItem());

    // A missing piece: no item, the selection stays, nothing is posted.
    EXPECT_EQ(nullptr, Tree().SelectPath(m_folder / L"a\\missing\\x"));
    EXPECT_EQ(Tree().GetRootItem(), Tree().GetSelectedItem());
    // The text is taken even though no such folder exists, and still no command may follow.
    m_field.SelectPath(m_folder / L"a\\missing", FALSE);
    EXPECT_EQ(std::wstring(m_folder / L"a\\missing"), WindowText(m_field.m_hWnd));
    PumpMessagesFor(30);
    EXPECT_TRUE(m_host.commands.empty());
}

TEST_F(FolderCombo, AFolderRemovedWhileShownExpandsEmptyAndCanStillBePicked)
{
    HTREEITEM folder = OpenAtFolder();
    HTREEITEM a = Child(folder, L"a");
    ASSERT_EQ(kUnlisted, Children(a));
    // The item stays in the tree with its placeholder; only the expansion below goes back to the
    // disk and finds nothing.
    DeleteTree(std::wstring(m_folder / L"a"));
    Tree().Expand(a, TVE_EXPAND);
    EXPECT_TRUE(Children(a).empty()) << "no placeholder and no [+] left";
    // The pick needs no folder on disk: the text is the item's path, and the command is posted as
    // for a folder that exists.
    Tree().SelectItem(a);
    PumpMessagesFor(30);
    EXPECT_EQ(std::wstring(m_folder / L"a"), WindowText(m_field.m_hWnd));
    EXPECT_EQ(1u, m_host.commands.size());
}

TEST_F(FolderCombo, OnlyTheDropDownButtonTogglesTheTree)
{
    RECT button;
    m_field.GetButtonRect(button);
    RECT client;
    m_field.GetClientRect(&client);
    // The button is as wide as a scroll bar and sits one edge in from the right. With a client
    // width of 192, an edge of 2 and a bar of 17 it spans 173 to 190, and the outside point below
    // falls at 169.
    EXPECT_EQ(client.right - GetSystemMetrics(SM_CXEDGE), button.right);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), button.right - button.left);
    const LPARAM inside = MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    const LPARAM outside = MAKELPARAM(button.left - 4, (button.top + button.bottom) / 2);

    // Sent rather than posted, so the field has handled the press when the next line looks.
    // Outside the button the tree is not even created.
    m_field.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, outside);
    EXPECT_EQ(nullptr, m_field.GetPopup());
    EXPECT_FALSE(m_field.GetDroppedState()) << "the box's own list never opens";
    m_field.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, inside);
    ASSERT_TRUE(m_field.IsPopupOpen());
    EXPECT_FALSE(m_field.GetDroppedState());
    // The tree hangs below the field down to the bottom of the host.
    RECT tree, field, host;
    GetWindowRect(Tree().m_hWnd, &tree);
    m_field.GetWindowRect(&field);
    m_host.GetWindowRect(&host);
    // Both are screen coordinates; the tree starts one pixel above the field's bottom edge, so the
    // two overlap by that row.
    EXPECT_EQ(field.bottom - 1, tree.top);
    EXPECT_EQ(host.bottom, tree.bottom);
    EXPECT_EQ(Tree().m_hWnd, GetFocus());
    // The same point again: a second press on the button closes the tree and picks nothing.
    m_field.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, inside);
    EXPECT_FALSE(m_field.IsPopupOpen());
    EXPECT_TRUE(m_host.commands.empty());
}

TEST_F(FolderCombo, SetFontReachesTheFieldAndTheTree)
{
    LOGFONTW big = {};
    // A negative height asks for the character height without the internal leading, not for the
    // cell height.
    big.lfHeight = -ScaleForDpi(15);
    wcscpy(big.lfFaceName, L"Tahoma");
    HFONT font = CreateFontIndirectW(&big);
    // The tree has to exist before SetFont, so that the test covers passing the font on to a tree
    // already created.
    m_field.TogglePopup();
    m_field.SetFont(font);
    DeleteObject(font);  // the field keeps its own copy
    LOGFONTW inField = {}, inTree = {};
    ASSERT_TRUE(GetObjectW(m_field.GetFont(), sizeof inField, &inField));
    ASSERT_TRUE(GetObjectW(Tree().GetFont(), sizeof inTree, &inTree));
    EXPECT_EQ(big.lfHeight, inField.lfHeight);
    EXPECT_EQ(big.lfHeight, inTree.lfHeight);
}

TEST(ShellIconProvider, FolderImagesByPathAndMask)
{
    CShellIconProvider provider;
    EXPECT_EQ(eShellIconCount, provider.GetSmallImageList()->GetImageCount());
    EXPECT_EQ(eShellIconCount, provider.GetLargeImageList()->GetImageCount());
    // Mask 2 asks for the special folder images: \My Documents is 1 closed and 2 open without it,
    // but 8 with it, open or not. The lower-case path with a closing backslash must match too.
    // \Temp is no special folder and keeps 1 and 2 even with the mask.
    struct Case {
        const wchar_t* path;
        BOOL open;
        DWORD mask;
        int icon;
    } cases[] = {
        {L"\\", FALSE, 0, 11},
        {L"\\", TRUE, 2, 12},
        {L"\\My Documents", FALSE, 0, 1},
        {L"\\My Documents", TRUE, 0, 2},
        {L"\\My Documents", FALSE, 2, 8},
        {L"\\my documents\\", TRUE, 2, 8},
        {L"\\Program Files", FALSE, 2, 6},
        {L"\\Windows", FALSE, 2, 4},
        {L"\\My Documents\\My Pictures", FALSE, 2, 5},
        {L"\\My Documents\\My Videos", FALSE, 2, 7},
        {L"\\My Documents\\Templates", FALSE, 2, 10},
        {L"\\Temp", FALSE, 2, 1},
        {L"\\Temp", TRUE, 2, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.icon, provider.GetFolderIcon(c.path, c.open, c.mask)) << c.path << " " << c.mask;
}

TEST(ShellIconProvider, FileImagesAreCopiedOncePerImage)
{
    TempFolder folder(L"ShellIcons");
    ASSERT_TRUE(folder.AddFile(L"one.txt", 1));
    ASSERT_TRUE(folder.AddFile(L"two.txt", 1));
    // Removes the shared provider whatever ran before, so that the next one has no lists to copy
    // from and must fall back to the built-in file image.
    DestroyIconProvider();
    {
        CShellIconProvider alone;
        EXPECT_EQ(eShellIconFile, alone.GetFileIcon(folder / L"one.txt")) << "without the panes' lists";
    }
    // Has to come before the second provider asks for a file image, or that one would get the
    // fallback as well.
    CreateIconProvider();
    CShellIconProvider provider;
    const int one = provider.GetFileIcon(folder / L"one.txt");
    EXPECT_GE(one, (int)eShellIconCount);
    EXPECT_EQ(one, provider.GetFileIcon(folder / L"two.txt"));
    // The first file's image took the last index, so a count of one + 1 shows that the second file
    // of the same type added nothing to either list.
    EXPECT_EQ(one + 1, provider.GetSmallImageList()->GetImageCount());
    EXPECT_EQ(one + 1, provider.GetLargeImageList()->GetImageCount());
}

TEST_F(FolderCombo, Screenshot)
{
    m_field.SelectPath(m_folder / L"a\\b", TRUE);
    UpdateWindow(m_host.m_hWnd);
    // UpdateWindow paints the host alone; the pump gives the field and the open tree time to paint
    // before the capture.
    PumpMessagesFor(100);
    std::wstring folder = BuildFolder() + L"\\screenshots";
    // The result is ignored because the call fails when the folder is already there from an
    // earlier run.
    CreateDirectoryW(folder.c_str(), nullptr);
    // The screen size in the name keeps runs on different screens apart: 240 by 320 gives
    // folder-combo-240x320.png.
    std::wstring name = L"\\folder-combo-" + std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" +
                        std::to_wstring(GetSystemMetrics(SM_CYSCREEN)) + L".png";
    EXPECT_TRUE(CaptureWindowToPng(m_host.m_hWnd, folder + name));
}

} // namespace
