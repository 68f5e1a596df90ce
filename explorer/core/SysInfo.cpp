// CSysInfo: small device services over the platform layer.
#include "explorer/core/SysInfo.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/CfgAccess.h"
#include "explorer/core/PathHelpers.h"
#include "explorer/core/RegistryHelpers.h"
#include "platform/wince/DeviceDiskSpace.h"
#include "platform/wince/DeviceFind.h"
#include "platform/wince/DeviceInfo.h"
#include "platform/device/DevicePaths.h"
#include "platform/wince/DevicePower.h"

#include <climits>
#include <cstring>
#include <vector>

namespace {

constexpr DWORD kAwakeIntervalMs = 10000;
// No sum of file sizes can be -1, so a real total of 0 still counts as cached.
constexpr LONGLONG kUnknownSize = -1;

DWORD g_lastAwakeTick = 0;
// Lets the first call through on a freshly started device, where the tick count itself may still
// be below the interval.
bool g_awakeOnce = false;

// 0xFFFFFFFF in g_osMajor marks the version as not read yet; the test for a cached version looks
// at this field alone.
DWORD g_osMajor = 0xFFFFFFFF, g_osMinor = 0, g_osBuild = 0;
CString g_osServicePack;

// Serves both as the cache and as the running total of SumRomFiles.
LONGLONG g_romFilesSize = kUnknownSize;

DWORD g_defaultSoundsEnabled = 0;
CString g_defaultSoundNames[kSoundNameCount];

} // namespace

void CSysInfo::KeepDeviceAwake()
{
    CMethodTrace trace(L"CSysInfo::KeepDeviceAwake");
    DWORD now = GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: a last tick of 0xFFFFFF00 and a
    // current one of 0x100 give 512 ms.
    if (g_awakeOnce && now - g_lastAwakeTick < kAwakeIntervalMs) return;
    g_awakeOnce = true;
    g_lastAwakeTick = now;
    CeSystemIdleTimerReset();
}

void CSysInfo::GetSpecialFolder(CString& path, int kind)
{
    CMethodTrace trace(L"CSysInfo::GetSpecialFolder", L"%d", kind);
    // Emptied first, so an unknown kind or a failed lookup does not leave the caller's old text in
    // place.
    path.Empty();
    // Indexed by kind. Slots 0 and 1 are only padding, since kind 1 is answered from the path of
    // the core library.
    static const int kCsidl[] = {0, 0, CE_CSIDL_PERSONAL, CE_CSIDL_PROGRAM_FILES, CE_CSIDL_STARTMENU,
                                 CE_CSIDL_PROGRAMS, CE_CSIDL_STARTUP};
    if (kind == 1) {
        CString core = CeGetCoreLibraryPath().c_str();
        int last = core.ReverseFind(L'\\');
        // "\Windows\coredll.dll" has its last backslash at 8 and gives "\Windows"; a library
        // directly in the root, or a path without a backslash, gives "\".
        path = last > 0 ? core.Left(last) : CString(L"\\");
    } else if (kind >= 2 && kind <= 6) {
        wchar_t buffer[MAX_PATH];
        if (CeGetSpecialFolderPath(nullptr, buffer, kCsidl[kind], FALSE)) path = buffer;
    }
}

DWORD CSysInfo::GetStoreSize()
{
    CMethodTrace trace(L"CSysInfo::GetStoreSize");
    CE_STORE_INFORMATION info = {};
    return CeGetStoreInformation(&info) ? info.dwStoreSize : 0;
}

ULONGLONG CSysInfo::GetStorageCardsSize()
{
    CMethodTrace trace(L"CSysInfo::GetStorageCardsSize");
    ULONGLONG total = 0;
    WIN32_FIND_DATAW data;
    HANDLE search = CeFindFirstFile(L"\\*", &data);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
        // The whole mask must be present, as a partial match would let other entries in. In a
        // do-while loop, continue jumps to the CeFindNextFile condition, so a skipped entry still
        // advances the search.
        if ((data.dwFileAttributes & CE_FILE_ATTRIBUTE_STORAGE_CARD) != CE_FILE_ATTRIBUTE_STORAGE_CARD) continue;
        CString card;
        card.Format(L"\\%s", data.cFileName);
        ULARGE_INTEGER avail, size, freeBytes;
        // Adds the card's full capacity, not its free space; a card that cannot be queried adds
        // nothing.
        if (CeGetDiskFreeSpaceEx(card, &avail, &size, &freeBytes)) total += size.QuadPart;
    } while (CeFindNextFile(search, &data));
    CeFindClose(search);
    return total;
}

