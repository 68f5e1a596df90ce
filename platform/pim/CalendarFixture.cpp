#include "platform/pim/CalendarFixture.h"

#include "platform/pim/CivilDate.h"
#include "platform/pim/DatePicture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

// Exactly "YYYY-MM-DD hh:mm" of a valid date and time; nothing before or after it.
bool ParseStamp(const std::string& text, double* date)
{
    static const char kPicture[] = "dddd-dd-dd dd:dd";
    if (text.size() != sizeof kPicture - 1) return false;
    int fields[5] = {};
    for (size_t i = 0, field = 0; i < text.size(); ++i) {
        if (kPicture[i] != 'd') {
            if (text[i] != kPicture[i]) return false;
            ++field;
        } else if (text[i] < '0' || text[i] > '9') {
            return false;
        } else {
            fields[field] = fields[field] * 10 + (text[i] - '0');
        }
    }
    // At most four digits each: every field fits the 16 bits of a system time, which the check then ranges.
    SYSTEMTIME t = {WORD(fields[0]), WORD(fields[1]), 0, WORD(fields[2]), WORD(fields[3]), WORD(fields[4]), 0, 0};
    return CivilTimeToOleDate(t, date);
}

// How many occurrences every `everyDays` days from an appointment ending at `end` still end within year 9999.
int OccurrencesThatFit(double end, int everyDays)
{
    SYSTEMTIME last = {9999, 12, 0, 31, 23, 59, 0, 0};
    double lastDate = 0;
    CivilTimeToOleDate(last, &lastDate);
    const double fit = std::floor((lastDate - OleDateToDayCount(end)) / everyDays) + 1;
    return fit < 1 ? 1 : fit > INT_MAX ? INT_MAX : int(fit);
}

std::wstring Widen(const std::string& text)
{
    if (text.empty()) return std::wstring();
    std::wstring wide(text.size(), L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), &wide[0], int(wide.size()));
    wide.resize(n > 0 ? n : 0);
    return wide;
}

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    if (!line.empty() && line.back() == '\t') fields.push_back(std::string());
    return fields;
}

// The note of a line skipped for a damaged field.
std::wstring SkipNote(int number, const wchar_t* field, const std::string& text, const wchar_t* form)
{
    return L"Calendar.txt line " + std::to_wstring(number) + L": " + field + L" (" + Widen(text) + L") is no " + form +
           L"; skipped";
}

// Exactly "daily N" or "weekly N" with N a positive count (kept to INT_MAX); an empty field is no recurrence.
bool ParseRecurrence(const std::string& text, int* everyDays, int* count)
{
    *everyDays = 0;
    *count = 1;
    if (text.empty()) return true;
    const size_t space = text.find(' ');
    const std::string kind = text.substr(0, space);
    if (kind == "daily") *everyDays = 1;
    else if (kind == "weekly") *everyDays = 7;
    else return false;
    const std::string digits = space == std::string::npos ? std::string() : text.substr(space + 1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    long long n = 0;
    for (char c : digits) n = std::min<long long>(n * 10 + (c - '0'), INT_MAX);
    *count = int(n);
    return n > 0;
}

} // namespace

CalendarFixture ParseCalendarFixture(const std::string& utf8)
{
    CalendarFixture fixture;
    std::istringstream in(utf8);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A byte-order mark some editors write is no part of the first line.
        if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        if (line.empty() || line[0] == '#') continue;
        if (line == "fail logon" || line == "fail folder" || line == "fail items") {
            fixture.failLogon |= line == "fail logon";
            fixture.failFolder |= line == "fail folder";
            fixture.failItems |= line == "fail items";
            continue;
        }
        const std::vector<std::string> f = SplitTabs(line);
        if (f.size() < 5) {
            fixture.repairs.push_back(L"Calendar.txt line " + std::to_wstring(number) + L": has " +
                                      std::to_wstring(f.size()) + L" of the 5 tab-separated fields; skipped");
            continue;
        }
        StoredAppointment a;
        const bool startRead = ParseStamp(f[0], &a.start);
        if (!startRead || !ParseStamp(f[1], &a.end)) {
            fixture.repairs.push_back(SkipNote(number, startRead ? L"end" : L"start", f[startRead ? 1 : 0],
                                               L"time \"YYYY-MM-DD hh:mm\""));
            continue;
        }
        if (f[2] != "0" && f[2] != "1") {
            fixture.repairs.push_back(SkipNote(number, L"all day", f[2], L"0 or 1"));
            continue;
        }
        int count = 1;
        if (!ParseRecurrence(f.size() > 5 ? f[5] : std::string(), &a.everyDays, &count)) {
            fixture.repairs.push_back(SkipNote(number, L"recurrence", f[5], L"\"daily N\" or \"weekly N\""));
            continue;
        }
        if (OleDateToDayCount(a.end) < OleDateToDayCount(a.start)) {
            // No appointment of the calendar ends before it starts: the line is read as ending at its start.
            fixture.repairs.push_back(L"Calendar.txt line " + std::to_wstring(number) + L": ends (" + Widen(f[1]) +
                                      L") before it starts (" + Widen(f[0]) + L"); read as ending at its start");
            a.end = a.start;
        }
        a.allDay = f[2] == "1";
        a.subject = Widen(f[3]);
        a.location = Widen(f[4]);
        if (a.everyDays) a.occurrences = std::min(count, OccurrencesThatFit(a.end, a.everyDays));
        fixture.appointments.push_back(a);
    }
    return fixture;
}

