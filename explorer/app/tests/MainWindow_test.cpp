// End to end: the real Ferrovane.exe on the test device: bars, menus and their registry values, layouts and
// the layout buttons, the splitter, Go in the address bar, text keys in the address field, the favourites
// menu, the About box, minimising, the orderly exit and bad remembered values.
#include "explorer/app/tests/FerrovaneProgramTest.h"
#include "platform/shell/MenuBar.h"
#include "platform/testing/Printers.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceRegistry.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

// Drives the built program as a separate process and judges it from outside, by its windows,
// menus, registry values, files and log. Each test stores the profile values it needs before
// Start(), because the program is to begin with them, then finds windows from m_frame by control
// id, acts on them and expects Exit() to return 0. Since the program works in its own process,
// results arrive late: the tests poll for a value, or pump messages for a set time, before they
// judge. Values that are saved at exit are read only after Exit().
const wchar_t* const kProfileKey = FerrovaneProgramTest::kFerrovaneProfile;
const wchar_t* const kLogFolder = L"\\Temp\\mainwin";
const wchar_t* const kLogPath = L"\\Temp\\mainwin\\ferrovane.log";
const wchar_t* const kStartedLog = L"\\Temp\\started-programs.log";
constexpr UINT kViewId = 0xE900;
constexpr UINT kToolBarId = 0xE801;
constexpr UINT kHeaderBarId = 1005;
constexpr UINT kAddressBarId = 1007;
constexpr UINT kComboId = 6001;
constexpr UINT kGoId = 6002;

// The result starts out as the fallback, so a read that leaves it untouched gives 0xDEAD. No test
// expects that number, whereas a plain 0 would pass for a stored "off" or layout 0.
DWORD ProfileDword(const wchar_t* name, DWORD fallback = 0xDEAD)
{
    DWORD value = fallback;
    ReadRegDword(value, kProfileKey, name, HKEY_LOCAL_MACHINE);
    return value;
}

// A picked menu item's command is posted: the program stores the value when it handles it, which may come
// after the pick returns.
DWORD SettledProfileDword(const wchar_t* name, DWORD expected)
{
    // The expected value only tells the wait what to look for. Callers compare the returned value
    // themselves, so a wrong setting still fails at the caller's own line.
    return AwaitValue([name]() { return ProfileDword(name); }, expected);
}

// The same wait for a menu check mark, which also changes only once the program has handled the
// posted command. Read right after the pick, it could still show the old state.
bool SettledChecked(HWND frame, const wchar_t* button, const wchar_t* item, bool expected)
{
    return AwaitValue([=]() { return GetMenuItemState(frame, button, item).checked; }, expected);
}

class MainWindow : public FerrovaneProgramTest {
protected:
    // Runs before each test's own registry writes and before Start(), so the program finds the log
    // settings in place when it comes up. The old log is deleted so that Log() can't return lines
    // left by an earlier test.
    void SetUp() override
    {
        FerrovaneProgramTest::SetUp();
        CreateDirectoryW(kLogFolder, nullptr);
        DeleteFileW(kLogPath);
        WriteRegDword(1, kProfileKey, L"AppLog_LogNotice", HKEY_LOCAL_MACHINE);
        WriteRegDword(1, kProfileKey, L"AppLog_LogWarn", HKEY_LOCAL_MACHINE);
        WriteRegDword(1, kProfileKey, L"AppLog_TruncateLog", HKEY_LOCAL_MACHINE);
        WriteRegString(kLogFolder, kProfileKey, L"AppLog_Folder", HKEY_LOCAL_MACHINE);
    }

    // GetDlgItem looks at direct children only, so each lookup has to follow the nesting: the view
    // sits in the frame, the panes and bars in the view, the combo in the address bar. The toolbar
    // is a child of the frame itself and can't be reached through Child().
    HWND View() const { return GetDlgItem(m_frame, kViewId); }
    HWND Child(UINT id) const { return GetDlgItem(View(), id); }
    HWND Combo() const { return GetDlgItem(Child(kAddressBarId), kComboId); }

    // SendMessageW returns once the frame has handled the command. The 200 ms after it are for
    // work that the handler posts or leaves to later messages.
    void Command(UINT id)
    {
        SendMessageW(m_frame, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        PumpMessagesFor(200);
    }

    // This message carries a command id and answers with a plain number, so it works across
    // processes without a shared buffer, unlike TB_GETRECT.
    bool ToolButtonChecked(UINT id) const
    {
        return SendMessageW(GetDlgItem(m_frame, kToolBarId), TB_ISBUTTONCHECKED, id, 0) != 0;
    }

    void Shot(const wchar_t* name) { CaptureWindowToPng(nullptr, ScreenshotPath(name)); }

    std::string Log() const { return ReadFileBytes(kLogPath); }
};

} // namespace

