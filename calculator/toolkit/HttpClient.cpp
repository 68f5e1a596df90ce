// The HTTP client: a starter thread that times the transfer and a worker thread that fetches it.
#include "HttpClient.h"

#include <atomic>
#include <cwchar>
#include <mutex>
#include <string>
#include <thread>

namespace {

HttpClient::WaitHook g_waitHook = nullptr;

DWORD Scaled(DWORD ms)
{
    return g_waitHook ? g_waitHook(ms) : ms;
}

constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;  // never a cached copy
std::atomic<unsigned> g_transferNumber{0};

const wchar_t kUserAgent[] = L"Mozilla/4.0 (compatible; MSIE 4.01; Windows NT 5.0)";
const wchar_t kAcceptTypes[] = L"text/html, image/gif, image/jpeg, text/xml, */*";
const wchar_t kAcceptHeader[] = L"Accept: text/html, image/gif, image/jpeg, text/xml, */*\r\n";
constexpr DWORD kCannotConnect = 12029;  // ERROR_INTERNET_CANNOT_CONNECT
constexpr DWORD kConnectTimeoutMs = 55000;
constexpr DWORD kSendReceiveTimeoutMs = 12000;
// Requests ask in HTTP/1.0, which allows no transfer coding: the library hides a chunked body's framing and ends
// one broken off (cut, its last chunk never sent, its sizes wrong) as quietly as a whole one.
const wchar_t kHttpVersion[] = L"HTTP/1.0";

bool IsWebAddress(const wchar_t* url)
{
    return _wcsnicmp(url, L"http://", 7) == 0 || _wcsnicmp(url, L"https://", 8) == 0;
}

// The address as requested: without one final "/".
std::wstring Normalised(const std::wstring& url)
{
    std::wstring result = url;
    if (!result.empty() && result.back() == L'/')
        result.pop_back();
    return result;
}

// An address split into scheme, host, port, path and query, in 512-character fields.
struct UrlParts {
    wchar_t host[512] = {};
    wchar_t path[512] = {};
    wchar_t query[512] = {};
    URL_COMPONENTSW parts = {};

    bool Crack(const wchar_t* url)
    {
        parts.dwStructSize = sizeof parts;
        parts.lpszHostName = host;
        parts.dwHostNameLength = 512;
        parts.lpszUrlPath = path;
        parts.dwUrlPathLength = 512;
        parts.lpszExtraInfo = query;
        parts.dwExtraInfoLength = 512;
        return InternetCrackUrlW(url, 0, 0, &parts) && parts.dwHostNameLength > 0;
    }
    // What the request line asks for.
    std::wstring Object() const { return std::wstring(*path ? path : L"/") + query; }
};

bool IsRedirect(DWORD status)
{
    return status == HTTP_STATUS_MOVED || status == HTTP_STATUS_REDIRECT || status == HTTP_STATUS_REDIRECT_METHOD ||
           status == HTTP_STATUS_REDIRECT_KEEP_VERB || status == HTTP_STATUS_PERMANENT_REDIRECT;
}

// The redirect's target against the address that answered; empty when there is none or it is no web address.
std::wstring RedirectTarget(HINTERNET request, const std::wstring& base)
{
    wchar_t location[2048];
    DWORD size = sizeof location;
    if (!HttpQueryInfoW(request, HTTP_QUERY_LOCATION, location, &size, nullptr))
        return L"";
    wchar_t combined[2048];
    DWORD length = 2048;
    if (!InternetCombineUrlW(base.c_str(), location, combined, &length, ICU_NO_ENCODE) || !IsWebAddress(combined))
        return L"";
    return combined;
}

// Whether the answer had a status line of its own. The library makes one up ("HTTP/1.0 200 OK", with no
// header after it) for an answer that starts with anything else, and then takes the first line of the body
// for that status line (no status line: "[Init]" was lost) or the whole header of a status line it does not
// know ("http/1.1 200 OK") for the body. A real answer with a status line and no header at all is told
// apart from those by nothing, so it is refused with them.
bool HasStatusLine(HINTERNET request)
{
    wchar_t headers[4096];
    DWORD size = sizeof headers;
    if (!HttpQueryInfoW(request, HTTP_QUERY_RAW_HEADERS_CRLF, headers, &size, nullptr))
        return GetLastError() == ERROR_INSUFFICIENT_BUFFER;  // more header than the buffer holds
    const wchar_t* afterStatus = std::wcsstr(headers, L"\r\n");
    return afterStatus && afterStatus[2] && std::wcscmp(afterStatus, L"\r\n\r\n") != 0;
}

DWORD QueryNumber(HINTERNET request, DWORD query, bool* present)
{
    DWORD value = 0, size = sizeof value;
    *present = HttpQueryInfoW(request, query | HTTP_QUERY_FLAG_NUMBER, &value, &size, nullptr) != FALSE;
    return value;
}

}  // namespace

