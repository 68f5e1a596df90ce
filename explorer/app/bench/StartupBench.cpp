// Times Ferrovane from process start to the first complete paint of its main view listing "\Windows" (tree A
// and list A open on the remembered folder, nothing left to paint), against the floor: a program of ours
// that makes the same windows plainly and fills its list 1003 with "\Windows", started the same way in the
// same run. Prints best and median of each, their ratios and the memory after start-up, then the processor
// time each program takes while idle for 30 seconds. Given a second Ferrovane (another build), it is timed in
// the same turns, so that two builds are compared under the same load.
//   StartupBench FERROVANE_EXE FLOOR_EXE [runs [OTHER_FERROVANE_EXE]]   (default 7 runs each, taken in turn)
#include "explorer/core/RegistryHelpers.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceRegistry.h"

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

const wchar_t* const kProfile = L"Software\\Kessrow\\Ferrovane\\Default";
constexpr UINT kExit = 32783;
constexpr UINT kViewId = 0xE900, kListA = 1003;
constexpr DWORD kTimeoutMs = 60000;
constexpr DWORD kIdleMs = 30000;

double Now()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Nothing of the window waits to be painted.
bool Painted(HWND window)
{
    return window && IsWindowVisible(window) && !GetUpdateRect(window, nullptr, FALSE);
}

// The median of program[i] / floor[i].
double RunRatio(const std::vector<double>& program, const std::vector<double>& floor)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < program.size() && i < floor.size(); ++i) ratios.push_back(program[i] / floor[i]);
    return ratios.empty() ? 0 : Median(ratios);
}

double Best(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

struct Sample {
    double ms = -1;
    double workingSetMB = 0;
    double privateMB = 0;
    double idleCpuPercent = -1;  // of one core, over kIdleMs after start-up; measured when asked
};

double CpuMs(HANDLE process)
{
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(process, &created, &ended, &kernel, &user)) return 0;
    auto ms = [](const FILETIME& t) { return (((ULONGLONG)t.dwHighDateTime << 32) | t.dwLowDateTime) / 10000.0; };
    return ms(kernel) + ms(user);
}

// Starts the program, polls until ready() holds, then reads its memory once the start-up has settled and
// closes it with close().
Sample Measure(const std::wstring& exe, const std::function<bool()>& ready, const std::function<void()>& close,
               bool idle = false)
{
    Sample sample;
    PROCESS_INFORMATION process = {};
    const double start = Now();
    if (!StartProgram(exe, L"", &process)) return sample;
    for (DWORD waited = 0; waited < kTimeoutMs; ++waited) {
        if (ready()) {
            sample.ms = Now() - start;
            break;
        }
        Sleep(1);
    }
    Sleep(1000);
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof(memory);
    if (GetProcessMemoryInfo(process.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof(memory))) {
        sample.workingSetMB = memory.WorkingSetSize / 1048576.0;
        sample.privateMB = memory.PrivateUsage / 1048576.0;
    }
    if (idle) {
        const double cpu = CpuMs(process.hProcess), start = Now();
        Sleep(kIdleMs);
        sample.idleCpuPercent = (CpuMs(process.hProcess) - cpu) * 100.0 / (Now() - start);
    }
    close();
    if (WaitForExit(process, kTimeoutMs) == -1) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return sample;
}

const wchar_t* const kFerrovane = L"FerrovaneMainFrame";
const wchar_t* const kFloor = L"FvFloorWindow";

HWND ListA(const wchar_t* frameClass)
{
    HWND frame = FindWindowW(frameClass, nullptr);
    return frame ? GetDlgItem(GetDlgItem(frame, kViewId), kListA) : nullptr;
}

// The frame and its view painted with list A holding the rows of "\Windows" (the floor lists every entry,
// hidden ones too, and fills its list before it shows it: any rows will do there).
bool Ready(const wchar_t* frameClass, int rows)
{
    HWND frame = FindWindowW(frameClass, nullptr);
    HWND list = ListA(frameClass);
    if (!Painted(frame) || !Painted(GetDlgItem(frame, kViewId)) || !Painted(list)) return false;
    const LRESULT count = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    return rows ? count == rows : count > 0;
}

void CloseFerrovane()
{
    PostMessageW(FindWindowW(kFerrovane, nullptr), WM_COMMAND, MAKEWPARAM(kExit, 0), 0);
}

void CloseFloor()
{
    PostMessageW(FindWindowW(kFloor, nullptr), WM_CLOSE, 0, 0);
}

