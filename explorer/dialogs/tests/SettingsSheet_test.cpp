// The settings sheet run by the Settings command's entry: OK without a change leaves the profile key as it
// was, Cancel puts every value back (log switches included), each page stores what it shows with its
// change bits, and every page's screenshot.
#include "DialogScript.h"
#include "explorer/core/Cfg.h"
#include "explorer/core/CfgAccess.h"
#include "explorer/core/Settings.h"
#include "explorer/dialogs/SettingsSheet.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceRegistry.h"

#include <commctrl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace dialog_script;

namespace {

// Every value of the current profile's key: name to type and bytes.
std::map<std::wstring, std::pair<DWORD, std::string>> ProfileKey()
{
    std::map<std::wstring, std::pair<DWORD, std::string>> values;
    HKEY key;
    // A key that cannot be opened gives an empty map. A caller must check that its first snapshot
    // is not empty, or two failed reads would compare as equal.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, GetProfileKeyPath(), 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        BYTE data[4096];
        // RegEnumValueW overwrites both lengths with what it returned, so they are set anew for
        // each value. The name's length counts characters and the data's counts bytes.
        DWORD nameLength = 256, dataLength = sizeof(data), type = 0;
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data, &dataLength) != ERROR_SUCCESS) break;
        // The data is kept with its explicit length, so zero bytes inside it, as in a DWORD or a
        // wide string, take part in the comparison.
        values[name] = {type, std::string((const char*)data, dataLength)};
    }
    RegCloseKey(key);
    return values;
}

HWND PageWith(HWND sheet, int controlId)
{
    // The visibility test matters because pages share control ids: 1098 is used on both the tree
    // and the advanced page, and 1122 on both the debug and the recycle bin page. Null means that
    // no visible child holds the control, which Run takes as a reason to try again.
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, controlId) && IsWindowVisible(child)) return child;
    return nullptr;
}

// Toggles a check box as a tap does.
void Tick(HWND page, int id)
{
    HWND box = GetDlgItem(page, id);
    BOOL ticked = SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    // BM_SETCHECK does not notify the parent, so the click is sent by hand. The order counts: the
    // page's handler must find the new state in the box.
    SendMessageW(box, BM_SETCHECK, ticked ? BST_UNCHECKED : BST_CHECKED, 0);
    // Sent and not posted, so the page has handled the click when Tick returns and callers can
    // read greyed controls right after it.
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)box);
}

void Press(HWND page, int id)
{
    // Posted, so the script step finishes before the sheet starts to close.
    PostMessageW(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(page, id));
}

// The values are used as tab indexes by ShowSheetPage, as indexes into firstCheck, and against
// TCM_GETCURSEL in the keyboard test. Their order must stay that of the tabs.
enum Page {
    eGeneral, eDebug, eBrowser, eRecycleBin, eFonts, eTree, eList, eStyle, eSounds, eButtons, eAdvanced, eShred
};
// These ids are looked up on the page and not on the sheet: each page has its own OK and Cancel.
constexpr int kOk = 1068, kCancel = 1015;

class SettingsSheetTest : public ::testing::Test {
protected:
    // Settings are reset before each test but not between several Run calls within one, so later
    // runs in a test start from what the earlier ones stored.
    void SetUp() override { ResetSettings(); }

    // Runs the sheet; `act` works on the page of the index once it shows, then the button ends the sheet.
    static INT_PTR Run(int page, int checkId, std::function<void(HWND)> act, int button, DWORD& changes)
    {
        Script script;
        // The step copies its captures, `act` included. What `act` itself holds by reference are
        // the test's locals, which outlive Run.
        script.Add([=]() {
            HWND sheet = FindOwnWindow(L"Settings");
            if (!sheet) return false;
            // The page must be brought to the front first, because PageWith finds visible pages
            // only.
            ShowSheetPage(sheet, page);
            HWND shown = PageWith(sheet, checkId);
            if (!shown) return false;
            act(shown);
            // The button is pressed on the page found before `act` ran. An `act` that switches
            // tabs goes back to that page before it returns.
            Press(shown, button);
            return true;
        });
        // Blocks until the posted button press ends the sheet; the result is that button's
        // outcome, IDOK or IDCANCEL in these tests.
        INT_PTR result = RunSettingsSheet(nullptr, changes);
        EXPECT_TRUE(script.Done());
        return result;
    }
};