// One transfer: shared by its starter thread, its worker thread and (until it is closed) the client,
// so its threads may outlive a client that closed it.
class HttpClient::Transfer {
public:
    Transfer(std::shared_ptr<void> internet, HWND window, UINT message, const wchar_t* url, const wchar_t* file,
             ContentCheck check, void* context, DWORD sizeLimit)
        : internet_(std::move(internet)), window_(window), message_(message), url_(url), file_(file), check_(check),
          checkContext_(context), sizeLimit_(sizeLimit), part_(file_ + L"." + std::to_wstring(++g_transferNumber) + L".part"), busy_(true),
          cancelled_(false), stop_(false), answered_(false), received_(0), replaced_(false), lengthStated_(false),
          session_(nullptr), request_(nullptr), outcomeChanged_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          outcome_(kPending)
    {
    }
    ~Transfer()
    {
        if (outcomeChanged_)
            CloseHandle(outcomeChanged_);
    }

    void Run();
    void Cancel();
    bool Busy() const { return busy_; }
    bool Replaced() const { return replaced_; }
    DWORD Received() const { return received_; }

private:
    enum Outcome { kPending, kAnswered, kDone, kFailed };  // kDone and kFailed are final

    enum Opened { kOpened, kRefused, kCannotConnect, kTooManyRedirects };

    void DoGet();
    HINTERNET OpenRequest();
    Opened FollowRedirects(bool explicitGet, HINTERNET* request);
    Opened SendRequest(const std::wstring& url, bool explicitGet, HINTERNET* request);
    bool ReadResponse(HINTERNET request);
    void Discard(HINTERNET request);
    bool Commit();
    bool Signal(Outcome outcome);  // false when the outcome was already final
    Outcome WaitFor(Outcome least, DWORD timeoutMs);
    Outcome CurrentOutcome();
    void CloseTransferHandles();
    void Post(WPARAM code, LPARAM value = 0);
    void PostMessageIfWanted(WPARAM code, LPARAM value);
    HINTERNET Internet() const { return static_cast<HINTERNET>(internet_.get()); }

    const std::shared_ptr<void> internet_;
    const HWND window_;
    const UINT message_;
    const std::wstring url_;
    const std::wstring file_;
    const ContentCheck check_;
    void* const checkContext_;
    const DWORD sizeLimit_;
    const std::wstring part_;  // the body until it is complete; its own name, as a closed transfer may
                               // still be ending while the next one runs

    std::atomic<bool> busy_;
    std::atomic<bool> cancelled_;  // closed: the transfer reports nothing more
    std::atomic<bool> stop_;       // over for the starter: the worker ends and posts nothing more
    std::atomic<bool> answered_;
    std::atomic<DWORD> received_;
    std::atomic<bool> replaced_;  // the file was replaced by the body
    bool lengthStated_;           // the worker's: the body's length was given and all of it arrived

    std::mutex commitLock_;  // a cancel and an attempt to replace the file never overlap
    // The worker's own: a handle closed by another thread while a call of the Internet API runs on it
    // brings the library down under Wine, so the worker closes them when it sees the stop flag.
    HINTERNET session_;
    HINTERNET request_;

    std::mutex postLock_;
    std::mutex outcomeLock_;
    HANDLE outcomeChanged_;
    Outcome outcome_;
};

HttpClient::HttpClient()
    : internet_(), window_(nullptr), message_(0), check_(nullptr), checkContext_(nullptr), sizeLimit_(0)
{
}

HttpClient::~HttpClient()
{
    Close();
}

void HttpClient::SetContentCheck(ContentCheck check, void* context)
{
    check_ = check;
    checkContext_ = context;
}

void HttpClient::SetSizeLimit(DWORD bytes)
{
    sizeLimit_ = bytes;
}

void HttpClient::SetWaitHook(WaitHook hook)
{
    g_waitHook = hook;
}