TEST_F(MainWindow, BarsMenusAndTheirRegistryValues)
{
    ASSERT_TRUE(Start());
    HWND header = Child(kHeaderBarId);
    ASSERT_NE(nullptr, header);
    EXPECT_TRUE(IsWindowVisible(header)) << "the header bar is on by default";
    EXPECT_FALSE(IsWindowVisible(Child(kAddressBarId))) << "the address bar is off by default";
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(m_frame, kToolBarId))) << "the toolbar is off by default";
    // TB_COMMANDTOINDEX gives -1 while no button has this command, hence the wait for an index of
    // 0 or more.
    const UINT kHeaderImageButton = 45012;
    // The header's buttons are put in after the frame shows.
    EXPECT_TRUE(WaitUntil([header] { return SendMessageW(header, TB_COMMANDTOINDEX, kHeaderImageButton, 0) >= 0; }))
        << "the image button is there";
    EXPECT_FALSE(SendMessageW(header, TB_ISBUTTONENABLED, kHeaderImageButton, 0))
        << "greyed: it has no menu to open";
    Shot(L"mainwin-default-240x320");

    struct Toggle {
        const wchar_t* item;
        const wchar_t* value;
        bool startsOn;
    };
    // One pick must turn each default round. The header bar starts on, so its mark goes and its
    // value becomes 0; the address bar and toolbar start off, so they gain a mark and the value 1.
    // The visibility checks after the loop rely on all three having been flipped exactly once.
    const Toggle toggles[] = {
        {L"Header bar", L"MainViewHeaderbar", true},
        {L"Address bar", L"MainViewAddressbar", false},
        {L"Toolbar", L"MainViewToolbar", false},
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.item);
        EXPECT_EQ(t.startsOn, GetMenuItemState(m_frame, L"View", t.item).checked);
        ASSERT_TRUE(PickMenuItem(m_frame, L"View", t.item));
        EXPECT_EQ(!t.startsOn, SettledChecked(m_frame, L"View", t.item, !t.startsOn));
        EXPECT_EQ(t.startsOn ? 0u : 1u, SettledProfileDword(t.value, t.startsOn ? 0u : 1u));
    }
    EXPECT_FALSE(IsWindowVisible(header));
    EXPECT_TRUE(IsWindowVisible(Child(kAddressBarId)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(m_frame, kToolBarId)));
    // The header bar was switched off by the loop and is needed again, as its edge is compared
    // with the address bar's. Being visible doesn't mean the view has finished placing its bars,
    // hence the further 300 ms.
    ASSERT_TRUE(PickMenuItem(m_frame, L"View", L"Header bar"));
    ASSERT_TRUE(WaitUntil([header]() { return IsWindowVisible(header) != FALSE; }));
    PumpMessagesFor(300);
    RECT headerRect = {}, addressRect = {};
    // Both rectangles are in screen coordinates, and a bottom edge is the first row outside the
    // window. Equal numbers therefore mean neither a gap nor an overlap.
    GetWindowRect(header, &headerRect);
    GetWindowRect(Child(kAddressBarId), &addressRect);
    EXPECT_EQ(headerRect.bottom, addressRect.top) << "the address bar sits right under the header bar";
    Shot(L"mainwin-all-bars-240x320");

    // Left pane view styles: one value each, one check mark.
    struct Style {
        const wchar_t* item;
        DWORD value;
    };
    const Style styles[] = {{L"Large icons", 0}, {L"Small icons", 2}, {L"List", 3}, {L"Details", 1}};
    for (const Style& s : styles) {
        SCOPED_TRACE(s.item);
        ASSERT_TRUE(PickMenuItem(m_frame, L"View", s.item));
        EXPECT_EQ(s.value, SettledProfileDword(L"MainListModeListViewA", s.value));
        EXPECT_TRUE(SettledChecked(m_frame, L"View", s.item, true));
        // Both references point into the same array, so comparing addresses picks out exactly the
        // style just chosen. After "List", for example, the value must be 3 and the other three
        // items must read unchecked. These reads need no wait of their own because the new mark
        // has already been waited for.
        for (const Style& other : styles)
            EXPECT_EQ(&other == &s, GetMenuItemState(m_frame, L"View", other.item).checked) << other.item;
    }
    ASSERT_TRUE(PickMenuItem(m_frame, L"View", L"Largest"));
    EXPECT_EQ(4u, SettledProfileDword(L"MainViewFontSize", 4u));
    EXPECT_TRUE(SettledChecked(m_frame, L"View", L"Largest", true));
    EXPECT_FALSE(GetMenuItemState(m_frame, L"View", L"Normal").checked);

    // The first "Multi selection" is the left pane's.
    EXPECT_FALSE(GetMenuItemState(m_frame, L"View", L"Multi selection").checked);
    ASSERT_TRUE(PickMenuItem(m_frame, L"View", L"Multi selection"));
    EXPECT_EQ(1u, SettledProfileDword(L"MainListMultiSelectA", 1u));
    EXPECT_TRUE(SettledChecked(m_frame, L"View", L"Multi selection", true));

    EXPECT_TRUE(GetMenuItemState(m_frame, L"File", L"Default").checked) << "the current profile is checked";
    EXPECT_TRUE(GetMenuItemState(m_frame, L"Edit", L"Undo").greyed);
    EXPECT_TRUE(GetMenuItemState(m_frame, L"Edit", L"Paste").greyed) << "nothing to paste";
    EXPECT_FALSE(GetMenuItemState(m_frame, L"Help", L"About").greyed);
    EXPECT_EQ(0, Exit());
}