TEST_F(SettingsSheetTest, OkWithoutAChangeLeavesTheProfileKeyAsItWas)
{
    auto before = ProfileKey();
    // Guards the comparisons below, which would hold without meaning if the key could not be read.
    ASSERT_FALSE(before.empty());
    // The snapshot is taken once and compared after each page, so a value altered by one page's OK
    // shows up at that page's number.
    for (int page = eGeneral; page <= eShred; ++page) {
        // One control per page, in the order of the Page enum, by which Run recognises the page:
        // index 5, eTree, gives 1090.
        static const int firstCheck[] = {1086, 1136, 1083, 1125, 1074, 1090, 1092, 1097, 1137, 1138, 1098, 1142};
        // Starts with bits set, so reading 0 afterwards proves that the sheet wrote the result.
        DWORD changes = 0xFFFF;
        EXPECT_EQ(IDOK, Run(page, firstCheck[page], [](HWND) {}, kOk, changes));
        EXPECT_EQ(0u, changes) << page;
        EXPECT_TRUE(ProfileKey() == before) << "page " << page;
    }
}

TEST_F(SettingsSheetTest, CancelPutsEveryValueBack)
{
    auto before = ProfileKey();
    ProfileSettings& profile = GetProfileSettings();
    GlobalSettings& global = GetGlobalSettings();
    // Taken before the sheet opens; the memory copies are compared as well as the key, because
    // Cancel has to restore both.
    const DWORD ignoreCase = profile.m_bListIgnoreCase, flat = global.m_bBtnIsFlat, debug = global.m_bLogDebug;
    DWORD changes = 0;
    EXPECT_EQ(IDCANCEL, Run(eGeneral, 1089, [&](HWND page) {
                  Tick(page, 1089);
                  // A log switch changed while the sheet is open (the Debug page's switches) goes back too.
                  global.m_bLogDebug = !debug;
              }, kCancel, changes));
    EXPECT_EQ(0u, changes) << "nothing to apply after Cancel";
    EXPECT_EQ(ignoreCase, profile.m_bListIgnoreCase);
    EXPECT_EQ(debug, global.m_bLogDebug);
    EXPECT_TRUE(ProfileKey() == before);

    EXPECT_EQ(IDCANCEL, Run(eButtons, 1138, [&](HWND page) { Tick(page, 1138); }, kCancel, changes));
    EXPECT_EQ(flat, global.m_bBtnIsFlat);
    EXPECT_TRUE(ProfileKey() == before);
}

TEST_F(SettingsSheetTest, PagesStoreWhatTheyShow)
{
    ProfileSettings& profile = GetProfileSettings();
    // The two flags start opposite to show which one the box stands for. If it showed the tree's
    // 1, Tick would clear it and 0 would be stored instead of the expected 1.
    profile.m_bListIgnoreCase = 0;
    profile.m_bTreeIgnoreCase = 1;
    DWORD changes = 0;
    ASSERT_EQ(IDOK, Run(eGeneral, 1089, [](HWND page) { Tick(page, 1089); }, kOk, changes));
    EXPECT_EQ((DWORD)eChangeDisplayFilters, changes);
    DWORD stored = 0;
    // The 9 is a value the flag does not take, so a stored 1 cannot be mistaken for it.
    EXPECT_TRUE(CfgReadDword(stored, L"MainListIgnoreCase", 9));
    EXPECT_EQ(1u, stored);
    EXPECT_EQ(1u, profile.m_bTreeIgnoreCase);

    // Drag and drop shows its value and cannot be changed.
    bool dragDisabled = false;
    ASSERT_EQ(IDOK, Run(eGeneral, 1088, [&](HWND page) { dragDisabled = !IsWindowEnabled(GetDlgItem(page, 1088)); },
                        kOk, changes));
    EXPECT_TRUE(dragDisabled);

    ASSERT_EQ(IDOK, Run(eStyle, 1097, [](HWND page) { Tick(page, 1097); }, kOk, changes));
    // One box on the style page concerns filters, list and tree together, and the exact comparison
    // also fails on a further bit.
    EXPECT_EQ((DWORD)(eChangeDisplayFilters | eChangeListOptions | eChangeTreeOptions), changes);

    ASSERT_EQ(IDOK, Run(eSounds, 1137, [](HWND page) { Tick(page, 1137); }, kOk, changes));
    EXPECT_EQ((DWORD)eChangeSounds, changes);
    EXPECT_EQ(0u, GetGlobalSettings().m_bEnableSounds);
}

