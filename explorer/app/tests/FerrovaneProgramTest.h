// The real Ferrovane.exe on the test device: a fresh profile that never asks the Start-menu question, the
// program installed, started and waited for, ended the orderly way, or killed when a test stops early.
#pragma once
#include "explorer/core/RegistryHelpers.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceRegistry.h"

#include <commctrl.h>
#include <functional>
#include <gtest/gtest.h>
#include <psapi.h>
#include <string>

class FerrovaneProgramTest : public ::testing::Test {
public:
    static constexpr const wchar_t* kFerrovaneProfile = L"Software\\Kessrow\\Ferrovane\\Default";
    static constexpr const wchar_t* kFerrovaneFrame = L"FerrovaneMainFrame";
    static constexpr UINT kFerrovaneExit = 32783;

protected:
    void SetUp() override
    {
        CeRegDeleteKey(HKEY_LOCAL_MACHINE, L"Software\\Kessrow");
        CreateDirectoryW(L"\\Temp", nullptr);
        // Answered as if "Don't show again" had been ticked.
        WriteRegDword(IDNO, kFerrovaneProfile, L"DS2", HKEY_LOCAL_MACHINE);
        m_exe = testing_support::InstallProgram(testing_support::BuildFolder() + L"\\explorer\\Ferrovane.exe",
                                                L"Ferrovane");
        ASSERT_FALSE(m_exe.empty()) << "Ferrovane.exe is built and installed";
    }

    void TearDown() override
    {
        if (!m_process.hProcess) return;
        TerminateProcess(m_process.hProcess, 1);
        testing_support::WaitForExit(m_process, 10000);
        CloseProcess();
    }

    // The folder that tree A and its list show at the next start, as if the program had been left there. The
    // device's root fills the list on a 240x320 screen, which leaves no free space to tap (ActivateList).
    static void RememberFolder(const wchar_t* folder)
    {
        WriteRegDword(2, kFerrovaneProfile, L"MainTreeACacheType", HKEY_LOCAL_MACHINE);
        WriteRegString(folder, kFerrovaneProfile, L"MainTreeACacheStr1", HKEY_LOCAL_MACHINE);
    }

    // Starts the program and waits for its frame and for the end of its start-up (the remembered folders
    // restored, the shown lists filled), so a test's own steps never race that start-up. The view is made
    // after the frame appears.
    HWND Start()
    {
        if (!testing_support::StartProgram(m_exe, L"", &m_process)) return nullptr;
        m_frame = testing_support::WaitForWindow(kFerrovaneFrame, nullptr, testing_support::kPatientMs);
        if (!m_frame) return nullptr;
        const HWND frame = m_frame;
        const bool started = testing_support::WaitUntil([frame] {
            const HWND view = GetDlgItem(frame, kFerrovaneView);
            return view && GetPropW(view, kFerrovaneStartupEnded) && ShownListsHoldRows(view);
        });
        EXPECT_TRUE(started) << "the start-up ends";
        testing_support::PumpMessagesFor(1000);
        return m_frame;
    }

    // Returns once the program's user-interface thread has handled what came before (a closed dialog's
    // saving included).
    void SyncWithProgram() const
    {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(m_frame, WM_NULL, 0, 0, SMTO_NORMAL, testing_support::kPatientMs, &ignored);
    }

