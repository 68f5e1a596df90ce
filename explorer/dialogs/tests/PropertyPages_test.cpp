// The file and folder property sheets on the test device: what the General pages show for files the test
// makes (sizes, times in the pinned locale, attributes), what OK applies (checked on the host), that Cancel
// and an untouched name change nothing, that files in ROM refuse changes, the folder totals, and the
// cluster-chain page against mshowfat's chain of the card image.
#include "DialogScript.h"
#include "explorer/core/Settings.h"
#include "explorer/dialogs/ClusterChainPage.h"
#include "explorer/dialogs/FolderPropertyPage.h"
#include "explorer/dialogs/PropertySheets.h"
#include "explorer/dialogs/SettingsSheet.h"
#include "explorer/panels/FileProps.h"
#include "explorer/panels/IconProvider.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/panels/VolumeCache.h"
#include "explorer/panels/tests/FileOpsFixture.h"
#include "explorer/resources/PropertyPagesIds.h"
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FSUtil.h"
#include "platform/device/DeviceConfig.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/HostCommand.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceFind.h"

#include <commctrl.h>
#include <functional>
#include <map>
#include <regex>

using namespace fileops_test;

namespace {

// Pages are direct children of the sheet, and GetDlgItem looks only at a page's own children, so a
// match is the page itself. A hidden page is skipped, which makes null mean "not shown yet" as
// well as "no such page".
HWND PageWith(HWND sheet, int controlId)
{
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, controlId) && IsWindowVisible(child)) return child;
    return nullptr;
}

std::wstring Text(HWND page, int id)
{
    // Zeroed first, so a control that is not there reads as an empty string. Texts are cut at 511
    // characters.
    wchar_t text[512] = {};
    GetDlgItemTextW(page, id, text, 512);
    return text;
}

// Sets a box as a tap does: checked, unchecked or (three-state boxes) indeterminate.
void SetBox(HWND page, int id, int state)
{
    HWND box = GetDlgItem(page, id);
    // BM_SETCHECK changes the box without notifying the parent, so the page would never learn of
    // it without the BN_CLICKED below. Both are sent, not posted: the page has handled the click
    // when SetBox returns, and two calls in a row reach it in order.
    SendMessageW(box, BM_SETCHECK, state, 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)box);
}

void TypeName(HWND page, const wchar_t* name)
{
    HWND edit = GetDlgItem(page, IDC_PROP_NAME);
    SetWindowTextW(edit, name);
    // A multi-line edit does not announce text set through SetWindowTextW, so the notice is sent
    // by hand and reaches the page whatever the edit's style.
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_PROP_NAME, EN_CHANGE), (LPARAM)edit);
}

void Press(HWND page, int id)
{
    // Posted, so the page handles the button only after the calling script step has returned to
    // the message loop. Sent, it could end the sheet while that step is still using its windows.
    PostMessageW(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(page, id));
}

// The host's modification time set to a fixed UTC moment.
void SetHostTime(const std::wstring& path, const char* when)
{
    // The moment goes between single quotes as it stands, so it must hold no apostrophe; the path
    // is quoted by ShellQuote. A failed assertion leaves only this helper, and the calling test
    // runs on.
    ASSERT_EQ(0, Host(std::string("touch -m -d '") + when + "' " + testing_support::ShellQuote(HostPath(path))));
}

bool HostWritable(const std::wstring& path)
{
    std::string mode;
    Host("stat -c %A " + testing_support::ShellQuote(HostPath(path)), &mode);
    // The mode reads like "-rw-r--r--": index 2 is the owner's write bit, 'w' here and '-' once
    // the file is read-only. Output shorter than three characters gives false, so check that the
    // file exists before taking false for read-only.
    return mode.size() > 2 && mode[2] == 'w';
}

