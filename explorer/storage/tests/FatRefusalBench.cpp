// Times the raw reader's refusal of a card without a boot sector against opening and walking a sound card,
// in one run: fat_refusal_bench <sound image> <damaged image> (Windows paths).
// Prints "open+walk <best> <median> refusal <best> <median>" in milliseconds, of five runs each, alternating.
#include "explorer/storage/Dsk.h"
#include "explorer/storage/FATHelper.h"
#include "explorer/storage/FSUtil.h"
#include "platform/wince/RawDevices.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class Counter : public CFSEnumSink {
public:
    BOOL EnumItemFATFS(FATFINDDATA*, const wchar_t*) override { return TRUE; }
    BOOL EnumItemFS(WIN32_FIND_DATAW*, const wchar_t*) override { return TRUE; }
};

double Milliseconds(const LARGE_INTEGER& start, const LARGE_INTEGER& end)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (double)(end.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart;
}

// Opens the card of the raw device (and walks it when it opens); the time taken and whether it opened.
double OpenAndWalk(const wchar_t* device, bool& opened)
{
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    FATVOLUME volume;
    opened = CFATHelper::FATInit(&volume, device) != FALSE;
    if (opened) {
        Counter walk;
        CFATHelper::EnumFATFS(&volume, L"\\", L"*", &walk, TRUE);
        CFATHelper::FATClose(&volume);
    }
    QueryPerformanceCounter(&end);
    return Milliseconds(start, end);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        fwprintf(stderr, L"usage: fat_refusal_bench SOUND_IMAGE DAMAGED_IMAGE\n");
        return 2;
    }
    // The devices are known from the start, as the cards of a device are.
    CeSetRawDeviceImage(L"DSK8:", argv[1]);
    CeSetRawDeviceImage(L"DSK9:", argv[2]);
    CDsk::Initialize();
    CFATHelper::Initialize();
    std::vector<double> sound, damaged;
    for (int run = 0; run < 5; ++run) {
        bool opened = false;
        sound.push_back(OpenAndWalk(L"DSK8:", opened));
        if (!opened) {
            fwprintf(stderr, L"cannot open %ls\n", argv[1]);
            return 1;
        }
        damaged.push_back(OpenAndWalk(L"DSK9:", opened));
        if (opened) {
            fwprintf(stderr, L"%ls was not refused\n", argv[2]);
            return 1;
        }
    }
    std::sort(sound.begin(), sound.end());
    std::sort(damaged.begin(), damaged.end());
    CDsk::Finalize();
    wprintf(L"open+walk %.1f %.1f refusal %.1f %.1f\n", sound[0], sound[2], damaged[0], damaged[2]);
    return 0;
}
