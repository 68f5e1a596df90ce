// Paths of the running program.
#include "ProgramFolder.h"

#include <windows.h>
#include <vector>

std::wstring ProgramPath()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return std::wstring();
        if (n < path.size()) return std::wstring(path.data(), n);
        path.resize(path.size() * 2);
    }
}

std::wstring FolderOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return std::wstring();
    // "C:" alone names the current folder of drive C, not its root; "\\?\C:" and "\\.\C:" name the volume.
    const size_t prefix = path.compare(0, 4, L"\\\\?\\") == 0 || path.compare(0, 4, L"\\\\.\\") == 0 ? 4 : 0;
    const bool root = slash == 0 || (slash == prefix + 2 && path[prefix + 1] == L':');
    return path.substr(0, root ? slash + 1 : slash);
}

std::wstring ProgramFolder()
{
    return FolderOf(ProgramPath());
}

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name)
{
    if (!folder.empty() && folder.back() == L'\\') return folder + name;
    return folder + L"\\" + name;
}
