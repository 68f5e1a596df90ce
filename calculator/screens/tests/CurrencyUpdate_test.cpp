// Tests of the rates file update against the local test server: the reloaded rates, the address and
// date in the settings, and the old rates file kept byte for byte on every failure.
#include "CurrencyUpdate.h"

#include "CalculatorCore.h"
#include "LocalHttpServer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

const wchar_t kRoot[] = L"SOFTWARE\\Zantrel\\AbacorCurrencyUpdateTest";
const wchar_t kFolder[] = L"\\Temp\\CurrencyUpdateTest";
const UINT kProgressMessage = WM_APP + 9;
const std::string kOldRates = "[Init]\r\nDownload=http://old.example/currency.ini\r\n[Conversions]\r\nEUR=2\r\n";
const int kEur = 6;  // list index

// The client's time-outs shortened, for the case that waits for one.
DWORD ShortWaits(DWORD ms)
{
    return ms / 60;
}

class CurrencyUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(TestServer(), nullptr);
        HttpClient::SetWaitHook(nullptr);
        RegDeleteTreeW(HKEY_CURRENT_USER, kRoot);
        CreateDirectoryW(L"\\Temp", nullptr);
        CreateDirectoryW(kFolder, nullptr);
        CreateDirectoryW((std::wstring(kFolder) + L"\\Currency").c_str(), nullptr);
        ASSERT_EQ(converter.SetAppFolder(kFolder), 1);
        WriteAll(converter.RatesPath(), kOldRates);
        ASSERT_EQ(converter.LoadCurrencies(), 1);
        window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override
    {
        DestroyWindow(window);
        DeleteFileW(converter.RatesPath().c_str());
        RegDeleteTreeW(HKEY_CURRENT_USER, kRoot);
    }

    // Hands every progress message to the update until it is no longer running.
    CurrencyUpdate::State Run(CurrencyUpdate& update)
    {
        DWORD start = GetTickCount();
        while (update.GetState() == CurrencyUpdate::kRunning && GetTickCount() - start < 30000) {
            MSG msg;
            if (PeekMessageW(&msg, window, kProgressMessage, kProgressMessage, PM_REMOVE))
                update.OnProgress(msg.wParam, msg.lParam);
            else
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        return update.GetState();
    }

    std::wstring Rate(int listIndex)
    {
        wchar_t text[CurrencyConverter::kTextSize] = {};
        converter.GetRateText(listIndex, text);
        return text;
    }

    CurrencyConverter converter;
    Settings settings{kRoot};
    HWND window = nullptr;
};

TEST_F(CurrencyUpdateTest, ACompleteRatesFileIsLoadedWithItsAddressAndToday)
{
    // With its length, and without one (the end of the connection ends it, and it reads whole).
    for (const wchar_t* path : {L"/rates.ini", L"/unframed.ini"}) {
        WriteAll(converter.RatesPath(), kOldRates);
        ASSERT_EQ(converter.LoadCurrencies(), 1);
        settings.downloadAddress = TestServer()->Url(path);
        CurrencyUpdate update(converter, settings);
        ASSERT_EQ(update.Start(window, kProgressMessage), 1);
        ASSERT_EQ(Run(update), CurrencyUpdate::kSucceeded) << path;
        EXPECT_EQ(Rate(kEur), L"1.250000") << path;
        EXPECT_EQ(ReadAll(converter.RatesPath()).size(), 95u) << path;
    }
    settings.downloadAddress = TestServer()->Url(L"/rates.ini");
    CurrencyUpdate update(converter, settings);
    ASSERT_EQ(update.Start(window, kProgressMessage), 1);
    EXPECT_EQ(update.OnProgress(kHttpProxyConnected, 0), CurrencyUpdate::kRunning);
    EXPECT_EQ(update.OnProgress(kHttpProxyDisconnected, 0), CurrencyUpdate::kRunning);
    ASSERT_EQ(Run(update), CurrencyUpdate::kSucceeded);
    EXPECT_EQ(Rate(kEur), L"1.250000");
    EXPECT_EQ(settings.downloadAddress, L"http://127.0.0.1/rates.ini");  // named by the new file
    SYSTEMTIME today;
    GetLocalTime(&today);
    EXPECT_EQ(settings.downloadDate.wYear, today.wYear);
    EXPECT_EQ(settings.downloadDate.wMonth, today.wMonth);
    EXPECT_EQ(settings.downloadDate.wDay, today.wDay);
    EXPECT_EQ(update.ReceivedBytes(), DWORD(ReadAll(converter.RatesPath()).size()));
}

