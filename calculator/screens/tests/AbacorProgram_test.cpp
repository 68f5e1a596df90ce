// End to end: the real Abacor.exe on the test device, driven by stylus taps, keys and menu picks.
#include "ProgramFixture.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

using namespace testing_support;
using namespace program_fixture;

namespace {

const wchar_t kMainClass[] = L"AbacorMain";
const wchar_t kFolder[] = L"\\Program Files\\Abacor\\";
constexpr int kDisplayId = 1001;
constexpr int kMainKeypadId = 1002;
constexpr UINT kKeypadKey = WM_USER + 1;

// Presses the OK button of a message box.
bool AnswerOk(HWND box)
{
    HWND ok = GetDlgItem(box, IDOK);
    if (!ok) ok = GetDlgItem(box, IDCANCEL);
    if (!ok) return false;
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ok), BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    return true;
}

std::wstring ReadText(const wchar_t* group, const wchar_t* name)
{
    wchar_t value[256] = {};
    DWORD size = sizeof(value);
    RegGetValueW(HKEY_CURRENT_USER, (std::wstring(kAppKey) + L"\\" + group).c_str(), name, RRF_RT_ANY, nullptr, value,
                 &size);
    return value;
}

void WriteFileText(const std::wstring& path, const std::string& text)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
    CloseHandle(file);
}

class AbacorProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, kAppKey);
        // Keypad groups only: Basic, Scientific, Hyperbolic, Worksheets, Conversions, Custom 1 (Exit at 10).
        WriteMenu({6, 7, 8, 13, 12, 3});
        const std::wstring built = BuildFolder() + L"\\calculator\\screens";
        exe_ = InstallProgram(built + L"\\Abacor.exe", L"Abacor");
        ASSERT_FALSE(exe_.empty());
        CopyFileW((built + L"\\imgdecmp.dll").c_str(), (std::wstring(kFolder) + L"imgdecmp.dll").c_str(), FALSE);
        CopyTree(built + L"\\Skins", std::wstring(kFolder) + L"Skins");
        CopyTree(built + L"\\Layouts", std::wstring(kFolder) + L"Layouts");
    }
    void TearDown() override
    {
        if (process_.hProcess) {
            if (dialog_) PostMessageW(dialog_, kMenuPick, exitPosition_, 0);
            if (WaitForExit(process_, 10000) == -1) TerminateProcess(process_.hProcess, 1);
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
        RegDeleteTreeW(HKEY_CURRENT_USER, kAppKey);
    }

    HWND Start()
    {
        // Wine may still be tearing the previous instance down: one more try a moment later.
        bool started = StartProgram(exe_, L"", &process_);
        if (!started) {
            PumpMessagesFor(2000);
            started = StartProgram(exe_, L"", &process_);
        }
        EXPECT_TRUE(started);
        dialog_ = WaitForWindow(kMainClass, nullptr, kPatientMs);
        // The start-up ends with the windows it posts itself made and painted, when the program first waits for
        // input.
        if (dialog_) {
            EXPECT_EQ(0u, WaitForInputIdle(process_.hProcess, kPatientMs));
        }
        return dialog_;
    }

    // Ends the program through its menu's Exit (six groups: Exit at 10); the exit code.
    long Exit()
    {
        PostMessageW(dialog_, kMenuPick, exitPosition_, 0);
        long code = WaitForExit(process_, 20000);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
        process_ = PROCESS_INFORMATION();
        dialog_ = nullptr;
        return code;
    }

    std::wstring Display() { return WindowText(GetDlgItem(dialog_, kDisplayId)); }

    // Taps a key of the main keypad (5 x 4 keys of 45 x 37 pixels with 3-pixel gaps at 96 dpi), as stylus
    // messages to the keypad window (input injected through the host's queue loses taps now and then).
    void TapMainKey(int column, int row)
    {
        HWND keypad = GetDlgItem(dialog_, kMainKeypadId);
        Tap(keypad, 1 + 48 * column + 22, 1 + 40 * row + 18);
        PumpMessagesFor(300);
    }

    std::wstring exe_;
    PROCESS_INFORMATION process_ = {};
    HWND dialog_ = nullptr;
    int exitPosition_ = 10;
};

RECT ChildRect(HWND dialog, HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

} // namespace