// Starts the storage classes, icons and format strings the sheets draw on, and gives each test
// fresh change flags and its own copy of the settings to alter.
class PropertyPages : public FileOpsTest {
protected:
    void SetUp() override
    {
        FileOpsTest::SetUp();
        CDsk::Initialize();
        CFSUtil::Initialize();
        CFATHelper::Initialize();
        CreateIconProvider();
        LoadFormatStrings();
        // Copied whole before the date format is changed, so that TearDown can put back every
        // setting.
        m_saved = GetProfileSettings();
        GetProfileSettings().m_bDateFormatLong = 1;
        // The record of requested changes is shared and outlives a sheet: tests read its flags
        // after the sheet has closed. Clearing it here keeps one test's flags out of the next.
        GetFilePropChange() = FILEPROPCHANGE();
    }
    void TearDown() override
    {
        GetProfileSettings() = m_saved;
        // The volume list is released while the storage classes are still up; these then end in
        // the reverse of the order SetUp started them.
        FreeVolumeList();
        DestroyIconProvider();
        CFATHelper::Finalize();
        CFSUtil::Finalize();
        CDsk::Finalize();
        FileOpsTest::TearDown();
    }

    // Runs a sheet; once its page holding the control shows (and, for a folder, its count ended), act
    // reads or changes it, then the button ends the sheet.
    static void Script(dialog_script::Script& script, int controlId, std::function<void(HWND)> act, int button)
    {
        // Captured by value, because this function returns before the sheet opens. The act passed
        // in may hold references to the test's locals, which live on through the modal call that
        // runs the step.
        script.Add([=]() {
            HWND sheet = dialog_script::FindOwnWindow(L"Properties");
            if (!sheet) return false;
            HWND page = PageWith(sheet, controlId);
            // An enabled OK is the sign that the page is ready. Acting earlier on a folder would
            // read totals that are still growing.
            if (!page || !IsWindowEnabled(GetDlgItem(page, IDC_PROP_OK))) return false;
            act(page);
            Press(page, button);
            return true;
        });
    }

    ProfileSettings m_saved;
};

