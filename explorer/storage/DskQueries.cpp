// CDsk's device queries: storage identity, device information and geometry.
#include "explorer/storage/Dsk.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/CfgAccess.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/Settings.h"
#include "explorer/resources/ExplorerIds.h"
#include "explorer/storage/BitNames.h"
#include "explorer/storage/ByteReader.h"
#include "explorer/storage/ByteSize.h"
#include "explorer/storage/StorageErrors.h"
#include "explorer/storage/StorageTexts.h"
#include "platform/wince/DeviceIo.h"

#include <cstring>
#include <string>

namespace {

// Longest identity text, in wide characters. IdentityText's zeroed array has one element more, so
// a terminator remains even after a full conversion.
constexpr int kIdentityTextMax = 64;

// Gives the record N/A for both identity texts. GetStorageID calls it on each path that returns
// FALSE, so texts from an earlier query do not stay behind. DecodeStorageID runs after both texts
// are set, as it does on the success path.
void SetNotAvailable(DSKINFO* record)
{
    record->strManufacturerID = LoadResourceString(IDS_NA);
    record->strSerialNumber = LoadResourceString(IDS_NA);
    CDsk::DecodeStorageID(record);
}

// The 8-bit text at offset, ending at its NUL, at limit or at the buffer's end; byte pairs swapped back
// (the device sends them swapped), converted from the system code page and stripped of leading blanks.
CString IdentityText(const BYTE* buffer, DWORD offset, DWORD limit)
{
    // The offset comes from the device, so the index is also tested against the buffer size before
    // a byte is read. An offset at or past either bound gives an empty text.
    std::string bytes;
    for (DWORD i = offset; i < limit && i < kStorageIdBufferSize && buffer[i]; ++i) bytes += (char)buffer[i];
    bytes += '\0';
    // The bytes "EWTS" become "WEST" here. With an even number of characters the NUL added above
    // has no partner to swap with and stays last.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        if (bytes[i] != 0) std::swap(bytes[i], bytes[i + 1]);
    wchar_t wide[kIdentityTextMax + 1] = {};
    // The explicit length leaves the NUL out of the count, so n is the number of characters. A
    // failed conversion returns 0, also when the text needs more than 64 characters, and the
    // result is then empty.
    int n = MultiByteToWideChar(CP_ACP, 0, bytes.c_str(), (int)strlen(bytes.c_str()), wide, kIdentityTextMax);
    CString text(wide, n > 0 ? n : 0);
    return text.TrimLeft();
}

// Names for the bits of dwDeviceType, several of which may be set at once: a type of 0x80000002
// has the bits of FLASH and REMOVABLE MEDIA.
const CBitName kDeviceTypeNames[] = {
    {0x1, L"PCIIDE"}, {0x2, L"FLASH"}, {0x4, L"ATA"}, {0x10, L"ATAPI"}, {0x20, L"PCCARD"}, {0x40, L"CFCARD"},
    {0x80, L"SRAM"}, {0x100, L"DVD"}, {0x200, L"CDROM"}, {0x400, L"USB"}, {0x800, L"1394"}, {0x1000, L"DOC"},
    {0x20000000, L"UNKNOWN"}, {0x40000000, L"REMOVABALE DRIVE"}, {0x80000000, L"REMOVABLE MEDIA"}};
const CBitName kDeviceFlagNames[] = {{0x1, L"READWRITE"}, {0x2, L"READONLY"}, {0x4, L"TRANSACTED"}, {0x8, L"MEDIASENSE"}};

// One way of asking for the geometry. asOutput picks whether the DISK_INFO is passed as the output
// or as the input buffer; failed is a format string that takes one 32-bit value, the device
// handle.
struct GeometryAttempt {
    DWORD code;
    bool asOutput;
    const wchar_t* before;
    const wchar_t* failed;
};
// GetDiskInfo goes through these rows from top to bottom and stops at the first success, so their
// order is the order of preference: each code is tried with an output buffer before an input
// buffer.
const GeometryAttempt kGeometryAttempts[] = {
    {IOCTL_DISK_GETINFO, true, L"Trying IOCTL_DISK_GETINFO [1]...", L"IOCTL_DISK_GETINFO [1] failed, hDev: 0x%x"},
    {IOCTL_DISK_GETINFO, false, L"Trying IOCTL_DISK_GETINFO [2]...", L"IOCTL_DISK_GETINFO [2] failed, hDev: 0x%x"},
    {DISK_IOCTL_GETINFO, true, L"Trying DISK_IOCTL_GETINFO [3]...", L"DISK_IOCTL_GETINFO [3] failed, hDev: 0x%x"},
    {DISK_IOCTL_GETINFO, false, L"Trying DISK_IOCTL_GETINFO [4]...", L"DISK_IOCTL_GETINFO [4] failed, hDev: 0x%x"},
};

// The handle's low 32 bits, the size that the 0x%x in the log formats reads. The step through
// UINT_PTR keeps the cast valid where pointers are wider than a DWORD.
DWORD HandleWord(HANDLE h)
{
    return (DWORD)(UINT_PTR)h;
}

} // namespace

