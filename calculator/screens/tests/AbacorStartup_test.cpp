// What the real program loads: its start-up leaves the common controls, sound and imaging libraries for
// their first use (the skin's pictures are PNGs the decoder library reads itself), and the options sheet and
// the key click still work when they come.
#include "ProgramFixture.h"
#include "platform/testing/GuiDriver.h"

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cwctype>

using namespace program_fixture;
using namespace testing_support;

namespace {

constexpr int kMainKeypadId = 1002;
constexpr int kOptionsPosition = 5;  // after the four groups of the menu below
const DWORD kMenu[] = {6, 7, 2, 3};

// Whether the process has a module of the name (without regard to case) loaded.
bool HasModule(HANDLE process, std::wstring name)
{
    std::transform(name.begin(), name.end(), name.begin(), ::towlower);
    HMODULE modules[512];
    DWORD bytes = 0;
    if (!EnumProcessModulesEx(process, modules, sizeof modules, &bytes, LIST_MODULES_ALL)) return false;
    for (DWORD i = 0; i < std::min<DWORD>(bytes / sizeof(HMODULE), 512); ++i) {
        wchar_t base[MAX_PATH] = {};
        GetModuleBaseNameW(process, modules[i], base, MAX_PATH);
        std::wstring found = base;
        std::transform(found.begin(), found.end(), found.begin(), ::towlower);
        if (found == name) return true;
    }
    return false;
}

// Looks again for up to five seconds: a library the program loads on a worker thread comes a little later.
bool ComesToHaveModule(HANDLE process, const wchar_t* name)
{
    for (int i = 0; i < 50; ++i) {
        if (HasModule(process, name)) return true;
        PumpMessagesFor(100);
    }
    return false;
}

class AbacorStartup : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure()) return;
        WriteMenu(std::vector<DWORD>(std::begin(kMenu), std::end(kMenu)));
        WriteDword(L"General", L"PlaySounds", 1);
    }
};

} // namespace

TEST_F(AbacorStartup, LoadsCommonControlsSoundAndImagingOnlyWhenFirstUsed)
{
    ASSERT_NE(nullptr, Launch());
    ASSERT_TRUE(HasModule(process_.hProcess, L"user32.dll")) << "the program's modules can be listed";
    EXPECT_FALSE(HasModule(process_.hProcess, L"comctl32.dll")) << "common controls at start-up";
    EXPECT_FALSE(HasModule(process_.hProcess, L"winmm.dll")) << "the sound library at start-up";
    EXPECT_FALSE(HasModule(process_.hProcess, L"windowscodecs.dll")) << "the imaging component at start-up";

    // The first tap starts the click's worker, which opens the wave device.
    Tap(GetDlgItem(dialog_, kMainKeypadId), 1 + 48 * 1 + 22, 1 + 40 * 2 + 18);
    EXPECT_TRUE(ComesToHaveModule(process_.hProcess, L"winmm.dll")) << "the click after the first tap";

    PostMessageW(dialog_, kMenuPick, kOptionsPosition, 0);
    HWND sheet = WaitForWindow(L"#32770", L"Abacor Options", 10000);
    ASSERT_NE(nullptr, sheet) << "the options sheet opens";
    HWND tabs = nullptr;
    for (int i = 0; i < 100 && !tabs; ++i) {  // the sheet shows before its tabs and pages are made
        PumpMessagesFor(100);
        tabs = FindWindowExW(sheet, nullptr, WC_TABCONTROLW, nullptr);
    }
    ASSERT_NE(nullptr, tabs) << "the sheet's tabs are made";
    EXPECT_EQ(7, SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)) << "every page has its tab";
    EXPECT_TRUE(HasModule(process_.hProcess, L"comctl32.dll"));
    PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    PumpMessagesFor(500);
    EXPECT_EQ(nullptr, FindWindowW(L"#32770", L"Abacor Options")) << "the sheet closes";
    EXPECT_EQ(0, Exit());
}
