// CFATHelper: opening a volume on its raw device, finding and reading its boot sector, closing it.
#include "explorer/core/AppLog.h"
#include "explorer/storage/CountedAlloc.h"
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FSUtil.h"
#include "explorer/storage/FatBootSector.h"
#include "explorer/storage/ByteReader.h"
#include "explorer/storage/StorageErrors.h"
#include "platform/wince/DeviceIo.h"

namespace {

constexpr DWORD kNoSector = 0xFFFFFFFF;
constexpr DWORD kBootScanLimit = 65535;
constexpr DWORD kBpbScanSectors = 4096;
// Sectors one request reads while searching: a card without a boot sector is refused after 256 requests of
// 128 KB, not 65,535 of one sector.
constexpr DWORD kScanRun = 256;

BYTE* AllocSector(DWORD bytes)
{
    BYTE* sector = static_cast<BYTE*>(CountedLocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, bytes));
    if (!sector) LogError(L"  Failed to allocate %d bytes to hold a single sector, aborting...", bytes);
    return sector;
}

// The buffer a search reads into: kScanRun sectors, or fewer when memory is short (down to one).
struct SectorRun {
    BYTE* bytes = nullptr;
    DWORD sectors = 0;
    explicit SectorRun(DWORD bytesPerSector)
    {
        for (DWORD n = kScanRun; n > 0 && !bytes; n /= 2) {
            bytes = static_cast<BYTE*>(CountedLocalAllocArray(LMEM_FIXED, n, bytesPerSector));
            if (bytes) sectors = n;
        }
        if (!bytes) LogError(L"  Failed to allocate %d bytes to hold a single sector, aborting...", bytesPerSector);
    }
    ~SectorRun() { CountedLocalFree(bytes); }
    SectorRun(const SectorRun&) = delete;
    SectorRun& operator=(const SectorRun&) = delete;
};

bool IsFsInfoSector(const BYTE* s, DWORD size)
{
    CByteReader r(s, size);
    return r.U32(kFsiLeadSig) == kFsiLeadSignature && r.U32(kFsiStrucSig) == kFsiStrucSignature &&
           r.U32(kFsiTrailSig) == kFsiTrailSignature;
}

// A sector that can hold a boot sector: the signature at 510 and a valid jump. Other sectors are neither
// candidates nor parsed, since the parse refuses them at once.
bool HasBootMarks(const BYTE* s, DWORD size)
{
    CByteReader r(s, size);
    return r.U16(kBsSignature) == kBootSignature && HasBootJump(s);
}

// Hands look(sector number, its bytes) every sector from `first` up to `end` (exclusive) that can be read, in
// runs read by one request each; a run that cannot be read is read again sector by sector, and a sector that
// still fails is logged and passed over. Stops when look returns false.
template <class Look>
void ScanSectors(HANDLE device, DWORD first, DWORD end, DWORD bytes, const SectorRun& run, Look look)
{
    if (!run.bytes) return;
    for (DWORD s = first; s < end;) {
        const DWORD count = end - s < run.sectors ? end - s : run.sectors;
        if (CDsk::ReadSectors(device, s, count, bytes, run.bytes)) {
            for (DWORD i = 0; i < count; ++i)
                if (!look(s + i, run.bytes + (size_t)i * bytes)) return;
        } else {
            for (DWORD i = 0; i < count; ++i) {
                if (!CDsk::ReadSectors(device, s + i, 1, bytes, run.bytes)) {
                    LogLastError(GetLastError());
                    LogError(L"  Failed reading, aborting...");
                    continue;
                }
                if (!look(s + i, run.bytes)) return;
            }
        }
        s += count;
    }
}

const wchar_t* YesNo(int value)
{
    return value ? L"YES" : L"NO";
}

// The clean-shutdown and I/O-error bits of FAT entry 1.
void ReadVolumeFlags(FATVOLUME* v)
{
    v->bCleanShutdown = 1;
    v->bNoIOError = 1;
    if (v->bFATType == eFat12) return;
    DWORD value = 0;
    DWORD cleanBit = v->bFATType == eFat16 ? 0x8000 : 0x08000000;
    DWORD errorBit = v->bFATType == eFat16 ? 0x4000 : 0x04000000;
    if (CFATHelper::GetFATClusterValue(v, 1, &value, -1)) {
        v->bCleanShutdown = (value & cleanBit) ? 1 : 0;
        v->bNoIOError = (value & errorBit) ? 1 : 0;
    }
    LogNotice(L"  Clean shutdown: %s", YesNo(v->bCleanShutdown));
    LogNotice(L"  I/O errors: %s", YesNo(!v->bNoIOError));
}

