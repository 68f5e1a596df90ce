// The connection manager link: probe, proxy query and the watcher of a held connection.
#include "NetConnection.h"

#include "platform/shell/ShellExecute.h"

#include <cwchar>

namespace {

// Finds out whether a URL can be reached and keeps a requested connection under watch, using
// connection manager calls looked up by ordinal at run time. ProbeConnection and StartWatch both
// go through Map first, which binds the calls and fills network_ for Request. The probe waits
// briefly on the caller's thread and releases its connection again. The watch runs RunWatcher on a
// thread of its own, which passes status changes to the virtual handlers, and these post codes to
// the window. StopWatch ends that thread through stopEvent_ and joins it.
NetConnection::ErrorReportStarter g_reportStarter = nullptr;

template <typename T>
T Ordinal(HMODULE library, WORD ordinal)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(ordinal))));
}

// The manager's calls, bound once for the process: the library stays loaded until the process ends. Loaded
// and freed by each client, it left something behind at every unload, and the process was aborted after about
// a thousand clients.
struct ManagerCalls {
    ConnMgrEstablishFn establish = nullptr;
    ConnMgrStatusFn status = nullptr;
    ConnMgrReleaseFn release = nullptr;
    ConnMgrProviderMessageFn providerMessage = nullptr;
    ConnMgrMapUrlFn mapUrl = nullptr;
};

const ManagerCalls* BoundCalls()
{
    // The initialiser of a local static runs once even when several threads arrive together. A
    // null result is kept as well, so a failed load is not tried again.
    static const ManagerCalls* const calls = []() -> const ManagerCalls* {
        HMODULE library = LoadLibraryW(L"cellcore.dll");
        if (!library)
            return nullptr;
        static ManagerCalls found;
        found.establish = Ordinal<ConnMgrEstablishFn>(library, kOrdinalEstablish);
        found.status = Ordinal<ConnMgrStatusFn>(library, kOrdinalStatus);
        found.release = Ordinal<ConnMgrReleaseFn>(library, kOrdinalRelease);
        found.providerMessage = Ordinal<ConnMgrProviderMessageFn>(library, kOrdinalProviderMessage);
        found.mapUrl = Ordinal<ConnMgrMapUrlFn>(library, kOrdinalMapUrl);
        // All five or none: a caller that gets a table can use each entry without testing it.
        if (found.establish && found.status && found.release && found.providerMessage && found.mapUrl)
            return &found;
        FreeLibrary(library);
        return nullptr;
    }();
    return calls;
}

}  // namespace

NetConnection::NetConnection()
    : establish_(nullptr), status_(nullptr), release_(nullptr), providerMessage_(nullptr),
      mapUrl_(nullptr), window_(nullptr), message_(0), proxyFlag_(1), connection_(nullptr), releaseCache_(0),
      network_(), lastStatus_(0), stopEvent_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      proxyAvailable_(false), proxy_()
{
}

NetConnection::~NetConnection()
{
    // The thread must be joined before the event is closed, since it waits on that handle, and
    // destroying a joinable std::thread would end the process.
    StopWatch();
    if (stopEvent_)
        CloseHandle(stopEvent_);
}

void NetConnection::SetErrorReportStarter(ErrorReportStarter starter)
{
    g_reportStarter = starter;
}

void NetConnection::SetWindow(HWND window, UINT message)
{
    window_ = window;
    message_ = message;
}

void NetConnection::Post(WPARAM code)
{
    // Read once, so that the test and the post use the same handle even if SetWindow runs on
    // another thread in between.
    HWND window = window_;
    if (window)
        PostMessageW(window, message_, code, 0);
}

// The manager's calls; without the library there is no managed path.
bool NetConnection::Bind()
{
    const ManagerCalls* calls = BoundCalls();
    if (!calls)
        return false;
    establish_ = calls->establish;
    status_ = calls->status;
    release_ = calls->release;
    providerMessage_ = calls->providerMessage;
    mapUrl_ = calls->mapUrl;
    return true;
}

HRESULT NetConnection::Map(const wchar_t* url)
{
    if (!url)
        return E_INVALIDARG;
    if (!Bind())
        return E_NOINTERFACE;
    url_ = url;
    return mapUrl_(url_.c_str(), &network_, nullptr);
}

HRESULT NetConnection::Request(bool passive, HANDLE* connection)
{
    ConnMgrConnectionInfo info = {};
    info.cbSize = sizeof info;
    // The latency limit set below counts only together with its flag, so only for a passive
    // request.
    info.dwParams = kConnParamDestNet | (passive ? kConnParamMaxConnLatency : 0);
    info.dwFlags = proxyFlag_ ? kConnFlagProxyHttp : 0;
    info.dwPriority = kConnPriorityUserInteractive;
    // A disabled request asks whether the connection could be made without making it. That is why
    // ProbeConnection also accepts the "connection disabled" status as a path.
    info.bDisabled = passive;
    info.guidDestNet = network_;
    info.ulMaxConnLatency = 4000;
    return establish_(&info, connection);
}

