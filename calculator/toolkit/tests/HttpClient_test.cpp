// Tests of the HTTP client against a local server and proxy of ours (python3, 127.0.0.1 only) and the
// connection manager stand-in: the progress codes of each case, and the old file kept byte for byte
// on every failure.
#include "HttpClient.h"
#include "LocalHttpServer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

const UINT kProgressMessage = WM_APP + 7;
const std::string kOldRates = "[Conversions]\r\nEUR=1.1\r\n";
const std::string kServedRates =
    "[Init]\r\nDownload=http://127.0.0.1/rates.ini\r\n\r\n[Conversions]\r\nEUR=1.25\r\nGBP=1.875\r\nJPY=0.0085\r\n";

// The client's 60 s and 20 min become 1 s and 20 s, for the cases that wait for a time-out: a busy
// machine can take longer than 1 s over a good answer.
DWORD ShortWaits(DWORD ms)
{
    return ms / 60;
}

// A rates file has a section "Conversions"; one that only the end of the connection ended must end
// with a line break.
bool LooksLikeRates(const wchar_t* path, bool lengthStated, void*)
{
    const std::string body = ReadAll(path);
    return body.find("[Conversions]") != std::string::npos && (lengthStated || body.back() == '\n');
}
const DWORD kSizeLimit = 256 * 1024;

using ConnMgrSetScenarioFn = void(WINAPI*)(int, LPCWSTR, DWORD);
using ConnMgrCountFn = LONG(WINAPI*)();

std::vector<std::wstring> g_reports;
void RecordReport(const wchar_t* file, const wchar_t* parameters)
{
    g_reports.push_back(std::wstring(file) + L" " + parameters);
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(TestServer(), nullptr);
        HttpClient::SetWaitHook(nullptr);
        NetConnection::SetErrorReportStarter(RecordReport);
        g_reports.clear();
        connmgr = LoadLibraryW(L"cellcore.dll");
        ASSERT_NE(connmgr, nullptr);
        setScenario = reinterpret_cast<ConnMgrSetScenarioFn>(
            reinterpret_cast<void*>(GetProcAddress(connmgr, "ConnMgrTestSetScenario")));
        realConnections = reinterpret_cast<ConnMgrCountFn>(
            reinterpret_cast<void*>(GetProcAddress(connmgr, "ConnMgrTestRealConnections")));
        ASSERT_TRUE(setScenario && realConnections);
        setScenario(kConnMgrDirect, nullptr, 0);
        window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        target = std::wstring(temp) + L"HttpClientTest-currency.ini";
        WriteAll(target, kOldRates);
    }

    void TearDown() override
    {
        client.reset();
        DestroyWindow(window);
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(target.c_str());
        FreeLibrary(connmgr);
        NetConnection::SetErrorReportStarter(nullptr);
    }

    void MakeClient()
    {
        client.reset(new HttpClient);
        ASSERT_EQ(client->Init(window, kProgressMessage), 1);
    }

    // Progress codes until a final one (2, 3, 9) or the wait ends; 8 is listed once per run of blocks
    // and 11, 12 (the watcher's) are collected apart.
    std::vector<int> Codes(DWORD waitMs = 30000, std::vector<LPARAM>* blocks = nullptr)
    {
        std::vector<int> codes;
        DWORD start = GetTickCount();
        while (GetTickCount() - start < waitMs) {
            MSG msg;
            if (!PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
                continue;
            }
            if (msg.message != kProgressMessage)
                continue;
            int code = int(msg.wParam);
            if (code == kHttpProxyConnected || code == kHttpProxyDisconnected) {
                watcherCodes.push_back(code);
                continue;
            }
            if (code == kHttpBlockWritten && blocks)
                blocks->push_back(msg.lParam);
            if (!(code == kHttpBlockWritten && !codes.empty() && codes.back() == kHttpBlockWritten))
                codes.push_back(code);
            if (code == kHttpComplete || code == kHttpNoAnswer || code == kHttpBodyFailed)
                break;
        }
        return codes;
    }

    // A body being received, or one left behind.
    bool PartFileLeft()
    {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((target + L".*.part").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return false;
        FindClose(search);
        return true;
    }

    // A transfer given up by the starter ends when its worker's call returns.
    void WaitIdle()
    {
        for (int i = 0; i < 750 && client->IsBusy(); ++i)
            Sleep(20);
        ASSERT_FALSE(client->IsBusy());
    }

    HWND window = nullptr;
    HMODULE connmgr = nullptr;
    ConnMgrSetScenarioFn setScenario = nullptr;
    ConnMgrCountFn realConnections = nullptr;
    std::unique_ptr<HttpClient> client;
    std::wstring target;
    std::vector<int> watcherCodes;
};

