/*
 * Prepares the device state the item tests depend on and reads back which calendar programs were
 * started. Calendar lines and the clock time go to disk through one byte writer, and the clock
 * file's path is published in an environment variable. Start checks work from a byte offset into a
 * shared log: ClearStarts moves the offset to the log's present end, and Starts polls for calendar
 * lines after it. A test therefore calls ClearStarts before the action whose starts it wants to
 * see.
 */
#include "ItemFixture.h"

#include "platform/testing/GuiDriver.h"
#include "platform/testing/TestDevice.h"

#include <windows.h>

namespace item_fixture {

namespace {

// Replaces the whole file, since CREATE_ALWAYS drops earlier content. Bytes go out unchanged, with
// no line-end translation.
void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

bool CopyItemFiles()
{
    const std::wstring build = testing_support::BuildFolder();
    CreateDirectoryW(L"\\Windows\\Gkx", nullptr);
    CreateDirectoryW(L"\\Windows\\Gkx\\DsImages", nullptr);
    const std::wstring files[][2] = {{build + L"\\todayitem\\Daystrip.dll", L"\\Windows\\Daystrip.dll"},
                                     {build + L"\\todayitem\\imgdecmp.dll", L"\\Windows\\imgdecmp.dll"},
                                     {build + L"\\platform\\pim\\pimstore.dll", L"\\Windows\\pimstore.dll"},
                                     {build + L"\\platform\\today\\TodayHost.exe", L"\\Windows\\TodayHost.exe"}};
    bool ok = true;
    // The &= does not short-circuit, so every file is attempted even after one fails; FALSE lets a
    // copy replace an older file.
    for (const auto& f : files) ok &= CopyFileW(f[0].c_str(), f[1].c_str(), FALSE) != 0;
    const wchar_t* pictures[] = {L"QVGABack.png", L"VGABack.png", L"QVGAIconcal.png", L"VGAIcon.png",
                                 L"QVGACalIcon.png", L"VGACalIconcal.png", L"QVGABtn.png", L"VGABtn.png",
                                 L"QVGADigits.bmp", L"VGADigits.bmp", L"DsSwitch.png", L"DsSwitch_vga.png"};
    for (const wchar_t* p : pictures)
        ok &= CopyFileW((build + L"\\todayitem\\DsImages\\" + p).c_str(),
                        (std::wstring(L"\\Windows\\Gkx\\DsImages\\") + p).c_str(), FALSE) != 0;
    return ok;
}

} // namespace

void WriteCalendar(const std::string& lines) { WriteBytes(L"\\Windows\\Calendar.txt", lines); }

void SetClock(const std::string& localTime)
{
    CreateDirectoryW(L"\\Temp", nullptr);
    WriteBytes(kClockFile, localTime);
    // The variable holds the file's path, not the time, and programs started from here on inherit
    // it.
    SetEnvironmentVariableW(L"DEVICE_CLOCK", kClockFile);
}

// The function-local static also keeps a failed result, so later calls return false without
// copying again.
bool InstallItemFiles()
{
    // Once per test program: the libraries stay loaded once a test used them.
    static const bool installed = CopyItemFiles();
    return installed;
}

// Other test programs start stand-ins on the same device at the same time: the log is shared, so only
// the calendar program's lines written since the last ClearStarts count, and nothing is deleted.
static size_t g_startsSeen = 0;

static std::string CalendarStartsSince(size_t offset)
{
    const std::string log = testing_support::ReadFileBytes(L"\\Temp\\started-programs.log");
    std::string lines;
    // A log emptied by another program since then is read from its start.
    for (size_t at = offset <= log.size() ? offset : 0; at < log.size();) {
        size_t end = log.find('\n', at);
        // A last line without a newline runs to the end of the log.
        end = end == std::string::npos ? log.size() : end + 1;
        // 13 is the length of "poutlook.exe" plus its tab.
        if (log.compare(at, 13, "poutlook.exe\t") == 0) lines += log.substr(at, end - at);
        at = end;
    }
    return lines;
}

// Leaves the offset alone, so a second call returns the same lines again. An expected empty result
// costs the full 20 rounds of 250 ms.
std::string Starts()
{
    std::string lines;
    for (int waited = 0; waited < 5000 && lines.empty(); waited += 250) {
        testing_support::PumpMessagesFor(250);
        lines = CalendarStartsSince(g_startsSeen);
    }
    return lines;
}

void ClearStarts() { g_startsSeen = testing_support::ReadFileBytes(L"\\Temp\\started-programs.log").size(); }

std::string Line(const std::string& start, const std::string& end, bool allDay, const std::string& subject,
                 const std::string& location, const std::string& recurrence)
{
    std::string line = start + "\t" + end + "\t" + (allDay ? "1" : "0") + "\t" + subject + "\t" + location;
    // Without a recurrence its tab is left out too, giving five fields instead of six.
    if (!recurrence.empty()) line += "\t" + recurrence;
    return line + "\n";
}

} // namespace item_fixture
