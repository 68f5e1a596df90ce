// The connection manager stand-in: connections are events with a state, driven by the test scenario.
#include "platform/connmgr/ConnectionManager.h"

#include <cstdlib>
#include <cwchar>
#include <map>
#include <mutex>
#include <string>

namespace {

// {436EF144-B4FB-4863-A041-8F905A62C572}: the one destination network, "the internet".
constexpr GUID kInternetNetwork = {0x436ef144, 0xb4fb, 0x4863, {0xa0, 0x41, 0x8f, 0x90, 0x5a, 0x62, 0xc5, 0x72}};

// A caller maps a URL to the network, establishes a connection, waits on the returned event, asks
// for the status and at last releases the handle. The event handle is also the key under which
// this record is kept, so a handle not in the map is refused. The exported calls and the threads
// that drop connections share one state, and its lock guards the records and the scenario.
struct Connection {
    DWORD status;
    bool real;
};

struct State {
    std::mutex lock;
    bool configured = false;
    int scenario = kConnMgrDirect;
    std::wstring proxy;
    DWORD dropAfterMs = 200;
    LONG realConnections = 0;
    std::map<HANDLE, Connection> connections;
};

// The state is made at the first call and shared by all callers. C++ makes the creation of a local
// static happen once even when threads race for it.
State& Manager()
{
    static State state;
    return state;
}

// The scenario from the environment, once, unless a test set one.
void ConfigureFromEnvironment(State& s)
{
    if (s.configured)
        return;
    // Set before the variable is read, so a missing variable is not looked up again and the
    // defaults stay. The caller must hold the lock.
    s.configured = true;
    wchar_t text[300] = {};
    if (!GetEnvironmentVariableW(L"CONNMGR_SCENARIO", text, 300))
        return;
    // The number ends at the comma and the proxy follows it: "2,proxy:8080" gives scenario 2 and
    // the proxy "proxy:8080". Without a comma the proxy stays empty.
    s.scenario = int(std::wcstol(text, nullptr, 10));
    if (const wchar_t* comma = std::wcschr(text, L','))
        s.proxy = comma + 1;
}

void SetStatus(HANDLE connection, DWORD status)
{
    State& s = Manager();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.connections.find(connection);
    // The connection may have been released while the drop was waiting. Then there is nothing left
    // to change or signal.
    if (it == s.connections.end())
        return;
    it->second.status = status;
    // Signalled after the status is written, so a woken waiter that asks for the status finds the
    // new one.
    SetEvent(connection);
}

// The thread holds the manager loaded: a program may unload it before the drop comes.
struct Drop {
    HANDLE connection;
    DWORD afterMs;
    HMODULE module;
};

DWORD WINAPI DropLater(void* parameter)
{
    Drop* drop = static_cast<Drop*>(parameter);
    Sleep(drop->afterMs);
    SetStatus(drop->connection, kConnStatusDisconnected);
    // Copied out because it is needed after the drop is deleted.
    const HMODULE module = drop->module;
    delete drop;
    // Freeing the library and ending the thread must be one call: after a plain FreeLibrary the
    // thread could return into code that is no longer there.
    FreeLibraryAndExitThread(module, 0);
}

}  // namespace

extern "C" {

HRESULT WINAPI ConnMgrMapURL(LPCWSTR url, GUID* network, DWORD* index)
{
    if (!url || !network)
        return E_INVALIDARG;
    // The lengths 7 and 8 cover exactly the two prefixes, compared without regard to case. The
    // rest of the URL is not looked at.
    if (_wcsnicmp(url, L"http://", 7) != 0 && _wcsnicmp(url, L"https://", 8) != 0)
        return E_INVALIDARG;
    *network = kInternetNetwork;
    if (index)
        *index = 0;
    return S_OK;
}

HRESULT WINAPI ConnMgrEstablishConnection(ConnMgrConnectionInfo* info, HANDLE* connection)
{
    if (!info || !connection || info->cbSize != sizeof(ConnMgrConnectionInfo))
        return E_INVALIDARG;
    // The event resets itself after one wait, so the signal for the connection is used up and a
    // later drop can wake the caller again.
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!event)
        return E_OUTOFMEMORY;
    State& s = Manager();
    DWORD status = kConnStatusUnknown;
    bool signal = true;
    DWORD dropAfter = 0;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        ConfigureFromEnvironment(s);
        // A disabled request still gets a handle and a record, but it is not counted as real and
        // does not drop later.
        bool real = !info->bDisabled;
        if (real)
            ++s.realConnections;
        switch (s.scenario) {
        case kConnMgrNeverSignals:
            // The status stays unknown and the event is left unset, so a caller runs into its own
            // timeout.
            signal = false;
            break;
        case kConnMgrConnectFails:
            status = real ? kConnStatusConnectionFailed : kConnStatusConnectionDisabled;
            break;
        case kConnMgrDropsAfterConnect:
            status = real ? kConnStatusConnected : kConnStatusConnectionDisabled;
            dropAfter = real ? s.dropAfterMs : 0;
            break;
        default:
            status = real ? kConnStatusConnected : kConnStatusConnectionDisabled;
            break;
        }
        // Stored before the drop thread starts, because SetStatus ignores handles it cannot find.
        s.connections[event] = Connection{status, real};
    }
    if (signal)
        SetEvent(event);
    HMODULE module = nullptr;
    // This call adds a reference to the module holding DropLater, and the thread gives it back
    // when it ends. If it fails, no drop is scheduled and the connection stays as it is.
    if (dropAfter && GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                        reinterpret_cast<LPCWSTR>(&DropLater), &module)) {
        Drop* drop = new Drop{event, dropAfter, module};
        HANDLE thread = CreateThread(nullptr, 0, DropLater, drop, 0, nullptr);
        if (thread) {
            // Closing the handle does not stop the thread, which now owns the drop.
            CloseHandle(thread);
        } else {
            // With no thread to do it, the drop and the module reference are given back here.
            delete drop;
            FreeLibrary(module);
        }
    }
    *connection = event;
    return S_OK;
}