TEST_F(HttpClientTest, EachAnswerGivesItsCodesAndOnlyACompleteGoodBodyReplacesTheFile)
{
    struct Case {
        const char* what;
        std::wstring url;
        bool checked;  // with the rates file check
        bool timesOut;  // waits for the client's time-out, shortened
        std::vector<int> codes;
        std::string file;  // the target afterwards
    };
    const std::vector<Case> kCases = {
        {"rates file", TestServer()->Url(L"/rates.ini"), true, false, {0, 8, 9}, kServedRates},
        {"redirect to the rates file", TestServer()->Url(L"/moved"), true, false, {0, 8, 9}, kServedRates},
        {"trailing slash dropped", TestServer()->Url(L"/rates.ini/"), true, false, {0, 8, 9}, kServedRates},
        {"garbled file", TestServer()->Url(L"/garbled.ini"), true, false, {0, 8, 3}, kOldRates},
        {"HTML page with 200", TestServer()->Url(L"/page.html"), true, false, {0, 8, 3}, kOldRates},
        {"400", TestServer()->Url(L"/bad"), false, false, {0, 13, 2}, kOldRates},
        {"404", TestServer()->Url(L"/missing"), false, false, {0, 14, 2}, kOldRates},
        {"500 page", TestServer()->Url(L"/broken"), false, false, {0, 2}, kOldRates},
        {"body cut off midway", TestServer()->Url(L"/cut.ini"), false, false, {0, 8, 3}, kOldRates},
        {"no length, whole", TestServer()->Url(L"/unframed.ini"), true, false, {0, 8, 9}, kServedRates},
        {"no length, cut in a rate line",
         TestServer()->Url((L"/unframed.ini?at=" + std::to_wstring(kServedRates.find("EUR") + 2)).c_str()), true,
         false, {0, 8, 3}, kOldRates},
        {"redirect loop", TestServer()->Url(L"/loop"), false, false, {0, 6, 2}, kOldRates},
        {"50 MB with its length", TestServer()->Url(L"/huge.ini"), true, false, {0, 3}, kOldRates},
        {"50 MB without a length", TestServer()->Url(L"/huge.ini?unframed=1"), true, false, {0, 8, 3}, kOldRates},
        {"no answer in time", TestServer()->Url(L"/slow.ini?delay=3"), false, true, {0, 2}, kOldRates},
        {"proper status line", TestServer()->Url(L"/raw.ini?form=proper"), true, false, {0, 8, 9}, kServedRates},
        {"no status line", TestServer()->Url(L"/raw.ini?form=nostatus"), true, false, {0, 2}, kOldRates},
        {"lower-case status line", TestServer()->Url(L"/raw.ini?form=lower"), true, false, {0, 2}, kOldRates},
        {"nobody listening", L"http://127.0.0.1:1/rates.ini", false, false, {0, 6, 2}, kOldRates},
        {"https stays https", L"https://127.0.0.1:" + std::to_wstring(TestServer()->port) + L"/rates.ini", false, false,
         {0, 6, 2}, kOldRates},
    };
    MakeClient();
    client->SetSizeLimit(kSizeLimit);
    for (const Case& c : kCases) {
        WriteAll(target, kOldRates);
        client->SetContentCheck(c.checked ? LooksLikeRates : nullptr, nullptr);
        HttpClient::SetWaitHook(c.timesOut ? ShortWaits : nullptr);
        ASSERT_EQ(client->Download(c.url.c_str(), target.c_str()), 1) << c.what;
        EXPECT_EQ(Codes(), c.codes) << c.what;
        WaitIdle();
        EXPECT_EQ(ReadAll(target), c.file) << c.what;
        EXPECT_FALSE(PartFileLeft()) << c.what;
    }
}

