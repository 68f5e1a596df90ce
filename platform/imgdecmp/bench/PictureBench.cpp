// Times one picture through the image decoder library at the size a skin asks (its own, up to 20000) or the
// Today item's (at most 48 x 48); prints the result, the time and the process's peak working set. One picture a
// run, so the peak is its own.
//   PictureBench FILE skin|item
#include "platform/imgdecmp/ImageDecompress.h"

#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Source {
    std::string data;
    size_t position = 0;
};

DWORD CALLBACK Read(LPSTR buffer, DWORD max, LPARAM lParam)
{
    Source* s = reinterpret_cast<Source*>(lParam);
    const size_t n = std::min<size_t>(max, s->data.size() - s->position);
    std::memcpy(buffer, s->data.data() + s->position, n);
    s->position += n;
    return DWORD(n);
}

bool ReadWhole(const wchar_t* path, std::string* data)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) data->append(buffer, read);
    CloseHandle(file);
    return true;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    Source source;
    if (argc != 3 || !ReadWhole(argv[1], &source.data)) {
        std::fprintf(stderr, "usage: PictureBench FILE skin|item\n");
        return 2;
    }
    const bool item = std::wcscmp(argv[2], L"item") == 0;
    std::vector<BYTE> buffer(4096);
    HBITMAP bitmap = nullptr;
    DECOMPRESSIMAGEINFO info = {};
    info.dwSize = sizeof(info);
    info.pbBuffer = buffer.data();
    info.dwBufferMax = DWORD(buffer.size());
    info.phBM = &bitmap;
    info.iBitDepth = 24;
    info.lParam = reinterpret_cast<LPARAM>(&source);
    info.iMaxWidth = item ? 48 : 20000;
    info.iMaxHeight = item ? 48 : 20000;
    info.pfnGetData = Read;
    info.crTransparentOverride = 0xFFFFFFFF;
    const auto start = std::chrono::steady_clock::now();
    const HRESULT hr = DecompressImageIndirect(&info);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    PROCESS_MEMORY_COUNTERS memory = {};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    BITMAP bm = {};
    if (bitmap) GetObjectW(bitmap, sizeof(bm), &bm);
    std::printf("%-7s %-10s %6.3f s  peak %7.1f MB  %ldx%ld\n", hr == S_OK ? "shown" : "refused",
                item ? "item" : "skin", seconds, memory.PeakWorkingSetSize / 1048576.0, bm.bmWidth, bm.bmHeight);
    return 0;
}
