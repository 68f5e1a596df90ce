// A card folder tree watched folder by folder: Wine's watch of a whole tree misses the folders that existed
// before it was set, so every folder listed by the count gets one of its own, all reporting to one port. One
// thread issues every read of changes and takes their reports: the system hands a read's result over to the
// thread that issued it when that thread waits, and this one always waits at the port.
// A settle makes a mark, the write time of a file of the watch's own set to the mark's number (the cheapest
// change Wine reports): the system reports changes in the order they were made, so once the thread has taken
// the mark's report and the reports already on their way, it has judged every change made before the mark.
// Marks take turns between two files, one settle at a time: a second report of one change names the file of
// the mark before, whose time is that mark's still.
#include "platform/card/CardWatch.h"

#include "platform/device/DevicePaths.h"
#include "platform/device/FolderReader.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr DWORD kWatchedChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_SIZE;
constexpr DWORD kMarkChanges = FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_ATTRIBUTES;
constexpr ULONGLONG kMarkBase = 125911584000000000;  // 2000-01-01 as a FILETIME; marks a second apart
constexpr ULONGLONG kMarkStep = 10000000;
constexpr DWORD kRecordBytes = 16 * 1024;
constexpr ULONG kBatch = 16;
constexpr DWORD kCancelWaitMs = 200;
constexpr DWORD kEndWaitMs = 5000;  // for each thread at the process's end
constexpr DWORD kSettleWaitMs = 10000;  // for a mark's report; past it the watch is blind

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
    bool marks = false;    // the folder of the marks: its reports are marks, not changes
};

// A request to let go of the folders `names` picks (CCardWatch::Leave).
struct Leaving {
    std::function<bool(const std::wstring&)> names;
    bool done = false;  // under the state's lock
};

using Changes = std::vector<std::pair<std::wstring, DWORD>>;

// The host folder where the watches of every process make their marks. Each watch makes it again when it is
// gone: another program may clear the temporary folder at any time.
const std::wstring& MarksFolder()
{
    static const std::wstring& folder = *new std::wstring([] {
        wchar_t temp[MAX_PATH + 1];
        const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
        return std::wstring(temp, length > MAX_PATH ? 0 : length) + L"card watch marks";
    }());
    return folder;
}

// The start of the names of one watch's mark files: the process and the watch.
std::wstring MarkPrefix()
{
    static std::atomic<unsigned> watches{0};
    return std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(++watches) + L".";
}

