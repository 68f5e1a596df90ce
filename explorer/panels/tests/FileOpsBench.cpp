// Times the file operations on the device: one large file copied, a folder of many small files copied,
// the large file shredded (one pass of zeros). Run by bench-file-ops.
//   file_ops_bench <device folder with "big.bin" and "small\"> <device destination folder>
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/FSGUI.h"
#include "explorer/panels/RecycleBin.h"

#include <cstdio>
#include <string>

namespace {

int AnswerYes(const MessageBoxRequest&, BOOL& remember)
{
    remember = FALSE;
    return IDYES;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) return 2;
    std::wstring from = argv[1], to = argv[2];
    SetMessageBoxPresenter(AnswerYes);
    CFSGUI fsgui;
    LARGE_INTEGER frequency, t0, t1, t2, t3;
    QueryPerformanceFrequency(&frequency);
    auto ms = [&](LARGE_INTEGER a, LARGE_INTEGER b) { return (double)(b.QuadPart - a.QuadPart) * 1000.0 / frequency.QuadPart; };
    QueryPerformanceCounter(&t0);
    UINT big = fsgui.CopyOneFile((from + L"\\big.bin").c_str(), to.c_str(), FALSE);
    QueryPerformanceCounter(&t1);
    CArrayClip items;
    items.Add(ClipItem{eClipFolder, (from + L"\\small").c_str()});
    fsgui.CopySelectionResult(items, to.c_str(), FALSE);
    QueryPerformanceCounter(&t2);
    UINT shred = fsgui.ShredFile((to + L"\\big.bin").c_str());
    QueryPerformanceCounter(&t3);
    printf("copy-big %.0f\ncopy-small %.0f\nshred-big %.0f\nresults %u %u\n", ms(t0, t1), ms(t1, t2), ms(t2, t3), big,
           shred);
    return big == 0 && shred == 0 ? 0 : 1;
}
