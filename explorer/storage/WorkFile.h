// Output that replaces its destination only when it is complete. CreateFreshFile gives a work file beside a
// destination; CWorkFile one in the work folder of an operation's targets (CCopyTargets), renamed by its own
// handle to the target's name by Commit. An uncommitted work file is deleted.
#pragma once
#include "platform/classlib/CString.h"

#include <windows.h>

class CCopyTargets;

// Makes a new, empty file "<prefix>????.tmp" of a name nothing else holds in the folder; its path, or empty
// when none could be made.
CString CreateFreshFile(const wchar_t* folder, const wchar_t* prefix = L"fvw");

class CWorkFile {
public:
    explicit CWorkFile(CCopyTargets& targets) : m_targets(targets) {}
    ~CWorkFile();
    CWorkFile(const CWorkFile&) = delete;
    CWorkFile& operator=(const CWorkFile&) = delete;

    // A new work file, open for writing; FALSE when none could be made.
    BOOL Create();
    // TRUE only when every byte was written.
    BOOL Write(const void* bytes, DWORD count);
    // After the last write, so writing does not move the times again.
    void SetTimes(const FILETIME& creation, const FILETIME& access, const FILETIME& write);
    // Gives the file the name folder\name; an existing file of that name is replaced only when replace is TRUE
    // (else FALSE with ERROR_ALREADY_EXISTS). FALSE leaves the target as it was and the work file uncommitted.
    BOOL Commit(const wchar_t* folder, const wchar_t* name, BOOL replace);

private:
    CCopyTargets& m_targets;
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    CString m_strPath;
    BOOL m_bCommitted = FALSE;
};
