// The calculator's log of refused input: values and lines of its files that were read as something else.
#pragma once

// One record a line, "[YYYY-MM-DD hh:mm:ss] <text>\r\n" in UTF-8, appended to the program's file name with
// ".log" for ".exe" beside the program. A record that cannot be written is dropped; nothing else happens.
void LogInput(const wchar_t* format, ...);

// Tests route the records here instead; a null sink restores the log file.
using InputLogSink = void (*)(const wchar_t* record);
void SetInputLogSink(InputLogSink sink);
// The log file's path (for tests and the documentation of where to look).
const wchar_t* InputLogPath();
