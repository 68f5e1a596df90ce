// A card folder tree watched folder by folder: Wine's watch of a whole tree misses the folders that existed
// before it was set, so every folder listed by the count gets one of its own, all reporting to one port. One
// thread issues every read of changes and takes their reports: the system hands a read's result over to the
// thread that issued it when that thread waits, and this one always waits at the port.
#include "platform/card/CardWatch.h"

#include "platform/device/DevicePaths.h"
#include "platform/device/FolderReader.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr DWORD kWatchedChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_SIZE;
constexpr DWORD kRecordBytes = 16 * 1024;
constexpr ULONG kBatch = 16;
constexpr DWORD kCancelWaitMs = 200;
constexpr DWORD kEndWaitMs = 5000;  // for each thread at the process's end

// Completion keys of the thread's own messages; a read's key is its folder's address.
constexpr ULONG_PTR kStopKey = 1;
constexpr ULONG_PTR kArmKey = 2;  // the folder is the message's OVERLAPPED pointer
constexpr ULONG_PTR kStartKey = 3;
constexpr ULONG_PTR kLeaveKey = 4;  // the message's OVERLAPPED pointer is a Leaving

struct Folder {
    std::wstring path;
    HANDLE handle = INVALID_HANDLE_VALUE;
    OVERLAPPED overlapped = {};
    std::vector<ULONGLONG> records = std::vector<ULONGLONG>(kRecordBytes / sizeof(ULONGLONG));  // 8-byte aligned
    bool pending = false;  // a read of changes is outstanding (the thread's)
    bool asked = false;    // the thread was asked to arm it (under the state's lock)
};

// A request to let go of the folders `names` picks (CCardWatch::Leave).
struct Leaving {
    std::function<bool(const std::wstring&)> names;
    bool done = false;  // under the state's lock
};

using Changes = std::vector<std::pair<std::wstring, DWORD>>;

} // namespace

struct CCardWatch::State {
    HANDLE port = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
    std::atomic<bool> others{false};
    std::mutex lock;  // folders, Folder::asked, claim, ended
    std::condition_variable asked;
    std::vector<std::unique_ptr<Folder>> folders;
    Claim claim;        // handed to the thread by Start
    bool ended = false;  // the thread is over
    HANDLE thread = nullptr;

    ~State()
    {
        if (thread) CloseHandle(thread);
        for (auto& folder : folders)
            if (folder->handle != INVALID_HANDLE_VALUE) CloseHandle(folder->handle);
        if (port) CloseHandle(port);
    }

