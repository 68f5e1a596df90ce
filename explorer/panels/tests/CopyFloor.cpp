// The floor of the small-file copy benchmark: the bare work of copying a folder tree with FindFirstFile,
// CreateDirectory and CreateFile/ReadFile/WriteFile, no checks, questions or progress. Run by bench-file-ops.
//   copy_floor <source folder> <destination folder>   (prints "copy-floor <ms>")
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One buffer serves every level of the recursion, because no file is in the middle of its copy
// when CopyTree calls itself.
std::vector<char> g_buffer(256 * 1024);

bool CopyTree(const std::wstring& from, const std::wstring& to)
{
    // A destination folder that already exists is accepted and filled further.
    if (!CreateDirectoryW(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((from + L"\\*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return true;
    bool ok = true;
    do {
        std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The recursive call stands before "&& ok", so a sub-folder is still copied after an
            // earlier failure; the other way round it would be skipped.
            ok = CopyTree(from + L"\\" + name, to + L"\\" + name) && ok;
            continue;
        }
        HANDLE in = CreateFileW((from + L"\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                nullptr);
        HANDLE out = CreateFileW((to + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD got = 0, put = 0;
        // A read of 0 bytes marks the end of the file, so an empty file is created without a
        // single write.
        while (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE &&
               ReadFile(in, g_buffer.data(), (DWORD)g_buffer.size(), &got, nullptr) && got)
            ok = WriteFile(out, g_buffer.data(), got, &put, nullptr) && put == got && ok;
        // A file that cannot be opened on either side turns the result false, but the walk goes on
        // with the next entry.
        ok = in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && ok;
        if (in != INVALID_HANDLE_VALUE) CloseHandle(in);
        if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return ok;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) return 2;
    LARGE_INTEGER frequency, t0, t1;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&t0);
    bool ok = CopyTree(argv[1], argv[2]);
    QueryPerformanceCounter(&t1);
    // Ticks become milliseconds in floating point: 25000000 ticks at 10000000 per second print as
    // 2500.
    printf("copy-floor %.0f\n", (double)(t1.QuadPart - t0.QuadPart) * 1000.0 / frequency.QuadPart);
    // Exit code 0 means a full copy, 1 a failure during it and 2 missing arguments; the time is
    // printed even after a failure.
    return ok ? 0 : 1;
}
