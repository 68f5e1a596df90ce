// The system's common controls, initialized when a window first needs one rather than at every start.
#pragma once
#include <windows.h>

// Initializes the common control classes once for the process; later calls do nothing.
void AfxInitCommonControls();
// Before a window of the class is made: initializes the common controls when no class of that name is
// registered for the program (the system's own classes and the program's are left alone). Atoms are skipped.
void AfxPrepareWindowClass(const wchar_t* className);
