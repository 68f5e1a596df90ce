// End to end: the unit, tip and currency screens and the clothing sizes of the real Abacor.exe on the test
// device; rates come from the local HTTP server.
#include "LocalHttpServer.h"
#include "ProgramFixture.h"
#include "platform/shell/ScreenBands.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

using namespace testing_support;
using namespace program_fixture;

namespace {

const wchar_t kFolder[] = L"\\Program Files\\Abacor\\";
const wchar_t kRates[] = L"\\Program Files\\Abacor\\Currency\\Currency.ini";
constexpr UINT kCategoryPick = WM_USER + 61;
constexpr UINT kFromPick = WM_USER + 62;
constexpr int kScreenId = 1100;  // + kind: 0 tip, 1 unit, 2 currency
enum Kind { kTip = 0, kUnit = 1, kCurrency = 2 };

// A rates file of the fixture: 1 USD is 1.25 EUR's worth of the base.
const char kFixtureRates[] = "[Conversions]\r\nEUR=1.25\r\nGBP=2\r\n";

// Waits until the text of the window satisfies the check or the time is up; the last text.
template <class Check>
std::wstring WaitForText(HWND window, Check check, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    std::wstring text = WindowText(window);
    while (!check(text) && GetTickCount() - start < timeoutMs) {
        PumpMessagesFor(100);
        text = WindowText(window);
    }
    return text;
}

std::wstring Today()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t date[64] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, 64);
    return date;
}

class ConverterScreens : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure()) return;
        WriteAll(kRates, kFixtureRates);
        // The three screens in the menu: Unit, Tip, Currency, then Options, Help and Exit.
        WriteMenu({kUnit, kTip, kCurrency});
        WriteDword(L"General", L"RegionalCurrency", 0);
    }
    void TearDown() override
    {
        ProgramTest::TearDown();
        SetEnvironmentVariableW(L"CONNMGR_SCENARIO", nullptr);
    }

    // Stores a converter's selection: "Convertor" (units) or "Currency", its from and to lines and which box
    // is the input (1 the top one).
    static void StoreSelection(const wchar_t* group, DWORD from, DWORD to, DWORD fromSelect)
    {
        WriteDword(group, L"From", from);
        WriteDword(group, L"To", to);
        WriteDword(group, L"FromSelect", fromSelect);
    }

    // Starts with the menu position selected (0 unit, 1 tip, 2 currency); the screen's window.
    HWND Start(int position)
    {
        WriteDword(L"Menu", L"SelectedWindow", DWORD(position));
        static const int kKinds[] = {kUnit, kTip, kCurrency};
        if (!Launch()) return nullptr;
        // The selected screen is made after the main window, later on a loaded machine.
        const int id = kScreenId + kKinds[position];
        WaitUntil([this, id] { return GetDlgItem(dialog_, id) != nullptr; });
        return GetDlgItem(dialog_, id);
    }

    // A screen's window, which is made when the screen is first shown; null when it does not come up.
    HWND Screen(int kind)
    {
        WaitUntil([this, kind] { return GetDlgItem(dialog_, kScreenId + kind) != nullptr; });
        return GetDlgItem(dialog_, kScreenId + kind);
    }

    void PostExit() override { PostMessageW(dialog_, kMenuPick, 7, 0); }

    // The most rows free of text one after another between the label and the number of a value box of the screen
    // (top edge at boxTop, 38 high), in its right part: a row holds text where a pixel is darker than the box.
    static int ClearRowsBetweenTexts(HWND screen, int boxTop)
    {
        int width = 0, height = 0;
        std::vector<unsigned char> rgb;
        if (!CaptureWindowPixels(screen, width, height, rgb)) return -1;
        int most = 0, clear = 0;
        bool seenText = false;
        for (int y = Px(boxTop + 2); y < Px(boxTop + 37) && y < height; ++y) {
            bool text = false;
            for (int x = Px(150); x < Px(232) && x < width && !text; ++x) {
                const unsigned char* p = &rgb[size_t(y * width + x) * 3];
                text = p[0] + p[1] + p[2] < 600;
            }
            if (text) {
                if (seenText) most = std::max(most, clear);
                seenText = true;
                clear = 0;
            } else {
                ++clear;
            }
        }
        return most;
    }

    // Screenshots are named with the screen size: the test also runs on a 480x640 device.
    void Shot(const wchar_t* name) { EXPECT_TRUE(CaptureSettledScreenToPng(ScreenshotPath(SizedName(name)))); }
};

} // namespace

