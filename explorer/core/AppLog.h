// The explorer's log: printf-style records appended to "ferrovane.log", each level switched on its own.
//
// Record line: "[<tag> @ YYYY-MM-DD hh:mm:ss]: <message>\r\n" in the ANSI code page, one whole record per
// lock. Tags by level bit: 1 "emrg", 2 "alrt", 4 "crit", 8 "err!", 16 "warn", 32 "note", 64 "info",
// 128 "dbug", other "????".
#pragma once
#include "platform/classlib/CString.h"

#include <cstdarg>

enum LogLevel : DWORD {
    eLogEmerg = 1,
    eLogAlert = 2,
    eLogCrit = 4,
    eLogErr = 8,
    eLogWarn = 16,
    eLogNotice = 32,
    eLogInfo = 64,
    eLogDebug = 128,
};

// The one log object; exists while the log is open.
class CAppLog {
public:
    explicit CAppLog(const wchar_t* path) : m_strPath(path) {}
    void SetPath(const wchar_t* path) { m_strPath = path; }
    const CString& GetPath() const { return m_strPath; }

private:
    CString m_strPath;
};

void LogCritical(const wchar_t* format, ...);
void LogError(const wchar_t* format, ...);
void LogWarn(const wchar_t* format, ...);
void LogNotice(const wchar_t* format, ...);
void LogDebug(const wchar_t* format, ...);
// Method entry and exit traces: tag "dbug", switched by AppLog_LogInfo.
void LogTrace(const wchar_t* format, ...);

void WriteLogRecord(DWORD level, const wchar_t* format, va_list args);

// Method traces: "<method>(<arguments>)..." when constructed, "<method>()" when it goes out of scope.
class CMethodTrace {
public:
    explicit CMethodTrace(const wchar_t* method, const wchar_t* argumentsFormat = nullptr, ...);
    ~CMethodTrace();
    CMethodTrace(const CMethodTrace&) = delete;
    CMethodTrace& operator=(const CMethodTrace&) = delete;

private:
    const wchar_t* m_method;
};

void InitAppLog();
void ReadLogSettings();
void TruncateAppLog();
void ResetAppLogPath();
void OpenAppLog(const wchar_t* path);
void CloseAppLog();
BOOL IsAppLogOpen();
CString GetLogFilePath();
// Sets the log file path (start-up first sets the bare file name).
void SetLogFilePath(const wchar_t* path);
// The executable's folder: its path up to the last backslash ("\" when there is none).
CString GetAppFolder();
// A file path up to, not including, its last backslash ("\" when there is none).
CString GetFolderOfFile(const wchar_t* path);

// The box a critical record shows; replaceable so tests can observe it without blocking.
using CriticalLogBoxFn = void (*)(const CString& text);
void SetCriticalLogBox(CriticalLogBoxFn box);

constexpr const wchar_t* kLogFileName = L"ferrovane.log";
