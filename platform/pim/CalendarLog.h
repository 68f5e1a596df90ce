// The calendar store's log of damaged calendar lines: "\Windows\Calendar.log", one record a line,
// "[YYYY-MM-DD hh:mm:ss] <text>\r\n" in UTF-8.
//
// The store reads the calendar at every log-on (the Today item's every ten seconds), so each text is written
// once per process. Both what is written and what is remembered are bounded: a log that a write would take
// past its size is renamed to "<log>.old" (replacing an older one) and begun anew, a write holds at most what
// fits in that size (the rest counted in one closing record), and the texts remembered as written are
// forgotten all at once when they reach their number, so such a text may be written again later.
#pragma once
#include <windows.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

constexpr wchar_t kCalendarLog[] = L"\\Windows\\Calendar.log";

class CalendarLog {
public:
    static constexpr DWORD kMaxBytes = 256 * 1024;
    static constexpr size_t kMaxRemembered = 4096;

    CalendarLog(std::wstring path, DWORD maxBytes, size_t maxRemembered);
    // Appends each text not written before in one write; a record that cannot be written is dropped.
    void Append(const std::vector<std::wstring>& texts);

private:
    std::string Records(const std::vector<std::wstring>& texts);
    void Write(const std::string& utf8);

    std::mutex lock_;
    const std::wstring path_;
    const DWORD maxBytes_;
    const size_t maxRemembered_;
    std::unordered_set<size_t> written_;  // hashes of the texts written
    size_t lastBatch_ = 0;                // hash of the last texts appended: the same file read again
};

// Appends to the device's calendar log (kCalendarLog, kMaxBytes, kMaxRemembered), one log per process.
void LogCalendarRepairs(const std::vector<std::wstring>& repairs);
