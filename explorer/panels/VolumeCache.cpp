// The open-volume cache.
#include "explorer/panels/VolumeCache.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/ResourceString.h"
#include "explorer/resources/PanelHelperIds.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FSUtil.h"
#include "platform/card/StorageCard.h"
#include "platform/device/DevicePaths.h"

#include <memory>
#include <vector>

namespace {

struct CachedVolume {
    CString name;
    std::unique_ptr<FATVOLUME> volume;
    DWORD stale = 0;
    ULONGLONG version = 0;  // of the card's image when the volume was opened
};

std::vector<CachedVolume>& Cache()
{
    static std::vector<CachedVolume> cache;
    return cache;
}

CachedVolume* FindCached(const wchar_t* name)
{
    for (CachedVolume& entry : Cache())
        if (CeSameDevicePath(entry.name, name)) return &entry;
    return nullptr;
}

// The cards whose user was told that their image is out of date; a card leaves when its image is current.
std::vector<CString>& WarnedCards()
{
    static std::vector<CString> warned;
    return warned;
}

// Tells the user once, until the image is current again, that the card's raw view cannot be read.
void WarnImageOutOfDate(const wchar_t* name)
{
    for (const CString& warned : WarnedCards())
        if (CeSameDevicePath(warned, name)) return;
    // Noted before the box shows: its message loop may walk the card again.
    WarnedCards().push_back(name);
    LogWarn(L"The image of card '%s' is out of date: it cannot be brought in step with its folder", name);
    CString text;
    text.Format(LoadResourceString(IDS_CARD_IMAGE_OUT_OF_DATE), name);
    MsgBoxWarning(text, LoadResourceString(IDS_CARD_IMAGE_TITLE), LoadResourceString(IDS_CARD_IMAGE_SUBTITLE), 0);
}

void ForgetWarning(const wchar_t* name)
{
    std::vector<CString>& warned = WarnedCards();
    for (size_t i = 0; i < warned.size(); ++i)
        if (CeSameDevicePath(warned[i], name)) {
            warned.erase(warned.begin() + i);
            return;
        }
}

// The first component of the path without its backslash, or "" when it has fewer than two characters.
CString VolumeNameOfPath(const wchar_t* path)
{
    CString root = CFSUtil::GetRootFolder(path);
    return root.GetLength() < 2 ? CString() : root.Mid(1);
}

} // namespace

void MarkVolumeChanged(const wchar_t* path)
{
    CString name = VolumeNameOfPath(path);
    if (name.IsEmpty()) return;
    if (CachedVolume* entry = FindCached(name)) entry->stale = 1;
}

FATVOLUME* OpenVolumeByName(const wchar_t* name)
{
    if (!name || !*name) return nullptr;
    // The card's image follows its folder before it is read; one that cannot is not read at all.
    ULONGLONG version = 0;
    const bool current = CeCardImageVersion(name, &version) != FALSE;
    if (current) ForgetWarning(name);
    if (CachedVolume* entry = FindCached(name)) {
        if (current && entry->version == version) {
            if (entry->stale) {
                CFATHelper::InvalidateCache(entry->volume.get());
                entry->stale = 0;
            }
            return entry->volume.get();
        }
        CFATHelper::FATClose(entry->volume.get());
        Cache().erase(Cache().begin() + (entry - Cache().data()));
    }
    if (!current) {
        WarnImageOutOfDate(name);
        return nullptr;
    }
    FATINFO* record = CFSUtil::FindVolumeFI(name);
    if (!record) return nullptr;
    auto volume = std::make_unique<FATVOLUME>();
    if (!CFATHelper::FATInit(volume.get(), record->strFolderName)) {
        CFATHelper::FATClose(volume.get());
        return nullptr;
    }
    Cache().push_back(CachedVolume{name, std::move(volume), 0, version});
    return Cache().back().volume.get();
}

FATVOLUME* GetVolumeOfPath(const wchar_t* path)
{
    CString name = VolumeNameOfPath(path);
    return name.IsEmpty() ? nullptr : OpenVolumeByName(name);
}

void FreeVolumeList()
{
    for (CachedVolume& entry : Cache()) CFATHelper::FATClose(entry.volume.get());
    Cache().clear();
}

int GetCachedVolumeCount()
{
    return (int)Cache().size();
}
