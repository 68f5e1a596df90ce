// A card's folder watch takes reports on its own thread: another's change sets its mark without anyone asking,
// a change the owner claims does not, and a folder the owner claims as new is watched too, what it already
// holds judged as arrivals. A settle waits until every earlier change is judged, or the watch is blind,
// whatever another program does to the folder of its marks.
#include "platform/card/CardWatch.h"

#include "platform/device/DevicePaths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace {

std::wstring TempFolder(const wchar_t* name)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + name + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

void WriteBytes(const std::wstring& path, DWORD bytes)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    const std::string data(bytes, 'x');
    DWORD put = 0;
    EXPECT_TRUE(WriteFile(h, data.data(), bytes, &put, nullptr));
    CloseHandle(h);
}

bool EndsWith(const std::wstring& path, const std::wstring& end)
{
    return path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
}

// Runs one test of this program in a child process with the environment variables given, and returns its exit
// code; a child that has not ended after a minute is ended and fails.
DWORD RunChild(const wchar_t* test, const std::vector<std::pair<const wchar_t*, std::wstring>>& variables)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=" + test;
    // The child writes no report of its own over this program's.
    std::vector<wchar_t> report(32768);
    const bool reported = GetEnvironmentVariableW(L"GTEST_OUTPUT", report.data(), (DWORD)report.size()) != 0;
    SetEnvironmentVariableW(L"GTEST_OUTPUT", nullptr);
    std::vector<std::pair<const wchar_t*, std::vector<wchar_t>>> kept;
    for (const auto& variable : variables) {
        std::vector<wchar_t> value(32768);
        if (!GetEnvironmentVariableW(variable.first, value.data(), (DWORD)value.size())) value.clear();
        kept.emplace_back(variable.first, std::move(value));
        SetEnvironmentVariableW(variable.first, variable.second.empty() ? nullptr : variable.second.c_str());
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const BOOL started = CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    for (const auto& variable : kept)
        SetEnvironmentVariableW(variable.first, variable.second.empty() ? nullptr : variable.second.data());
    if (reported) SetEnvironmentVariableW(L"GTEST_OUTPUT", report.data());
    if (!started) return GetLastError();
    CloseHandle(process.hThread);
    DWORD exitCode = WAIT_TIMEOUT;
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &exitCode);
    else TerminateProcess(process.hProcess, WAIT_TIMEOUT);
    CloseHandle(process.hProcess);
    return exitCode;
}

// Waits up to five seconds for what a report brings.
template <class Done>
bool Within5s(Done done)
{
    for (ULONGLONG until = GetTickCount64() + 5000; GetTickCount64() < until; Sleep(5))
        if (done()) return true;
    return done();
}

} // namespace

TEST(CardWatch, MarksOnlyChangesTheOwnerDoesNotClaim)
{
    struct Case {
        const char* what;
        bool beforeStart;  // the file (and its new folder) made between the watch and Start
        bool inNewFolder;  // in a sub-folder made after the watch was set, claimed as the owner's
        bool claimed;      // the owner claims the file
        bool marked;
    } cases[] = {
        {"another's file", false, false, false, true},
        {"the owner's file", false, false, true, false},
        {"another's file before Start", true, false, false, true},
        {"the owner's file before Start", true, false, true, false},
        {"another's file in the owner's new folder", false, true, false, true},
        {"the owner's file in the owner's new folder", false, true, true, false},
        // The folder's arrival is taken at Start: its file was written before the folder had a watch.
        {"another's file in the owner's new folder before Start", true, true, false, true},
        {"the owner's file in the owner's new folder before Start", true, true, true, false},
    };
    const std::wstring root = TempFolder(L"card watch ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring folder = c.inNewFolder ? root + L"\\Sub" : root, file = folder + L"\\data.bin";
        std::atomic<bool> folderSeen{false}, fileSeen{false};
        {
            CCardWatch watch;
            watch.Watch(root);
            if (c.beforeStart) {
                if (c.inNewFolder) {
                    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
                }
                WriteBytes(file, 3000);
            }
            watch.Start([&](const std::wstring& path, DWORD) {
                if (EndsWith(path, L"\\Sub")) {
                    folderSeen = true;
                    return true;
                }
                if (!EndsWith(path, L"\\data.bin")) return true;
                fileSeen = true;
                return c.claimed;
            });
            if (c.inNewFolder && !c.beforeStart) {
                ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
                ASSERT_TRUE(Within5s([&] { return folderSeen.load(); }));
                // The new folder is watched once its arrival is taken; a moment later, as a user would.
                Sleep(100);
            }
            if (!c.beforeStart) WriteBytes(file, 3000);
            if (c.marked) {
                EXPECT_TRUE(Within5s([&] { return watch.OthersChanged(); }));
            } else {
                EXPECT_TRUE(Within5s([&] { return fileSeen.load(); }));
                Sleep(100);
                EXPECT_FALSE(watch.OthersChanged());
            }
        }  // the watch goes with its reads outstanding
        // The watch's thread closes its folders a moment after it goes: the folder removed before that goes
        // only then, and cannot be made again until it has gone.
        DeleteFileW(file.c_str());
        if (c.inNewFolder) {
            EXPECT_TRUE(Within5s([&] {
                RemoveDirectoryW(folder.c_str());
                return GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES;
            }));
        }
    }
    RemoveDirectoryW(root.c_str());
}