// A top-level window of the program with this class.
HWND ProgramWindow(DWORD process, const wchar_t* className)
{
    // EnumWindows takes a callback without captures, so this struct carries the search terms in
    // and the result out through the LPARAM. The process id keeps out windows of the same class
    // that belong to other programs. The result stays null when nothing matches.
    struct Find {
        DWORD process;
        const wchar_t* className;
        HWND found;
    } find = {process, className, nullptr};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* f = reinterpret_cast<Find*>(param);
            wchar_t name[64] = L"";
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            GetClassNameW(window, name, 64);
            if (owner != f->process || lstrcmpW(name, f->className) != 0) return TRUE;
            // Returning FALSE ends the enumeration, so the first match in the order of enumeration
            // is the one returned.
            f->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.found;
}

TEST_F(MainWindow, MenuBarButtonsShowWholeLeftOfTheInputPanelButton)
{
    ASSERT_TRUE(Start());
    // The menu bar and the input panel button are top-level windows, not children of the frame, so
    // they are looked up by process and class.
    HWND bar = ProgramWindow(m_process.dwProcessId, L"FvMenuBar");
    HWND sip = ProgramWindow(m_process.dwProcessId, L"MS_SIPBUTTON");
    ASSERT_NE(nullptr, bar);
    ASSERT_NE(nullptr, sip);
    HWND toolbar = FindWindowExW(bar, nullptr, TOOLBARCLASSNAMEW, nullptr);
    ASSERT_NE(nullptr, toolbar);
    RECT barRect = {}, sipRect = {};
    GetWindowRect(bar, &barRect);
    GetWindowRect(sip, &sipRect);
    // The last argument selects the answer: 0 asks for the number of buttons, 1 for the command id
    // of the button at the given index.
    const int count = static_cast<int>(SendMessageW(bar, MBM_BUTTONINFO, 0, 0));
    ASSERT_EQ(8, count) << "File, Edit, View, Help and the Cut, Copy, Paste and Delete images";
    // TB_GETRECT writes through a pointer that is valid only in the toolbar's own process, and
    // Windows doesn't translate it for this message. The RECT is therefore placed in the program's
    // memory and copied back with ReadProcessMemory. One block serves all the buttons and is
    // released after the loop.
    void* remote = VirtualAllocEx(m_process.hProcess, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
    for (int i = 0; i < count; ++i) {
        const UINT command = static_cast<UINT>(SendMessageW(bar, MBM_BUTTONINFO, i, 1));
        SCOPED_TRACE(testing::Message() << "button " << command);
        RECT button = {};
        ASSERT_TRUE(SendMessageW(toolbar, TB_GETRECT, command, reinterpret_cast<LPARAM>(remote)));
        ReadProcessMemory(m_process.hProcess, remote, &button, sizeof(button), nullptr);
        // The button's rectangle is relative to the toolbar. Mapping its two corners to the screen
        // makes it comparable with the window rectangles of the bar and the input panel button.
        MapWindowPoints(toolbar, nullptr, reinterpret_cast<POINT*>(&button), 2);
        EXPECT_GT(button.right, button.left);
        EXPECT_GE(button.left, barRect.left);
        // A right edge is exclusive, so equality is allowed: the last button may touch the input
        // panel button but not run under it.
        EXPECT_LE(button.right, sipRect.left) << "left of the input panel button";
        EXPECT_GE(button.top, barRect.top);
        EXPECT_LE(button.bottom, barRect.bottom);
    }
    VirtualFreeEx(m_process.hProcess, remote, 0, MEM_RELEASE);
    Shot(L"mainwin-menubar-240x320");
    EXPECT_EQ(0, Exit());
}

TEST_F(MainWindow, LayoutButtonsCycleAndShowPressed)
{
    WriteRegDword(1, kProfileKey, L"MainViewToolbar", HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Start());
    const UINT buttons[] = {342, 32772, 32771, 32773};  // single, vertical, horizontal, quadro
    struct Press {
        UINT button;
        int mode;   // the layout it leads to
        int group;  // index into buttons of the button shown pressed
    };
    // A group's first press from another group shows the group's mode last used; presses inside the group
    // move on and wrap.
    const Press presses[] = {{32772, 4, 1}, {32772, 5, 1}, {32772, 0, 1}, {342, 6, 0}, {342, 7, 0},
                             {32771, 3, 2}, {32771, 1, 2}, {32773, 9, 3}, {32772, 0, 1}, {342, 7, 0}};
    EXPECT_TRUE(ToolButtonChecked(32772)) << "layout 0 belongs to the vertical group";
    // Starting from layout 0, the vertical button leads through 4 and 5 and wraps to 0. The single
    // button then gives 6 and 7, the horizontal one 3 and 1, the quadro one 9. The last two
    // presses return to groups already used and must bring back 0 and 7, not the next mode. Only
    // the pressed button is checked at each step; the mode appears in the trace, and the final 7
    // is confirmed from the registry after exit.
    for (const Press& p : presses) {
        SCOPED_TRACE(testing::Message() << "press " << p.button << " to mode " << p.mode);
        Command(p.button);
        // Exactly one of the four buttons may be down, so the three others are checked for being
        // up as well.
        for (int g = 0; g < 4; ++g) EXPECT_EQ(g == p.group, ToolButtonChecked(buttons[g])) << buttons[g];
    }
    Shot(L"mainwin-single-list-240x320");
    EXPECT_EQ(0, Exit());
    EXPECT_EQ(7u, ProfileDword(L"MainViewConfig")) << "the last layout is saved at exit";
    EXPECT_EQ(3u, ProfileDword(L"MainViewActive")) << "the single list made list A active";
}

TEST_F(MainWindow, ModeMenuItemsSetTheirLayouts)
{
    WriteRegDword(1, kProfileKey, L"MainViewToolbar", HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Start());
    struct Item {
        const wchar_t* text;
        UINT group;     // the layout button shown pressed: single, vertical, horizontal, quadro
        bool shown[4];  // tree A, tree B, list A, list B
    };
    // Neighbouring items belong to different buttons, so the wait below can't be satisfied by the
    // layout of the item before. The two quadro items show the same panes and the same button;
    // what tells them apart here is the stored layout number, checked for the last item after
    // exit.
    const Item items[] = {
        {L"Horizontal browser", 32771, {true, false, true, false}}, {L"Single tree", 342, {true, false, false, false}},
        {L"Quadro vertical", 32773, {true, true, true, true}},      {L"Vertical browser", 32772, {true, false, true, false}},
        {L"Single list", 342, {false, false, true, false}},         {L"Quadro horizontal", 32773, {true, true, true, true}},
    };
    // In the same order as Item::shown, so index p means the same pane in both arrays.
    const UINT panes[] = {1001, 1002, 1003, 1004};
    for (const Item& item : items) {
        SCOPED_TRACE(item.text);
        EXPECT_FALSE(GetMenuItemState(m_frame, L"View", item.text).greyed);
        ASSERT_TRUE(PickMenuItem(m_frame, L"View", item.text));
        auto layoutShown = [&]() {
            for (int p = 0; p < 4; ++p)
                if (item.shown[p] != (IsWindowVisible(Child(panes[p])) != FALSE)) return false;
            return ToolButtonChecked(item.group);
        };
        // The result of the wait is dropped on purpose: the checks that follow repeat each
        // condition and name the button or pane that is wrong.
        WaitUntil(layoutShown);
        EXPECT_TRUE(ToolButtonChecked(item.group));
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(item.shown[p], IsWindowVisible(Child(panes[p])) != FALSE) << panes[p];
    }
    EXPECT_EQ(0, Exit());
    EXPECT_EQ(8u, ProfileDword(L"MainViewConfig")) << "the quadro horizontal layout is saved at exit";
}

TEST_F(MainWindow, ReleasingTheSplitterStoresItsPercentages)
{
    WriteRegDword(9, kProfileKey, L"MainViewConfig", HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Start());
    HWND view = View();
    RECT client = {}, header = {};
    GetClientRect(view, &client);
    GetWindowRect(Child(kHeaderBarId), &header);
    // Works out where the splitter lies at 50 percent. With a header 24 high and client.bottom at
    // 267, the area is 267 + 1 - 24 = 244 high, so the press lands at 24 + 122 + 2 = 148 and the
    // release at 24 + 61 + 2 = 87. The same 2 pixels are added at both ends, so they don't change
    // the distance, and 61 of 244 is the expected 25 percent.
    int top = header.bottom - header.top;
    int areaHeight = client.bottom + 1 - top;
    int splitterY = top + areaHeight * 50 / 100 + 2;
    int splitterX = client.right * 50 / 100 + 2;
    Drag(view, 20, splitterY, 20, top + areaHeight / 4 + 2);
    EXPECT_EQ(25u, SettledProfileDword(L"MainViewSplitterPercentY", 25));
    // Held at 10 pixels below the header, away from the horizontal splitter. The next drag has to
    // start where this one ends, at three quarters of the width, or it would miss the splitter.
    Drag(view, splitterX, top + 10, client.right * 3 / 4 + 2, top + 10);
    EXPECT_EQ(75u, SettledProfileDword(L"MainViewSplitterPercentX", 75));
    // Dragged onto the left edge the splitter stops one pixel inside the pane area.
    Drag(view, client.right * 3 / 4 + 2, top + 10, -30, top + 10);
    // One pixel is less than one percent of the width, for example 100 / 240, so the whole
    // percentage stored is 0.
    EXPECT_EQ(0u, SettledProfileDword(L"MainViewSplitterPercentX", 0));
    PumpMessagesFor(1000);
    Shot(L"mainwin-quadro-240x320");
    EXPECT_EQ(0, Exit());
}

TEST_F(MainWindow, GoOpensTrimmedFoldersAndFilesOnly)
{
    WriteRegDword(1, kProfileKey, L"MainViewAddressbar", HKEY_LOCAL_MACHINE);
    CreateDirectoryW(L"\\Temp\\go", nullptr);
    HANDLE file = CreateFileW(L"\\Temp\\go\\note.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    CloseHandle(file);
    file = CreateFileW(L"\\Temp\\go\\pack.zip", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(file);
    // The program's launches are judged by this file, so whatever an earlier run left in it has to
    // go first.
    DeleteFileW(kStartedLog);
    ASSERT_TRUE(Start());
    HWND combo = Combo();
    HWND go = GetDlgItem(Child(kAddressBarId), kGoId);
    ASSERT_NE(nullptr, combo);
    ASSERT_NE(nullptr, go);
    struct Case {
        const wchar_t* text;
        bool startsProgram;
    };
    // Only the last text may start something: a full path to an existing file, with blanks around
    // it that have to be trimmed. The others are a bare \\x, a zip file, a missing path and a path
    // without its leading backslash.
    const Case cases[] = {{L"\\\\x", false},           {L"\\Temp\\go\\pack.zip", false},
                          {L"\\Temp\\go\\missing", false}, {L"Temp\\go\\note.txt", false},
                          {L"  \\Temp\\go\\note.txt ", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Go with \"" << std::string(c.text, c.text + wcslen(c.text)) << "\"");
        // Deleted for each case, so a launch can't be credited to a later text.
        DeleteFileW(kStartedLog);
        // The system copies WM_SETTEXT's string between processes, so a local pointer will do
        // here.
        SendMessageW(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.text));
        PostMessageW(go, BM_CLICK, 0, 0);
        // A fixed wait, not a poll: four of the five cases must show that nothing was started, and
        // for that there is no event to wait for.
        PumpMessagesFor(1500);
        bool exists = false;
        std::string started = ReadFileBytes(kStartedLog, &exists);
        EXPECT_EQ(c.startsProgram, exists && started.find("note.txt") != std::string::npos) << started;
    }
    Shot(L"mainwin-address-bar-240x320");
    EXPECT_EQ(0, Exit());
}

TEST_F(MainWindow, CtrlKeysInTheAddressFieldCutCopyAndPasteText)
{
    WriteRegDword(1, kProfileKey, L"MainViewAddressbar", HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Start());
    HWND combo = Combo();
    HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr);
    ASSERT_NE(nullptr, edit);
    SendMessageW(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\\Windows"));
    SetForegroundWindow(m_frame);
    PumpMessagesFor(200);
    DWORD thread = GetWindowThreadProcessId(m_frame, nullptr);
    // SetFocus works only on windows attached to the calling thread's input queue. The queues are
    // joined just for this call and parted again before keys are injected.
    AttachThreadInput(GetCurrentThreadId(), thread, TRUE);
    SetFocus(edit);
    AttachThreadInput(GetCurrentThreadId(), thread, FALSE);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    // Sends Ctrl down, key down, key up, Ctrl up in one SendInput call, so no other input can come
    // between them. The zeroed flags mean "key down"; only the last two events are marked as
    // releases.
    auto chord = [](WORD key) {
        INPUT in[4] = {};
        for (INPUT& i : in) i.type = INPUT_KEYBOARD;
        in[0].ki.wVk = VK_CONTROL;
        in[1].ki.wVk = key;
        in[2].ki.wVk = key;
        in[2].ki.dwFlags = KEYEVENTF_KEYUP;
        in[3].ki.wVk = VK_CONTROL;
        in[3].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(4, in, sizeof(INPUT));
        PumpMessagesFor(300);
    };
    chord('X');
    EXPECT_EQ(L"", WindowText(combo)) << "Ctrl+X cut the text";
    chord('V');
    chord('V');
    EXPECT_EQ(L"\\Windows\\Windows", WindowText(combo)) << "Ctrl+V pasted it twice";
    // The path has 8 characters, so after two pastes the field holds 16. The first 8 are copied,
    // then the caret is set at 16 with nothing selected; without that step the paste would replace
    // the selection instead of adding a third path.
    SendMessageW(edit, EM_SETSEL, 0, 8);
    chord('C');
    SendMessageW(edit, EM_SETSEL, 16, 16);
    chord('V');
    EXPECT_EQ(L"\\Windows\\Windows\\Windows", WindowText(combo)) << "Ctrl+C copied the selection";
    EXPECT_EQ(0, Exit());
}

// With the keys alone: Tab walks from the tree to the list and the address bar and comes round; the soft keys,
// F10 and Alt open the menu bar's menus.
TEST_F(MainWindow, HardwareKeysReachThePanesAndTheMenuBar)
{
    WriteRegDword(1, kProfileKey, L"MainViewAddressbar", HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Start());
    SetForegroundWindow(m_frame);
    PumpMessagesFor(200);
    const DWORD thread = GetWindowThreadProcessId(m_frame, nullptr);
    // GetFocus reports only on the caller's own input queue. GetGUIThreadInfo reads the focus of
    // the program's thread from outside, and cbSize must be filled in for it to work.
    auto focus = [thread] {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        GetGUIThreadInfo(thread, &info);
        return info.hwndFocus;
    };
    HWND tree = Child(1001), list = Child(1003);
    ASSERT_TRUE(IsWindowVisible(tree) && IsWindowVisible(list));
    AttachThreadInput(GetCurrentThreadId(), thread, TRUE);
    SetFocus(tree);
    AttachThreadInput(GetCurrentThreadId(), thread, FALSE);
    std::vector<HWND> visited;
    // Ends as soon as Tab is back at the tree, and after six presses at the latest, so a focus
    // that never returns can't hang the test. The empty() test comes first because back() needs an
    // element.
    for (int i = 0; i < 6 && (visited.empty() || visited.back() != tree); ++i) {
        TypeKey(VK_TAB);
        PumpMessagesFor(200);
        visited.push_back(focus());
    }
    ASSERT_FALSE(visited.empty());
    EXPECT_NE(tree, visited.front()) << "Tab leaves the tree";
    EXPECT_EQ(tree, visited.back()) << "and comes round to it";
    // The focus may lie in a child of the window asked about, as with the edit field inside the
    // address bar's combo, so descendants count too.
    auto reached = [&](HWND window) {
        for (HWND v : visited)
            if (v == window || IsChild(window, v)) return true;
        return false;
    };
    EXPECT_TRUE(reached(list)) << "the list";
    EXPECT_TRUE(reached(Combo())) << "the address bar";
    TypeChord({VK_SHIFT, VK_TAB});
    PumpMessagesFor(200);
    // The walk ended on the tree, so the entry before the last is the stop that lies just before
    // it in the Tab order.
    EXPECT_EQ(visited[visited.size() - 2], focus()) << "Shift+Tab goes back";

    struct Case {
        const char* what;
        std::initializer_list<UINT> keys;
    };
    const Case cases[] = {{"F1, the left soft key", {VK_F1}},
                          {"F2, the right soft key", {VK_F2}},
                          {"F10", {VK_F10}},
                          {"Alt alone", {VK_MENU}}};
    for (const Case& c : cases) {
        TypeChord(c.keys);
        HWND popup = nullptr;
        // #32768 is the system's window class for menus. A window of that class that isn't visible
        // is turned back into null and the search goes on, for up to five seconds. The unsigned
        // subtraction stays right when the tick count wraps.
        for (DWORD start = GetTickCount(); !popup && GetTickCount() - start < 5000; PumpMessagesFor(50)) {
            popup = FindWindowW(L"#32768", nullptr);
            if (popup && !IsWindowVisible(popup)) popup = nullptr;
        }
        EXPECT_NE(nullptr, popup) << c.what << " opens a menu of the bar";
        if (!popup) continue;
        // The menu must be gone before the next key is tried, or the next case would find this one
        // and pass without opening its own.
        TypeKey(VK_ESCAPE);
        EXPECT_TRUE(WaitUntil([popup] { return !IsWindowVisible(popup); })) << c.what;
        PumpMessagesFor(200);
    }
    EXPECT_EQ(0, Exit());
}

TEST_F(MainWindow, NavigateShowsTheFavouritesMenu)
{
    ASSERT_TRUE(Start());
    // Posted, not sent: an open menu runs its own message loop, and a sent command could hold the
    // test up until the menu closes.
    PostMessageW(View(), WM_COMMAND, MAKEWPARAM(45013, 0), 0);
    HWND popup = nullptr;
    for (DWORD start = GetTickCount(); !popup && GetTickCount() - start < 5000; PumpMessagesFor(50)) {
        popup = FindWindowW(L"#32768", nullptr);
        if (popup && !IsWindowVisible(popup)) popup = nullptr;
    }
    ASSERT_NE(nullptr, popup) << "the favourites menu opened";
    PumpMessagesFor(300);
    Shot(L"mainwin-favourites-240x320");
    PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
    PumpMessagesFor(300);
    EXPECT_EQ(0, Exit());
}

TEST_F(MainWindow, AboutBoxAnimatesAndCloses)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(PickMenuItem(m_frame, L"Help", L"About"));
    HWND about = nullptr;
    for (DWORD start = GetTickCount(); !about && GetTickCount() - start < 5000; PumpMessagesFor(50)) {
        // Searched by title alone, so hidden windows and the frame itself are ruled out
        // explicitly.
        HWND found = FindWindowW(nullptr, L"About");
        if (found && IsWindowVisible(found) && found != m_frame) about = found;
    }
    ASSERT_NE(nullptr, about);
    HWND credits = GetDlgItem(about, 1079);
    ASSERT_NE(nullptr, credits);
    PumpMessagesFor(1500);
    // The screen size goes into the picture's name, so runs on different screens don't overwrite
    // each other's shots.
    const std::wstring screen =
        std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" + std::to_wstring(GetSystemMetrics(SM_CYSCREEN));
    Shot((L"mainwin-about-" + screen).c_str());
    // Two captures of the credits 400 ms apart: if nothing moved, the two files would hold the
    // same picture.
    std::wstring first = ScreenshotPath(L"mainwin-credits-a"), second = ScreenshotPath(L"mainwin-credits-b");
    ASSERT_TRUE(CaptureWindowToPng(credits, first));
    PumpMessagesFor(400);
    ASSERT_TRUE(CaptureWindowToPng(credits, second));
    EXPECT_NE(ReadFileBytes(first), ReadFileBytes(second)) << "the credits move";
    // While the box is up the frame takes no commands: a tap on its menu bar's first button, where the box
    // leaves it in view, opens no menu and leaves the box in front (the frame's menu opened, and the box lay
    // behind the disabled frame, where no tap reached it).
    const HWND bar = FindMenuBar(m_frame);
    ASSERT_NE(nullptr, bar);
    const HWND buttons = GetWindow(bar, GW_CHILD);
    RECT button = {};
    ASSERT_TRUE(SendWithBuffer(bar, TB_GETRECT, SendMessageW(bar, MBM_BUTTONINFO, 0, 1), &button, sizeof(button)));
    // The centre is converted to the screen only to ask which window lies there. The tap itself
    // takes coordinates relative to the toolbar.
    POINT centre = {(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    ClientToScreen(buttons, &centre);
    // The tap makes sense only if the bar is what the screen shows at that point. Where the box
    // covers the button, the tap would hit the box instead, so the check is skipped.
    if (GetAncestor(WindowFromPoint(centre), GA_ROOT) == bar) {
        StylusTap(buttons, (button.left + button.right) / 2, (button.top + button.bottom) / 2);
        PumpMessagesFor(800);
        const HWND menu = FindWindowW(L"#32768", nullptr);
        EXPECT_FALSE(menu && IsWindowVisible(menu)) << "the frame's menu opened under the box";
        // After a failure the stray menu is closed, so that it doesn't swallow the taps on OK
        // further down.
        if (menu && IsWindowVisible(menu)) PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
        EXPECT_EQ(about, GetForegroundWindow()) << "the box stays in front";
    }
    // A tap on OK where the screen shows it, above the menu bar, once the box is the active window again (the
    // captures above may have left another window active, and a tap on an inactive window may only activate it).
    SetForegroundWindow(about);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == about; })) << "the About box is active";
    const HWND ok = GetDlgItem(about, 1078);
    RECT r = {};
    GetClientRect(ok, &r);
    // Under Wine a tap injected into another process's window is now and then lost (seen at 480x640 while the
    // credits move): a box still open after two seconds is tapped again; it must close by taps alone.
    for (int tap = 0; tap < 3 && IsWindow(about); ++tap) {
        StylusTap(ok, r.right / 2, r.bottom / 2);
        // Leaves early once the box is destroyed; otherwise each tap gets two seconds to take
        // effect.
        for (DWORD start = GetTickCount(); IsWindow(about) && GetTickCount() - start < 2000;) PumpMessagesFor(50);
    }
    EXPECT_FALSE(IsWindow(about)) << "a tap on OK closed the box";
    EXPECT_EQ(0, Exit());
}

