// A target written in place when it is new, through a work file when it replaces one, deleted unless kept.
#include "explorer/storage/TargetFile.h"

#include "explorer/storage/CopyTargets.h"
#include "platform/wince/DeviceFileData.h"
#include "platform/wince/DeviceIo.h"

CTargetFile::CTargetFile(CCopyTargets& targets, const wchar_t* folder, const wchar_t* name)
    : m_targets(targets), m_strFolder(folder), m_strName(name)
{
}

CTargetFile::~CTargetFile()
{
    if (m_hFile == INVALID_HANDLE_VALUE) return;
    if (!m_bCommitted) {
        // Through the handle, not the name: once closed, the name may be someone else's file.
        FILE_DISPOSITION_INFO dispose = {TRUE};
        SetFileInformationByHandle(m_hFile, FileDispositionInfo, &dispose, sizeof dispose);
    }
    CeCloseHandle(m_hFile);
}

BOOL CTargetFile::CreateNew()
{
    m_hFile = m_targets.CreateNew(m_strFolder, m_strName);
    return m_hFile != INVALID_HANDLE_VALUE;
}

BOOL CTargetFile::CreateReplacement(BOOL replace)
{
    m_hFile = m_targets.CreateWorkFile(m_strFolder, m_strName, m_strWorkPath);
    m_bReplacing = TRUE;
    m_bReplace = replace;
    return m_hFile != INVALID_HANDLE_VALUE;
}

BOOL CTargetFile::Write(const void* bytes, DWORD count)
{
    DWORD written = 0;
    return CeWriteFile(m_hFile, bytes, count, &written, nullptr) && written == count;
}

void CTargetFile::SetTimes(const FILETIME& creation, const FILETIME& access, const FILETIME& write)
{
    SetFileTime(m_hFile, &creation, &access, &write);
}

BOOL CTargetFile::Commit()
{
    if (m_bReplacing) {
        m_bCommitted = m_targets.Commit(m_hFile, m_strWorkPath, m_strFolder, m_strName, m_bReplace);
    } else {
        m_targets.NoteFile(m_strFolder, m_strName);
        m_bCommitted = TRUE;
    }
    return m_bCommitted;
}