TEST_F(AbacorProgram, ShowsTheDefaultSkinWhereTheLayoutPlacesIt)
{
    ASSERT_NE(nullptr, Start());
    RECT placed;
    GetWindowRect(dialog_, &placed);
    EXPECT_EQ(26, placed.top);
    EXPECT_EQ(0, placed.left);
    const RECT display = ChildRect(dialog_, GetDlgItem(dialog_, kDisplayId));
    const RECT keypad = ChildRect(dialog_, GetDlgItem(dialog_, kMainKeypadId));
    const RECT group = ChildRect(dialog_, GetDlgItem(dialog_, 1100 + 6));
    EXPECT_EQ((RECT{0, 0, 240, 54}.bottom), display.bottom);
    EXPECT_EQ(0, display.top);
    EXPECT_EQ(54, group.top);
    EXPECT_EQ(134, group.bottom);
    EXPECT_EQ(134, keypad.top);
    EXPECT_EQ(294, keypad.bottom);
    EXPECT_EQ(240, keypad.right);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog_, 1100 + 6))) << "the first group of the menu";
    // The other groups and the unit, tip and currency screens are made when first shown.
    for (int kind = 0; kind < 18; ++kind) {
        if (kind == 6)
            continue;
        EXPECT_EQ(nullptr, GetDlgItem(dialog_, 1100 + kind)) << "kind " << kind;
    }
    EXPECT_EQ(L"Abacor - Basic", WindowText(dialog_));
    EXPECT_EQ(L"0.", AwaitValue([this] { return Display(); }, std::wstring(L"0."))) << "the display is filled at start";
    EXPECT_TRUE(CaptureSettledScreenToPng(ScreenshotPath(L"Abacor-start")));
    EXPECT_EQ(0, Exit());
}

TEST_F(AbacorProgram, TapsAndTypingCompute)
{
    ASSERT_NE(nullptr, Start());
    TapMainKey(1, 2);  // 2
    EXPECT_EQ(L"2.", Display());
    TapMainKey(3, 3);  // +
    TapMainKey(2, 2);  // 3
    EXPECT_EQ(L"3.", Display());
    TapMainKey(4, 3);  // =
    EXPECT_EQ(L"5.", Display()) << "taps 2 + 3 =";
    TapMainKey(4, 0);  // C
    TapMainKey(1, 2);  // 2
    TapMainKey(3, 3);  // +
    TapMainKey(2, 2);  // 3
    TapMainKey(2, 2);  // 3 again at once: a second tap, not lost as a double click
    TapMainKey(4, 3);  // =
    EXPECT_EQ(L"35.", Display()) << "taps 2 + 3 3 =";
    TapMainKey(4, 0);  // C
    Type(dialog_, L"2+3=");
    EXPECT_EQ(L"5.", Display()) << "typed 2+3=";
    Type(dialog_, L"7*6=");
    EXPECT_EQ(L"42.", Display());
    EXPECT_TRUE(CaptureSettledScreenToPng(ScreenshotPath(L"Abacor-42")));
}

// Long numbers stay inside the display's frame (from x 49, its border two pixels wide), at least four pixels from
// its edge: at the skin's full text height a mantissa beside an exponent crossed it.
TEST_F(AbacorProgram, LongNumbersStayInsideTheDisplayFrame)
{
    ASSERT_NE(nullptr, Start());
    HWND display = GetDlgItem(dialog_, kDisplayId);
    const struct {
        const wchar_t* typed;
        bool root;  // the square root of what was typed
        const wchar_t* shown;
    } kCases[] = {{L"150", true, L"12.24744871392"}, {L"8888888888888", false, L"8.8888888889 012"}};
    for (const auto& c : kCases) {
        SendAndAwait(dialog_, kKeypadKey, 8, 1, dialog_);  // clear all
        Type(dialog_, c.typed);
        if (c.root) SendAndAwait(dialog_, kKeypadKey, 2, 24, dialog_);
        EXPECT_EQ(c.shown, AwaitValue([this] { return Display(); }, std::wstring(c.shown)));
        ASSERT_TRUE(WaitForPaint(display));
        int width = 0, height = 0;
        std::vector<unsigned char> rgb;
        ASSERT_TRUE(CaptureWindowPixels(display, width, height, rgb));
        // The leftmost pixel of the text's colour (24, 30, 20) in the number's rows.
        int leftmost = width;
        for (int y = 15; y < 43 && y < height; ++y)
            for (int x = 0; x < leftmost; ++x) {
                const unsigned char* p = &rgb[size_t(y * width + x) * 3];
                if (std::abs(p[0] - 24) < 12 && std::abs(p[1] - 30) < 12 && std::abs(p[2] - 20) < 12) leftmost = x;
            }
        EXPECT_GE(leftmost, 53) << "four pixels inside the frame: " << leftmost;
        EXPECT_LT(leftmost, 120) << "the number is drawn";
    }
    EXPECT_TRUE(CaptureSettledScreenToPng(ScreenshotPath(L"Abacor-long-number")));
    EXPECT_EQ(0, Exit());
}

