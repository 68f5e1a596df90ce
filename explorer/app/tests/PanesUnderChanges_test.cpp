// End to end: the real Ferrovane.exe while another program changes the listed folder. The selection, the
// focus and the target of a hold menu stay on the user's items when rows go, come or change order; a tap on
// a column header leaves the rest of the screen as it was; letters typed in a list select the first name
// that starts with them; thousands of changes at once leave taps answered and the panes current.
#include "explorer/app/tests/ListAProgramTest.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/Printers.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

const wchar_t* const kProfileKey = FerrovaneProgramTest::kFerrovaneProfile;
const wchar_t kWork[] = L"\\Temp\\underchanges";
constexpr UINT kCommandBarDelete = 32779;

void MakeFile(const std::wstring& path, size_t bytes = 0)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file) << path;
    const std::string data(bytes, 'x');
    DWORD written = 0;
    WriteFile(file, data.data(), (DWORD)data.size(), &written, nullptr);
    CloseHandle(file);
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class PanesUnderChanges : public ListAProgramTest {
protected:
    void SetUp() override
    {
        FerrovaneProgramTest::SetUp();
        // Deleted files go for good, as "Delete permanently" in the steps.
        WriteRegDword(0, kProfileKey, L"UseRecycleBin", HKEY_LOCAL_MACHINE);
        // A tap selects a row without opening it.
        WriteRegDword(1, kProfileKey, L"DoubleClickActivation", HKEY_LOCAL_MACHINE);
        DeleteTree(kWork);
        CreateDirectoryW(kWork, nullptr);
    }
    void TearDown() override
    {
        FerrovaneProgramTest::TearDown();
        DeleteTree(kWork);
    }

    static std::wstring Work(const std::wstring& name) { return std::wstring(kWork) + L"\\" + name; }
    void SetRowState(int row, UINT state, UINT mask) const
    {
        LVITEMW item = {};
        item.state = state;
        item.stateMask = mask;
        SendWithBuffer(List(), LVM_SETITEMSTATE, row, &item, sizeof(item));
    }
    void TapRow(int row) const
    {
        RECT r = {LVIR_LABEL, 0, 0, 0};
        SendWithBuffer(List(), LVM_GETITEMRECT, row, &r, sizeof(r));
        StylusTap(List(), r.left + 4, (r.top + r.bottom) / 2);
    }
    // The header item's rectangle in the list's client area.
    RECT HeaderItem(int column) const
    {
        const HWND header = (HWND)SendMessageW(List(), LVM_GETHEADER, 0, 0);
        RECT r = {};
        SendWithBuffer(header, HDM_GETITEMRECT, column, &r, sizeof(r));
        return r;
    }
    // A tap on a header item; a stylus may drift a few pixels between touching and lifting.
    // Taps after a double-click time without taps; answers the time of the tap.
    DWORD TapHeader(int column, int drift = 0) const
    {
        PumpMessagesFor(GetDoubleClickTime() + 100);
        const HWND header = (HWND)SendMessageW(List(), LVM_GETHEADER, 0, 0);
        const RECT r = HeaderItem(column);
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        const DWORD tapped = GetTickCount();
        if (drift) Drag(header, x, y, x + drift, y);
        else StylusTap(header, x, y);
        return tapped;
    }
    // Starts with list A on the work folder and waits for its rows.
    void StartIn(const std::wstring& folder, int rows)
    {
        RememberFolder(folder.c_str());
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitUntil([&] { return Rows() == rows; })) << Rows() << " rows, not " << rows;
    }
    // The list as names, for failure messages.
    std::string Listed() const { return ListedRows(List()); }
};

} // namespace

