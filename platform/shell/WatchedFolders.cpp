// Listings of watched folders. A folder is registered in whatever case the caller typed; it is listed under
// the name the file system gives it, so events name entries the same way whoever registered them.
#include "platform/shell/WatchedFolders.h"

#include "platform/device/DevicePaths.h"
#include "platform/device/FolderReader.h"

#include <algorithm>
#include <set>

namespace shell {
namespace {

std::wstring Join(const std::wstring& folder, const std::wstring& name)
{
    return folder == L"\\" ? L"\\" + name : folder + L"\\" + name;
}

bool IsDots(const wchar_t* name)
{
    return wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0;
}

ULONGLONG Ticks(const FILETIME& time)
{
    return ((ULONGLONG)time.dwHighDateTime << 32) | time.dwLowDateTime;
}

ULONGLONG WrittenTime(HANDLE folder)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(folder, &info)) return 0;
    return Ticks(info.ftLastWriteTime);
}

// Read through a reader that shares deletion: a search held open for the listing's duration would make
// another program's removal or rename of the folder fail. FALSE when the folder is not there to read; a
// folder that is there but cannot be read lists as empty. The file system names a folder's entries first and
// describes each after, skipping one that went meanwhile: an entry renamed while its folder is read can be
// missing under both names, so a folder whose entries changed while it was read leaves fit Changing; a folder
// found in the walk but gone when its turn came leaves it Torn.
bool List(const std::wstring& folder, bool recursive, Listing* listing, ListingFit* fit)
{
    std::vector<std::wstring> folders;
    {
        CFolderReader reader((L"D:" + folder).c_str());
        if (!reader.IsOpen()) {
            const DWORD error = GetLastError();
            return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
        }
        const ULONGLONG written = WrittenTime(reader.Handle());
        WIN32_FIND_DATAW data;
        ListedEntry entry;
        while (reader.Next(&data, &entry.id, &entry.changed)) {
            if (IsDots(data.cFileName)) continue;
            entry.path = Join(folder, data.cFileName);
            entry.attributes = data.dwFileAttributes;
            entry.size = ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
            entry.written = Ticks(data.ftLastWriteTime);
            (*listing)[UpperPath(entry.path)] = entry;
            if (recursive && entry.IsFolder()) folders.push_back(entry.path);
        }
        const ULONGLONG read = WrittenTime(reader.Handle());
        if (read != written) *fit = std::max(*fit, ListingFit::Changing);
        auto self = listing->find(UpperPath(folder));
        if (self != listing->end()) self->second.listed = read;
    }
    for (const std::wstring& sub : folders)
        if (!List(sub, true, listing, fit)) *fit = ListingFit::Torn;
    return true;
}

} // namespace

std::wstring UpperPath(std::wstring path)
{
    if (!path.empty()) CharUpperBuffW(&path[0], (DWORD)path.size());
    return path;
}

std::wstring ParentPath(const std::wstring& path)
{
    size_t cut = path.find_last_of(L'\\');
    return cut == 0 || cut == std::wstring::npos ? std::wstring(L"\\") : path.substr(0, cut);
}

bool IsBelowFolder(const std::wstring& path, const std::wstring& folder)
{
    if (folder == L"\\") return path.size() > 1 && path[0] == L'\\';
    return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == L'\\';
}

bool DescribeEntry(const std::wstring& path, ListedEntry* entry)
{
    HANDLE handle = CreateFileW((L"D:" + path).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    FILE_BASIC_INFO basic;
    const bool read = GetFileInformationByHandle(handle, &info) &&
                      GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic);
    CloseHandle(handle);
    if (!read) return false;
    entry->path = path;
    entry->attributes = info.dwFileAttributes;
    entry->size = ((ULONGLONG)info.nFileSizeHigh << 32) | info.nFileSizeLow;
    entry->written = Ticks(info.ftLastWriteTime);
    entry->id = ((ULONGLONG)info.nFileIndexHigh << 32) | info.nFileIndexLow;
    entry->changed = (ULONGLONG)basic.ChangeTime.QuadPart;
    return true;
}

bool ListFolder(const std::wstring& folder, Listing* listing)
{
    ListingFit fit = ListingFit::Settled;
    return List(folder, false, listing, &fit);
}

WatchSet::WatchSet(const std::vector<WatchedFolder>& folders)
{
    auto add = [this](const std::wstring& path, bool recursive) {
        Folder& folder = folders_[UpperPath(path)];
        if (folder.path.empty()) folder.path = CeSpellDevicePath(path);
        folder.recursive = folder.recursive || recursive;
    };
    for (const WatchedFolder& watched : folders) {
        add(watched.folder, watched.recursive);
        if (watched.folder != L"\\") add(ParentPath(watched.folder), false);
    }
    for (auto it = folders_.begin(); it != folders_.end();) {
        bool inner = false;
        for (const auto& other : folders_)
            if (other.second.recursive && IsBelowFolder(it->first, other.first)) inner = true;
        it = inner ? folders_.erase(it) : std::next(it);
    }
}

bool WatchSet::Covers(const std::wstring& key) const
{
    if (folders_.count(ParentPath(key))) return true;
    for (const auto& folder : folders_)
        if (folder.second.recursive && IsBelowFolder(key, folder.first)) return true;
    return false;
}

WatchSet WatchSet::Below(const std::wstring& path) const
{
    const std::wstring key = UpperPath(path);
    WatchSet part;
    for (const auto& folder : folders_) {
        if (folder.first == key || IsBelowFolder(folder.first, key)) part.folders_.insert(folder);
        else if (folder.second.recursive && IsBelowFolder(key, folder.first))
            part.folders_[key] = {CeSpellDevicePath(path), true};
    }
    return part;
}

std::wstring WatchSet::PathOf(const std::wstring& key) const
{
    auto folder = folders_.find(key);
    return folder == folders_.end() ? std::wstring() : folder->second.path;
}

ListingFit WatchSet::ListNotIn(const WatchSet& other, Listing* listing, std::vector<std::wstring>* listed,
                               const std::function<void(const std::wstring&)>& afterRead) const
{
    ListingFit fit = ListingFit::Settled;
    std::set<std::wstring> there;  // listed folders found to read
    for (const auto& folder : folders_) {
        auto same = other.folders_.find(folder.first);
        if (same != other.folders_.end() && same->second.recursive == folder.second.recursive) continue;
        if (List(folder.second.path, folder.second.recursive, listing, &fit)) there.insert(folder.first);
        listed->push_back(folder.first);
        if (afterRead) afterRead(folder.first);
    }
    // A folder and its parent are read one after the other: a folder moved away and back between the two
    // reads shows in the parent as gone (or still there) while its own read says otherwise.
    for (const std::wstring& key : *listed) {
        if (key == L"\\" || std::find(listed->begin(), listed->end(), ParentPath(key)) == listed->end()) continue;
        auto entry = listing->find(key);
        const bool entered = entry != listing->end() && entry->second.IsFolder();
        if (entered != (there.count(key) != 0)) fit = ListingFit::Torn;
    }
    return fit;
}

} // namespace shell