TEST_F(ConverterScreens, UnitsFollowTheDisplayAndTheOtherBoxBecomesTheInput)
{
    // Distance from mile (0) to kilometre (1), the top box the input.
    WriteDword(L"Convertor", L"Section", 0);
    StoreSelection(L"Convertor", 0, 1, 1);
    HWND screen = Start(0);
    ASSERT_NE(nullptr, screen);
    EXPECT_TRUE(IsWindowVisible(screen));
    EXPECT_EQ(L"Abacor - Unit Converter", WindowText(dialog_));
    Type(dialog_, L"10");
    EXPECT_EQ(L"Distance|10. mi|16.09344 km", WindowText(screen));
    Shot(L"Abacor-units");
    // The unit above each number keeps clear of its digits (they were two pixels apart).
    EXPECT_GE(ClearRowsBetweenTexts(screen, 54), Px(4)) << "mi over 10.";
    EXPECT_GE(ClearRowsBetweenTexts(screen, 94), Px(4)) << "km over 16.09344";

    // Tapping the bottom box puts 16.09344 km on the display as the input; the top box converts it back.
    StylusTap(screen, 140, 112);
    PumpMessagesFor(400);
    const std::wstring text = WindowText(screen);
    EXPECT_EQ(L"Distance|10. mi|16.09344 km", text) << "16.09344 km are exactly 10 miles";
    Type(dialog_, L"*2");
    HardwareKey(dialog_, VK_RETURN);
    EXPECT_EQ(L"Distance|20. mi|32.18688 km", WindowText(screen)) << "the display holds the kilometres";
    Shot(L"Abacor-units-swapped");
    EXPECT_EQ(0, Exit());
    EXPECT_EQ(0u, ReadDword(L"Convertor", L"FromSelect"));
    EXPECT_EQ(1u, ReadDword(L"Convertor", L"From")) << "the model's from unit is the input's unit";
    EXPECT_EQ(0u, ReadDword(L"Convertor", L"To"));
}

TEST_F(ConverterScreens, TemperaturesConvertAndClampBelowAbsoluteZero)
{
    // Temperature (1) from Celsius (0) to Fahrenheit (1), then to Kelvin (2) from the list.
    WriteDword(L"Convertor", L"Section", 1);
    StoreSelection(L"Convertor", 0, 1, 1);
    HWND screen = Start(0);
    ASSERT_NE(nullptr, screen);
    Type(dialog_, L"100");
    EXPECT_EQ(L"Temperature|100. \u00B0C|212. \u00B0F", WindowText(screen));
    SendAndAwait(screen, kFromPick + 1, 2, 0, dialog_);  // the To list: Kelvin
    Type(dialog_, L"-400");
    HardwareKey(dialog_, VK_RETURN);
    EXPECT_EQ(L"Temperature|-300. \u00B0C|0. K", WindowText(screen)) << "below absolute zero is absolute zero";
}

TEST_F(ConverterScreens, StoredChoicesOutOfRangeAreClampedAndTheListsPickUnits)
{
    WriteDword(L"Convertor", L"Section", 40);
    WriteDword(L"Convertor", L"From", 99);
    WriteDword(L"Convertor", L"To", 0xFFFFFFFF);
    HWND screen = Start(0);
    ASSERT_NE(nullptr, screen);
    Type(dialog_, L"1");
    const std::wstring text = WindowText(screen);
    EXPECT_EQ(0u, text.find(L"Distance|")) << text;

    // The from list under the top-left key: a tap opens it, a tap on a line picks it.
    StylusTap(screen, 24, 73);
    HWND list = WaitForWindow(L"ListBox", nullptr, kPatientMs);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(9, int(SendMessageW(list, LB_GETCOUNT, 0, 0))) << "the distance units";
    Shot(L"Abacor-units-list");
    RECT line = {};
    SendMessageW(list, LB_GETITEMRECT, 1, LPARAM(&line));
    StylusTap(list, line.left + 10, (line.top + line.bottom) / 2);
    EXPECT_TRUE(WaitUntil([list] { return !IsWindow(list); }));
    EXPECT_EQ(0, Exit());
    EXPECT_EQ(0u, ReadDword(L"Convertor", L"Section"));
    EXPECT_LT(ReadDword(L"Convertor", L"To"), 9u);
}

