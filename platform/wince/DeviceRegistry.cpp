// Desktop registry calls refuse a leading backslash and keys with subkeys; the device's accept both.
#include "platform/wince/DeviceRegistry.h"

#include <shlwapi.h>

namespace {

// Forwards registry calls to the desktop API once all leading backslashes are stripped from the
// key path, so "\Software" opens "Software". A null path becomes an empty one.
const wchar_t* SkipLeadingBackslash(const wchar_t* path)
{
    if (!path) return L"";
    while (*path == L'\\') ++path;
    return path;
}

} // namespace

LONG CeRegOpenKeyEx(HKEY root, const wchar_t* path, DWORD options, REGSAM access, HKEY* result)
{
    return RegOpenKeyExW(root, SkipLeadingBackslash(path), options, access, result);
}

LONG CeRegCreateKeyEx(HKEY root, const wchar_t* path, REGSAM access, HKEY* result, DWORD* disposition)
{
    return RegCreateKeyExW(root, SkipLeadingBackslash(path), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                           result, disposition);
}

LONG CeRegDeleteKey(HKEY root, const wchar_t* path)
{
    const wchar_t* key = SkipLeadingBackslash(path);
    // An empty path would name root itself, so a null or backslash-only path is refused before
    // SHDeleteKeyW can clear everything below it.
    if (!*key) return ERROR_INVALID_PARAMETER;
    return (LONG)SHDeleteKeyW(root, key);
}
