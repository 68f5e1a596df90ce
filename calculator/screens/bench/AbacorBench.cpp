// Times the calculator program against the paint floor program on the test device: start-up to the first
// whole paint, a key tap to the repainted display, and a full repaint of the main window. A second build of the
// calculator, installed beside the first, when given, is timed in the same rounds, so that two builds are
// compared under the same load.
//   AbacorBench ABACOR_EXE FLOOR_EXE [ROUNDS [OTHER_ABACOR_EXE]]
#include "platform/testing/GuiDriver.h"
#include "platform/testing/TestDevice.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

struct Program {
    const wchar_t* label;
    std::wstring exe;
    const wchar_t* windowClass;
    int displayId, keypadId;
};

struct Figures {
    std::vector<double> startUp, tap, repaint;
};

double Now()
{
    static LARGE_INTEGER frequency;
    if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return double(now.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

BOOL CALLBACK FindUnpainted(HWND child, LPARAM found)
{
    if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}

// The window and every visible child have no part left to paint.
bool AllPainted(HWND window)
{
    if (GetUpdateRect(window, nullptr, FALSE)) return false;
    bool unpainted = false;
    EnumChildWindows(window, FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    return !unpainted;
}

// Milliseconds from starting the program to its main window shown with display and keypad painted; the
// window, or null when it did not come up within 30 seconds.
HWND StartUp(const Program& program, PROCESS_INFORMATION* process, double* ms)
{
    const double start = Now();
    if (!StartProgram(program.exe, L"", process)) return nullptr;
    while (Now() - start < 30000) {
        HWND window = FindWindowW(program.windowClass, nullptr);
        if (window && IsWindowVisible(window) && GetDlgItem(window, program.displayId) &&
            GetDlgItem(window, program.keypadId) && AllPainted(window)) {
            *ms = Now() - start;
            return window;
        }
        Sleep(1);
    }
    return nullptr;
}

void End(const Program& program, PROCESS_INFORMATION* process)
{
    TerminateProcess(process->hProcess, 0);
    WaitForExit(*process, 10000);
    CloseHandle(process->hProcess);
    CloseHandle(process->hThread);
    for (int i = 0; i < 500 && FindWindowW(program.windowClass, nullptr); ++i) Sleep(10);
    Sleep(500);  // the previous instance's teardown in Wine
}

// Taps "2" and "C" of the keypad in turn; each time, the milliseconds until the display shows the result
// and neither the display nor the keypad has anything left to paint.
void Taps(const Program& program, HWND window, int count, std::vector<double>* out)
{
    HWND keypad = GetDlgItem(window, program.keypadId), display = GetDlgItem(window, program.displayId);
    for (int i = 0; i < count; ++i) {
        const bool clear = i % 2 == 1;
        const int column = clear ? 4 : 1, row = clear ? 0 : 2;
        const std::wstring expected = clear ? L"0." : L"2.";
        const double start = Now();
        Tap(keypad, 1 + 48 * column + 22, 1 + 40 * row + 18);
        while (GetUpdateRect(display, nullptr, FALSE) || GetUpdateRect(keypad, nullptr, FALSE) ||
               WindowText(display) != expected) {
            if (Now() - start > 5000) {
                std::fwprintf(stderr, L"%ls: the display did not show %ls\n", program.label, expected.c_str());
                return;
            }
        }
        out->push_back(Now() - start);
    }
}

// The whole window invalidated and painted again at once, from outside, then waited for.
void Repaints(HWND window, int count, std::vector<double>* out)
{
    for (int i = 0; i < count; ++i) {
        const double start = Now();
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        while (!AllPainted(window)) {}
        out->push_back(Now() - start);
    }
}

double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Best(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// The median over the rounds of each round's median ratio: the machine's changes of speed from one round to
// the next, which both programs of a round share, drop out.
double RoundRatio(const std::vector<double>& a, const std::vector<double>& f, int rounds)
{
    if (a.size() != f.size() || a.empty() || a.size() % size_t(rounds)) return 0;
    const size_t n = a.size() / size_t(rounds);
    std::vector<double> ratios;
    for (size_t r = 0; r < size_t(rounds); ++r) {
        const double floor = Median({f.begin() + long(r * n), f.begin() + long((r + 1) * n)});
        if (floor > 0) ratios.push_back(Median({a.begin() + long(r * n), a.begin() + long((r + 1) * n)}) / floor);
    }
    return Median(ratios);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const int rounds = argc >= 4 ? _wtoi(argv[3]) : 5;
    if (argc < 3 || argc > 5 || rounds < 1) {
        std::fwprintf(stderr, L"usage: AbacorBench ABACOR_EXE FLOOR_EXE [ROUNDS [OTHER_ABACOR_EXE]]\n");
        return 2;
    }
    std::vector<Program> programs = {{L"Abacor", argv[1], L"AbacorMain", 1001, 1002},
                                     {L"floor", argv[2], L"PaintFloor", 1, 3}};
    if (argc == 5) programs.push_back({L"other Abacor", argv[4], L"AbacorMain", 1001, 1002});
    std::vector<Figures> figures(programs.size());
    // Rounds of the programs in turn, so a busy machine slows them alike.
    for (int round = 0; round < rounds; ++round) {
        for (size_t p = 0; p < programs.size(); ++p) {
            PROCESS_INFORMATION process = {};
            double ms = 0;
            HWND window = StartUp(programs[p], &process, &ms);
            if (!window) {
                std::fwprintf(stderr, L"%ls did not come up\n", programs[p].label);
                if (process.hProcess) End(programs[p], &process);
                return 1;
            }
            figures[p].startUp.push_back(ms);
            Sleep(1000);  // start-up work after the first paint (timers, sounds) settles
            Taps(programs[p], window, 40, &figures[p].tap);
            Repaints(window, 40, &figures[p].repaint);
            End(programs[p], &process);
        }
    }
    const struct {
        const wchar_t* what;
        std::vector<double> Figures::*values;
    } rows[] = {{L"start-up to first paint", &Figures::startUp},
                {L"key tap to repainted display", &Figures::tap},
                {L"full repaint of the main window", &Figures::repaint}};
    std::wprintf(L"| measure | Abacor median | floor median | ratio | Abacor best | floor best | ratio | "
                 L"round ratio |\n");
    std::wprintf(L"|---|---|---|---|---|---|---|---|\n");
    for (size_t p = 0; p < programs.size(); ++p) {
        if (p == 1) continue;
        for (const auto& row : rows) {
            const std::vector<double>& a = figures[p].*row.values;
            const std::vector<double>& f = figures[1].*row.values;
            std::wprintf(L"| %ls%ls (%u runs) | %.2f ms | %.2f ms | %.2f | %.2f ms | %.2f ms | %.2f | %.2f |\n",
                         row.what, p ? L", other build" : L"", unsigned(a.size()), Median(a), Median(f),
                         Median(f) > 0 ? Median(a) / Median(f) : 0.0, Best(a), Best(f),
                         Best(f) > 0 ? Best(a) / Best(f) : 0.0, RoundRatio(a, f, rounds));
        }
    }
    return 0;
}
