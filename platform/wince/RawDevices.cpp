// Raw card devices over image files: geometry, identity, device information and sector transfers.
#include "platform/wince/RawDevices.h"

#include "platform/fat/DiskImage.h"
#include "platform/wince/DiskIoctl.h"
#include "platform/wince/ImageTable.h"

#include <cstring>
#include <map>
#include <mutex>

namespace {

struct Identity {
    bool hasManufacturer = true;
    bool hasSerial = true;
    std::string manufacturer = "Kessrow";
    std::string serial;
};

struct NoCase {
    bool operator()(const std::wstring& a, const std::wstring& b) const { return _wcsicmp(a.c_str(), b.c_str()) < 0; }
};

CImageTable g_images(&device::CardConfig::rawDevice);
std::mutex g_lock;
std::map<std::wstring, Identity, NoCase> g_identities;
DWORD g_storageIdSize = 0;

constexpr DWORD kHeads = 16;
constexpr DWORD kSectorsPerTrack = 63;
constexpr DWORD kIdentityTextMax = 64;

// The device sends its texts with the bytes of each pair swapped.
std::string SwapPairs(std::string text)
{
    if (text.size() % 2) text += ' ';
    for (size_t i = 0; i + 1 < text.size(); i += 2) std::swap(text[i], text[i + 1]);
    return text;
}

Identity IdentityOf(const std::wstring& name)
{
    std::lock_guard<std::mutex> hold(g_lock);
    auto it = g_identities.find(name);
    if (it != g_identities.end()) return it->second;
    Identity id;
    for (wchar_t c : name)
        if (c != L':') id.serial += (char)c;
    return id;
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

BOOL GetInfo(HANDLE image, void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned)
{
    DISK_INFO info = {};
    info.di_total_sectors = GetImageSectorCount(image);
    info.di_bytes_per_sector = kImageSectorSize;
    info.di_heads = kHeads;
    info.di_sectors = kSectorsPerTrack;
    info.di_cylinders = info.di_total_sectors / (kHeads * kSectorsPerTrack);
    info.di_flags = DISK_INFO_FLAG_CHS_UNCERTAIN;
    DWORD volumeStart = 0;
    if (FindImageVolumeStart(image, &volumeStart) && volumeStart > 0) info.di_flags |= DISK_INFO_FLAG_MBR;
    void* target = outSize >= sizeof info ? out : inSize >= sizeof info ? in : nullptr;
    if (!target) return Fail(ERROR_INVALID_PARAMETER);
    memcpy(target, &info, sizeof info);
    if (returned) *returned = sizeof info;
    return TRUE;
}

BOOL Transfer(HANDLE image, DWORD code, void* in, DWORD inSize)
{
    if (!in || inSize < sizeof(SG_REQ)) return Fail(ERROR_INVALID_PARAMETER);
    SG_REQ* request = static_cast<SG_REQ*>(in);
    if (request->sr_num_sg != 1 || !request->sr_sglist[0].sb_buf) {
        request->sr_status = ERROR_INVALID_PARAMETER;
        return Fail(ERROR_INVALID_PARAMETER);
    }
    ULONGLONG end = (ULONGLONG)request->sr_start + request->sr_num_sec;
    ULONGLONG bytes = (ULONGLONG)request->sr_num_sec * kImageSectorSize;
    DWORD error = ERROR_SUCCESS;
    // A read past the image's end comes back short and fails as such; asking the image's size first cost a walk
    // more than its reads. A write, which would lengthen the image, is held to the size before it is made, and
    // so is a request of no sectors, which no short read would show to start past the end.
    if ((code == DISK_IOCTL_WRITE || bytes == 0) && end > GetImageSectorCount(image)) error = ERROR_SECTOR_NOT_FOUND;
    else if (bytes > request->sr_sglist[0].sb_len) error = ERROR_INSUFFICIENT_BUFFER;
    else {
        ULONGLONG offset = (ULONGLONG)request->sr_start * kImageSectorSize;
        BOOL ok = code == DISK_IOCTL_READ ? ReadImageBytes(image, offset, request->sr_sglist[0].sb_buf, (DWORD)bytes)
                                          : WriteImageBytes(image, offset, request->sr_sglist[0].sb_buf, (DWORD)bytes);
        if (!ok) error = GetLastError();
    }
    request->sr_status = error;
    return error == ERROR_SUCCESS ? TRUE : Fail(error);
}

BOOL DeviceInfo(void* in, DWORD inSize)
{
    STORAGEDEVICEINFO* info = static_cast<STORAGEDEVICEINFO*>(in);
    if (!info || inSize < sizeof *info || info->cbSize != sizeof *info) return Fail(ERROR_INVALID_PARAMETER);
    memset(info->szProfile, 0, sizeof info->szProfile);
    wcscpy(info->szProfile, L"SDMemory");
    info->dwDeviceClass = STORAGE_DEVICE_CLASS_BLOCK;
    info->dwDeviceType = STORAGE_DEVICE_TYPE_FLASH | STORAGE_DEVICE_TYPE_REMOVABLE_MEDIA;
    info->dwDeviceFlags = STORAGE_DEVICE_FLAG_READWRITE;
    return TRUE;
}

BOOL StorageId(const std::wstring& name, void* out, DWORD outSize, DWORD* returned)
{
    Identity id = IdentityOf(name);
    std::string manufacturer = SwapPairs(id.manufacturer.substr(0, kIdentityTextMax));
    std::string serial = SwapPairs(id.serial.substr(0, kIdentityTextMax));
    STORAGE_IDENTIFICATION header = {};
    DWORD manufacturerAt = sizeof header;
    DWORD serialAt = manufacturerAt + (DWORD)manufacturer.size() + 1;
    header.dwSize = serialAt + (DWORD)serial.size() + 1;
    header.dwManufactureIDOffset = id.hasManufacturer ? manufacturerAt : 0;
    header.dwSerialNumOffset = id.hasSerial ? serialAt : 0;
    header.dwFlags = (id.hasManufacturer ? 0u : (DWORD)MANUFACTUREID_INVALID) | (id.hasSerial ? 0u : (DWORD)SERIALNUM_INVALID);
    if (!out || outSize < header.dwSize) return Fail(ERROR_INSUFFICIENT_BUFFER);
    BYTE* bytes = static_cast<BYTE*>(out);
    memset(bytes, 0, header.dwSize);
    memcpy(bytes + manufacturerAt, manufacturer.c_str(), manufacturer.size());
    memcpy(bytes + serialAt, serial.c_str(), serial.size());
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (g_storageIdSize) header.dwSize = g_storageIdSize;
    }
    memcpy(bytes, &header, sizeof header);
    if (returned) *returned = header.dwSize;
    return TRUE;
}

} // namespace

