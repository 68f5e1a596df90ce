// Target listings, the work folder and the rename that completes a copied file.
#include "explorer/storage/CopyTargets.h"

#include "explorer/core/PathHelpers.h"
#include "platform/card/StorageCard.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceFind.h"
#include "platform/wince/DeviceIo.h"
#include "platform/device/DevicePaths.h"

#include <vector>

namespace {

std::wstring Key(const wchar_t* text)
{
    return text;
}

CString Join(const wchar_t* folder, const wchar_t* name)
{
    CString path = folder;
    AppendPathComponent(path, name);
    return path;
}

// The folder that holds path ("\" for an item of the root), and the item's name; an empty parent for a root.
void SplitPath(const wchar_t* path, CString& parent, CString& name)
{
    CString p = path;
    RemoveTrailingBackslash(p);
    int slash = p.ReverseFind(L'\\');
    if (slash < 0 || slash == p.GetLength() - 1) {
        parent.Empty();
        name.Empty();
        return;
    }
    parent = slash ? p.Left(slash) : CString(L"\\");
    name = p.Mid(slash + 1);
}

// Renames through the file's own open handle: the runtime looks the new name up once, where a move by names
// opens the file again and looks the new name up twice (reading the whole folder each time it is missing).
BOOL RenameByHandle(HANDLE file, const wchar_t* path, BOOL replace)
{
    // In the device's host form, as every device call names a path: the name exactly as given.
    const std::wstring host = CeHostPath(path);
    const wchar_t* to = host.c_str();
    size_t bytes = host.size() * sizeof(wchar_t);
    std::vector<BYTE> buffer(sizeof(FILE_RENAME_INFO) + bytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = replace ? TRUE : FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = (DWORD)bytes;
    memcpy(info->FileName, to, bytes);
    return SetFileInformationByHandle(file, FileRenameInfo, info, (DWORD)buffer.size());
}

} // namespace

bool CCopyTargets::DeviceOrder::operator()(const std::wstring& a, const std::wstring& b) const
{
    return CeCompareDevicePaths(a.c_str(), b.c_str()) < 0;
}

CCopyTargets::CCopyTargets(const wchar_t* destination) : m_destination(destination)
{
    RemoveTrailingBackslash(m_destination);
    if (m_destination.IsEmpty()) m_destination = L"\\";
}

CCopyTargets::~CCopyTargets()
{
    for (const auto& work : m_workFolders) CeRemoveDirectory(work.second.path);
}

CCopyTargets::Names& CCopyTargets::NamesOf(const wchar_t* folder)
{
    CString key = folder;
    RemoveTrailingBackslash(key);
    auto found = m_folders.find(Key(key));
    if (found != m_folders.end()) return found->second;
    Names& names = m_folders[Key(key)];
    WIN32_FIND_DATAW data;
    HANDLE search = CeFindFirstFile(Join(key.IsEmpty() ? L"\\" : (const wchar_t*)key, L"*.*"), &data);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names[Key(data.cFileName)] = data.dwFileAttributes;
    while (CeFindNextFile(search, &data));
    CeFindClose(search);
    return names;
}

const std::wstring* CCopyTargets::WorkFolderNamed(const wchar_t* folder, const wchar_t* name)
{
    if (m_workFolders.empty()) return nullptr;
    CString parent = folder;
    RemoveTrailingBackslash(parent);
    auto work = m_workFolders.find(Key(parent.IsEmpty() ? L"\\" : (const wchar_t*)parent));
    return work != m_workFolders.end() && CeSameDevicePath(work->second.name, name) ? &work->first : nullptr;
}

DWORD CCopyTargets::Existing(const wchar_t* folder, const wchar_t* name)
{
    Names& names = NamesOf(folder);
    auto found = names.find(Key(name));
    if (found == names.end() || WorkFolderNamed(folder, name)) return INVALID_FILE_ATTRIBUTES;
    return found->second;
}

BOOL CCopyTargets::FreeName(const wchar_t* folder, const wchar_t* name)
{
    const std::wstring* parent = WorkFolderNamed(folder, name);
    if (!parent || RemoveWorkFolder(*parent)) return TRUE;
    // Something was left in it: it moves to a work name of its own.
    WorkFolder& work = m_workFolders[*parent];
    Names& names = NamesOf(parent->c_str());
    while (m_nextWorkFolder < 1000) {
        CString renamed;
        renamed.Format(L"FVC%lu.TMP", ++m_nextWorkFolder);
        if (names.count(Key(renamed))) continue;
        CString to = Join(parent->c_str(), renamed);
        if (CeMoveFile(work.path, to)) {
            names.erase(Key(work.name));
            names[Key(renamed)] = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN;
            work = WorkFolder{to, renamed};
            return TRUE;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
}

void CCopyTargets::NoteNewFolder(const wchar_t* folder)
{
    CString key = folder;
    RemoveTrailingBackslash(key);
    m_folders[Key(key)];
    NoteFolder(key);
}

void CCopyTargets::NoteFolder(const wchar_t* folder)
{
    CString parent, name;
    SplitPath(folder, parent, name);
    if (!parent.IsEmpty()) NamesOf(parent)[Key(name)] = FILE_ATTRIBUTE_DIRECTORY;
}

BOOL CCopyTargets::MakeFolderPath(const wchar_t* folder)
{
    CString path = folder, parent, name;
    RemoveTrailingBackslash(path);
    SplitPath(path, parent, name);
    if (parent.IsEmpty()) return TRUE;  // a root
    DWORD attributes = Existing(parent, name);
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!MakeFolderPath(parent)) return FALSE;
    if (!FreeName(parent, name)) return FALSE;
    if (CeCreateDirectory(path)) {
        NoteNewFolder(path);
        return TRUE;
    }
    // Made by someone else since the parent was listed.
    attributes = CeGetFileAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
    NoteFolder(path);
    return TRUE;
}

BOOL CCopyTargets::MakeWorkFolder(const CString& parent, const wchar_t* targetName)
{
    // The name is picked from the parent's listing; a folder made meanwhile fails the create. The numbers
    // only go up, so a name that a target took from a work folder is not picked again.
    Names& names = NamesOf(parent);
    while (m_nextWorkFolder < 1000) {
        CString name;
        name.Format(L"FVC%lu.TMP", ++m_nextWorkFolder);
        if (names.count(Key(name)) || CeSameDevicePath(name, targetName)) continue;
        CString folder = Join(parent, name);
        if (CeCreateDirectory(folder)) {
            CeSetFileAttributes(folder, FILE_ATTRIBUTE_HIDDEN);
            names[Key(name)] = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN;
            m_workFolders[Key(parent)] = WorkFolder{folder, name};
            return TRUE;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) return FALSE;
    }
    return FALSE;
}

BOOL CCopyTargets::RemoveWorkFolder(const std::wstring& parent)
{
    auto work = m_workFolders.find(parent);
    if (!CeRemoveDirectory(work->second.path)) return FALSE;
    NamesOf(parent.c_str()).erase(Key(work->second.name));
    m_workFolders.erase(work);
    return TRUE;
}

BOOL CCopyTargets::WritesInPlace(const wchar_t* folder)
{
    return CeIsCardPath(folder);
}

HANDLE CCopyTargets::CreateWorkFile(const wchar_t* folder, const wchar_t* name, CString& workPath)
{
    if (!FreeName(folder, name)) return INVALID_HANDLE_VALUE;
    if (WritesInPlace(folder)) return CreateWorkFileBeside(folder, name, workPath);
    auto work = m_workFolders.find(Key(m_destination));
    if (work == m_workFolders.end()) {
        if (!MakeWorkFolder(m_destination, name)) return INVALID_HANDLE_VALUE;
        work = m_workFolders.find(Key(m_destination));
    }
    for (;;) {
        CString workName;
        workName.Format(L"%lu.tmp", ++m_nextWork);
        workPath = Join(work->second.path, workName);
        HANDLE file =
            CeCreateFile(workPath, GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
}

HANDLE CCopyTargets::CreateWorkFileBeside(const wchar_t* folder, const wchar_t* name, CString& workPath)
{
    // One directory entry (an upper-case 8.3 name), which the target's name takes over at Commit; the data
    // may use the clusters of the target it replaces.
    // FVW1.TMP to FVW99999.TMP stay 8.3 names; the count starts again after the last.
    constexpr DWORD kWorkNames = 99999;
    Names& names = NamesOf(folder);
    for (DWORD tried = 0; tried < kWorkNames; ++tried) {
        m_nextWork = m_nextWork % kWorkNames + 1;
        CString workName;
        workName.Format(L"FVW%lu.TMP", m_nextWork);
        if (names.count(Key(workName))) continue;
        workPath = Join(folder, workName);
        HANDLE file = CeCreateFile(workPath, GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN,
                                   nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            if (Existing(folder, name) != INVALID_FILE_ATTRIBUTES) CeNoteFileReplaces(file, Join(folder, name));
            return file;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

HANDLE CCopyTargets::CreateNew(const wchar_t* folder, const wchar_t* name)
{
    if (!FreeName(folder, name)) {
        SetLastError(ERROR_FILE_EXISTS);
        return INVALID_HANDLE_VALUE;
    }
    return CeCreateFile(Join(folder, name), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
}

void CCopyTargets::NoteFile(const wchar_t* folder, const wchar_t* name)
{
    NamesOf(folder)[Key(name)] = FILE_ATTRIBUTE_ARCHIVE;
}

BOOL CCopyTargets::Commit(HANDLE workFile, const wchar_t* workPath, const wchar_t* folder, const wchar_t* name,
                          BOOL replace)
{
    // The new name takes entries in its folder on a card, and the work file's go.
    const CString target = Join(folder, name);
    if (!CeNamesFit(target.str()) || !CeCardRoomForName(target, false, workPath) ||
        !RenameByHandle(workFile, target, replace))
        return FALSE;
    NoteFile(folder, name);
    return TRUE;
}