TEST_F(AbacorProgram, ARepaintFromOutsideCopiesThePicturesAndChangesAreDrawn)
{
    ASSERT_NE(nullptr, Start());
    TapMainKey(1, 2);  // 2
    auto drawn = [this] { return reinterpret_cast<UINT_PTR>(GetPropW(dialog_, L"AbacorPicturesDrawn")); };
    auto pixels = [this] {
        int width = 0, height = 0;
        std::vector<unsigned char> rgb;
        EXPECT_TRUE(CaptureWindowPixels(dialog_, width, height, rgb));
        return rgb;
    };
    auto repaint = [this] {
        RedrawWindow(dialog_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpMessagesFor(100);
    };
    const std::vector<unsigned char> shown = pixels();
    const UINT_PTR before = drawn();
    EXPECT_LE(3u, before) << "display, group and keypad drawn at start";
    for (int i = 0; i < 3; ++i) repaint();
    EXPECT_EQ(before, drawn()) << "exposed windows are copied from their pictures";
    EXPECT_TRUE(shown == pixels());

    // A group key held down shows pressed, after a repaint as well, and up again when the stylus leaves it.
    HWND group = GetDlgItem(dialog_, 1100 + 6);
    SendMessageW(group, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    PumpMessagesFor(100);
    const std::vector<unsigned char> pressed = pixels();
    EXPECT_FALSE(shown == pressed) << "the key is drawn pressed";
    repaint();
    EXPECT_TRUE(pressed == pixels());
    SendMessageW(group, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 200));
    SendMessageW(group, WM_LBUTTONUP, 0, MAKELPARAM(20, 200));
    PumpMessagesFor(100);
    EXPECT_TRUE(shown == pixels()) << "the key is drawn up again";
    EXPECT_EQ(before, drawn()) << "only the key is drawn";
    EXPECT_EQ(L"2.", Display());

    // A new number is drawn into the display's picture once, and a repaint shows it.
    TapMainKey(2, 2);  // 3
    EXPECT_EQ(L"23.", Display());
    EXPECT_EQ(before + 1, drawn());
    const std::vector<unsigned char> changed = pixels();
    EXPECT_FALSE(shown == changed);
    repaint();
    EXPECT_TRUE(changed == pixels());
    EXPECT_EQ(0, Exit());
}

TEST_F(AbacorProgram, EachEntryModeComputesFromTheKeypad)
{
    struct Case {
        DWORD mode;
        const wchar_t* what;
        std::vector<std::pair<int, int>> keys;  // key group, key code
        const wchar_t* shown;
    } cases[] = {
        {0, L"expression", {{0, 2}, {1, 0}, {0, 3}, {5, 0}}, L"5."},
        {1, L"algebraic", {{0, 2}, {1, 0}, {0, 3}, {1, 2}, {0, 4}, {5, 0}}, L"14."},
        {2, L"D.A.L.", {{0, 2}, {1, 0}, {0, 3}, {5, 0}}, L"5."},
        {3, L"chain", {{0, 2}, {1, 0}, {0, 3}, {1, 2}, {0, 4}, {5, 0}}, L"20."},
        {4, L"R.P.N.", {{0, 2}, {5, 0}, {0, 3}, {1, 0}}, L"5."},
    };
    for (const Case& c : cases) {
        WriteDword(L"Calculator", L"CalcMode", c.mode);
        ASSERT_NE(nullptr, Start());
        for (const auto& key : c.keys) SendAndAwait(dialog_, kKeypadKey, key.first, key.second, dialog_);
        // The display publishes its number when it paints.
        EXPECT_EQ(c.shown, AwaitValue([this] { return Display(); }, std::wstring(c.shown))) << std::string(c.what, c.what + wcslen(c.what));
        EXPECT_EQ(0, Exit());
    }
}

TEST_F(AbacorProgram, HardwareEnterComputesOncePerPress)
{
    WriteDword(L"Calculator", L"CalcMode", 3);
    WriteDword(L"Calculator", L"RepeatedEquals", 1);
    ASSERT_NE(nullptr, Start());
    Type(dialog_, L"2+3");
    HardwareKey(dialog_, VK_RETURN);
    EXPECT_EQ(L"5.", Display()) << "chain mode with repeated equals";
    HardwareKey(dialog_, VK_RETURN);
    EXPECT_EQ(L"8.", Display()) << "the second press repeats the last step";
}

TEST_F(AbacorProgram, MenuPicksAndUpDownSwitchGroupsAndWrap)
{
    WriteDword(L"General", L"Scrolling", 3);
    ASSERT_NE(nullptr, Start());
    SendAndAwait(dialog_, kMenuPick, 1, 0, dialog_);
    EXPECT_EQ(L"Abacor - Scientific", WindowText(dialog_));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog_, 1100 + 7)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog_, 1100 + 6)));
    HardwareKey(dialog_, VK_UP);
    EXPECT_EQ(L"Abacor - Basic", WindowText(dialog_));
    HardwareKey(dialog_, VK_UP);
    EXPECT_EQ(L"Abacor - Custom 1", WindowText(dialog_)) << "Up on the first wraps to the last";
    HardwareKey(dialog_, VK_DOWN);
    EXPECT_EQ(L"Abacor - Basic", WindowText(dialog_)) << "Down on the last wraps to the first";

    // The menu opens under the menu key; Escape closes it without a pick.
    PostMessageW(GetDlgItem(dialog_, kDisplayId), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    PumpMessagesFor(500);
    EXPECT_TRUE(CaptureSettledScreenToPng(ScreenshotPath(L"Abacor-menu")));
    HardwareKey(dialog_, VK_ESCAPE);
    EXPECT_EQ(L"Abacor - Basic", WindowText(dialog_));
}