// Another program removes a row above the selection, adds rows below it, or the user sorts: the selected
// and focused rows stay on the same files, and Delete removes those files, not their neighbours.
TEST_F(PanesUnderChanges, SelectionStaysOnItsFilesWhileRowsGoComeAndChangeOrder)
{
    for (const wchar_t* name : {L"a1", L"a2", L"a3", L"a4", L"a5", L"a6"}) MakeFile(Work(name));
    MakeFile(Work(L"b.txt"), 2000);
    MakeFile(Work(L"cc.txt"), 10);
    for (const wchar_t* name : {L"MainListMultiSelectA", L"MainListMulitSelA"})
        WriteRegDword(1, kProfileKey, name, HKEY_LOCAL_MACHINE);
    StartIn(kWork, 9);
    struct Case {
        const char* what;
        std::vector<std::wstring> selected;
        std::function<void()> change;
        std::function<bool()> changed;
    };
    const Case cases[] = {
        {"a row above removed", {L"a5"}, [] { DeleteFileW(Work(L"a6").c_str()); },
         [this] { return RowOf(L"a6") < 0; }},
        {"rows above and below removed, one added", {L"a4", L"a3", L"a2"},
         [] {
             DeleteFileW(Work(L"a5").c_str());
             DeleteFileW(Work(L"a1").c_str());
             MakeFile(Work(L"a0"));
         },
         [this] { return RowOf(L"a5") < 0 && RowOf(L"a1") < 0 && RowOf(L"a0") >= 0; }},
        {"a header tap sorts by size, the greater first", {L"cc.txt"}, [this] { TapHeader(1); },
         [this] { return Text(1) == L"b.txt"; }},
        {"a second header tap reverses", {L"cc.txt"}, [this] { TapHeader(1); },
         [this] { return Text(Rows() - 1) == L"b.txt"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One row by a tap; several through the list's own selection requests (a tap would end them).
        if (c.selected.size() == 1) {
            TapRow(RowOf(c.selected.front()));
            ASSERT_TRUE(WaitUntil([&] { return Marked(LVNI_SELECTED) == c.selected; }))
                << "the tap selects " << testing::PrintToString(c.selected.front());
        } else {
            SetRowState(-1, 0, LVIS_SELECTED);
            for (const std::wstring& name : c.selected) SetRowState(RowOf(name), LVIS_SELECTED, LVIS_SELECTED);
            SetRowState(RowOf(c.selected.front()), LVIS_FOCUSED, LVIS_FOCUSED);
        }
        ASSERT_EQ(c.selected.size(), Marked(LVNI_SELECTED).size()) << Listed();
        c.change();
        ASSERT_TRUE(WaitUntil(c.changed)) << Listed();
        PumpMessagesFor(500);
        std::vector<std::wstring> expected = c.selected;
        std::vector<std::wstring> selected = Marked(LVNI_SELECTED);
        std::sort(expected.begin(), expected.end());
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(expected, selected) << Listed();
        EXPECT_EQ(std::vector<std::wstring>{c.selected.front()}, Marked(LVNI_FOCUSED)) << Listed();
    }
    // A row above the selection goes, then Delete acts on what is selected: cc.txt, and nothing beside it.
    ASSERT_LT(RowOf(L"a2"), RowOf(L"cc.txt")) << Listed();
    DeleteFileW(Work(L"a2").c_str());
    ASSERT_TRUE(WaitUntil([this] { return RowOf(L"a2") < 0; })) << Listed();
    PumpMessagesFor(500);
    PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(kCommandBarDelete, 0), 0);
    ASSERT_TRUE(AnswerMessageBox(L"Yes", kPatientMs)) << "Delete asks first";
    EXPECT_TRUE(WaitUntil([] { return !Exists(Work(L"cc.txt")); })) << "the selected file is deleted";
    for (const wchar_t* kept : {L"a0", L"a3", L"a4", L"b.txt"}) EXPECT_TRUE(Exists(Work(kept))) << "kept: " << kept;
    EXPECT_EQ(0, Exit());
}

// Another program renames a selected file among many changes in the folder (the program's thread held, so
// the records arrive together and the folder is read again as a whole): the selection and the focus follow
// the file to its new name, and Delete removes the selected files, nothing beside them.
TEST_F(PanesUnderChanges, ASelectedFileRenamedAmongManyChangesStaysSelected)
{
    // Sizes of their own, so the device's watcher can tell the renamed file from the new ones.
    MakeFile(Work(L"k.txt"), 7);
    MakeFile(Work(L"other.txt"), 11);
    MakeFile(Work(L"near.txt"), 13);
    for (const wchar_t* name : {L"MainListMultiSelectA", L"MainListMulitSelA"})
        WriteRegDword(1, kProfileKey, name, HKEY_LOCAL_MACHINE);
    StartIn(kWork, 4);
    // Delete acts on the active pane.
    ASSERT_TRUE(ActivateList(List()));
    SetRowState(-1, 0, LVIS_SELECTED);
    for (const wchar_t* name : {L"k.txt", L"other.txt"}) SetRowState(RowOf(name), LVIS_SELECTED, LVIS_SELECTED);
    SetRowState(RowOf(L"k.txt"), LVIS_FOCUSED, LVIS_FOCUSED);
    const std::string folder = HostDeviceRoot() + "/Temp/underchanges";
    HoldProgram(
        [&] {
            EXPECT_EQ(0, RunHostCommand("cd " + ShellQuote(folder) + " && mv k.txt z.txt && touch $(seq -f n%g.txt 1 40)"));
            // The watcher's look at the folder finds them all.
            Sleep(1000);
        },
        500);
    ASSERT_TRUE(WaitUntil([&] { return RowOf(L"z.txt") >= 0 && RowOf(L"n40.txt") >= 0 && RowOf(L"k.txt") < 0; }))
        << Listed();
    PumpMessagesFor(500);
    std::vector<std::wstring> selected = Marked(LVNI_SELECTED);
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ((std::vector<std::wstring>{L"other.txt", L"z.txt"}), selected) << Listed();
    EXPECT_EQ(std::vector<std::wstring>{L"z.txt"}, Marked(LVNI_FOCUSED));
    PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(kCommandBarDelete, 0), 0);
    ASSERT_TRUE(AnswerMessageBox(L"Yes", kPatientMs)) << "Delete asks first";
    EXPECT_TRUE(WaitUntil([] { return !Exists(Work(L"z.txt")) && !Exists(Work(L"other.txt")); }))
        << "the selected files are deleted";
    EXPECT_TRUE(Exists(Work(L"near.txt")));
    EXPECT_TRUE(Exists(Work(L"n1.txt")));
    EXPECT_EQ(0, Exit());
}

