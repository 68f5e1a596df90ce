// Output that replaces its destination only when it is complete: a work file beside the destination.
#pragma once
#include "platform/classlib/CString.h"

#include <windows.h>

// Makes a new, empty file "<prefix>????.tmp" of a name nothing else holds in the folder; its path, or empty
// when none could be made.
CString CreateFreshFile(const wchar_t* folder, const wchar_t* prefix = L"fvw");