TEST_F(AbacorProgram, ScientificAndFortyKeyGroupsAndTheMenuAtTheScreensSize)
{
    // Keys with theta, the root and a constant's degree sign; the 40-key Custom 3 group of narrow keys.
    WriteMenu({6, 7, 5});
    exitPosition_ = 3 + 4;
    ASSERT_NE(nullptr, Start());
    const struct {
        int position;
        const wchar_t* title;
        const wchar_t* shot;
    } groups[] = {{1, L"Abacor - Scientific", L"Abacor-scientific"}, {2, L"Abacor - Custom 3", L"Abacor-custom3"}};
    for (const auto& g : groups) {
        SendAndAwait(dialog_, kMenuPick, WPARAM(g.position), 0, dialog_);
        EXPECT_EQ(g.title, WindowText(dialog_));
        EXPECT_TRUE(CaptureSettledScreenToPng(ScreenshotPath(SizedName(g.shot))));
    }
    PostMessageW(GetDlgItem(dialog_, kDisplayId), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(Px(20), Px(20)));
    PumpMessagesFor(500);
    EXPECT_TRUE(CaptureSettledScreenToPng(ScreenshotPath(SizedName(L"Abacor-menu-open"))));
    HardwareKey(dialog_, VK_ESCAPE);
    EXPECT_EQ(L"Abacor - Custom 3", WindowText(dialog_)) << "Escape closes the menu without a pick";
    EXPECT_EQ(0, Exit());
}

// The program fills its screen: the display as wide as the screen (landscape keeps its side bands, one each
// side), the main keypad down to the bottom; soft key 1 and Space open the menu under the skin's menu key.
TEST_F(AbacorProgram, FillsTheScreenAndSoftKeyOneAndSpaceOpenTheMenu)
{
    ASSERT_NE(nullptr, Start());
    RECT client;
    GetClientRect(dialog_, &client);
    const RECT display = ChildRect(dialog_, GetDlgItem(dialog_, kDisplayId));
    const RECT keypad = ChildRect(dialog_, GetDlgItem(dialog_, kMainKeypadId));
    const std::string screen = testing::PrintToString(SizedName(L"Abacor"));
    EXPECT_EQ(client.bottom, keypad.bottom) << screen;
    EXPECT_EQ(display.left, client.right - display.right) << screen << ": as far from either side";
    EXPECT_GE(4 * (display.right - display.left), 3 * client.right) << screen;
    EXPECT_EQ(display.right - display.left, keypad.right - keypad.left) << screen;
    RECT window;
    GetWindowRect(dialog_, &window);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), window.right - window.left) << screen;
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), window.bottom) << screen;
    EXPECT_TRUE(CaptureSettledScreenToPng(ScreenshotPath(SizedName(L"Abacor-whole"))));
    for (WORD key : {WORD(VK_F1), WORD(VK_SPACE)}) {
        HardwareKey(dialog_, key);
        HWND popup = nullptr;
        for (DWORD start = GetTickCount(); !popup && GetTickCount() - start < 5000; PumpMessagesFor(50)) {
            popup = FindWindowW(L"#32768", nullptr);
            if (popup && !IsWindowVisible(popup)) popup = nullptr;
        }
        EXPECT_NE(nullptr, popup) << "key " << key << " on " << screen;
        HardwareKey(dialog_, VK_ESCAPE);
    }
    EXPECT_EQ(0, Exit());
}

