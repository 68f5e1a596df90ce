// The real Ferrovane.exe on the test device: a fresh profile that never asks the Start-menu question, the
// program installed, started and waited for, ended the orderly way, or killed when a test stops early.
#pragma once
#include "explorer/core/RegistryHelpers.h"
#include "platform/testing/GuiDriver.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceRegistry.h"

#include <commctrl.h>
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

    // File > Exit; the program's exit code.
    long Exit()
    {
        PostMessageW(m_frame, WM_COMMAND, MAKEWPARAM(kFerrovaneExit, 0), 0);
        long code = testing_support::WaitForExit(m_process, 30000);
        CloseProcess();
        return code;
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
