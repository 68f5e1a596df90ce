// The list pane's ZIP mode in a real window: archives made by Info-ZIP and Python browsed level by level
// against `zipinfo -1`, "..", sorting, texts, the archive and entry menus with extract (checked with
// `unzip` and `diff -r`), check, add to archive (checked with `unzip -t`), bad archives, and screenshots.
#include "explorer/core/Cfg.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/panels/ZipPaneActions.h"
#include "explorer/panels/tests/ListPaneHost.h"
#include "explorer/panels/tests/MenuWatcher.h"
#include "explorer/resources/ListPaneIds.h"
#include "explorer/storage/ZipArchiveCache.h"
#include "explorer/storage/ZipGUI.h"
#include "explorer/storage/tests/ZipHostTools.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace testing_support;
using namespace zip_test;

// These file-scope variables carry data between the hook functions below and the test bodies.
// SetUp clears g_boxes, g_pickedFolder, g_pickerStart and g_archiveName, so each test starts
// without boxes or answers from the one before.
std::vector<MessageBoxRequest> g_boxes;
// Empty means that PickFolder acts as if the user cancelled.
std::wstring g_pickedFolder;
std::wstring g_pickerStart;
// Holds the options as the pane proposed them, copied before AnswerOptions puts in its own name,
// so a test can check the proposal itself.
ZIPOPTIONS g_proposal;
std::wstring g_archiveName;

// Stands in for the modal message box: it stores the request and answers IDYES at once, so no test
// waits for a user. The tests check both the text and the number of stored requests.
int RecordBox(const MessageBoxRequest& request, BOOL& remember)
{
    remember = FALSE;
    g_boxes.push_back(request);
    return IDYES;
}

BOOL AnswerOptions(ZIPOPTIONS& options)
{
    g_proposal = options;
    if (!g_archiveName.empty()) options.name = g_archiveName.c_str();
    return TRUE;
}

// The start folder is recorded before the cancel test, so it can be checked for a cancelled picker
// too. On cancel, chosen is left untouched.
BOOL PickFolder(HWND, const wchar_t* initial, CString& chosen)
{
    g_pickerStart = initial;
    if (g_pickedFolder.empty()) return FALSE;
    chosen = g_pickedFolder.c_str();
    return TRUE;
}

// Turns each char into one wide character, which is right for the ASCII names these tests use. A
// multi-byte UTF-8 name would come out as several wrong characters.
std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Runs a shell command in the folder; the test fails with its output when it fails.
void InFolder(const std::wstring& folder, const std::string& command)
{
    // Each call does its own cd, and && keeps the command from running elsewhere if the folder is
    // missing. The ASSERT returns from this helper alone: the test is marked failed but its body
    // goes on with the next statement.
    std::string out;
    ASSERT_EQ(0, RunHost("cd " + Quote(UnixPath(folder)) + " && " + command, &out)) << command << "\n" << out;
}

