// Output written beside its destination and moved over it only when complete.
#include "explorer/storage/WorkFile.h"

#include "explorer/core/AppLog.h"

CString CreateFreshFile(const wchar_t* folder, const wchar_t* prefix)
{
    wchar_t path[MAX_PATH];
    if (!GetTempFileNameW(folder, prefix, 0, path)) return CString();
    return CString(path);
}

CWorkFile::~CWorkFile()
{
    CloseFile();
    if (!m_strPath.IsEmpty()) DeleteFileW(m_strPath);
}

BOOL CWorkFile::Create(const wchar_t* destination)
{
    m_strDestination = destination;
    CString folder = GetFolderOfFile(destination);
    m_strPath = CreateFreshFile(folder.IsEmpty() ? CString(L"\\") : folder);
    if (m_strPath.IsEmpty()) return FALSE;
    m_hFile = CreateFileW(m_strPath, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return m_hFile != INVALID_HANDLE_VALUE;
}

BOOL CWorkFile::Write(const void* bytes, DWORD count)
{
    DWORD written = 0;
    return WriteFile(m_hFile, bytes, count, &written, nullptr) && written == count;
}

void CWorkFile::SetTimes(const FILETIME& creation, const FILETIME& access, const FILETIME& write)
{
    SetFileTime(m_hFile, &creation, &access, &write);
}

BOOL CWorkFile::Commit()
{
    CloseFile();
    if (m_strPath.IsEmpty() || !MoveFileExW(m_strPath, m_strDestination, MOVEFILE_REPLACE_EXISTING)) return FALSE;
    m_strPath.Empty();
    return TRUE;
}

void CWorkFile::CloseFile()
{
    if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}