bool HttpClient::IsBusy() const
{
    return transfer_ && transfer_->Busy();
}

DWORD HttpClient::ReceivedBytes() const
{
    return transfer_ ? transfer_->Received() : 0;
}

int HttpClient::Init(HWND window, UINT message)
{
    Close();
    // The window first: the watcher that opening starts may report the connection at once.
    window_ = window;
    message_ = message;
    connection_.SetWindow(window, message);
    return OpenInternet();
}

int HttpClient::OpenInternet()
{
    connection_.StopWatch();
    internet_.reset();
    HINTERNET internet = nullptr;
    if (connection_.ProbeConnection(kProbeAddress, 1) == 0 && connection_.ProxyAvailable()) {
        const ConnMgrProxyConfig& proxy = connection_.ProxyConfig();
        internet = InternetOpenW(kUserAgent, INTERNET_OPEN_TYPE_PROXY, proxy.szProxyServer, nullptr, 0);
        connection_.StartWatch(kProbeAddress, 1);
        if (internet) {
            InternetSetOptionW(internet, INTERNET_OPTION_PROXY_USERNAME, const_cast<wchar_t*>(proxy.szUsername), 0);
            InternetSetOptionW(internet, INTERNET_OPTION_PROXY_PASSWORD, const_cast<wchar_t*>(proxy.szPassword), 0);
        }
    } else {
        internet = InternetOpenW(kUserAgent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    }
    if (!internet)
        return 0;
    internet_ = std::shared_ptr<void>(internet, [](void* handle) { InternetCloseHandle(handle); });
    DWORD timeouts[][2] = {{INTERNET_OPTION_CONNECT_TIMEOUT, kConnectTimeoutMs},
                           {INTERNET_OPTION_SEND_TIMEOUT, kSendReceiveTimeoutMs},
                           {INTERNET_OPTION_RECEIVE_TIMEOUT, kSendReceiveTimeoutMs}};
    for (auto& t : timeouts)
        InternetSetOptionW(internet, t[0], &t[1], sizeof t[1]);
    return 1;
}

int HttpClient::Download(const wchar_t* url, const wchar_t* localFile)
{
    if (!url || !localFile || !*localFile || !IsWebAddress(url) || IsBusy())
        return 0;
    UrlParts parts;
    if (!parts.Crack(url))
        return 0;
    auto transfer = std::make_shared<Transfer>(internet_, window_, message_, url, localFile, check_, checkContext_,
                                               sizeLimit_);
    std::thread starter([transfer] { transfer->Run(); });
    starter.detach();
    transfer_ = transfer;
    return 1;
}

bool HttpClient::Close()
{
    bool replaced = false;
    if (transfer_) {
        transfer_->Cancel();
        replaced = transfer_->Replaced();
        transfer_.reset();
    }
    connection_.StopWatch();
    internet_.reset();
    return replaced;
}

void HttpClient::Transfer::Cancel()
{
    {
        std::lock_guard<std::mutex> guard(commitLock_);
        cancelled_ = true;
        stop_ = true;
    }
    Signal(kFailed);
}

void HttpClient::Transfer::PostMessageIfWanted(WPARAM code, LPARAM value)
{
    if (window_ && !cancelled_)
        PostMessageW(window_, message_, code, value);
}

// Codes of a transfer the starter has given up are not posted.
void HttpClient::Transfer::Post(WPARAM code, LPARAM value)
{
    std::lock_guard<std::mutex> guard(postLock_);
    if (!stop_)
        PostMessageIfWanted(code, value);
}

bool HttpClient::Transfer::Signal(Outcome outcome)
{
    std::lock_guard<std::mutex> guard(outcomeLock_);
    if (outcome_ == kFailed || outcome_ == kDone)
        return false;
    outcome_ = outcome;
    SetEvent(outcomeChanged_);
    return true;
}

HttpClient::Transfer::Outcome HttpClient::Transfer::CurrentOutcome()
{
    std::lock_guard<std::mutex> guard(outcomeLock_);
    return outcome_;
}

// Waits until the outcome is at least `least` or failed; kPending on time-out.
HttpClient::Transfer::Outcome HttpClient::Transfer::WaitFor(Outcome least, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(outcomeLock_);
            if (outcome_ == kFailed || outcome_ >= least)
                return outcome_;
            ResetEvent(outcomeChanged_);
        }
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs || WaitForSingleObject(outcomeChanged_, timeoutMs - elapsed) == WAIT_FAILED)
            return kPending;
    }
}