// Reads the manufacturer and serial texts into the record. The buffer must hold
// kStorageIdBufferSize bytes and keeps the raw answer for the caller; it is left untouched when
// the query is disabled or Bind fails. Once Bind has succeeded, each way out has to call Unbind.
BOOL CDsk::GetStorageID(const wchar_t* name, BYTE* buffer, DSKINFO* record)
{
    LogTrace(L"CDsk::GetStorageID(%s)...", name);
    GlobalSettings& settings = GetGlobalSettings();
    if (settings.m_bDisableGetStorageIDIOCTL) {
        LogWarn(L"  DisableGetStorageIDIOCTL is ON, assuming N/A...");
        SetNotAvailable(record);
        LogTrace(L"CDsk::GetStorageID()");
        return FALSE;
    }
    HANDLE device = Bind(name);
    if (!device) {
        SetNotAvailable(record);
        LogTrace(L"CDsk::GetStorageID()");
        return FALSE;
    }
    memset(buffer, 0, kStorageIdBufferSize);
    DWORD returned = 0;
    // The stored value is 1 only while the driver call runs and goes back to 0 once it returns. If
    // the call never comes back, the 1 stays in the configuration as a trace of it.
    CfgWriteAppDword(L"GetStorageIDIOCTLFailed", 1);
    BOOL ok = CeDeviceIoControl(device, IOCTL_DISK_GET_STORAGEID, nullptr, 0, buffer, kStorageIdBufferSize, &returned,
                                nullptr);
    // The error is fetched before the next configuration write, which could replace the thread's
    // last error.
    DWORD error = ok ? 0 : GetLastError();
    CfgWriteAppDword(L"GetStorageIDIOCTLFailed", 0);
    // A FALSE result with error 0 is not treated as a failure. If the buffer is then still all
    // zero, both offsets are 0 and both texts become N/A below, yet the method returns TRUE.
    if (!ok && error != 0) {
        SetNotAvailable(record);
        LogLastError(error);
        LogWarn(L"IOCTL_DISK_GET_STORAGEID failed, hDev: 0x%x", HandleWord(device));
        Unbind(device);
        LogTrace(L"CDsk::GetStorageID()");
        return FALSE;
    }
    CByteReader header(buffer, kStorageIdBufferSize);
    DWORD size = header.U32(offsetof(STORAGE_IDENTIFICATION, dwSize));
    DWORD flags = header.U32(offsetof(STORAGE_IDENTIFICATION, dwFlags));
    DWORD manufacturerAt = header.U32(offsetof(STORAGE_IDENTIFICATION, dwManufactureIDOffset));
    DWORD serialAt = header.U32(offsetof(STORAGE_IDENTIFICATION, dwSerialNumOffset));
    LogNotice(L"  dwSize = %d bytes", size);
    LogNotice(L"  dwFlags = 0x%x", flags);
    LogNotice(L"  dwManufactureIDOffset = 0x%x", manufacturerAt);
    LogNotice(L"  dwSerialNumOffset = 0x%x", serialAt);
    // A reported size beyond the buffer means that the answer cannot be relied on. The setting
    // makes later calls leave at the check near the top without touching the device, and the
    // stored value is put back to 1.
    if (size > kStorageIdBufferSize) {
        LogWarn(L"Warning, bad diver implementation of IOCTL_DISK_GET_STORAGEID, disabling IOCTL_DISK_GET_STORAGEID...");
        CfgWriteAppDword(L"GetStorageIDIOCTLFailed", 1);
        settings.m_bDisableGetStorageIDIOCTL = 1;
        SetNotAvailable(record);
        Unbind(device);
        LogTrace(L"CDsk::GetStorageID()");
        return FALSE;
    }
    bool serialValid = !(flags & SERIALNUM_INVALID) && serialAt != 0;
    bool manufacturerValid = !(flags & MANUFACTUREID_INVALID) && manufacturerAt != 0;
    // The manufacturer text stops where the serial number begins, in case no NUL separates them.
    // With offsets 0x10 and 0x30 at most 32 bytes are taken. If the serial is invalid or does not
    // lie behind the manufacturer, only a NUL or the buffer's end stops it.
    DWORD manufacturerEnd = (flags & SERIALNUM_INVALID) || serialAt <= manufacturerAt ? kStorageIdBufferSize : serialAt;
    record->strManufacturerID = manufacturerValid ? IdentityText(buffer, manufacturerAt, manufacturerEnd)
                                                  : LoadResourceString(IDS_NA);
    record->strSerialNumber = serialValid ? IdentityText(buffer, serialAt, kStorageIdBufferSize) : LoadResourceString(IDS_NA);
    DecodeStorageID(record);
    Unbind(device);
    LogTrace(L"CDsk::GetStorageID()");
    return TRUE;
}