TEST_F(PropertyPages, TheFilePageShowsTheFile)
{
    // An extension no program is registered for, so the type falls back to the extension itself
    // and the program to "N/A".
    const std::wstring file = Work(L"report.qzx");
    // 1536 bytes are exactly 1.5 times 1024, so the rounded figure has one possible text, 1.50 KB.
    PutFile(file, std::string(1536, 'r'));
    SetHostTime(file, "2024-03-05 14:30:00 UTC");
    // Set and clear attributes alternate in the order the boxes are read below, so a box showing
    // its neighbour's attribute fails.
    ASSERT_TRUE(CeSetFileAttributes(file.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    std::map<int, std::wstring> shown;
    int boxes[4] = {};
    std::wstring gauge;
    dialog_script::Script script;
    Script(script, IDC_PROP_NAME, [&](HWND page) {
        for (int id : {IDC_PROP_NAME, IDC_PROP_TYPE, IDC_PROP_EXTRA, IDC_PROP_LOCATION, IDC_PROP_SIZE, IDC_PROP_DISK,
                       IDC_PROP_MODIFIED, IDC_PROP_TYPE_LABEL})
            shown[id] = Text(page, id);
        const int ids[4] = {IDC_PROP_ARCHIVE, IDC_PROP_SYSTEM, IDC_PROP_HIDDEN, IDC_PROP_READONLY};
        for (int i = 0; i < 4; ++i) boxes[i] = (int)IsDlgButtonChecked(page, ids[i]);
        gauge = Text(page, IDC_PROP_GAUGE);
    }, IDC_PROP_CANCEL);
    // The call is modal: it returns after the script has pressed the button, so the captured
    // values are complete from here on.
    EXPECT_FALSE(ShowFileProperties(file.c_str(), nullptr)) << "cancelled";
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(L"Type:", shown[IDC_PROP_TYPE_LABEL]);
    EXPECT_EQ(L"report.qzx", shown[IDC_PROP_NAME]);
    EXPECT_EQ(L".qzx File", shown[IDC_PROP_TYPE]);
    EXPECT_EQ(L"N/A", shown[IDC_PROP_EXTRA]) << "no program opens the type";
    EXPECT_EQ(Work(), shown[IDC_PROP_LOCATION]);
    EXPECT_EQ(L"(1.50 KB) 1536 bytes", shown[IDC_PROP_SIZE]);
    EXPECT_EQ(L"(1.50 KB) 1536 bytes", shown[IDC_PROP_DISK]) << "a file in RAM has no clusters";
    // 14:30 UTC is expected as 2:30 PM, so this holds only while the device's time zone is UTC.
    EXPECT_EQ(L"3/5/2024, 2:30:00 PM", shown[IDC_PROP_MODIFIED]);
    EXPECT_EQ(BST_CHECKED, boxes[0]);
    EXPECT_EQ(BST_UNCHECKED, boxes[1]);
    EXPECT_EQ(BST_CHECKED, boxes[2]);
    EXPECT_EQ(BST_UNCHECKED, boxes[3]);
    // Only the wording is checked, since the percentage depends on how full the store is.
    EXPECT_NE(std::wstring::npos, gauge.find(L"% used from ")) << "the object store's total is known: " << gauge;
}

TEST_F(PropertyPages, OkAppliesTheTickedAttributesAndTheTypedName)
{
    const std::wstring file = Work(L"plain.txt");
    PutFile(file, "data");
    dialog_script::Script script;
    Script(script, IDC_PROP_NAME, [](HWND page) {
        SetBox(page, IDC_PROP_READONLY, BST_CHECKED);
        SetBox(page, IDC_PROP_HIDDEN, BST_CHECKED);
        // The device refuses "?" in names: it goes at once; the apostrophe stays.
        TypeName(page, L"O'Brien?.txt");
    }, IDC_PROP_OK);
    EXPECT_TRUE(ShowFileProperties(file.c_str(), nullptr));
    EXPECT_TRUE(script.Done());
    const std::wstring renamed = Work(L"O'Brien.txt");
    EXPECT_FALSE(Exists(file));
    // Must stop the test on failure: for a missing file the attribute query returns all bits set,
    // and HostWritable returns false, so the checks below would pass for nothing.
    ASSERT_TRUE(Exists(renamed));
    EXPECT_EQ("data", FileBytes(renamed));
    DWORD attributes = CeGetFileAttributes(renamed.c_str());
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_FALSE(HostWritable(renamed)) << "read-only reaches the host's mode bits";
    // Windows refuses to delete a read-only file, so the attribute is taken off again.
    ASSERT_TRUE(CeSetFileAttributes(renamed.c_str(), FILE_ATTRIBUTE_NORMAL));
}

TEST_F(PropertyPages, CancelAndAnUntouchedPageChangeNothing)
{
    const std::wstring file = Work(L"keep.txt");
    PutFile(file, "keep");
    const DWORD before = CeGetFileAttributes(file.c_str());
    dialog_script::Script cancelled;
    Script(cancelled, IDC_PROP_NAME, [](HWND page) {
        SetBox(page, IDC_PROP_READONLY, BST_CHECKED);
        TypeName(page, L"other.txt");
    }, IDC_PROP_CANCEL);
    EXPECT_FALSE(ShowFileProperties(file.c_str(), nullptr));
    EXPECT_TRUE(Exists(file));
    EXPECT_FALSE(Exists(Work(L"other.txt")));
    EXPECT_EQ(before, CeGetFileAttributes(file.c_str()));
    EXPECT_TRUE(HostWritable(file));

    // The page filling its own name field is no edit: OK renames nothing and sets no attribute.
    dialog_script::Script untouched;
    // The act is empty: the page is only opened and confirmed, so a flag set afterwards can come
    // only from the page's own filling of its controls.
    Script(untouched, IDC_PROP_NAME, [](HWND) {}, IDC_PROP_OK);
    // True although nothing was changed: the result tells that the sheet was confirmed and not
    // refused, not that a file was altered.
    EXPECT_TRUE(ShowFileProperties(file.c_str(), nullptr));
    EXPECT_FALSE(GetFilePropChange().rename);
    EXPECT_FALSE(GetFilePropChange().changeReadOnly);
    // Comparing the whole folder catches a stray copy or second name as well as a rename.
    EXPECT_EQ(std::vector<std::wstring>{L"keep.txt"}, Listing(Work()));
    EXPECT_EQ(before, CeGetFileAttributes(file.c_str()));
}

TEST_F(PropertyPages, FilesInRomRefuseChanges)
{
    std::wstring rom;
    // The configuration may name files that are not present, so only an entry whose attributes can
    // be read is taken; with several, the last one wins.
    for (const device::RomFileConfig& entry : device::GetDeviceConfig().romFiles)
        if (CeGetFileAttributes(entry.path.c_str()) != INVALID_FILE_ATTRIBUTES) rom = entry.path;
    ASSERT_FALSE(rom.empty()) << "the test device names files of its ROM";
    const DWORD before = CeGetFileAttributes(rom.c_str());
    ASSERT_TRUE(before & CE_FILE_ATTRIBUTE_INROM);
    // Neither checked (1) nor unchecked (0), so a script that never reached the page cannot pass
    // for either.
    int readOnlyShown = -1;
    dialog_script::Script script;
    Script(script, IDC_PROP_NAME, [&](HWND page) {
        readOnlyShown = (int)IsDlgButtonChecked(page, IDC_PROP_READONLY);
        // One change takes an attribute away and the other adds one, so either of them getting
        // through would alter the attributes compared below.
        SetBox(page, IDC_PROP_READONLY, BST_UNCHECKED);
        SetBox(page, IDC_PROP_HIDDEN, BST_CHECKED);
    }, IDC_PROP_OK);
    // Set up before the sheet opens, because the refusal's message box comes up inside the modal
    // call below.
    ScriptBoxes({}, IDOK);
    // False stands for a refused change here, though OK was pressed; Cancel gives the same result.
    EXPECT_FALSE(ShowFileProperties(rom.c_str(), nullptr)) << "the change is refused";
    EXPECT_EQ(BST_CHECKED, readOnlyShown) << "files in ROM are read-only";
    EXPECT_EQ(before, CeGetFileAttributes(rom.c_str()));
    EXPECT_FALSE(Boxes().empty()) << "the refusal is reported";
}

TEST_F(PropertyPages, TheFolderPageCountsWhatIsBelow)
{
    const std::wstring folder = Work(L"box");
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW((folder + L"\\inner").c_str(), nullptr);
    PutFile(folder + L"\\a.txt", std::string(1000, 'a'));
    // One of the two items below the folder becomes hidden, the mixed case that shows as an
    // indeterminate box.
    ASSERT_TRUE(CeSetFileAttributes((folder + L"\\a.txt").c_str(), FILE_ATTRIBUTE_HIDDEN));
    std::map<int, std::wstring> shown;
    int boxes[4] = {};
    dialog_script::Script script;
    Script(script, IDC_PROP_NAME, [&](HWND page) {
        for (int id : {IDC_PROP_NAME, IDC_PROP_TYPE, IDC_PROP_SIZE, IDC_PROP_EXTRA, IDC_PROP_ARCHIVE, IDC_PROP_HIDDEN,
                       IDC_PROP_SYSTEM, IDC_PROP_READONLY})
            shown[id] = Text(page, id);
        const int ids[4] = {IDC_PROP_ARCHIVE, IDC_PROP_SYSTEM, IDC_PROP_HIDDEN, IDC_PROP_READONLY};
        for (int i = 0; i < 4; ++i) boxes[i] = (int)IsDlgButtonChecked(page, ids[i]);
        // An indeterminate box ticked back to indeterminate asks for nothing; read-only for all.
        SetBox(page, IDC_PROP_HIDDEN, BST_INDETERMINATE);
        SetBox(page, IDC_PROP_READONLY, BST_CHECKED);
    }, IDC_PROP_OK);
    EXPECT_TRUE(ShowFolderProperties(folder.c_str()));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(L"box", shown[IDC_PROP_NAME]);
    EXPECT_EQ(L"File folder", shown[IDC_PROP_TYPE]);
    // Only the end is matched: 1000 bytes are no round number of KB, and the exact byte count is
    // what matters.
    EXPECT_NE(std::wstring::npos, shown[IDC_PROP_SIZE].find(L") 1000 bytes")) << shown[IDC_PROP_SIZE];
    // The sub-folder is counted and the folder itself is not; otherwise this would say two
    // folders.
    EXPECT_EQ(L"1 file, 1 folder", shown[IDC_PROP_EXTRA]);
    EXPECT_EQ(L"Hidden (1)", shown[IDC_PROP_HIDDEN]);
    EXPECT_EQ(L"System (0)", shown[IDC_PROP_SYSTEM]);
    EXPECT_EQ(BST_INDETERMINATE, boxes[2]) << "one of two items is hidden";
    EXPECT_EQ(BST_UNCHECKED, boxes[1]);
    // The hidden box did send a click, so the flag must come from comparing states and not from
    // the click alone.
    EXPECT_FALSE(GetFilePropChange().changeHidden);
    EXPECT_TRUE(CeGetFileAttributes((folder + L"\\a.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(CeGetFileAttributes((folder + L"\\a.txt").c_str()) & FILE_ATTRIBUTE_HIDDEN) << "left as it was";
    EXPECT_FALSE(CeGetFileAttributes((folder + L"\\inner").c_str()) & FILE_ATTRIBUTE_READONLY) << "sub-folders keep theirs";
    CeSetFileAttributes((folder + L"\\a.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    CeSetFileAttributes(folder.c_str(), FILE_ATTRIBUTE_DIRECTORY);

    // An empty folder: every box unchecked with the count 0.
    const std::wstring empty = Work(L"empty");
    CreateDirectoryW(empty.c_str(), nullptr);
    std::wstring contains, archive;
    int archiveState = -1;
    dialog_script::Script second;
    Script(second, IDC_PROP_NAME, [&](HWND page) {
        contains = Text(page, IDC_PROP_EXTRA);
        archive = Text(page, IDC_PROP_ARCHIVE);
        archiveState = (int)IsDlgButtonChecked(page, IDC_PROP_ARCHIVE);
    }, IDC_PROP_CANCEL);
    // True even though the script presses Cancel, unlike ShowFileProperties: this result does not
    // tell OK from Cancel.
    EXPECT_TRUE(ShowFolderProperties(empty.c_str()));
    EXPECT_EQ(L"0 files, 0 folders", contains);
    EXPECT_EQ(L"Archive (0)", archive);
    // With nothing below, the count 0 equals both "none" and "all" of the items; "none" has to
    // win.
    EXPECT_EQ(BST_UNCHECKED, archiveState);
}

// A box ticked away and back to the state the page showed asks for nothing: OK then changes no file.
TEST_F(PropertyPages, ABoxPutBackToItsStateAsksForNothing)
{
    const std::wstring folder = Work(L"same");
    CreateDirectoryW(folder.c_str(), nullptr);
    PutFile(folder + L"\\a.txt", "a");
    // The folder's one item is hidden, 1 of 1, so the box starts checked and not indeterminate.
    ASSERT_TRUE(CeSetFileAttributes((folder + L"\\a.txt").c_str(), FILE_ATTRIBUTE_HIDDEN));
    int shown = -1;
    dialog_script::Script script;
    Script(script, IDC_PROP_NAME, [&](HWND page) {
        shown = (int)IsDlgButtonChecked(page, IDC_PROP_HIDDEN);
        // Two real clicks that end where they began: a page that merely noted "clicked" would
        // still ask for a change.
        SetBox(page, IDC_PROP_HIDDEN, BST_UNCHECKED);
        SetBox(page, IDC_PROP_HIDDEN, BST_CHECKED);
    }, IDC_PROP_OK);
    EXPECT_TRUE(ShowFolderProperties(folder.c_str()));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(BST_CHECKED, shown) << "the one item is hidden";
    EXPECT_FALSE(GetFilePropChange().changeHidden) << "back to the state shown";
    CeSetFileAttributes((folder + L"\\a.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The rows of the cluster-chain page of a file copied to the card are the clusters mshowfat reads from the
// card image, the last one partly used; a file in RAM has none.
TEST_F(PropertyPages, TheClusterChainIsWhatMshowfatReads)
{
    const std::wstring folder = L"\\Storage Card\\props chain";
    // The card keeps its content between runs, so a folder left by an interrupted run is removed
    // first.
    RemoveTree(folder);
    CreateDirectoryW(folder.c_str(), nullptr);
    // 50000 is 16 times 3125, so it is no multiple of 512 or a larger power of two, and the last
    // cluster is partly used whatever the card's cluster size.
    PutFile(Work(L"chained.bin"), Pattern(50000, 7));
    ASSERT_EQ(0u, GetFSGUI()->CopyOneFile(Work(L"chained.bin").c_str(), folder.c_str(), FALSE));
    const std::wstring file = folder + L"\\chained.bin";
    std::vector<std::wstring> clusters, fragmented, used;
    std::wstring summary, onDisk;
    // Compared below as a signed difference, which survives the tick counter wrapping: now
    // 0xFFFFF000 against a deadline of 0x1000 gives a negative number, still waiting. Past the
    // deadline the step goes on and closes the sheet, so a walk that never ends fails the checks
    // and does not hang the test.
    const DWORD deadline = GetTickCount() + 20000;
    dialog_script::Script script;
    script.Add([&]() {
        HWND sheet = dialog_script::FindOwnWindow(L"Properties");
        if (!sheet) return false;
        // Works only until the sheet switches to the second page. On later tries the General page
        // is hidden, PageWith gives null and the text read first is kept.
        if (HWND general = PageWith(sheet, IDC_PROP_DISK)) onDisk = Text(general, IDC_PROP_DISK);
        dialog_script::ShowSheetPage(sheet, 1);
        HWND page = PageWith(sheet, IDC_CLUSTER_LIST);
        if (!page || !IsWindowEnabled(GetDlgItem(page, IDC_PROP_OK))) return false;
        summary = Text(page, IDC_CLUSTER_SUMMARY);
        // The walk runs on the page's first timer tick.
        if (summary.rfind(L"Total", 0) != 0 && (LONG)(GetTickCount() - deadline) < 0) return false;
        HWND list = GetDlgItem(page, IDC_CLUSTER_LIST);
        int rows = ListView_GetItemCount(list);
        for (int row = 0; row < rows; ++row) {
            wchar_t cell[64];
            // All three vectors grow together, one entry per row, so they have equal lengths and
            // the same index means the same cluster.
            for (auto* column : {&clusters, &fragmented, &used}) {
                int index = column == &clusters ? 0 : column == &fragmented ? 1 : 2;
                ListView_GetItemText(list, row, index, cell, 64);
                column->push_back(cell);
            }
        }
        Press(page, IDC_PROP_CANCEL);
        return true;
    });
    EXPECT_FALSE(ShowFileProperties(file.c_str(), nullptr));
    ASSERT_TRUE(script.Done());
    std::string chain;
    // The path inside the image has a space and is quoted for that; "::" is the root of the image
    // given with -i.
    ASSERT_EQ(0, Host("MTOOLS_SKIP_CHECK=1 mshowfat -i " +
                          testing_support::ShellQuote(testing_support::HostDeviceHome() + "/card1.img") +
                          " '::/props chain/chained.bin'",
                      &chain));
    std::vector<std::wstring> expected;
    // Runs are printed as "<12-14>" or, for a single cluster, "<12>", so the second number is
    // optional.
    static const std::regex kRun(R"(<([0-9]+)(?:-([0-9]+))?>)");
    for (std::sregex_iterator it(chain.begin(), chain.end(), kRun), end; it != end; ++it) {
        // A run without an end is one cluster long: "<12-14>" adds 12, 13 and 14, while "<12>"
        // adds 12 alone.
        DWORD from = std::stoul((*it)[1]), to = (*it)[2].matched ? std::stoul((*it)[2]) : from;
        for (DWORD c = from; c <= to; ++c) expected.push_back(std::to_wstring(c));
    }
    // Without this, output holding no runs would equal an empty list of rows and the comparison
    // would pass.
    ASSERT_FALSE(expected.empty()) << chain;
    EXPECT_EQ(expected, clusters);
    FATINFO* card = CFSUtil::FindVolumeFI(L"Storage Card");
    ASSERT_NE(nullptr, card);
    const DWORD size = card->dwClusterSize;
    // The size divided by the cluster size, rounded up: with 4096-byte clusters, 54095 / 4096
    // gives 13. Passing also proves that there is a last row, which used.back() below relies on.
    ASSERT_EQ((50000 + size - 1) / size, (DWORD)clusters.size());
    for (size_t i = 0; i + 1 < used.size(); ++i) {
        EXPECT_EQ(L"No", fragmented[i]);
        EXPECT_EQ(std::to_wstring(size) + L"/" + std::to_wstring(size) + L" bytes", used[i]);
    }
    // What the full clusters leave over: with 4096-byte clusters, 50000 - 12 * 4096 = 848, shown
    // as "848/4096 bytes".
    EXPECT_EQ(std::to_wstring(50000 - (clusters.size() - 1) * size) + L"/" + std::to_wstring(size) + L" bytes",
              used.back());
    // Zero fragments holds only if the copy landed in consecutive free clusters.
    EXPECT_EQ(L"Total clusters used: " + std::to_wstring(clusters.size()) + L", fragmented clusters: 0", summary);
    const std::wstring rounded = L") " + std::to_wstring(clusters.size() * size) + L" bytes";
    EXPECT_NE(std::wstring::npos, onDisk.find(rounded)) << "size on disk in whole clusters: " << onDisk;
    RemoveTree(folder);
}

// The page's rows follow the reader's events: a chain 100, 101, 105 has one fragment; a file in RAM has no
// chain and keeps the summary "not available".
TEST_F(PropertyPages, ChainEventsBecomeRows)
{
    const std::wstring file = Work(L"ram.txt");
    PutFile(file, std::string(1000, 'x'));
    // Declared before the sheet, so it is destroyed after the sheet that holds a pointer to it.
    CDlg_Prop_ClusterChain page;
    page.SetPath(file.c_str());
    CDlg_Sett_Container sheet(IDS_PROP_FILE_TITLE, nullptr, 0);
    sheet.AddPage(&page);
    std::wstring before, after;
    std::vector<std::wstring> rows;
    dialog_script::Script script;
    script.Add([&]() {
        HWND shown = dialog_script::FindOwnWindow(L"Properties");
        if (!shown || !page.m_hWnd || !IsWindowEnabled(GetDlgItem(page.m_hWnd, IDC_PROP_OK))) return false;
        // The page's own walk, not yet started, would start in the middle of these events (the start event
        // pumps messages): it is called off. One already run has ended, as OK is enabled.
        KillTimer(page.m_hWnd, kClusterWalkTimer);
        // Read before the first event is fed in, since the events replace this summary.
        before = Text(page.m_hWnd, IDC_CLUSTER_SUMMARY);
        page.OnProgress(0, 0, 0, 0, eChainWalkStart, 0, 0);
        page.OnProgress(0, 0, 512, 0, eChainCluster, 100, 0);
        page.OnProgress(0, 0, 512, 0, eChainCluster, 101, 0);
        // 105 does not follow 101, which the last argument, 1, reports as a fragment.
        page.OnProgress(0, 0, 512, 0, eChainCluster, 105, 1);
        page.OnProgress(0, 0, 0, 0, eChainWalkEnd, 0, 0);
        after = Text(page.m_hWnd, IDC_CLUSTER_SUMMARY);
        HWND list = GetDlgItem(page.m_hWnd, IDC_CLUSTER_LIST);
        for (int row = 0; row < ListView_GetItemCount(list); ++row) {
            wchar_t number[16], flag[16], used[32];
            ListView_GetItemText(list, row, 0, number, 16);
            ListView_GetItemText(list, row, 1, flag, 16);
            ListView_GetItemText(list, row, 2, used, 32);
            rows.push_back(std::wstring(number) + L" " + flag + L" " + used);
        }
        Press(page.m_hWnd, IDC_PROP_OK);
        return true;
    });
    // Runs the script's step inside its message loop; the events are fed to the live page there,
    // and the collected texts are compared once the sheet has closed.
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(L"Cluster statistics not available", before) << "a file in RAM has no chain";
    EXPECT_EQ(L"Total clusters used: 3, fragmented clusters: 1", after);
    const std::vector<std::wstring> expected = {L"100 No 512/512 bytes", L"101 No 488/512 bytes",
                                                L"105 Yes 0/512 bytes"};
    EXPECT_EQ(expected, rows) << "1000 bytes fill two clusters; a third holds none of the file";
}

TEST(ClusterBytesUsed, WholeClustersButTheLast)
{
    // For 1000 bytes in 512-byte clusters the second holds 1000 - 512 = 488; for 1024 the second
    // is full and a third holds 0. Size 0 counts as a whole cluster. With 0xFFFFFFFF, rounding up
    // in 32 bits would wrap (adding 511 gives 510), so that row guards against overflow.
    const struct {
        DWORD n, cluster, size, used;
    } cases[] = {
        {1, 512, 1000, 512}, {2, 512, 1000, 488}, {2, 512, 1024, 512}, {3, 512, 1024, 0},
        {1, 512, 0, 512},    {5, 512, 0xFFFFFFFF, 512}, {1, 32768, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.used, ClusterBytesUsed(c.n, c.cluster, c.size)) << c.n << " of " << c.size;
}

} // namespace