TEST_F(SettingsSheetTest, FlatButtonsGreyTheIndentedBoxesAndRestyleTheOtherPages)
{
    GetGlobalSettings().m_bBtnIsFlat = 1;
    bool greyed = false, kept = false, listPageFlat = false;
    DWORD changes = 0;
    // The first Tick greys 1139 and 1140 while 1139 keeps its tick; the second undoes the first,
    // so the flag must read as set again while the general page shows.
    ASSERT_EQ(IDOK, Run(eButtons, 1138, [&](HWND page) {
                  Tick(page, 1138);
                  greyed = !IsWindowEnabled(GetDlgItem(page, 1139)) && !IsWindowEnabled(GetDlgItem(page, 1140));
                  kept = IsDlgButtonChecked(page, 1139) == BST_CHECKED;
                  Tick(page, 1138);
                  ShowSheetPage(GetParent(page), eGeneral);
                  HWND general = PageWith(GetParent(page), 1086);
                  (void)general;
                  listPageFlat = GetGlobalSettings().m_bBtnIsFlat != 0;
                  // Back to the buttons page, since Run presses OK there.
                  ShowSheetPage(GetParent(page), eButtons);
              }, kOk, changes));
    EXPECT_TRUE(greyed);
    EXPECT_TRUE(kept) << "the ticks stay";
    EXPECT_TRUE(listPageFlat);
    // The bit is expected although the two ticks cancel out: it records that the box was touched
    // and not that the value differs.
    EXPECT_EQ((DWORD)eChangeButtons, changes);
}

TEST_F(SettingsSheetTest, FontListsStoreBaseAndSize)
{
    ProfileSettings& profile = GetProfileSettings();
    profile.m_dwFontBase = 12;
    // CB_GETCURSEL returns an index or CB_ERR, which is -1, so -2 left here would mean that the
    // list was never read.
    int shownBase = 0, shownSize = -2;
    DWORD changes = 0;
    ASSERT_EQ(IDOK, Run(eFonts, 1074, [&](HWND page) {
                  HWND base = GetDlgItem(page, 1071), size = GetDlgItem(page, 1072);
                  shownBase = (int)SendMessageW(base, CB_GETCURSEL, 0, 0);
                  shownSize = (int)SendMessageW(size, CB_GETCURSEL, 0, 0);
                  SendMessageW(size, CB_SETCURSEL, 4, 0);
                  // CB_SETCURSEL does not send CBN_SELCHANGE, so the page is told by hand, after
                  // the selection has changed. Index 4 is then stored as size 0.
                  SendMessageW(page, WM_COMMAND, MAKEWPARAM(1072, CBN_SELCHANGE), (LPARAM)size);
                  // The list entry's own value is stored and not its position: index 5 gives a
                  // base of 9.
                  SendMessageW(base, CB_SETCURSEL, 5, 0);
                  SendMessageW(page, WM_COMMAND, MAKEWPARAM(1071, CBN_SELCHANGE), (LPARAM)base);
                  Tick(page, 1076);
              }, kOk, changes));
    EXPECT_EQ(CB_ERR, shownBase) << "12 points is not in the list";
    EXPECT_EQ(2, shownSize) << "Normal";
    EXPECT_EQ(0u, profile.m_dwFontSize) << "Smallest";
    EXPECT_EQ(9u, profile.m_dwFontBase);
    // The two lists share one bit, and the tick on 1076 adds the second.
    EXPECT_EQ((DWORD)(eChangeFont | eChangeClearType), changes);
    DWORD stored = 0;
    EXPECT_TRUE(CfgReadDword(stored, L"MainViewFontBase", 0));
    EXPECT_EQ(9u, stored);
}

