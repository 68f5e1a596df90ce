// Wine reports every file with the archive bit and cannot clear it, so cleared archive bits are kept in a
// table of the device data folder ("archive.tbl": path and the write time at clearing); a file written
// since then has its archive bit back, as on the device.
#include "platform/wince/DeviceFiles.h"

#include "platform/device/DeviceConfig.h"
#include "platform/wince/DeviceFileData.h"
#include "platform/wince/DeviceFind.h"
#include "platform/wince/DevicePaths.h"

#include <cwchar>
#include <map>
#include <mutex>
#include <string>

namespace {

constexpr DWORD kCaseRenameAttempts = 100;

BOOL RefuseLink()
{
    SetLastError(ERROR_DEVICE_LINK);
    return FALSE;
}

constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                            FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL;

std::wstring Key(const std::wstring& path)
{
    std::wstring key = CeToDevicePath(path);
    if (key.empty() || key[0] != L'\\') key = L"\\" + key;
    CharUpperBuffW(&key[0], (DWORD)key.size());
    return key;
}

DWORD RomAttributes(const std::wstring& key)
{
    for (const device::RomFileConfig& rom : device::GetDeviceConfig().romFiles)
        if (Key(rom.path) == key) return (DWORD)rom.attributes;
    return 0;
}

std::wstring TablePath()
{
    std::wstring data = device::GetDeviceConfig().dataFolder;
    return data.empty() ? data : data + L"\\archive.tbl";
}

// The table lives beside device.cfg; several programs share it, one at a time.
class ArchiveTable {
public:
    ArchiveTable() : mutex_(CreateMutexW(nullptr, FALSE, L"DeviceArchiveTable")), path_(TablePath())
    {
        WaitForSingleObject(mutex_, 5000);
        Read();
    }
    ~ArchiveTable()
    {
        ReleaseMutex(mutex_);
        CloseHandle(mutex_);
    }
    std::map<std::wstring, ULONGLONG>& Entries() { return entries_; }
    void Write()
    {
        if (path_.empty()) return;
        std::string text;
        for (const auto& entry : entries_) {
            std::wstring line = entry.first + L"|" + std::to_wstring(entry.second) + L"\n";
            int n = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), (int)line.size(), nullptr, 0, nullptr, nullptr);
            std::string bytes(n, '\0');
            WideCharToMultiByte(CP_UTF8, 0, line.c_str(), (int)line.size(), &bytes[0], n, nullptr, nullptr);
            text += bytes;
        }
        HANDLE h = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return;
        DWORD written = 0;
        WriteFile(h, text.data(), (DWORD)text.size(), &written, nullptr);
        CloseHandle(h);
    }

private:
    void Read()
    {
        if (path_.empty()) return;
        HANDLE h = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return;
        std::string bytes;
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
        CloseHandle(h);
        int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), (int)bytes.size(), nullptr, 0);
        std::wstring text(n, L'\0');
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), (int)bytes.size(), &text[0], n);
        size_t pos = 0;
        while (pos < text.size()) {
            size_t eol = text.find(L'\n', pos);
            if (eol == std::wstring::npos) eol = text.size();
            std::wstring line = text.substr(pos, eol - pos);
            pos = eol + 1;
            size_t bar = line.rfind(L'|');
            if (bar == std::wstring::npos) continue;
            entries_[line.substr(0, bar)] = wcstoull(line.c_str() + bar + 1, nullptr, 10);
        }
    }

    HANDLE mutex_;
    std::wstring path_;
    std::map<std::wstring, ULONGLONG> entries_;
};

ULONGLONG WriteTime(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(CeHostPath(path).c_str(), GetFileExInfoStandard, &data)) return 0;
    return ((ULONGLONG)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// Every program that writes the table counts a generation up in memory the device's programs share, so a
// reader knows without touching the disk whether its copy is still the table.
volatile LONG* SharedGeneration()
{
    static volatile LONG* generation = [] {
        static LONG local = 0;
        HANDLE mapping =
            CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG), L"DeviceArchiveTableGeneration");
        void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(LONG)) : nullptr;
        return view ? static_cast<volatile LONG*>(view) : &local;
    }();
    return generation;
}

struct TableCopy {
    std::mutex lock;
    std::map<std::wstring, ULONGLONG> entries;
    LONG generation = 0;
    bool loaded = false;
    LONG reads = 0;
};

TableCopy& Copy()
{
    static TableCopy copy;
    return copy;
}

void TableWritten()
{
    InterlockedIncrement(SharedGeneration());
}

// Listings ask for every file: the table is read once and again only after a program wrote it.
bool ClearedAt(const std::wstring& key, ULONGLONG* writeTime)
{
    TableCopy& copy = Copy();
    std::lock_guard<std::mutex> hold(copy.lock);
    LONG generation = *SharedGeneration();
    if (!copy.loaded || generation != copy.generation) {
        ArchiveTable table;
        copy.entries = table.Entries();
        copy.generation = generation;
        copy.loaded = true;
        ++copy.reads;
    }
    auto it = copy.entries.find(key);
    if (it == copy.entries.end()) return false;
    *writeTime = it->second;
    return true;
}

} // namespace

DWORD CeDeviceAttributes(const std::wstring& path, DWORD hostAttributes)
{
    if (hostAttributes == INVALID_FILE_ATTRIBUTES) return hostAttributes;
    std::wstring key = Key(path);
    DWORD attributes = hostAttributes | RomAttributes(key);
    ULONGLONG cleared = 0;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) && (attributes & FILE_ATTRIBUTE_ARCHIVE) && ClearedAt(key, &cleared) &&
        cleared == WriteTime(path))
        attributes &= ~FILE_ATTRIBUTE_ARCHIVE;
    return attributes;
}