HRESULT NetConnection::ProbeConnection(const wchar_t* url, int proxyFlag)
{
    proxyFlag_ = proxyFlag;
    HRESULT mapped = Map(url);
    if (FAILED(mapped))
        return mapped;
    HANDLE connection = nullptr;
    // Past the mapping, a refused request is reported as 1 and not as an error code; there is no
    // handle to release yet.
    if (FAILED(Request(true, &connection)) || !connection)
        return 1;
    HRESULT result = E_FAIL;
    if (WaitForSingleObject(connection, kProbeWaitMs) == WAIT_OBJECT_0) {
        DWORD status = 0;
        result = 1;
        if (SUCCEEDED(status_(connection, &status)) &&
            (status == kConnStatusConnected || status == kConnStatusConnectionDisabled)) {
            QueryProxy(connection);
            result = 0;
        }
    }
    release_(connection, 0);
    return result;
}

int NetConnection::QueryProxy(HANDLE connection)
{
    proxyAvailable_ = false;
    proxy_ = ConnMgrProxyConfig{};
    proxy_.dwType = kProxyTypeHttp;
    if (!providerMessage_)
        return 0;
    DWORD index = 0;
    HRESULT result = providerMessage_(connection, &kProxyExtensionId, &index, 0, 0, reinterpret_cast<BYTE*>(&proxy_),
                                      sizeof proxy_);
    // The provider writes into the same structure, so the type is tested again: only an answer
    // that is still of the HTTP type counts as a proxy.
    if (SUCCEEDED(result) && proxy_.dwType == kProxyTypeHttp) {
        proxyAvailable_ = true;
        // The proxy is used without credentials.
        proxy_.szUsername[0] = 0;
        proxy_.szPassword[0] = 0;
    }
    return proxyAvailable_ ? 1 : 0;
}

HRESULT NetConnection::StartWatch(const wchar_t* url, int proxyFlag)
{
    proxyFlag_ = proxyFlag;
    HRESULT mapped = Map(url);
    if (!stopEvent_)
        return E_INVALIDARG;
    if (FAILED(mapped))
        return mapped;
    // An earlier watcher has to be joined first, because assigning to a std::thread that is still
    // joinable terminates the process.
    StopWatch();
    // A watcher that ended by itself never consumed the signal StopWatch set for it. Left in
    // place, that signal would end the new watcher at its first wait.
    ResetEvent(stopEvent_);
    watcher_ = std::thread(&NetConnection::RunWatcher, this);
    return S_OK;
}

void NetConnection::StopWatch()
{
    // Covers a watch that was never started and a second call, as a joined thread is no longer
    // joinable. The handlers run on the watcher thread and must not call this: a thread cannot
    // join itself.
    if (!watcher_.joinable())
        return;
    // The watcher waits on the stop event too, so it always ends.
    SetEvent(stopEvent_);
    watcher_.join();
}

void NetConnection::RunWatcher()
{
    releaseCache_ = 0;
    if (FAILED(Request(false, &connection_)) || !connection_) {
        connection_ = nullptr;
        OnConnectFailed();
        OnWatchEnd();
        return;
    }
    OnConnectionRequested();
    HANDLE waits[2] = {connection_, stopEvent_};
    for (;;) {
        DWORD woken = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        // Index 0 is the connection handle, signalled on a status change. Anything else, the stop
        // event or a failed wait, ends the watch.
        if (woken != WAIT_OBJECT_0)
            break;
        DWORD status = 0;
        HRESULT read = status_(connection_, &status);
        if (FAILED(read)) {
            lastStatus_ = DWORD(read);
            break;
        }
        lastStatus_ = status;
        // A handler ends the watch by returning non-zero. The handlers of this class do so for a
        // failure or a disconnect, while connected and waiting return 0 and keep the loop going.
        if (OnStatusChange(status) != 0)
            break;
    }
    // Called while connection_ is still held; the release follows with the cache value the last
    // status change left, 1 after a disconnect.
    OnWatchEnd();
    release_(connection_, releaseCache_);
    connection_ = nullptr;
}

int NetConnection::OnStatusChange(DWORD status)
{
    // The first match decides: disconnected and connected are compared as whole values, the other
    // two by a bit. A status that fits none returns 0 and the watch goes on.
    if (status == kConnStatusDisconnected) {
        releaseCache_ = 1;
        return OnDisconnected();
    }
    if (status & 0x20) {
        releaseCache_ = 0;
        return OnConnectFailed();
    }
    if (status == kConnStatusConnected)
        return OnConnected();
    if (status & kConnStatusWaitingConnection)
        return OnWaiting();
    return 0;
}

int NetConnection::OnConnectFailed()
{
    wchar_t parameters[64];
    // A last status of 0x21 gives "-CMERROR 0x21 -report". Eight hex digits at most keep the text
    // well inside the 64 characters.
    swprintf(parameters, 64, L"-CMERROR 0x%x -report", unsigned(lastStatus_));
    if (g_reportStarter) {
        g_reportStarter(kErrorReportFile, parameters);
        return E_FAIL;
    }
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    info.lpFile = kErrorReportFile;
    info.lpParameters = parameters;
    info.nShow = SW_SHOWNORMAL;
    CeShellExecuteEx(&info);
    return E_FAIL;
}

int NetConnection::OnConnected()
{
    // The proxy data is renewed before the message goes out, so a window that asks for ProxyConfig
    // on receiving it finds the values of this connection.
    QueryProxy(connection_);
    Post(kConnected);
    return 0;
}

int NetConnection::OnDisconnected()
{
    Post(kDisconnected);
    return E_FAIL;
}