// The client asks in HTTP/1.0, which allows no transfer coding. A chunked answer is refused at its headers
// whole or broken off (the library ends a chunked body that breaks off as quietly as a whole one): a body cut
// after a rate line with no last chunk replaced the file, a last chunk never sent was taken after 40 s, and
// chunk sizes that lie were stored, once with the raw terminator line in the file.
TEST_F(HttpClientTest, ChunkedAnswersWholeOrBrokenOffKeepTheOldFileAtOnce)
{
    MakeClient();
    client->SetSizeLimit(kSizeLimit);
    client->SetContentCheck(LooksLikeRates, nullptr);
    WriteAll(target, kOldRates);
    ASSERT_EQ(client->Download(TestServer()->Url(L"/version").c_str(), target.c_str()), 1);
    EXPECT_EQ(Codes(), (std::vector<int>{0, 8, 3})) << "the version is no rates file";
    WaitIdle();
    client->SetContentCheck(nullptr, nullptr);
    ASSERT_EQ(client->Download(TestServer()->Url(L"/version").c_str(), target.c_str()), 1);
    EXPECT_EQ(Codes(), (std::vector<int>{0, 8, 9}));
    WaitIdle();
    EXPECT_EQ(ReadAll(target), "HTTP/1.0") << "the request line's version";

    client->SetContentCheck(LooksLikeRates, nullptr);
    for (const wchar_t* form : {L"whole", L"nobreak", L"cut", L"nolast", L"lying", L"short"}) {
        WriteAll(target, kOldRates);
        const DWORD started = GetTickCount();
        ASSERT_EQ(client->Download(TestServer()->Url((std::wstring(L"/chunked.ini?form=") + form).c_str()).c_str(),
                                   target.c_str()),
                  1);
        EXPECT_EQ(Codes(), (std::vector<int>{0, 3})) << form;
        WaitIdle();
        EXPECT_LT(GetTickCount() - started, 5000u) << form;
        EXPECT_EQ(ReadAll(target), kOldRates) << form;
        EXPECT_FALSE(PartFileLeft()) << form;
    }
}

// A redirect loop ends after the client's bound, and a slow one at the time-out or at Close: no request
// goes out after the transfer has ended.
TEST_F(HttpClientTest, RedirectsAreBoundedAndNoRequestFollowsTheEndOfATransfer)
{
    auto loops = [] { return std::stoi(TestServer()->Fetch(L"/count?path=/loop")); };
    MakeClient();
    int before = loops();
    ASSERT_EQ(client->Download(TestServer()->Url(L"/loop").c_str(), target.c_str()), 1);
    EXPECT_EQ(Codes(), (std::vector<int>{0, 6, 2}));
    WaitIdle();
    EXPECT_EQ(loops() - before, HttpClient::kMaxRedirects + 1);
    EXPECT_EQ(ReadAll(target), kOldRates);

    for (bool closed : {false, true}) {
        HttpClient::SetWaitHook(closed ? nullptr : ShortWaits);
        before = loops();
        ASSERT_EQ(client->Download(TestServer()->Url(L"/loop?delay=0.2").c_str(), target.c_str()), 1);
        if (closed) {
            Codes(600);
            client->Close();
        } else {
            EXPECT_EQ(Codes(), (std::vector<int>{0, 2}));
        }
        const int atEnd = loops() - before;
        EXPECT_LT(atEnd, HttpClient::kMaxRedirects) << closed;
        Sleep(1500);  // several more redirects' time
        EXPECT_LE(loops() - before, atEnd + 1) << closed;  // at most the request under way
        EXPECT_EQ(ReadAll(target), kOldRates) << closed;
        ASSERT_EQ(client->Init(window, kProgressMessage), 1);
        WaitIdle();
    }
}

