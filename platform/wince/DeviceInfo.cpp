// Answers the device's identity queries from device.cfg; Wine reports a desktop Windows.
#include "platform/wince/DeviceInfo.h"

#include "platform/device/DeviceConfig.h"

#include <atomic>
#include <cwchar>
#include <string>

namespace {

// Version and text queries are answered from the device configuration, store size and idle time
// from host calls. The version is the configured text, parsed anew on each call, unless these
// atomics hold an override, which a non-zero major switches on. Text answers share one copy
// routine that cuts them to the caller's buffer, and system parameters not handled here pass on to
// the host.
std::atomic<DWORD> g_major{0}, g_minor{0}, g_build{0};

constexpr DWORD kPlatformWinCE = 3;

// Needs at least major and minor: "5.2" gives 5.2 with build 0, while "5" or empty text keeps the
// defaults whole.
void ParseVersion(const std::wstring& text, DWORD& major, DWORD& minor, DWORD& build)
{
    major = 5;
    minor = 1;
    build = 1702;
    unsigned a = 0, b = 0, c = 0;
    int n = swscanf(text.c_str(), L"%u.%u.%u", &a, &b, &c);
    if (n >= 2) {
        major = a;
        minor = b;
        build = n == 3 ? c : 0;
    }
}

BOOL CopyText(const std::wstring& text, UINT sizeBytes, void* buffer)
{
    if (!buffer || sizeBytes < sizeof(wchar_t)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    // One character is kept for the terminator: 10 bytes leave room for 4, so "PocketPC" arrives
    // as "Pock".
    size_t room = sizeBytes / sizeof(wchar_t) - 1;
    std::wstring cut = text.substr(0, room);
    wmemcpy(static_cast<wchar_t*>(buffer), cut.c_str(), cut.size() + 1);
    return TRUE;
}

} // namespace

void CeSetReportedVersion(DWORD major, DWORD minor, DWORD build)
{
    g_minor = minor;
    g_build = build;
    // Stored last because it switches the override on: a reader that finds it newly non-zero finds
    // minor and build in place.
    g_major = major;
}

BOOL CeGetVersionEx(OSVERSIONINFOW* info)
{
    if (!info || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD major, minor, build;
    ParseVersion(device::GetDeviceConfig().osVersion, major, minor, build);
    if (g_major != 0) {
        major = g_major;
        minor = g_minor;
        build = g_build;
    }
    info->dwMajorVersion = major;
    info->dwMinorVersion = minor;
    info->dwBuildNumber = build;
    info->dwPlatformId = kPlatformWinCE;
    info->szCSDVersion[0] = L'\0';
    return TRUE;
}

BOOL CeSystemParametersInfo(UINT action, UINT size, void* buffer, UINT winIni)
{
    const device::DeviceConfig& cfg = device::GetDeviceConfig();
    switch (action) {
    case CE_SPI_GETPLATFORMTYPE:
        return CopyText(cfg.platformType.empty() ? L"PocketPC" : cfg.platformType, size, buffer);
    case CE_SPI_GETOEMINFO:
        if (cfg.oemInfo.empty()) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return FALSE;
        }
        return CopyText(cfg.oemInfo, size, buffer);
    default:
        return SystemParametersInfoW(action, size, buffer, winIni);
    }
}

BOOL CeGetStoreInformation(CE_STORE_INFORMATION* info)
{
    if (!info) return FALSE;
    ULARGE_INTEGER avail, total, freeBytes;
    if (!GetDiskFreeSpaceExW(L"\\", &avail, &total, &freeBytes)) return FALSE;
    // The object store of the device is a 32-bit quantity.
    info->dwStoreSize = total.QuadPart > 0xFFFFFFFFull ? 0xFFFFFFFFu : (DWORD)total.QuadPart;
    // Capped, not cut to the low 32 bits: exactly 4 GB would otherwise come out as 0.
    info->dwFreeSize = freeBytes.QuadPart > 0xFFFFFFFFull ? 0xFFFFFFFFu : (DWORD)freeBytes.QuadPart;
    return TRUE;
}

DWORD CeGetIdleTime()
{
    FILETIME idle, kernel, user;
    if (!GetSystemTimes(&idle, &kernel, &user)) return 0;
    ULARGE_INTEGER t;
    t.LowPart = idle.dwLowDateTime;
    t.HighPart = idle.dwHighDateTime;
    // The host counts in units of 100 nanoseconds, 10000 to the millisecond: 25,000,000 units give
    // 2500.
    return (DWORD)(t.QuadPart / 10000);
}
