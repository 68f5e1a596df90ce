// The file-system driver's volume requests over a card image. The boot sector is read by the one reader of
// DiskImage.h, which the image builder uses too, so a volume either is mounted by both or by neither.
#include "platform/wince/VolumeDevices.h"

#include "platform/fat/DiskImage.h"
#include "platform/wince/DiskIoctl.h"
#include "platform/wince/ImageTable.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

CImageTable g_images(&device::CardConfig::folder);

constexpr DWORD kBpbOffset = 11;
constexpr DWORD kFat32ExtensionOffset = 36;

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// The first FAT, read through a window of a fixed size so that no buffer is sized from the boot sector.
class FatWindow {
public:
    FatWindow(HANDLE image, ULONGLONG start, ULONGLONG size) : m_image(image), m_start(start), m_size(size) {}
    // The width bytes at offset in the FAT, or NULL when they are not all inside it or cannot be read.
    const BYTE* At(ULONGLONG offset, DWORD width)
    {
        if (offset + width > m_size) return nullptr;
        if (offset < m_from || offset + width > m_from + m_loaded) {
            ULONGLONG rest = m_size - offset;
            DWORD count = rest < sizeof m_bytes ? (DWORD)rest : (DWORD)sizeof m_bytes;
            m_loaded = 0;
            if (!ReadImageBytes(m_image, m_start + offset, m_bytes, count)) return nullptr;
            m_from = offset;
            m_loaded = count;
        }
        return m_bytes + (offset - m_from);
    }

private:
    HANDLE m_image;
    ULONGLONG m_start, m_size;
    ULONGLONG m_from = 0;
    DWORD m_loaded = 0;
    BYTE m_bytes[64 * 1024];
};

DWORD CountFreeClusters(HANDLE image, const FatImageGeometry& v, bool* ok)
{
    ULONGLONG fatBytes = (ULONGLONG)v.fatSectors * v.bytesPerSector;
    ULONGLONG at = v.FatOffset(0);
    std::unique_ptr<FatWindow> fat(new (std::nothrow) FatWindow(image, at, fatBytes));
    *ok = fat != nullptr;
    if (!*ok) return 0;
    bool fat12 = v.bits == 12, fat16 = v.bits == 16;
    DWORD width = fat16 || fat12 ? 2 : 4;
    DWORD free = 0;
    for (ULONGLONG n = 2; n < (ULONGLONG)v.clusters + 2; ++n) {
        ULONGLONG offset = fat12 ? n + n / 2 : fat16 ? 2ull * n : 4ull * n;
        if (offset + width > fatBytes) break;
        const BYTE* entry = fat->At(offset, width);
        if (!entry) {
            *ok = false;
            return 0;
        }
        DWORD value;
        if (fat12) value = n & 1 ? Le16(entry) >> 4 : Le16(entry) & 0xFFF;
        else if (fat16) value = Le16(entry);
        else value = Le32(entry) & 0x0FFFFFFF;
        if (value == 0) ++free;
    }
    return free;
}

BOOL Parameters(const FatImageGeometry& v, void* out, DWORD outSize, DWORD* returned)
{
    if (!out || outSize < kVolumeParametersSize) return Fail(ERROR_INSUFFICIENT_BUFFER);
    BYTE* p = static_cast<BYTE*>(out);
    memset(p, 0, kVolumeParametersSize);
    p[12] = v.boot[21];  // media type: the media descriptor
    memcpy(p + kVolumeParametersBpbOffset, v.boot + kBpbOffset, kVolumeParametersCommonBpbSize);
    if (v.bits == 32)
        memcpy(p + kVolumeParametersBpbOffset + kVolumeParametersCommonBpbSize, v.boot + kFat32ExtensionOffset,
               kVolumeParametersFat32BpbSize);
    if (returned) *returned = kVolumeParametersSize;
    return TRUE;
}

} // namespace

void CeSetVolumeImage(const wchar_t* folder, const wchar_t* imagePath)
{
    g_images.Set(folder, imagePath);
}

std::wstring CeGetVolumeImage(const wchar_t* folder)
{
    return g_images.Get(folder);
}

void CeResetVolumeDevices()
{
    g_images.Reset();
}

BOOL VolumeDeviceRequest(HANDLE image, DWORD code, void* out, DWORD outSize, DWORD* returned)
{
    if (returned) *returned = 0;
    if (code != IOCTL_DISK_GET_VOLUME_PARAMETERS && code != IOCTL_DISK_GET_FREE_SPACE)
        return Fail(ERROR_NOT_SUPPORTED);
    FatImageGeometry v;
    if (!ReadFatImageGeometry(image, &v)) return Fail(ERROR_UNRECOGNIZED_VOLUME);
    if (code == IOCTL_DISK_GET_VOLUME_PARAMETERS) return Parameters(v, out, outSize, returned);
    if (!out || outSize < sizeof(CE_FREE_SPACE)) return Fail(ERROR_INSUFFICIENT_BUFFER);
    bool ok = false;
    CE_FREE_SPACE space = {v.sectorsPerCluster, v.bytesPerSector, CountFreeClusters(image, v, &ok), v.clusters};
    if (!ok) return Fail(ERROR_READ_FAULT);
    memcpy(out, &space, sizeof space);
    if (returned) *returned = sizeof space;
    return TRUE;
}