TEST_F(HttpClientTest, ReportsEveryBlockWithItsSize)
{
    MakeClient();
    std::vector<LPARAM> blocks;
    ASSERT_EQ(client->Download(TestServer()->Url(L"/big.bin").c_str(), target.c_str()), 1);
    EXPECT_EQ(Codes(30000, &blocks), (std::vector<int>{0, 8, 9}));
    EXPECT_EQ(blocks, (std::vector<LPARAM>{1024, 1024, 452}));
    EXPECT_EQ(ReadAll(target).size(), 2500u);
    WaitIdle();
    EXPECT_EQ(client->ReceivedBytes(), 2500u);
}

TEST_F(HttpClientTest, RefusesBadAddressesAndASecondTransfer)
{
    MakeClient();
    const wchar_t* kRefused[] = {nullptr, L"", L"ftp://127.0.0.1/rates.ini", L"127.0.0.1/rates.ini",
                                 L"www.zantrel.example/currency.ini", L"http://"};
    for (const wchar_t* url : kRefused)
        EXPECT_EQ(client->Download(url, target.c_str()), 0) << (url ? "address" : "null");
    EXPECT_EQ(client->Download(TestServer()->Url(L"/rates.ini").c_str(), nullptr), 0);
    ASSERT_EQ(client->Download(TestServer()->Url(L"/slow.ini?delay=0.5").c_str(), target.c_str()), 1);
    EXPECT_EQ(client->Download(TestServer()->Url(L"/rates.ini").c_str(), target.c_str()), 0);
    EXPECT_EQ(Codes(), (std::vector<int>{0, 8, 9}));
}

TEST_F(HttpClientTest, AReadOnlyTargetIsAWriteFailureAndStaysAsItWas)
{
    MakeClient();
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
    ASSERT_EQ(client->Download(TestServer()->Url(L"/rates.ini").c_str(), target.c_str()), 1);
    EXPECT_EQ(Codes(), (std::vector<int>{0, 8, 10, 3}));
    EXPECT_EQ(ReadAll(target), kOldRates);
}

TEST_F(HttpClientTest, ATargetOpenForAMomentIsReplacedOnceClosedAndOneKeptOpenIsAWriteFailure)
{
    MakeClient();
    for (DWORD heldMs : {600u, 4000u}) {
        WriteAll(target, kOldRates);
        // A reader with the most lenient sharing still blocks a replace under Windows and Wine alike.
        HANDLE reader = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(reader, INVALID_HANDLE_VALUE);
        ASSERT_EQ(client->Download(TestServer()->Url(L"/rates.ini").c_str(), target.c_str()), 1);
        Sleep(heldMs);  // the codes wait in the window's queue
        CloseHandle(reader);
        if (heldMs < 2000) {
            EXPECT_EQ(Codes(), (std::vector<int>{0, 8, 9})) << heldMs;
            EXPECT_EQ(ReadAll(target), kServedRates) << heldMs;
        } else {
            EXPECT_EQ(Codes(), (std::vector<int>{0, 8, 10, 3})) << heldMs;
            EXPECT_EQ(ReadAll(target), kOldRates) << heldMs;
        }
        WaitIdle();
        EXPECT_FALSE(PartFileLeft()) << heldMs;
    }
}

TEST_F(HttpClientTest, WorksAgainAfterAFailureAndCloseEndsARunningTransfer)
{
    MakeClient();
    ASSERT_EQ(client->Download(TestServer()->Url(L"/missing").c_str(), target.c_str()), 1);
    EXPECT_EQ(Codes(), (std::vector<int>{0, 14, 2}));
    WaitIdle();
    ASSERT_EQ(client->Download(TestServer()->Url(L"/rates.ini").c_str(), target.c_str()), 1);
    EXPECT_EQ(Codes(), (std::vector<int>{0, 8, 9}));

    WriteAll(target, kOldRates);
    HttpClient::SetWaitHook(nullptr);  // the real 60 s: only Close ends this one
    WaitIdle();
    ASSERT_EQ(client->Download(TestServer()->Url(L"/slow.ini?delay=5").c_str(), target.c_str()), 1);
    EXPECT_EQ(Codes(300), (std::vector<int>{0}));
    DWORD start = GetTickCount();
    client->Close();
    EXPECT_LT(GetTickCount() - start, 1000u);  // the slow answer is not waited for
    EXPECT_FALSE(client->IsBusy());
    EXPECT_EQ(ReadAll(target), kOldRates);
    // The next transfer runs while the closed one still waits for its answer, undisturbed by it.
    ASSERT_EQ(client->Init(window, kProgressMessage), 1);
    ASSERT_EQ(client->Download(TestServer()->Url(L"/rates.ini").c_str(), target.c_str()), 1);
    EXPECT_EQ(Codes(), (std::vector<int>{0, 8, 9}));
    EXPECT_EQ(Codes(5500), std::vector<int>{});  // the closed one reports nothing when its answer comes
    EXPECT_EQ(ReadAll(target), kServedRates);
    EXPECT_FALSE(PartFileLeft());
}