// Once Settle returns, every change made before it is judged, however slowly the owner judges and however
// many changes wait to be reported; its own marks are never handed to the owner.
TEST(CardWatch, SettleReturnsOnceEveryEarlierChangeIsJudged)
{
    struct Case {
        const char* what;
        int files;       // written one after another just before Settle; only the last is another's
        bool claimed;    // the owner claims the last one too
        DWORD judgeMs;   // the owner's time to judge each report
        bool firstHeld;  // the first report is judged once every file is written
    } cases[] = {
        {"another's file, judged slowly", 1, false, 300, false},
        {"another's file after 300 of the owner's", 300, false, 0, false},
        {"the owner's files only, judged slowly", 3, true, 100, false},
        // More reports than a read holds: the read overflows, the watch is blind.
        {"another's file after 2000 of the owner's while the first is judged", 2000, false, 0, true},
    };
    const std::wstring root = TempFolder(L"card watch settle ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::wstring> files;
        for (int i = 0; i < c.files; ++i) files.push_back(root + L"\\file " + std::to_wstring(i) + L".bin");
        std::atomic<bool> foreign{false}, first{true};
        HANDLE written = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        {
            CCardWatch watch;
            watch.Watch(root);
            watch.Start([&](const std::wstring& path, DWORD) {
                if (first.exchange(false) && c.firstHeld) WaitForSingleObject(written, 30000);
                Sleep(c.judgeMs);
                const bool last = EndsWith(path, L"\\file " + std::to_wstring(c.files - 1) + L".bin");
                if (path.compare(0, root.size() + 1, root + L"\\") != 0) foreign = true;
                return !last || c.claimed;
            });
            for (const std::wstring& file : files) WriteBytes(file, 100);
            SetEvent(written);
            watch.Settle();
            EXPECT_EQ(!c.claimed, watch.OthersChanged());
            EXPECT_FALSE(foreign) << "a report from outside the watched folder reached the owner";
        }
        CloseHandle(written);
        for (const std::wstring& file : files) DeleteFileW(file.c_str());
    }
    RemoveDirectoryW(root.c_str());
}

TEST(CardWatch, AFolderThatCannotBeWatchedIsMarked)
{
    CCardWatch watch;
    watch.Watch(L"C:\\no such card folder\\anywhere");
    EXPECT_TRUE(watch.OthersChanged());
}

namespace {

// In the child of CardWatch.ItsThreadEndsBeforeTheProcessTearsDown: marked gone when the process's objects are
// destroyed at its end, and then kept a while for a watch's thread that would still run to see it.
struct Teardown {
    std::atomic<bool> gone{false};
    ~Teardown()
    {
        gone = true;
        if (GetEnvironmentVariableW(L"FV_CHILD_WATCH_FOLDER", nullptr, 0)) Sleep(1000);
    }
} g_teardown;

constexpr UINT kRanIntoTeardown = 3;

} // namespace

