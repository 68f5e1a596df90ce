// Times the list pane's registry mode on a key of many values and on a key of many subkeys against the
// runtime's own "reg query" of the same key, run in the same process run. Prints medians of five runs.
//   RegistryPaneBench [count ...]   (default 1000 10000)
#include "explorer/core/Cfg.h"
#include "explorer/core/RegistryHelpers.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/tests/ListPaneHost.h"
#include "platform/wince/DeviceRegistry.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Builds test keys under one base key in HKEY_CURRENT_USER, then times two ways of listing each:
// the pane in this process, and a child process whose output is discarded. Each count is measured
// first with values, then with subkeys, and gives one table row per kind. The child's figure
// includes starting and ending the process, so the ratio compares whole operations, not registry
// reads alone.
constexpr int kRuns = 5;
const wchar_t kBase[] = L"Software\\FerrovaneRegBench";

double Now()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    // Milliseconds: at 10,000,000 ticks a second, 25,000 ticks give 2.5. Converting to double
    // before multiplying keeps a large counter from overflowing 64-bit integers.
    return (double)t.QuadPart * 1000.0 / (double)f.QuadPart;
}

double MedianOf(const std::function<void()>& step)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const double start = Now();
        step();
        times.push_back(Now() - start);
    }
    std::sort(times.begin(), times.end());
    // With five sorted times this is index 2: 4, 5, 6, 7 and 30 ms give 6, so one slow first run
    // does not shift the result much.
    return times[times.size() / 2];
}

// A key of `count` DWORD values, or of `count` empty subkeys.
std::wstring MakeKey(int count, bool subkeys)
{
    const std::wstring path = std::wstring(kBase) + (subkeys ? L"\\Keys" : L"\\Values") + std::to_wstring(count);
    // Leftovers of an earlier run with the same count go first.
    CeRegDeleteKey(HKEY_CURRENT_USER, path.c_str());
    HKEY key = nullptr;
    DWORD disposition = 0;
    CeRegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), KEY_ALL_ACCESS, &key, &disposition);
    // A key that could not be created skips the loop; the path is returned all the same.
    for (DWORD i = 0; key && i < (DWORD)count; ++i) {
        wchar_t name[32];
        // Zero padding makes text order match numeric order up to 999999: item000009 sorts before
        // item000010.
        swprintf(name, 32, L"item%06u", i);
        if (subkeys) {
            HKEY sub = nullptr;
            if (RegCreateKeyExW(key, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr) == ERROR_SUCCESS)
                RegCloseKey(sub);
        } else {
            RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof i);
        }
    }
    if (key) RegCloseKey(key);
    return path;
}

// "reg query HKCU\<path>" with its output thrown away, until it ends.
void RegQuery(const std::wstring& path)
{
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(system) + L"\\reg.exe\" query \"HKCU\\" + path + L"\"";
    // The child can write to NUL only if the handle is inheritable and CreateProcessW is told to
    // inherit handles; both are set here.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = start.hStdError = nul;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into its command line, so it gets a writable, terminated copy
    // instead of the string's own buffer.
    std::vector<wchar_t> command(line.begin(), line.end());
    command.push_back(L'\0');
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process)) {
        // Without this wait only the launch would be timed.
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(nul);
}

void Bench(CListPaneHost& host, int count, bool subkeys)
{
    const std::wstring path = MakeKey(count, subkeys);
    const std::wstring devicePath = L"\\" + path;
    CListPanel& pane = host.Pane();
    const double list = MedianOf([&] {
        pane.ShowRegistryKey(HKEY_CURRENT_USER, devicePath.c_str());
        // Paints at once, so drawing the rows counts in the time instead of waiting for a later
        // message.
        UpdateWindow(pane.m_hWnd);
    });
    const int rows = pane.GetItemCount();
    const double query = MedianOf([&] { RegQuery(path); });
    // A ratio below 1 means the pane was faster: 50 ms against 200 ms prints 0.25.
    wprintf(L"%8d %-8ls | %9.1f | %9.1f | %5.2f | %d rows\n", count, subkeys ? L"subkeys" : L"values", list, query,
            query > 0 ? list / query : 0.0, rows);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    SetProfileDefaults();
    CListPaneHost host;
    if (!host.Open()) return 1;
    host.Pane().Show(TRUE);
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(_wtoi(argv[i]));
    if (counts.empty()) counts = {1000, 10000};
    wprintf(L"   count kind     | list ms   | reg query | ratio | rows\n");
    for (int count : counts) {
        Bench(host, count, false);
        Bench(host, count, true);
    }
    CeRegDeleteKey(HKEY_CURRENT_USER, (std::wstring(L"\\") + kBase).c_str());
    return 0;
}