// A parsed volume must use the device's sector size and lie inside the device, or every later read would
// land at the wrong place or past the end.
bool FitsDevice(const FATVOLUME* v, const DSKINFO* record)
{
    if (v->dwBytesPerSector != record->dwBytesPerSector) {
        LogWarn(L"  Warning, the volume's sectors of %d bytes differ from the device's sectors of %d bytes!",
                v->dwBytesPerSector, record->dwBytesPerSector);
        return false;
    }
    ULONGLONG end = (ULONGLONG)v->dwBootSector + v->dwTotalSectors;
    if (end > record->dwTotalSectors) {
        LogWarn(L"  Warning, the volume's %u sectors from sector %u do not fit in the device's %u sectors!",
                v->dwTotalSectors, v->dwBootSector, record->dwTotalSectors);
        return false;
    }
    return true;
}

// The volume start for a boot sector found at sector: a FAT32 backup copy lies BPB_BkBootSec sectors after
// the volume start, which holds the FAT (media byte and end marks) where the reserved sectors end.
DWORD VolumeStartOf(HANDLE device, DWORD sector, const BYTE* boot, DWORD bytes, BYTE* scratch)
{
    CByteReader r(boot, bytes);
    DWORD backup = r.U16(kBpb32BkBootSec);
    if (r.U16(kBpbFATSz16) != 0 || backup == 0 || backup > sector) return sector;
    DWORD start = sector - backup;
    if (!CDsk::ReadSectors(device, start + r.U16(kBpbRsvdSecCnt), 1, bytes, scratch)) return sector;
    CByteReader fat(scratch, bytes);
    if ((fat.U32(0) & 0x0FFFFFFF) != (0x0FFFFF00u | r.U8(kBpbMedia))) return sector;
    LogNotice(L"  The boot sector at sector %d is the backup copy, the volume starts at sector %d", sector, start);
    return start;
}

} // namespace

void CFATHelper::DumpHex(const BYTE* bytes, DWORD count)
{
    for (DWORD row = 0; row < count; row += 16) {
        CString line, item;
        line.Format(L"  [0x%04x]  ", row);
        for (DWORD i = row; i < row + 16 && i < count; ++i) {
            item.Format(L"0x%02x ", bytes[i]);
            line += item;
        }
        LogNotice(L"%s", (const wchar_t*)line);
    }
}

DWORD CFATHelper::GetBootSectorNumber(FATVOLUME* volume, HANDLE device, const DSKINFO* record)
{
    DWORD bytes = record->dwBytesPerSector;
    SectorRun run(bytes);
    BYTE* scratch = run.bytes ? AllocSector(bytes) : nullptr;
    if (!scratch) return kNoSector;
    DWORD fsInfoBoot = kNoSector, boot = kNoSector;
    DWORD limit = record->dwTotalSectors < kBootScanLimit ? record->dwTotalSectors : kBootScanLimit;
    ScanSectors(device, 0, limit, bytes, run, [&](DWORD s, const BYTE* sector) {
        CByteReader r(sector, bytes);
        if (IsFsInfoSector(sector, bytes)) {
            LogNotice(L"  Found the FSINFO sector at sector %d", s);
            LogNotice(L"  Last free known cluster on the volume = %d", r.U32(kFsiFreeCount));
            LogNotice(L"  Driver should start looking for free clusters at cluster %d", r.U32(kFsiNxtFree));
            if (s > 0) fsInfoBoot = s - 1;
        }
        if (!HasBootMarks(sector, bytes)) return true;
        LogNotice(L"  Boot sector candidate at sector %d:", s);
        DumpHex(sector, bytes);
        if (!IsValidSectorSize(r.U16(kBpbBytsPerSec))) {
            LogNotice(L"  Not a boot sector, (invalid BPB_BytsPerSec) continuing...");
            return true;
        }
        if (!IsValidSectorsPerCluster(r.U8(kBpbSecPerClus))) {
            LogNotice(L"  Not a boot sector (invalid BPB_SecPerClus), continuing...");
            return true;
        }
        boot = VolumeStartOf(device, s, sector, bytes, scratch);
        LogNotice(L"  Found the boot sector at sector %d", s);
        LogNotice(L"  BS_jmpBoot[0] = 0x%x, BS_jmpBoot[1] = 0x%x, BS_jmpBoot[2] = 0x%x", sector[0], sector[1], sector[2]);
        return false;
    });
    CountedLocalFree(scratch);
    if (boot == kNoSector && fsInfoBoot != kNoSector) {
        LogNotice(L"  Using the FSINFO data...");
        boot = fsInfoBoot;
    }
    if (boot == kNoSector) {
        LogWarn(L"  Could not find a valid boot sector");
        return kNoSector;
    }
    LogNotice(L"  The boot sector is at sector %d", boot);
    volume->dwBootSector = boot;
    return boot;
}