TEST_F(ConverterScreens, ClothingSizesFollowTheChosenRowAndClosingReturnsToDistance)
{
    WriteDword(L"Convertor", L"Section", 4);
    HWND screen = Start(0);
    ASSERT_NE(nullptr, screen);
    PostMessageW(screen, kCategoryPick, 12, 0);
    HWND dialog = WaitForWindow(L"#32770", L"Abacor", kPatientMs);
    ASSERT_NE(nullptr, dialog);
    // Full screen down to its own empty menu bar: no key of the unit screen shows below it. The window is
    // found when it is made, before it is sized to the full screen.
    HDC screenDc = GetDC(nullptr);
    const ScreenBands bands = ComputeScreenBands(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                                 GetDeviceCaps(screenDc, LOGPIXELSY));
    ReleaseDC(nullptr, screenDc);
    RECT placed = {};
    WaitUntil([&]() {
        GetWindowRect(dialog, &placed);
        return placed.top == bands.workArea.top && placed.bottom == bands.workArea.bottom;
    });
    EXPECT_EQ(bands.workArea.bottom, placed.bottom);
    EXPECT_EQ(bands.workArea.top, placed.top);
    Shot(L"Abacor-clothing");
    HWND type = GetDlgItem(dialog, 203);
    SendMessageW(type, CB_SETCURSEL, 5, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(203, CBN_CLOSEUP), LPARAM(type));
    HWND us = GetDlgItem(dialog, 235);
    SendMessageW(us, CB_SETCURSEL, 3, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(235, CBN_CLOSEUP), LPARAM(us));
    EXPECT_EQ(L"15\u00BD", WindowText(us));
    EXPECT_EQ(L"39", WindowText(GetDlgItem(dialog, 237)));
    EXPECT_EQ(L"15\u00BD", WindowText(GetDlgItem(dialog, 238)));
    EXPECT_EQ(L"39", WindowText(GetDlgItem(dialog, 236)));
    Shot(L"Abacor-clothing-shirts");

    // Men's hats have no U.K. and Japanese sizes.
    SendMessageW(type, CB_SETCURSEL, 8, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(203, CBN_CLOSEUP), LPARAM(type));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 238)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 236)));
    EXPECT_EQ(5, int(SendMessageW(us, CB_GETCOUNT, 0, 0)));

    PostMessageW(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([dialog] { return !IsWindow(dialog); }));
    Type(dialog_, L"1");
    EXPECT_EQ(0u, WindowText(screen).find(L"Distance|")) << WindowText(screen);
}

TEST_F(ConverterScreens, WithoutTheUnitNamesLibraryNamesAreBlankButConversionWorks)
{
    DeleteFileW((std::wstring(kFolder) + L"Vorsket.dll").c_str());
    WriteDword(L"Convertor", L"FromSelect", 1);
    HWND screen = Start(0);
    ASSERT_NE(nullptr, screen);
    Type(dialog_, L"10");
    EXPECT_EQ(L"Distance|10. |16.09344 ", WindowText(screen));
}

