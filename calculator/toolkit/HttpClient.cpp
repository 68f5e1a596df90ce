// The HTTP client: a starter thread that times the transfer and a worker thread that fetches it.
#include "HttpClient.h"

#include <cwchar>

namespace {

HttpClient::WaitHook g_waitHook = nullptr;

DWORD Scaled(DWORD ms)
{
    return g_waitHook ? g_waitHook(ms) : ms;
}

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

HttpClient::HttpClient()
    : flags_(INTERNET_FLAG_RELOAD), internet_(nullptr), window_(nullptr), message_(0), check_(nullptr),
      checkContext_(nullptr), busy_(false),
      cancelled_(false), stop_(false), answered_(false), received_(0), session_(nullptr), request_(nullptr),
      outcomeChanged_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), outcome_(kPending)
{
}

HttpClient::~HttpClient()
{
    Close();
    if (outcomeChanged_)
        CloseHandle(outcomeChanged_);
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

int HttpClient::Init(HWND window, UINT message)
{
    Close();
    int opened = OpenInternet();
    window_ = window;
    message_ = message;
    connection_.SetWindow(window, message);
    return opened;
}

int HttpClient::OpenInternet()
{
    connection_.StopWatch();
    if (internet_) {
        InternetCloseHandle(internet_);
        internet_ = nullptr;
    }
    if (connection_.ProbeConnection(kProbeAddress, 1) == 0 && connection_.ProxyAvailable()) {
        const ConnMgrProxyConfig& proxy = connection_.ProxyConfig();
        internet_ = InternetOpenW(kUserAgent, INTERNET_OPEN_TYPE_PROXY, proxy.szProxyServer, nullptr, 0);
        connection_.StartWatch(kProbeAddress, 1);
        if (internet_) {
            InternetSetOptionW(internet_, INTERNET_OPTION_PROXY_USERNAME, const_cast<wchar_t*>(proxy.szUsername), 0);
            InternetSetOptionW(internet_, INTERNET_OPTION_PROXY_PASSWORD, const_cast<wchar_t*>(proxy.szPassword), 0);
        }
    } else {
        internet_ = InternetOpenW(kUserAgent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    }
    if (!internet_)
        return 0;
    DWORD timeouts[][2] = {{INTERNET_OPTION_CONNECT_TIMEOUT, kConnectTimeoutMs},
                           {INTERNET_OPTION_SEND_TIMEOUT, kSendReceiveTimeoutMs},
                           {INTERNET_OPTION_RECEIVE_TIMEOUT, kSendReceiveTimeoutMs}};
    for (auto& t : timeouts)
        InternetSetOptionW(internet_, t[0], &t[1], sizeof t[1]);
    return 1;
}

int HttpClient::Download(const wchar_t* url, const wchar_t* localFile)
{
    if (!url || !localFile || !*localFile || !IsWebAddress(url) || busy_)
        return 0;
    UrlParts parts;
    if (!parts.Crack(url))
        return 0;
    // The previous transfer has ended (busy_ is clear); its starter thread is finished or finishing.
    if (starter_.joinable())
        starter_.join();
    url_ = url;
    file_ = localFile;
    cancelled_ = false;
    stop_ = false;
    answered_ = false;
    {
        std::lock_guard<std::mutex> guard(outcomeLock_);
        outcome_ = kPending;
    }
    busy_ = true;
    starter_ = std::thread(&HttpClient::RunTransfer, this);
    return 1;
}

void HttpClient::Close()
{
    cancelled_ = true;
    stop_ = true;
    Signal(kFailed);
    CloseTransferHandles();
    if (starter_.joinable())
        starter_.join();
    connection_.StopWatch();
    if (internet_) {
        InternetCloseHandle(internet_);
        internet_ = nullptr;
    }
}

void HttpClient::PostMessageIfWanted(WPARAM code, LPARAM value)
{
    if (window_ && !cancelled_)
        PostMessageW(window_, message_, code, value);
}

// Codes of a transfer the starter has given up are not posted.
void HttpClient::Post(WPARAM code, LPARAM value)
{
    std::lock_guard<std::mutex> guard(postLock_);
    if (!stop_)
        PostMessageIfWanted(code, value);
}

bool HttpClient::Signal(Outcome outcome)
{
    std::lock_guard<std::mutex> guard(outcomeLock_);
    if (outcome_ == kFailed || outcome_ == kDone)
        return false;
    outcome_ = outcome;
    SetEvent(outcomeChanged_);
    return true;
}

HttpClient::Outcome HttpClient::CurrentOutcome()
{
    std::lock_guard<std::mutex> guard(outcomeLock_);
    return outcome_;
}

// Waits until the outcome is at least `least` or failed; kPending on time-out.
HttpClient::Outcome HttpClient::WaitFor(Outcome least, DWORD timeoutMs)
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

void HttpClient::CloseTransferHandles()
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

void HttpClient::RunTransfer()
{
    received_ = 0;
    Post(kHttpStarted);
    worker_ = std::thread(&HttpClient::DoGet, this);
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
    worker_.join();
    if (!timedOut && CurrentOutcome() != kDone)
        Post(answered_ ? kHttpBodyFailed : kHttpNoAnswer);
    if (CurrentOutcome() != kDone)
        received_ = 0;
    busy_ = false;
}

void HttpClient::DoGet()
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
    std::wstring part = file_ + L".part";
    bool complete = ReadResponse(request);
    CloseTransferHandles();
    complete = complete && (!check_ || check_(part.c_str(), checkContext_));
    // Only the transfer that is still wanted replaces the file.
    if (complete && Signal(kDone)) {
        if (Commit(part)) {
            Post(kHttpComplete);
            return;
        }
        std::lock_guard<std::mutex> guard(outcomeLock_);
        outcome_ = kFailed;
    }
    Signal(kFailed);
    DeleteFileW(part.c_str());
}

HINTERNET HttpClient::OpenRequest()
{
    std::wstring url = Normalised(url_);
    HINTERNET request = nullptr;
    DWORD error = 0;
    for (int attempt = 0; attempt < 2 && !request && !stop_; ++attempt) {
        request = InternetOpenUrlW(internet_, url.c_str(), nullptr, 0, flags_, 0);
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

HINTERNET HttpClient::SendGetRequest()
{
    std::wstring url = Normalised(url_);
    UrlParts parts;
    if (!parts.Crack(url.c_str()))
        return nullptr;
    HINTERNET session =
        InternetConnectW(internet_, parts.host, parts.parts.nPort, L"", L"", INTERNET_SERVICE_HTTP, 0, 0);
    if (!session)
        return nullptr;
    DWORD flags = flags_ | (parts.parts.nScheme == INTERNET_SCHEME_HTTPS ? INTERNET_FLAG_SECURE : 0);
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

bool HttpClient::ReadResponse(HINTERNET request)
{
    std::wstring part = file_ + L".part";
    HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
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

bool HttpClient::Commit(const std::wstring& part)
{
    // A read-only file is not replaced (the file system of the desktop would replace it).
    DWORD attributes = GetFileAttributesW(file_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        Post(kHttpWriteFailed);
        return false;
    }
    if (MoveFileExW(part.c_str(), file_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    Post(kHttpWriteFailed);
    return false;
}