BOOL CFATHelper::OpenBPB(FATVOLUME* volume, HANDLE device, const DSKINFO* record)
{
    DWORD bytes = record->dwBytesPerSector;
    if (bytes < kMinSectorSize) {
        LogWarn(L"  Warning, invalid bytes per sector value!");
        return FALSE;
    }
    BYTE* sector = AllocSector(bytes);
    if (!sector) return FALSE;
    volume->dwBootSector = 0;
    DWORD boot = GetBootSectorNumber(volume, device, record);
    BOOL parsed = FALSE;
    if (boot != kNoSector) {
        LogNotice(L"  Trying with sector %d first...", boot);
        if (!CDsk::ReadSectors(device, boot, 1, bytes, sector)) {
            LogLastError(GetLastError());
            LogError(L"  Failed reading, aborting...");
        } else if (!(parsed = ParseBPB(volume, sector))) {
            LogError(L"  Error parsing the BPB, aborting...");
        }
    }
    CountedLocalFree(sector);
    DWORD scanEnd = record->dwTotalSectors < kBpbScanSectors ? record->dwTotalSectors : kBpbScanSectors;
    if (!parsed) {
        SectorRun run(bytes);
        LogNotice(L"  Will try scanning the first %d sectors to find the BPB...", kBpbScanSectors);
        // The sectors scanned are only other copies of the BPB: the volume's areas still count from the boot
        // sector found above.
        ScanSectors(device, 0, scanEnd, bytes, run, [&](DWORD s, const BYTE* candidate) {
            if (!HasBootMarks(candidate, bytes)) return true;
            LogNotice(L"  Trying with sector %d...", s);
            parsed = ParseBPB(volume, candidate);
            if (!parsed) LogError(L"  Error parsing the BPB, aborting...");
            return !parsed;
        });
    }
    return parsed && FitsDevice(volume, record);
}

BOOL CFATHelper::FATInit(FATVOLUME* volume, const wchar_t* name)
{
    LogTrace(L"CFATHelper::FATInit(strResource = '%s')...", name);
    DumpSettings();
    if (!volume) {
        LogWarn(L"  Warning, FATVOLUME is NULL, cannot initialize volume, exitting...");
        return FALSE;
    }
    // Opening again must not leave the caches and the device handle of the first opening behind.
    if (volume->bInitialized || volume->hDevice) {
        LogNotice(L"  The volume is already open, closing it first...");
        FATClose(volume);
    }
    volume->bFATCached = volume->bFATWasCached = 0;
    volume->dwFATCacheHits = volume->dwFATCacheMisses = 0;
    volume->dwClusterCacheHits = volume->dwClusterCacheMisses = 0;
    volume->dwClusterCacheSlots = 0;
    const DSKINFO* record = CFSUtil::FindRawResource(name);
    if (!record) record = CFSUtil::GetVolumeRawDevice(name);
    if (!record) {
        LogWarn(L"  Could not find the raw device for volume '%s', aborting...", name);
        return FALSE;
    }
    HANDLE device = CDsk::Bind(record->strDeviceName);
    if (!device) {
        LogWarn(L"  Could not bind to raw device '%s', aborting...", (const wchar_t*)record->strDeviceName);
        return FALSE;
    }
    if (!CeFlushFileBuffers(device))
        LogWarn(L"  FlushFileBuffers() failed, %s...", (const wchar_t*)FormatErrorText(GetLastError()));
    volume->hDevice = device;
    if (!OpenBPB(volume, device, record)) {
        CDsk::Unbind(device);
        volume->hDevice = nullptr;
        LogTrace(L"CFATHelper::FATInit()");
        return FALSE;
    }
    ReadVolumeFlags(volume);
    InitCaches(volume);
    volume->bInitialized = 1;
    LogTrace(L"CFATHelper::FATInit()");
    return TRUE;
}

BOOL CFATHelper::FATClose(FATVOLUME* volume)
{
    LogTrace(L"CFATHelper::FATClose()...");
    if (volume->bFATCached && volume->bFATCacheWriteBack) FlushFATCache(volume);
    if (volume->bFATCached) ReleaseFATCache(volume);
    BOOL closed = volume->hDevice ? CDsk::Unbind(volume->hDevice) : FALSE;
    volume->hDevice = nullptr;
    ReleaseClustCache(volume);
    ForgetReadAhead(volume);
    volume->bInitialized = 0;
    LogTrace(L"CFATHelper::FATClose()");
    return closed;
}