TEST_F(ConverterScreens, TipShowsBillTipAndShare)
{
    WriteDword(L"TipCalc", L"Percentage", 15);
    WriteDword(L"TipCalc", L"NumPeople", 1);
    HWND screen = Start(1);
    ASSERT_NE(nullptr, screen);
    Type(dialog_, L"100");
    EXPECT_EQ(L"Bill Amount $100|Tip Percent 15 %|# of People 2|Tip Amount $15|Total Per Person $57.5",
              WindowText(screen));
    Shot(L"Abacor-tip");

    // Amounts too long for their box: the bill shows "#" at once, the tip its plain text and then "#"
    // (never cut to two decimals).
    const struct {
        const wchar_t* typed;
        const wchar_t* shown;
    } kLong[] = {{L"1234567890.12", L"Bill Amount #|"}, {L"8230.4521", L"|Tip Amount #|"},
                 {L"82304.52", L"|Tip Amount 12345.678|"}};
    for (const auto& c : kLong) {
        HardwareKey(dialog_, VK_DELETE);
        Type(dialog_, c.typed);
        EXPECT_NE(std::wstring::npos, WindowText(screen).find(c.shown)) << c.typed << ": " << WindowText(screen);
    }
    Shot(L"Abacor-tip-long");
}

TEST_F(ConverterScreens, ClosingAWorksheetLeavesTheSelectedScreenInFront)
{
    ASSERT_NE(nullptr, Start(0));
    HWND display = GetDlgItem(dialog_, 1001);
    for (int position : {1, 0, 2}) {
        SendAndAwait(dialog_, kMenuPick, position, 0, dialog_);
        static const int kKinds[] = {kUnit, kTip, kCurrency};
        HWND screen = Screen(kKinds[position]);
        SendAndAwait(dialog_, WM_USER + 1, 13, 0, dialog_);  // the time-value-of-money worksheet
        SendAndAwait(dialog_, WM_USER + 1, 13, 3, dialog_);  // Close
        EXPECT_TRUE(IsWindowVisible(screen)) << position;
        EXPECT_FALSE(IsWindowVisible(display)) << "the display stays under the screen: " << position;
        if (position == 1) Shot(L"Abacor-tip-after-worksheet");
    }
    EXPECT_EQ(0, Exit());
}

TEST_F(ConverterScreens, ListsAreSizedToTheirLinesAndTheCurrencyListsOpenAtTheTop)
{
    // The unit category with three units: the popup holds a line more than its lines, not the full height.
    WriteDword(L"Convertor", L"Section", 1);
    HWND units = Start(0);
    ASSERT_NE(nullptr, units);
    StylusTap(units, Px(24), Px(73));
    HWND list = WaitForWindow(L"ListBox", nullptr, kPatientMs);
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(3, int(SendMessageW(list, LB_GETCOUNT, 0, 0)));
    RECT outer = {}, inner = {};
    GetWindowRect(list, &outer);
    GetClientRect(list, &inner);
    const int line = int(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(4 * line, outer.bottom - outer.top);
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageW(list, WM_GETFONT, 0, 0)));
    for (int i = 0; i < 3; ++i) {
        wchar_t text[128] = {};
        SendMessageW(list, LB_GETTEXT, i, LPARAM(text));
        SIZE size = {};
        GetTextExtentPoint32W(dc, text, int(wcslen(text)), &size);
        EXPECT_LT(size.cx, inner.right) << "not clipped: " << text;
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    Shot(L"Abacor-units-short-list");
    HardwareKey(list, VK_ESCAPE);
    PumpMessagesFor(300);
    EXPECT_EQ(0, Exit());

    // A currency picked far down the From list: the list opens at its top again.
    HWND currency = Start(2);
    ASSERT_NE(nullptr, currency);
    for (int round = 0; round < 2; ++round) {
        StylusTap(currency, Px(20), Px(70));
        list = WaitForWindow(L"ListBox", nullptr, kPatientMs);
        ASSERT_NE(nullptr, list) << round;
        EXPECT_EQ(0, int(SendMessageW(list, LB_GETCURSEL, 0, 0))) << round;
        EXPECT_EQ(0, int(SendMessageW(list, LB_GETTOPINDEX, 0, 0))) << round;
        SendMessageW(list, LB_SETCURSEL, 30, 0);
        HardwareKey(list, VK_RETURN);
        EXPECT_TRUE(WaitUntil([list] { return !IsWindow(list); })) << round;
    }
    EXPECT_EQ(0, Exit());
}

