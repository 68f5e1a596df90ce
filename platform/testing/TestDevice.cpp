// Test device helpers; paths come from the environment the test runner sets.
#include "platform/testing/TestDevice.h"

#include "platform/device/DeviceConfig.h"

#include <cstdio>

namespace testing_support {
namespace {

// Sets up a test device's storage and runs programs on it. The config file's path is built from an
// environment variable, and an empty path stands for a variable that is unset or too long.
// Attaching a card appends a line to the config and then makes the card's folder on D:, and
// detaching takes the line out and then deletes the folder, both finding the card by its folder
// name. A program is copied into place first, started from the path this returns, and waited for
// through the process handle the start filled in.
std::wstring EnvironmentPath(const wchar_t* name)
{
    wchar_t value[MAX_PATH];
    // On success the count leaves out the terminating null, but for a buffer too small it is the
    // size needed, so a count of MAX_PATH or more means value holds nothing usable. The longest
    // value accepted has 259 characters.
    DWORD n = GetEnvironmentVariableW(name, value, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return std::wstring();
    return device::UnixToWinePath(value);
}

std::wstring ConfigPath()
{
    std::wstring data = EnvironmentPath(L"DEVICE_HOME");
    return data.empty() ? data : data + L"\\device.cfg";
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    // The old content is dropped at the open, and with no sharing the open fails while another
    // handle has the file open.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(h, bytes.data(), (DWORD)bytes.size(), &written, nullptr) && written == bytes.size();
    CloseHandle(h);
    return ok;
}

std::string Utf8(const std::wstring& text)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string bytes(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), &bytes[0], n, nullptr, nullptr);
    return bytes;
}


} // namespace

void DeleteTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = data.cFileName;
            // A folder link made on the host is left to the host: Wine would delete what it leads to.
            if (name == L"." || name == L".." || (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) continue;
            std::wstring path = folder + L"\\" + name;
            // A read-only attribute would make the delete fail, so it is cleared first.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteTree(path);
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(search, &data));
        FindClose(search);
    }
    SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    // Only an empty folder can be removed, so one that still holds a skipped link stays, and so do
    // the folders above it.
    RemoveDirectoryW(folder.c_str());
}

bool AttachCard(const std::wstring& folder, const std::wstring& rawDevice, const std::wstring& image,
                const std::wstring& contentFrom)
{
    bool exists = false;
    std::string config = ReadFileBytes(ConfigPath(), &exists);
    if (!exists) return false;
    // Without this, a last line lacking its line break would run together with the new card line.
    if (!config.empty() && config.back() != '\n') config += '\n';
    config += Utf8(L"card=" + folder + L"|" + rawDevice + L"|" + image) + '\n';
    if (!WriteFileBytes(ConfigPath(), config)) return false;
    std::wstring target = L"D:\\" + folder;
    // The given folder itself becomes the card's content and is gone from its old place. A folder
    // can be moved this way only within one drive.
    if (!contentFrom.empty()) return MoveFileW(contentFrom.c_str(), target.c_str()) != FALSE;
    return CreateDirectoryW(target.c_str(), nullptr) != FALSE;
}

bool DetachCard(const std::wstring& folder)
{
    bool exists = false;
    std::string config = ReadFileBytes(ConfigPath(), &exists);
    // The closing bar makes the match exact: detaching "Card" leaves a line beginning
    // "card=Card2|" alone.
    const std::string line = Utf8(L"card=" + folder + L"|");
    std::string kept;
    bool found = false;
    size_t pos = 0;
    while (pos < config.size()) {
        size_t eol = config.find('\n', pos);
        // eol points just past the line break, or to the end of the text for a last line without
        // one, so kept lines are copied with their breaks and pos always moves on.
        eol = eol == std::string::npos ? config.size() : eol + 1;
        std::string current = config.substr(pos, eol - pos);
        if (current.compare(0, line.size(), line) == 0)
            found = true;
        else
            kept += current;
        pos = eol;
    }
    // A missing config reads as empty and so ends here as not found. The folder is deleted only
    // after the config without the card has been written.
    if (!found || !WriteFileBytes(ConfigPath(), kept)) return false;
    DeleteTree(L"D:\\" + folder);
    return true;
}

std::wstring DeviceDataFolder()
{
    return EnvironmentPath(L"DEVICE_HOME");
}

std::wstring BuildFolder()
{
    return EnvironmentPath(L"FV_BUILD_DIR");
}

std::wstring InstallProgram(const std::wstring& builtExe, const std::wstring& name)
{
    std::wstring folder = L"\\Program Files\\" + name;
    // The result is not looked at, because the folder may exist from an earlier install; a real
    // failure shows in the copy below.
    CreateDirectoryW(folder.c_str(), nullptr);
    std::wstring target = folder + L"\\" + name + L".exe";
    if (!CopyFileW(builtExe.c_str(), target.c_str(), FALSE)) return std::wstring();
    // The libraries built or copied beside the program go with it.
    std::wstring source = builtExe.substr(0, builtExe.find_last_of(L"\\/") + 1);
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((source + L"*.dll").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            // One library that fails to copy makes the whole install fail with an empty path,
            // though the remaining ones are still copied.
            if (!CopyFileW((source + found.cFileName).c_str(), (folder + L"\\" + found.cFileName).c_str(), FALSE))
                target.clear();
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    return target;
}

bool StartProgram(const std::wstring& exe, const std::wstring& arguments, PROCESS_INFORMATION* process)
{
    // The quotes keep a path with spaces, such as one under Program Files, together as the
    // program's first argument.
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    // A loaded machine's wineserver now and then refuses a start for a moment; the error is told if it lasts.
    DWORD error = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt) Sleep(1000);
        // CreateProcessW may write into the command line, so it gets the string's own buffer.
        // After a success the caller owns both handles in process and has to close them.
        if (CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, L"D:\\", &startup,
                           process))
            return true;
        error = GetLastError();
    }
    fwprintf(stderr, L"%ls does not start: error %lu\n", exe.c_str(), error);
    return false;
}

long WaitForExit(const PROCESS_INFORMATION& process, DWORD timeoutMs)
{
    // A timeout gives -1 and leaves the process running. Exit codes with the top bit set come back
    // negative too: 0xC0000005 reads as -1073741819, and 0xFFFFFFFF cannot be told from a timeout.
    if (WaitForSingleObject(process.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    return (long)code;
}

std::string ReadFileBytes(const std::wstring& path, bool* exists)
{
    // A test's look never keeps a program from deleting or renaming the file meanwhile.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    // The flag tells a missing or unopenable file from an empty one, as both give an empty string.
    if (exists) *exists = h != INVALID_HANDLE_VALUE;
    if (h == INVALID_HANDLE_VALUE) return std::string();
    std::string bytes;
    char buf[8192];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
    CloseHandle(h);
    return bytes;
}

} // namespace testing_support