// Adds to g_romFilesSize instead of returning a sum, so the levels of the recursion share one
// total. The caller has to set it to 0 first, or the -1 mark would be counted in. The pattern
// filters folders too: a subfolder is entered only when its own name matches.
void CSysInfo::SumRomFiles(const wchar_t* folder, const wchar_t* pattern, BOOL recurse)
{
    CMethodTrace trace(L"CSysInfo::SumRomFiles", L"%s, %s, %d", folder, pattern, recurse);
    CString search = folder;
    AddTrailingBackslash(search);
    search += pattern;
    WIN32_FIND_DATAW data;
    HANDLE h = CeFindFirstFile(search, &data);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // Any one of these bits is enough to count the file.
        if (!isFolder && (data.dwFileAttributes & (CE_FILE_ATTRIBUTE_INROM | 0x1000 | CE_FILE_ATTRIBUTE_ROMMODULE)))
            g_romFilesSize += ((LONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
        // On Windows CE a folder with the temporary attribute is a storage card, whose files are
        // not in ROM. Entering "." or ".." would make the recursion endless.
        if (recurse && isFolder && !(data.dwFileAttributes & FILE_ATTRIBUTE_TEMPORARY) &&
            wcscmp(data.cFileName, L".") != 0 && wcscmp(data.cFileName, L"..") != 0) {
            CString sub = folder;
            AppendPathComponent(sub, data.cFileName);
            SumRomFiles(sub, pattern, recurse);
        }
    } while (CeFindNextFile(h, &data));
    CeFindClose(h);
}

namespace {

// "ROMFileSize" as a QWORD; an older DWORD of the same name is read as an unsigned count.
BOOL ReadStoredRomSize(LONGLONG& size)
{
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!ReadRegValue(GetAppKeyPath(), L"ROMFileSize", HKEY_LOCAL_MACHINE, type, data)) return FALSE;
    ULONGLONG value = 0;
    // Type and length must agree before the bytes are read; anything else returns FALSE and leaves
    // size untouched, so the caller's unknown mark survives.
    if (type == REG_QWORD && data.size() == sizeof(ULONGLONG)) memcpy(&value, data.data(), sizeof value);
    else if (type == REG_DWORD && data.size() == sizeof(DWORD)) value = *reinterpret_cast<const DWORD*>(data.data());
    else return FALSE;
    // A larger value would turn negative in the cast, and the highest one would become -1, the
    // unknown mark.
    if (value > (ULONGLONG)LLONG_MAX) return FALSE;
    size = (LONGLONG)value;
    return TRUE;
}

} // namespace

LONGLONG CSysInfo::GetRomFilesSize()
{
    CMethodTrace trace(L"CSysInfo::GetRomFilesSize");
    if (g_romFilesSize != kUnknownSize) return g_romFilesSize;
    // Tries the cheap sources first: memory, then the registry, and only then the walk over the
    // whole file system.
    if (ReadStoredRomSize(g_romFilesSize)) return g_romFilesSize;
    g_romFilesSize = 0;
    SumRomFiles(L"\\", L"*.*", TRUE);
    const ULONGLONG stored = (ULONGLONG)g_romFilesSize;
    // The result of the write is not checked: without a stored value this run still has its cached
    // total, and a later one walks again.
    WriteRegValue(GetAppKeyPath(), L"ROMFileSize", HKEY_LOCAL_MACHINE, REG_QWORD, &stored, sizeof stored);
    return g_romFilesSize;
}

void CSysInfo::ResetRomFilesSizeCache()
{
    // The next GetRomFilesSize reads the registry value before it considers a new walk.
    g_romFilesSize = kUnknownSize;
}

LONGLONG CSysInfo::GetTotalStorageSize()
{
    CMethodTrace trace(L"CSysInfo::GetTotalStorageSize");
    // The cast makes the whole addition signed 64-bit, so the DWORD store size cannot overflow it.
    return (LONGLONG)GetStorageCardsSize() + GetStoreSize() + GetRomFilesSize();
}

void CSysInfo::GetOSVersion(DWORD& major, DWORD& minor, DWORD& build, CString& servicePack)
{
    CMethodTrace trace(L"CSysInfo::GetOSVersion");
    if (g_osMajor == 0xFFFFFFFF) {
        OSVERSIONINFOW info = {};
        info.dwOSVersionInfoSize = sizeof info;
        // On failure the mark stays, so the caller receives 0xFFFFFFFF as major version and the
        // next call asks again.
        if (CeGetVersionEx(&info)) {
            g_osMajor = info.dwMajorVersion;
            g_osMinor = info.dwMinorVersion;
            g_osBuild = info.dwBuildNumber;
            g_osServicePack = info.szCSDVersion;
        }
    }
    major = g_osMajor;
    minor = g_osMinor;
    build = g_osBuild;
    servicePack = g_osServicePack;
}

void CSysInfo::ResetOSVersionCache()
{
    g_osMajor = 0xFFFFFFFF;
}

CString CSysInfo::GetPlatformType()
{
    CMethodTrace trace(L"CSysInfo::GetPlatformType");
    wchar_t text[256];
    if (!CeSystemParametersInfo(CE_SPI_GETPLATFORMTYPE, sizeof text, text, 0)) return L"N/A";
    return text;
}

BOOL CSysInfo::SetDeviceName(const wchar_t* name)
{
    CMethodTrace trace(L"CSysInfo::SetDeviceName", L"%s", name ? name : L"");
    return WriteRegString(name, L"Ident", L"Name", HKEY_LOCAL_MACHINE);
}

void CSysInfo::InitSoundNames()
{
    CMethodTrace trace(L"CSysInfo::InitSoundNames");
    static const wchar_t* const kNames[kSoundNameCount] = {L"Notice.wav", L"Notice.wav", L"Notice.wav", L"Warn.wav",
                                                           L"Error.wav",  L"Launch.wav", L"Notice.wav"};
    // Takes a copy of the setting: a later change reaches the default only through another call.
    // Before the first call the switch is 0 and the names are empty.
    g_defaultSoundsEnabled = GetGlobalSettings().m_bEnableSounds;
    for (int i = 0; i < kSoundNameCount; ++i) g_defaultSoundNames[i] = kNames[i];
}

const DWORD& CSysInfo::GetDefaultSoundsEnabled()
{
    return g_defaultSoundsEnabled;
}

const CString& CSysInfo::GetDefaultSoundName(int index)
{
    // Static, because the function returns a reference that must outlive the call for an index out
    // of range.
    static const CString empty;
    return index >= 0 && index < kSoundNameCount ? g_defaultSoundNames[index] : empty;
}
