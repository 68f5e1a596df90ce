// Whether a folder is the recycle bin's own folder, however either path is spelled.
#include "explorer/core/RecycleBinFolder.h"

#include "explorer/core/Settings.h"
#include "platform/device/DevicePaths.h"

#include <string>

namespace {

std::wstring Resolved(const wchar_t* path)
{
    return CeResolveDevicePath(path ? path : L"");
}

} // namespace

BOOL IsNotRecycleBinFolder(const wchar_t* path)
{
    const std::wstring bin = Resolved(GetProfileSettings().m_strRecycleBinPath), item = Resolved(path);
    return !(CeIsSameOrInsideDevicePath(item.c_str(), bin.c_str()) &&
             CeIsSameOrInsideDevicePath(bin.c_str(), item.c_str()));
}

BOOL IsInRecycleBinFolder(const wchar_t* path)
{
    const std::wstring bin = Resolved(GetProfileSettings().m_strRecycleBinPath), item = Resolved(path);
    // By spelling first, which costs no look at the file system; then by what the folders are.
    return CeIsSameOrInsideDevicePath(item.c_str(), bin.c_str()) || CeIsWithinDeviceFolder(item.c_str(), bin.c_str());
}

BOOL IsRecycleBinFolderItself(const wchar_t* path)
{
    const std::wstring bin = Resolved(GetProfileSettings().m_strRecycleBinPath), item = Resolved(path);
    return !IsNotRecycleBinFolder(path) || CeIsSameDeviceEntry(item.c_str(), bin.c_str());
}