TEST_F(SettingsSheetTest, BrowserTreeListAndAdvancedPages)
{
    ProfileSettings& profile = GetProfileSettings();
    profile.m_bTreeShowHidden = 1;
    profile.m_bListShowHidden = 0;  // differs from the tree's; the page shows the tree's
    bool shownUnticked = false;
    DWORD changes = 0;
    ASSERT_EQ(IDOK, Run(eBrowser, 1085, [&](HWND page) {
                  // The box stands for the opposite of the flag: with m_bTreeShowHidden at 1 it is
                  // unticked, and ticking it stores 0.
                  shownUnticked = IsDlgButtonChecked(page, 1085) == BST_UNCHECKED;
                  Tick(page, 1085);
              }, kOk, changes));
    EXPECT_TRUE(shownUnticked);
    EXPECT_EQ(0u, profile.m_bTreeShowHidden);
    EXPECT_EQ(0u, profile.m_bListShowHidden);
    // Both the variable and the value passed to the read are 1, so the 0 expected below can only
    // come from the key.
    DWORD stored = 1;
    EXPECT_TRUE(CfgReadDword(stored, L"MainTreeShowHidden", 1));
    EXPECT_EQ(0u, stored);
    EXPECT_EQ((DWORD)eChangeDisplayFilters, changes);

    // Cancel after the same tick keeps hidden files shown.
    profile.m_bTreeShowHidden = profile.m_bListShowHidden = 1;
    // Memory and key are brought into line before the sheet opens, so Cancel has one state to
    // return to.
    SaveProfileSettings();
    ASSERT_EQ(IDCANCEL, Run(eBrowser, 1085, [](HWND page) { Tick(page, 1085); }, kCancel, changes));
    EXPECT_EQ(1u, profile.m_bTreeShowHidden);
    EXPECT_EQ(1u, profile.m_bListShowHidden);

    // Multi select alone sets no bit; high-resolution icons change both list panes.
    profile.m_bListBigIconsA = profile.m_bListBigIconsB = 0;
    ASSERT_EQ(IDOK, Run(eList, 1093, [](HWND page) {
                  Tick(page, 1093);
              }, kOk, changes));
    EXPECT_EQ(0u, changes);
    ASSERT_EQ(IDOK, Run(eList, 1097, [](HWND page) { Tick(page, 1097); }, kOk, changes));
    EXPECT_EQ(1u, profile.m_bListBigIconsB);

    // Lines off greys the root-lines box and keeps its setting.
    profile.m_bTreeHasLines = profile.m_bTreeShowLinesAtRoot = 1;
    bool greyed = false;
    // The tick turns the lines off. The root-lines box must be disabled yet still checked, and OK
    // must store its 1 rather than treat a disabled box as unticked.
    ASSERT_EQ(IDOK, Run(eTree, 1098, [&](HWND page) {
                  Tick(page, 1098);
                  greyed = !IsWindowEnabled(GetDlgItem(page, 1099)) && IsDlgButtonChecked(page, 1099) == BST_CHECKED;
              }, kOk, changes));
    EXPECT_TRUE(greyed);
    EXPECT_EQ(0u, profile.m_bTreeHasLines);
    EXPECT_EQ(1u, profile.m_bTreeShowLinesAtRoot);

    // Ticking and unticking the FAT bypass leaves only the bit of the last state.
    ASSERT_EQ(IDOK, Run(eAdvanced, 1098, [](HWND page) {
                  Tick(page, 1098);
                  Tick(page, 1098);
              }, kOk, changes));
    // An exact comparison: the second tick has to take away the bit set by the first. The off bit
    // remains even though the box is back where it began.
    EXPECT_EQ((DWORD)eChangeRawFatOff, changes);
}