void PrepareProfile()
{
    CeRegDeleteKey(HKEY_LOCAL_MACHINE, L"Software\\Kessrow");
    WriteRegDword(IDNO, kProfile, L"DS2", HKEY_LOCAL_MACHINE);  // no Start-menu question
    WriteRegDword(2, kProfile, L"MainTreeACacheType", HKEY_LOCAL_MACHINE);
    WriteRegString(L"\\Windows", kProfile, L"MainTreeACacheStr1", HKEY_LOCAL_MACHINE);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        fwprintf(stderr, L"usage: StartupBench FERROVANE_EXE FLOOR_EXE [runs [OTHER_FERROVANE_EXE]]\n");
        return 2;
    }
    const int runs = argc > 3 ? _wtoi(argv[3]) : 7;
    const std::wstring ferrovane = InstallProgram(argv[1], L"Ferrovane");
    const std::wstring floor = InstallProgram(argv[2], L"FloorWindow");
    // The other build keeps the program's file name, from which the program takes its name.
    std::wstring other;
    if (argc > 4) {
        other = InstallProgram(argv[4], L"FerrovaneOther");
        const std::wstring renamed = L"\\Program Files\\FerrovaneOther\\Ferrovane.exe";
        if (!other.empty() && MoveFileExW(other.c_str(), renamed.c_str(), MOVEFILE_REPLACE_EXISTING)) other = renamed;
        else other.clear();
    }
    if (ferrovane.empty() || floor.empty() || (argc > 4 && other.empty())) {
        fwprintf(stderr, L"cannot install the programs\n");
        return 1;
    }
    // A first start fills the caches of the runtime and tells how many rows "\Windows" gives.
    PrepareProfile();
    int rows = 0;
    Measure(
        ferrovane,
        [&] {
            HWND list = ListA(kFerrovane);
            if (!list) return false;
            Sleep(3000);
            rows = static_cast<int>(SendMessageW(ListA(kFerrovane), LVM_GETITEMCOUNT, 0, 0));
            return true;
        },
        CloseFerrovane);
    if (rows <= 0) {
        fwprintf(stderr, L"Ferrovane listed nothing\n");
        return 1;
    }
    // A start of a Ferrovane build, on the profile that remembers "\Windows", until it lists it painted.
    auto measureFerrovane = [&](const std::wstring& exe, bool idle) {
        PrepareProfile();
        return Measure(exe, [&] { return Ready(kFerrovane, rows); }, CloseFerrovane, idle);
    };
    std::vector<double> floorMs, programMs, otherMs;
    Sample floorLast, programLast;
    for (int run = 0; run < runs; ++run) {
        floorLast = Measure(floor, [&] { return Ready(kFloor, 0); }, CloseFloor);
        programLast = measureFerrovane(ferrovane, false);
        if (floorLast.ms < 0 || programLast.ms < 0) {
            fwprintf(stderr, L"run %d timed out\n", run + 1);
            return 1;
        }
        floorMs.push_back(floorLast.ms);
        programMs.push_back(programLast.ms);
        wprintf(L"run %d: floor %.1f ms, Ferrovane %.1f ms", run + 1, floorLast.ms, programLast.ms);
        if (!other.empty()) {
            const Sample otherRun = measureFerrovane(other, false);
            if (otherRun.ms < 0) {
                fwprintf(stderr, L"\nrun %d of the other build timed out\n", run + 1);
                return 1;
            }
            otherMs.push_back(otherRun.ms);
            wprintf(L", other build %.1f ms", otherRun.ms);
        }
        wprintf(L"\n");
    }
    // One more start of each, left idle.
    const Sample floorIdle = Measure(floor, [&] { return Ready(kFloor, 0); }, CloseFloor, true);
    const Sample programIdle = measureFerrovane(ferrovane, true);
    const double fm = Median(floorMs), pm = Median(programMs), fb = Best(floorMs), pb = Best(programMs);
    wprintf(L"\n| rows of \\Windows | floor median / best (ms) | Ferrovane median / best (ms) | ratio median / best "
            L"| floor WS / private (MB) | Ferrovane WS / private (MB) | idle CPU floor / Ferrovane (%% of a core) "
            L"|\n|---|---|---|---|---|---|---|\n");
    wprintf(L"| %d | %.1f / %.1f | %.1f / %.1f | %.2f / %.2f | %.1f / %.1f | %.1f / %.1f | %.2f / %.2f |\n", rows, fm,
            fb, pm, pb, pm / fm, pb / fb, floorLast.workingSetMB, floorLast.privateMB, programLast.workingSetMB,
            programLast.privateMB, floorIdle.idleCpuPercent, programIdle.idleCpuPercent);
    // Each run's own ratio drops the machine's changes of speed from one run to the next, which the programs of
    // a run share.
    wprintf(L"\nmedian of the runs' ratios to the floor: Ferrovane %.2f", RunRatio(programMs, floorMs));
    if (!otherMs.empty()) wprintf(L", other build %.2f", RunRatio(otherMs, floorMs));
    wprintf(L"\n");
    if (!otherMs.empty()) {
        const double om = Median(otherMs), ob = Best(otherMs);
        wprintf(L"\nother build median / best: %.1f / %.1f ms, ratio to the floor %.2f / %.2f\n", om, ob, om / fm,
                ob / fb);
    }
    return 0;
}
