// The calendar store's data: the appointments of the device fixture file and the restriction texts.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

// "\Windows\Calendar.txt", UTF-8, one appointment a line, fields separated by tabs:
//   start<TAB>end<TAB>all day (0 or 1)<TAB>subject<TAB>location[<TAB>recurrence]
// with times "YYYY-MM-DD hh:mm" and recurrence "daily N" or "weekly N" (N occurrences in all).
// "fail logon", "fail folder" and "fail items" lines make those calls fail; "#" starts a comment.
constexpr wchar_t kCalendarFile[] = L"\\Windows\\Calendar.txt";

struct StoredAppointment {
    double start = 0;   // OLE dates
    double end = 0;
    bool allDay = false;
    std::wstring subject;
    std::wstring location;
    int everyDays = 0;  // 0 for a single appointment
    int occurrences = 1;
};

struct CalendarFixture {
    std::vector<StoredAppointment> appointments;
    bool failLogon = false;
    bool failFolder = false;
    bool failItems = false;
    std::vector<std::wstring> repairs;  // one text per damaged line (skipped or read otherwise), for the log
    DWORD readError = 0;  // the file is there but could not be read (held by another program): no calendar
};

// Reads the file; a missing file is an empty calendar, one that cannot be opened or read for any other reason
// (another program holding it for itself or locking it) no calendar at all: readError holds the system's error.
// A file another program writes while sharing it for reading is read, but for a last line without its line end
// (noted in repairs), which may be cut short. Lines of fewer than five fields are skipped, and so are lines
// whose start or end is not exactly "YYYY-MM-DD hh:mm" of a valid date and time, whose all-day field is not
// exactly 0 or 1, or whose recurrence is neither empty nor exactly "daily N" or "weekly N" with N from 1 (each
// noted in repairs). A line that ends before it starts is taken to end at its start (noted in repairs). A
// recurrence count is cut to the occurrences that end within year 9999.
CalendarFixture ReadCalendarFixture(const std::wstring& path);
CalendarFixture ParseCalendarFixture(const std::string& utf8);

// The appointments (each occurrence of a recurring one when recurrences is set) that start at or after
// `from` and end by `to`, in the order of the items and their occurrences. Only the occurrences inside the
// range are visited, however long the series: the work is bounded by the range asked.
std::vector<StoredAppointment> OccurrencesBetween(const std::vector<StoredAppointment>& items, double from,
                                                 double to, bool recurrences);

// Orders items by start time (stable), earliest first unless descending; OLE dates before 1900 included.
void SortByStart(std::vector<StoredAppointment>& items, bool descending);


// Reads a date written in the user's short-date picture, whatever fields and text it holds (ReadDateInPicture),
// as an OLE date at midnight; false for anything else.
bool ParseShortDate(const std::wstring& text, double* date);
// Takes "[Start] >= "<date>" and [End] <= "<date>"" apart; false for any other text.
bool ParseRestriction(const std::wstring& text, double* from, double* to);
