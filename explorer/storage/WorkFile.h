// Output that replaces its destination only when it is complete: a work file beside the destination.
#pragma once
#include "platform/classlib/CString.h"

#include <windows.h>

// Makes a new, empty file "<prefix>XXXX.tmp" (four hexadecimal digits) of a name nothing else holds in the
// folder, through the device's file calls, so it takes its room on a storage card like any file; its path,
// or empty (last error set: ERROR_DISK_FULL on a full card) when none could be made.
CString CreateFreshFile(const wchar_t* folder, const wchar_t* prefix = L"fvw");