TEST_F(CurrencyUpdateTest, EveryFailureKeepsTheOldRatesFileAndRates)
{
    // The rates file served without a length is cut in its first rate ("[Init]...[Conversions]\r\nEU"), in
    // the middle of a rate and before its last line's end. A file with no usable rate, and one after no status
    // line or a lower-case one, replaced a good file (the rates fell back to the built-in ones, or the
    // download address was lost).
    const wchar_t* kPaths[] = {L"/missing", L"/bad", L"/broken", L"/cut.ini", L"/page.html", L"/garbled.ini",
                               L"/slow.ini?delay=3", L"/unframed.ini?at=64", L"/unframed.ini?at=79",
                               L"/unframed.ini?at=94", L"/loop", L"/huge.ini", L"/huge.ini?unframed=1",
                               L"/norates.ini?form=empty", L"/norates.ini?form=unusable", L"/raw.ini?form=nostatus",
                               L"/raw.ini?form=lower"};
    for (const wchar_t* path : kPaths) {
        settings.downloadAddress = TestServer()->Url(path);
        HttpClient::SetWaitHook(wcsstr(path, L"slow") ? ShortWaits : nullptr);
        CurrencyUpdate update(converter, settings);
        ASSERT_EQ(update.Start(window, kProgressMessage), 1);
        EXPECT_EQ(Run(update), CurrencyUpdate::kFailed) << path;
        EXPECT_EQ(ReadAll(converter.RatesPath()), kOldRates) << path;
        EXPECT_EQ(Rate(kEur), L"2.000000") << path;
        EXPECT_EQ(settings.downloadAddress, TestServer()->Url(path));
        update.Close();
    }
}

TEST_F(CurrencyUpdateTest, AClosedUpdateFollowsTheFileItLeavesInPlace)
{
    // Closed once the new file is in place but before its last code is handled (the options sheet
    // cancelled at that moment): the rates, the address and the date follow the file.
    settings.downloadAddress = TestServer()->Url(L"/rates.ini");
    CurrencyUpdate update(converter, settings);
    ASSERT_EQ(update.Start(window, kProgressMessage), 1);
    for (int i = 0; i < 600 && ReadAll(converter.RatesPath()) == kOldRates; ++i)
        Sleep(50);
    ASSERT_NE(ReadAll(converter.RatesPath()), kOldRates);
    update.Close();
    EXPECT_EQ(update.GetState(), CurrencyUpdate::kSucceeded);
    EXPECT_EQ(Rate(kEur), L"1.250000");
    EXPECT_EQ(settings.downloadAddress, L"http://127.0.0.1/rates.ini");
    SYSTEMTIME today;
    GetLocalTime(&today);
    EXPECT_EQ(settings.downloadDate.wDay, today.wDay);
    EXPECT_EQ(Run(update), CurrencyUpdate::kSucceeded);  // the late code changes nothing

    // Closed while the answer is awaited: the old file and rates stay, and the update has failed.
    WriteAll(converter.RatesPath(), kOldRates);
    ASSERT_EQ(converter.LoadCurrencies(), 1);
    settings.downloadAddress = TestServer()->Url(L"/slow.ini?delay=2");
    CurrencyUpdate slow(converter, settings);
    ASSERT_EQ(slow.Start(window, kProgressMessage), 1);
    Sleep(300);
    slow.Close();
    EXPECT_EQ(slow.GetState(), CurrencyUpdate::kFailed);
    Sleep(2500);
    EXPECT_EQ(ReadAll(converter.RatesPath()), kOldRates);
    EXPECT_EQ(Rate(kEur), L"2.000000");
}

TEST_F(CurrencyUpdateTest, AddressesThatAreNotWebAddressesAreRefused)
{
    const wchar_t* kAddresses[] = {L"", L"ftp://127.0.0.1/rates.ini", L"127.0.0.1/rates.ini", L"file:///c:/x.ini"};
    for (const wchar_t* address : kAddresses) {
        settings.downloadAddress = address;
        CurrencyUpdate update(converter, settings);
        EXPECT_EQ(update.Start(window, kProgressMessage), 0);
        EXPECT_EQ(update.GetState(), CurrencyUpdate::kIdle);
    }
    EXPECT_EQ(ReadAll(converter.RatesPath()), kOldRates);
}

TEST_F(CurrencyUpdateTest, TheRatesFileAddressSurvivesTheSettingsLoad)
{
    // Start-up order: the currencies are loaded first, then the stored settings.
    RegistryStore registry;
    ASSERT_EQ(registry.WriteString((std::wstring(kRoot) + L"\\Currency").c_str(), L"IniFile",
                                   L"http://stored.example/currency.ini"),
              1);
    CalculatorCore core;
    settings.Load(core);
    EXPECT_EQ(settings.downloadAddress, L"http://stored.example/currency.ini");
    CurrencyUpdate::AdoptFileAddress(converter, settings);
    EXPECT_EQ(settings.downloadAddress, L"http://old.example/currency.ini");

    // A rates file that names no address leaves the stored one.
    WriteAll(converter.RatesPath(), "[Conversions]\r\nEUR=2\r\n");
    ASSERT_EQ(converter.LoadCurrencies(), 1);
    settings.Load(core);
    CurrencyUpdate::AdoptFileAddress(converter, settings);
    EXPECT_EQ(settings.downloadAddress, L"http://stored.example/currency.ini");
}

}  // namespace