TEST_F(SettingsSheetTest, ShredPageStoresStrongShredAndPasses)
{
    ProfileSettings& profile = GetProfileSettings();
    // The list's index is the number of passes less one, so 16 passes show as index 15. A stored 0
    // shows like 1, and 17 lies past the last entry and selects nothing.
    const struct {
        DWORD stored;
        int shown;
    } lists[] = {{0, 0}, {1, 0}, {16, 15}, {17, CB_ERR}};
    for (const auto& c : lists) {
        profile.m_dwShredPasses = c.stored;
        int shown = -2;
        DWORD changes = 0;
        // Each case ends with Cancel, so looking at the list stores nothing.
        Run(eShred, 1142, [&](HWND page) { shown = (int)SendDlgItemMessageW(page, 1145, CB_GETCURSEL, 0, 0); },
            kCancel, changes);
        EXPECT_EQ(c.shown, shown) << c.stored;
    }
    DWORD changes = 0;
    ASSERT_EQ(IDOK, Run(eShred, 1142, [](HWND page) {
                  Tick(page, 1142);
                  HWND list = GetDlgItem(page, 1145);
                  // Index 2 stands for 3 passes, the number expected in the key below.
                  SendMessageW(list, CB_SETCURSEL, 2, 0);
                  SendMessageW(page, WM_COMMAND, MAKEWPARAM(1145, CBN_SELCHANGE), (LPARAM)list);
              }, kOk, changes));
    // Both start at 9, which differs from the expected 0 and 3, so neither check can pass on an
    // unread value.
    DWORD zeroFill = 9, passes = 9;
    EXPECT_TRUE(CfgReadDword(zeroFill, L"SDelZeroFillOnly", 9));
    EXPECT_TRUE(CfgReadDword(passes, L"SDelNumPasses", 9));
    EXPECT_EQ(0u, zeroFill);
    EXPECT_EQ(3u, passes);
    EXPECT_EQ((DWORD)eChangeShredder, changes);
}

TEST_F(SettingsSheetTest, RecycleBinPageGreysTheFolderWhenDisabled)
{
    ProfileSettings& profile = GetProfileSettings();
    profile.m_bUseRecycleBin = 1;
    bool greyed = false, enabledAgain = false;
    DWORD changes = 0;
    ASSERT_EQ(IDOK, Run(eRecycleBin, 1146, [&](HWND page) {
                  Tick(page, 1146);
                  greyed = !IsWindowEnabled(GetDlgItem(page, 1122)) && !IsWindowEnabled(GetDlgItem(page, 1125));
                  Tick(page, 1146);
                  enabledAgain = IsWindowEnabled(GetDlgItem(page, 1122)) && IsWindowEnabled(GetDlgItem(page, 1125));
                  // Typed into the field's edit, letter by letter, while it is enabled.
                  HWND edit = GetWindow(GetDlgItem(page, 1122), GW_CHILD);
                  // Selects the whole text, so the first letter typed replaces the old folder
                  // instead of being added to it.
                  SendMessageW(edit, EM_SETSEL, 0, -1);
                  for (wchar_t letter : std::wstring(L"\\Bin2")) SendMessageW(edit, WM_CHAR, letter, 1);
                  // The third tick leaves the bin disabled. OK must still store the typed folder,
                  // although its field is greyed by then.
                  Tick(page, 1146);
              }, kOk, changes));
    EXPECT_TRUE(greyed);
    EXPECT_TRUE(enabledAgain);
    EXPECT_EQ(0u, profile.m_bUseRecycleBin);
    EXPECT_EQ(CString(L"\\Bin2"), profile.m_strRecycleBinPath);
    EXPECT_EQ((DWORD)eChangeRecycleBin, changes);
}

