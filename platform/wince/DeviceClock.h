// The device's local time, which tests can fix.
#pragma once
#include <windows.h>

// The local time; when the environment variable DEVICE_CLOCK names a file holding "YYYY-MM-DD hh:mm[:ss]",
// that time instead (read at every call, so a test may change it while a program runs). A file that holds
// no such time leaves the real clock.
void CeGetLocalTime(SYSTEMTIME* time);
