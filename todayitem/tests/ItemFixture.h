// The device side of the item tests: the calendar file, the fixed clock, the installed item files and the
// calendar program's start log.
#pragma once
#include <string>

namespace item_fixture {

constexpr wchar_t kClockFile[] = L"\\Temp\\daystrip-clock.txt";

// Writes "\Windows\Calendar.txt" (UTF-8 lines as the calendar store reads them).
void WriteCalendar(const std::string& lines);
// Fixes the device clock of this process and the programs it starts ("YYYY-MM-DD hh:mm").
void SetClock(const std::string& localTime);
// Copies the item library, its pictures, the calendar store and the image decoder from the build into
// "\Windows"; false when one is missing.
bool InstallItemFiles();
// The lines the calendar program stand-in has logged since the last call of ClearStarts, once there are
// some or after five seconds (pumping this thread's messages meanwhile).
std::string Starts();
void ClearStarts();
// An appointment line: "YYYY-MM-DD hh:mm" start and end, all-day flag, subject, location, recurrence.
std::string Line(const std::string& start, const std::string& end, bool allDay, const std::string& subject,
                 const std::string& location = "", const std::string& recurrence = "");

} // namespace item_fixture
