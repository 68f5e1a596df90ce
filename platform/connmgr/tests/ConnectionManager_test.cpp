// Tests of the connection manager stand-in through its ordinals, as programs load it.
#include "platform/connmgr/ConnectionManager.h"

#include <gtest/gtest.h>

namespace {

// Loads cellcore.dll anew for each test and drives it only through pointers fetched at run time:
// the manager's calls by ordinal, the test hooks by name. A test first picks a scenario, since
// that decides what later requests answer, then opens a connection with Connect and follows it
// with NextStatus, which waits on the handle before reading the status. The cases cover address
// mapping, the signals and proxy answer of each scenario, unloading the library while a drop is
// pending, and refused requests.
class ConnectionManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        library = LoadLibraryW(L"cellcore.dll");
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs, which
        // is why it checks library for null.
        ASSERT_NE(library, nullptr);
        establish = reinterpret_cast<ConnMgrEstablishFn>(Ordinal(kOrdinalEstablish));
        status = reinterpret_cast<ConnMgrStatusFn>(Ordinal(kOrdinalStatus));
        release = reinterpret_cast<ConnMgrReleaseFn>(Ordinal(kOrdinalRelease));
        providerMessage = reinterpret_cast<ConnMgrProviderMessageFn>(Ordinal(kOrdinalProviderMessage));
        mapUrl = reinterpret_cast<ConnMgrMapUrlFn>(Ordinal(kOrdinalMapUrl));
        // decltype takes the signature from the header without using the function itself, so the
        // test needs no import of the library; the step through void* avoids a warning about
        // casting between function types.
        setScenario = reinterpret_cast<decltype(&ConnMgrTestSetScenario)>(
            reinterpret_cast<void*>(GetProcAddress(library, "ConnMgrTestSetScenario")));
        openConnections = reinterpret_cast<decltype(&ConnMgrTestOpenConnections)>(
            reinterpret_cast<void*>(GetProcAddress(library, "ConnMgrTestOpenConnections")));
        ASSERT_TRUE(establish && status && release && providerMessage && mapUrl && setScenario && openConnections);
    }
    void TearDown() override
    {
        if (library)
            FreeLibrary(library);
    }

    void* Ordinal(WORD ordinal)
    {
        // MAKEINTRESOURCEA puts the number where a name pointer is expected; GetProcAddress takes
        // a value with a zero high word as an ordinal, so 120 is looked up as export 120, not read
        // as text.
        return reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(ordinal)));
    }

    // Requests a connection to the internet network; passive asks only whether a path exists.
    HANDLE Connect(bool passive)
    {
        ConnMgrConnectionInfo info = {};
        info.cbSize = sizeof info;
        // Only the fields named in dwParams count as given, so guidDestNet and ulMaxConnLatency
        // each need their bit here.
        info.dwParams = kConnParamDestNet | kConnParamMaxConnLatency;
        info.dwFlags = kConnFlagProxyHttp;
        info.dwPriority = kConnPriorityUserInteractive;
        info.bDisabled = passive;
        info.ulMaxConnLatency = 4000;
        EXPECT_EQ(mapUrl(L"http://127.0.0.1/", &info.guidDestNet, nullptr), S_OK);
        // Stays null if the request fails, because EXPECT_EQ lets the method go on; callers that
        // go on to wait check for null first.
        HANDLE connection = nullptr;
        EXPECT_EQ(establish(&info, &connection), S_OK);
        return connection;
    }

    // The status after the next signal, or ~0 when no signal comes within the wait.
    DWORD NextStatus(HANDLE connection, DWORD waitMs)
    {
        // The event is auto-reset, so a successful wait consumes the signal and the next call
        // waits for a further status change. ~0 equals none of the status constants.
        if (WaitForSingleObject(connection, waitMs) != WAIT_OBJECT_0)
            return ~DWORD(0);
        DWORD s = 0;
        EXPECT_EQ(status(connection, &s), S_OK);
        return s;
    }

    HMODULE library = nullptr;
    ConnMgrEstablishFn establish = nullptr;
    ConnMgrStatusFn status = nullptr;
    ConnMgrReleaseFn release = nullptr;
    ConnMgrProviderMessageFn providerMessage = nullptr;
    ConnMgrMapUrlFn mapUrl = nullptr;
    decltype(&ConnMgrTestSetScenario) setScenario = nullptr;
    decltype(&ConnMgrTestOpenConnections) openConnections = nullptr;
};

TEST_F(ConnectionManagerTest, MapsOnlyWebAddresses)
{
    GUID network = {};
    EXPECT_EQ(mapUrl(L"https://example.test/a", &network, nullptr), S_OK);
    EXPECT_EQ(mapUrl(L"ftp://example.test/a", &network, nullptr), E_INVALIDARG);
    EXPECT_EQ(mapUrl(nullptr, &network, nullptr), E_INVALIDARG);
}

