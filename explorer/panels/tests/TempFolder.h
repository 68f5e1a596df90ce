// A folder of the test's own under "\Temp" on the test device, removed with everything in it at the end.
#pragma once
#include "platform/classlib/CString.h"

class TempFolder {
public:
    explicit TempFolder(const wchar_t* name);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const CString& Path() const { return m_path; }
    // The full path of a name inside the folder ("a\b.txt" for deeper ones).
    CString operator/(const wchar_t* relative) const;
    // Creates a folder (and the folders above it) inside; FALSE when it fails.
    BOOL AddFolder(const wchar_t* relative) const;
    // Creates a file of size bytes (sparse beyond what is written: sizes past 4 GB cost no disk).
    BOOL AddFile(const wchar_t* relative, ULONGLONG size = 0, DWORD attributes = 0) const;

private:
    CString m_path;
};

// Deletes a folder and everything below it; read-only and hidden entries too.
void RemoveTree(const wchar_t* path);