    // Holds the program's user-interface thread while meanwhile runs and for holdMs after, so the changes the
    // watcher reports meanwhile wait in the program's queue and are served together, as on a busy device.
    void HoldProgram(const std::function<void()>& meanwhile, DWORD holdMs) const
    {
        HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, GetWindowThreadProcessId(m_frame, nullptr));
        ASSERT_TRUE(thread != nullptr) << "the program's thread opens: error " << GetLastError();
        ASSERT_NE((DWORD)-1, SuspendThread(thread));
        meanwhile();
        Sleep(holdMs);
        ResumeThread(thread);
        CloseHandle(thread);
    }

    // File > Exit; the program's exit code.
    long Exit() { return ExitBy(WM_COMMAND, MAKEWPARAM(kFerrovaneExit, 0)); }
    // The message posted to the frame (File > Exit, or the device's WM_CLOSE); the program's exit code.
    long ExitBy(UINT message, WPARAM wParam)
    {
        PostMessageW(m_frame, message, wParam, 0);
        long code = testing_support::WaitForExit(m_process, 30000);
        CloseProcess();
        return code;
    }

    // Sends a message whose parameter points at `size` bytes, lent in the program's memory and copied back.
    LRESULT SendWithBuffer(HWND window, UINT message, WPARAM wParam, void* buffer, SIZE_T size) const
    {
        void* remote = VirtualAllocEx(m_process.hProcess, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
        if (!remote) return 0;
        SIZE_T moved = 0;
        WriteProcessMemory(m_process.hProcess, remote, buffer, size, &moved);
        LRESULT result = SendMessageW(window, message, wParam, reinterpret_cast<LPARAM>(remote));
        ReadProcessMemory(m_process.hProcess, remote, buffer, size, &moved);
        VirtualFreeEx(m_process.hProcess, remote, 0, MEM_RELEASE);
        return result;
    }

    // The text of a list row's first column.
    // A tree node's label, read from the program.
    std::wstring NodeText(HWND tree, HTREEITEM node) const
    {
        struct Remote {
            TVITEMW item;
            wchar_t text[MAX_PATH];
        } local = {};
        auto* remote = static_cast<Remote*>(
            VirtualAllocEx(m_process.hProcess, nullptr, sizeof(Remote), MEM_COMMIT, PAGE_READWRITE));
        if (!remote) return std::wstring();
        local.item.mask = TVIF_TEXT;
        local.item.hItem = node;
        local.item.pszText = remote->text;
        local.item.cchTextMax = MAX_PATH;
        WriteProcessMemory(m_process.hProcess, remote, &local, sizeof(local), nullptr);
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote));
        ReadProcessMemory(m_process.hProcess, remote, &local, sizeof(local), nullptr);
        VirtualFreeEx(m_process.hProcess, remote, 0, MEM_RELEASE);
        return local.text;
    }

    // A list row's text in a column, the name's by default.
    std::wstring RowText(HWND list, int row, int column = 0) const
    {
        struct Remote {
            LVITEMW item;
            wchar_t text[MAX_PATH];
        } local = {};
        auto* remote = static_cast<Remote*>(
            VirtualAllocEx(m_process.hProcess, nullptr, sizeof(Remote), MEM_COMMIT, PAGE_READWRITE));
        if (!remote) return std::wstring();
        local.item.iSubItem = column;
        local.item.pszText = remote->text;
        local.item.cchTextMax = MAX_PATH;
        WriteProcessMemory(m_process.hProcess, remote, &local, sizeof(local), nullptr);
        SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(remote));
        ReadProcessMemory(m_process.hProcess, remote, &local, sizeof(local), nullptr);
        VirtualFreeEx(m_process.hProcess, remote, 0, MEM_RELEASE);
        return local.text;
    }

    // The bounds of a list row in the list's client area.
    RECT RowBounds(HWND list, int row) const
    {
        RECT rect = {LVIR_BOUNDS, 0, 0, 0};
        return SendWithBuffer(list, LVM_GETITEMRECT, row, &rect, sizeof(rect)) ? rect : RECT{};
    }

    // A tap on the list's free space below its rows makes it the active pane, the one Go and the menu and
    // toolbar commands act on. Its rows are checked first: a tap on a row opens that row as the stylus is
    // lifted, which on a loaded machine is handled after a test's next steps and rewrites the address bar.
    ::testing::AssertionResult ActivateList(HWND list) const
    {
        RECT area = {};
        GetClientRect(list, &area);
        const POINT at = {area.right / 2, area.bottom - 4};
        LVHITTESTINFO hit = {};
        hit.pt = at;
        const LRESULT row = SendWithBuffer(list, LVM_HITTEST, 0, &hit, sizeof(hit));
        if (row >= 0)
            return ::testing::AssertionFailure() << "the list has no free space below its rows to tap: row " << row
                                                 << " is there (" << ListedRows(list) << ")";
        testing_support::StylusTap(list, at.x, at.y);
        // The pane is active once the list holds the program's focus; a loaded machine takes a while.
        if (!testing_support::WaitUntil([&] { return ProgramFocus() == list; }))
            return ::testing::AssertionFailure() << "the tap gave the list no focus";
        return ::testing::AssertionSuccess();
    }

    // The list made the active pane, then the folder typed into the address bar and opened there with Go.
    ::testing::AssertionResult OpenInList(HWND list, const std::wstring& folder, LRESULT rows) const
    {
        ::testing::AssertionResult active = ActivateList(list);
        if (!active) return active;
        const HWND bar = GetDlgItem(GetDlgItem(m_frame, kFerrovaneView), kFerrovaneAddressBar);
        SendMessageW(GetDlgItem(bar, kFerrovaneAddressField), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
        PostMessageW(GetDlgItem(bar, kFerrovaneGo), BM_CLICK, 0, 0);
        if (testing_support::WaitUntil([&] { return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == rows; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "Go on " << testing::PrintToString(folder) << " lists " << rows
                                             << " rows, not " << ListedRows(list);
    }

    // The list's rows for a failure's message: their count and names.
    std::string ListedRows(HWND list) const
    {
        const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        std::wstring names;
        for (int row = 0; row < count && row < 12; ++row) names += (row ? L", " : L"") + RowText(list, row);
        return std::to_string(count) + ": " + testing::PrintToString(names);
    }

    // The window that holds the program's keyboard focus.
    HWND ProgramFocus() const
    {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        return GetGUIThreadInfo(GetWindowThreadProcessId(m_frame, nullptr), &info) ? info.hwndFocus : nullptr;
    }

    // The program's visible message box (one of the explorer's own boxes), waited for up to timeoutMs; null
    // when none shows.
    HWND WaitForMessageBox(DWORD timeoutMs) const
    {
        struct Search {
            DWORD process;
            HWND found;
        } search = {m_process.dwProcessId, nullptr};
        const auto find = [](HWND window, LPARAM param) -> BOOL {
            auto* wanted = reinterpret_cast<Search*>(param);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            wchar_t name[16] = {};
            GetClassNameW(window, name, 16);
            if (process != wanted->process || wcscmp(name, L"#32770") || !IsWindowVisible(window) ||
                !GetDlgItem(window, kFerrovaneBoxText))
                return TRUE;
            wanted->found = window;
            return FALSE;
        };
        testing_support::WaitUntil(
            [&] {
                EnumWindows(find, reinterpret_cast<LPARAM>(&search));
                return search.found != nullptr;
            },
            timeoutMs);
        return search.found;
    }

    // The texts of a box's controls, each followed by "|".
    static std::wstring BoxText(HWND box)
    {
        std::wstring texts;
        EnumChildWindows(
            box,
            [](HWND child, LPARAM param) {
                *reinterpret_cast<std::wstring*>(param) += testing_support::WindowText(child) + L"|";
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&texts));
        return texts;
    }

    // Whether the running program has loaded the library (a file name such as L"shell32.dll").
    bool HasLoaded(const wchar_t* library) const
    {
        HMODULE modules[512];
        DWORD bytes = 0;
        EXPECT_TRUE(EnumProcessModules(m_process.hProcess, modules, sizeof(modules), &bytes));
        for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < 512; ++i) {
            wchar_t name[MAX_PATH];
            if (GetModuleBaseNameW(m_process.hProcess, modules[i], name, MAX_PATH) && !_wcsicmp(name, library))
                return true;
        }
        return false;
    }

    std::wstring m_exe;
    PROCESS_INFORMATION m_process = {};
    HWND m_frame = nullptr;

private:
    static constexpr UINT kFerrovaneView = 0xE900, kFerrovaneListA = 1003, kFerrovaneListB = 1004;
    static constexpr UINT kFerrovaneAddressBar = 1007, kFerrovaneAddressField = 6001, kFerrovaneGo = 6002;
    static constexpr UINT kFerrovaneBoxText = 1020;
    static constexpr const wchar_t* kFerrovaneStartupEnded = L"FerrovaneStartupEnded";

    // The panes are made and each shown list holds rows (a folder lists at least "..", the root its folders).
    static bool ShownListsHoldRows(HWND view)
    {
        bool made = false;
        for (UINT id : {kFerrovaneListA, kFerrovaneListB}) {
            const HWND list = GetDlgItem(view, id);
            if (!list) continue;
            made = true;
            if (IsWindowVisible(list) && SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 0) return false;
        }
        return made;
    }

    void CloseProcess()
    {
        CloseHandle(m_process.hProcess);
        CloseHandle(m_process.hThread);
        m_process = {};
    }
};