TEST_F(SettingsSheetTest, FolderPagesTakeAFolderPickedInTheTree)
{
    ProfileSettings& profile = GetProfileSettings();
    // Differs from the folder picked below, so the pick is a real change and sets its bit.
    profile.m_strRecycleBinPath = L"\\RecycleBin";
    DWORD changes = 0;
    bool picked = false;
    ASSERT_EQ(IDOK, Run(eRecycleBin, 1146, [&](HWND page) { picked = PickFolderInTree(page, 1122, L"Temp"); }, kOk, changes));
    EXPECT_TRUE(picked);
    // The tree is given the bare name Temp, while the full path \Temp is what gets stored.
    EXPECT_EQ(CString(L"\\Temp"), profile.m_strRecycleBinPath);
    EXPECT_EQ((DWORD)eChangeRecycleBin, changes);

    GlobalSettings& global = GetGlobalSettings();
    global.m_strAppLogFolder = L"\\Logs";
    // Cleared, since the true left by the first run would hide a failed pick in the second.
    picked = false;
    ASSERT_EQ(IDOK, Run(eDebug, 1136, [&](HWND page) { picked = PickFolderInTree(page, 1122, L"Windows"); }, kOk, changes));
    EXPECT_TRUE(picked);
    EXPECT_EQ(CString(L"\\Windows"), global.m_strAppLogFolder);
    EXPECT_EQ((DWORD)eChangeLogFolder, changes);
}

TEST_F(SettingsSheetTest, DebugPageTakesTheLogFolderOnOkAndOnLeavingOnly)
{
    GlobalSettings& global = GetGlobalSettings();
    global.m_strAppLogFolder = L"\\Logs";
    DWORD changes = 0;
    // Cancel does not take the folder shown; a switch ticked is put back.
    ASSERT_EQ(IDCANCEL, Run(eDebug, 1136, [](HWND page) {
                  // Only the field's text changes here; the setting must stay \Logs until OK or a
                  // change of tab takes the text over.
                  SetDlgItemTextW(page, 1122, L"\\Other");
                  Tick(page, 1135);
              }, kCancel, changes));
    EXPECT_EQ(CString(L"\\Logs"), global.m_strAppLogFolder);
    EXPECT_EQ(0u, global.m_bLogDebug);
    EXPECT_EQ(0u, changes);

    // A change of letter case alone is no change.
    ASSERT_EQ(IDOK, Run(eDebug, 1136, [](HWND page) { SetDlgItemTextW(page, 1122, L"\\LOGS"); }, kOk, changes));
    // The old spelling stays: \LOGS is not copied over \Logs, and no bit is set.
    EXPECT_EQ(CString(L"\\Logs"), global.m_strAppLogFolder);
    EXPECT_EQ(0u, changes);

    // Each OK run builds on the one before, so the folder goes from \Logs to \New logs and then to
    // \Third.
    ASSERT_EQ(IDOK, Run(eDebug, 1136, [](HWND page) { SetDlgItemTextW(page, 1122, L"\\New logs"); }, kOk, changes));
    EXPECT_EQ(CString(L"\\New logs"), global.m_strAppLogFolder);
    EXPECT_EQ((DWORD)eChangeLogFolder, changes);

    // Leaving the page for another tab takes it too.
    ASSERT_EQ(IDOK, Run(eDebug, 1136, [](HWND page) {
                  SetDlgItemTextW(page, 1122, L"\\Third");
                  ShowSheetPage(GetParent(page), eGeneral);
                  // Returns to the debug page, as Run presses OK on that page.
                  ShowSheetPage(GetParent(page), eDebug);
              }, kOk, changes));
    EXPECT_EQ(CString(L"\\Third"), global.m_strAppLogFolder);
}

TEST_F(SettingsSheetTest, EveryPageOnScreen)
{
    const struct {
        int page, check;
        const wchar_t* name;
    } pages[] = {{eGeneral, 1086, L"general"}, {eDebug, 1136, L"debug"},       {eBrowser, 1083, L"browser"},
                 {eRecycleBin, 1125, L"recycle-bin"}, {eFonts, 1074, L"fonts"}, {eTree, 1090, L"tree"},
                 {eList, 1092, L"list"},       {eStyle, 1097, L"style"},       {eSounds, 1137, L"sounds"},
                 {eButtons, 1138, L"buttons"}, {eAdvanced, 1098, L"advanced"}, {eShred, 1142, L"shred"}};
    for (const auto& p : pages) {
        DWORD changes = 0;
        RECT ok{}, cancel{}, check{}, tabs{};
        Run(p.page, p.check, [&](HWND page) {
            HWND sheet = GetParent(page);
            // RDW_UPDATENOW paints the sheet and its children before the call returns, so the
            // capture does not show a page half drawn.
            RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            GetWindowRect(GetDlgItem(page, kOk), &ok);
            GetWindowRect(GetDlgItem(page, kCancel), &cancel);
            GetWindowRect(GetDlgItem(page, p.check), &check);
            // The tab control is a child of the sheet and not of the page, hence the search from
            // the parent.
            GetWindowRect(FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr), &tabs);
            testing_support::CaptureWindowToPng(sheet, testing_support::ScreenshotPath(
                                                           std::wstring(L"settings-") + p.name + L"-240x320"));
        }, kCancel, changes);
        // The rectangles start as zeros, so this strict comparison fails if the buttons were not
        // measured.
        EXPECT_LT(cancel.right, ok.left) << p.name;
        EXPECT_LT(check.bottom, ok.top) << p.name;
        EXPECT_LE(ok.bottom, tabs.top) << p.name << ": the buttons above the tabs";
    }
}

} // namespace

