// CDsk life cycle and the enumeration of the raw card devices.
#include "explorer/storage/Dsk.h"

#include "explorer/core/AppLog.h"
#include "explorer/storage/RecordList.h"
#include "platform/card/StorageCard.h"

namespace {
// Tries a fixed set of device names and keeps one heap record for each device whose geometry can
// be read. The list is shared by all the static methods and is released before a new enumeration,
// so a pointer from GetCardDI must not be kept across Refresh, ReleaseMemory or Finalize.
CArray<DSKINFO*> g_cards;
const wchar_t* const kPrefixes[] = {L"DSK", L"SDM", L"SMC", L"HSD", L"SDC"};
constexpr int kIndexesPerPrefix = 10;
}

BOOL CDsk::Initialize()
{
    LogTrace(L"CDsk::Initialize()...");
    EnumerateFlashDisks();
    LogTrace(L"CDsk::Initialize()");
    return TRUE;
}

BOOL CDsk::Refresh()
{
    LogTrace(L"CDsk::Refresh()");
    ReleaseMemory();
    EnumerateFlashDisks();
    return TRUE;
}

BOOL CDsk::Finalize()
{
    LogTrace(L"CDsk::Finalize()...");
    ReleaseMemory();
    LogTrace(L"CDsk::Finalize()");
    return TRUE;
}

BOOL CDsk::ReleaseMemory()
{
    LogTrace(L"CDsk::ReleaseMemory()...");
    DeleteRecords(g_cards);
    LogTrace(L"CDsk::ReleaseMemory()");
    return TRUE;
}

int CDsk::EnumerateFlashDisks()
{
    CeCardSyncBatch batch;  // each card's device is opened several times; its folder is read once
    ReleaseMemory();
    // Each call only appends to g_cards, so the list has to be released first or a second pass
    // would list the same cards again. Five prefixes with ten indexes give 50 names, from DSK0: to
    // SDC9:.
    for (const wchar_t* prefix : kPrefixes) EnumerateFlashDiskPrefix(prefix);
    int count = g_cards.GetSize();
    LogNotice(L"%d storage %s found", count, count == 1 ? L"card" : L"cards");
    return count;
}

int CDsk::EnumerateFlashDiskPrefix(const wchar_t* prefix)
{
    int found = 0;
    for (int i = 0; i < kIndexesPerPrefix; ++i) {
        CString name;
        name.Format(L"%s%d:", prefix, i);
        HANDLE probe = Probe(name);
        if (!probe) continue;
        // The probe was opened with share mode 0 and the queries below open the device again by
        // name, so it is closed first.
        Unbind(probe);
        DSKINFO* record = new DSKINFO;
        record->strDeviceName = name;
        BYTE identity[kStorageIdBufferSize];
        DISK_INFO geometry = {};
        LogNotice(L"Attempting IOCTL_DISK_GET_STORAGEID on device %s...", (const wchar_t*)name);
        // The results of this query and the next are ignored: a card that answers neither is still
        // listed, as the geometry alone decides.
        GetStorageID(name, identity, record);
        GetStorageDeviceInfo(name, record);
        LogNotice(L"Attempting DISK_IOCTL_GETINFO on device %s...", (const wchar_t*)name);
        if (GetDiskInfo(name, &geometry, record)) {
            LogNotice(L"Raw flash card found: \"%s\", %s", (const wchar_t*)name, (const wchar_t*)record->strSizeText);
            g_cards.Add(record);
            ++found;
        } else {
            // The record never reached g_cards, so ReleaseMemory would not find it.
            delete record;
        }
    }
    return found;
}

int CDsk::GetCardCount()
{
    return g_cards.GetSize();
}

DSKINFO* CDsk::GetCardDI(int index)
{
    return RecordAt(g_cards, index, L"GetCardDI::GetCardDI() Invalid card index, aborting!");
}
