// A folder of the test's own under "\Temp" on the test device.
#include "TempFolder.h"

#include "platform/testing/TestDevice.h"

// Keeps a scratch folder for one test: the process id in its path separates test programs running
// at the same time, leftovers at that path are removed before it is created, and the destructor
// deletes the tree. Names passed to the other methods are relative to it.
TempFolder::TempFolder(const wchar_t* name)
{
    m_path.Format(L"\\Temp\\%s-%lu", name, GetCurrentProcessId());
    RemoveTree(m_path);
    CreateDirectoryW(m_path, nullptr);
}

TempFolder::~TempFolder()
{
    RemoveTree(m_path);
}

CString TempFolder::operator/(const wchar_t* relative) const
{
    return m_path + L"\\" + relative;
}

BOOL TempFolder::AddFolder(const wchar_t* relative) const
{
    CString path = m_path;
    CString rest(relative);
    // Takes one level per round: "a\b" creates "a", then "a\b". A level that already exists is
    // accepted.
    while (!rest.IsEmpty()) {
        int slash = rest.Find(L'\\');
        CString part = slash < 0 ? rest : rest.Left(slash);
        rest = slash < 0 ? CString() : rest.Mid(slash + 1);
        path += L"\\" + part;
        if (!CreateDirectoryW(path, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return FALSE;
    }
    return TRUE;
}

BOOL TempFolder::AddFile(const wchar_t* relative, ULONGLONG size, DWORD attributes) const
{
    CString path = *this / relative;
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    LARGE_INTEGER end;
    end.QuadPart = (LONGLONG)size;
    // Moving the end of the file sets its size without writing any data.
    BOOL ok = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    // Attributes come last, once the size is set and the handle closed; 0 leaves the file normal.
    if (ok && attributes) ok = SetFileAttributesW(path, attributes);
    return ok;
}

void RemoveTree(const wchar_t* path)
{
    testing_support::DeleteTree(path);
}
