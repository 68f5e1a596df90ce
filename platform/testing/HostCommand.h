// Host programs for tests that check the device's files with outside tools (fsck.fat, mtools, diff):
// Wine starts host executables given by their Z: path.
#pragma once
#include <string>

namespace testing_support {

// Starts a host program (command line beginning with its Z: path) and returns at once; false when it
// could not be started. Nothing tells when it ends: it writes its own status file if one is wanted.
bool StartHostProgram(const std::wstring& commandLine);

// Runs a command line in the host's /bin/sh; returns its exit status (-1 when it could not run) and puts
// what it wrote to standard output and standard error into output.
int RunHostCommand(const std::string& command, std::string* output = nullptr);

// Unix path of the device data folder (DEVICE_HOME) and of the device's root folder.
std::string HostDeviceHome();
std::string HostDeviceRoot();

// The text quoted for the host shell.
std::string ShellQuote(const std::string& text);

} // namespace testing_support