// Fills the class, type, flags and profile name of the record. On failure the record stays as it
// was, including bDeviceInfoValid, which is set here but not cleared.
BOOL CDsk::GetStorageDeviceInfo(const wchar_t* name, DSKINFO* record)
{
    LogTrace(L"CDsk::GetStorageDeviceInfo(%s)...", name);
    HANDLE device = Bind(name);
    if (!device) {
        LogTrace(L"CDsk::GetStorageDeviceInfo()");
        return FALSE;
    }
    STORAGEDEVICEINFO info = {};
    info.cbSize = sizeof info;
    DWORD returned = 0;
    // The structure travels as the input buffer although the driver writes its answer into it;
    // there is no output buffer. cbSize must be set beforehand to tell the driver which size it
    // gets.
    BOOL ok = CeDeviceIoControl(device, IOCTL_DISK_DEVICE_INFO, &info, sizeof info, nullptr, 0, &returned, nullptr);
    if (ok) {
        record->bDeviceInfoValid = 1;
        record->dwDeviceClass = info.dwDeviceClass;
        if (info.dwDeviceClass == STORAGE_DEVICE_CLASS_BLOCK) record->strDeviceClass = L"STORAGE_DEVICE_CLASS_BLOCK";
        else if (info.dwDeviceClass == STORAGE_DEVICE_CLASS_MULTIMEDIA)
            record->strDeviceClass = L"STORAGE_DEVICE_CLASS_MULTIMEDIA";
        else record->strDeviceClass.Format(L"dwDeviceClass = 0x%x", info.dwDeviceClass);
        LogNotice(L"  Device class: '%s'", (const wchar_t*)record->strDeviceClass);
        record->dwDeviceType = info.dwDeviceType;
        record->strDeviceType = JoinBitNames(info.dwDeviceType, kDeviceTypeNames, _countof(kDeviceTypeNames));
        LogNotice(L"  Device type: 0x%x, '%s'", info.dwDeviceType, (const wchar_t*)record->strDeviceType);
        record->dwDeviceFlags = info.dwDeviceFlags;
        record->strDeviceFlags = JoinBitNames(info.dwDeviceFlags, kDeviceFlagNames, _countof(kDeviceFlagNames));
        LogNotice(L"  Device flags: 0x%x, '%s'", info.dwDeviceFlags, (const wchar_t*)record->strDeviceFlags);
        // The length is bounded by the array, so a profile name that fills szProfile without a NUL
        // is not read past its end.
        record->strProfileName = CString(info.szProfile, (int)wcsnlen(info.szProfile, _countof(info.szProfile)));
        LogNotice(L"  Profile name: '%s'", (const wchar_t*)record->strProfileName);
    } else {
        LogWarn(L"IOCTL_DISK_DEVICE_INFO failed, hDev: 0x%x, %s", HandleWord(device),
                (const wchar_t*)FormatErrorText(GetLastError()));
    }
    Unbind(device);
    LogTrace(L"CDsk::GetStorageDeviceInfo()");
    return ok;
}

