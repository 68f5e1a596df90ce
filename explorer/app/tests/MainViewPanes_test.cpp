// End to end: the real Ferrovane.exe with its four panes: start-up listing "\" in list A with tree A's
// device node selected, tree and list following each other, Back, Forward and Up from the panes' history,
// layouts keeping the panes, the remembered start folder, and a card inserted by another program.
#include "explorer/app/tests/FerrovaneProgramTest.h"
#include "platform/testing/Printers.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

// Drives the running program with window messages and stylus taps and reads back what its trees
// and lists hold. Profile values are written before Start, since they take effect at start-up, and
// Exit ends each run. The controls live in another process, so SendRemote and ReadText pass
// records through memory allocated there; the node and row helpers build on these two. The panes
// fill in the program's own time, so most results are polled through WaitUntil or ListShows rather
// than read once.
const wchar_t* const kProfileKey = FerrovaneProgramTest::kFerrovaneProfile;
const wchar_t* const kWork = L"\\Temp\\panes";
constexpr UINT kViewId = 0xE900;
constexpr UINT kTreeA = 1001, kTreeB = 1002, kListA = 1003, kListB = 1004;
constexpr UINT kHeaderBarId = 1005, kAddressBarId = 1007, kComboId = 6001;
// These serve both as the header bar's button identifiers, asked for by ButtonEnabled, and as the
// commands sent to the frame by Command.
constexpr UINT kBack = 45015, kForward = 45016, kUp = 45017;
constexpr UINT kModeVertical = 32950;


// The whole text has to match, upper and lower case included.
bool Contains(const std::vector<std::wstring>& list, const std::wstring& item)
{
    for (const std::wstring& s : list)
        if (s == item) return true;
    return false;
}

// Makes one level, so the parent has to exist already. A folder that is there is left as it is,
// and a failure shows up later in the test that needs the folder.
void MakeFolder(const std::wstring& path)
{
    CreateDirectoryW(path.c_str(), nullptr);
}

// Leaves an empty file, emptying one that exists. The handle is closed at once because it was
// opened without sharing and would block a later rename or delete.
void MakeFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

// Adds a known folder tree under kWork and access to the four panes. Pane handles are looked up on
// each call instead of being stored, because a test may exit and start the program again, which
// gives new windows.
class MainViewPanes : public FerrovaneProgramTest {
protected:
    void SetUp() override
    {
        FerrovaneProgramTest::SetUp();
        // A run that was broken off can leave its folder behind, so it is removed first and each
        // test begins with the same contents.
        DeleteTree(kWork);
        MakeFolder(kWork);
        // The order matters: "alpha" has to exist before "alpha\inner" can be made in it.
        for (const wchar_t* name : {L"alpha", L"beta", L"gamma", L"alpha\\inner"}) MakeFolder(Work(name));
        MakeFile(Work(L"note.txt"));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp.
        FerrovaneProgramTest::TearDown();
        DeleteTree(kWork);
    }

    static std::wstring Work(const wchar_t* name) { return std::wstring(kWork) + L"\\" + name; }
    HWND View() const { return GetDlgItem(m_frame, kViewId); }
    HWND Pane(UINT id) const { return GetDlgItem(View(), id); }

    // The program's memory for the controls' records: one block, written, sent and read back.
    template <typename T>
    LRESULT SendRemote(HWND window, UINT message, WPARAM wParam, T& record)
    {
        // The system does not carry the common controls' records across processes, so an address
        // in the test's own memory would mean nothing to the program. T has to be plain data,
        // because it is copied byte by byte in both directions.
        void* remote = VirtualAllocEx(m_process.hProcess, nullptr, sizeof(T), MEM_COMMIT, PAGE_READWRITE);
        WriteProcessMemory(m_process.hProcess, remote, &record, sizeof(T), nullptr);
        // SendMessageW returns after the control has handled the message, so the block can then be
        // read and freed.
        LRESULT result = SendMessageW(window, message, wParam, reinterpret_cast<LPARAM>(remote));
        ReadProcessMemory(m_process.hProcess, remote, &record, sizeof(T), nullptr);
        VirtualFreeEx(m_process.hProcess, remote, 0, MEM_RELEASE);
        return result;
    }
    // A tree or list record with room for its text behind it, so that one block carries both. The
    // record has to stay the first member, because the address of the block is what the control
    // receives as its record.
    struct RemoteText {
        union {
            TVITEMW node;
            LVITEMW row;
        };
        wchar_t text[MAX_PATH];
    };
    // Text buffers point into the block the record is copied to, which starts with the record.
    template <typename Fill>
    std::wstring ReadText(HWND window, UINT message, WPARAM wParam, Fill fill)
    {
        RemoteText local = {};
        void* remote = VirtualAllocEx(m_process.hProcess, nullptr, sizeof(local), MEM_COMMIT, PAGE_READWRITE);
        // The local copy is filled with the address its text buffer will have in the program.
        // Taking the member of the remote pointer just computes an address; nothing is read
        // through it here.
        fill(local, static_cast<RemoteText*>(remote)->text);
        WriteProcessMemory(m_process.hProcess, remote, &local, sizeof(local), nullptr);
        SendMessageW(window, message, wParam, reinterpret_cast<LPARAM>(remote));
        ReadProcessMemory(m_process.hProcess, remote, &local, sizeof(local), nullptr);
        VirtualFreeEx(m_process.hProcess, remote, 0, MEM_RELEASE);
        // The text is taken from the copied buffer, not through the record's pointer, which is an
        // address in the other process. When the control writes nothing, the zeroed buffer gives
        // an empty string.
        return local.text;
    }

