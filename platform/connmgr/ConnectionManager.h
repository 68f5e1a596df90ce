// The device's connection manager (cellcore.dll, its calls exported by ordinal only): maps addresses to
// destination networks, hands out connections whose handles are events signalled on every status
// change, and answers the HTTP proxy extension's configuration. What it answers comes from a scenario
// chosen by the test hook below (default: a direct connection that is up at once).
#pragma once
#include <windows.h>

// Connection states read with ConnMgrConnectionStatus.
constexpr DWORD kConnStatusUnknown = 0x00;
constexpr DWORD kConnStatusConnected = 0x10;
constexpr DWORD kConnStatusDisconnected = 0x20;     // a connection that was up has gone
constexpr DWORD kConnStatusConnectionFailed = 0x21;
constexpr DWORD kConnStatusConnectionDisabled = 0x23;  // a path exists; the connection was asked passive
constexpr DWORD kConnStatusWaitingConnection = 0x40;

// Fields of a connection request that are used (dwParams).
constexpr DWORD kConnParamDestNet = 0x1;
constexpr DWORD kConnParamMaxConnLatency = 0x10;
constexpr DWORD kConnFlagProxyHttp = 0x1;
constexpr DWORD kConnPriorityUserInteractive = 0x8000;

struct ConnMgrConnectionInfo {
    DWORD cbSize;          // sizeof(ConnMgrConnectionInfo) of this build
    DWORD dwParams;
    DWORD dwFlags;
    DWORD dwPriority;
    BOOL bExclusive;
    BOOL bDisabled;        // TRUE: passive, only reports whether a path exists
    GUID guidDestNet;
    HWND hWnd;
    UINT uMsg;
    LPARAM lParam;
    ULONG ulMaxCost;
    ULONG ulMinRcvBw;
    ULONG ulMaxConnLatency;
};

// The HTTP proxy extension's configuration record (1,288 bytes).
constexpr DWORD kProxyTypeHttp = 1;
struct ConnMgrProxyConfig {
    DWORD dwType;
    BOOL dwEnable;
    WCHAR szProxyServer[256];
    WCHAR szUsername[32];
    WCHAR szPassword[32];
    WCHAR szProxyOverride[64];
    WCHAR szExtraInfo[256];
};
static_assert(sizeof(ConnMgrProxyConfig) == 1288, "proxy record size");

// The provider identifier of the HTTP proxy extension.
// {AF96B0BD-A481-482C-A094-A8448767A0C0}
constexpr GUID kProxyExtensionId = {0xaf96b0bd, 0xa481, 0x482c, {0xa0, 0x94, 0xa8, 0x44, 0x87, 0x67, 0xa0, 0xc0}};

// Ordinals of the library's calls.
constexpr WORD kOrdinalEstablish = 120;
constexpr WORD kOrdinalStatus = 121;
constexpr WORD kOrdinalRelease = 122;
constexpr WORD kOrdinalProviderMessage = 124;
constexpr WORD kOrdinalMapUrl = 128;

typedef HRESULT(WINAPI* ConnMgrEstablishFn)(ConnMgrConnectionInfo* info, HANDLE* connection);
typedef HRESULT(WINAPI* ConnMgrStatusFn)(HANDLE connection, DWORD* status);
typedef HRESULT(WINAPI* ConnMgrReleaseFn)(HANDLE connection, LONG cache);
typedef HRESULT(WINAPI* ConnMgrProviderMessageFn)(HANDLE connection, const GUID* provider, DWORD* index,
                                                  DWORD message1, DWORD message2, BYTE* params, ULONG size);
typedef HRESULT(WINAPI* ConnMgrMapUrlFn)(LPCWSTR url, GUID* network, DWORD* index);

extern "C" {
// 120: a connection for info->guidDestNet; the handle is an auto-reset event set on every status change
// (at once for a passive request). E_INVALIDARG for a null or wrongly sized request.
HRESULT WINAPI ConnMgrEstablishConnection(ConnMgrConnectionInfo* info, HANDLE* connection);
// 121: the connection's current state; E_INVALIDARG for a handle it did not give out.
HRESULT WINAPI ConnMgrConnectionStatus(HANDLE connection, DWORD* status);
// 122: ends the connection and closes its handle.
HRESULT WINAPI ConnMgrReleaseConnection(HANDLE connection, LONG cache);
// 124: for kProxyExtensionId with a ConnMgrProxyConfig of type 1: fills in the proxy of a proxy
// scenario (S_OK) or answers E_FAIL when there is no proxy.
HRESULT WINAPI ConnMgrProviderMessage(HANDLE connection, const GUID* provider, DWORD* index, DWORD message1,
                                      DWORD message2, BYTE* params, ULONG size);
// 128: every "http://" or "https://" address maps to the internet network (E_INVALIDARG otherwise).
HRESULT WINAPI ConnMgrMapURL(LPCWSTR url, GUID* network, DWORD* index);

// Test hooks (exported by name). Scenarios:
enum ConnMgrScenario {
    kConnMgrDirect = 0,          // connected at once, no proxy
    kConnMgrProxy = 1,           // connected at once through the proxy given with the scenario
    kConnMgrConnectFails = 2,    // a path and proxy exist, but a real connection fails (0x21)
    kConnMgrNeverSignals = 3,    // handles are never signalled, the status stays unknown
    kConnMgrDropsAfterConnect = 4,  // a real connection connects, then drops after `dropAfterMs`
};
// Also read once from the environment variable "CONNMGR_SCENARIO" ("<number>[,<proxy>]").
void WINAPI ConnMgrTestSetScenario(int scenario, LPCWSTR proxy, DWORD dropAfterMs);
// Counts since the last ConnMgrTestSetScenario: real (not passive) connections requested, and
// connections still open.
LONG WINAPI ConnMgrTestRealConnections();
LONG WINAPI ConnMgrTestOpenConnections();
}