TEST_F(ConnectionManagerTest, EachScenarioSignalsItsStatuses)
{
    // One row is one connection: the scenario to set, how to ask, the statuses expected from two
    // waits in turn, and the answer to the proxy question.
    struct Case {
        const char* what;
        int scenario;
        const wchar_t* proxy;
        bool passive;
        DWORD first;
        DWORD second;  // ~0: no second signal
        HRESULT proxyAnswer;
    };
    const DWORD kNone = ~DWORD(0);
    const Case kCases[] = {
        {"direct, probe", kConnMgrDirect, nullptr, true, kConnStatusConnectionDisabled, kNone, E_FAIL},
        {"direct, real", kConnMgrDirect, nullptr, false, kConnStatusConnected, kNone, E_FAIL},
        {"proxy, probe", kConnMgrProxy, L"127.0.0.1:3128", true, kConnStatusConnectionDisabled, kNone, S_OK},
        {"proxy, real", kConnMgrProxy, L"127.0.0.1:3128", false, kConnStatusConnected, kNone, S_OK},
        {"connect fails, real", kConnMgrConnectFails, L"127.0.0.1:3128", false, kConnStatusConnectionFailed, kNone,
         S_OK},
        {"never signals", kConnMgrNeverSignals, nullptr, true, kNone, kNone, E_FAIL},
        {"drops, real", kConnMgrDropsAfterConnect, L"127.0.0.1:3128", false, kConnStatusConnected,
         kConnStatusDisconnected, S_OK},
    };
    for (const Case& c : kCases) {
        // The 100 ms matter only to the row that drops: it connects at once, and the drop then
        // falls well inside the second wait of 500 ms.
        setScenario(c.scenario, c.proxy, 100);
        HANDLE connection = Connect(c.passive);
        ASSERT_NE(connection, nullptr) << c.what;
        EXPECT_EQ(NextStatus(connection, 300), c.first) << c.what;
        // Where kNone is expected the full 500 ms pass, which shows that one status change sets
        // the event once only.
        EXPECT_EQ(NextStatus(connection, 500), c.second) << c.what;
        ConnMgrProxyConfig config = {};
        config.dwType = kProxyTypeHttp;
        DWORD index = 0;
        // Asked after both waits, so the proxy is still expected when the connection has already
        // failed (0x21) or dropped (0x20).
        EXPECT_EQ(providerMessage(connection, &kProxyExtensionId, &index, 0, 0, reinterpret_cast<BYTE*>(&config),
                                  sizeof config),
                  c.proxyAnswer)
            << c.what;
        // Rows without a proxy hold a null pointer in c.proxy, so the text is compared only where
        // an answer was due.
        if (c.proxyAnswer == S_OK) {
            EXPECT_STREQ(config.szProxyServer, c.proxy) << c.what;
        }
        EXPECT_EQ(release(connection, 0), S_OK) << c.what;
        EXPECT_EQ(release(connection, 0), E_INVALIDARG) << c.what;  // released once only
    }
    EXPECT_EQ(openConnections(), 0);
}

// A program unloads the manager before a connection's drop comes: the drop's thread keeps the manager loaded
// until it ends (it ran in unloaded code, and the process died or hung), and the manager is unloaded then.
TEST_F(ConnectionManagerTest, ADropAfterTheManagerIsUnloadedLeavesTheProcessRunning)
{
    setScenario(kConnMgrDropsAfterConnect, L"127.0.0.1:3128", 300);
    HANDLE connection = Connect(false);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(NextStatus(connection, 300), kConnStatusConnected);
    // Gives up the fixture's only reference while the drop, due 300 ms after connecting, is still
    // to come.
    FreeLibrary(library);
    // Keeps TearDown from freeing the library a second time.
    library = nullptr;
    // GetModuleHandleW adds no reference, so asking does not itself keep the library loaded.
    EXPECT_NE(GetModuleHandleW(L"cellcore.dll"), nullptr) << "held by the drop to come";
    Sleep(600);
    // The drop is due by now, but its thread may end a little later, so the unload is polled for
    // up to 5 seconds. The unsigned difference stays right when the tick count wraps.
    DWORD start = GetTickCount();
    while (GetModuleHandleW(L"cellcore.dll") && GetTickCount() - start < 5000) Sleep(20);
    EXPECT_EQ(GetModuleHandleW(L"cellcore.dll"), nullptr) << "unloaded once the drop came";
}

TEST_F(ConnectionManagerTest, RefusesBadRequests)
{
    setScenario(kConnMgrDirect, nullptr, 0);
    ConnMgrConnectionInfo info = {};
    // Any size other than sizeof(ConnMgrConnectionInfo) must be refused, here one that ends before
    // most of the fields.
    info.cbSize = 8;
    HANDLE connection = nullptr;
    EXPECT_EQ(establish(&info, &connection), E_INVALIDARG);
    EXPECT_EQ(establish(nullptr, &connection), E_INVALIDARG);
    DWORD s = 0;
    EXPECT_EQ(status(reinterpret_cast<HANDLE>(0x1234), &s), E_INVALIDARG);
    HANDLE real = Connect(false);
    ConnMgrProxyConfig config = {};
    EXPECT_EQ(providerMessage(real, &kProxyExtensionId, nullptr, 0, 0, reinterpret_cast<BYTE*>(&config), 16),
              E_INVALIDARG);
    release(real, 0);
}

}  // namespace