// Fixture that shows a list pane in a real window, with message boxes, folder picker and archive
// options answered by the functions above. GoogleTest builds a new object for each test, so the
// cache, the ZIP GUI and the host window start anew each time, while the profile settings are
// global and have to be saved and restored.
class ListPanelZip : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetProfileDefaults();
        LoadFormatStrings();
    }
    void SetUp() override
    {
        // Taken as a full copy, so a test may change any setting, as the sort test does with two
        // of them, and TearDown puts everything back.
        m_saved = GetProfileSettings();
        g_boxes.clear();
        g_pickedFolder.clear();
        g_pickerStart.clear();
        g_archiveName.clear();
        // The hooks are in place before the window opens, so a message or prompt raised from then
        // on reaches the test functions.
        SetMessageBoxPresenter(RecordBox);
        SetZipFolderPicker(PickFolder);
        m_gui.SetOptionsPrompt(AnswerOptions);
        // Passes on the path of a newly made archive as a file notice. The add-to-archive test
        // depends on this for its new row to appear.
        m_gui.SetCreatedNotify([](const CString& path) { NotifyFileCreated(path); });
        // When this fails, GoogleTest skips the test body but still runs TearDown, so the global
        // hooks and settings are reset all the same.
        ASSERT_TRUE(m_host.Open());
        Pane().Show(TRUE);
    }
    void TearDown() override
    {
        // The picker and the message box presenter are set through free functions and outlive the
        // fixture, so they are reset here. The two callbacks given to m_gui need no reset because
        // m_gui goes away with the fixture.
        SetZipFolderPicker(nullptr);
        SetMessageBoxPresenter(nullptr);
        GetProfileSettings() = m_saved;
    }

    CListPanel& Pane() { return m_host.Pane(); }
    HWND List() { return Pane().m_hWnd; }
    std::wstring Cell(int row, int column) { return m_host.Cell(row, column); }
    // Reads a column title through the header control. The buffer starts zeroed, so a column that
    // doesn't exist gives an empty string, and a title longer than 63 characters is cut.
    std::wstring Header(int column)
    {
        wchar_t text[64] = {};
        HDITEMW item = {};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        Header_GetItem(Pane().GetHeaderCtrl(), column, &item);
        return text;
    }
    std::vector<std::wstring> Names() { return m_host.Names(); }
    int RowOf(const std::wstring& name) { return m_host.RowOf(name); }
    // Looks the row up by name at each call, since row numbers change with every new listing. A
    // missing name fails the test but returns from this helper alone, so the caller continues at
    // the level it was on.
    void Activate(const std::wstring& name)
    {
        const int row = RowOf(name);
        ASSERT_GE(row, 0) << "no row " << std::string(name.begin(), name.end());
        Pane().ActivateItem(row, Pane().GetListItem(row));
    }
    // Tap and hold on the row, then the menu item of that text.
    void MenuOn(const std::wstring& name, const std::wstring& item)
    {
        // An empty item is passed by the menu test, which then reads the menu's texts from
        // g_menuItems instead of acting on a command.
        const int row = RowOf(name);
        ASSERT_GE(row, 0);
        RECT r = {};
        Pane().GetItemRect(row, &r, LVIR_LABEL);
        // The row is selected and focused explicitly before the hold, so the menu has this row to
        // act on.
        Pane().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // Made before the hold, so that it is already watching when the menu comes up.
        MenuWatcher watcher(item);
        // Aims 8 pixels into the label and at half the row's height: a label from 40 to 60 is
        // pressed at y = 50.
        Hold(List(), r.left + 8, (r.top + r.bottom) / 2);
        // Lets messages still in the queue run before the caller looks at the outcome.
        PumpMessagesFor(300);
    }
    // Every entry below the level shown, walked through the pane: folders end in "/"; back at the level after.
    void Walk(const std::wstring& prefix, std::set<std::wstring>& seen)
    {
        // The level's rows are copied first because the recursion below makes the pane show other
        // levels. Reading the pane's rows while descending would mix entries of different folders.
        std::vector<std::pair<std::wstring, bool>> rows;
        for (int row = 0; row < Pane().GetItemCount(); ++row) {
            LISTITEM* item = Pane().GetListItem(row);
            // Without this skip the walk would take the parent row for an entry and climb out of
            // the level it is listing.
            if (item->kind == eItemZipParent) continue;
            rows.emplace_back((const wchar_t*)item->name, item->kind == eItemZipFolder);
        }
        // For tree.zip the root call adds "docs/" and calls itself with that prefix, which adds
        // "docs/deep/", "docs/deep/numbers.txt" and "docs/empty.txt". The order of the rows
        // doesn't matter, as the results go into a set.
        for (const auto& entry : rows) {
            if (!entry.second) {
                seen.insert(prefix + entry.first);
                continue;
            }
            seen.insert(prefix + entry.first + L"/");
            Activate(entry.first);
            EXPECT_EQ(L"..", Cell(0, 0)) << "a folder inside an archive always gets a parent row";
            Walk(prefix + entry.first + L"/", seen);
            // Undoes the Activate above. The next entry of the copied list can be found only if
            // the pane is back at this level.
            Activate(L"..");
        }
    }
    static std::set<std::wstring> ZipInfo(const std::wstring& archive, bool withFolders)
    {
        // Gives the reference set that Walk's result is compared with, in the same form: full
        // paths with "/" and folders ending in "/". With withFolders set, folders that have no
        // entry of their own are added as well.
        std::string out;
        EXPECT_EQ(0, RunHost("zipinfo -1 " + Quote(UnixPath(archive)), &out)) << out;
        std::set<std::wstring> names;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty()) continue;
            // The whole line goes in first, then, if asked for, each leading part that ends in a
            // slash: "a/b/c/one.txt" also gives "a/", "a/b/" and "a/b/c/". The size test stops at
            // a trailing slash, because for a folder entry such as "a/b/" that part is the line
            // itself.
            names.insert(Widen(line));
            // Folders known only from deeper names.
            for (size_t slash = line.find('/'); withFolders && slash != std::string::npos && slash + 1 < line.size();
                 slash = line.find('/', slash + 1))
                names.insert(Widen(line.substr(0, slash + 1)));
        }
        return names;
    }
    // A folder with nested folders, an empty file and a few texts, zipped by Info-ZIP as "tree.zip".
    std::wstring MakeTreeArchive(const std::wstring& name, const std::string& zipOptions = "-r")
    {
        // zip runs inside src, so the entries are named "docs/..." and not "src/docs/...", while
        // the archive lands next to src. The 20000 random bytes of photo.jpg don't compress, which
        // keeps the archive well above the 3000 bytes that a later test cuts it to. The fixed time
        // on readme.txt gives the date column a known value.
        std::wstring folder = FreshFolder(name);
        InFolder(folder, "mkdir -p src/docs/deep src/pics && printf 'hello world' > src/readme.txt && "
                         "head -c 20000 /dev/urandom > src/pics/photo.jpg && : > src/docs/empty.txt && "
                         "seq 1 3000 > src/docs/deep/numbers.txt && touch -d '2021-06-01 10:20:30' src/readme.txt && "
                         "cd src && zip -q " + zipOptions + " ../tree.zip .");
        return folder;
    }

    // Members are destroyed in reverse order and after TearDown: the host window goes first, while
    // the ZIP GUI and the cache still exist. Keep m_host last.
    ProfileSettings m_saved;
    CZipArchiveCache m_cache;
    CZipGUI m_gui;
    CListPaneHost m_host;
};

