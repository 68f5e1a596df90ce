// The calendar log: records appended once per text, the file and the memory of texts kept within bounds.
#include "platform/pim/CalendarLog.h"

#include <cwchar>
#include <functional>

namespace {

std::string Utf8(const std::wstring& text)
{
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return std::string();
    std::string utf8(size_t(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &utf8[0], bytes, nullptr, nullptr);
    return utf8;
}

// Room kept at the end of a write for the record that counts what did not fit.
constexpr size_t kClosingRoom = 160;

} // namespace

CalendarLog::CalendarLog(std::wstring path, DWORD maxBytes, size_t maxRemembered)
    : path_(std::move(path)), maxBytes_(maxBytes), maxRemembered_(maxRemembered)
{
}

void CalendarLog::Append(const std::vector<std::wstring>& texts)
{
    if (texts.empty()) return;
    const std::lock_guard<std::mutex> guard(lock_);
    size_t batch = texts.size();
    for (const std::wstring& text : texts) batch = batch * 31 + std::hash<std::wstring>()(text);
    if (batch == lastBatch_) return;
    lastBatch_ = batch;
    const std::string records = Records(texts);
    if (!records.empty()) Write(records);
}

std::string CalendarLog::Records(const std::vector<std::wstring>& texts)
{
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    wchar_t stamp[32];
    swprintf(stamp, 32, L"[%04u-%02u-%02u %02u:%02u:%02u] ", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
             now.wSecond);
    const size_t room = maxBytes_ > kClosingRoom ? maxBytes_ - kClosingRoom : 0;
    std::string records;
    size_t left = 0;
    for (const std::wstring& text : texts) {
        const size_t hash = std::hash<std::wstring>()(text);
        if (written_.count(hash)) continue;
        if (written_.size() >= maxRemembered_) written_.clear();
        written_.insert(hash);
        const std::string record = Utf8(stamp + text + L"\r\n");
        if (records.size() + record.size() > room) {
            ++left;
            continue;
        }
        records += record;
    }
    if (left)
        records += Utf8(stamp + std::to_wstring(left) + L" more records of this reading did not fit in the log\r\n");
    return records;
}

// One append for all records: a file of many damaged lines costs one open, not one a line.
void CalendarLog::Write(const std::string& utf8)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (GetFileAttributesExW(path_.c_str(), GetFileExInfoStandard, &data) &&
        (data.nFileSizeHigh || ULONGLONG(data.nFileSizeLow) + utf8.size() > maxBytes_) &&
        !MoveFileExW(path_.c_str(), (path_ + L".old").c_str(), MOVEFILE_REPLACE_EXISTING))
        return;  // a log that cannot be begun anew is not written past its size
    HANDLE file = CreateFileW(path_.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, utf8.data(), DWORD(utf8.size()), &written, nullptr);
    CloseHandle(file);
}

void LogCalendarRepairs(const std::vector<std::wstring>& repairs)
{
    static CalendarLog log(kCalendarLog, CalendarLog::kMaxBytes, CalendarLog::kMaxRemembered);
    log.Append(repairs);
}
