// Runs a python3 script on the host from a test under Wine, for checks against an independent implementation.
#pragma once
#include <string>

namespace host_python {

// The script's standard output (written through a file in the device's "\Temp"); empty when it did not run.
std::string Run(const std::string& script);
// The host path of a device path: DEVICE_HOME/device followed by the path with "/" for "\".
std::string HostPath(const std::string& devicePath);

} // namespace host_python