TEST_F(ListPanelZip, ArchiveRowOpensLikeAFolderAndEveryLevelMatchesZipinfo)
{
    const std::wstring folder = MakeTreeArchive(L"PaneBrowse");
    Pane().OpenFolder(folder.c_str());
    // Opening the folder may have recorded calls of its own; clearing them makes the check below
    // speak about entering the archive alone.
    m_host.m_calls.clear();
    Activate(L"tree.zip");
    ASSERT_EQ(eListZIP, Pane().GetState());
    EXPECT_TRUE(m_host.m_calls.empty()) << "entering an archive sends no location";
    EXPECT_EQ((std::vector<std::wstring>{L"Name:", L"Compressed:", L"Size:", L"Date:", L"Type:"}),
              (std::vector<std::wstring>{Header(0), Header(1), Header(2), Header(3), Header(4)}));
    // The first listing runs from Z to A, ".." first and folders before files.
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"pics", L"docs", L"readme.txt"}), Names());
    const int readme = RowOf(L"readme.txt");
    // "hello world" is 11 bytes, and 11 / 1024 is about 0.0107, shown with two decimals.
    EXPECT_EQ(L"0.01 KB", Cell(readme, 2));
    EXPECT_EQ(L"6/1/2021", Cell(readme, 3));
    EXPECT_EQ(L"", Cell(RowOf(L"docs"), 1)) << "a folder has no compressed size";
    EXPECT_EQ(L"", Cell(RowOf(L"docs"), 2));
    EXPECT_EQ(L"Folder", Cell(RowOf(L"docs"), 4));
    EXPECT_EQ(L"Parent Folder", Cell(0, 4));

    std::set<std::wstring> seen;
    // Walk ends on the level it started from, here the root, so the steps after it can activate
    // "docs" directly.
    Walk(L"", seen);
    // No folders need to be derived here, since zip -r stores an entry for each folder.
    EXPECT_EQ(ZipInfo(folder + L"\\tree.zip", false), seen);

    Activate(L"docs");
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"deep", L"empty.txt"}), Names());
    EXPECT_EQ(L"0.00 KB", Cell(RowOf(L"empty.txt"), 2));
    // Two steps up are needed: the first goes from docs to the archive's root and stays in ZIP
    // mode, the second leaves the archive.
    Activate(L"..");
    EXPECT_EQ(eListZIP, Pane().GetState());
    Activate(L"..");
    ASSERT_EQ(eListFS, Pane().GetState()) << "\"..\" at the archive's root goes back to its folder";
    EXPECT_EQ(CString(folder.c_str()), Pane().GetFolder());
    ASSERT_FALSE(m_host.m_calls.empty());
    EXPECT_EQ(L"ListLocationChanged(3," + folder + L")", m_host.m_calls.back());
    EXPECT_GE(RowOf(L"tree.zip"), 0);
}