// The child: a change is being judged on the watch's thread when the program ends; the claim looks at an object
// destroyed at the process's end, after a while, as the device calls' claims look at the device's paths.
TEST(CardWatchChild, EndsWhileAClaimIsJudged)
{
    wchar_t folder[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"FV_CHILD_WATCH_FOLDER", folder, MAX_PATH)) GTEST_SKIP() << "run by its parent";
    HANDLE judging = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    auto* watch = new CCardWatch;  // kept, as a card's count keeps its watch
    watch->Watch(folder);
    watch->Start([judging](const std::wstring&, DWORD) {
        SetEvent(judging);
        Sleep(300);
        if (g_teardown.gone) TerminateProcess(GetCurrentProcess(), kRanIntoTeardown);
        return true;
    });
    WriteBytes(std::wstring(folder) + L"\\change.bin", 10);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(judging, 30000));
}

TEST(CardWatch, ItsThreadEndsBeforeTheProcessTearsDown)
{
    const std::wstring folder = TempFolder(L"card watch end ");
    EXPECT_EQ(0u, RunChild(L"CardWatchChild.EndsWhileAClaimIsJudged", {{L"FV_CHILD_WATCH_FOLDER", folder}}))
        << "the watch's thread judged a change while the process was torn down";
    DeleteFileW((folder + L"\\change.bin").c_str());
    RemoveDirectoryW(folder.c_str());
}

namespace {

// The folder where this process's watches make their marks (the one the watch names).
std::wstring MarksFolder()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"card watch marks";
}

// Whether a mark file of this process holds a mark's time: after 2000-01-01 00:00:01.
bool AMarkIsSet()
{
    const std::wstring pattern = MarksFolder() + L"\\" + std::to_wstring(GetCurrentProcessId()) + L".*";
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool set = false;
    do {
        const ULONGLONG time = (ULONGLONG)found.ftLastWriteTime.dwHighDateTime << 32 | found.ftLastWriteTime.dwLowDateTime;
        set = set || (time > 125911584000000000 && time < 125911584000000000 + 1000ull * 10000000);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return set;
}

// Files of another program in the folder of the marks, each changed while the watch's thread is held up: more
// reports than one read of that folder holds.
constexpr int kFloodFiles = 2000;

} // namespace

// The child of CardWatch.SettlesWhateverBecomesOfItsMarks, with a temporary folder of its own: another program
// clears the folder of the marks, or puts a file in its place, or changes many files in it at once. A settle
// ends all the same: with every earlier change judged, or with the watch blind (its owner counts again).
TEST(CardWatchChild, SettlesWhateverBecomesOfItsMarks)
{
    if (!GetEnvironmentVariableW(L"FV_CHILD_MARKS", nullptr, 0)) GTEST_SKIP() << "run by its parent";
    struct Case {
        const char* what;
        bool removed;   // the folder of the marks removed after a first watch made its marks there
        bool fileThere; // then a file made in its place
        bool flooded;   // many changes there while the thread is held up by a claim, with the mark among them
        bool blind;
    } cases[] = {
        {"its folder removed", true, false, false, false},
        {"a file in place of its folder", true, true, false, true},
        {"its folder flooded with changes", false, false, true, true},
    };
    const std::wstring root = TempFolder(L"card watch marks child "), marks = MarksFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            CCardWatch first;
            first.Watch(root);
            first.Start([](const std::wstring&, DWORD) { return true; });
            first.Settle();
            ASSERT_FALSE(first.OthersChanged());
        }  // its marks go with its thread
        if (c.removed) {
            ASSERT_TRUE(Within5s([&] { return RemoveDirectoryW(marks.c_str()) != FALSE; }));
        }
        if (c.fileThere) WriteBytes(marks, 1);
        std::vector<HANDLE> flood;
        for (int i = 0; c.flooded && i < kFloodFiles; ++i)
            flood.push_back(CreateFileW((marks + L"\\f" + std::to_wstring(i)).c_str(), FILE_WRITE_ATTRIBUTES, 0,
                                        nullptr, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        CCardWatch watch;
        watch.Watch(root);
        watch.Start([held](const std::wstring& path, DWORD) {
            if (EndsWith(path, L"\\held.bin")) WaitForSingleObject(held, 30000);
            return true;
        });
        watch.Settle();
        if (c.flooded) {
            WriteBytes(root + L"\\held.bin", 1);
            const FILETIME someTime = {0x10000000, 0x01c00000};
            for (HANDLE file : flood) EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &someTime));
        }
        // The settle on a thread of its own: a hang fails here, well before the watch's last resort.
        HANDLE settling = CreateThread(
            nullptr, 0, [](void* watch) -> DWORD { return static_cast<CCardWatch*>(watch)->Settle(), 0; }, &watch, 0,
            nullptr);
        ASSERT_NE(nullptr, settling);
        if (c.flooded) {
            EXPECT_TRUE(Within5s(AMarkIsSet));
            Sleep(100);  // for the system to have taken the mark with the flood
        }
        SetEvent(held);
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(settling, 5000)) << "the settle waited on for a lost mark";
        WaitForSingleObject(settling, INFINITE);
        CloseHandle(settling);
        EXPECT_EQ(c.blind, watch.OthersChanged());
        for (HANDLE file : flood) CloseHandle(file);
        CloseHandle(held);
        DeleteFileW((root + L"\\held.bin").c_str());
        if (c.fileThere) DeleteFileW(marks.c_str());
    }
    RemoveDirectoryW(root.c_str());
    if (!GetEnvironmentVariableW(L"FV_CHILD_KILLED", nullptr, 0)) return;
    // Killed while a watch holds its marks: no destructor runs, the system closes the handles.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    CCardWatch kept;
    kept.Watch(temp);
    kept.Start([](const std::wstring&, DWORD) { return true; });
    kept.Settle();
    EXPECT_FALSE(kept.OthersChanged());
    EXPECT_TRUE(AMarkIsSet());
    TerminateProcess(GetCurrentProcess(), HasFailure() ? 1 : 0);
}

