// The target side of one copy, move or extraction. Each target folder is listed once, at its first use, into a set of
// names compared as the device compares them (CeCompareDevicePaths), so asking whether a target exists costs no
// lookup of a missing name (which makes the runtime read the whole folder). A target known missing may be
// made new in place (CreateNew), which fails on a file made since the listing; on a storage card a new target
// always is (WritesInPlace), as anything else would take room the result does not need. Otherwise a file's
// data is written to a work file that takes the target's name by one rename of its own handle when complete.
// Off a card the work file lies in a work folder in the destination (hidden, "FVC<n>.TMP", removed when the
// operation ends), so creating it reads no large folder; on a card it lies beside its target under one
// upper-case 8.3 name ("FVW<n>.TMP", one directory entry, which the target's name takes over) and may use
// the clusters of the target it replaces. A target that turned up after the listing makes that rename fail
// with ERROR_ALREADY_EXISTS instead of being replaced unasked. A work folder is in its folder's listing but
// is no target: a target of its name makes it go before the target is made (it is removed when empty, as it
// is between targets, else renamed) and the next work file gets a work folder of a new name, so a user's
// item of that name is copied like any other and never merged into it.
#pragma once
#include "platform/classlib/CString.h"

#include <map>
#include <string>

class CCopyTargets {
public:
    // Every target of the operation lies in destination or below it (same volume).
    explicit CCopyTargets(const wchar_t* destination);
    ~CCopyTargets();
    CCopyTargets(const CCopyTargets&) = delete;
    CCopyTargets& operator=(const CCopyTargets&) = delete;

    // The device attributes of folder\name as the folder's listing gave them (the listing made now if this
    // is the folder's first use); INVALID_FILE_ATTRIBUTES when it holds no such name or only the work folder.
    DWORD Existing(const wchar_t* folder, const wchar_t* name);
    // Called before folder\name is made: a work folder of the name gives it up (removed when empty, else
    // renamed). FALSE with ERROR_ALREADY_EXISTS when it can do neither; the name is then not to be used.
    BOOL FreeName(const wchar_t* folder, const wchar_t* name);
    // The operation made this folder: it holds nothing, no listing is needed; its parent's listing gets it.
    void NoteNewFolder(const wchar_t* folder);
    // folder exists (found by a failed create): its parent's listing gets it; it is listed at its first use.
    void NoteFolder(const wchar_t* folder);
    // Makes the folder and every missing folder above it, known missing from their parents' listings, and
    // notes the ones it made; TRUE when the folder exists afterwards (FALSE when a file holds one of the names).
    BOOL MakeFolderPath(const wchar_t* folder);
    // TRUE when a new target in folder is to be made in place (CreateNew) rather than through a work file:
    // on a storage card.
    BOOL WritesInPlace(const wchar_t* folder);
    // A new work file for the data of the target folder\name, on folder's volume (a work folder made for it
    // takes another name than the target's), opened for writing and renaming with CeCreateFile (close it
    // with CeCloseHandle); its path in workPath. INVALID_HANDLE_VALUE with the error kept when it cannot be
    // made.
    HANDLE CreateWorkFile(const wchar_t* folder, const wchar_t* name, CString& workPath);
    // Makes folder\name itself, opened for writing and deleting with CeCreateFile (close it with
    // CeCloseHandle); fails with ERROR_FILE_EXISTS on a file or folder of the name, whoever made it (a work
    // folder of the name gives it up first).
    HANDLE CreateNew(const wchar_t* folder, const wchar_t* name);
    // folder\name is a file now (made new and kept).
    void NoteFile(const wchar_t* folder, const wchar_t* name);
    // Gives the open work file, every byte written, the name folder\name; an existing target is replaced
    // only when replace is TRUE (else FALSE with ERROR_ALREADY_EXISTS). The name is noted in the folder's set.
    BOOL Commit(HANDLE workFile, const wchar_t* workPath, const wchar_t* folder, const wchar_t* name, BOOL replace);

private:
    // Names and paths ordered by the device's one comparison (CeCompareDevicePaths).
    struct DeviceOrder {
        bool operator()(const std::wstring& a, const std::wstring& b) const;
    };
    using Names = std::map<std::wstring, DWORD, DeviceOrder>;

    Names& NamesOf(const wchar_t* folder);
    HANDLE CreateWorkFileBeside(const wchar_t* folder, const wchar_t* name, CString& workPath);
    BOOL MakeWorkFolder(const CString& parent, const wchar_t* targetName);
    BOOL RemoveWorkFolder(const std::wstring& parent);
    // The work folder in folder when its name is name; nullptr otherwise.
    const std::wstring* WorkFolderNamed(const wchar_t* folder, const wchar_t* name);

    struct WorkFolder {
        CString path, name;
    };

    CString m_destination;
    std::map<std::wstring, Names, DeviceOrder> m_folders;          // by folder
    std::map<std::wstring, WorkFolder, DeviceOrder> m_workFolders; // by work parent
    DWORD m_nextWork = 0, m_nextWorkFolder = 0;
};