BOOL CeSetFileAttributes(const wchar_t* path, DWORD attributes)
{
    if (!path || attributes == INVALID_FILE_ATTRIBUTES) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::wstring host = CeHostPath(path);
    DWORD current = CeEntryAttributes(host.c_str());
    if (current == INVALID_FILE_ATTRIBUTES) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    std::wstring key = Key(path);
    if (RomAttributes(key) || CeIsLink(current)) {
        SetLastError(CeIsLink(current) ? ERROR_DEVICE_LINK : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!SetFileAttributesW(host.c_str(), attributes & kSettable)) return FALSE;
    if (current & FILE_ATTRIBUTE_DIRECTORY) return TRUE;
    ArchiveTable table;
    if (attributes & FILE_ATTRIBUTE_ARCHIVE)
        table.Entries().erase(key);
    else
        table.Entries()[key] = WriteTime(path);
    table.Write();
    TableWritten();
    return TRUE;
}

BOOL CeDeleteFile(const wchar_t* path)
{
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD attributes = CeGetFileAttributes(path);
    if (CeIsLink(attributes)) return RefuseLink();
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | CE_FILE_ATTRIBUTE_INROM))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    CeNoteNameLeaving(path);
    return DeleteFileW(CeHostPath(path).c_str());
}

BOOL CeCreateDirectory(const wchar_t* path, LPSECURITY_ATTRIBUTES security)
{
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::wstring host = CeHostPath(path);
    if (!CeNamesFit(path)) return FALSE;
    if (!CeCardRoomForName(path, true)) {
        // The refusal's own error stands (a card whose size is unknown is not full), unless the name is there.
        const DWORD error = GetLastError();
        SetLastError(GetFileAttributesW(host.c_str()) != INVALID_FILE_ATTRIBUTES ? ERROR_ALREADY_EXISTS : error);
        return FALSE;
    }
    return CreateDirectoryW(host.c_str(), security);
}

namespace {

// A change of letter case alone goes through a temporary name: the host's file system would take the new
// name for the entry it already has and change nothing. The temporary name is an upper-case 8.3 name, one
// directory entry where the old name frees at least one, so a full card folder takes the change too.
BOOL MoveCaseOnly(const std::wstring& from, const std::wstring& to)
{
    const std::wstring folder = from.substr(0, from.rfind(L'\\') + 1);
    const DWORD start = GetTickCount();
    for (DWORD i = 0; i < kCaseRenameAttempts; ++i) {
        wchar_t name[16];
        swprintf(name, 16, L"FVR%05X.TMP", (unsigned)((start + i) & 0xFFFFF));
        const std::wstring temporary = CeHostPath(folder + name);
        if (!MoveFileExW(CeHostPath(from).c_str(), temporary.c_str(), 0)) {
            const DWORD error = GetLastError();
            if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) continue;
            return FALSE;
        }
        if (MoveFileExW(temporary.c_str(), CeHostPath(to).c_str(), 0)) return TRUE;
        const DWORD error = GetLastError();
        MoveFileExW(temporary.c_str(), CeHostPath(from).c_str(), 0);
        SetLastError(error);
        return FALSE;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return FALSE;
}

} // namespace

BOOL CeMoveFile(const wchar_t* fromPath, const wchar_t* toPath, DWORD flags)
{
    if (!fromPath || !toPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Resolved once; every step below takes these.
    std::wstring from = CeResolveDevicePath(CeToDevicePath(fromPath)), to = CeResolveDevicePath(CeToDevicePath(toPath));
    for (std::wstring* p : {&from, &to})
        while (p->size() > 1 && p->front() == L'\\' && p->back() == L'\\') p->pop_back();
    // Wine would rename what a link points to, and leave the link.
    if (CeIsLink(CeEntryAttributes(from.c_str()))) return RefuseLink();
    if (!CeNamesFit(to) || !CeCardRoomForResolvedName(to, false, &from)) return FALSE;
    if (from != to && CeSameDevicePath(from.c_str(), to.c_str())) return MoveCaseOnly(from, to);
    const std::wstring hostTo = CeHostPath(to);
    if (!MoveFileExW(CeHostPath(from).c_str(), hostTo.c_str(), flags)) return FALSE;
    const DWORD attributes = GetFileAttributesW(hostTo.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) CeNoteFolderGone(from.c_str());
    return TRUE;
}

// A folder that another program's search has open cannot be removed until the search ends (Wine opens a
// search without delete sharing; this layer's own searches and the change watcher share it), so a refusal
// for sharing is tried again briefly.
BOOL CeRemoveDirectory(const wchar_t* path)
{
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::wstring host = CeHostPath(path);
    // Wine would remove the folder a link points to, were it empty, and leave the link.
    if (CeIsLink(CeEntryAttributes(host.c_str()))) return RefuseLink();
    CeNoteNameLeaving(path);
    for (DWORD waited = 0;; waited += kSharedFolderRetryMs) {
        if (RemoveDirectoryW(host.c_str())) {
            CeNoteFolderGone(path);
            return TRUE;
        }
        if (GetLastError() != ERROR_SHARING_VIOLATION || waited >= kSharedFolderPatienceMs) return FALSE;
        Sleep(kSharedFolderRetryMs);
    }
}

bool CeOpenWrites(DWORD access, DWORD creation)
{
    const DWORD writing = GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA | DELETE;
    return (access & writing) || creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING;
}

void CeResetArchiveTable()
{
    ArchiveTable table;
    table.Entries().clear();
    table.Write();
    TableWritten();
}

LONG CeArchiveTableLookups()
{
    TableCopy& copy = Copy();
    std::lock_guard<std::mutex> hold(copy.lock);
    return copy.reads;
}