// Nothing is left in the folder of the marks once the child has ended, or was killed.
TEST(CardWatch, SettlesWhateverBecomesOfItsMarks)
{
    for (const wchar_t* killed : {L"", L"1"}) {
        SCOPED_TRACE(*killed ? "killed" : "ended");
        const std::wstring temp = TempFolder(L"card watch temp ");
        EXPECT_EQ(0u, RunChild(L"CardWatchChild.SettlesWhateverBecomesOfItsMarks",
                               {{L"FV_CHILD_MARKS", L"1"}, {L"FV_CHILD_KILLED", killed}, {L"TMP", temp + L"\\"},
                                {L"TEMP", temp + L"\\"}}));
        const std::wstring marks = temp + L"\\card watch marks";
        EXPECT_TRUE(Within5s([&] { return RemoveDirectoryW(marks.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND; }))
            << "something was left in the folder of the marks";
        RemoveDirectoryW(temp.c_str());
    }
}

// A card folder named like a host device ("aux", "con") is watched as any other: its device path alone would
// open the host's device, and the watch would be blind.
TEST(CardWatch, AFolderNamedLikeAHostDeviceIsWatched)
{
    const std::wstring root = L"\\Temp\\card watch names " + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(CeHostPath(root).c_str(), nullptr));
    for (const wchar_t* name : {L"aux", L"con", L"nul"}) {
        SCOPED_TRACE(testing::Message() << std::string(name, name + wcslen(name)));
        const std::wstring folder = root + L"\\" + name, file = folder + L"\\data.bin";
        ASSERT_TRUE(CreateDirectoryW(CeHostPath(folder).c_str(), nullptr));
        std::atomic<bool> fileSeen{false};
        {
            CCardWatch watch;
            watch.Watch(folder);
            watch.Start([&](const std::wstring& path, DWORD) {
                if (EndsWith(path, L"\\data.bin")) fileSeen = true;
                return true;
            });
            WriteBytes(CeHostPath(file), 3000);
            EXPECT_TRUE(Within5s([&] { return fileSeen.load(); })) << "the folder's change was not reported";
            EXPECT_FALSE(watch.OthersChanged()) << "the folder could not be watched";
        }
        DeleteFileW(CeHostPath(file).c_str());
        EXPECT_TRUE(Within5s([&] {
            RemoveDirectoryW(CeHostPath(folder).c_str());
            return GetFileAttributesW(CeHostPath(folder).c_str()) == INVALID_FILE_ATTRIBUTES;
        }));
    }
    RemoveDirectoryW(CeHostPath(root).c_str());
}
