// The calendar log: each text written once, the file and the texts remembered within their bounds.
#include "platform/pim/CalendarLog.h"

#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>

namespace {

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A log of this test's own, none of it left from an earlier run.
std::wstring FreshLog(const wchar_t* name)
{
    const std::wstring path = std::wstring(L"\\Temp\\") + name;
    // Failure is ignored, as the file is usually not there. The ".old" file goes too, since the
    // log moves earlier records into it and the size test reads both.
    DeleteFileW(path.c_str());
    DeleteFileW((path + L".old").c_str());
    return path;
}

// Whether every line is a whole record: "[date time] text" ended by CR LF.
bool WholeRecords(const std::string& log)
{
    for (size_t at = 0; at < log.size();) {
        const size_t end = log.find("\r\n", at);
        // find gives npos, the largest value, when there is no "] ", so a missing bracket and one
        // beyond the line end fail the same test. An empty log passes, so callers also look for a
        // record they expect.
        if (end == std::string::npos || log[at] != '[' || log.find("] ", at) > end) return false;
        at = end + 2;
    }
    return true;
}

// File and line together make each text different, so none is held back as already written.
std::wstring Text(int file, int line)
{
    return L"Calendar.txt line " + std::to_wstring(line) + L": start (2024-03-10T10:00) of file " +
           std::to_wstring(file);
}

TEST(CalendarLog, TheFileStaysWithinItsSizeAndKeepsTheNewestRecords)
{
    const std::wstring path = FreshLog(L"calendar-log-size.log");
    const DWORD kMaxBytes = 4096;
    CalendarLog log(path, kMaxBytes, 100000);
    // 1500 records of more than 50 bytes each come to far more than two files of 4096 bytes, so
    // the log has to change files many times. The 100000 remembered texts are never reached and
    // play no part.
    for (int file = 0; file < 500; ++file) log.Append({Text(file, 1), Text(file, 2), Text(file, 3)});
    const std::string current = testing_support::ReadFileBytes(path);
    const std::string old = testing_support::ReadFileBytes(path + L".old");
    EXPECT_LE(current.size(), kMaxBytes);
    EXPECT_LE(old.size(), kMaxBytes);
    EXPECT_TRUE(WholeRecords(current)) << current;
    EXPECT_TRUE(WholeRecords(old)) << old;
    // The last record written must be in the current file, not in the old one.
    EXPECT_NE(current.find("line 3: start (2024-03-10T10:00) of file 499\r\n"), std::string::npos) << current;
    DeleteFileW(path.c_str());
    DeleteFileW((path + L".old").c_str());
}

TEST(CalendarLog, AReadingOfMoreThanFitsWritesWhatFitsAndCountsTheRest)
{
    const std::wstring path = FreshLog(L"calendar-log-reading.log");
    const DWORD kMaxBytes = 4096;
    CalendarLog log(path, kMaxBytes, 100000);
    std::vector<std::wstring> texts;
    for (int line = 1; line <= 2000; ++line) texts.push_back(Text(0, line));
    // All in one call, unlike the size test: a single reading larger than the whole file must be
    // cut, not spread over several files.
    log.Append(texts);
    const std::string written = testing_support::ReadFileBytes(path);
    EXPECT_LE(written.size(), kMaxBytes);
    EXPECT_TRUE(WholeRecords(written)) << written;
    // The closing line about the rest has no "Calendar.txt line" in it and is not counted. If 40
    // records fitted, it would have to say 1960.
    const size_t records = Count(written, "] Calendar.txt line ");
    EXPECT_GT(records, 0u);
    EXPECT_NE(written.find("] " + std::to_string(2000 - records) +
                           " more records of this reading did not fit in the log\r\n"),
              std::string::npos)
        << written;
    DeleteFileW(path.c_str());
}

TEST(CalendarLog, EachTextIsWrittenOnceUntilTheRememberedTextsAreFull)
{
    const std::wstring path = FreshLog(L"calendar-log-once.log");
    const size_t kRemembered = 50;
    // A file of 1 MiB is far more than these few records need, so the number of remembered texts
    // is the one bound tested.
    CalendarLog log(path, 1 << 20, kRemembered);
    const std::string record = "] Calendar.txt line 1: seen\r\n";
    // Reads the file anew at each call, so it sees what the latest Append wrote.
    const auto times = [&] { return Count(testing_support::ReadFileBytes(path), record); };
    log.Append({L"Calendar.txt line 1: seen"});
    log.Append({L"Calendar.txt line 1: seen"});
    EXPECT_EQ(times(), 1u);
    // Adds 49 other texts, which with the first make exactly 50: full, but nothing forgotten yet.
    for (size_t i = 1; i < kRemembered; ++i) log.Append({Text(int(i), 1)});
    log.Append({L"Calendar.txt line 1: seen"});
    EXPECT_EQ(times(), 1u) << "still remembered";
    // The 51st text goes past the bound, so the first one counts as new when it comes again.
    log.Append({L"Calendar.txt line 2: one text more than it remembers"});
    log.Append({L"Calendar.txt line 1: seen"});
    EXPECT_EQ(times(), 2u) << "forgotten when the remembered texts were full";
    DeleteFileW(path.c_str());
}

} // namespace