// A server that takes the request and stays silent past the time-out: once the time-out is reported, a new
// download starts at once and completes, while the first one's worker still waits inside its request.
TEST_F(HttpClientTest, ANewDownloadStartsAtOnceAfterAStalledServersTimeOut)
{
    MakeClient();
    HttpClient::SetWaitHook(ShortWaits);
    ASSERT_EQ(client->Download(TestServer()->Url(L"/slow.ini?delay=8").c_str(), target.c_str()), 1);
    EXPECT_EQ(Codes(), (std::vector<int>{0, 2}));
    const DWORD timedOut = GetTickCount();
    HttpClient::SetWaitHook(nullptr);
    EXPECT_FALSE(client->IsBusy());
    ASSERT_EQ(client->Download(TestServer()->Url(L"/rates.ini").c_str(), target.c_str()), 1);
    EXPECT_EQ(Codes(), (std::vector<int>{0, 8, 9}));
    EXPECT_LT(GetTickCount() - timedOut, 5000u) << "the new download waited for the stalled one";
    EXPECT_EQ(ReadAll(target), kServedRates);
    // The stalled one's answer, when it comes, changes nothing and reports nothing.
    EXPECT_EQ(Codes(9000), std::vector<int>{});
    EXPECT_EQ(ReadAll(target), kServedRates);
    EXPECT_FALSE(PartFileLeft());
}

// A long session of the currency screen: 2,000 clients one after another in one process, each made, opened
// and destroyed, every tenth downloading the rates file and the last one too. The test lets go of its own hold
// on the connection manager's library first, so nothing but the clients keeps it loaded. (Each download takes
// over 50 ms under Wine's WinINet, so all 2,000 downloading would take minutes.)
TEST_F(HttpClientTest, TwoThousandClientsOneAfterAnotherInOneProcess)
{
    FreeLibrary(connmgr);
    connmgr = nullptr;
    const int kClients = 2000;
    int downloads = 0;
    for (int i = 1; i <= kClients; ++i) {
        MakeClient();
        if (i % 10 == 0) {
            ASSERT_EQ(client->Download(TestServer()->Url(L"/rates.ini").c_str(), target.c_str()), 1) << "client " << i;
            ASSERT_EQ(Codes(), (std::vector<int>{0, 8, 9})) << "client " << i;
            ++downloads;
        }
        client.reset();
    }
    EXPECT_EQ(downloads, kClients / 10);
    EXPECT_EQ(ReadAll(target), kServedRates);
}

TEST_F(HttpClientTest, DirectPathsRequestNoConnectionAndReportNoWatcherCodes)
{
    const int kScenarios[] = {kConnMgrDirect, kConnMgrNeverSignals};
    for (int scenario : kScenarios) {
        setScenario(scenario, nullptr, 0);
        MakeClient();
        EXPECT_FALSE(client->Connection().ProxyAvailable()) << scenario;
        ASSERT_EQ(client->Download(TestServer()->Url(L"/rates.ini").c_str(), target.c_str()), 1);
        EXPECT_EQ(Codes(), (std::vector<int>{0, 8, 9})) << scenario;
        EXPECT_EQ(realConnections(), 0) << scenario;
        client.reset();
        EXPECT_TRUE(watcherCodes.empty()) << scenario;
    }
}