TEST_F(AbacorProgram, SettingsSurviveARestart)
{
    ASSERT_NE(nullptr, Start());
    Type(dialog_, L"7");
    SendAndAwait(dialog_, kKeypadKey, 4, 0, dialog_);   // MS
    SendAndAwait(dialog_, kKeypadKey, 10, 16, dialog_);  // HEX
    SendAndAwait(dialog_, kMenuPick, 2, 0, dialog_);     // Hyperbolic
    EXPECT_EQ(0, Exit());
    EXPECT_EQ(16u, ReadDword(L"Calculator", L"CalcBase"));
    EXPECT_EQ(2u, ReadDword(L"Menu", L"SelectedWindow"));
    EXPECT_EQ(L"7", ReadText(L"Memory", L"Memory1"));

    ASSERT_NE(nullptr, Start());
    EXPECT_EQ(L"Abacor - Hyperbolic", WindowText(dialog_));
    Type(dialog_, L"A");
    EXPECT_EQ(L"A", Display()) << "still in base 16";
}

TEST_F(AbacorProgram, MissingSkinFallsBackToTheDefaultAndStoresIt)
{
    WriteText(L"General", L"IniFile", L"Gone.ini");
    ASSERT_NE(nullptr, Start());
    EXPECT_EQ(L"Abacor - Basic", WindowText(dialog_));
    EXPECT_EQ(0, Exit());
    EXPECT_EQ(L"default.ini", ReadText(L"General", L"IniFile"));
}

TEST_F(AbacorProgram, MissingButtonFileIsReportedWithItsPathAndEndsTheProgram)
{
    const std::wstring broken = std::wstring(kFolder) + L"Skins\\Broken.ini";
    WriteFileText(broken, "[Init]\r\nButtons=Missing.ini\r\n");
    // Gone again at the end, so the skin lists of later tests hold the shipped skins only.
    struct Remove {
        const std::wstring& path;
        ~Remove() { DeleteFileW(path.c_str()); }
    } remove{broken};
    WriteText(L"General", L"IniFile", L"Broken.ini");
    ASSERT_TRUE(StartProgram(exe_, L"", &process_));
    HWND box = WaitForWindow(L"#32770", L"Abacor", 30000);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(L"Error: Unable to read configuration file located in \\Program Files\\Abacor\\Skins\\Broken\\Missing.ini",
              WindowText(GetDlgItem(box, 0xFFFF)));
    EXPECT_TRUE(AnswerOk(box));
    EXPECT_EQ(0, WaitForExit(process_, 20000));
}

TEST_F(AbacorProgram, DamagedPictureIsReportedAndDrawnAsNone)
{
    WriteFileText(std::wstring(kFolder) + L"Skins\\default\\Background.png", "\x89PNG\r\n\x1a\nbroken");
    ASSERT_TRUE(StartProgram(exe_, L"", &process_));
    HWND box = WaitForWindow(L"#32770", L"Error", 30000);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(L"Unable to load File: \\Program Files\\Abacor\\Skins\\default\\Background.png",
              WindowText(GetDlgItem(box, 0xFFFF)));
    EXPECT_TRUE(AnswerOk(box));
    dialog_ = WaitForWindow(kMainClass, nullptr, 30000);
    ASSERT_NE(nullptr, dialog_);
    for (int i = 0; i < 50 && Display().empty(); ++i) PumpMessagesFor(200);
    EXPECT_TRUE(CaptureSettledScreenToPng(ScreenshotPath(L"Abacor-no-background")));
    Type(dialog_, L"9=");
    EXPECT_EQ(L"9.", Display()) << "the calculator works without the picture";
}

