// Downloads one file over HTTP into a local file without blocking the user interface, reporting its
// progress to a window as HttpProgress codes (first message parameter). The local file is replaced
// only by a complete body of a 200 answer (written to "<file>.<number>.part" and renamed at the end),
// so every failure keeps the old file as it was. A body is complete when its stated length arrived,
// or, without one, when the connection ended cleanly and the content check takes it. Requests are made
// in HTTP/1.0; a transfer-coded (chunked) answer, whose end cannot be checked, is a failure (code 3). Redirects are
// followed by the client itself, at most kMaxRedirects of them, and every request's handle can be
// closed from the moment it exists.
#pragma once

#include "NetConnection.h"

#include <windows.h>
#include <wininet.h>

#include <memory>

enum HttpProgress : WPARAM {
    kHttpStarted = 0,
    kHttpNoAnswer = 2,        // no answer in time, or the transfer failed before the server answered
    kHttpBodyFailed = 3,      // the body was not complete in time, or failed after the server answered
    kHttpCannotOpen = 6,
    kHttpRequestSent = 7,
    kHttpBlockWritten = 8,    // second parameter: bytes of this block
    kHttpComplete = 9,
    kHttpWriteFailed = 10,
    kHttpProxyConnected = 11,
    kHttpProxyDisconnected = 12,
    kHttpBadRequest = 13,
    kHttpNotFound = 14,
};

class HttpClient {
public:
    static constexpr DWORD kAnswerTimeoutMs = 60000;
    static constexpr DWORD kBodyTimeoutMs = 1200000;
    static constexpr DWORD kBlockSize = 1024;
    static constexpr int kMaxRedirects = 20;
    // The address the connection manager is asked about.
    static constexpr wchar_t kProbeAddress[] = L"http://www.zantrel.example/";

    HttpClient();
    virtual ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Ends a running transfer, opens the internet handle (through the manager's proxy when there is
    // one) and keeps the window and message. 0 when the internet handle cannot be opened.
    int Init(HWND window, UINT message);
    // 1 when started; 0 for a null address, one that is not http or https, a missing file name, or
    // while the previous transfer still runs.
    int Download(const wchar_t* url, const wchar_t* localFile);
    // Ends a running transfer at once: it reports nothing more and replaces no file; its threads
    // finish by themselves when the call they are in returns. Closes the internet handle. True when
    // the transfer had already replaced the file, whether or not its completion was reported.
    bool Close();
    // Checked on the complete body before it replaces the file; a body it refuses is a failure (code 3).
    // lengthStated: the server gave the body's length and all of it arrived; otherwise only the end of
    // the connection marked the body's end, which a connection broken off looks like as well.
    using ContentCheck = bool (*)(const wchar_t* path, bool lengthStated, void* context);
    void SetContentCheck(ContentCheck check, void* context);
    // Bodies longer than this are refused (code 3) before any of them is written; 0 for no limit.
    void SetSizeLimit(DWORD bytes);
    bool IsBusy() const;
    DWORD ReceivedBytes() const;
    NetConnection& Connection() { return connection_; }

    // Test hook: maps the client's time-outs to the waits really made (null: unchanged).
    using WaitHook = DWORD (*)(DWORD requestedMs);
    static void SetWaitHook(WaitHook hook);

private:
    class Transfer;

    int OpenInternet();

    NetConnection connection_;
    std::shared_ptr<void> internet_;  // closed when the client and every transfer using it let go
    HWND window_;
    UINT message_;
    ContentCheck check_;
    void* checkContext_;
    DWORD sizeLimit_;
    std::shared_ptr<Transfer> transfer_;
};
