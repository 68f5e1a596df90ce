/*
 * Lists one card folder twice, through the raw FAT reader and through the device's own find calls,
 * as maps of the same shape that a test can compare with ==. For the image side, the enumeration
 * calls back into a sink that collects the entries and counts them. The reader setting and the
 * storage helpers are global state, so they are switched on only around that one enumeration.
 */
#include "CardReadBack.h"

#include "explorer/core/Settings.h"
#include "explorer/panels/FolderEnum.h"
#include "explorer/panels/VolumeCache.h"
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FSEnumSink.h"
#include "explorer/storage/FSUtil.h"
#include "explorer/storage/FatFindData.h"
#include "platform/wince/DeviceFind.h"

namespace fileops_test {
namespace {

// Both listings key their maps through this, so a name spelled in another case on one side still
// matches.
std::wstring Upper(std::wstring text)
{
    if (!text.empty()) CharUpperBuffW(&text[0], (DWORD)text.size());
    return text;
}

constexpr DWORD kVolumeLabel = 0x08;

bool IsDots(const wchar_t* name)
{
    return !wcscmp(name, L".") || !wcscmp(name, L"..");
}

class ImageListing : public CFSEnumSink {
public:
    BOOL EnumItemFATFS(FATFINDDATA* entry, const wchar_t*) override
    {
        // Counted before the filter, so a folder holding only "." and ".." still shows that the
        // image was read.
        ++fatEntries;
        const CString& name = entry->strLongName.IsEmpty() ? entry->strShortName : entry->strLongName;
        if ((entry->dwAttributes & kVolumeLabel) || IsDots(name)) return TRUE;
        // The high half is widened before the shift, since shifting a 32-bit value by 32 is
        // undefined; high 1 and low 0 give 4294967296.
        entries[Upper((const wchar_t*)name)] = (entry->dwAttributes & FILE_ATTRIBUTE_DIRECTORY)
                                                   ? kFolderEntry
                                                   : ((ULONGLONG)entry->dwSizeHigh << 32) | entry->dwSizeLow;
        return TRUE;
    }
    // Entries that arrive through the file system are dropped uncounted, so a listing that
    // bypassed the FAT reader leaves fatEntries at 0.
    BOOL EnumItemFS(WIN32_FIND_DATAW*, const wchar_t*) override { return TRUE; }
    Entries entries;
    int fatEntries = 0;
};

} // namespace

Entries ImageEntries(const std::wstring& folder, int* fatEntries)
{
    CFATHelper::Initialize();
    CDsk::Initialize();
    CFSUtil::Initialize();
    GetProfileSettings().m_bUseFATFS = 1;
    MarkVolumeChanged(folder.c_str());
    ImageListing sink;
    EnumerateFolder(folder.c_str(), L"*", &sink, FALSE);
    GetProfileSettings().m_bUseFATFS = 0;
    FreeVolumeList();
    // The helpers are finalized in the reverse order of their initialization.
    CFSUtil::Finalize();
    CDsk::Finalize();
    CFATHelper::Finalize();
    *fatEntries = sink.fatEntries;
    return sink.entries;
}

Entries FolderEntries(const std::wstring& folder)
{
    Entries entries;
    WIN32_FIND_DATAW data;
    HANDLE search = CeFindFirstFile((folder + L"\\*.*").c_str(), &data);
    // A failed search gives an empty map, the same result as a folder without entries.
    if (search == INVALID_HANDLE_VALUE) return entries;
    do
        entries[Upper(data.cFileName)] = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                                             ? kFolderEntry
                                             : ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    while (CeFindNextFile(search, &data));
    CeFindClose(search);
    return entries;
}

} // namespace fileops_test