// Fills the record's geometry and its text lines from the first request the driver accepts. On
// failure only ullSizeInBytes changes in the record: all ones stands for an unknown size, which
// keeps it apart from a real size of 0.
BOOL CDsk::GetDiskInfo(const wchar_t* name, DISK_INFO* diskInfo, DSKINFO* record)
{
    LogTrace(L"CDsk::GetDiskInfo(%s)...", name);
    HANDLE device = Bind(name);
    if (!device) {
        record->ullSizeInBytes = ~0ull;
        LogTrace(L"CDsk::GetDiskInfo()");
        return FALSE;
    }
    BOOL ok = FALSE;
    for (const GeometryAttempt& attempt : kGeometryAttempts) {
        LogNotice(attempt.before);
        // Cleared before each attempt, so that nothing a failed request wrote can mix with the
        // next answer.
        memset(diskInfo, 0, sizeof *diskInfo);
        DWORD returned = 0;
        ok = attempt.asOutput
                 ? CeDeviceIoControl(device, attempt.code, nullptr, 0, diskInfo, sizeof *diskInfo, &returned, nullptr)
                 : CeDeviceIoControl(device, attempt.code, diskInfo, sizeof *diskInfo, nullptr, 0, &returned, nullptr);
        if (ok) break;
        LogLastError(GetLastError());
        LogWarn(attempt.failed, HandleWord(device));
    }
    if (!ok) {
        record->ullSizeInBytes = ~0ull;
        LogWarn(L"DISK_IOCTL_GETINFO failed, hDev: 0x%x", HandleWord(device));
        Unbind(device);
        LogTrace(L"CDsk::GetDiskInfo()");
        return FALSE;
    }
    DWORD flags = diskInfo->di_flags;
    record->dwBytesPerSector = diskInfo->di_bytes_per_sector;
    NoticeResourceLine(record->strBytesPerSectorLine, IDS_DSK_BYTES_PER_SECTOR, record->dwBytesPerSector);
    record->dwCylinders = diskInfo->di_cylinders;
    NoticeResourceLine(record->strCylindersLine, IDS_DSK_CYLINDERS, record->dwCylinders);
    record->dwHeads = diskInfo->di_heads;
    NoticeResourceLine(record->strHeadsLine, IDS_DSK_HEADS, record->dwHeads);
    record->dwTotalSectors = diskInfo->di_total_sectors;
    NoticeResourceLine(record->strSectorsLine, IDS_DSK_SECTORS, record->dwTotalSectors);
    record->dwDiskFlags = flags;
    NoticeResourceLine(record->strFlagsLine, IDS_DSK_FLAGS, flags);
    // Ties each flag bit to its record line and its resource text, so one loop can write the
    // yes/no lines. A further flag needs only a row here, besides its field and text.
    const struct {
        CString* line;
        UINT id;
        DWORD bit;
    } flagLines[] = {{&record->strMbrLine, IDS_DSK_HAS_MBR, DISK_INFO_FLAG_MBR},
                     {&record->strChsLine, IDS_DSK_CHS_UNCERTAIN, DISK_INFO_FLAG_CHS_UNCERTAIN},
                     {&record->strFormatLine, IDS_DSK_FORMAT_NEEDED, DISK_INFO_FLAG_UNFORMATTED},
                     {&record->strPageableLine, IDS_DSK_PAGEABLE, DISK_INFO_FLAG_PAGEABLE},
                     {&record->strReadOnlyLine, IDS_DSK_READ_ONLY, DISK_INFO_FLAG_READONLY}};
    for (const auto& f : flagLines) {
        NoticeResourceLine(*f.line, f.id, (const wchar_t*)LoadResourceString(flags & f.bit ? IDS_YES : IDS_NO));
    }
    // The cast widens the product to 64 bits. 16,777,216 sectors of 512 bytes are 8,589,934,592
    // bytes, which a 32-bit product would wrap to 0.
    record->ullSizeInBytes = (ULONGLONG)record->dwTotalSectors * record->dwBytesPerSector;
    record->strSizeText = FormatByteSize(record->ullSizeInBytes, FALSE, TRUE, FALSE);
    NoticeResourceLine(record->strSizeLine, IDS_DSK_SIZE, (const wchar_t*)record->strSizeText);
    Unbind(device);
    LogTrace(L"CDsk::GetDiskInfo()");
    return TRUE;
}
