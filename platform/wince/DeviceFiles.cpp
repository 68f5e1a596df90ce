// The file calls that honour the device's attributes: read-only enforced, ROM files and links refused.
#include "platform/wince/DeviceFiles.h"

#include "platform/device/DevicePaths.h"
#include "platform/device/FolderReader.h"
#include "platform/card/StorageCard.h"
#include "platform/wince/DeviceFind.h"

#include <cwchar>
#include <deque>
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

// Entries this process removed a moment ago, by host path compared as the device compares names. Wine keeps a removed file or folder in its
// folder while another handle holds it (a listing or a look at it, which shares deletion), so that folder is
// not empty until the handle goes.
class CRemovedEntries {
public:
    static constexpr ULONGLONG kMemoryMs = 2 * kSharedFolderPatienceMs;

    void Add(const std::wstring& host)
    {
        const ULONGLONG now = GetTickCount64();
        std::lock_guard<std::mutex> hold(m_lock);
        while (!m_order.empty() && now - m_order.front().first > kMemoryMs) {
            auto it = m_removed.find(m_order.front().second);
            if (it != m_removed.end() && it->second == m_order.front().first) m_removed.erase(it);
            m_order.pop_front();
        }
        m_removed[host] = now;
        m_order.emplace_back(now, host);
    }

    // Whether the folder holds entries and each is one removed a moment ago.
    bool HoldsOnlyRemoved(const std::wstring& folder)
    {
        CFolderReader reader(folder.c_str());
        if (!reader.IsOpen()) return false;
        const ULONGLONG now = GetTickCount64();
        WIN32_FIND_DATAW data;
        bool any = false;
        std::lock_guard<std::mutex> hold(m_lock);
        while (reader.Next(&data)) {
            if (!wcscmp(data.cFileName, L".") || !wcscmp(data.cFileName, L"..")) continue;
            auto it = m_removed.find(folder + L"\\" + data.cFileName);
            if (it == m_removed.end() || now - it->second > kMemoryMs) return false;
            any = true;
        }
        return any;
    }

private:
    struct AsTheDevice {
        bool operator()(const std::wstring& a, const std::wstring& b) const
        {
            return CeCompareDevicePaths(a.c_str(), b.c_str()) < 0;
        }
    };

    std::mutex m_lock;
    std::map<std::wstring, ULONGLONG, AsTheDevice> m_removed;  // the tick of the last removal
    std::deque<std::pair<ULONGLONG, std::wstring>> m_order;
};

// Never destroyed: threads may remove entries until the process ends.
CRemovedEntries& g_removed = *new CRemovedEntries;

} // namespace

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
    if (CeIsRomFile(path) || CeIsLink(current)) {
        SetLastError(CeIsLink(current) ? ERROR_DEVICE_LINK : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!SetFileAttributesW(host.c_str(), attributes & kSettable)) return FALSE;
    if (current & FILE_ATTRIBUTE_DIRECTORY) return TRUE;
    CeKeepArchiveBit(path, (attributes & FILE_ATTRIBUTE_ARCHIVE) != 0);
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
    const std::wstring host = CeHostPath(path);
    if (!DeleteFileW(host.c_str())) return FALSE;
    g_removed.Add(host);
    return TRUE;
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
// search without delete sharing; this layer's own searches and the change watcher share it), and a folder whose
// entries this process removed while another handle held them is not empty until the handles go: such a
// refusal is tried again briefly.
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
            g_removed.Add(host);
            CeNoteFolderGone(path);
            return TRUE;
        }
        const DWORD error = GetLastError();
        if (waited >= kSharedFolderPatienceMs ||
            (error != ERROR_SHARING_VIOLATION && (error != ERROR_DIR_NOT_EMPTY || !g_removed.HoldsOnlyRemoved(host)))) {
            SetLastError(error);
            return FALSE;
        }
        Sleep(kSharedFolderRetryMs);
    }
}

bool CeOpenWrites(DWORD access, DWORD creation)
{
    const DWORD writing = GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA | DELETE;
    return (access & writing) || creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING;
}
