// Output that replaces its destination only when it is complete: written under a fresh name in the
// destination's folder and moved over the destination by Commit; an uncommitted file is deleted.
#pragma once
#include "platform/classlib/CString.h"

#include <windows.h>

// Makes a new, empty file "<prefix>????.tmp" of a name nothing else holds in the folder; its path, or empty
// when none could be made.
CString CreateFreshFile(const wchar_t* folder, const wchar_t* prefix = L"fvw");

class CWorkFile {
public:
    CWorkFile() = default;
    ~CWorkFile();
    CWorkFile(const CWorkFile&) = delete;
    CWorkFile& operator=(const CWorkFile&) = delete;

    // A fresh file beside the destination, open for writing; FALSE when none could be made.
    BOOL Create(const wchar_t* destination);
    // TRUE only when every byte was written.
    BOOL Write(const void* bytes, DWORD count);
    // After the last write, so writing does not move the times again.
    void SetTimes(const FILETIME& creation, const FILETIME& access, const FILETIME& write);
    // Closes the file and moves it over the destination; FALSE leaves the destination as it was.
    BOOL Commit();

private:
    void CloseFile();

    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    CString m_strPath, m_strDestination;
};
