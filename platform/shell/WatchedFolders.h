// The part of the device a change watcher looks at: the folders windows registered, each with its parent's
// listing (so the folder's own rename or removal is seen) and, when recursive, everything below it.
#pragma once
#include <windows.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace shell {

struct WatchedFolder {
    std::wstring folder;  // device path; "\" for the root
    bool recursive;       // everything below counts too
};

// One entry of a listing, as the file system reports it.
struct ListedEntry {
    std::wstring path;  // device path as the file system spells it
    DWORD attributes;
    ULONGLONG size;
    ULONGLONG written;
    ULONGLONG id = 0;       // the number the file system knows the entry by, kept through renames; 0 if none
    ULONGLONG changed = 0;  // when the entry itself last changed: its contents, its name or its attributes
    ULONGLONG listed = 0;   // a folder: its write time once its own entries were read; 0 if they were not
    bool IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
};

using Listing = std::map<std::wstring, ListedEntry>;  // upper-cased path -> entry

// How far a listing can be trusted. Folders are read one at a time while other programs go on changing them.
enum class ListingFit {
    Settled,   // no folder changed while it was read
    Changing,  // a folder gained, lost or renamed entries while it was read: one may be missing
    Torn,      // a folder moved or went between its parent's read and its own: entries named where they never were
};

std::wstring UpperPath(std::wstring path);
// The folder holding a device path; "\" for an entry at the root.
std::wstring ParentPath(const std::wstring& path);
// TRUE when the path lies somewhere below the folder (both spelled alike, "\" for the root).
bool IsBelowFolder(const std::wstring& path, const std::wstring& folder);

// The entry at a device path as a listing of its folder would hold it; FALSE when there is none.
bool DescribeEntry(const std::wstring& path, ListedEntry* entry);
// Lists a folder's own entries (not what lies below them); FALSE when it is not there to read.
bool ListFolder(const std::wstring& folder, Listing* listing);

// The folders to list for a set of watched folders: each listed once, none below a recursive one.
class WatchSet {
public:
    WatchSet() = default;
    explicit WatchSet(const std::vector<WatchedFolder>& folders);

    // TRUE when a listing of this set holds the entry with this upper-cased path.
    bool Covers(const std::wstring& key) const;
    // Lists the set's folders that other does not list the same way into listing; each listed folder's
    // upper-cased path is appended to listed. afterRead, when given, is called with it once the folder is read.
    ListingFit ListNotIn(const WatchSet& other, Listing* listing, std::vector<std::wstring>* listed,
                         const std::function<void(const std::wstring&)>& afterRead = nullptr) const;
    bool Empty() const { return folders_.empty(); }
    // The part of this set that lists the folder at path and what lies below it, listed the same way (a folder
    // listed only as part of a recursive one is listed so on its own); empty when the set lists none of it.
    WatchSet Below(const std::wstring& path) const;
    // The folder of this upper-cased path as the set spells it; empty when the set does not list it.
    std::wstring PathOf(const std::wstring& key) const;

private:
    struct Folder {
        std::wstring path;  // as the file system spells it where the folder exists
        bool recursive;
    };
    std::map<std::wstring, Folder> folders_;  // upper-cased path -> folder
};

} // namespace shell
