// The throw-away device a test runs on: its folders, installed programs, processes and files.
#pragma once
#include <windows.h>
#include <string>

namespace testing_support {

// Wine path of the device data folder (DEVICE_HOME).
std::wstring DeviceDataFolder();
// Wine path of the build folder (FV_BUILD_DIR), where the built programs are.
std::wstring BuildFolder();

// Copies a built program to "\Program Files\<name>\<name>.exe" on the device, with the DLLs beside it;
// returns its device path or an empty string on failure.
std::wstring InstallProgram(const std::wstring& builtExe, const std::wstring& name);

// Starts a program with the device root as its current folder; false on failure.
bool StartProgram(const std::wstring& exe, const std::wstring& arguments, PROCESS_INFORMATION* process);

// Waits for a process to end; returns its exit code, or -1 on timeout.
long WaitForExit(const PROCESS_INFORMATION& process, DWORD timeoutMs);

// The whole content of a file as bytes; empty when it cannot be read. exists tells which.
std::string ReadFileBytes(const std::wstring& path, bool* exists = nullptr);

// Deletes a folder with everything in it, read-only and hidden entries included.
void DeleteTree(const std::wstring& folder);

// Attaches a storage card as the device does: its line joins device.cfg (folder at the root, raw device,
// image file), then its folder appears at the root: empty, or the folder contentFrom (outside the device)
// moved there whole. False when either cannot be written.
bool AttachCard(const std::wstring& folder, const std::wstring& rawDevice, const std::wstring& image,
                const std::wstring& contentFrom = std::wstring());
// Removes a card: its line leaves device.cfg, then its folder and everything in it go. False when the
// card is not in device.cfg.
bool DetachCard(const std::wstring& folder);

} // namespace testing_support
