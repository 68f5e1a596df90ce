// Times what keeping a card's image in step with its folder costs, on a card attached for the run:
// card_sync_bench <image file name in the device's data folder> <files> [links].
// The card's folder gets the files (1 to 3 KB, 50 folders), with "links" four folder links made on the host
// (to its own folder, to the one above, to a folder beside it and to the device's root), then prints, in
// milliseconds:
// "floor <ms> first <ms> unchanged <best> <median> after-write <best> <median> room-check <best> <median>
// room-recount <best> <median> watched-recount <best> <median> card-write <best> <median> plain-write <best>
// <median>": the floor of a first open (the same files listed and read by this program, under the same Wine),
// the first open of the raw device (every file written into the image), an open with nothing changed, the
// open after one small file was written through the device calls, the room check of one new name
// with the card's count at hand, the count of the card's room from its folder, the same count with a watch set
// on each folder (as the device's writes count); and, in microseconds, one write that grows a file by a
// cluster on the card with its count at hand (the room check of a write, with its look at the watch) and the
// same write in a folder off the card.
#include "platform/device/DeviceConfig.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/TestDevice.h"
#include "platform/card/StorageCard.h"
#include "platform/card/CardWatch.h"
#include "platform/wince/DeviceFileData.h"
#include "platform/wince/DeviceIo.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {

const wchar_t kCard[] = L"Bench Card";
const wchar_t kRaw[] = L"DSK6:";
constexpr int kRuns = 5;
constexpr int kWrites = 200;

double Milliseconds(const std::function<void()>& step)
{
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    step();
    QueryPerformanceCounter(&end);
    return (double)(end.QuadPart - start.QuadPart) * 1000.0 / (double)frequency.QuadPart;
}

void OpenRaw()
{
    HANDLE h = CeCreateFile(kRaw, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        fwprintf(stderr, L"the raw device did not open: %lu\n", GetLastError());
        ExitProcess(1);
    }
    CeCloseHandle(h);
}

void WriteSmallFile(const std::wstring& path)
{
    HANDLE h = CeCreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    CeWriteFile(h, "one small write", 15, &put, nullptr);
    CeCloseHandle(h);
}

// Microseconds per write that grows a new file by one cluster (512 bytes), after a first write that counts
// the card's room when it is due.
double MicrosecondsPerGrowingWrite(const std::wstring& path)
{
    HANDLE h = CeCreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    const std::string cluster(512, 'g');
    DWORD put = 0;
    CeWriteFile(h, cluster.data(), (DWORD)cluster.size(), &put, nullptr);
    const double ms = Milliseconds([&] {
        for (int i = 0; i < kWrites; ++i) CeWriteFile(h, cluster.data(), (DWORD)cluster.size(), &put, nullptr);
    });
    CeCloseHandle(h);
    DeleteFileW(path.c_str());
    return ms * 1000.0 / kWrites;
}

// Best and median of the runs.
void Print(const char* what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    printf(" %s %.0f %.0f", what, times.front(), times[times.size() / 2]);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3 && !(argc == 4 && !wcscmp(argv[3], L"links"))) {
        fwprintf(stderr, L"usage: card_sync_bench IMAGE_NAME FILES [links]\n");
        return 2;
    }
    const int files = _wtoi(argv[2]);
    if (!testing_support::AttachCard(kCard, kRaw, argv[1])) return 1;
    device::ReloadDeviceConfig();
    const std::wstring folder = std::wstring(L"\\") + kCard;
    std::string bytes(3072, 'b');
    for (int i = 0; i < files; ++i) {
        wchar_t path[MAX_PATH];
        swprintf(path, MAX_PATH, L"%ls\\Folder %02d", folder.c_str(), i % 50);
        CreateDirectoryW(path, nullptr);
        swprintf(path, MAX_PATH, L"%ls\\Folder %02d\\file number %d.txt", folder.c_str(), i % 50, i);
        HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        WriteFile(h, bytes.data(), 1024 + (DWORD)(i % 3) * 1024, &put, nullptr);
        CloseHandle(h);
    }
    if (argc == 4) {
        using testing_support::ShellQuote;
        const std::string root = testing_support::HostDeviceRoot(), card = root + "/Bench Card/Folder ";
        testing_support::RunHostCommand("ln -s . " + ShellQuote(card + "01/self") + " && ln -s .. " +
                                        ShellQuote(card + "00/up") + " && ln -s '../Folder 03' " +
                                        ShellQuote(card + "02/side") + " && ln -s " + ShellQuote(root) + " " +
                                        ShellQuote(card + "04/root"));
    }
    // The floor of the first open: the card's own files (no link followed) listed and read, by this program
    // under the same Wine.
    std::vector<char> buffer(64 * 1024);
    const double floor = Milliseconds([&] {
        std::function<void(const std::wstring&)> readAll = [&](const std::wstring& dir) {
            WIN32_FIND_DATAW data;
            HANDLE search = FindFirstFileW((dir + L"\\*").c_str(), &data);
            if (search == INVALID_HANDLE_VALUE) return;
            do {
                const std::wstring path = dir + L"\\" + data.cFileName;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    if (wcscmp(data.cFileName, L".") && wcscmp(data.cFileName, L"..") &&
                        !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                        readAll(path);
                    continue;
                }
                HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
                DWORD got = 0;
                while (ReadFile(h, buffer.data(), (DWORD)buffer.size(), &got, nullptr) && got) {
                }
                CloseHandle(h);
            } while (FindNextFileW(search, &data));
            FindClose(search);
        };
        readAll(folder);
    });
    printf("floor %.0f first %.0f", floor, Milliseconds(OpenRaw));
    std::vector<double> unchanged, afterWrite, roomCheck, recount, watchedRecount, cardWrite, plainWrite;
    CreateDirectoryW(L"\\Temp", nullptr);
    for (int run = 0; run < kRuns; ++run) {
        unchanged.push_back(Milliseconds(OpenRaw));
        WriteSmallFile(folder + L"\\Folder 07\\small " + std::to_wstring(run) + L".txt");
        afterWrite.push_back(Milliseconds(OpenRaw));
        const std::wstring name = folder + L"\\Folder 08\\room check " + std::to_wstring(run) + L".txt";
        roomCheck.push_back(Milliseconds([&] { CeCardRoomForName(name.c_str(), false); }));
        CeCardRoom room;
        recount.push_back(Milliseconds([&] { CeGetCardRoom(name.c_str(), &room); }));
        watchedRecount.push_back(Milliseconds([&] {
            CCardWatch watch;
            CeGetCardRoom(name.c_str(), &room, [&watch](const std::wstring& folder) { watch.Watch(folder); });
        }));
        cardWrite.push_back(MicrosecondsPerGrowingWrite(folder + L"\\Folder 09\\grows.bin"));
        plainWrite.push_back(MicrosecondsPerGrowingWrite(L"\\Temp\\card bench grows.bin"));
    }
    Print("unchanged", unchanged);
    Print("after-write", afterWrite);
    Print("room-check", roomCheck);
    Print("room-recount", recount);
    Print("watched-recount", watchedRecount);
    Print("card-write", cardWrite);
    Print("plain-write", plainWrite);
    printf("\n");
    // The figures are out before the watch threads of the counts meet the process's end.
    fflush(stdout);
    testing_support::DetachCard(kCard);
    return 0;
}
