// Wine's folder watches report nothing below the first level, and a watch handle held open on a folder
// keeps a removed folder (and so its parent) in place until the handle closes. The watcher therefore
// compares listings of the whole device a few times a second: entries that appear, vanish or change, and a
// vanished entry that reappears elsewhere with the same size and time is a rename.
#include "platform/shell/DeviceWatcher.h"

#include "platform/device/DeviceConfig.h"
#include "platform/shell/ChangeNotify.h"

#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace shell {
namespace {

constexpr DWORD kScanIntervalMs = 250;

struct Entry {
    std::wstring path;  // device path as the file system spells it
    DWORD attributes;
    ULONGLONG size;
    ULONGLONG written;
    bool IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
};

using Listing = std::map<std::wstring, Entry>;  // upper-cased path -> entry

struct WatcherState {
    std::mutex lock;  // guards receiver
    std::function<void(const ChangeEvent&)> receiver;
    HANDLE stop = nullptr;
    HANDLE ready = nullptr;  // set once the first listing is taken
    std::thread thread;
};

WatcherState g_state;

std::wstring Upper(std::wstring s)
{
    CharUpperBuffW(&s[0], (DWORD)s.size());
    return s;
}

std::wstring Join(const std::wstring& folder, const std::wstring& name)
{
    return folder == L"\\" ? L"\\" + name : folder + L"\\" + name;
}

bool IsRootChild(const std::wstring& path)
{
    return path.size() > 1 && path.find(L'\\', 1) == std::wstring::npos;
}

std::wstring Parent(const std::wstring& path)
{
    size_t cut = path.find_last_of(L'\\');
    return cut == 0 ? std::wstring(L"\\") : path.substr(0, cut);
}

bool StartsWith(const std::wstring& text, const std::wstring& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

void Emit(LONG event, const std::wstring& item1, const std::wstring& item2 = std::wstring())
{
    std::function<void(const ChangeEvent&)> receiver;
    {
        std::lock_guard<std::mutex> hold(g_state.lock);
        receiver = g_state.receiver;
    }
    if (receiver) receiver(ChangeEvent{event, item1, item2});
}

void Scan(const std::wstring& folder, Listing* listing)
{
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((L"D:" + Join(folder, L"*")).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return;
    std::vector<std::wstring> folders;
    do {
        if (wcscmp(data.cFileName, L".") == 0 || wcscmp(data.cFileName, L"..") == 0) continue;
        Entry entry;
        entry.path = Join(folder, data.cFileName);
        entry.attributes = data.dwFileAttributes;
        entry.size = ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
        entry.written = ((ULONGLONG)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
        (*listing)[Upper(entry.path)] = entry;
        if (entry.IsFolder()) folders.push_back(entry.path);
    } while (FindNextFileW(search, &data));
    FindClose(search);
    for (const std::wstring& sub : folders) Scan(sub, listing);
}

std::set<std::wstring> CardFolders()
{
    std::set<std::wstring> cards;
    for (const device::CardConfig& card : device::ReloadDeviceConfig().cards) cards.insert(Upper(L"\\" + card.folder));
    return cards;
}

// Keys of entries that lie below the folder key.
bool IsBelow(const std::wstring& key, const std::wstring& folderKey)
{
    return StartsWith(key, folderKey + L"\\");
}

class Differ {
public:
    Differ(const Listing& before, const Listing& after, const std::set<std::wstring>& cardsBefore)
        : before_(before), after_(after), cardsBefore_(cardsBefore)
    {
    }

    void Run()
    {
        for (const auto& item : before_)
            if (!after_.count(item.first)) gone_.push_back(item.first);
        for (const auto& item : after_)
            if (!before_.count(item.first)) added_.push_back(item.first);
        cardsAfter_ = RootFolderChanged() ? CardFolders() : cardsBefore_;
        SkipCardContents();
        PairRenames();
        for (const std::wstring& key : gone_) Removed(before_.at(key));
        for (const std::wstring& key : added_) Added(after_.at(key));
        for (const auto& item : after_) {
            auto old = before_.find(item.first);
            if (old == before_.end() || renamedInto_.count(item.first)) continue;
            const Entry& a = old->second;
            const Entry& b = item.second;
            if (a.attributes != b.attributes) Emit(SHCNE_ATTRIBUTES, b.path);
            if (!b.IsFolder() && (a.size != b.size || a.written != b.written)) Emit(SHCNE_UPDATEITEM, b.path);
        }
    }

    // The card folders after the change.
    const std::set<std::wstring>& Cards() const { return cardsAfter_; }

private:
    // Cards come and go as folders at the root; only then is the configuration read again.
    bool RootFolderChanged() const
    {
        for (const auto* keys : {&gone_, &added_})
            for (const std::wstring& key : *keys)
                if (IsRootChild(key) && (before_.count(key) ? before_.at(key) : after_.at(key)).IsFolder()) return true;
        return false;
    }

    // A card that comes or goes is one drive event: what it holds is not reported entry by entry.
    void SkipCardContents()
    {
        std::set<std::wstring> cards;
        for (const std::wstring& key : gone_)
            if (IsRootChild(key) && cardsBefore_.count(key) && !cardsAfter_.count(key)) cards.insert(key);
        for (const std::wstring& key : added_)
            if (IsRootChild(key) && cardsAfter_.count(key)) cards.insert(key);
        cardChanges_ = cards;
        if (cards.empty()) return;
        for (auto* keys : {&gone_, &added_}) {
            std::vector<std::wstring> kept;
            for (const std::wstring& key : *keys)
                if (!IsBelowAny(key, cards)) kept.push_back(key);
            keys->swap(kept);
        }
    }

    // A vanished entry and a new one of the same kind, size and time are one entry renamed or moved;
    // a folder's contents move with it and are not reported on their own.
    void PairRenames()
    {
        std::vector<std::wstring> gone, added;
        for (const std::wstring& g : gone_) {
            if (IsBelowAny(g, renamedFrom_) || cardChanges_.count(g)) continue;
            const Entry& old = before_.at(g);
            auto match = added_.end();
            for (auto it = added_.begin(); it != added_.end(); ++it) {
                if (IsBelowAny(*it, renamedInto_) || renamedInto_.count(*it) || cardChanges_.count(*it)) continue;
                const Entry& fresh = after_.at(*it);
                if (fresh.IsFolder() != old.IsFolder() || fresh.size != old.size || fresh.written != old.written)
                    continue;
                if (match == added_.end() || Parent(*it) == Parent(g)) match = it;
            }
            if (match == added_.end()) continue;
            const Entry& fresh = after_.at(*match);
            renamedFrom_.insert(g);
            renamedInto_.insert(*match);
            Emit(old.IsFolder() ? SHCNE_RENAMEFOLDER : SHCNE_RENAMEITEM, old.path, fresh.path);
        }
        for (const std::wstring& g : gone_)
            if (!renamedFrom_.count(g) && !IsBelowAny(g, renamedFrom_)) gone.push_back(g);
        for (const std::wstring& a : added_)
            if (!renamedInto_.count(a) && !IsBelowAny(a, renamedInto_)) added.push_back(a);
        gone_.swap(gone);
        added_.swap(added);
    }

    bool IsBelowAny(const std::wstring& key, const std::set<std::wstring>& folders) const
    {
        for (const std::wstring& folder : folders)
            if (IsBelow(key, folder)) return true;
        return false;
    }

    void Removed(const Entry& entry)
    {
        std::wstring key = Upper(entry.path);
        if (entry.IsFolder() && IsRootChild(entry.path) && cardsBefore_.count(key) && !cardsAfter_.count(key)) {
            Emit(SHCNE_DRIVEREMOVED, entry.path);
            Emit(SHCNE_MEDIAREMOVED, entry.path);
        } else {
            Emit(entry.IsFolder() ? SHCNE_RMDIR : SHCNE_DELETE, entry.path);
        }
    }

    void Added(const Entry& entry)
    {
        std::wstring key = Upper(entry.path);
        if (entry.IsFolder() && IsRootChild(entry.path) && cardsAfter_.count(key)) {
            Emit(SHCNE_DRIVEADD, entry.path);
            Emit(SHCNE_MEDIAINSERTED, entry.path);
        } else {
            Emit(entry.IsFolder() ? SHCNE_MKDIR : SHCNE_CREATE, entry.path);
        }
    }

    const Listing& before_;
    const Listing& after_;
    const std::set<std::wstring>& cardsBefore_;
    std::set<std::wstring> cardsAfter_;
    std::vector<std::wstring> gone_, added_;
    std::set<std::wstring> renamedFrom_, renamedInto_;
    std::set<std::wstring> cardChanges_;  // card folders that came or went
};

void Run()
{
    Listing listing;
    Scan(L"\\", &listing);
    std::set<std::wstring> cards = CardFolders();
    SetEvent(g_state.ready);
    while (WaitForSingleObject(g_state.stop, kScanIntervalMs) == WAIT_TIMEOUT) {
        Listing fresh;
        Scan(L"\\", &fresh);
        Differ differ(listing, fresh, cards);
        differ.Run();
        listing.swap(fresh);
        cards = differ.Cards();
    }
}

} // namespace

BOOL StartDeviceWatcher(std::function<void(const ChangeEvent&)> receiver)
{
    {
        std::lock_guard<std::mutex> hold(g_state.lock);
        g_state.receiver = std::move(receiver);
    }
    if (g_state.thread.joinable()) return TRUE;
    if (GetFileAttributesW(L"D:\\") == INVALID_FILE_ATTRIBUTES) return FALSE;
    g_state.stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_state.ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_state.thread = std::thread(Run);
    // Changes made after the start are reported: the first listing must exist before the caller goes on.
    WaitForSingleObject(g_state.ready, 10000);
    return TRUE;
}

void StopDeviceWatcher()
{
    if (!g_state.thread.joinable()) return;
    SetEvent(g_state.stop);
    g_state.thread.join();
    CloseHandle(g_state.stop);
    CloseHandle(g_state.ready);
    g_state.stop = nullptr;
    g_state.ready = nullptr;
    std::lock_guard<std::mutex> hold(g_state.lock);
    g_state.receiver = nullptr;
}

} // namespace shell
