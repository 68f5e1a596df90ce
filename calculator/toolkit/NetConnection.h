// The HTTP client's link to the device's connection manager: whether a path to the internet exists,
// whether it goes through an HTTP proxy, and a watcher that holds a proxied connection open and
// reports when it comes up or drops.
#pragma once

#include "platform/connmgr/ConnectionManager.h"

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

class NetConnection {
public:
    // Progress codes the watcher posts (first message parameter).
    static constexpr WPARAM kConnected = 11;
    static constexpr WPARAM kDisconnected = 12;

    NetConnection();
    virtual ~NetConnection();
    NetConnection(const NetConnection&) = delete;
    NetConnection& operator=(const NetConnection&) = delete;

    virtual int OnStatusChange(DWORD status);
    virtual int OnConnectionRequested() { return 0; }
    virtual int OnConnectFailed();
    virtual int OnConnected();
    virtual int OnDisconnected();
    virtual int OnWaiting() { return 0; }
    virtual int OnWatchEnd() { return 0; }

    void SetWindow(HWND window, UINT message);
    // 0 when a path exists (proxy found out on the way), 1 for another status, E_FAIL when the
    // manager does not answer within the probe time, or the error of the address mapping.
    HRESULT ProbeConnection(const wchar_t* url, int proxyFlag);
    int QueryProxy(HANDLE connection);
    // Holds a real connection on a watcher thread until StopWatch.
    HRESULT StartWatch(const wchar_t* url, int proxyFlag);
    void StopWatch();

    bool ProxyAvailable() const { return proxyAvailable_; }
    const ConnMgrProxyConfig& ProxyConfig() const { return proxy_; }
    DWORD LastStatus() const { return lastStatus_; }

    // The connection error report: the device's shell name of the desktop link program.
    static constexpr wchar_t kErrorReportFile[] = L":MSREMNET";
    // Test hook: how the connection error report is started (file, parameters); null restores the shell.
    using ErrorReportStarter = void (*)(const wchar_t* file, const wchar_t* parameters);
    static void SetErrorReportStarter(ErrorReportStarter starter);
    static constexpr DWORD kProbeWaitMs = 400;

private:
    bool Bind();
    HRESULT Map(const wchar_t* url);
    HRESULT Request(bool passive, HANDLE* connection);
    void RunWatcher();
    void Post(WPARAM code);

    ConnMgrEstablishFn establish_;
    ConnMgrStatusFn status_;
    ConnMgrReleaseFn release_;
    ConnMgrProviderMessageFn providerMessage_;
    ConnMgrMapUrlFn mapUrl_;

    std::atomic<HWND> window_;
    std::atomic<UINT> message_;
    std::wstring url_;
    int proxyFlag_;
    HANDLE connection_;
    LONG releaseCache_;
    GUID network_;
    std::atomic<DWORD> lastStatus_;
    HANDLE stopEvent_;
    std::thread watcher_;
    bool proxyAvailable_;
    ConnMgrProxyConfig proxy_;
};
