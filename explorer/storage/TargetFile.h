// The output file of one target of an operation's targets (CCopyTargets). A target the folder's listing
// says is missing is made new under its own name and written in place; one that exists is written to a work
// file and replaces it by a rename of the work file's handle at Commit. Until Commit the file is deleted
// through its own handle when the object goes, so a failed or stopped target leaves nothing behind and an
// existing one stays as it was.
#pragma once
#include "platform/classlib/CString.h"

#include <windows.h>

class CCopyTargets;

class CTargetFile {
public:
    CTargetFile(CCopyTargets& targets, const wchar_t* folder, const wchar_t* name);
    ~CTargetFile();
    CTargetFile(const CTargetFile&) = delete;
    CTargetFile& operator=(const CTargetFile&) = delete;

    // Makes the target itself, opened for writing. FALSE with ERROR_FILE_EXISTS when a file or folder of its
    // name was made since the folder was listed: it is left as it is.
    BOOL CreateNew();
    // Makes a work file that takes the target's name at Commit: over an existing target when replace is
    // TRUE, else only while no target of the name exists (Commit fails with ERROR_ALREADY_EXISTS).
    BOOL CreateReplacement(BOOL replace = TRUE);
    // The user agreed to replace a target found at Commit: the next Commit replaces it.
    void AllowReplace() { m_bReplace = TRUE; }
    // The open file, for a transfer into it.
    HANDLE Handle() const { return m_hFile; }
    // TRUE only when every byte was written.
    BOOL Write(const void* bytes, DWORD count);
    // After the last write, so writing does not move the times again.
    void SetTimes(const FILETIME& creation, const FILETIME& access, const FILETIME& write);
    // Keeps the file under the target's name: a new target as it is, a work file renamed over the target.
    // FALSE leaves the target as it was and the file to be deleted.
    BOOL Commit();

private:
    CCopyTargets& m_targets;
    CString m_strFolder, m_strName, m_strWorkPath;
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    BOOL m_bReplacing = FALSE, m_bReplace = FALSE;
    BOOL m_bCommitted = FALSE;
};
