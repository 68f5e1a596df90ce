// The outside tools the ZIP tests check against, run as host programs, and the tests' files.
#include "explorer/storage/tests/ZipHostTools.h"

#include "explorer/storage/ZipTimes.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/TestDevice.h"

namespace zip_test {

namespace {

using UnixNameFn = char*(CDECL*)(const wchar_t*);

}  // namespace

// The lookup of the Wine export runs once and stays in the static pointer. The path is made
// absolute first, so a relative name works too. Without the export, or when it returns null, the
// result is an empty string.
std::string UnixPath(const std::wstring& path)
{
    static auto unixName =
        (UnixNameFn)(void*)GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name");
    wchar_t full[MAX_PATH];
    GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    char* name = unixName ? unixName(full) : nullptr;
    std::string result = name ? name : "";
    // The export allocates its string on the process heap, so it is freed there, after result has
    // its copy.
    if (name) HeapFree(GetProcessHeap(), 0, name);
    return result;
}

std::string Quote(const std::string& text)
{
    std::string out = "'";
    // The shell has no escape inside single quotes, so a quote closes the string, adds an escaped
    // one and reopens it: it's becomes 'it'\''s'.
    for (char ch : text) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return out + "'";
}

int RunHost(const std::string& command, std::string* output)
{
    // The variables are exported on a line of their own, so they hold for each part of a pipeline
    // or && chain in command.
    return testing_support::RunHostCommand("TZ=UTC LANG=C.UTF-8 LC_ALL=C.UTF-8; export TZ LANG LC_ALL\n" + command,
                                           output);
}

std::wstring FreshFolder(const std::wstring& name)
{
    CreateDirectoryW(L"\\Temp", nullptr);
    CreateDirectoryW(L"\\Temp\\ZipTest", nullptr);
    std::wstring folder = L"\\Temp\\ZipTest\\" + name;
    testing_support::DeleteTree(folder);
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes, LONGLONG unixTime)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (!bytes.empty()) WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    // Set after the write, which would otherwise move the time to now.
    if (unixTime) {
        FILETIME time = UnixTimeToFileTime(unixTime);
        SetFileTime(file, &time, &time, &time);
    }
    CloseHandle(file);
}

std::string ReadFileBytes(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    // A missing file and an empty one both give an empty string.
    if (file == INVALID_HANDLE_VALUE) return std::string();
    std::string bytes;
    char chunk[65536];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got) bytes.append(chunk, got);
    CloseHandle(file);
    return bytes;
}

BOOL Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace zip_test