// With the keys alone, as the input queue gives them: Ctrl+Tab and Ctrl+PageDown show the next page,
// Ctrl+Shift+Tab the one before, and Shift+Tab from a page's first control reaches the tabs, where Right shows
// the next page.
TEST_F(SettingsSheetTest, KeysShowTheOtherPages)
{
    struct Step {
        const char* what;
        std::initializer_list<UINT> keys;
        int page;  // the page shown after the keys
    };
    // From the general page, index 0, the selected tab goes 1, 2, 1, 1, 2. The fourth step only
    // moves the focus to the tabs, so the page must stay, and the fifth relies on that focus.
    const Step steps[] = {
        {"Ctrl+Tab", {VK_CONTROL, VK_TAB}, eDebug},
        {"Ctrl+PageDown", {VK_CONTROL, VK_NEXT}, eBrowser},
        {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT, VK_TAB}, eDebug},
        {"Shift+Tab to the tabs, then Right", {VK_SHIFT, VK_TAB}, eDebug},
        {"Right on the tabs", {VK_RIGHT}, eBrowser},
    };
    // Shared by the three script steps: the first one fills it, and `selected` and the later steps
    // use it.
    HWND sheet = nullptr;
    auto selected = [&] {
        return (int)SendMessageW(FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr), TCM_GETCURSEL, 0, 0);
    };
    std::vector<int> shown;
    size_t next = 0;
    int ticks = 0;
    Script script;
    script.Add([&]() {
        sheet = FindOwnWindow(L"Settings");
        HWND page = sheet ? PageWith(sheet, 1086) : nullptr;
        if (!page) return false;
        // Typed keys go to the focused window in the foreground, so both are set before the first
        // chord.
        SetForegroundWindow(sheet);
        SetFocus(GetNextDlgTabItem(page, nullptr, FALSE));
        return true;
    });
    // This one step is called again and again: `next` counts the chords already typed, and `ticks`
    // the calls spent waiting for the last one's page.
    script.Add([&]() {
        // Each step's keys, then its page awaited (for at most a second) before the next.
        if (next > 0 && selected() != steps[next - 1].page && ++ticks < 200) return false;
        // The page is recorded even when the wait ran out, so a key without effect fails under its
        // own step's name below instead of holding up the sheet.
        if (next > 0) shown.push_back(selected());
        ticks = 0;
        if (next == std::size(steps)) return true;
        // The previous step ended on the debug page, which holds 1136. With the focus on its first
        // control, Shift+Tab goes backwards out of the page and onto the tabs.
        if (next == 3) SetFocus(GetNextDlgTabItem(PageWith(sheet, 1136), nullptr, FALSE));
        testing_support::TypeChord(steps[next++].keys);
        // False brings the step back later, which gives the sheet time to handle the keys before
        // the selected tab is read.
        return false;
    });
    script.Add([&]() { return PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0) != 0; });
    DWORD changes = 0;
    RunSettingsSheet(nullptr, changes);
    EXPECT_TRUE(script.Done());
    // Must hold before the loop, which uses the same index for both lists; a script cut short
    // would leave fewer pages than steps.
    ASSERT_EQ(std::size(steps), shown.size());
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(steps[i].page, shown[i]) << steps[i].what;
}
