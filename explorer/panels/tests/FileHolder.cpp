// Holds a file open without sharing, as another program would, until the event "FileOpsHolderRelease" is
// set (at most a minute): "fileops_holder <path>". Writes "<path>.held" once the file is held.
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) return 2;
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, L"FileOpsHolderRelease");
    HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    std::wstring marker = std::wstring(argv[1]) + L".held";
    HANDLE held = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(held);
    WaitForSingleObject(release, 60000);
    CloseHandle(file);
    DeleteFileW(marker.c_str());
    return 0;
}