// A row's hold menu is open while another program removes a row above it: Rename, picked afterwards, renames
// the held file, not the one that moved into its row.
TEST_F(PanesUnderChanges, AHoldMenuActsOnTheHeldFileWhenRowsAboveItGo)
{
    for (const wchar_t* name : {L"h1.txt", L"h2.txt", L"h3.txt"}) MakeFile(Work(name));
    StartIn(kWork, 4);
    const int held = RowOf(L"h2.txt");
    RECT r = {LVIR_LABEL, 0, 0, 0};
    SendWithBuffer(List(), LVM_GETITEMRECT, held, &r, sizeof(r));
    // The device's right-button press opens the hold menu at once.
    PostMessageW(List(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(r.left + 6, (r.top + r.bottom) / 2));
    HWND popup = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (popup = FindWindowW(L"#32768", nullptr)) && IsWindowVisible(popup); }))
        << "the row's menu opened";
    DeleteFileW(Work(L"h3.txt").c_str());
    ASSERT_TRUE(WaitUntil([this] { return RowOf(L"h3.txt") < 0; })) << "served while the menu is open: " << Listed();
    // Rename is the file menu's fourth entry, as the keys move.
    for (int i = 0; i < 3; ++i) {
        PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 1);
        PumpMessagesFor(150);
    }
    PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 1);
    HWND edit = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (edit = (HWND)SendMessageW(List(), LVM_GETEDITCONTROL, 0, 0)) != nullptr; }))
        << "Rename edits a row";
    EXPECT_EQ(L"h2.txt", WindowText(edit));
    PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 1);
    PumpMessagesFor(300);
    EXPECT_EQ(0, Exit());
}