TEST_F(ConverterScreens, CurrencyConvertsAtTheFileRateAndTheOtherRowTakesTheInput)
{
    // USD (recent line 0) in the upper row as the input, EUR (recent line 1) below.
    StoreSelection(L"Currency", 0, 1, 1);
    HWND screen = Start(2);
    ASSERT_NE(nullptr, screen);
    Type(dialog_, L"100");
    std::wstring text = WindowText(screen);
    EXPECT_NE(std::wstring::npos, text.find(L"|$100. USD|")) << text;
    EXPECT_NE(std::wstring::npos, text.find(L"|\u20AC80. EUR")) << text;
    Shot(L"Abacor-currency");
    StylusTap(screen, 140, 112);
    PumpMessagesFor(400);
    text = WindowText(screen);
    EXPECT_NE(std::wstring::npos, text.find(L"|$100. USD|")) << "the rows keep their currencies: " << text;
    EXPECT_EQ(0, Exit());
    EXPECT_EQ(0u, ReadDword(L"Currency", L"FromSelect"));
}

TEST_F(ConverterScreens, UpdateLoadsNewRatesAndShowsTheDate)
{
    ASSERT_NE(nullptr, TestServer());
    WriteText(L"Currency", L"IniFile", TestServer()->Url(L"/rates.ini"));
    StoreSelection(L"Currency", 0, 1, 1);
    HWND screen = Start(2);
    ASSERT_NE(nullptr, screen);
    StylusTap(screen, 70, 24);  // Update
    const std::wstring today = L"Last Update " + Today();
    std::wstring text = WaitForText(screen, [&](const std::wstring& t) { return t.find(today) == 0; }, kPatientMs);
    EXPECT_EQ(L"Last Update " + Today(), text.substr(0, text.find(L'|')));
    EXPECT_EQ(ReadFileBytes(kRates), std::string("[Init]\r\nDownload=http://127.0.0.1/rates.ini\r\n\r\n[Conversions]\r\n"
                                                 "EUR=1.25\r\nGBP=1.875\r\nJPY=0.0085\r\n"));
    Shot(L"Abacor-currency-updated");
}

TEST_F(ConverterScreens, FailedUpdatesShowErrorAndKeepTheRatesFile)
{
    ASSERT_NE(nullptr, TestServer());
    // The last three: the rates file cut in its first rate without a length, a redirect loop, 50 MB.
    for (const wchar_t* path :
         {L"/missing", L"/broken", L"/cut.ini", L"/page.html", L"/unframed.ini?at=64", L"/loop", L"/huge.ini"}) {
        WriteText(L"Currency", L"IniFile", TestServer()->Url(path));
        HWND screen = Start(2);
        ASSERT_NE(nullptr, screen);
        StylusTap(screen, 70, 24);
        const std::wstring text =
            WaitForText(screen, [](const std::wstring& t) { return t.find(L"Error") == 0; }, kPatientMs);
        EXPECT_EQ(0u, text.find(L"Error")) << path << ": " << text;
        EXPECT_EQ(std::string(kFixtureRates), ReadFileBytes(kRates)) << path;
        EXPECT_EQ(0, Exit());
    }
}

TEST_F(ConverterScreens, AutoDownloadRunsOnceThroughTheProxy)
{
    ASSERT_NE(nullptr, TestServer());
    const std::string before = TestServer()->Fetch(L"/proxied");
    const std::wstring proxy = L"1,127.0.0.1:" + std::to_wstring(TestServer()->proxyPort);
    SetEnvironmentVariableW(L"CONNMGR_SCENARIO", proxy.c_str());
    WriteText(L"Currency", L"IniFile", TestServer()->Url(L"/rates.ini"));
    WriteDword(L"Currency", L"AutoDownload", 1);
    HWND screen = Start(2);
    ASSERT_NE(nullptr, screen);
    const std::wstring today = L"Last Update " + Today();
    WaitForText(screen, [&](const std::wstring& t) { return t.find(today) == 0; }, kPatientMs);
    PumpMessagesFor(5000);
    const std::string after = TestServer()->Fetch(L"/proxied");
    EXPECT_EQ(std::stoi(before) + 1, std::stoi(after)) << "one download, through the proxy";
    EXPECT_NE(std::string::npos, ReadFileBytes(kRates).find("JPY=0.0085"));
}