std::vector<StoredAppointment> OccurrencesBetween(const std::vector<StoredAppointment>& items, double from,
                                                 double to, bool recurrences)
{
    std::vector<StoredAppointment> kept;
    const double first = OleDateToDayCount(from), last = OleDateToDayCount(to);
    for (const StoredAppointment& a : items) {
        const double start = OleDateToDayCount(a.start), end = OleDateToDayCount(a.end);
        const bool series = recurrences && a.everyDays > 0;
        const double step = series ? a.everyDays : 1, count = series ? a.occurrences : 1;
        // Occurrence i starts at start + i * step and ends at end + i * step; only those with both inside the
        // range are visited (one more on each side for rounding), so a query costs at most its days per series.
        const double low = std::max({0.0, std::ceil((first - start) / step) - 1, std::ceil((first - end) / step) - 1});
        const double high =
            std::min({count - 1, std::floor((last - end) / step) + 1, std::floor((last - start) / step) + 1});
        for (double i = low; i <= high; ++i) {
            const double oneStart = start + i * step, oneEnd = end + i * step;
            if (oneStart < first || oneStart > last || oneEnd < first || oneEnd > last) continue;
            StoredAppointment one = a;
            one.start = DayCountToOleDate(oneStart);
            one.end = DayCountToOleDate(oneEnd);
            one.everyDays = 0;
            one.occurrences = 1;
            kept.push_back(one);
        }
    }
    return kept;
}

void SortByStart(std::vector<StoredAppointment>& items, bool descending)
{
    std::stable_sort(items.begin(), items.end(), [descending](const StoredAppointment& a, const StoredAppointment& b) {
        const double x = OleDateToDayCount(a.start), y = OleDateToDayCount(b.start);
        return descending ? x > y : x < y;
    });
}

CalendarFixture ReadCalendarFixture(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // Another program writing the calendar while sharing it for reading: it is read, but its last line may be
    // cut short.
    bool beingWritten = false;
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION) {
        file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        beingWritten = file != INVALID_HANDLE_VALUE;
    }
    if (file == INVALID_HANDLE_VALUE) {
        CalendarFixture missing;
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) missing.readError = error;
        return missing;
    }
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    // A writer that locks the file is not read meanwhile: the device refuses the reads, Wine does not, so a
    // shared lock is asked for first.
    OVERLAPPED all = {};
    BOOL done = LockFileEx(file, LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &all);
    while (done && (done = ReadFile(file, buffer, sizeof(buffer), &read, nullptr)) && read > 0)
        text.append(buffer, read);
    const DWORD error = done ? ERROR_SUCCESS : GetLastError();
    CloseHandle(file);  // and its lock
    if (!done) {
        CalendarFixture unread;
        unread.readError = error ? error : ERROR_READ_FAULT;
        return unread;
    }
    const size_t whole = text.find_last_of('\n') + 1;  // 0 when no line is ended
    if (!beingWritten || whole == text.size()) return ParseCalendarFixture(text);
    CalendarFixture fixture = ParseCalendarFixture(text.substr(0, whole));
    const long long number = std::count(text.begin(), text.begin() + whole, '\n') + 1;
    fixture.repairs.push_back(L"Calendar.txt line " + std::to_wstring(number) +
                              L": has no line end while another program writes the calendar; skipped");
    return fixture;
}

bool ParseShortDate(const std::wstring& text, double* date)
{
    wchar_t picture[80] = {};
    SYSTEMTIME day = {};
    return GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, picture, 80) &&
           ReadDateInPicture(text, LOCALE_USER_DEFAULT, picture, &day) && CivilTimeToOleDate(day, date);
}

bool ParseRestriction(const std::wstring& text, double* from, double* to)
{
    const std::wstring head = L"[Start] >= \"", middle = L"\" and [End] <= \"";
    if (text.compare(0, head.size(), head) != 0 || text.size() < head.size() + 1 || text.back() != L'"')
        return false;
    const size_t split = text.find(middle, head.size());
    if (split == std::wstring::npos) return false;
    const std::wstring first = text.substr(head.size(), split - head.size());
    const size_t second = split + middle.size();
    return ParseShortDate(first, from) && ParseShortDate(text.substr(second, text.size() - 1 - second), to);
}
