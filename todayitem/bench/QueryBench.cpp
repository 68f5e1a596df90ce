// Times the calendar store's 30-day query and the Today item's query over a calendar of appointment lines that
// end before they start, each a daily series of 2,000,000,000; prints the median time of a query, the records
// it listed and the process's peak working set. One case a run, so the peak is the case's own.
//   QueryBench store|item LINES [ROUNDS]
#include "AppointmentQuery.h"
#include "platform/pim/CalendarFixture.h"
#include "platform/pim/CivilDate.h"
#include "platform/wince/DeviceClock.h"

#include <windows.h>
#include <objbase.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kReversedLine[] = "9999-01-01 10:00\t0001-01-01 10:00\t0\tX\t\tdaily 2000000000\n";

bool WriteCalendar(int lines)
{
    std::string text = "2026-12-17 09:00\t2026-12-17 10:00\t0\tDentist\tMain St\n";
    for (int i = 0; i < lines; ++i) text += kReversedLine;
    HANDLE file = CreateFileW(kCalendarFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
    CloseHandle(file);
    return ok;
}

// The store's own steps: the file read at log-on and the restriction of the item's 30 days.
size_t StoreQuery()
{
    const CalendarFixture fixture = ReadCalendarFixture(kCalendarFile);
    SYSTEMTIME now;
    CeGetLocalTime(&now);
    now.wHour = now.wMinute = now.wSecond = now.wMilliseconds = 0;
    double today = 0;
    CivilTimeToOleDate(now, &today);
    return OccurrencesBetween(fixture.appointments, today, today + 30, true).size();
}

size_t ItemQuery()
{
    AppointmentRecord scratch = {};
    AppointmentList list;
    QueryAppointments(&scratch, &list);
    return size_t(list.Count());
}

} // namespace

int main(int argc, char** argv)
{
    const bool store = argc >= 3 && !std::strcmp(argv[1], "store");
    if (argc < 3 || (!store && std::strcmp(argv[1], "item"))) {
        std::fprintf(stderr, "usage: QueryBench store|item LINES [ROUNDS]\n");
        return 2;
    }
    const int lines = std::atoi(argv[2]), rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    if (!WriteCalendar(lines)) {
        std::fprintf(stderr, "cannot write the calendar file\n");
        return 1;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    std::vector<double> seconds;
    size_t listed = 0;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        listed = store ? StoreQuery() : ItemQuery();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    std::printf("%-5s %3d lines: median %9.4f s, best %9.4f s, %8zu records, peak working set %7.1f MB\n",
                argv[1], lines, seconds[seconds.size() / 2], seconds.front(), listed,
                memory.PeakWorkingSetSize / 1048576.0);
    CoUninitialize();
    return 0;
}