    // Opens a folder for reads of changes reporting to the port; null (and blind) when it cannot be.
    Folder* Add(const std::wstring& path)
    {
        auto folder = std::make_unique<Folder>();
        folder->path = path;
        folder->handle = CreateFileW(CeHostPath(path).c_str(), FILE_LIST_DIRECTORY,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
        Folder* added = folder.get();
        {
            std::lock_guard<std::mutex> hold(lock);
            folders.push_back(std::move(folder));
        }
        if (added->handle != INVALID_HANDLE_VALUE && CreateIoCompletionPort(added->handle, port, (ULONG_PTR)added, 0))
            return added;
        others = true;
        return nullptr;
    }

    // Issues the folder's next read of changes (on the thread only); a folder that cannot be read makes it blind.
    void Arm(Folder& folder)
    {
        folder.overlapped = OVERLAPPED();
        folder.pending = ReadDirectoryChangesW(folder.handle, folder.records.data(), kRecordBytes, FALSE,
                                               kWatchedChanges, nullptr, &folder.overlapped, nullptr) != FALSE;
        if (!folder.pending) others = true;
    }

    // Takes a finished read's changes into `changes` and reads on.
    void Take(Folder& folder, const OVERLAPPED_ENTRY& done, Changes& changes)
    {
        folder.pending = false;
        DWORD bytes = done.dwNumberOfBytesTransferred;
        // No records: more changed than the buffer held, or the read failed. The status is 32 bits wide; Wine
        // fills that half of the entry's field only.
        if (bytes == 0 || (DWORD)done.Internal != 0) others = true;
        const BYTE* at = reinterpret_cast<const BYTE*>(folder.records.data());
        while (bytes >= sizeof(FILE_NOTIFY_INFORMATION) - sizeof(WCHAR)) {
            const auto* record = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(at);
            changes.emplace_back(folder.path + L"\\" + std::wstring(record->FileName, record->FileNameLength / sizeof(WCHAR)),
                                 record->Action);
            if (!record->NextEntryOffset || record->NextEntryOffset > bytes) break;
            bytes -= record->NextEntryOffset;
            at += record->NextEntryOffset;
        }
        Arm(folder);
    }

    // Adds a folder's entries to changes as arrivals; a folder that cannot be listed makes the watch blind. The
    // reader lets the folder be renamed or removed meanwhile.
    void List(const std::wstring& path, Changes& changes)
    {
        CFolderReader reader(CeHostPath(path).c_str());
        if (!reader.IsOpen()) {
            others = true;
            return;
        }
        WIN32_FIND_DATAW found;
        while (reader.Next(&found)) {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") changes.emplace_back(path + L"\\" + name, FILE_ACTION_ADDED);
        }
    }

    // Hands changes to the claim. A folder it claims as new is watched from now on, and what it holds by then
    // (written before it had a watch) is handed on as arrivals.
    void Judge(const Claim& ours, Changes changes)
    {
        for (size_t i = 0; i < changes.size(); ++i) {
            // Marked already: the owner counts again and sets new watches.
            if (others) return;
            const std::wstring path = changes[i].first;
            const DWORD action = changes[i].second;
            if (!ours(path, action)) {
                others = true;
            } else if (action == FILE_ACTION_ADDED || action == FILE_ACTION_RENAMED_NEW_NAME) {
                const DWORD attributes = GetFileAttributesW(CeHostPath(path).c_str());
                if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
                Folder* folder = Add(path);
                if (!folder) continue;
                Arm(*folder);
                List(path, changes);
            }
        }
    }

    // Closes the folders leaving names (on the thread only); their cancelled reads end later.
    void Leave(Leaving& leaving)
    {
        std::lock_guard<std::mutex> hold(lock);
        for (auto& folder : folders) {
            if (folder->handle == INVALID_HANDLE_VALUE || !leaving.names(folder->path)) continue;
            if (folder->pending) folder->pending = CancelIoEx(folder->handle, &folder->overlapped) != FALSE;
            CloseHandle(folder->handle);
            folder->handle = INVALID_HANDLE_VALUE;
        }
        leaving.done = true;
        asked.notify_all();
    }

    // Cancels the outstanding reads and waits for them a while; folders whose reads do not end keep their memory.
    void Stop()
    {
        size_t pending = 0;
        {
            std::lock_guard<std::mutex> hold(lock);
            for (auto& folder : folders) {
                // A folder let go of has its read cancelled already.
                if (folder->pending && folder->handle != INVALID_HANDLE_VALUE)
                    folder->pending = CancelIoEx(folder->handle, &folder->overlapped) != FALSE;
                if (folder->pending) ++pending;
            }
        }
        const ULONGLONG until = GetTickCount64() + kCancelWaitMs;
        while (pending) {
            OVERLAPPED_ENTRY done[kBatch];
            ULONG got = 0;
            const ULONGLONG now = GetTickCount64();
            if (now >= until || !GetQueuedCompletionStatusEx(port, done, kBatch, &got, (DWORD)(until - now), FALSE))
                break;
            for (ULONG i = 0; i < got; ++i) {
                auto* folder = reinterpret_cast<Folder*>(done[i].lpCompletionKey);
                if (done[i].lpCompletionKey > kLeaveKey && folder->pending) {
                    folder->pending = false;
                    --pending;
                }
            }
        }
        std::lock_guard<std::mutex> hold(lock);
        for (auto& folder : folders) {
            if (folder->handle != INVALID_HANDLE_VALUE) CloseHandle(folder->handle);
            folder->handle = INVALID_HANDLE_VALUE;
            if (folder->pending) folder.release();
        }
    }

    static DWORD WINAPI Run(void* parameter)
    {
        std::unique_ptr<std::shared_ptr<State>> state(static_cast<std::shared_ptr<State>*>(parameter));
        State& s = **state;
        Claim ours;
        Changes held;  // reports before Start
        for (bool stop = false; !stop;) {
            OVERLAPPED_ENTRY done[kBatch];
            ULONG got = 0;
            if (!GetQueuedCompletionStatusEx(s.port, done, kBatch, &got, INFINITE, FALSE)) {
                // Nothing more can be reported.
                s.others = true;
                break;
            }
            Changes changes;
            for (ULONG i = 0; i < got; ++i) {
                const ULONG_PTR key = done[i].lpCompletionKey;
                if (key == kStopKey) {
                    stop = true;
                } else if (key == kArmKey) {
                    auto* folder = reinterpret_cast<Folder*>(done[i].lpOverlapped);
                    s.Arm(*folder);
                    std::lock_guard<std::mutex> hold(s.lock);
                    folder->asked = true;
                    s.asked.notify_all();
                } else if (key == kLeaveKey) {
                    s.Leave(*reinterpret_cast<Leaving*>(done[i].lpOverlapped));
                } else if (key == kStartKey) {
                    std::lock_guard<std::mutex> hold(s.lock);
                    ours = std::move(s.claim);
                    changes.insert(changes.begin(), held.begin(), held.end());
                    held.clear();
                } else {
                    auto* folder = reinterpret_cast<Folder*>(key);
                    // A folder let go of reports nothing more.
                    if (folder->handle == INVALID_HANDLE_VALUE) folder->pending = false;
                    else s.Take(*folder, done[i], changes);
                }
            }
            if (ours) s.Judge(ours, std::move(changes));
            else held.insert(held.end(), changes.begin(), changes.end());
        }
        s.Stop();
        std::lock_guard<std::mutex> hold(s.lock);
        s.ended = true;
        s.asked.notify_all();
        return 0;
    }

    // At the process's end, before the objects the owners' claims look at are destroyed (they were made before
    // the first watch), every watch's thread is stopped and waited for: one still judging a report would run on
    // into objects being destroyed.
    static void EndAll()
    {
        std::vector<std::shared_ptr<State>> live;
        {
            std::lock_guard<std::mutex> hold(WatchesLock());
            for (auto& watch : Watches())
                if (auto state = watch.lock()) live.push_back(state);
        }
        for (auto& state : live) PostQueuedCompletionStatus(state->port, 0, kStopKey, nullptr);
        for (auto& state : live) WaitForSingleObject(state->thread, kEndWaitMs);
    }

    // Keeps a state whose thread runs for the process's end; the first one sets the wait for them all.
    static void Register(const std::shared_ptr<State>& state)
    {
        std::lock_guard<std::mutex> hold(WatchesLock());
        static const bool registered = atexit(EndAll) == 0;
        (void)registered;
        auto& watches = Watches();
        watches.erase(std::remove_if(watches.begin(), watches.end(),
                                     [](const std::weak_ptr<State>& watch) { return watch.expired(); }),
                      watches.end());
        watches.push_back(state);
    }

    // Never destroyed: the last threads end at the process's end.
    static std::mutex& WatchesLock()
    {
        static std::mutex& lock = *new std::mutex;
        return lock;
    }
    static std::vector<std::weak_ptr<State>>& Watches()
    {
        static auto& watches = *new std::vector<std::weak_ptr<State>>;
        return watches;
    }
};


CCardWatch::CCardWatch() : m_state(std::make_shared<State>())
{
    if (!m_state->port) {
        m_state->others = true;
        return;
    }
    auto* parameter = new std::shared_ptr<State>(m_state);
    m_state->thread = CreateThread(nullptr, 0, State::Run, parameter, 0, nullptr);
    if (!m_state->thread) {
        delete parameter;
        CloseHandle(m_state->port);
        m_state->port = nullptr;
        m_state->others = true;
        return;
    }
    State::Register(m_state);
}

CCardWatch::~CCardWatch()
{
    if (m_state->port) PostQueuedCompletionStatus(m_state->port, 0, kStopKey, nullptr);
}

void CCardWatch::Watch(const std::wstring& path)
{
    State& s = *m_state;
    if (s.others) return;
    Folder* folder = s.Add(path);
    if (!folder) return;
    if (!PostQueuedCompletionStatus(s.port, 0, kArmKey, reinterpret_cast<LPOVERLAPPED>(folder))) {
        s.others = true;
        return;
    }
    std::unique_lock<std::mutex> hold(s.lock);
    s.asked.wait(hold, [&s, folder] { return folder->asked || s.ended; });
}

void CCardWatch::Leave(std::function<bool(const std::wstring& folder)> names)
{
    State& s = *m_state;
    if (!s.port) return;
    Leaving leaving{std::move(names)};
    if (!PostQueuedCompletionStatus(s.port, 0, kLeaveKey, reinterpret_cast<LPOVERLAPPED>(&leaving))) return;
    std::unique_lock<std::mutex> hold(s.lock);
    s.asked.wait(hold, [&s, &leaving] { return leaving.done || s.ended; });
}

void CCardWatch::Start(Claim ours)
{
    State& s = *m_state;
    if (!s.port) return;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        s.claim = std::move(ours);
    }
    if (!PostQueuedCompletionStatus(s.port, 0, kStartKey, nullptr)) s.others = true;
}

bool CCardWatch::OthersChanged() const { return m_state->others.load(std::memory_order_relaxed); }
