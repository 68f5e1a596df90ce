// Target listings, the work folder and the rename that completes a copied file.
#include "explorer/storage/CopyTargets.h"

#include "explorer/core/PathHelpers.h"
#include "platform/wince/DeviceFind.h"
#include "platform/wince/DeviceIo.h"

#include <vector>

namespace {

std::wstring Upper(const wchar_t* text)
{
    std::wstring upper = text;
    if (!upper.empty()) CharUpperBuffW(&upper[0], (DWORD)upper.size());
    return upper;
}

CString Join(const wchar_t* folder, const wchar_t* name)
{
    CString path = folder;
    AppendPathComponent(path, name);
    return path;
}

// Renames through the file's own open handle: the runtime looks the new name up once, where a move by names
// opens the file again and looks the new name up twice (reading the whole folder each time it is missing).
BOOL RenameByHandle(HANDLE file, const wchar_t* to, BOOL replace)
{
    size_t bytes = wcslen(to) * sizeof(wchar_t);
    std::vector<BYTE> buffer(sizeof(FILE_RENAME_INFO) + bytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = replace ? TRUE : FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = (DWORD)bytes;
    memcpy(info->FileName, to, bytes);
    return SetFileInformationByHandle(file, FileRenameInfo, info, (DWORD)buffer.size());
}

} // namespace

CCopyTargets::CCopyTargets(const wchar_t* destination) : m_destination(destination)
{
    RemoveTrailingBackslash(m_destination);
    if (m_destination.IsEmpty()) m_destination = L"\\";
}

CCopyTargets::~CCopyTargets()
{
    if (!m_workFolder.IsEmpty()) RemoveDirectoryW(m_workFolder);
}

std::map<std::wstring, DWORD>& CCopyTargets::NamesOf(const wchar_t* folder)
{
    CString key = folder;
    RemoveTrailingBackslash(key);
    auto found = m_folders.find(Upper(key));
    if (found != m_folders.end()) return found->second;
    std::map<std::wstring, DWORD>& names = m_folders[Upper(key)];
    WIN32_FIND_DATAW data;
    HANDLE search = CeFindFirstFile(Join(key.IsEmpty() ? L"\\" : (const wchar_t*)key, L"*.*"), &data);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names[Upper(data.cFileName)] = data.dwFileAttributes;
    while (CeFindNextFile(search, &data));
    CeFindClose(search);
    return names;
}

DWORD CCopyTargets::Existing(const wchar_t* folder, const wchar_t* name)
{
    const std::map<std::wstring, DWORD>& names = NamesOf(folder);
    auto found = names.find(Upper(name));
    return found == names.end() ? INVALID_FILE_ATTRIBUTES : found->second;
}

void CCopyTargets::NoteNewFolder(const wchar_t* folder)
{
    CString key = folder;
    RemoveTrailingBackslash(key);
    m_folders[Upper(key)];
}

BOOL CCopyTargets::MakeFolderPath(const wchar_t* folder)
{
    CString path = folder;
    RemoveTrailingBackslash(path);
    int slash = path.ReverseFind(L'\\');
    if (slash < 0 || slash == path.GetLength() - 1) return TRUE;  // a root
    CString parent = slash ? path.Left(slash) : CString(L"\\"), name = path.Mid(slash + 1);
    DWORD attributes = Existing(parent, name);
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!MakeFolderPath(parent)) return FALSE;
    if (CreateDirectoryW(path, nullptr)) {
        NoteNewFolder(path);
    } else {
        // Made by someone else since the parent was listed.
        attributes = CeGetFileAttributes(path);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
    }
    NamesOf(parent)[Upper(name)] = FILE_ATTRIBUTE_DIRECTORY;
    return TRUE;
}

BOOL CCopyTargets::MakeWorkFolder()
{
    // The name is picked from the destination's listing; a folder made meanwhile under it fails the create.
    const std::map<std::wstring, DWORD>& names = NamesOf(m_destination);
    for (DWORD n = 1; n < 1000; ++n) {
        CString name;
        name.Format(L"fvc%lu.tmp", n);
        if (names.count(Upper(name))) continue;
        CString folder = Join(m_destination, name);
        if (CreateDirectoryW(folder, nullptr)) {
            SetFileAttributesW(folder, FILE_ATTRIBUTE_HIDDEN);
            m_workFolder = folder;
            return TRUE;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) return FALSE;
    }
    return FALSE;
}

HANDLE CCopyTargets::CreateWorkFile(CString& workPath)
{
    if (m_workFolder.IsEmpty() && !MakeWorkFolder()) return INVALID_HANDLE_VALUE;
    for (;;) {
        CString name;
        name.Format(L"%lu.tmp", ++m_nextWork);
        workPath = Join(m_workFolder, name);
        HANDLE file =
            CeCreateFile(workPath, GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
}

HANDLE CCopyTargets::CreateNew(const wchar_t* folder, const wchar_t* name)
{
    return CeCreateFile(Join(folder, name), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
}

void CCopyTargets::NoteFile(const wchar_t* folder, const wchar_t* name)
{
    NamesOf(folder)[Upper(name)] = FILE_ATTRIBUTE_ARCHIVE;
}

BOOL CCopyTargets::Commit(HANDLE workFile, const wchar_t* folder, const wchar_t* name, BOOL replace)
{
    if (!RenameByHandle(workFile, Join(folder, name), replace)) return FALSE;
    NoteFile(folder, name);
    return TRUE;
}