// Sizes beyond any screen in a skin or button file: the program starts within seconds with the default in their
// place and a record in its log.
TEST_F(AbacorProgram, SkinSizesBeyondTheScreenStartWithDefaultsAndALogRecord)
{
    const struct {
        const char* file;
        const char* line;
        const char* damaged;
        const char* record;
    } cases[] = {
        {"Damaged.ini", "TextHeight=24", "TextHeight=30000", "[Display] TextHeight: 30000 is outside 1..160; 20 is used"},
        {"Damaged\\Button.ini", "BtnDimensionLarge=40,36", "BtnDimensionLarge=14000,36",
         "[Init] BtnDimensionLarge: 14000 is outside 1..640; 40 is used"},
        {"Damaged\\Button.ini", "BtnDimensionLarge=40,36", "BtnDimensionLarge=20000,20000",
         "[Init] BtnDimensionLarge: 20000 is outside 1..640; 36 is used"},
    };
    const std::wstring skins = std::wstring(kFolder) + L"Skins\\";
    const std::wstring log = std::wstring(kFolder) + L"Abacor.log";
    for (const auto& c : cases) {
        CopyTree(skins + L"default", skins + L"Damaged");
        CopyFileW((skins + L"default.ini").c_str(), (skins + L"Damaged.ini").c_str(), FALSE);
        const std::wstring path = skins + std::wstring(c.file, c.file + strlen(c.file));
        std::string text = ReadFileBytes(path);
        const size_t at = text.find(c.line);
        ASSERT_NE(std::string::npos, at) << c.file;
        WriteFileText(path, text.replace(at, strlen(c.line), c.damaged));
        WriteText(L"General", L"IniFile", L"Damaged.ini");
        DeleteFileW(log.c_str());

        const DWORD started = GetTickCount();
        ASSERT_NE(nullptr, Start()) << c.damaged;
        Type(dialog_, L"9=");
        EXPECT_EQ(L"9.", Display()) << c.damaged;
        EXPECT_LT(GetTickCount() - started, 15000u) << c.damaged;
        EXPECT_TRUE(CaptureSettledScreenToPng(ScreenshotPath(L"Abacor-damaged-skin")));
        EXPECT_EQ(0, Exit()) << c.damaged;
        const std::string records = ReadFileBytes(log);
        EXPECT_NE(std::string::npos, records.find(c.record)) << records;
    }
    // Other programs' tests list the installed skins.
    DeleteTree(skins + L"Damaged");
    DeleteFileW((skins + L"Damaged.ini").c_str());
}

TEST_F(AbacorProgram, SoftKeyTwoStartsTheHelpViewer)
{
    DeleteFileW(L"\\Temp\\started-programs.log");
    ASSERT_NE(nullptr, Start());
    HardwareKey(dialog_, VK_F2);
    PumpMessagesFor(2000);
    const std::string log = ReadFileBytes(L"\\Temp\\started-programs.log");
    EXPECT_NE(std::string::npos, log.find("peghelp.exe\tfile:AbacorEn.htm#Main_Contents")) << log;
}

TEST_F(AbacorProgram, EachSkinDrawsTheDisplayInItsOwnColours)
{
    struct Case {
        const wchar_t* skin;
        bool dark;
    } cases[] = {{L"default.ini", false}, {L"Slate.ini", true}};
    for (const Case& c : cases) {
        WriteText(L"General", L"IniFile", c.skin);
        ASSERT_NE(nullptr, Start());
        HDC screen = GetDC(nullptr);
        const COLORREF box = GetPixel(screen, 140, 26 + 30);  // inside the display's framed box
        ReleaseDC(nullptr, screen);
        EXPECT_EQ(c.dark, GetGValue(box) < 100) << std::hex << box;
        EXPECT_TRUE(CaptureSettledScreenToPng(ScreenshotPath(std::wstring(L"Abacor-skin-") + c.skin)));
        EXPECT_EQ(0, Exit());
        EXPECT_EQ(c.skin, ReadText(L"General", L"IniFile"));
    }
}