void CeSetRawDeviceImage(const wchar_t* name, const wchar_t* imagePath)
{
    g_images.Set(name, imagePath);
}

std::wstring CeGetRawDeviceImage(const wchar_t* name)
{
    return g_images.Get(name);
}

void CeSetRawDeviceIdentity(const wchar_t* name, const char* manufacturer, const char* serial)
{
    Identity id;
    id.hasManufacturer = manufacturer != nullptr;
    id.hasSerial = serial != nullptr;
    id.manufacturer = manufacturer ? manufacturer : "";
    id.serial = serial ? serial : "";
    std::lock_guard<std::mutex> hold(g_lock);
    g_identities[name] = id;
}

void CeSetStorageIdAnswerSize(DWORD size)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_storageIdSize = size;
}

void CeResetRawDevices()
{
    g_images.Reset();
    std::lock_guard<std::mutex> hold(g_lock);
    g_identities.clear();
    g_storageIdSize = 0;
}

BOOL RawDeviceRequest(HANDLE image, const std::wstring& name, DWORD code, void* in, DWORD inSize, void* out,
                      DWORD outSize, DWORD* returned)
{
    if (returned) *returned = 0;
    switch (code) {
    case IOCTL_DISK_GETINFO:
    case DISK_IOCTL_GETINFO:
        return GetInfo(image, in, inSize, out, outSize, returned);
    case DISK_IOCTL_READ:
    case DISK_IOCTL_WRITE:
        return Transfer(image, code, in, inSize);
    case IOCTL_DISK_DEVICE_INFO:
        return DeviceInfo(in, inSize);
    case IOCTL_DISK_GET_STORAGEID:
        return StorageId(name, out, outSize, returned);
    default:
        return Fail(ERROR_NOT_SUPPORTED);
    }
}