void HttpClient::Transfer::CloseTransferHandles()
{
    if (request_)
        InternetCloseHandle(request_);
    if (session_)
        InternetCloseHandle(session_);
    request_ = session_ = nullptr;
}

void HttpClient::Transfer::Run()
{
    received_ = 0;
    Post(kHttpStarted);
    std::thread worker(&Transfer::DoGet, this);
    Outcome answered = WaitFor(kAnswered, Scaled(kAnswerTimeoutMs));
    if (answered == kAnswered)
        WaitFor(kDone, Scaled(kBodyTimeoutMs));
    bool timedOut = Signal(kFailed);
    if (timedOut) {
        // Reported at once, and the client takes a new transfer from then on; the worker sees the stop
        // flag when its call returns and ends by itself (it is never killed), posting nothing more.
        std::lock_guard<std::mutex> guard(postLock_);
        stop_ = true;
        received_ = 0;
        busy_ = false;
        PostMessageIfWanted(answered_ ? kHttpBodyFailed : kHttpNoAnswer, 0);
    }
    worker.join();
    if (!timedOut && CurrentOutcome() != kDone)
        Post(answered_ ? kHttpBodyFailed : kHttpNoAnswer);
    if (CurrentOutcome() != kDone)
        received_ = 0;
    busy_ = false;
}

void HttpClient::Transfer::DoGet()
{
    HINTERNET request = stop_ ? nullptr : OpenRequest();
    if (!request) {
        Post(kHttpCannotOpen);
        Signal(kFailed);
        return;
    }
    bool present = false;
    DWORD status = QueryNumber(request, HTTP_QUERY_STATUS_CODE, &present);
    if (status != HTTP_STATUS_OK || !HasStatusLine(request) || stop_) {
        if (status == HTTP_STATUS_BAD_REQUEST)
            Post(kHttpBadRequest);
        else if (status == HTTP_STATUS_NOT_FOUND)
            Post(kHttpNotFound);
        Signal(kFailed);
        CloseTransferHandles();
        return;
    }
    answered_ = true;
    Signal(kAnswered);
    bool complete = ReadResponse(request);
    CloseTransferHandles();
    complete = complete && (!check_ || check_(part_.c_str(), lengthStated_, checkContext_));
    // Only the transfer that is still wanted replaces the file.
    if (complete && Signal(kDone)) {
        if (Commit()) {
            Post(kHttpComplete);
            return;
        }
        std::lock_guard<std::mutex> guard(outcomeLock_);
        outcome_ = kFailed;
    }
    Signal(kFailed);
    DeleteFileW(part_.c_str());
}

// Two plain requests, then one naming the types it accepts (code 7 once sent); no second try when
// nothing listens or the redirects do not end.
HINTERNET HttpClient::Transfer::OpenRequest()
{
    for (int attempt = 0; attempt < 3 && !stop_; ++attempt) {
        HINTERNET request = nullptr;
        const Opened opened = FollowRedirects(attempt == 2, &request);
        if (opened == kOpened)
            return request;
        if (opened != kRefused)
            return nullptr;
    }
    return nullptr;
}

// Requests the address and each redirect's target in turn; the request of the last answer stays open.
HttpClient::Transfer::Opened HttpClient::Transfer::FollowRedirects(bool explicitGet, HINTERNET* request)
{
    std::wstring url = Normalised(url_);
    for (int redirects = 0;; ++redirects) {
        const Opened opened = SendRequest(url, explicitGet, request);
        if (opened != kOpened)
            return opened;
        bool present = false;
        if (!IsRedirect(QueryNumber(*request, HTTP_QUERY_STATUS_CODE, &present)))
            return kOpened;
        const std::wstring target = RedirectTarget(*request, url);
        if (target.empty())
            return kOpened;  // a redirect without a usable target is the answer itself
        CloseTransferHandles();
        if (redirects == kMaxRedirects)
            return kTooManyRedirects;
        url = target;
    }
}