// Each default layout has a worksheets group in the default menu; its first key opens the time value of money
// worksheet over the display and the group.
TEST_F(AbacorProgram, EveryDefaultLayoutOpensAWorksheetFromTheDefaultMenu)
{
    const wchar_t* kLayouts[] = {L"Normal", L"Scientific", L"RPN", L"Square"};
    constexpr int kWorksheetsKind = 13;  // group 8 of the layout, seventh in the default menu
    constexpr int kTvmSheetId = 1200;
    for (DWORD layout = 0; layout < 4; ++layout) {
        RegDeleteTreeW(HKEY_CURRENT_USER, kAppKey);  // the default menu
        WriteDword(L"Advanced", L"ButtonLayout", layout);
        exitPosition_ = 13;  // nine groups, then separator, Options, Help, separator, Exit
        ASSERT_NE(nullptr, Start()) << kLayouts[layout];
        SendAndAwait(dialog_, kMenuPick, 6, 0, dialog_);
        EXPECT_EQ(L"Abacor - Worksheets", WindowText(dialog_)) << kLayouts[layout];
        HWND group = GetDlgItem(dialog_, 1100 + kWorksheetsKind);
        ASSERT_TRUE(group && IsWindowVisible(group)) << kLayouts[layout];
        Tap(group, Px(1 + 18), Px(1 + 18));  // the first of 6 x 2 keys
        EXPECT_TRUE(WaitUntil([this] {
            HWND sheet = GetDlgItem(dialog_, kTvmSheetId);
            return sheet && IsWindowVisible(sheet);
        })) << kLayouts[layout];
        // The sheet shows first, the display is hidden after it.
        EXPECT_TRUE(WaitUntil([this] { return !IsWindowVisible(GetDlgItem(dialog_, kDisplayId)); })) << kLayouts[layout];
        EXPECT_EQ(0, Exit()) << kLayouts[layout];
    }
}

TEST_F(AbacorProgram, MenuItemsOfKindsWithoutAGroupAreLeftOut)
{
    // Kind 25 is past every table, kind 17 is group 12 of a layout that has 9; kind 7 is Scientific.
    WriteMenu({25, 17, 7});
    WriteDword(L"Menu", L"SelectedWindow", 2);
    exitPosition_ = 5;  // one group: separator, Options, Help, separator, Exit
    ASSERT_NE(nullptr, Start());
    EXPECT_EQ(L"Abacor - Scientific", WindowText(dialog_)) << "the one group left is selected";
    HardwareKey(dialog_, VK_DOWN);
    EXPECT_EQ(L"Abacor - Scientific", WindowText(dialog_)) << "Down wraps to the same group";
    EXPECT_EQ(0, Exit());
    EXPECT_EQ(25u, ReadDword(L"Menu", L"MenuItem0")) << "the stored items stay as they were";
}

inline bool operator==(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }
inline void PrintTo(const RECT& r, std::ostream* out)
{
    *out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

namespace {

LONG TurnScreen(DWORD orientation)
{
    DEVMODEW mode = {};
    mode.dmSize = kCeDevModeSize;
    mode.dmFields = CE_DM_DISPLAYORIENTATION;
    mode.dmDisplayOrientation = orientation;
    return CeChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_RESET, nullptr);
}

// The screen turned back upright when the test ends, whatever happened in it.
struct UprightAtEnd {
    ~UprightAtEnd() { TurnScreen(CE_DMDO_0); }
};

RECT ScreenRect(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return r;
}

} // namespace

TEST_F(AbacorProgram, TurningTheScreenRebuildsTheDialogInTheNewLayout)
{
    ASSERT_EQ(240, GetSystemMetrics(SM_CXSCREEN)) << "the device starts as a 240x320 screen";
    WriteDword(L"Advanced", L"ButtonLayout", 3);  // the Square layout
    ASSERT_NE(nullptr, Start());
    UprightAtEnd upright;
    // Full screen below the navigation bar, with the menu bar's band: the program has no menu bar.
    EXPECT_EQ((RECT{0, 26, 240, 320}), ScreenRect(dialog_));
    EXPECT_EQ((RECT{0, 134, 240, 294}), ChildRect(dialog_, GetDlgItem(dialog_, kMainKeypadId)));

    ASSERT_EQ(DISP_CHANGE_SUCCESSFUL, TurnScreen(CE_DMDO_90));
    ASSERT_EQ(320, GetSystemMetrics(SM_CXSCREEN));
    HWND keypad = nullptr;
    for (int i = 0; i < 50; ++i) {
        PumpMessagesFor(100);
        keypad = GetDlgItem(dialog_, kMainKeypadId);
        if (keypad && ChildRect(dialog_, keypad).left == 40) break;
    }
    PumpMessagesFor(500);
    keypad = GetDlgItem(dialog_, kMainKeypadId);
    ASSERT_NE(nullptr, keypad) << "the keypad is made again";
    EXPECT_EQ((RECT{0, 26, 320, 240}), ScreenRect(dialog_));
    EXPECT_EQ((RECT{40, 0, 280, 54}), ChildRect(dialog_, GetDlgItem(dialog_, kDisplayId)));
    // Under the display the group's two rows and the keypad's three share 160 pixels.
    EXPECT_EQ((RECT{40, 54, 280, 118}), ChildRect(dialog_, GetDlgItem(dialog_, 1100 + 6)));
    EXPECT_EQ((RECT{40, 118, 280, 214}), ChildRect(dialog_, keypad));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog_, 1100 + 6))) << "the first group of the menu";
    EXPECT_TRUE(CaptureSettledScreenToPng(ScreenshotPath(L"Abacor-turned-320x240")));

    Type(dialog_, L"2+3=");
    EXPECT_EQ(L"5.", Display());

    EXPECT_EQ(0, Exit());
}

