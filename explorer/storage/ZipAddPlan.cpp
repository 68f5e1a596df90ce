// What an add-to-archive command will write, and the checks made before anything is written.
#include "explorer/storage/ZipAddPlan.h"

#include "explorer/core/ResourceString.h"
#include "explorer/resources/ZipIds.h"
#include "explorer/storage/ZipFormat.h"
#include "platform/wince/DeviceFind.h"
#include "platform/device/DevicePaths.h"

// "\Card\a.txt" gives "\Card". A backslash at position 0 and no backslash at all both give the
// root.
CString ZipFolderOf(const wchar_t* path)
{
    CString text(path);
    int slash = text.ReverseFind(L'\\');
    return slash > 0 ? text.Left(slash) : CString(L"\\");
}

// Trailing backslashes go first, so "\Card\Docs\" gives "Docs". The root keeps its single
// backslash in the loop and ends up with an empty name.
CString ZipNameOf(const wchar_t* path)
{
    CString text(path);
    while (text.GetLength() > 1 && text[text.GetLength() - 1] == L'\\') text = text.Left(text.GetLength() - 1);
    int slash = text.ReverseFind(L'\\');
    return slash >= 0 ? text.Mid(slash + 1) : text;
}

CString ZipJoinPath(const wchar_t* folder, const wchar_t* name)
{
    CString path(folder);
    if (path.IsEmpty() || path[path.GetLength() - 1] != L'\\') path += L"\\";
    return path + name;
}

CString ProposeArchiveName(const wchar_t* sourceName, BOOL isFolder)
{
    CString name(sourceName);
    if (name.IsEmpty() || name == L"\\") return LoadResourceString(IDS_ZIP_DEFAULT_NAME);
    // Only a dot after the first character starts an extension: ".profile" becomes ".profile.zip".
    // A folder's dots belong to its name, so "v1.2" becomes "v1.2.zip".
    int dot = isFolder ? -1 : name.ReverseFind(L'.');
    CString base = dot > 0 ? name.Left(dot) : name;
    CString proposal = base + L".zip";
    if (CeSameDevicePath(proposal, name)) proposal = base + L" (2).zip";
    return proposal;
}

CZipAddPlan::CZipAddPlan(const wchar_t* archivePath) : m_strArchive(CeResolveDevicePath(archivePath)) {}

void CZipAddPlan::AddFolder(const wchar_t* folderPath, const wchar_t* prefix)
{
    Walk(folderPath, CeResolveDevicePath(folderPath), prefix);
}

// Recurses with two spellings of the same folder: folderPath opens the files, resolved is compared
// with the archive's path. The archive's folder is compared once for each folder walked, and file
// names only where that matched. An archive met here is left out quietly, unlike in AddFile.
void CZipAddPlan::Walk(const wchar_t* folderPath, const CString& resolved, const wchar_t* prefix)
{
    // The walk finds names as they are; only its start is spelled by the caller.
    BOOL holdsArchive = CeSameDevicePath(ZipFolderOf(m_strArchive), resolved);
    CString archiveName = ZipNameOf(m_strArchive);
    // With prefix "Docs" and a folder "Sub" the entries below start with "Docs\Sub\"; without a
    // prefix they start with "Sub\".
    CString entryFolder = prefix && *prefix ? CString(prefix) + L"\\" + ZipNameOf(resolved) : ZipNameOf(resolved);
    ZipPlanItem folder;
    folder.entryName = entryFolder + L"\\";
    // Pushed before the contents, so a folder comes ahead of its files and an empty one still has
    // an entry.
    Push(folder);
    WIN32_FIND_DATAW found;
    HANDLE search = CeFindFirstFile(ZipJoinPath(folderPath, L"*"), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        CString path = ZipJoinPath(folderPath, found.cFileName);
        if (CeWalkEnters(found.dwFileAttributes))
            Walk(path, ZipJoinPath(resolved, found.cFileName), entryFolder);
        else if (!holdsArchive || !CeSameDevicePath(archiveName, found.cFileName))
            AddFound(entryFolder + L"\\" + found.cFileName, path,
                     WIN32_FILE_ATTRIBUTE_DATA{found.dwFileAttributes, found.ftCreationTime, found.ftLastAccessTime,
                                               found.ftLastWriteTime, found.nFileSizeHigh, found.nFileSizeLow});
    } while (CeFindNextFile(search, &found));
    CeFindClose(search);
}

// Naming the archive itself as a source adds no item but sets the flag that makes Check refuse the
// whole plan.
void CZipAddPlan::AddFile(const wchar_t* entryName, const wchar_t* path)
{
    if (CeSameDevicePath(m_strArchive, CeResolveDevicePath(path).c_str())) {
        m_bIntoItself = TRUE;
        return;
    }
    // Zeroed first, so a file whose attributes cannot be read is planned with size 0.
    WIN32_FILE_ATTRIBUTE_DATA facts{};
    GetFileAttributesExW(CeHostPath(path).c_str(), GetFileExInfoStandard, &facts);
    AddFound(entryName, path, facts);
}

// Both the walk and AddFile end here. Folders go straight to Push, so they count neither as files
// nor as bytes.
void CZipAddPlan::AddFound(const wchar_t* entryName, const wchar_t* path, const WIN32_FILE_ATTRIBUTE_DATA& facts)
{
    ZipPlanItem item;
    item.entryName = entryName;
    item.source = path;
    item.facts = facts;
    // The cast comes before the shift because a DWORD cannot be shifted by 32. High 1 and low 5
    // give 4294967301.
    item.size = (ULONGLONG)facts.nFileSizeHigh << 32 | facts.nFileSizeLow;
    Push(item);
    ++m_nFiles;
    m_nBytes += item.size;
}

// Remembers only the first name that is too long. The item is still added; Check does the
// refusing.
void CZipAddPlan::Push(const ZipPlanItem& item)
{
    // Counted in characters, as reader and writer count them.
    if (item.entryName.GetLength() > kZipMaxName && m_strLongName.IsEmpty()) m_strLongName = item.entryName;
    m_items.push_back(item);
}

// The first reason that applies is returned, in the order of the tests.
ZipPlanCheck CZipAddPlan::Check() const
{
    if (m_bIntoItself) return eZipPlanIntoItself;
    if (m_items.size() > kZipMaxEntries) return eZipPlanTooMany;
    if (!m_strLongName.IsEmpty()) return eZipPlanNameTooLong;
    // Stored data at worst, with every record: anything past 4 GB would wrap the format's offsets.
    ULONGLONG records = kZipEndRecordSize;
    // Each name is stored in both the local and the central record, at no more than three UTF-8
    // bytes per character, so a name of 10 characters counts as 60 bytes.
    for (const ZipPlanItem& item : m_items)
        records += kZipLocalHeaderSize + kZipLocalExtraSize + kZipCentralHeaderSize + kZipCentralExtraSize +
                   2 * (ULONGLONG)item.entryName.GetLength() * 3;
    if (m_nBytes + records > kZipMaxOffset) return eZipPlanTooLarge;
    return eZipPlanOk;
}