// Letters typed in the list select the first row whose name starts with them, from the top, and Return
// opens that row.
TEST_F(PanesUnderChanges, TypedLettersSelectTheFirstNameStartingWithThem)
{
    for (const wchar_t* name : {L"banana", L"cherry", L"date"}) CreateDirectoryW(Work(name).c_str(), nullptr);
    MakeFile(Work(L"bandana.txt"));
    StartIn(kWork, 5);
    // A tap on ".." gives the list the focus (a tap only selects here).
    TapRow(0);
    ASSERT_TRUE(WaitUntil([&] { return ProgramFocus() == List(); })) << "the list has the focus";
    const struct {
        UINT key;
        const wchar_t* selected;
    } cases[] = {{'C', L"cherry"}, {'D', L"date"}, {'B', L"banana"}, {'X', L"banana"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        // Letters typed apart start a new search each.
        PumpMessagesFor(1500);
        TypeKey(c.key);
        EXPECT_TRUE(WaitUntil([&] { return Marked(LVNI_SELECTED) == std::vector<std::wstring>{c.selected}; }, 5000))
            << testing::PrintToString(Marked(LVNI_SELECTED));
    }
    TypeKey(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return Rows() == 1 && Text(0) == L".."; })) << "banana opened: " << Listed();
    EXPECT_EQ(0, Exit());
}

// A tap on a column header sorts the list and leaves the rest of the screen whole: no pixel outside the list
// turns black, also when the stylus drifts a few pixels (a drag of the column for the header).
TEST_F(PanesUnderChanges, AHeaderTapLeavesNothingBlackOutsideTheList)
{
    for (const wchar_t* name : {L"one.txt", L"two.txt", L"three.txt"}) MakeFile(Work(name));
    // The address bar shows, as in the screens.
    WriteRegDword(1, kProfileKey, L"MainViewAddressbar", HKEY_LOCAL_MACHINE);
    StartIn(kWork, 4);
    // The list's own pixels change with the sort, the processor graph's with time: they are left out.
    std::vector<RECT> moving(1);
    GetWindowRect(List(), &moving[0]);
    EnumChildWindows(
        m_frame,
        [](HWND child, LPARAM param) {
            wchar_t name[32] = {};
            GetClassNameW(child, name, 32);
            RECT r = {};
            if (!_wcsicmp(name, L"Static") && IsWindowVisible(child) && GetWindowRect(child, &r))
                reinterpret_cast<std::vector<RECT>*>(param)->push_back(r);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&moving));
    auto outside = [&](int& width, int& height) {
        std::vector<unsigned char> rgb;
        WaitForPaint(m_frame);
        PumpMessagesFor(300);
        EXPECT_TRUE(CaptureWindowPixels(nullptr, width, height, rgb));
        for (const RECT& r : moving)
            for (int y = std::max(0L, r.top); y < r.bottom && y < height; ++y)
                for (int x = std::max(0L, r.left); x < r.right && x < width; ++x)
                    std::fill_n(&rgb[(size_t(y) * width + x) * 3], 3, 0x7F);
        return rgb;
    };
    int width = 0, height = 0;
    const std::vector<unsigned char> before = outside(width, height);
    const struct {
        int column, drift;
    } taps[] = {{0, 0}, {1, 0}, {2, 6}, {1, 10}};
    for (const auto& tap : taps) {
        SCOPED_TRACE(testing::Message() << "column " << tap.column << ", drift " << tap.drift);
        TapHeader(tap.column, tap.drift);
        // Pixels outside the list that were not black before and are black now; a drag's picture may show
        // while the header handles the tap, but nothing may stay black.
        size_t blackened = 0, firstX = 0, firstY = 0;
        std::vector<unsigned char> after;
        auto black = [](const unsigned char* pixel) { return !pixel[0] && !pixel[1] && !pixel[2]; };
        WaitUntil(
            [&] {
                int w = 0, h = 0;
                after = outside(w, h);
                blackened = 0;
                for (size_t i = 0; i < before.size() && i < after.size(); i += 3) {
                    if (!black(&after[i]) || black(&before[i])) continue;
                    if (blackened++ == 0) {
                        firstX = (i / 3) % width;
                        firstY = (i / 3) / width;
                    }
                }
                return blackened == 0;
            },
            5000);
        EXPECT_EQ(0u, blackened) << "pixels turned black outside the list, the first at " << firstX << "," << firstY;
        if (blackened)
            WritePng(ScreenshotPath(L"header-tap-" + std::to_wstring(width) + L"x" + std::to_wstring(height)), width,
                     height, after.data());
    }
    EXPECT_EQ(0, Exit());
}