TEST_F(ListPanelZip, ArchivesOfOtherToolsShowTheirFolders)
{
    // Both archives lack an entry for "a/b/c/", which is known only from the path of one.txt. The
    // first has no folder entries at all; in the second "a/" and "a/b/" exist, but with attribute
    // 0, so the trailing slash is what marks them as folders.
    struct Case {
        const char* what;
        std::string make;
    } cases[] = {
        {"zip -D: no folder entries", "mkdir -p a/b/c && printf 1 > a/b/c/one.txt && printf 2 > a/two.txt && "
                                      "zip -q -r -D t.zip a"},
        {"Python's zipfile, folder entries of attribute 0",
         "python3 -c " + Quote("import zipfile\nz=zipfile.ZipFile('t.zip','w')\n"
                               "i=zipfile.ZipInfo('a/');i.external_attr=0;z.writestr(i,b'')\n"
                               "i=zipfile.ZipInfo('a/b/');i.external_attr=0;z.writestr(i,b'')\n"
                               "z.writestr('a/b/c/one.txt',b'1')\nz.writestr('a/two.txt',b'2')\nz.close()")},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives each case its own folder, PaneTools0 and PaneTools1, so the two files
        // named t.zip don't meet.
        const std::wstring folder = FreshFolder(L"PaneTools" + std::to_wstring(n++));
        InFolder(folder, c.make);
        Pane().OpenFolder(folder.c_str());
        Activate(L"t.zip");
        ASSERT_EQ(eListZIP, Pane().GetState()) << c.what;
        std::set<std::wstring> seen;
        Walk(L"", seen);
        // Here the reference must include derived folders: for the zip -D case zipinfo prints two
        // files, and the set grows to five names with "a/", "a/b/" and "a/b/c/".
        EXPECT_EQ(ZipInfo(folder + L"\\t.zip", true), seen) << c.what;
        EXPECT_EQ(L"Folder", Cell(RowOf(L"a"), 4)) << c.what;
    }
}

TEST_F(ListPanelZip, SortKeepsParentFirstAndFoldersBeforeFiles)
{
    const std::wstring folder = FreshFolder(L"PaneSort");
    InFolder(folder, "mkdir -p z/Bdir a && printf 1 > z/A.txt && printf 2 > z/c.txt && printf 3 > z/b.txt && "
                     "printf 4 > z/Bdir/x && zip -q -r s.zip z");
    Pane().OpenFolder(folder.c_str());
    Activate(L"s.zip");
    Activate(L"z");
    // Descending by name with case ignored gives c, b, A. Bdir stays above them because folders
    // come first in either direction.
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"Bdir", L"c.txt", L"b.txt", L"A.txt"}), Names());
    GetProfileSettings().m_bListIgnoreCase = 0;
    Pane().SortByColumn(0, TRUE);
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"Bdir", L"A.txt", L"b.txt", L"c.txt"}), Names());
    Pane().SortByColumn(2, TRUE);
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"Bdir", L"A.txt", L"b.txt", L"c.txt"}), Names())
        << "only the name column sorts in this mode";
    GetProfileSettings().m_bListShowExt = 0;
    Pane().SortByColumn(0, FALSE);
    // The row of A.txt is now found as "A". TearDown restores this setting and the case setting
    // changed above.
    EXPECT_GE(RowOf(L"A"), 0) << "hidden extensions hide them in archives too";
}