// A mark file of the watch's own, gone with its handle.
HANDLE OpenMarkFile(const std::wstring& path)
{
    return CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES | FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                       FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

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
    const std::wstring markPrefix = MarkPrefix();
    std::mutex marking;         // one settle at a time makes its mark
    Folder* marks = nullptr;    // under marking
    HANDLE markFiles[2] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE};  // made under marking, before the folder's watch
    ULONGLONG marksMade = 0;    // under marking
    ULONGLONG markSeen = 0;     // the thread's
    ULONGLONG settled = 0;      // under lock: every change made before this mark is judged

    ~State()
    {
        if (thread) CloseHandle(thread);
        for (auto& folder : folders)
            if (folder->handle != INVALID_HANDLE_VALUE) CloseHandle(folder->handle);
        for (HANDLE file : markFiles)
            if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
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

    // Opens a folder as Add does and has the thread issue its first read; null when it cannot be watched.
    Folder* AddArmed(const std::wstring& path, bool ofMarks)
    {
        Folder* folder = Add(path);
        if (!folder) return nullptr;
        folder->marks = ofMarks;
        if (!PostQueuedCompletionStatus(port, 0, kArmKey, reinterpret_cast<LPOVERLAPPED>(folder))) {
            others = true;
            return nullptr;
        }
        std::unique_lock<std::mutex> hold(lock);
        asked.wait(hold, [this, folder] { return folder->asked || ended; });
        return folder;
    }

    // Issues the folder's next read of changes (on the thread only); a folder that cannot be read makes it blind.
    void Arm(Folder& folder)
    {
        folder.overlapped = OVERLAPPED();
        folder.pending = ReadDirectoryChangesW(folder.handle, folder.records.data(), kRecordBytes, FALSE,
                                               folder.marks ? kMarkChanges : kWatchedChanges, nullptr,
                                               &folder.overlapped, nullptr) != FALSE;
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
            const std::wstring name(record->FileName, record->FileNameLength / sizeof(WCHAR));
            if (!folder.marks) changes.emplace_back(folder.path + L"\\" + name, record->Action);
            else if (name.size() == markPrefix.size() + 1 && name.compare(0, markPrefix.size(), markPrefix) == 0)
                TakeMark(name.back() == L'1');
            if (!record->NextEntryOffset || record->NextEntryOffset > bytes) break;
            bytes -= record->NextEntryOffset;
            at += record->NextEntryOffset;
        }
        Arm(folder);
    }

    // A report of a mark file: its time is the number of the mark last made on it.
    void TakeMark(bool second)
    {
        FILETIME written;
        if (!GetFileTime(markFiles[second], nullptr, nullptr, &written)) return;
        ULARGE_INTEGER time;
        time.LowPart = written.dwLowDateTime;
        time.HighPart = written.dwHighDateTime;
        if (time.QuadPart > kMarkBase) markSeen = std::max(markSeen, (time.QuadPart - kMarkBase) / kMarkStep);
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

    // Takes a batch of the port's messages and reports, and judges the changes reported; false at the stop.
    bool Handle(const OVERLAPPED_ENTRY* done, ULONG got, Claim& ours, Changes& held)
    {
        bool stop = false;
        Changes changes;
        for (ULONG i = 0; i < got; ++i) {
            const ULONG_PTR key = done[i].lpCompletionKey;
            if (key == kStopKey) {
                stop = true;
            } else if (key == kArmKey) {
                auto* folder = reinterpret_cast<Folder*>(done[i].lpOverlapped);
                Arm(*folder);
                std::lock_guard<std::mutex> hold(lock);
                folder->asked = true;
                asked.notify_all();
            } else if (key == kLeaveKey) {
                Leave(*reinterpret_cast<Leaving*>(done[i].lpOverlapped));
            } else if (key == kStartKey) {
                std::lock_guard<std::mutex> hold(lock);
                ours = std::move(claim);
                changes.insert(changes.begin(), held.begin(), held.end());
                held.clear();
            } else {
                auto* folder = reinterpret_cast<Folder*>(key);
                // A folder let go of reports nothing more.
                if (folder->handle == INVALID_HANDLE_VALUE) folder->pending = false;
                else Take(*folder, done[i], changes);
            }
        }
        if (ours) Judge(ours, std::move(changes));
        else held.insert(held.end(), changes.begin(), changes.end());
        return !stop;
    }

    static DWORD WINAPI Run(void* parameter)
    {
        std::unique_ptr<std::shared_ptr<State>> state(static_cast<std::shared_ptr<State>*>(parameter));
        State& s = **state;
        Claim ours;
        Changes held;  // reports before Start
        ULONGLONG settled = 0;
        for (bool going = true; going;) {
            OVERLAPPED_ENTRY done[kBatch];
            ULONG got = 0;
            if (!GetQueuedCompletionStatusEx(s.port, done, kBatch, &got, INFINITE, FALSE)) {
                // Nothing more can be reported.
                s.others = true;
                break;
            }
            going = s.Handle(done, got, ours, held);
            if (s.others) {
                // A settle whose mark was lost with a read that overflowed waits no longer.
                std::lock_guard<std::mutex> hold(s.lock);
                s.asked.notify_all();
            }
            if (!going || s.markSeen == settled) continue;
            // A report made before the mark may still be on its way: a folder read again after the changes it
            // holds were made. A wait of no time hands this thread what the system holds for it, and the next
            // look at the port takes what that brought.
            for (int empty = 0; going && empty < 2;) {
                if (!GetQueuedCompletionStatusEx(s.port, done, kBatch, &got, 0, FALSE)) {
                    ++empty;
                    continue;
                }
                empty = 0;
                going = s.Handle(done, got, ours, held);
            }
            settled = s.markSeen;
            std::lock_guard<std::mutex> hold(s.lock);
            s.settled = settled;
            s.asked.notify_all();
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
    if (!s.others) s.AddArmed(path, false);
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

void CCardWatch::Settle()
{
    State& s = *m_state;
    if (!s.port || s.others) return;
    std::lock_guard<std::mutex> one(s.marking);
    if (!s.marks) {
        CreateDirectoryW(MarksFolder().c_str(), nullptr);
        for (int i = 0; i < 2; ++i) {
            s.markFiles[i] = OpenMarkFile(MarksFolder() + L"\\" + s.markPrefix + std::to_wstring(i));
            if (s.markFiles[i] == INVALID_HANDLE_VALUE) {
                s.others = true;
                return;
            }
        }
        if (!(s.marks = s.AddArmed(MarksFolder(), true))) return;
    }
    const ULONGLONG mark = ++s.marksMade;
    ULARGE_INTEGER at;
    at.QuadPart = kMarkBase + mark * kMarkStep;
    const FILETIME written{at.LowPart, at.HighPart};
    if (!SetFileTime(s.markFiles[mark % 2], nullptr, nullptr, &written)) {
        s.others = true;
        return;
    }
    std::unique_lock<std::mutex> hold(s.lock);
    if (!s.asked.wait_for(hold, std::chrono::milliseconds(kSettleWaitMs),
                          [&s, mark] { return s.settled >= mark || s.ended || s.others; }))
        s.others = true;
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