// Another program removes three thousand files from a folder of ten thousand and adds some, its changes
// coming for seconds: a tap on the header during them is answered at once (it waited for the last of them),
// and the list and the tree, which shows files, match the disk within seconds. The faults need thousands of
// files to show, which makes this test run over a minute.
TEST_F(PanesUnderChanges, ThousandsOfChangesAtOnceLeaveTapsAnsweredAndThePanesCurrent)
{
    constexpr int kFiles = 10000, kRemoved = 3000, kAdded = 50;
    const std::wstring last = L"f" + std::to_wstring(9999 + kFiles) + L".txt";
    WriteRegDword(1, kProfileKey, L"MainTreeShowFiles", HKEY_LOCAL_MACHINE);
    // Written from the host, as another program on the device would; through Wine it would take minutes.
    const std::string folder = HostDeviceRoot() + "/Temp/underchanges";
    ASSERT_EQ(0, RunHostCommand("cd " + ShellQuote(folder) + " && touch $(seq -f f%g.txt 10000 " +
                                std::to_string(9999 + kFiles) + ")"));
    StartIn(kWork, kFiles + 1);
    const HWND tree = Tree();
    auto treeFiles = [&] {
        // The tree's node of the folder: "\" > Temp > underchanges, its children counted.
        HTREEITEM node = (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
        int count = 0;
        for (HTREEITEM c = (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)node); c;
             c = (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)c))
            ++count;
        return count;
    };
    ASSERT_TRUE(WaitUntil([&] { return treeFiles() == kFiles; })) << "the tree shows the files: " << treeFiles();
    ASSERT_EQ(last, Text(1));
    // A first tap on the name header keeps the order; the second, after the changes, reverses it. The
    // first is handled before the changes begin, or the second could be taken as the first.
    TapHeader(0);
    WaitForInputIdle(m_process.hProcess, 30000);
    ASSERT_EQ(last, Text(1));

    ASSERT_EQ(0, RunHostCommand("cd " + ShellQuote(folder) + " && rm $(seq -f f%g.txt 10000 " +
                                std::to_string(9999 + kRemoved) + ") && touch $(seq -f g%g.txt 1 " +
                                std::to_string(kAdded) + ")"));
    // The device's watcher hands the changes over within its quarter second; the tap comes after them.
    PumpMessagesFor(400);
    const DWORD tapped = TapHeader(0);
    // Reversed, the list starts with the least "f" name left (the "g" names and the greatest went first).
    EXPECT_TRUE(WaitUntil([&] { return Text(1).rfind(L"f", 0) == 0 && Text(1) != last; }, 60000)) << "the tap sorts";
    const DWORD answered = GetTickCount() - tapped;
    // Limits that allow for a machine busy with other tests (two full test runs at once took the panes 42 s,
    // 2-3 s alone); one change at a time took 61 s and 93 s here.
    EXPECT_LT(answered, 10000u) << "a tap on the header is answered at once";
    const int expected = kFiles - kRemoved + kAdded;
    const DWORD start = GetTickCount();
    EXPECT_TRUE(WaitUntil([&] { return Rows() == expected + 1 && treeFiles() == expected; }, 60000))
        << Rows() << " rows, " << treeFiles() << " tree nodes";
    const DWORD current = GetTickCount() - start + answered;
    EXPECT_LT(current, 60000u) << "the panes match the disk within seconds";
    std::printf("tap answered after %lu ms, panes current after %lu ms\n", answered, current);
    EXPECT_EQ(-1, RowOf(L"f10000.txt"));
    EXPECT_GE(RowOf(L"g7.txt"), 0);
    EXPECT_EQ(0, Exit());
}
