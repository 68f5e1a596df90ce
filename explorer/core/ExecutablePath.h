// The running executable's device path.
#pragma once
#include "platform/classlib/CString.h"

// Full path of the executable (at most 260 characters), without a drive letter on the device.
CString GetExecutablePath();