HRESULT WINAPI ConnMgrConnectionStatus(HANDLE connection, DWORD* status)
{
    State& s = Manager();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.connections.find(connection);
    if (it == s.connections.end() || !status)
        return E_INVALIDARG;
    *status = it->second.status;
    return S_OK;
}

HRESULT WINAPI ConnMgrReleaseConnection(HANDLE connection, LONG)
{
    State& s = Manager();
    std::lock_guard<std::mutex> guard(s.lock);
    // A second release of the same handle finds no record and is refused, so the event is not
    // closed twice. Closing it under the lock keeps SetStatus from signalling it halfway.
    if (!s.connections.erase(connection))
        return E_INVALIDARG;
    CloseHandle(connection);
    return S_OK;
}

HRESULT WINAPI ConnMgrProviderMessage(HANDLE connection, const GUID* provider, DWORD*, DWORD, DWORD, BYTE* params,
                                      ULONG size)
{
    State& s = Manager();
    std::lock_guard<std::mutex> guard(s.lock);
    // The size is checked before params is treated as a proxy structure. Bad arguments give
    // E_INVALIDARG, while a valid question with no proxy to report gives E_FAIL.
    if (!s.connections.count(connection) || !provider || !IsEqualGUID(*provider, kProxyExtensionId) || !params ||
        size != sizeof(ConnMgrProxyConfig))
        return E_INVALIDARG;
    auto* config = reinterpret_cast<ConnMgrProxyConfig*>(params);
    bool proxied = s.scenario != kConnMgrDirect && s.scenario != kConnMgrNeverSignals && !s.proxy.empty();
    if (config->dwType != kProxyTypeHttp || !proxied)
        return E_FAIL;
    config->dwEnable = TRUE;
    // Copies at most 255 characters and a terminator; a longer proxy name is cut.
    lstrcpynW(config->szProxyServer, s.proxy.c_str(), 256);
    lstrcpynW(config->szUsername, L"device", 32);
    lstrcpynW(config->szPassword, L"secret", 32);
    return S_OK;
}

void WINAPI ConnMgrTestSetScenario(int scenario, LPCWSTR proxy, DWORD dropAfterMs)
{
    State& s = Manager();
    std::lock_guard<std::mutex> guard(s.lock);
    // Marks the setup as done, so a later connection does not replace the test's choice with the
    // environment's.
    s.configured = true;
    s.scenario = scenario;
    s.proxy = proxy ? proxy : L"";
    // Zero selects the 200 ms default, as a delay of 0 would mean no drop at all when a connection
    // is made.
    s.dropAfterMs = dropAfterMs ? dropAfterMs : 200;
    // The count starts afresh with each scenario, while connections still open stay in the map.
    s.realConnections = 0;
}

// Counts the real connections made since the scenario was last set. Releasing one does not lower
// it.
LONG WINAPI ConnMgrTestRealConnections()
{
    State& s = Manager();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.realConnections;
}

// Counts handles not yet released, disabled and failed ones included, so a test can find a
// connection left open.
LONG WINAPI ConnMgrTestOpenConnections()
{
    State& s = Manager();
    std::lock_guard<std::mutex> guard(s.lock);
    return LONG(s.connections.size());
}

}  // extern "C"
