// Log writer: one program-wide lock from the time stamp to the closing of the file.
#include "explorer/core/AppLog.h"

#include "explorer/core/CfgAccess.h"
#include "explorer/core/CriticalBoxRelay.h"
#include "explorer/core/ExecutablePath.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/Settings.h"
#include "explorer/resources/ExplorerIds.h"
#include "platform/wince/DeviceFileData.h"
#include "platform/wince/DeviceIo.h"

#include <mutex>
#include <vector>

namespace {

// Formats log records and appends them to a file that is opened and closed again for each record.
// The level wrappers check their switch, then WriteLogRecord has AppendRecord do the writing and,
// for the three gravest levels, hands the text to the box relay. InitAppLog should run once the
// profile is chosen, since its settings come from that profile's key; records sent before
// OpenAppLog are dropped. g_strLogFilePath and the path inside g_pAppLog are separate copies, so a
// new path counts for records only after OpenAppLog has taken it over.
constexpr int kMessageChars = 2048;

// Guards the open state, both paths and the message buffer. It is not recursive: code holding it
// must not call a Log function, IsAppLogOpen or GetLogFilePath, which lock it themselves.
std::mutex g_logLock;
CAppLog* g_pAppLog = nullptr;
bool g_bLogOpen = false;
CString g_strLogFilePath;
wchar_t g_messageBuffer[kMessageChars];

void DefaultCriticalBox(const CString& text)
{
    CString title, subtitle;
    FormatResourceString(title, IDS_LOG_CRITICAL_TITLE);
    FormatResourceString(subtitle, IDS_LOG_CRITICAL_SUBTITLE);
    MsgBoxError(text, title, subtitle, 0);
}

CriticalLogBoxFn g_criticalBox = DefaultCriticalBox;

const wchar_t* LevelTag(DWORD level)
{
    switch (level) {
    case eLogEmerg: return L"emrg";
    case eLogAlert: return L"alrt";
    case eLogCrit: return L"crit";
    case eLogErr: return L"err!";
    case eLogWarn: return L"warn";
    case eLogNotice: return L"note";
    case eLogInfo: return L"info";
    case eLogDebug: return L"dbug";
    default: return L"????";
    }
}

// Writes the record under the lock; returns whether it was written, with the message text.
bool AppendRecord(DWORD level, const wchar_t* format, va_list args, CString& message)
{
    std::lock_guard<std::mutex> guard(g_logLock);
    if (!g_bLogOpen || !g_pAppLog) return false;
    SYSTEMTIME now;
    GetLocalTime(&now);
    int n = _vsnwprintf(g_messageBuffer, kMessageChars - 1, format ? format : L"", args);
    // _vsnwprintf returns a negative count when the text does not fit and adds no terminator when
    // it fills all 2,047 places. Both cases end with n = 2047, the buffer's last index, so a
    // message of 3,000 characters is cut to 2,047 and still ends in a null.
    if (n < 0 || n >= kMessageChars - 1) n = kMessageChars - 1;
    g_messageBuffer[n] = L'\0';
    // Copied out under the lock, because another thread may overwrite the shared buffer as soon as
    // the lock is released.
    message = CString(g_messageBuffer, n);

    CString line;
    line.Format(L"[%s @ %4d-%02d-%02d %02d:%02d:%02d]: %s\r\n", LevelTag(level), now.wYear, now.wMonth, now.wDay,
                now.wHour, now.wMinute, now.wSecond, g_messageBuffer);
    // Length -1 makes the count include the terminator, which the write below leaves out. The
    // record "Finished." has 30 characters of prefix, 9 of text and 2 of line end: bytes is 42 and
    // 41 are written.
    int bytes = WideCharToMultiByte(CP_ACP, 0, line, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return false;
    std::vector<char> block;
    try {
        block.resize(bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    WideCharToMultiByte(CP_ACP, 0, line, -1, block.data(), bytes, nullptr, nullptr);

    // The log folder may lie on a storage card, whose room applies.
    HANDLE file = CeCreateFile(g_pAppLog->GetPath(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER zero = {}, end = {};
    // end receives the file's length before this record, the point a failed write is cut back to.
    SetFilePointerEx(file, zero, &end, FILE_END);
    DWORD written = 0;
    BOOL ok = CeWriteFile(file, block.data(), (DWORD)(bytes - 1), &written, nullptr);
    // A line is there whole or not at all: what a full card let through is cut off again.
    if (!ok && written > 0 && SetFilePointerEx(file, end, nullptr, FILE_BEGIN)) SetEndOfFile(file);
    FlushFileBuffers(file);
    CeCloseHandle(file);
    return ok != FALSE;
}

void LogIf(DWORD enabled, DWORD level, const wchar_t* format, va_list args)
{
    if (enabled) WriteLogRecord(level, format, args);
}

} // namespace

void WriteLogRecord(DWORD level, const wchar_t* format, va_list args)
{
    CString message;
    // A record that was not written, because the log is closed or the file failed, shows no box
    // either.
    bool written = AppendRecord(level, format, args, message);
    // After the lock, and on the user-interface thread: a worker is never held in a modal box.
    if (written && (level == eLogEmerg || level == eLogAlert || level == eLogCrit) && g_criticalBox)
        RelayCriticalBox(g_criticalBox, message);
}

// The switch is tested before any formatting, so a level that is off costs little. WriteLogRecord
// tests no switch: a direct caller gets its record whatever the settings say.
#define FV_LOG_WRAPPER(function, switchField, level) \
    void function(const wchar_t* format, ...)        \
    {                                                \
        va_list args;                                \
        va_start(args, format);                      \
        LogIf(GetGlobalSettings().switchField, level, format, args); \
        va_end(args);                                \
    }

FV_LOG_WRAPPER(LogCritical, m_bLogCrit, eLogCrit)
FV_LOG_WRAPPER(LogError, m_bLogErr, eLogErr)
FV_LOG_WRAPPER(LogWarn, m_bLogWarn, eLogWarn)
FV_LOG_WRAPPER(LogNotice, m_bLogNotice, eLogNotice)
FV_LOG_WRAPPER(LogDebug, m_bLogDebug, eLogDebug)
FV_LOG_WRAPPER(LogTrace, m_bLogInfo, eLogDebug)

#undef FV_LOG_WRAPPER

CMethodTrace::CMethodTrace(const wchar_t* method, const wchar_t* argumentsFormat, ...) : m_method(method)
{
    // LogTrace tests the same switch; testing it here as well saves formatting the arguments when
    // traces are off.
    if (!GetGlobalSettings().m_bLogInfo) return;
    CString arguments;
    if (argumentsFormat) {
        va_list args;
        va_start(args, argumentsFormat);
        arguments.FormatV(argumentsFormat, args);
        va_end(args);
    }
    // The finished arguments go in through "%s", so a percent sign in them is not read as a format
    // again.
    LogTrace(L"%s(%s)...", method, (const wchar_t*)arguments);
}

// Reads the pointer kept by the constructor, so the method name must outlive the object, as a
// string literal does.
CMethodTrace::~CMethodTrace()
{
    LogTrace(L"%s()", m_method);
}

void SetCriticalLogBox(CriticalLogBoxFn box)
{
    g_criticalBox = box ? box : DefaultCriticalBox;
}

// "\Temp\a.exe" gives "\Temp", while "\a.exe" has its last backslash at 0 and gives an empty
// folder, which LogPathInFolder turns back into a path from the root.
CString GetFolderOfFile(const wchar_t* path)
{
    CString text = path;
    int last = text.ReverseFind(L'\\');
    return last < 0 ? CString(L"\\") : text.Left(last);
}

CString GetAppFolder()
{
    return GetFolderOfFile(GetExecutablePath());
}

void ReadLogSettings()
{
    GlobalSettings& g = GetGlobalSettings();
    CfgReadString(g.m_strAppLogFolder, L"AppLog_Folder", GetAppFolder());
    CfgReadDword(g.m_bAppLogTruncate, L"AppLog_TruncateLog", 0);
    CfgReadDword(g.m_bLogEmerg, L"AppLog_LogEmerg", 0);
    CfgReadDword(g.m_bLogAlert, L"AppLog_LogAlert", 0);
    CfgReadDword(g.m_bLogCrit, L"AppLog_LogCrit", 0);
    CfgReadDword(g.m_bLogErr, L"AppLog_LogErr", 0);
    CfgReadDword(g.m_bLogWarn, L"AppLog_LogWarn", 0);
    CfgReadDword(g.m_bLogNotice, L"AppLog_LogNotice", 0);
    CfgReadDword(g.m_bLogInfo, L"AppLog_LogInfo", 0);
    CfgReadDword(g.m_bLogDebug, L"AppLog_LogDebug", 0);
}

namespace {
CString LogPathInFolder(const CString& folder)
{
    CString path;
    // "\\x" is a network path under Wine, while the device reads it as "\x": never double the backslash.
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == L'\\')
        path.Format(L"%s%s", (const wchar_t*)folder, kLogFileName);
    else
        path.Format(L"%s\\%s", (const wchar_t*)folder, kLogFileName);
    return path;
}
} // namespace

// The order matters: the folder setting must be read before the path is built, and the path set
// before truncation, which empties the file named by g_strLogFilePath.
void InitAppLog()
{
    StartCriticalBoxRelay();
    ReadLogSettings();
    SetLogFilePath(LogPathInFolder(GetGlobalSettings().m_strAppLogFolder));
    if (GetGlobalSettings().m_bAppLogTruncate) TruncateAppLog();
    OpenAppLog(GetLogFilePath());
}

void TruncateAppLog()
{
    // CREATE_ALWAYS empties an existing file or creates a new one. A failure is ignored, and
    // logging then goes on with whatever the file holds.
    HANDLE file = CeCreateFile(GetLogFilePath(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CeCloseHandle(file);
}

void ResetAppLogPath()
{
    SetLogFilePath(LogPathInFolder(GetGlobalSettings().m_strAppLogFolder));
    OpenAppLog(GetLogFilePath());
}

void OpenAppLog(const wchar_t* path)
{
    std::lock_guard<std::mutex> guard(g_logLock);
    if (!g_pAppLog)
        g_pAppLog = new CAppLog(path);
    else
        g_pAppLog->SetPath(path);
    g_bLogOpen = true;
}

void CloseAppLog()
{
    if (!IsAppLogOpen()) return;
    // Written while the log is still open and before the lock is taken, since AppendRecord takes
    // the same lock.
    LogNotice(L"Finished.");
    std::lock_guard<std::mutex> guard(g_logLock);
    delete g_pAppLog;
    g_pAppLog = nullptr;
    g_bLogOpen = false;
    StopCriticalBoxRelay();
}

BOOL IsAppLogOpen()
{
    std::lock_guard<std::mutex> guard(g_logLock);
    return g_bLogOpen;
}

// Returns a copy, so callers can use the path after the lock is released, even while another
// thread sets a new one.
CString GetLogFilePath()
{
    std::lock_guard<std::mutex> guard(g_logLock);
    return g_strLogFilePath;
}

void SetLogFilePath(const wchar_t* path)
{
    std::lock_guard<std::mutex> guard(g_logLock);
    g_strLogFilePath = path;
}
