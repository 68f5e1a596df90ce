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

constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD;  // never a cached copy
std::atomic<unsigned> g_transferNumber{0};

const wchar_t kUserAgent[] = L"Mozilla/4.0 (compatible; MSIE 4.01; Windows NT 5.0)";
const wchar_t kAcceptTypes[] = L"text/html, image/gif, image/jpeg, text/xml, */*";
const wchar_t kAcceptHeader[] = L"Accept: text/html, image/gif, image/jpeg, text/xml, */*\r\n";
constexpr DWORD kCannotConnect = 12029;  // ERROR_INTERNET_CANNOT_CONNECT
constexpr DWORD kConnectTimeoutMs = 55000;
constexpr DWORD kSendReceiveTimeoutMs = 12000;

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

// An address split into scheme, host, port and path, in 512-character fields.
struct UrlParts {
    wchar_t host[512] = {};
    wchar_t path[512] = {};
    URL_COMPONENTSW parts = {};

    bool Crack(const wchar_t* url)
    {
        parts.dwStructSize = sizeof parts;
        parts.lpszHostName = host;
        parts.dwHostNameLength = 512;
        parts.lpszUrlPath = path;
        parts.dwUrlPathLength = 512;
        return InternetCrackUrlW(url, 0, 0, &parts) && parts.dwHostNameLength > 0;
    }
};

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
             ContentCheck check, void* context)
        : internet_(std::move(internet)), window_(window), message_(message), url_(url), file_(file), check_(check),
          checkContext_(context), part_(file_ + L"." + std::to_wstring(++g_transferNumber) + L".part"), busy_(true),
          cancelled_(false), stop_(false), answered_(false), received_(0), replaced_(false), session_(nullptr), request_(nullptr), outcomeChanged_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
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

    void DoGet();
    HINTERNET OpenRequest();
    HINTERNET SendGetRequest();
    bool ReadResponse(HINTERNET request);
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
    const std::wstring part_;  // the body until it is complete; its own name, as a closed transfer may
                               // still be ending while the next one runs

    std::atomic<bool> busy_;
    std::atomic<bool> cancelled_;  // closed: the transfer reports nothing more
    std::atomic<bool> stop_;       // over for the starter: the worker ends and posts nothing more
    std::atomic<bool> answered_;
    std::atomic<DWORD> received_;
    std::atomic<bool> replaced_;  // the file was replaced by the body

    std::mutex commitLock_;  // a cancel and an attempt to replace the file never overlap
    std::mutex handlesLock_;  // never held across a wait or a thread's end
    HINTERNET session_;
    HINTERNET request_;

    std::mutex postLock_;
    std::mutex outcomeLock_;
    HANDLE outcomeChanged_;
    Outcome outcome_;
};

HttpClient::HttpClient()
    : internet_(), window_(nullptr), message_(0), check_(nullptr), checkContext_(nullptr)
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
    auto transfer = std::make_shared<Transfer>(internet_, window_, message_, url, localFile, check_, checkContext_);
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
    CloseTransferHandles();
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
    HINTERNET request, session;
    {
        std::lock_guard<std::mutex> guard(handlesLock_);
        request = request_;
        session = session_;
        request_ = session_ = nullptr;
    }
    if (request)
        InternetCloseHandle(request);
    if (session)
        InternetCloseHandle(session);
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
        // Reported at once; the worker sees the stop flag or its closed handles and ends by itself
        // (it is never killed), posting nothing more.
        {
            std::lock_guard<std::mutex> guard(postLock_);
            stop_ = true;
            PostMessageIfWanted(answered_ ? kHttpBodyFailed : kHttpNoAnswer, 0);
        }
        CloseTransferHandles();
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
    HINTERNET request = OpenRequest();
    if (!request) {
        Post(kHttpCannotOpen);
        Signal(kFailed);
        return;
    }
    bool present = false;
    DWORD status = QueryNumber(request, HTTP_QUERY_STATUS_CODE, &present);
    if (status != HTTP_STATUS_OK || stop_) {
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
    complete = complete && (!check_ || check_(part_.c_str(), checkContext_));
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

HINTERNET HttpClient::Transfer::OpenRequest()
{
    std::wstring url = Normalised(url_);
    HINTERNET request = nullptr;
    DWORD error = 0;
    for (int attempt = 0; attempt < 2 && !request && !stop_; ++attempt) {
        request = InternetOpenUrlW(Internet(), url.c_str(), nullptr, 0, kRequestFlags, 0);
        error = request ? 0 : GetLastError();
        if (error == kCannotConnect)
            return nullptr;
    }
    if (!request && !stop_)
        return SendGetRequest();
    std::lock_guard<std::mutex> guard(handlesLock_);
    request_ = request;
    return request;
}

HINTERNET HttpClient::Transfer::SendGetRequest()
{
    std::wstring url = Normalised(url_);
    UrlParts parts;
    if (!parts.Crack(url.c_str()))
        return nullptr;
    HINTERNET session =
        InternetConnectW(Internet(), parts.host, parts.parts.nPort, L"", L"", INTERNET_SERVICE_HTTP, 0, 0);
    if (!session)
        return nullptr;
    DWORD flags = kRequestFlags | (parts.parts.nScheme == INTERNET_SCHEME_HTTPS ? INTERNET_FLAG_SECURE : 0);
    const wchar_t* accept[] = {kAcceptTypes, nullptr};
    HINTERNET request = HttpOpenRequestW(session, L"GET", parts.path, nullptr, nullptr, accept, flags, 0);
    {
        std::lock_guard<std::mutex> guard(handlesLock_);
        session_ = session;
        request_ = request;
    }
    if (!request || !HttpSendRequestW(request, kAcceptHeader, DWORD(-1), nullptr, 0)) {
        CloseTransferHandles();
        return nullptr;
    }
    Post(kHttpRequestSent);
    return request;
}

bool HttpClient::Transfer::ReadResponse(HINTERNET request)
{
    if (stop_)
        return false;
    HANDLE file = CreateFileW(part_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Post(kHttpWriteFailed);
        return false;
    }
    bool complete = false;
    DWORD total = 0;
    char block[kBlockSize + 1];
    for (;;) {
        DWORD read = 0;
        if (stop_ || !InternetReadFile(request, block, kBlockSize, &read))
            break;  // a body that breaks off is a failure
        if (read == 0) {
            complete = true;
            break;
        }
        DWORD written = 0;
        if (!WriteFile(file, block, read, &written, nullptr) || written != read) {
            Post(kHttpWriteFailed);
            break;
        }
        total += read;
        Post(kHttpBlockWritten, LPARAM(read));
    }
    bool present = false;
    DWORD expected = QueryNumber(request, HTTP_QUERY_CONTENT_LENGTH, &present);
    if (present && total != expected)
        complete = false;
    CloseHandle(file);
    if (!complete || stop_)
        return false;
    received_ = total;
    return true;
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