TEST_F(ConverterScreens, AutoDownloadRunsWhenTheCurrencyScreenIsFirstShown)
{
    ASSERT_NE(nullptr, TestServer());
    WriteText(L"Currency", L"IniFile", TestServer()->Url(L"/rates.ini"));
    WriteDword(L"Currency", L"AutoDownload", 1);
    ASSERT_NE(nullptr, Start(0));
    PumpMessagesFor(1500);
    EXPECT_EQ(std::string(kFixtureRates), ReadFileBytes(kRates)) << "the unit screen downloads nothing";
    PostMessageW(dialog_, kMenuPick, 2, 0);
    HWND currency = Screen(kCurrency);
    const std::wstring today = L"Last Update " + Today();
    const std::wstring text =
        WaitForText(currency, [&](const std::wstring& t) { return t.find(today) == 0; }, kPatientMs);
    EXPECT_EQ(0u, text.find(today)) << text;
    EXPECT_NE(std::string::npos, ReadFileBytes(kRates).find("JPY=0.0085"));
    EXPECT_EQ(0, Exit());
}

TEST_F(ConverterScreens, CancelInTheOptionsKeepsTheDateAndAddressOfACompletedDownload)
{
    ASSERT_NE(nullptr, TestServer());
    WriteText(L"Currency", L"IniFile", TestServer()->Url(L"/rates.ini"));
    HWND currency = Start(2);
    ASSERT_NE(nullptr, currency);
    PostMessageW(dialog_, kMenuPick, 4, 0);  // Options, on the Currency page from the currency screen
    HWND sheet = WaitForWindow(L"#32770", L"Abacor Options", kPatientMs);
    ASSERT_NE(nullptr, sheet);
    HWND updateNow = nullptr;
    for (int i = 0; i < 100 && !updateNow; ++i) {
        PumpMessagesFor(100);
        for (HWND page = GetWindow(sheet, GW_CHILD); page && !updateNow; page = GetWindow(page, GW_HWNDNEXT))
            if (IsWindowVisible(page)) updateNow = GetDlgItem(page, 207);
    }
    ASSERT_NE(nullptr, updateNow);
    PostMessageW(updateNow, BM_CLICK, 0, 0);
    WaitUntil([] { return ReadFileBytes(kRates).find("JPY") != std::string::npos; });
    ASSERT_NE(std::string::npos, ReadFileBytes(kRates).find("JPY=0.0085"));
    PumpMessagesFor(500);
    PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    WaitUntil([sheet] { return !IsWindow(sheet); });
    const std::wstring today = L"Last Update " + Today();
    EXPECT_EQ(0u, AwaitValue([&] { return WindowText(currency).find(today); }, size_t(0))) << WindowText(currency);
    EXPECT_EQ(0, Exit());
    SYSTEMTIME now;
    GetLocalTime(&now);
    EXPECT_EQ(DWORD(now.wYear), ReadDword(L"Currency", L"Download_Year"));
    EXPECT_EQ(DWORD(now.wDay), ReadDword(L"Currency", L"Download_Day"));
    wchar_t address[256] = {};
    DWORD size = sizeof(address);
    RegGetValueW(HKEY_CURRENT_USER, (std::wstring(kAppKey) + L"\\Currency").c_str(), L"IniFile", RRF_RT_REG_SZ,
                 nullptr, address, &size);
    EXPECT_STREQ(L"http://127.0.0.1/rates.ini", address) << "the address the new rates file gives";
}

