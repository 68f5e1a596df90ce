// Wine's folder watches report nothing below the first level, and a watch handle held open on a folder
// keeps a removed folder (and so its parent) in place until the handle closes. The watcher therefore
// compares listings of the watched folders a few times a second: entries that appear, vanish or change, and
// a vanished entry that reappears elsewhere as the same entry (the same number on the file system), alone in
// that, is a rename. Only what windows registered is listed, so the work does not grow with the files the
// device holds. A look read while another program changed or moved a folder is taken again, so what is
// reported is a state the device was in.
#include "platform/shell/DeviceWatcher.h"

#include "platform/device/DeviceConfig.h"
#include "platform/shell/ChangeNotify.h"

#include <mutex>
#include <set>
#include <thread>

namespace shell {
namespace {

constexpr DWORD kScanIntervalMs = 250;

using Entry = ListedEntry;

struct WatcherState {
    std::mutex lock;  // guards receiver
    std::function<void(const ChangeEvent&)> receiver;
    std::mutex look;  // guards the fields below: one look at the device at a time
    WatchSet watched;
    Listing listing;
    std::set<std::wstring> cards;
    std::vector<std::wstring> listed;  // the folders of the last look
    bool settled = true;               // the last look's listing was whole
    std::set<std::wstring> held;       // files the last look held back as vanished
    std::function<void(const std::wstring&)> afterRead;  // test hook
    HANDLE stop = nullptr;
    std::thread thread;
};

WatcherState g_state;

bool IsRootChild(const std::wstring& path)
{
    return path.size() > 1 && path.find(L'\\', 1) == std::wstring::npos;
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

std::set<std::wstring> CardFolders()
{
    std::set<std::wstring> cards;
    for (const device::CardConfig& card : device::ReloadDeviceConfig().cards) cards.insert(UpperPath(L"\\" + card.folder));
    return cards;
}

class Differ {
public:
    Differ(const Listing& before, const Listing& after, const std::set<std::wstring>& cardsBefore)
        : before_(before), after_(after), cardsBefore_(cardsBefore)
    {
    }

    // The listing after was read while its folders changed: a file renamed meanwhile may be missing under both
    // names. A file that vanished unpaired from a folder still there is held for the next look (where its new
    // name shows) instead of reported removed, unless it was held by the last one already (heldBefore).
    void HoldVanishedFiles(const std::set<std::wstring>& heldBefore) { holdFrom_ = &heldBefore; }

    void Run()
    {
        for (const auto& item : before_)
            if (!after_.count(item.first)) gone_.push_back(item.first);
        for (const auto& item : after_)
            if (!before_.count(item.first)) added_.push_back(item.first);
        cardsAfter_ = RootFolderChanged() ? CardFolders() : cardsBefore_;
        SkipCardContents();
        PairRenames();
        HoldVanished();
        for (const std::wstring& key : gone_) Removed(before_.at(key));
        for (const std::wstring& key : added_) Added(after_.at(key));
        for (const auto& item : after_) {
            auto old = before_.find(item.first);
            if (old == before_.end() || renamedInto_.count(item.first)) continue;
            const Entry& a = old->second;
            const Entry& b = item.second;
            if (a.IsFolder() != b.IsFolder()) {
                // Another item of the other kind under the same name: the old one went, the new one came.
                Removed(a);
                Added(b);
                continue;
            }
            // The same entry under a name spelled in other case (box to Box): renamed. An entry whose folder's
            // name alone changed case is not reported on its own, as with any folder renamed.
            if (a.path.compare(a.path.rfind(L'\\'), std::wstring::npos, b.path, b.path.rfind(L'\\'),
                               std::wstring::npos) != 0)
                Emit(b.IsFolder() ? SHCNE_RENAMEFOLDER : SHCNE_RENAMEITEM, a.path, b.path);
            if (a.attributes != b.attributes) Emit(SHCNE_ATTRIBUTES, b.path);
            if (!b.IsFolder() && (a.size != b.size || a.written != b.written)) Emit(SHCNE_UPDATEITEM, b.path);
        }
    }

    // The card folders after the change.
    const std::set<std::wstring>& Cards() const { return cardsAfter_; }
    // The files held for the next look (HoldVanishedFiles).
    const std::set<std::wstring>& Held() const { return held_; }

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

    // A vanished entry and a new one that may be the same (MayBeSame) are one entry renamed or moved, when
    // nothing else could be either of them: the one such pair in a folder (a rename in place), else the one
    // such pair anywhere (a move). An entry that cannot be told so is reported removed and created, never paired
    // by a guess. A folder's contents move with it and are not reported on their own.
    void PairRenames()
    {
        std::vector<std::wstring> gone, added;
        for (const std::wstring& g : gone_) {
            if (!MayBeRenamedFrom(g)) continue;
            const std::wstring* match = OnlyPartner(g, added_, &Differ::MayBeRenamedTo);
            if (!match) continue;
            // Paired only both ways: no other vanished entry could have become it either.
            const std::wstring* back = OnlyPartner(*match, gone_, &Differ::MayBeRenamedFrom);
            if (!back || *back != g) continue;
            const Entry& old = before_.at(g);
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

    void HoldVanished()
    {
        if (!holdFrom_) return;
        std::vector<std::wstring> gone;
        for (const std::wstring& key : gone_) {
            const std::wstring folder = ParentPath(key);
            if (!before_.at(key).IsFolder() && !holdFrom_->count(key) && (folder == L"\\" || after_.count(folder)))
                held_.insert(key);
            else
                gone.push_back(key);
        }
        gone_.swap(gone);
    }

    // Whether the entry that vanished from key can be the one new at fresh, renamed. A file is told by the
    // file system's number, untouched since (same size and write time). The file system gives a removed file's
    // number to the next one made, so the file must also have last changed no later than its folder (see
    // ChangedWithItsFolder). Without a number, or with its folder's time unknown, a file is never paired. A
    // folder's write time moves with its contents, so it is told by the file system's number where it has one.
    // As that too can be a removed folder's given to a new one, copied from the same template with the same
    // write time even, the new one must also hold an entry of the old one untouched where the old one's
    // entries are known (a window watched it); where none is known (it was empty, or nobody looked inside), it
    // must keep its write time and have last changed no later than its folder, as a file.
    bool MayBeSame(const std::wstring& key, const std::wstring& fresh) const
    {
        const Entry& a = before_.at(key);
        const Entry& b = after_.at(fresh);
        if (a.IsFolder() != b.IsFolder()) return false;
        if (!a.id || a.id != b.id) return false;
        if (!a.IsFolder()) return a.size == b.size && a.written == b.written && ChangedWithItsFolder(b);
        const Kept kept = KeptEntries(key, b);
        return kept == Kept::Unknown ? a.written == b.written && ChangedWithItsFolder(b) : kept == Kept::Some;
    }

    // Whether the entry last changed no later than its folder was last written: a rename changes both at one
    // instant, while an entry made anew is changed after its folder gained it (written, its times or
    // attributes set). A look at part of the watched set may not hold the folder's own entry: its write time is
    // then asked now. False when the folder's time is unknown.
    bool ChangedWithItsFolder(const Entry& entry) const
    {
        const std::wstring path = ParentPath(entry.path);
        auto folder = after_.find(UpperPath(path));
        if (folder != after_.end()) return folder->second.listed && entry.changed <= folder->second.listed;
        Entry now;
        return path != L"\\" && DescribeEntry(path, &now) && entry.changed <= now.written;
    }

    enum class Kept { Unknown, None, Some };

    // Whether the folder at fresh holds an entry of the one that vanished from key untouched: same name and
    // number, size, write and change time. A rename of the folder changes none of these; an entry made anew,
    // even one given a removed entry's number and a copy's times, has a change time of its own. Unknown when
    // no entry of the old one is known, or the new one has gone again since the look.
    Kept KeptEntries(const std::wstring& key, const Entry& fresh) const
    {
        std::vector<const Listing::value_type*> known;
        for (auto old = before_.lower_bound(key + L"\\"); old != before_.end() && IsBelowFolder(old->first, key);
             ++old)
            if (old->second.id && old->second.changed && ParentPath(old->first) == key) known.push_back(&*old);
        if (known.empty()) return Kept::Unknown;
        Listing read;
        const Listing* held = &after_;
        const std::wstring freshKey = UpperPath(fresh.path);
        auto below = after_.lower_bound(freshKey + L"\\");
        if (below == after_.end() || ParentPath(below->first) != freshKey) {
            // Not listed here (or empty): what it holds now is read; gone again already, it tells nothing.
            if (!ListFolder(fresh.path, &read)) return Kept::Unknown;
            held = &read;
        }
        for (const auto* old : known) {
            const Entry& was = old->second;
            auto same = held->find(freshKey + old->first.substr(key.size()));
            if (same == held->end()) continue;
            const Entry& is = same->second;
            if (is.IsFolder() == was.IsFolder() && is.id == was.id && is.size == was.size &&
                is.written == was.written && is.changed == was.changed)
                return Kept::Some;
        }
        return Kept::None;
    }

    bool MayBeRenamedFrom(const std::wstring& key) const
    {
        return !renamedFrom_.count(key) && !IsBelowAny(key, renamedFrom_) && !cardChanges_.count(key);
    }
    bool MayBeRenamedTo(const std::wstring& key) const
    {
        return !renamedInto_.count(key) && !IsBelowAny(key, renamedInto_) && !cardChanges_.count(key);
    }

    // The one entry among others (of the other listing) that key could have become or come from: the only
    // one alike in key's folder, or with none alike there the only one alike anywhere; null when there is
    // none or more than one.
    const std::wstring* OnlyPartner(const std::wstring& key, const std::vector<std::wstring>& others,
                                    bool (Differ::*open)(const std::wstring&) const) const
    {
        const bool gone = before_.count(key) != 0;
        const std::wstring folder = ParentPath(key);
        const std::wstring* here = nullptr;
        const std::wstring* anywhere = nullptr;
        int hereCount = 0, anywhereCount = 0;
        for (const std::wstring& other : others) {
            if (!(this->*open)(other)) continue;
            if (!(gone ? MayBeSame(key, other) : MayBeSame(other, key))) continue;
            anywhere = &other;
            ++anywhereCount;
            if (ParentPath(other) == folder) {
                here = &other;
                ++hereCount;
            }
        }
        if (hereCount) return hereCount == 1 ? here : nullptr;
        return anywhereCount == 1 ? anywhere : nullptr;
    }

    bool IsBelowAny(const std::wstring& key, const std::set<std::wstring>& folders) const
    {
        for (const std::wstring& folder : folders)
            if (IsBelowFolder(key, folder)) return true;
        return false;
    }

    void Removed(const Entry& entry)
    {
        std::wstring key = UpperPath(entry.path);
        if (entry.IsFolder() && IsRootChild(entry.path) && cardsBefore_.count(key) && !cardsAfter_.count(key)) {
            Emit(SHCNE_DRIVEREMOVED, entry.path);
            Emit(SHCNE_MEDIAREMOVED, entry.path);
        } else {
            Emit(entry.IsFolder() ? SHCNE_RMDIR : SHCNE_DELETE, entry.path);
        }
    }

    void Added(const Entry& entry)
    {
        std::wstring key = UpperPath(entry.path);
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
    const std::set<std::wstring>* holdFrom_ = nullptr;
    std::set<std::wstring> held_;
};

// The entry of a folder as a listing of its parent holds it; false when it is not a folder now.
bool FolderEntry(const std::wstring& path, Entry* entry)
{
    return !path.empty() && DescribeEntry(path, entry) && entry->IsFolder();
}

// A look whose listing cannot be trusted (another program changed or moved a folder while it was read) is
// taken again a moment later, up to this many times in all.
constexpr int kLookTries = 4;
constexpr DWORD kLookRetryMs = 20;

// Whether a listing of this fit is to be read again: a torn one always, a changing one when the folders had
// rested until now (during a storm a new read would change as well).
bool ReadAgain(ListingFit fit)
{
    return fit == ListingFit::Torn || (fit == ListingFit::Changing && g_state.settled);
}

// One try at a look at set, the whole watched set or a part of it: lists it and reports how it differs from
// what the watcher holds of it. FALSE when the look is to be tried again. A torn listing is tried again and, on
// the last try, dropped: the next look reports from the last listing that held. A changing one is tried again
// only when the folders rested until now (a change made while they were read); during a storm of changes,
// which goes on faster than any look, it is reported, but a file that vanished from it unpaired waits for the
// next look, where a new name of it shows.
bool TryLook(const WatchSet& set, bool whole, bool last)
{
    Listing fresh;
    std::vector<std::wstring> listed;
    const ListingFit fit = set.ListNotIn(WatchSet(), &fresh, &listed, whole ? g_state.afterRead : nullptr);
    if (whole) g_state.listed.swap(listed);
    if (!last && ReadAgain(fit)) return false;
    g_state.settled = fit == ListingFit::Settled;
    if (fit == ListingFit::Torn) return true;
    Listing part;
    if (!whole)
        for (const auto& item : g_state.listing)
            if (set.Covers(item.first)) part.insert(item);
    const Listing& before = whole ? g_state.listing : part;
    Differ differ(before, fresh, g_state.cards);
    if (fit == ListingFit::Changing) differ.HoldVanishedFiles(g_state.held);
    differ.Run();
    for (const std::wstring& key : differ.Held()) fresh[key] = before.at(key);
    if (whole) {
        g_state.held = differ.Held();
        g_state.listing.swap(fresh);
    } else {
        g_state.held.insert(differ.Held().begin(), differ.Held().end());
        for (const auto& item : part) g_state.listing.erase(item.first);
        g_state.listing.insert(fresh.begin(), fresh.end());
    }
    g_state.cards = differ.Cards();
    return true;
}

// Brings what the watcher holds of part of the watched set up to date now, reporting how it changed, as a look
// would.
void LookAt(const WatchSet& part)
{
    if (part.Empty()) return;
    for (int tries = 1; !TryLook(part, false, tries == kLookTries); ++tries) Sleep(kLookRetryMs);
}

void Run()
{
    while (WaitForSingleObject(g_state.stop, kScanIntervalMs) == WAIT_TIMEOUT) {
        for (int tries = 1;; ++tries) {
            {
                std::lock_guard<std::mutex> hold(g_state.look);
                if (TryLook(g_state.watched, true, tries == kLookTries)) break;
            }
            if (WaitForSingleObject(g_state.stop, kLookRetryMs) != WAIT_TIMEOUT) return;
        }
    }
}

} // namespace

BOOL WatchDeviceFolders(const std::vector<WatchedFolder>& folders, std::function<void(const ChangeEvent&)> receiver,
                        const std::wstring& asked)
{
    {
        std::lock_guard<std::mutex> hold(g_state.lock);
        g_state.receiver = std::move(receiver);
    }
    const bool running = g_state.thread.joinable();
    if (!running && GetFileAttributesW(L"D:\\") == INVALID_FILE_ATTRIBUTES) return FALSE;
    WatchSet watched(folders);
    {
        std::lock_guard<std::mutex> hold(g_state.look);
        if (!running) {
            g_state.cards = CardFolders();
            g_state.listing.clear();
            g_state.watched = WatchSet();
        }
        // A folder watched already may have changed since the last look: what the window reads of it now
        // would be newer than what the watcher holds, and a change of an entry it never saw could not be
        // reported as such (a file made and then renamed would be reported made only, its old name kept). Its
        // parent is looked at with it, so a folder renamed just before it is asked for under its new name is
        // reported renamed, not made.
        if (!asked.empty()) LookAt(g_state.watched.Below(asked == L"\\" ? asked : ParentPath(asked)));
        // Entries watched before keep their last state, so a change made meanwhile is still reported;
        // newly watched folders are listed now, so every change after the return is.
        Listing fresh, kept;
        std::vector<std::wstring> listed;
        for (int tries = 1; tries <= kLookTries; ++tries) {
            fresh.clear();
            listed.clear();
            if (!ReadAgain(watched.ListNotIn(g_state.watched, &fresh, &listed))) break;
        }
        for (const auto& item : g_state.listing)
            if (watched.Covers(item.first)) kept.insert(item);
        for (const auto& item : fresh)
            if (!g_state.watched.Covers(item.first)) kept.insert(item);
        // A newly listed folder whose parent was watched already, but made since the parent's last look, is
        // reported now, as that look would, and kept: its removal is then reported even when it comes before
        // the next look (its contents are listed, so they alone would be).
        for (const std::wstring& key : listed) {
            Entry made;
            if (!g_state.watched.Covers(key) || kept.count(key) || !FolderEntry(watched.PathOf(key), &made))
                continue;
            kept[key] = made;
            Emit(SHCNE_MKDIR, made.path);
        }
        g_state.listing.swap(kept);
        g_state.watched = watched;
    }
    if (running) return TRUE;
    g_state.stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_state.thread = std::thread(Run);
    return TRUE;
}

void StopDeviceWatcher()
{
    if (!g_state.thread.joinable()) return;
    SetEvent(g_state.stop);
    g_state.thread.join();
    CloseHandle(g_state.stop);
    g_state.stop = nullptr;
    {
        std::lock_guard<std::mutex> hold(g_state.look);
        g_state.listing.clear();
        g_state.watched = WatchSet();
        g_state.listed.clear();
        g_state.settled = true;
        g_state.held.clear();
    }
    std::lock_guard<std::mutex> hold(g_state.lock);
    g_state.receiver = nullptr;
}

std::vector<std::wstring> DeviceWatcherListedFolders()
{
    std::lock_guard<std::mutex> hold(g_state.look);
    return g_state.listed;
}

void SetDeviceWatcherReadHook(std::function<void(const std::wstring&)> afterRead)
{
    std::lock_guard<std::mutex> hold(g_state.look);
    g_state.afterRead = std::move(afterRead);
}

} // namespace shell