TEST_F(MainWindow, MinimiseHidesAndASecondStartBringsItBack)
{
    ASSERT_TRUE(Start());
    Command(33003);
    EXPECT_FALSE(IsWindowVisible(m_frame));
    PROCESS_INFORMATION second = {};
    // The second process is expected to end by itself with code 0 within 30 seconds, while the
    // first keeps running. Its handles belong to this test, not to the fixture's m_process, and
    // are closed here.
    ASSERT_TRUE(StartProgram(m_exe, L"", &second));
    EXPECT_EQ(0, WaitForExit(second, 30000));
    CloseHandle(second.hProcess);
    CloseHandle(second.hThread);
    // Checked on the first instance's frame: the same window must come back, neither hidden nor
    // iconic.
    EXPECT_TRUE(WaitUntil([this]() { return IsWindowVisible(m_frame) && !IsIconic(m_frame); }))
        << "the second start brought the window back";
    EXPECT_EQ(0, Exit());
}

TEST_F(MainWindow, ExitWritesTheProfileAndTheLogEndsFinished)
{
    WriteRegDword(42, kProfileKey, L"MainViewConfig", HKEY_LOCAL_MACHINE);
    WriteRegDword(7, kProfileKey, L"MainViewActive", HKEY_LOCAL_MACHINE);
    WriteRegDword(1, kProfileKey, L"MainViewToolbar", HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(ToolButtonChecked(32772)) << "a layout out of range starts as the vertical browser";
    EXPECT_EQ(0, Exit());
    // Read after the exit, because "Finished." has to be the very last line.
    std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("\"MainViewConfig\" = 42 is out of range")) << log;
    EXPECT_NE(std::string::npos, log.find("\"MainViewActive\" = 7 is out of range")) << log;
    const std::string finished = "Finished.\r\n";
    // Stops the test if the log is shorter than the expected ending; the unsigned subtraction in
    // the next line would otherwise wrap.
    ASSERT_GE(log.size(), finished.size());
    EXPECT_EQ(finished, log.substr(log.size() - finished.size()));
    // The rejected 42 is replaced by the layout actually used, while the valid toolbar setting is
    // kept as it was.
    EXPECT_EQ(0u, ProfileDword(L"MainViewConfig"));
    EXPECT_EQ(1u, ProfileDword(L"MainViewToolbar"));
}