// In landscape the keypad group and the main keypad share the space under the display row by row: the digits'
// four rows are as tall as the group's two or three (they were 17 pixels against the group's 37). The unit
// converter and a worksheet cover the group band's full height, and the keypad keeps the rest.
TEST_F(AbacorProgram, InLandscapeTheDigitRowsAreAsTallAsTheGroupRows)
{
    WriteDword(L"Advanced", L"ButtonLayout", 0);  // the Normal layout: 20 keys in four rows
    ASSERT_NE(nullptr, Start());
    UprightAtEnd upright;
    ASSERT_EQ(DISP_CHANGE_SUCCESSFUL, TurnScreen(CE_DMDO_90));
    HWND keypad = nullptr;
    for (int i = 0; i < 50 && !(keypad && ChildRect(dialog_, keypad).left == 40); ++i) {
        PumpMessagesFor(100);
        keypad = GetDlgItem(dialog_, kMainKeypadId);
    }
    PumpMessagesFor(500);
    keypad = GetDlgItem(dialog_, kMainKeypadId);
    ASSERT_NE(nullptr, keypad);
    // Rows of keys in a band of h pixels: (h - 2 - 3 x (rows - 1)) / rows, as the panel lays them out.
    auto rowHeight = [](const RECT& r, int rows) { return (r.bottom - r.top - 2 - 3 * (rows - 1)) / rows; };
    const struct {
        int position;  // in the menu: Basic (12 keys), Scientific (18), Worksheets (12)
        int kind;
        int groupRows;
        RECT group;
        RECT keys;
    } kCases[] = {
        {0, 6, 2, {40, 54, 280, 107}, {40, 107, 280, 214}},
        {1, 7, 3, {40, 54, 280, 122}, {40, 122, 280, 214}},
        {3, 13, 2, {40, 54, 280, 107}, {40, 107, 280, 214}},
    };
    for (const auto& c : kCases) {
        SendAndAwait(dialog_, kMenuPick, c.position, 0, dialog_);
        PumpMessagesFor(300);
        const RECT group = ChildRect(dialog_, GetDlgItem(dialog_, 1100 + c.kind));
        EXPECT_EQ(c.group, group) << c.position;
        EXPECT_EQ(c.keys, ChildRect(dialog_, keypad)) << c.position;
        EXPECT_GE(rowHeight(ChildRect(dialog_, keypad), 4), rowHeight(group, c.groupRows)) << c.position;
    }
    EXPECT_TRUE(CaptureSettledScreenToPng(ScreenshotPath(L"Abacor-worksheets-group-320x240")));
    // A worksheet over the display and the whole group band; closing it gives the band back to the group.
    Tap(GetDlgItem(dialog_, 1100 + 13), 1 + 18, 1 + 18);
    EXPECT_TRUE(WaitUntil([&] { return ChildRect(dialog_, keypad).top == 134; }));
    EXPECT_EQ(214, ChildRect(dialog_, keypad).bottom);
    SendAndAwait(dialog_, kKeypadKey, 13, 3, dialog_);
    EXPECT_TRUE(WaitUntil([&] { return ChildRect(dialog_, keypad).top == 107; }));
    Type(dialog_, L"2+3=");
    EXPECT_EQ(L"5.", Display());
    EXPECT_EQ(0, Exit());
}