TEST_F(ListPanelZip, ExtractHereAndToGiveWhatUnzipGives)
{
    const std::wstring folder = MakeTreeArchive(L"PaneExtract");
    // unzip's own output is the reference for all the comparisons in this test.
    InFolder(folder, "mkdir expected && cd expected && unzip -q ../tree.zip");
    Pane().OpenFolder(folder.c_str());
    MenuOn(L"tree.zip", L"Extract Here");
    // The archive's content is now mixed with src, expected and tree.zip in one folder, so the
    // comparisons name docs, pics and readme.txt one by one. The time check below prints %P for
    // "find ." and %p for the named paths, which yields the same form, such as "docs/empty.txt",
    // on both sides.
    InFolder(folder, "diff -r expected/docs docs && diff -r expected/pics pics && cmp expected/readme.txt readme.txt");
    // The times are the archive's (the test runs with TZ pinned).
    InFolder(folder, "test \"$(cd expected && find . -type f -printf '%P %T@\\n' | sort)\" = "
                     "\"$(find docs pics readme.txt -type f -printf '%p %T@\\n' | sort)\"");

    // The test doesn't create this folder beforehand, so the extraction has to.
    const std::wstring target = folder + L"\\chosen";
    g_pickedFolder = target;
    MenuOn(L"tree.zip", L"Extract To ...");
    EXPECT_EQ(folder, g_pickerStart) << "the picker starts at the current folder";
    InFolder(folder, "diff -r expected chosen");

    // One folder entry of the archive to a folder of the user's choice; the picker starts at the archive's folder.
    Activate(L"tree.zip");
    // Cleared so that the value left by the previous picker can't satisfy the check below.
    g_pickerStart.clear();
    g_pickedFolder = folder + L"\\one";
    MenuOn(L"docs", L"Extract To ...");
    EXPECT_EQ(folder, g_pickerStart);
    InFolder(folder, "diff -r expected/docs one/docs && test ! -e one/pics");
    // Cancelling the picker does nothing.
    g_pickedFolder.clear();
    MenuOn(L"readme.txt", L"Extract To ...");
    // Nothing has cleared g_boxes since SetUp, so this also shows that the extractions above
    // raised no message.
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ListPanelZip, AnArchiveReplacedWhileShownIsListedAgainAndARowThatIsGoneSaysSo)
{
    const std::wstring folder = MakeTreeArchive(L"PaneReplaced");
    Pane().OpenFolder(folder.c_str());
    Activate(L"tree.zip");
    ASSERT_GE(RowOf(L"docs"), 0);
    // Another program saves a new archive over it, without "docs"; the rows are used before its notice comes.
    InFolder(folder, "mkdir other && printf x > other/new.txt && cd other && zip -q ../next.zip new.txt && cd .. && "
                     "mv next.zip tree.zip");
    g_boxes.clear();
    // No notice has been sent for the replaced file, so it is this activation itself that must
    // discover the change.
    Activate(L"docs");
    ASSERT_EQ(1u, g_boxes.size()) << "the row that is gone says so";
    EXPECT_GE(g_boxes[0].text.Find(L"docs"), 0) << (const wchar_t*)g_boxes[0].text;
    EXPECT_EQ(-1, RowOf(L"docs"));
    EXPECT_GE(RowOf(L"new.txt"), 0) << "the archive is listed again";
    // Deleted: the pane goes to the folder that held it once the notice of the deletion reaches the hub.
    ASSERT_TRUE(DeleteFileW((folder + L"\\tree.zip").c_str()));
    // The test sends the notice itself. The pane's reaction may come later, which is why the state
    // is waited for and not checked at once.
    GetShellProcessor()->FileDeleted((folder + L"\\tree.zip").c_str());
    EXPECT_TRUE(WaitUntil([&] { return Pane().GetState() == eListFS; })) << "the pane leaves the archive";
    EXPECT_EQ(CString(folder.c_str()), Pane().GetFolder());
    // Still the one box from the tap on docs; the deletion added none.
    EXPECT_EQ(1u, g_boxes.size()) << "a change nobody acted on asks nothing";
}