    // Tree A or B.
    HTREEITEM Next(UINT tree, HTREEITEM node, UINT how) const
    {
        // The relation goes in wParam and the starting node in lParam. For the root and the
        // selected node no starting point is needed, so callers pass null.
        return reinterpret_cast<HTREEITEM>(
            SendMessageW(Pane(tree), TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(node)));
    }
    HTREEITEM Selected(UINT tree) const { return Next(tree, nullptr, TVGN_CARET); }
    std::wstring NodeText(UINT tree, HTREEITEM node)
    {
        if (!node) return L"(none)";
        return ReadText(Pane(tree), TVM_GETITEMW, 0, [&](RemoteText& r, wchar_t* buffer) {
            r.node.mask = TVIF_TEXT;
            r.node.hItem = node;
            r.node.pszText = buffer;
            r.node.cchTextMax = MAX_PATH;
        });
    }
    std::vector<std::wstring> ChildTexts(UINT tree, HTREEITEM node)
    {
        std::vector<std::wstring> texts;
        // Goes to the first child and then from sibling to sibling until null. Just the direct
        // children are listed, not the levels below them.
        for (HTREEITEM c = Next(tree, node, TVGN_CHILD); c; c = Next(tree, c, TVGN_NEXT))
            texts.push_back(NodeText(tree, c));
        return texts;
    }
    HTREEITEM Child(UINT tree, HTREEITEM node, const std::wstring& text)
    {
        // The first child with exactly this text; null when there is none, which callers use to
        // tell that a folder has not been filled in yet.
        for (HTREEITEM c = Next(tree, node, TVGN_CHILD); c; c = Next(tree, c, TVGN_NEXT))
            if (NodeText(tree, c) == text) return c;
        return nullptr;
    }
    // The nodes of a device path below the device node, as far as they exist in the tree.
    HTREEITEM NodeOf(UINT tree, const std::vector<std::wstring>& names)
    {
        // Starts at the first root, the device node, and goes down one name at a time. {"Temp",
        // "panes"} gives the node of \Temp\panes; an empty list gives the device node. Once a name
        // is missing the result stays null, and nothing is expanded on the way.
        HTREEITEM node = Next(tree, nullptr, TVGN_ROOT);
        for (const std::wstring& name : names)
            if (node) node = Child(tree, node, name);
        return node;
    }
    void TapNode(UINT tree, HTREEITEM node)
    {
        // TVM_GETITEMRECT fails for a node scrolled out of view, and a tap needs a point on the
        // screen, so the node is scrolled into view first.
        SendMessageW(Pane(tree), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(node));
        PumpMessagesFor(100);
        RECT r = {};
        std::memcpy(&r, &node, sizeof node);  // the request names the node in the rectangle's first bytes
        // TRUE asks for the rectangle of the text alone, so the middle of it hits the label and
        // not the expand button or empty space beside it. A failed assertion leaves this helper,
        // but the calling test runs on.
        ASSERT_TRUE(SendRemote(Pane(tree), TVM_GETITEMRECT, TRUE, r)) << "the node is visible";
        StylusTap(Pane(tree), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        PumpMessagesFor(300);
    }

    // List A or B.
    int RowCount(UINT list) const { return static_cast<int>(SendMessageW(Pane(list), LVM_GETITEMCOUNT, 0, 0)); }
    std::vector<std::wstring> RowTexts(UINT list)
    {
        std::vector<std::wstring> texts;
        // The count is asked again on each pass, because the program can refill the list while it
        // is being read.
        for (int row = 0; row < RowCount(list); ++row)
            texts.push_back(ReadText(Pane(list), LVM_GETITEMTEXTW, row, [](RemoteText& r, wchar_t* buffer) {
                // The column number stays at the record's zero, so this is the text of the first
                // column.
                r.row.pszText = buffer;
                r.row.cchTextMax = MAX_PATH;
            }));
        return texts;
    }
    int RowOf(UINT list, const std::wstring& text)
    {
        // Reads the list once, without waiting; -1 means no such row at this moment. Callers that
        // have just changed folder therefore wait with ListShows first.
        std::vector<std::wstring> texts = RowTexts(list);
        for (size_t row = 0; row < texts.size(); ++row)
            if (texts[row] == text) return static_cast<int>(row);
        return -1;
    }
    void DoubleTapRow(UINT list, int row)
    {
        // Other tests' folders in "\Temp" can push the row below the visible part of the list.
        SendMessageW(Pane(list), LVM_ENSUREVISIBLE, row, FALSE);
        PumpMessagesFor(200);
        // LVM_GETITEMRECT takes the wanted part from the left member and then overwrites the
        // rectangle. The label is asked for so that the taps land on the name.
        RECT r = {LVIR_LABEL, 0, 0, 0};
        ASSERT_TRUE(SendRemote(Pane(list), LVM_GETITEMRECT, row, r));
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        // Both taps go to the same point with no pumping between them here, so that they fall
        // within the double-click time.
        StylusTap(Pane(list), x, y);
        StylusTap(Pane(list), x, y);
        PumpMessagesFor(300);
    }

    bool ButtonEnabled(UINT id) const
    {
        return SendMessageW(Pane(kHeaderBarId), TB_ISBUTTONENABLED, id, 0) != 0;
    }
    std::wstring Address() const { return WindowText(GetDlgItem(Pane(kAddressBarId), kComboId)); }
    void Command(UINT id)
    {
        // Sent, so the frame has handled the command on return; the pumping gives follow-up work
        // time to finish.
        SendMessageW(m_frame, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        PumpMessagesFor(300);
    }
    // The tree's selected folder shows in its list: the list holds these rows.
    bool ListShows(UINT list, std::initializer_list<const wchar_t*> rows)
    {
        // The rows are read anew on each try. Further rows and their order are ignored, so callers
        // name rows the previous folder lacks, or check separately that an old row is gone;
        // otherwise the old contents would pass at once.
        return WaitUntil([&] {
            std::vector<std::wstring> texts = RowTexts(list);
            for (const wchar_t* row : rows)
                if (!Contains(texts, row)) return false;
            return true;
        });
    }
    // The result is ignored: a picture that can't be saved does not fail the test.
    void Shot(const wchar_t* name) { CaptureWindowToPng(nullptr, ScreenshotPath(name)); }
};

} // namespace

TEST_F(MainViewPanes, StartUpListsTheRootInListAWithTheDeviceNodeSelected)
{
    ASSERT_TRUE(Start());
    for (UINT id : {kTreeA, kTreeB, kListA, kListB}) ASSERT_NE(nullptr, Pane(id)) << "pane " << id << " exists";
    EXPECT_TRUE(IsWindowVisible(Pane(kTreeA)));
    EXPECT_TRUE(IsWindowVisible(Pane(kListA)));
    // The hidden panes exist from the start, as the loop above shows; a layout changes just their
    // visibility.
    EXPECT_FALSE(IsWindowVisible(Pane(kTreeB))) << "the vertical browser shows tree A above list A";
    EXPECT_FALSE(IsWindowVisible(Pane(kListB)));
    RECT tree = {}, list = {};
    GetWindowRect(Pane(kTreeA), &tree);
    GetWindowRect(Pane(kListA), &list);
    EXPECT_LT(tree.bottom, list.top) << "tree A sits above list A";

    HTREEITEM device = Next(kTreeA, nullptr, TVGN_ROOT);
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(device, Selected(kTreeA)) << "the device node is selected";
    // The expected text is read from the device's own registry value instead of being written into
    // the test, so it holds for whatever name the device has.
    CString deviceName;
    ReadRegString(deviceName, L"Ident", L"Name", HKEY_LOCAL_MACHINE);
    EXPECT_EQ(std::wstring(deviceName.GetString()), NodeText(kTreeA, device));
    std::vector<std::wstring> roots = ChildTexts(kTreeA, device);
    for (const wchar_t* name : {L"My Documents", L"Temp", L"Windows"})
        EXPECT_TRUE(Contains(roots, name)) << testing::PrintToString(roots);
    EXPECT_TRUE(ListShows(kListA, {L"My Documents", L"Temp", L"Windows"})) << testing::PrintToString(RowTexts(kListA));
    EXPECT_FALSE(Contains(RowTexts(kListA), L"..")) << "\"\\\" has no parent row";
    EXPECT_FALSE(ButtonEnabled(kUp)) << "nothing above \"\\\"";
    EXPECT_FALSE(ButtonEnabled(kBack));
    EXPECT_FALSE(ButtonEnabled(kForward));
    Shot(L"mainview-start-240x320");
    EXPECT_EQ(0, Exit());
}

TEST_F(MainViewPanes, QuadroShowsTheDeviceInBothTreesAndBothLists)
{
    // Mode 9 is a layout with all four panes shown, so both trees and both lists have to be filled
    // at start-up.
    WriteRegDword(9, kProfileKey, L"MainViewConfig", HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Start());
    CString deviceName;
    ReadRegString(deviceName, L"Ident", L"Name", HKEY_LOCAL_MACHINE);
    for (UINT tree : {kTreeA, kTreeB}) {
        SCOPED_TRACE(testing::Message() << "tree " << tree);
        EXPECT_TRUE(IsWindowVisible(Pane(tree)));
        EXPECT_TRUE(WaitUntil([&] { return Selected(tree) != nullptr; })) << "a node is selected";
        HTREEITEM device = Next(tree, nullptr, TVGN_ROOT);
        ASSERT_NE(nullptr, device);
        EXPECT_EQ(std::wstring(deviceName.GetString()), NodeText(tree, device));
        EXPECT_TRUE(Contains(ChildTexts(tree, device), L"Temp"));
    }
    for (UINT list : {kListA, kListB})
        EXPECT_TRUE(ListShows(list, {L"My Documents", L"Temp", L"Windows"}))
            << list << ": " << testing::PrintToString(RowTexts(list));
    Shot(L"mainview-quadro-start-240x320");
    EXPECT_EQ(0, Exit());
}

TEST_F(MainViewPanes, TreeAndListFollowEachOther)
{
    // The address bar is switched on because Address reads its combo box.
    WriteRegDword(1, kProfileKey, L"MainViewAddressbar", HKEY_LOCAL_MACHINE);
    WriteRegDword(1, kProfileKey, L"DoubleClickActivation", HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Start());
    HTREEITEM temp = NodeOf(kTreeA, {L"Temp"});
    ASSERT_NE(nullptr, temp);
    TapNode(kTreeA, temp);
    EXPECT_EQ(temp, Selected(kTreeA));
    EXPECT_TRUE(ListShows(kListA, {L"..", L"panes"})) << "tapping a node fills the list: "
                                                       << testing::PrintToString(RowTexts(kListA));
    EXPECT_EQ(L"\\Temp", Address());

    int row = RowOf(kListA, L"panes");
    ASSERT_GE(row, 0);
    DoubleTapRow(kListA, row);
    EXPECT_TRUE(ListShows(kListA, {L"alpha", L"beta", L"gamma", L"note.txt"}))
        << testing::PrintToString(RowTexts(kListA));
    EXPECT_TRUE(WaitUntil([&] { return NodeText(kTreeA, Selected(kTreeA)) == L"panes"; }))
        << "double-tapping a folder in the list selects it in the tree: " << NodeText(kTreeA, Selected(kTreeA));
    // Compares the node itself, found by its path, because the name alone could also belong to a
    // folder elsewhere in the tree.
    EXPECT_EQ(NodeOf(kTreeA, {L"Temp", L"panes"}), Selected(kTreeA));
    EXPECT_EQ(std::wstring(kWork), Address());

    // The tree's other pair stays as it was: tree B and list B are not linked to A.
    EXPECT_EQ(Next(kTreeB, nullptr, TVGN_ROOT), Selected(kTreeB));
    Shot(L"mainview-follow-240x320");
    EXPECT_EQ(0, Exit());
}

TEST_F(MainViewPanes, BackForwardAndUpFollowTheActivePanesHistory)
{
    WriteRegDword(1, kProfileKey, L"MainViewActive", HKEY_LOCAL_MACHINE);  // tree A
    ASSERT_TRUE(Start());
    // Taps the node of a path below the device. The list of names must not be empty, since the
    // parent is the same path without its last name.
    auto open = [&](std::vector<std::wstring> names) {
        HTREEITEM node = NodeOf(kTreeA, names);
        if (!node) {
            // A folder one level further down is shown once its parent is open.
            std::vector<std::wstring> parent(names.begin(), names.end() - 1);
            SendMessageW(Pane(kTreeA), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(NodeOf(kTreeA, parent)));
            PumpMessagesFor(200);
            node = NodeOf(kTreeA, names);
        }
        // An assertion inside the lambda leaves the lambda alone; the step's checks still run and
        // report the wrong selection.
        ASSERT_NE(nullptr, node);
        TapNode(kTreeA, node);
    };
    // An action, the folder selected after it, and the state of the three buttons then.
    struct Step {
        const char* what;
        std::function<void()> act;
        const wchar_t* selected;
        bool back, forward, up;
    };
    // The entries grow to Temp, panes, alpha. Two steps back reach Temp, where Back is off,
    // because the device node selected at start-up is no entry here. After one step forward to
    // panes, opening beta drops alpha, so Forward goes off. Up to panes is a new move and leaves
    // Forward off as well.
    const Step steps[] = {
        {"Temp", [&] { open({L"Temp"}); }, L"Temp", false, false, true},
        {"panes", [&] { open({L"Temp", L"panes"}); }, L"panes", true, false, true},
        {"alpha", [&] { open({L"Temp", L"panes", L"alpha"}); }, L"alpha", true, false, true},
        {"back", [&] { Command(kBack); }, L"panes", true, true, true},
        {"back again", [&] { Command(kBack); }, L"Temp", false, true, true},
        {"forward", [&] { Command(kForward); }, L"panes", true, true, true},
        {"a new folder", [&] { open({L"Temp", L"panes", L"beta"}); }, L"beta", true, false, true},
        {"up", [&] { Command(kUp); }, L"panes", true, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // The selection is waited for before the buttons are read, since they are asked just once.
        EXPECT_TRUE(WaitUntil([&] { return NodeText(kTreeA, Selected(kTreeA)) == step.selected; }))
            << NodeText(kTreeA, Selected(kTreeA));
        EXPECT_EQ(step.back, ButtonEnabled(kBack));
        EXPECT_EQ(step.forward, ButtonEnabled(kForward));
        EXPECT_EQ(step.up, ButtonEnabled(kUp));
    }
    EXPECT_TRUE(ListShows(kListA, {L"alpha", L"beta", L"gamma", L"note.txt"})) << "the list followed the tree";
    Shot(L"mainview-history-240x320");
    EXPECT_EQ(0, Exit());
}

TEST_F(MainViewPanes, BackRightAfterUpReturnsToTheFolderLeft)
{
    WriteRegDword(3, kProfileKey, L"MainViewActive", HKEY_LOCAL_MACHINE);  // list A
    WriteRegDword(1, kProfileKey, L"DoubleClickActivation", HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Start());
    // RowOf does not wait, so the root has to be listed before the first row is looked up.
    ASSERT_TRUE(ListShows(kListA, {L"Temp"}));
    // Each name is a row of the folder opened just before it, so the list walks down from "\" to
    // \Temp\panes\alpha.
    for (const wchar_t* name : {L"Temp", L"panes", L"alpha"}) {
        const int row = RowOf(kListA, name);
        ASSERT_GE(row, 0) << testing::PrintToString(RowTexts(kListA));
        DoubleTapRow(kListA, row);
    }
    ASSERT_TRUE(ListShows(kListA, {L"..", L"inner"})) << testing::PrintToString(RowTexts(kListA));
    struct Step {
        const char* what;
        UINT command;
        const wchar_t* shown;  // a row of the folder listed after the step
        bool back, forward;
    };
    // The entries before the steps are "\", Temp, panes, alpha, and Up adds panes once more. Back
    // therefore gives alpha first, then the earlier panes, then Temp, where Back is still on
    // because "\" lies before it. Each folder is told by a row the others lack: "inner" for alpha,
    // "gamma" for panes, "panes" for Temp.
    const Step steps[] = {
        {"up", kUp, L"gamma", true, false},
        {"back returns to the folder left", kBack, L"inner", true, true},
        {"back again", kBack, L"gamma", true, true},
        {"back to \\Temp", kBack, L"panes", true, true},
        {"forward", kForward, L"gamma", true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Command(step.command);
        EXPECT_TRUE(ListShows(kListA, {step.shown})) << testing::PrintToString(RowTexts(kListA));
        EXPECT_EQ(step.back, ButtonEnabled(kBack));
        EXPECT_EQ(step.forward, ButtonEnabled(kForward));
    }
    EXPECT_EQ(0, Exit());
}

TEST_F(MainViewPanes, AListShownAgainKeepsTheFolderItWasTakenTo)
{
    WriteRegDword(6, kProfileKey, L"MainViewConfig", HKEY_LOCAL_MACHINE);  // a single tree: list A hidden
    WriteRegDword(1, kProfileKey, L"DoubleClickActivation", HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Start());
    ASSERT_FALSE(IsWindowVisible(Pane(kListA)));
    HTREEITEM temp = NodeOf(kTreeA, {L"Temp"});
    ASSERT_NE(nullptr, temp);
    // Taken while list A is hidden, so its folder is sent to a list that is not on the screen.
    TapNode(kTreeA, temp);
    Command(kModeVertical);
    ASSERT_TRUE(IsWindowVisible(Pane(kListA)));
    ASSERT_TRUE(ListShows(kListA, {L"..", L"panes"})) << "the folder sent while hidden is listed when shown";
    DoubleTapRow(kListA, RowOf(kListA, L"panes"));
    ASSERT_TRUE(ListShows(kListA, {L"alpha", L"note.txt"})) << testing::PrintToString(RowTexts(kListA));
    EXPECT_TRUE(WaitUntil([&] { return NodeText(kTreeA, Selected(kTreeA)) == L"panes"; }));

    // Every layout pass shows the panes again: a resize of the frame and the layout chosen once more.
    RECT frame = {};
    GetWindowRect(m_frame, &frame);
    // First 20 pixels shorter, then the full height again, so the frame's size really changes
    // twice.
    SetWindowPos(m_frame, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top - 20,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpMessagesFor(300);
    SetWindowPos(m_frame, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The same layout as the one in use, chosen again: it has to leave the list's folder alone.
    Command(kModeVertical);
    PumpMessagesFor(500);
    EXPECT_GE(RowOf(kListA, L"alpha"), 0) << "list A stays where it was taken: " << testing::PrintToString(RowTexts(kListA));
    // Checked on its own, because finding "alpha" does not rule out rows left over from \Temp.
    EXPECT_LT(RowOf(kListA, L"panes"), 0) << "not back in \\Temp";
    EXPECT_EQ(L"panes", NodeText(kTreeA, Selected(kTreeA))) << "nor is tree A";

    // The history holds each folder once: Back returns to \\Temp, and no further than where the list began.
    Command(kBack);
    EXPECT_TRUE(ListShows(kListA, {L"..", L"panes"})) << testing::PrintToString(RowTexts(kListA));
    EXPECT_TRUE(ButtonEnabled(kForward));
    Command(kForward);
    EXPECT_TRUE(ListShows(kListA, {L"alpha", L"note.txt"})) << testing::PrintToString(RowTexts(kListA));
    EXPECT_FALSE(ButtonEnabled(kForward)) << "the last entry is the folder shown";
    EXPECT_EQ(0, Exit());
}

// A list hidden by the single-tree layout is sent the tree's folder to list when shown; a fill made at once
// afterwards (a registry key, the folder of a file node) is the last place, and the list shows that.
TEST_F(MainViewPanes, AHiddenListShowsTheLastPlaceItWasSent)
{
    WriteRegDword(6, kProfileKey, L"MainViewConfig", HKEY_LOCAL_MACHINE);  // a single tree: list A hidden
    WriteRegDword(1, kProfileKey, L"MainTreeShowFiles", HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Start());
    // Opens each folder before looking for the next name in it, so nodes that are added on
    // expansion are found. The last node is returned unopened, and null is returned as soon as a
    // name is missing.
    auto expanded = [&](std::vector<std::wstring> names) {
        HTREEITEM node = Next(kTreeA, nullptr, TVGN_ROOT);
        for (const std::wstring& name : names) {
            SendMessageW(Pane(kTreeA), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(node));
            PumpMessagesFor(200);
            node = node ? Child(kTreeA, node, name) : nullptr;
        }
        return node;
    };
    // The node is found by a function because it is looked up in the middle of the case, after the
    // layout change and the tap on \Temp.
    struct Case {
        const char* what;
        std::function<HTREEITEM()> node;
        const wchar_t* shown;  // a row of the place tapped last
    };
    const Case cases[] = {
        {"a registry key",
         [&] {
             // The registry is the root node that follows the device node.
             HTREEITEM registry = Next(kTreeA, Next(kTreeA, nullptr, TVGN_ROOT), TVGN_NEXT);
             return registry ? Child(kTreeA, registry, L"HKEY_LOCAL_MACHINE") : nullptr;
         },
         L"Ident"},
        {"a file node", [&] { return expanded({L"Temp", L"panes", L"note.txt"}); }, L"alpha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before leaves list A visible, so each case hides it again first.
        Command(32949);  // the single tree
        ASSERT_FALSE(IsWindowVisible(Pane(kListA)));
        HTREEITEM temp = NodeOf(kTreeA, {L"Temp"});
        ASSERT_NE(nullptr, temp);
        TapNode(kTreeA, temp);
        HTREEITEM last = c.node();
        ASSERT_NE(nullptr, last);
        // The second place sent while the list is hidden; it has to replace \Temp as the folder to
        // show.
        TapNode(kTreeA, last);
        Command(kModeVertical);
        ASSERT_TRUE(IsWindowVisible(Pane(kListA)));
        EXPECT_TRUE(ListShows(kListA, {c.shown})) << testing::PrintToString(RowTexts(kListA));
        // "panes" is a row of \Temp and of neither expected place, so finding it would mean that
        // the earlier folder was listed, alone or mixed in.
        EXPECT_FALSE(Contains(RowTexts(kListA), L"panes")) << "not \\Temp, sent before";
    }
    EXPECT_EQ(0, Exit());
}

// Files and folders another program adds, renames or removes in the listed folder show in the list, and in
// the tree, without a refresh.
TEST_F(MainViewPanes, ChangesByAnotherProgramInTheListedFolderShowWithoutARefresh)
{
    // The two values together are the remembered start folder, so list A opens in the work folder
    // without any taps.
    WriteRegDword(2, kProfileKey, L"MainTreeACacheType", HKEY_LOCAL_MACHINE);
    WriteRegString(kWork, kProfileKey, L"MainTreeACacheStr1", HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ListShows(kListA, {L"alpha", L"note.txt"})) << testing::PrintToString(RowTexts(kListA));
    // The test is a process of its own, so its file calls are the other program's changes. Nothing
    // is sent to the program to make it look.
    MakeFile(Work(L"arrived.jpg"));
    EXPECT_TRUE(ListShows(kListA, {L"arrived.jpg"})) << "a file put there: " << testing::PrintToString(RowTexts(kListA));
    MoveFileW(Work(L"arrived.jpg").c_str(), Work(L"renamed.jpg").c_str());
    // Both names are checked in one condition: the new row has to be there and the old one gone,
    // or a rename shown as an extra row would pass.
    EXPECT_TRUE(WaitUntil([&] { return RowOf(kListA, L"renamed.jpg") >= 0 && RowOf(kListA, L"arrived.jpg") < 0; }))
        << "renamed: " << testing::PrintToString(RowTexts(kListA));
    DeleteFileW(Work(L"note.txt").c_str());
    EXPECT_TRUE(WaitUntil([&] { return RowOf(kListA, L"note.txt") < 0; })) << "deleted";
    MakeFolder(Work(L"delta"));
    EXPECT_TRUE(ListShows(kListA, {L"delta"})) << "a folder made there";
    // The node is looked up again on each try, so the check does not depend on a handle that an
    // update of the tree might replace.
    EXPECT_TRUE(WaitUntil([&] { return Contains(ChildTexts(kTreeA, NodeOf(kTreeA, {L"Temp", L"panes"})), L"delta"); }))
        << "the tree follows: " << testing::PrintToString(ChildTexts(kTreeA, NodeOf(kTreeA, {L"Temp", L"panes"})));
    EXPECT_EQ(0, Exit());
}

// Column widths saved on a screen of the other density keep their size on this one: the list shows them scaled to
// this screen's dots per inch, so a list saved at 240x320 is not squeezed at 480x640 nor the other way round.
TEST_F(MainViewPanes, ColumnWidthsSavedOnAnotherScreenKeepTheirSize)
{
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // A side of 480 or more counts as 192 dots per inch, anything smaller as 96. On 240x320 the
    // widths are thus saved as from a 192 screen, on 480x640 as from a 96 one.
    const DWORD dpi = (screenWidth >= 480 || screenHeight >= 480) ? 192 : 96;
    const DWORD other = dpi == 96 ? 192 : 96;
    // Widths at 96 dots per inch. On a 96 screen column 0 is saved as 100 * 192 / 96 = 200 and has
    // to show as 100; on a 192 screen it is saved as 100 and has to show as 200. The factors are 1
    // or 2, so no division rounds.
    const DWORD design[] = {100, 60, 80, 50, 60};
    for (int column = 0; column < 5; ++column)
        WriteRegDword(design[column] * other / 96, kProfileKey, (L"PanelListA_FS_" + std::to_wstring(column)).c_str(),
                      HKEY_LOCAL_MACHINE);
    // Saved next to the widths, this tells the program which density they were measured at.
    WriteRegDword(other, kProfileKey, L"PanelListA_FS_Dpi", HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(ListShows(kListA, {L"Program Files", L"Windows"}));
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(static_cast<LRESULT>(design[column] * dpi / 96),
                  SendMessageW(Pane(kListA), LVM_GETCOLUMNWIDTH, column, 0))
            << "column " << column;
    WaitForPaint(m_frame);
    Shot((L"mainview-columns-" + std::to_wstring(screenWidth) + L"x" + std::to_wstring(screenHeight)).c_str());
    EXPECT_EQ(0, Exit());
}

TEST_F(MainViewPanes, LayoutsShowTheirPanesAndKeepTheirContents)
{
    WriteRegDword(1, kProfileKey, L"MainViewToolbar", HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Start());
    HTREEITEM temp = NodeOf(kTreeA, {L"Temp"});
    ASSERT_NE(nullptr, temp);
    TapNode(kTreeA, temp);
    ASSERT_TRUE(ListShows(kListA, {L"..", L"panes"}));
    // The row count of \Temp is the measure for every layout below: a refill with another folder
    // or an emptied list would change it.
    const int rows = RowCount(kListA);
    struct Layout {
        UINT command;  // a View > Mode item or a toolbar button
        int mode;
        bool shown[4];  // tree A, tree B, list A, list B
    };
    // The order matters, because 32771 and 32772 step through a group instead of naming a mode.
    // After mode 3, 32771 gives 1 and then 2; 32772 gives 0, then 4, then 5.
    const Layout layouts[] = {
        {32948, 7, {false, false, true, false}}, {32949, 6, {true, false, false, false}},
        {32951, 3, {true, false, true, false}},  {32771, 1, {true, true, false, false}},
        {32771, 2, {false, false, true, true}},  {32772, 0, {true, false, true, false}},
        {32772, 4, {true, true, false, false}},  {32772, 5, {false, false, true, true}},
        {32958, 8, {true, true, true, true}},    {32959, 9, {true, true, true, true}},
    };
    // In the same order as the shown flags, so one index serves both arrays.
    const UINT panes[] = {kTreeA, kTreeB, kListA, kListB};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(testing::Message() << "layout " << layout.mode);
        Command(layout.command);
        for (int p = 0; p < 4; ++p) EXPECT_EQ(layout.shown[p], IsWindowVisible(Pane(panes[p])) != FALSE) << panes[p];
        EXPECT_EQ(temp, Selected(kTreeA)) << "tree A keeps its folder";
        EXPECT_EQ(rows, RowCount(kListA)) << "list A keeps its rows";
        // Shown panes fill the view's width: a pane reaches the view's right side or has a pane right of it.
        RECT view = {};
        GetClientRect(View(), &view);
        // The client rectangle is moved to screen coordinates, which is what GetWindowRect gives
        // for the panes. Its two corners are mapped as two points.
        MapWindowPoints(View(), nullptr, reinterpret_cast<POINT*>(&view), 2);
        for (int a = 0; a < 4; ++a) {
            if (!layout.shown[a]) continue;
            RECT ra = {};
            GetWindowRect(Pane(panes[a]), &ra);
            EXPECT_LE(view.left, ra.left) << panes[a];
            bool neighbour = false;
            for (int b = 0; b < 4; ++b) {
                RECT rb = {};
                GetWindowRect(Pane(panes[b]), &rb);
                // A neighbour is another shown pane that begins at or beyond this one's right side
                // and shares some of its height; a pane diagonally below does not count.
                neighbour |= b != a && layout.shown[b] && rb.left >= ra.right && rb.top < ra.bottom &&
                             rb.bottom > ra.top;
            }
            EXPECT_TRUE(neighbour || ra.right == view.right)
                << panes[a] << " ends at " << ra.right << " of " << view.right;
        }
        // Shown panes do not overlap.
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) {
                // Hidden panes are left out because a hidden window still has a rectangle, which
                // may lie under a shown pane.
                if (!layout.shown[a] || !layout.shown[b]) continue;
                RECT ra = {}, rb = {}, both = {};
                GetWindowRect(Pane(panes[a]), &ra);
                GetWindowRect(Pane(panes[b]), &rb);
                // Rectangles that merely touch at an edge do not intersect, so panes may adjoin.
                EXPECT_FALSE(IntersectRect(&both, &ra, &rb)) << panes[a] << " and " << panes[b];
            }
    }
    Shot(L"mainview-quadro-240x320");
    EXPECT_EQ(0, Exit());
}

TEST_F(MainViewPanes, TheRememberedFolderOpensAtStartUp)
{
    WriteRegDword(2, kProfileKey, L"MainTreeACacheType", HKEY_LOCAL_MACHINE);
    WriteRegString(Work(L"alpha\\inner").c_str(), kProfileKey, L"MainTreeACacheStr1", HKEY_LOCAL_MACHINE);
    const std::wstring log = Work(L"ferrovane.log");
    // The log goes into the work folder, so the test can read which folders the list was filled
    // with and TearDown removes it with the rest.
    WriteRegDword(1, kProfileKey, L"AppLog_LogNotice", HKEY_LOCAL_MACHINE);
    WriteRegString(kWork, kProfileKey, L"AppLog_Folder", HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(WaitUntil([&] { return NodeText(kTreeA, Selected(kTreeA)) == L"inner"; }))
        << "a folder three levels down is restored whole: " << NodeText(kTreeA, Selected(kTreeA));
    // The lists are filled once at start-up, list A with the restored folder: the device's root first
    // would be listed for nothing.
    const std::string fills = ReadFileBytes(log.c_str());
    const std::string fill = "CListPanel::FillFromFolder: ";
    const size_t first = fills.find(fill);
    ASSERT_NE(std::string::npos, first) << fills;
    // The carriage return ends the path, so a longer path that begins the same way does not match.
    const std::string inner = "\\Temp\\panes\\alpha\\inner\r";
    EXPECT_EQ(0, fills.compare(first + fill.size(), inner.size(), inner)) << fills;
    // Here too the line end is needed: every path begins with a backslash, so without it the
    // restored folder would count as a listing of the root.
    EXPECT_EQ(std::string::npos, fills.find(fill + "\\\r")) << "no listing of the root at start-up: " << fills;
    EXPECT_EQ(NodeOf(kTreeA, {L"Temp", L"panes", L"alpha", L"inner"}), Selected(kTreeA));
    EXPECT_TRUE(ListShows(kListA, {L".."})) << testing::PrintToString(RowTexts(kListA));
    EXPECT_EQ(1, RowCount(kListA)) << "the empty folder lists its parent row only";

    // Another folder chosen is remembered at exit and opened at the next start.
    HTREEITEM beta = NodeOf(kTreeA, {L"Temp", L"panes", L"beta"});
    ASSERT_NE(nullptr, beta);
    TapNode(kTreeA, beta);
    EXPECT_EQ(0, Exit());
    // Read after Exit, because the folder is remembered when the program ends.
    CString remembered;
    ReadRegString(remembered, kProfileKey, L"MainTreeACacheStr1", HKEY_LOCAL_MACHINE);
    EXPECT_EQ(CString(Work(L"beta").c_str()), remembered);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(WaitUntil([&] { return NodeText(kTreeA, Selected(kTreeA)) == L"beta"; }));
    EXPECT_EQ(0, Exit());

    // A remembered folder that is gone gives way to "\".
    DeleteTree(Work(L"beta"));
    ASSERT_TRUE(Start());
    // A fixed wait, so that the check sees the settled selection and not a moment on the way to
    // it.
    PumpMessagesFor(500);
    EXPECT_EQ(Next(kTreeA, nullptr, TVGN_ROOT), Selected(kTreeA));
    EXPECT_TRUE(ListShows(kListA, {L"Temp", L"Windows"}));
    EXPECT_EQ(0, Exit());
}

// A profile's view settings are applied at start-up: its font size and its hidden-file switch.
TEST_F(MainViewPanes, AProfileStartsWithItsFontSizeAndHiddenFileSetting)
{
    MakeFile(Work(L"secret.txt"));
    SetFileAttributesW(Work(L"secret.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    WriteRegDword(2, kProfileKey, L"MainTreeACacheType", HKEY_LOCAL_MACHINE);
    WriteRegString(kWork, kProfileKey, L"MainTreeACacheStr1", HKEY_LOCAL_MACHINE);
    // How wide list A's font writes a text, with the folder and its rows as expected.
    auto textWidth = [&](bool hiddenShown) {
        // The rows have to be there first: in a list not yet filled, the hidden file would be
        // missing whatever the setting.
        EXPECT_TRUE(WaitUntil([&] { return ListShows(kListA, {L"alpha", L"note.txt"}); }))
            << testing::PrintToString(RowTexts(kListA));
        EXPECT_EQ(hiddenShown, Contains(RowTexts(kListA), L"secret.txt")) << testing::PrintToString(RowTexts(kListA));
        // The array itself is the record, so SendRemote copies all 17 characters, the closing zero
        // included. The result is the message's return value, the width in pixels.
        wchar_t text[] = L"Application Data";
        return SendRemote(Pane(kListA), LVM_GETSTRINGWIDTHW, 0, text);
    };
    ASSERT_TRUE(Start());
    // Without a setting the hidden file is expected in the list, so the second run's 0 makes a
    // visible difference.
    const LRESULT defaultWidth = textWidth(true);
    EXPECT_EQ(0, Exit());

    WriteRegDword(4, kProfileKey, L"MainViewFontSize", HKEY_LOCAL_MACHINE);
    WriteRegDword(0, kProfileKey, L"MainListShowHidden", HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Start());
    // The same text is measured in both runs, so a greater width can come from the font alone.
    EXPECT_GT(textWidth(false), defaultWidth) << "the largest font size writes wider";
    EXPECT_EQ(0, Exit());
}

TEST_F(MainViewPanes, ACardInsertedByAnotherProgramAppearsInTheTree)
{
    ASSERT_TRUE(Start());
    HTREEITEM device = Next(kTreeA, nullptr, TVGN_ROOT);
    ASSERT_NE(nullptr, device);
    // Makes sure the card's node is new when it appears later, and not left from an earlier run.
    ASSERT_FALSE(Contains(ChildTexts(kTreeA, device), L"Card Two"));
    ASSERT_TRUE(AttachCard(L"Card Two", L"DSK2:", L"card2.img"));
    // The children are read again on each try, since the program learns of the card in its own
    // time and gets no command from the test.
    EXPECT_TRUE(WaitUntil([&] { return Contains(ChildTexts(kTreeA, device), L"Card Two"); }))
        << testing::PrintToString(ChildTexts(kTreeA, device));
    Shot(L"mainview-card-240x320");
    ASSERT_TRUE(DetachCard(L"Card Two"));
    EXPECT_TRUE(WaitUntil([&] { return !Contains(ChildTexts(kTreeA, device), L"Card Two"); }))
        << "a card taken out leaves the tree";
    EXPECT_EQ(0, Exit());
}
