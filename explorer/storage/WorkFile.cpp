// Output written apart from its destination and given the destination's name only when complete.
#include "explorer/storage/WorkFile.h"

#include "explorer/storage/CopyTargets.h"
#include "platform/wince/DeviceIo.h"

CString CreateFreshFile(const wchar_t* folder, const wchar_t* prefix)
{
    wchar_t path[MAX_PATH];
    if (!GetTempFileNameW(folder, prefix, 0, path)) return CString();
    return CString(path);
}

CWorkFile::~CWorkFile()
{
    if (m_hFile == INVALID_HANDLE_VALUE) return;
    CeCloseHandle(m_hFile);
    if (!m_bCommitted) DeleteFileW(m_strPath);
}

BOOL CWorkFile::Create()
{
    m_hFile = m_targets.CreateWorkFile(m_strPath);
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

BOOL CWorkFile::Commit(const wchar_t* folder, const wchar_t* name, BOOL replace)
{
    m_bCommitted = m_targets.Commit(m_hFile, folder, name, replace);
    return m_bCommitted;
}
