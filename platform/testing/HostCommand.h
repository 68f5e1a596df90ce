// Host programs for tests that check the device's files with outside tools (fsck.fat, mtools, diff):
// Wine starts host executables given by their Z: path.
#pragma once
#include <string>

namespace testing_support {

// A host path as Wine names it (drive Z: is the host's root).
std::wstring HostPathInWine(const std::string& path);
// Creates a new empty host file "<stem>-<process id>-<tick>-<n><suffix>" that no other test program has and
// returns its host path (empty when none could be made). Test programs on different devices can have the
// same process id, so a name is claimed by creating it, never taken from the process id alone.
std::string ClaimHostFile(const std::string& stem, const std::string& suffix);

// Starts a host program (command line beginning with its Z: path) and returns at once; false when it
// could not be started. Nothing tells when it ends: it writes its own status file if one is wanted.
bool StartHostProgram(const std::wstring& commandLine);

// Runs a command line (UTF-8) in the host's /bin/sh; returns its exit status (-1 when it could not run) and
// puts what it wrote to standard output and standard error into output.
int RunHostCommand(const std::string& command, std::string* output = nullptr);

// Unix path of the device data folder (DEVICE_HOME) and of the device's root folder.
std::string HostDeviceHome();
std::string HostDeviceRoot();

// The text quoted for the host shell.
std::string ShellQuote(const std::string& text);

} // namespace testing_support