TEST_F(HttpClientTest, DownloadsThroughTheProxyOfTheConnectionManager)
{
    std::wstring proxy = L"127.0.0.1:" + std::to_wstring(TestServer()->proxyPort);
    setScenario(kConnMgrProxy, proxy.c_str(), 0);
    int before = std::stoi(TestServer()->Fetch(L"/proxied"));
    MakeClient();
    EXPECT_TRUE(client->Connection().ProxyAvailable());
    EXPECT_STREQ(client->Connection().ProxyConfig().szProxyServer, proxy.c_str());
    EXPECT_STREQ(client->Connection().ProxyConfig().szUsername, L"");  // credentials are not used
    ASSERT_EQ(client->Download(TestServer()->Url(L"/rates.ini").c_str(), target.c_str()), 1);
    EXPECT_EQ(Codes(), (std::vector<int>{0, 8, 9}));
    EXPECT_EQ(ReadAll(target), kServedRates);
    EXPECT_EQ(std::stoi(TestServer()->Fetch(L"/proxied")), before + 1);
    EXPECT_EQ(realConnections(), 1);  // the held connection
    // The watcher reports the connection from its own thread, which may come after a quick transfer's end.
    for (DWORD start = GetTickCount(); watcherCodes.empty() && GetTickCount() - start < 5000;) Codes(50);
    EXPECT_EQ(watcherCodes, std::vector<int>{kHttpProxyConnected});
    client.reset();
}

// The watcher that Init starts may report the connection before Init returns: the report must reach the window
// given to that Init, every time.
TEST_F(HttpClientTest, EveryInitOfAProxiedClientReportsItsConnection)
{
    std::wstring proxy = L"127.0.0.1:" + std::to_wstring(TestServer()->proxyPort);
    setScenario(kConnMgrProxy, proxy.c_str(), 0);
    client.reset(new HttpClient);
    for (int round = 0; round < 20; ++round) {
        ASSERT_EQ(client->Init(window, kProgressMessage), 1) << round;
        for (DWORD start = GetTickCount(); watcherCodes.empty() && GetTickCount() - start < 5000;) Codes(50);
        EXPECT_EQ(watcherCodes, std::vector<int>{kHttpProxyConnected}) << "round " << round;
        watcherCodes.clear();
    }
    client.reset();
}

TEST_F(HttpClientTest, AConnectionThatDropsIsReportedAndAFailedOneStartsTheErrorReport)
{
    std::wstring proxy = L"127.0.0.1:" + std::to_wstring(TestServer()->proxyPort);
    setScenario(kConnMgrDropsAfterConnect, proxy.c_str(), 300);
    MakeClient();
    Codes(1500);
    EXPECT_EQ(watcherCodes, (std::vector<int>{kHttpProxyConnected, kHttpProxyDisconnected}));
    client.reset();
    watcherCodes.clear();

    setScenario(kConnMgrConnectFails, proxy.c_str(), 0);
    MakeClient();
    for (int i = 0; i < 50 && g_reports.empty(); ++i)
        Sleep(20);
    EXPECT_EQ(g_reports, std::vector<std::wstring>{L":MSREMNET -CMERROR 0x21 -report"});
    Codes(500);
    EXPECT_TRUE(watcherCodes.empty());
}

TEST_F(HttpClientTest, TheErrorReportStartsTheDesktopLinkProgram)
{
    // The device's stand-in programs note each start in this log (other tests may add lines too).
    const std::wstring log = L"\\Temp\\started-programs.log";
    const std::string line = "msremnet.exe\t-CMERROR 0x21 -report";
    size_t before = ReadAll(log).size();
    if (ReadAll(log) == "<missing>")
        before = 0;
    NetConnection::SetErrorReportStarter(nullptr);
    std::wstring proxy = L"127.0.0.1:" + std::to_wstring(TestServer()->proxyPort);
    setScenario(kConnMgrConnectFails, proxy.c_str(), 0);
    MakeClient();
    bool started = false;
    for (int i = 0; i < 100 && !started; ++i) {
        Sleep(50);
        std::string text = ReadAll(log);
        started = text != "<missing>" && text.find(line, before) != std::string::npos;
    }
    EXPECT_TRUE(started) << "no \"" << line << "\" in " << std::string(log.begin(), log.end());
}

}  // namespace
