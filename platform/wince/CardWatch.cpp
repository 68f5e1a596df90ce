// A card folder tree watched folder by folder: Wine's watch of a whole tree misses the folders that existed
// before it was set, so every folder listed by the count gets one of its own, all reporting to one port.
#include "platform/wince/CardWatch.h"

namespace {

constexpr DWORD kWatchedChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_SIZE;
constexpr DWORD kRecordBytes = 16 * 1024;
constexpr ULONG kBatch = 16;
constexpr DWORD kCancelWaitMs = 200;

} // namespace

struct CCardWatch::Folder {
    std::wstring path;
    HANDLE handle = INVALID_HANDLE_VALUE;
    OVERLAPPED overlapped = {};
    std::vector<ULONGLONG> records = std::vector<ULONGLONG>(kRecordBytes / sizeof(ULONGLONG));  // 8-byte aligned
    bool pending = false;  // a read of changes is outstanding
};

CCardWatch::CCardWatch() : m_port(CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1))
{
    if (!m_port) m_blind = true;
}

CCardWatch::~CCardWatch()
{
    // The system writes into a folder's records until its read is over: wait for every cancelled read
    // before the records go. Reads that do not end in time keep their memory.
    size_t pending = 0;
    for (auto& folder : m_folders) {
        if (folder->pending && CancelIoEx(folder->handle, &folder->overlapped)) ++pending;
        else folder->pending = false;
    }
    const ULONGLONG until = GetTickCount64() + kCancelWaitMs;
    while (pending && m_port) {
        OVERLAPPED_ENTRY done[kBatch];
        ULONG got = 0;
        const ULONGLONG now = GetTickCount64();
        if (now >= until || !GetQueuedCompletionStatusEx(m_port, done, kBatch, &got, (DWORD)(until - now), FALSE)) break;
        for (ULONG i = 0; i < got; ++i) {
            const size_t key = (size_t)done[i].lpCompletionKey;
            if (key < m_folders.size() && m_folders[key]->pending) {
                m_folders[key]->pending = false;
                --pending;
            }
        }
    }
    for (auto& folder : m_folders) {
        if (folder->handle != INVALID_HANDLE_VALUE) CloseHandle(folder->handle);
        if (folder->pending) folder.release();
    }
    if (m_port) CloseHandle(m_port);
}

bool CCardWatch::Arm(Folder& folder)
{
    folder.overlapped = OVERLAPPED();
    folder.pending = ReadDirectoryChangesW(folder.handle, folder.records.data(), kRecordBytes, FALSE, kWatchedChanges,
                                           nullptr, &folder.overlapped, nullptr) != FALSE;
    return folder.pending;
}

void CCardWatch::Watch(const std::wstring& path)
{
    if (m_blind) return;
    auto folder = std::make_unique<Folder>();
    folder->path = path;
    folder->handle = CreateFileW(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    const ULONG_PTR key = m_folders.size();
    if (folder->handle == INVALID_HANDLE_VALUE || !CreateIoCompletionPort(folder->handle, m_port, key, 0) ||
        !Arm(*folder))
        m_blind = true;
    m_folders.push_back(std::move(folder));
}

bool CCardWatch::OthersChanged(const std::function<bool(const std::wstring&, DWORD)>& ours)
{
    bool others = m_blind;
    std::vector<std::wstring> newFolders;
    OVERLAPPED_ENTRY done[kBatch];
    ULONG got = 0;
    // A change the server already holds reaches the port only once this thread has let the system hand it
    // over, which the first empty look at the port does: an empty port is looked at twice.
    int emptyLooks = 0;
    while (!m_blind) {
        if (!GetQueuedCompletionStatusEx(m_port, done, kBatch, &got, 0, FALSE) || !got) {
            if (++emptyLooks < 2) continue;
            break;
        }
        for (ULONG i = 0; i < got; ++i) {
            const size_t key = (size_t)done[i].lpCompletionKey;
            if (key >= m_folders.size()) continue;
            Folder& folder = *m_folders[key];
            folder.pending = false;
            DWORD bytes = done[i].dwNumberOfBytesTransferred;
            // No records: more changed than the buffer held, or the read failed.
            if (bytes == 0 || done[i].Internal != 0) others = true;
            const BYTE* at = reinterpret_cast<const BYTE*>(folder.records.data());
            while (bytes >= sizeof(FILE_NOTIFY_INFORMATION) - sizeof(WCHAR)) {
                const auto* record = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(at);
                const std::wstring path =
                    folder.path + L"\\" + std::wstring(record->FileName, record->FileNameLength / sizeof(WCHAR));
                if (!ours(path, record->Action)) others = true;
                else if (record->Action == FILE_ACTION_ADDED || record->Action == FILE_ACTION_RENAMED_NEW_NAME) {
                    const DWORD attributes = GetFileAttributesW(path.c_str());
                    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                        newFolders.push_back(path);
                }
                if (!record->NextEntryOffset || record->NextEntryOffset > bytes) break;
                bytes -= record->NextEntryOffset;
                at += record->NextEntryOffset;
            }
            if (!Arm(folder)) m_blind = true;
        }
    }
    for (const std::wstring& folder : newFolders) Watch(folder);
    return others || m_blind;
}
