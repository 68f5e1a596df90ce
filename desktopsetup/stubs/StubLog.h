// The record a stand-in program keeps of how it was started: lines of UTF-8 text in a log file beside it.
#pragma once
#include <string>

// Appends one line to <the program's folder>\<logName>; false when it cannot be written.
bool AppendStubLog(const wchar_t* logName, const std::wstring& line);
