// Host programs for tests that check the device's files with outside tools (fsck.fat, mtools, diff):
// Wine starts host executables given by their Z: path.
#pragma once
#include <string>

namespace testing_support {

// Runs a command line in the host's /bin/sh; returns its exit status (-1 when it could not run) and puts
// what it wrote to standard output and standard error into output.
int RunHostCommand(const std::string& command, std::string* output = nullptr);

// Unix path of the device data folder (DEVICE_HOME) and of the device's root folder.
std::string HostDeviceHome();
std::string HostDeviceRoot();

// The text quoted for the host shell.
std::string ShellQuote(const std::string& text);

} // namespace testing_support