// Another program cuts a shown archive short: the pane says so, once, naming the archive, and lists the folder
// that holds it, whether the change's notice or a tap on one of its rows meets the change first. An archive
// written a moment ago may still be being written: what is said comes once it has been left alone a moment.
TEST_F(ListPanelZip, AShownArchiveCutShortSaysSoAndLeavesForItsFolder)
{
    const std::wstring folder = MakeTreeArchive(L"PaneCut");
    // A good copy from which each case restores tree.zip, as the case before has left it cut.
    InFolder(folder, "cp tree.zip whole.zip");
    // The two ways in which the pane can first meet the change. The lambdas use the test's folder
    // variable by reference, so it has to outlive the loop.
    const struct {
        const char* what;
        std::function<void()> meet;
    } cases[] = {
        {"its change notice", [&] { GetShellProcessor()->FileChanged((folder + L"\\tree.zip").c_str()); }},
        {"a tap on a folder row", [&] { Activate(L"docs"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InFolder(folder, "cp whole.zip tree.zip");
        Pane().OpenFolder(folder.c_str());
        Activate(L"tree.zip");
        ASSERT_GE(RowOf(L"docs"), 0);
        // A ZIP file keeps its central directory at the end, so the first 3000 bytes hold the
        // start of the data but no directory to list from.
        InFolder(folder, "head -c 3000 whole.zip > tree.zip");
        g_boxes.clear();
        c.meet();
        ASSERT_TRUE(WaitUntil([] { return !g_boxes.empty(); })) << "a message says so";
        // Goes on pumping after the first box so that a second one, if raised late, would be
        // counted by the next check.
        PumpMessagesFor(700);
        ASSERT_EQ(1u, g_boxes.size()) << "once";
        EXPECT_GE(g_boxes[0].text.Find(L"tree.zip"), 0) << (const wchar_t*)g_boxes[0].text;
        EXPECT_EQ(eListFS, Pane().GetState()) << "the pane leaves the archive";
        EXPECT_EQ(CString(folder.c_str()), Pane().GetFolder());
        EXPECT_GE(RowOf(L"tree.zip"), 0);
    }
}

TEST_F(ListPanelZip, EntryMenusOfferOnlyExtractAndTheArchiveMenuItsCommands)
{
    const std::wstring folder = MakeTreeArchive(L"PaneMenus");
    Pane().OpenFolder(folder.c_str());
    MenuOn(L"tree.zip", std::wstring());
    // Must be an ASSERT: the comparison below reads begin() + 3, which would run past the end of a
    // shorter menu.
    ASSERT_GE(g_menuItems.size(), 3u);
    EXPECT_EQ((std::vector<std::wstring>{L"Extract Here", L"Extract To ...", L"Check Archive"}),
              std::vector<std::wstring>(g_menuItems.begin(), g_menuItems.begin() + 3));
    EXPECT_NE(g_menuItems.end(), std::find(g_menuItems.begin(), g_menuItems.end(), L"Paste (greyed)"));
    Activate(L"tree.zip");
    for (const wchar_t* row : {L"docs", L"readme.txt"}) {
        MenuOn(row, std::wstring());
        // Compares the whole menu and not just its start, so any extra command on an entry fails
        // the test.
        EXPECT_EQ((std::vector<std::wstring>{L"Extract Here", L"Extract To ..."}), g_menuItems);
    }
    // Cleared first, since the texts of readme.txt's menu would otherwise still be there and hide
    // that no menu came up.
    g_menuItems.clear();
    MenuOn(L"..", std::wstring());
    EXPECT_TRUE(g_menuItems.empty()) << "the parent row has no menu";
}

TEST_F(ListPanelZip, AFileInsideOpensFromItsCopyInTemp)
{
    const std::wstring folder = MakeTreeArchive(L"PaneOpen");
    Pane().OpenFolder(folder.c_str());
    Activate(L"tree.zip");
    // Plants an outdated copy at the path the pane is expected to use, so the content check below
    // proves that the file is written anew from the archive. The result is ignored because the
    // folder may already exist.
    CreateDirectoryW(L"\\Temp\\tree", nullptr);
    WriteFileBytes(L"\\Temp\\tree\\readme.txt", "an older copy");
    m_host.m_calls.clear();
    Activate(L"readme.txt");
    ASSERT_EQ(1u, m_host.m_calls.size());
    EXPECT_EQ(L"OpenFile(\\Temp\\tree\\readme.txt)", m_host.m_calls[0]);
    EXPECT_EQ("hello world", ReadFileBytes(L"\\Temp\\tree\\readme.txt"));
    EXPECT_EQ(eListZIP, Pane().GetState()) << "the listing stays";
}

TEST_F(ListPanelZip, CheckArchiveNamesTheDamagedEntry)
{
    const std::wstring folder = FreshFolder(L"PaneCheck");
    // bad.zip is written without compression, Python's default, so the run of B bytes can be found
    // in the raw file. Changing one of them to 0x43 breaks that entry's checksum but leaves the
    // directory intact: the archive still opens, ok.txt passes, and broken.txt is the one to be
    // named.
    InFolder(folder, "python3 -c " + Quote("import zipfile\n"
                                           "z=zipfile.ZipFile('good.zip','w',zipfile.ZIP_DEFLATED)\n"
                                           "z.writestr('a.txt',b'a'*100000)\nz.close()\n"
                                           "z=zipfile.ZipFile('bad.zip','w')\nz.writestr('ok.txt',b'ok')\n"
                                           "z.writestr('broken.txt',b'B'*5000)\nz.close()\n"
                                           "b=bytearray(open('bad.zip','rb').read()); i=b.find(b'B'*100); b[i+10]=0x43\n"
                                           "open('bad.zip','wb').write(b)\n"));
    Pane().OpenFolder(folder.c_str());
    MenuOn(L"good.zip", L"Check Archive");
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_STREQ(L"No errors found during test operation.", g_boxes[0].text);
    // Both checks expect exactly one box, so the first must be removed before the second runs.
    g_boxes.clear();
    MenuOn(L"bad.zip", L"Check Archive");
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_STREQ(L"Corrupted file: broken.txt", g_boxes[0].text);
}

TEST_F(ListPanelZip, AddToArchiveWritesAnArchiveUnzipPassesAndTheListShowsIt)
{
    const std::wstring folder = FreshFolder(L"PaneAdd");
    InFolder(folder, "mkdir -p data/sub && printf abc > data/sub/a.txt && : > empty.txt && "
                     "seq 1 5000 > numbers.txt && gzip -k numbers.txt");
    Pane().OpenFolder(folder.c_str());
    for (const wchar_t* name : {L"data", L"empty.txt", L"numbers.txt.gz"}) {
        const int row = RowOf(name);
        ASSERT_GE(row, 0);
        // Both state and mask name just the selected bit, so the rows add up to a selection of
        // three. numbers.txt, kept by gzip -k, is left out and must not show up in the archive.
        Pane().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    g_archiveName = L"made.zip";
    // SendMessage returns after the command has been handled, and the unzip check right below
    // counts on made.zip being complete by then.
    SendMessageW(List(), WM_COMMAND, ID_LIST_FILE_ADD_TO_ARCHIVE, 0);
    EXPECT_STREQ(folder.c_str(), g_proposal.folder);
    std::string out;
    EXPECT_EQ(0, RunHost("unzip -t " + Quote(UnixPath(folder + L"\\made.zip")), &out)) << out;
    EXPECT_EQ(0, RunHost("unzip -Z -v " + Quote(UnixPath(folder + L"\\made.zip")) +
                             " | grep -A12 'numbers.txt.gz' | grep -q 'compression method:.*none (stored)'",
                         &out))
        << "an already compressed file is stored";
    // Gives the notice about the new file time to be handled before the row is looked for.
    PumpMessagesFor(700);
    EXPECT_GE(RowOf(L"made.zip"), 0) << "the new archive is announced and listed";
    Activate(L"made.zip");
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"data", L"numbers.txt.gz", L"empty.txt"}), Names());
}

TEST_F(ListPanelZip, BadArchivesLeaveThePaneOrGiveAnEmptyListing)
{
    const std::wstring folder = FreshFolder(L"PaneBad");
    InFolder(folder, ": > empty.zip && printf 'not an archive at all' > junk.zip && "
                     "seq 1 20000 > big.txt && zip -q whole.zip big.txt && head -c 3000 whole.zip > cut.zip && "
                     "mkdir wide && for i in $(seq 1 1000); do : > wide/f$i.txt; done && zip -q -r wide.zip wide && "
                     "python3 -c " + Quote("import zipfile\nz=zipfile.ZipFile('blank.zip','w')\nz.close()"));
    Pane().OpenFolder(folder.c_str());
    // Zero bytes, plain text, an archive cut before its directory, and a valid archive without
    // entries: for each one the pane has to stay in the folder listing.
    for (const wchar_t* name : {L"empty.zip", L"junk.zip", L"cut.zip", L"blank.zip"}) {
        Activate(name);
        EXPECT_EQ(eListFS, Pane().GetState()) << std::string(name, name + wcslen(name));
        EXPECT_EQ(CString(folder.c_str()), Pane().GetFolder());
    }
    MenuOn(L"cut.zip", L"Check Archive");
    // The count covers the whole test, as nothing clears g_boxes: the four activations above
    // raised no message, and this one comes from the menu command.
    ASSERT_EQ(1u, g_boxes.size()) << "an archive command on an archive that does not open says so";
    EXPECT_STREQ(L"Unsupported or invalid zip format.", g_boxes[0].text);
    Activate(L"wide.zip");
    Activate(L"wide");
    EXPECT_EQ(1001, Pane().GetItemCount()) << "a thousand entries and the parent row";
}

TEST_F(ListPanelZip, LargeEntriesListTheirSizeAndDotStepsAreNoRows)
{
    const std::wstring folder = FreshFolder(L"PaneSizes");
    // A ZIP64 entry stating 5 GiB (sizes in its ZIP64 fields), and names with "." steps and "...".
    InFolder(folder, "python3 -c " + Quote("import zipfile,struct,zlib\n"
                                           "U=5<<30; c=zlib.compressobj(9,zlib.DEFLATED,-15); d=c.compress(bytes(1<<16))+c.flush()\n"
                                           "n=b'big.bin'; x=struct.pack('<HHQQ',1,16,U,len(d))\n"
                                           "l=struct.pack('<IHHHHHIIIHH',0x04034b50,45,0,8,0,0x21,0,0xFFFFFFFF,0xFFFFFFFF,"
                                           "len(n),len(x))+n+x+d\n"
                                           "r=struct.pack('<IHHHHHHIIIHHHHHII',0x02014b50,45,45,0,8,0,0x21,0,0xFFFFFFFF,"
                                           "0xFFFFFFFF,len(n),len(x),0,0,0,0,0)+n+x\n"
                                           "e=struct.pack('<IHHHHIIH',0x06054b50,0,0,1,1,len(r),len(l),0)\n"
                                           "open('big.zip','wb').write(l+r+e)\n"
                                           "z=zipfile.ZipFile('dots.zip','w')\n"
                                           "for m in ('./a.txt','d/./e.txt','.../y.txt','./','x/..'): z.writestr(m,b'1')\n"
                                           "z.close()\n"));
    Pane().OpenFolder(folder.c_str());
    Activate(L"big.zip");
    ASSERT_EQ(eListZIP, Pane().GetState());
    std::string out;
    // Makes sure that the hand-built archive is readable by unzip and states 5368709120 bytes
    // before the pane is judged by it. The stored data is just 64 KiB of zeros, compressed; the
    // large size exists in the headers alone.
    ASSERT_EQ(0, RunHost("unzip -l " + Quote(UnixPath(folder + L"\\big.zip")) + " | grep -c '5368709120 .*big.bin'", &out))
        << out;
    // Cut to 32 bits, 5 GiB would become 1073741824, which is 1 GiB.
    EXPECT_EQ(std::wstring(FormatFileSize(5ull << 30)), Cell(RowOf(L"big.bin"), 2)) << "not cut to 32 bits";
    Activate(L"..");
    Activate(L"dots.zip");
    ASSERT_EQ(eListZIP, Pane().GetState());
    // "./a.txt" is listed as a.txt at the root and "d/./e.txt" gives the folder d, while
    // ".../y.txt", "./" and "x/.." give no row.
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"d", L"a.txt"}), Names()) << "no \".\" or \"...\" folder";
}

TEST_F(ListPanelZip, Screenshots)
{
    const std::wstring folder = MakeTreeArchive(L"PaneShots");
    Pane().OpenFolder(folder.c_str());
    Activate(L"tree.zip");
    Activate(L"docs");
    // Lets the window finish painting before it is captured.
    PumpMessagesFor(200);
    // The screen size is part of the file name, so runs on different screen sizes don't overwrite
    // each other's pictures.
    const std::wstring screen = std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" +
                                std::to_wstring(GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(CaptureWindowToPng(nullptr, ScreenshotPath(L"listpane-zip-" + screen)));
}

} // namespace