TEST_F(ConverterScreens, TextsFollowTheChosenLanguage)
{
    struct LanguageCase {
        DWORD language;
        const wchar_t* name;
        const wchar_t* bill;          // string 350
        const wchar_t* lastUpdate;    // string 357 without ": %s"
        const wchar_t* clothingEntry;  // string 324, the category list's last line
        const wchar_t* clothingTitle;  // string 510
        const wchar_t* firstType;      // string 314
        const wchar_t* japan;          // string 515
    };
    const LanguageCase kCases[] = {
            {7, L"de", L"Rechnungsbetrag $100", L"Letzte Aktualisierung", L"Kleidung...",
             L"Internationale Kleidergr\u00F6\u00DFen", L"Blusen und Pullover", L"Japan"},
            {12, L"fr", L"Montant de l'addition $100", L"Derni\u00E8re mise \u00E0 jour", L"V\u00EAtements...",
             L"Conversion internationale des tailles", L"Chemisiers et pulls", L"Japon"},
    };
    WriteDword(L"Currency", L"From", 0);
    WriteDword(L"Currency", L"To", 1);
    for (const LanguageCase& c : kCases) {
        WriteLocale(c.language);
        HWND units = Start(0);
        ASSERT_NE(nullptr, units) << c.name;

        // The category list's last line, then the clothing sizes dialog.
        StylusTap(units, Px(70), Px(24));
        HWND list = WaitForWindow(L"ListBox", nullptr, kPatientMs);
        ASSERT_NE(nullptr, list) << c.name;
        const int lines = int(SendMessageW(list, LB_GETCOUNT, 0, 0));
        wchar_t line[64] = {};
        SendMessageW(list, LB_GETTEXT, lines - 1, LPARAM(line));
        EXPECT_STREQ(c.clothingEntry, line) << c.name;
        Shot((std::wstring(L"Abacor-units-list-") + c.name).c_str());
        HardwareKey(list, VK_ESCAPE);
        PostMessageW(units, kCategoryPick, 12, 0);
        HWND clothing = WaitForWindow(L"#32770", L"Abacor", kPatientMs);
        ASSERT_NE(nullptr, clothing) << c.name;
        WaitUntil([clothing] { return IsWindowVisible(clothing); });
        EXPECT_EQ(c.clothingTitle, WindowText(GetDlgItem(clothing, 1066))) << c.name;
        EXPECT_EQ(c.japan, WindowText(GetDlgItem(clothing, 1062))) << c.name;
        wchar_t type[64] = {};
        SendDlgItemMessageW(clothing, 203, CB_GETLBTEXT, 0, LPARAM(type));
        EXPECT_STREQ(c.firstType, type) << c.name;
        Shot((std::wstring(L"Abacor-clothing-") + c.name).c_str());
        PostMessageW(clothing, WM_CLOSE, 0, 0);
        WaitUntil([clothing] { return !IsWindow(clothing); });

        SendAndAwait(dialog_, kMenuPick, 1, 0, dialog_);
        HWND tip = Screen(kTip);
        Type(dialog_, L"100");
        EXPECT_EQ(0u, WindowText(tip).find(c.bill)) << c.name << ": " << WindowText(tip);
        Shot((std::wstring(L"Abacor-tip-") + c.name).c_str());

        SendAndAwait(dialog_, kMenuPick, 2, 0, dialog_);
        HWND currency = Screen(kCurrency);
        EXPECT_EQ(0u, WindowText(currency).find(c.lastUpdate)) << c.name << ": " << WindowText(currency);
        Shot((std::wstring(L"Abacor-currency-") + c.name).c_str());
        EXPECT_EQ(0, Exit()) << c.name;
    }
}