// On every screen: Go's caption keeps clear of its button's edges, and the vertical browser's list shows at
// least three whole rows below the tree (one or two on 320x240 with the splitter at half the area).
TEST_F(MainWindow, GoCaptionAndTheVerticalBrowserListFitTheScreen)
{
    WriteRegDword(1, kProfileKey, L"MainViewAddressbar", HKEY_LOCAL_MACHINE);
    WriteRegDword(0, kProfileKey, L"MainViewConfig", HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Start());
    PumpMessagesFor(1500);
    const std::string screen =
        std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" + std::to_string(GetSystemMetrics(SM_CYSCREEN));
    // The drawing scale the measurements below assume: 2 on screens at least 480 pixels wide,
    // otherwise 1, so 320x240 counts as 1.
    const int s = GetSystemMetrics(SM_CXSCREEN) >= 480 ? 2 : 1;
    Shot((L"mainwin-vertical-browser-" + std::wstring(screen.begin(), screen.end())).c_str());

    // The button's part inside the bar; the caption's dark columns right of the 16-pixel icon.
    HWND bar = Child(kAddressBarId);
    HWND go = GetDlgItem(bar, kGoId);
    ASSERT_NE(nullptr, go);
    RECT button = {}, inside = {};
    GetClientRect(go, &button);
    MapWindowPoints(go, nullptr, reinterpret_cast<POINT*>(&button), 2);
    GetClientRect(bar, &inside);
    MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&inside), 2);
    // Cut down to what the bar really shows: a caption running past the bar's edge would be lost
    // to the user, so clearance is measured from the visible edge.
    IntersectRect(&button, &button, &inside);
    HDC dc = GetDC(nullptr);
    int first = -1, last = -1;
    // Walks column by column, from 19 scaled pixels in, which is past the icon, to just inside the
    // right border. With left 200, right 240 and scale 1 that is x from 219 to 238. One dark pixel
    // is enough to count a column, so first and last end up as the caption's outer columns.
    for (int x = button.left + 19 * s; x < button.right - s; ++x)
        for (int y = button.top + s; y < button.bottom - s; ++y) {
            const COLORREF c = GetPixel(dc, x, y);
            // Dark means that the three channels average below 96. A light grey such as 192, 192,
            // 192 adds up to 576 and is passed over, since the limit is 288.
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 96) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    // Released before the assertions, since a failing ASSERT leaves the test at once.
    ReleaseDC(nullptr, dc);
    ASSERT_GE(first, 0) << "Go's caption is drawn on " << screen;
    // The last column scanned is right - s - 1. With right 240 and scale 1 that is 238, so the
    // caption may reach 236 at most, leaving two empty columns.
    EXPECT_GE(button.right - s - 1 - last, 2 * s) << "Go's caption touches the button's right edge on " << screen;
    EXPECT_GE(first - (button.left + 19 * s), s) << "Go's caption touches its icon on " << screen;

    // List A below tree A: its first row's height, and how many whole rows its client area holds.
    HWND list = Child(1003);
    ASSERT_TRUE(IsWindowVisible(list));
    // The list is filled some time after the window shows, and there is no first row to measure
    // until it holds an item.
    ASSERT_TRUE(WaitUntil([list]() { return ListView_GetItemCount(list) > 0; }));
    const RECT row = RowBounds(list, 0);
    RECT client = {};
    GetClientRect(list, &client);
    ASSERT_GT(row.bottom - row.top, 0);
    // Counts from the top of the first row, so anything above it in the list isn't taken for row
    // space, and the division drops a row that is cut off. With client.bottom 100, row.top 18 and
    // rows 17 high, 82 / 17 gives 4 whole rows.
    EXPECT_GE((client.bottom - row.top) / (row.bottom - row.top), 3) << "rows of the vertical browser's list on "
                                                                     << screen;
    EXPECT_EQ(0, Exit());
}
