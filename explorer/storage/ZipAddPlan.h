// What an add-to-archive command will write, collected before the archive is made, with the checks that
// refuse an archive the format cannot hold or one that would contain itself.
#pragma once
#include "platform/classlib/CString.h"

#include <vector>

struct ZipPlanItem {
    CString entryName;  // "\" between components; folders end in "\"
    CString source;     // empty for folders
    ULONGLONG size = 0;
    WIN32_FILE_ATTRIBUTE_DATA facts{};  // the file's attributes, times and size as the walk found them
};

enum ZipPlanCheck { eZipPlanOk, eZipPlanTooMany, eZipPlanTooLarge, eZipPlanIntoItself, eZipPlanNameTooLong };

class CZipAddPlan {
public:
    // The archive being written; it is never taken into the archive, however its path or a source's is
    // spelled ("." and ".." steps, letter case, short names).
    explicit CZipAddPlan(const wchar_t* archivePath);

    // A folder entry "prefix\name\" and everything below it, in the order the file system lists it.
    void AddFolder(const wchar_t* folderPath, const wchar_t* prefix);
    // One file under the given entry name.
    void AddFile(const wchar_t* entryName, const wchar_t* path);

    // eZipPlanNameTooLong: an entry name has more than kZipMaxName characters (GetLongName names it).
    ZipPlanCheck Check() const;
    const CString& GetLongName() const { return m_strLongName; }
    const std::vector<ZipPlanItem>& GetItems() const { return m_items; }
    int GetFileCount() const { return m_nFiles; }
    ULONGLONG GetTotalBytes() const { return m_nBytes; }

private:
    // folderPath as given and resolved (CeResolveDevicePath).
    void Walk(const wchar_t* folderPath, const CString& resolved, const wchar_t* prefix);
    void Push(const ZipPlanItem& item);
    void AddFound(const wchar_t* entryName, const wchar_t* path, const WIN32_FILE_ATTRIBUTE_DATA& facts);

    CString m_strArchive;  // resolved
    CString m_strLongName;
    std::vector<ZipPlanItem> m_items;
    int m_nFiles = 0;
    ULONGLONG m_nBytes = 0;
    BOOL m_bIntoItself = FALSE;
};

// The name proposed for an archive of a file or folder: its name with ".zip" for its extension, never the
// source itself ("x.zip" gives "x (2).zip"), and "Archive.zip" for a nameless source (the root).
CString ProposeArchiveName(const wchar_t* sourceName, BOOL isFolder);
// The folder part of a path ("\" for a file at the root) and the name part.
CString ZipFolderOf(const wchar_t* path);
CString ZipNameOf(const wchar_t* path);
// folder + "\" + name without doubling the backslash at the root.
CString ZipJoinPath(const wchar_t* folder, const wchar_t* name);