TEST_F(ConverterScreens, BadRatesAddressesAndAmountsShowTheRulesNeverACrash)
{
    // The built-in rates first: 100 USD in EUR and in CAD without a rates file.
    DeleteFileW(kRates);
    WriteDword(L"Currency", L"From", 0);
    WriteDword(L"Currency", L"FromSelect", 1);
    std::wstring builtIn[2];
    for (DWORD to : {1u, 2u}) {
        WriteDword(L"Currency", L"To", to);
        HWND screen = Start(2);
        ASSERT_NE(nullptr, screen);
        Type(dialog_, L"100");
        const std::wstring text = WaitForText(
            screen, [](const std::wstring& t) { return t.find(L"|$100. USD|") != std::wstring::npos; }, kPatientMs);
        ASSERT_NE(std::wstring::npos, text.find(L"|$100. USD|")) << text;
        builtIn[to - 1] = text.substr(text.rfind(L'|'));
        EXPECT_EQ(0, Exit());
    }

    // Text, zero, negative, infinite and huge rates are not used: the built-in rates stay; the file is kept.
    const std::string badRates =
            "[Conversions]\r\nEUR=abc\r\nGBP=0\r\nJPY=-5\r\nCHF=inf\r\nCAD=1e300\r\nAUD=1e-300\r\nMXN=1.#INF\r\n";
    WriteAll(kRates, badRates);
    for (DWORD to : {1u, 2u}) {
        WriteDword(L"Currency", L"To", to);
        HWND screen = Start(2);
        ASSERT_NE(nullptr, screen);
        Type(dialog_, L"100");
        const std::wstring& expected = builtIn[to - 1];
        const std::wstring text = WaitForText(
            screen, [&](const std::wstring& t) { return t.find(L"|$100. USD|") != std::wstring::npos &&
                                                        t.substr(t.rfind(L'|')) == expected; }, kPatientMs);
        EXPECT_EQ(expected, text.substr(text.rfind(L'|'))) << "list line " << to << ": " << text;
        EXPECT_EQ(0, Exit());
    }
    EXPECT_EQ(badRates, ReadFileBytes(kRates));

    // Addresses that are neither http nor https: Update shows "Error" and the file stays as it was.
    ASSERT_NE(nullptr, TestServer());
    const std::wstring addresses[] = {L"ftp://127.0.0.1/rates.ini", L"file:///C:/windows/win.ini",
                                      L"127.0.0.1/rates.ini", L"http//x",
                                      L"gopher://" + TestServer()->Url(L"/rates.ini").substr(7)};
    for (const std::wstring& address : addresses) {
        WriteText(L"Currency", L"IniFile", address);
        HWND screen = Start(2);
        ASSERT_NE(nullptr, screen);
        StylusTap(screen, 70, 24);
        const std::wstring text =
            WaitForText(screen, [](const std::wstring& t) { return t.find(L"Error") == 0; }, kPatientMs);
        EXPECT_EQ(0u, text.find(L"Error")) << address << ": " << text;
        EXPECT_EQ(0, Exit()) << address;
        EXPECT_EQ(badRates, ReadFileBytes(kRates)) << address;
    }

    // Letters are no amount: the keys of letters change nothing, an error word on the display converts as 0.
    WriteDword(L"Currency", L"To", 1);
    HWND screen = Start(2);
    ASSERT_NE(nullptr, screen);
    Type(dialog_, L"1x2z");
    std::wstring text = WaitForText(
        screen, [](const std::wstring& t) { return t.find(L"|$12. USD|") != std::wstring::npos; }, kPatientMs);
    EXPECT_NE(std::wstring::npos, text.find(L"|$12. USD|")) << text;
    Type(dialog_, L"/0");
    HardwareKey(dialog_, VK_RETURN);
    text = WaitForText(
        screen, [](const std::wstring& t) { return t.find(L"|Infinity USD|") != std::wstring::npos; }, kPatientMs);
    EXPECT_EQ(text.find(L"|"), text.find(L"|Infinity USD|\u20AC0. EUR")) << "an error word converts as 0: " << text;
    EXPECT_EQ(0, Exit());

    // The same on the unit and tip screens.
    WriteDword(L"Convertor", L"FromSelect", 1);
    for (int position : {0, 1}) {
        screen = Start(position);
        ASSERT_NE(nullptr, screen);
        Type(dialog_, L"1/0");
        HardwareKey(dialog_, VK_RETURN);
        text = WaitForText(
            screen, [](const std::wstring& t) { return t.find(L"Infinity") != std::wstring::npos; }, kPatientMs);
        EXPECT_TRUE(position ? text.find(L"Bill Amount Infinity|") == 0 && text.find(L"Tip Amount $0|") != std::wstring::npos
                             : text == L"Distance|Infinity mi|0. km")
            << text;
        EXPECT_EQ(0, Exit());
    }
}
