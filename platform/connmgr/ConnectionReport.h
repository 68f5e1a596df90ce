// The connection manager's error report: on the device the shell alias ":MSREMNET" starts the desktop
// link program, which shows why a connection could not be made. Here the stand-in program
// "msremnet.exe" beside the running program takes its place.
#pragma once
#include <windows.h>

constexpr wchar_t kConnectionReportFile[] = L":MSREMNET";

// Starts the report with the given parameters ("-CMERROR 0x21 -report"), no owner, shown normally;
// FALSE when it cannot be started.
BOOL CeStartConnectionReport(const wchar_t* parameters);
