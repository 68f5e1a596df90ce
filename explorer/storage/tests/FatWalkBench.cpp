// Times opening a FAT image through the raw reader, reading its FAT and walking it recursively:
// fat_walk_bench <image (Windows path)>.
// Prints "entries <n> milliseconds <t>".
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FSUtil.h"
#include "platform/wince/RawDevices.h"

#include <cstdio>

namespace {

// Runs one timed pass over a card image and counts the entries the walk hands over. The image is
// attached to a raw device and both modules are initialized before the clock starts, so the time
// covers FATInit, the recursive walk and FATClose. Wrong arguments end with 2, an image that does
// not open with 1.
class Counter : public CFSEnumSink {
public:
    unsigned long entries = 0;
    BOOL EnumItemFATFS(FATFINDDATA*, const wchar_t*) override
    {
        ++entries;
        return TRUE;
    }
    BOOL EnumItemFS(WIN32_FIND_DATAW*, const wchar_t*) override { return TRUE; }
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        fwprintf(stderr, L"usage: fat_walk_bench IMAGE\n");
        return 2;
    }
    CeSetRawDeviceImage(L"DSK9:", argv[1]);
    CDsk::Initialize();
    CFATHelper::Initialize();
    FATVOLUME volume;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (!CFATHelper::FATInit(&volume, L"DSK9:")) {
        fwprintf(stderr, L"cannot open %s\n", argv[1]);
        return 1;
    }
    Counter walk;
    CFATHelper::EnumFATFS(&volume, L"\\", L"*", &walk, TRUE);
    CFATHelper::FATClose(&volume);
    QueryPerformanceCounter(&end);
    // Multiplies before dividing to keep the milliseconds: 25,000,000 ticks at 10,000,000 per
    // second give 2500.
    unsigned long elapsed = (unsigned long)((end.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart);
    CDsk::Finalize();
    wprintf(L"entries %lu milliseconds %lu\n", walk.entries, elapsed);
    return 0;
}