// A transfer that is over sends nothing more: the stop flag is looked at before each request.
HttpClient::Transfer::Opened HttpClient::Transfer::SendRequest(const std::wstring& url, bool explicitGet,
                                                               HINTERNET* request)
{
    UrlParts parts;
    if (!parts.Crack(url.c_str()))
        return kRefused;
    HINTERNET session =
        InternetConnectW(Internet(), parts.host, parts.parts.nPort, L"", L"", INTERNET_SERVICE_HTTP, 0, 0);
    if (!session)
        return kRefused;
    DWORD flags = kRequestFlags | INTERNET_FLAG_NO_AUTO_REDIRECT |
                  (parts.parts.nScheme == INTERNET_SCHEME_HTTPS ? INTERNET_FLAG_SECURE : 0);
    const wchar_t* accept[] = {kAcceptTypes, nullptr};
    HINTERNET opened = HttpOpenRequestW(session, L"GET", parts.Object().c_str(), kHttpVersion, nullptr,
                                        explicitGet ? accept : nullptr, flags, 0);
    session_ = session;
    request_ = opened;
    if (stop_) {
        CloseTransferHandles();
        return kRefused;
    }
    const wchar_t* header = explicitGet ? kAcceptHeader : nullptr;
    if (!opened || !HttpSendRequestW(opened, header, header ? DWORD(-1) : 0, nullptr, 0)) {
        const DWORD error = opened ? GetLastError() : 0;
        CloseTransferHandles();
        return error == kCannotConnect ? kCannotConnect : kRefused;
    }
    if (explicitGet)
        Post(kHttpRequestSent);
    *request = opened;
    return kOpened;
}

bool HttpClient::Transfer::ReadResponse(HINTERNET request)
{
    if (stop_)
        return false;
    // A transfer-coded body (which an HTTP/1.0 request does not allow) cannot be told whole from broken off.
    wchar_t coding[64];
    DWORD codingSize = sizeof coding;
    if (HttpQueryInfoW(request, HTTP_QUERY_TRANSFER_ENCODING, coding, &codingSize, nullptr) ||
        GetLastError() == ERROR_INSUFFICIENT_BUFFER)
        return false;
    bool present = false;
    const DWORD expected = QueryNumber(request, HTTP_QUERY_CONTENT_LENGTH, &present);
    if (present && sizeLimit_ && expected > sizeLimit_) {
        Discard(request);  // refused before a byte is written
        return false;
    }
    HANDLE file = CreateFileW(part_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Post(kHttpWriteFailed);
        return false;
    }
    bool ended = false;
    DWORD total = 0;
    char block[kBlockSize + 1];
    for (;;) {
        DWORD read = 0;
        if (stop_ || !InternetReadFile(request, block, kBlockSize, &read))
            break;  // a body that breaks off is a failure
        if (read == 0) {
            ended = true;
            break;
        }
        if (sizeLimit_ && read > sizeLimit_ - total)
            break;  // beyond the limit: nothing more is written
        DWORD written = 0;
        if (!WriteFile(file, block, read, &written, nullptr) || written != read) {
            Post(kHttpWriteFailed);
            break;
        }
        total += read;
        Post(kHttpBlockWritten, LPARAM(read));
    }
    CloseHandle(file);
    // With a stated length only all of it is the body; without one the end of the connection is all
    // there is, and the content check has the last word.
    lengthStated_ = present;
    if (!ended || (present && total != expected) || stop_)
        return false;
    received_ = total;
    return true;
}

// Reads a body of stated length to its end and throws it away: closing a request with much of such a
// body unread ended the whole program under Wine (its library reads the rest as it closes). A transfer
// that is over stops reading at once.
void HttpClient::Transfer::Discard(HINTERNET request)
{
    char scrap[16384];
    DWORD read = 0;
    while (!stop_ && InternetReadFile(request, scrap, sizeof scrap, &read) && read) {
    }
}

bool HttpClient::Transfer::Commit()
{
    // A read-only file is not replaced (the file system of the desktop would replace it).
    DWORD attributes = GetFileAttributesW(file_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        Post(kHttpWriteFailed);
        return false;
    }
    // A reader that has the old file open at this moment (the program reading its rates) blocks the
    // replace whatever sharing it asked for; it is retried until such a short look has ended.
    const DWORD kRetryMs = 2000;
    DWORD start = GetTickCount();
    for (;;) {
        DWORD error = 0;
        {
            std::lock_guard<std::mutex> guard(commitLock_);
            if (stop_)
                break;
            if (MoveFileExW(part_.c_str(), file_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
                replaced_ = true;
                return true;
            }
            error = GetLastError();
        }
        bool held = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
        if (!held || GetTickCount() - start >= kRetryMs)
            break;
        Sleep(50);
    }
    Post(kHttpWriteFailed);
    return false;
}
