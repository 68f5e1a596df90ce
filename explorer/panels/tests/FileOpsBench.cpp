// Times the file operations on the device, run by bench-file-ops:
//   file_ops_bench folder <device folder> <device destination>   the folder copied into the destination
//   file_ops_bench quiet <device folder> <device destination>    the same without a progress window
//   file_ops_bench big <device file> <device destination>        the file copied, then the copy shredded
// (one pass of zeros). Progress windows are shown unless quiet; every question is answered Yes.
#include "explorer/core/RememberedMessage.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/FSGUI.h"
#include "explorer/panels/RecycleBin.h"
#include "explorer/storage/CopyTargets.h"

#include <cstdio>
#include <string>

namespace {

int AnswerYes(const MessageBoxRequest&, BOOL& remember)
{
    remember = FALSE;
    return IDYES;
}

LARGE_INTEGER Now()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

double Ms(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (double)(to.QuadPart - from.QuadPart) * 1000.0 / frequency.QuadPart;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) return 2;
    std::wstring mode = argv[1], from = argv[2], to = argv[3];
    SetMessageBoxPresenter(AnswerYes);
    CFSGUI fsgui;
    if (mode == L"folder") {
        CArrayClip items;
        items.Add(ClipItem{eClipFolder, from.c_str()});
        LARGE_INTEGER t0 = Now();
        fsgui.CopySelectionResult(items, to.c_str(), FALSE);
        printf("copy-folder %.0f\n", Ms(t0, Now()));
        return 0;
    }
    if (mode == L"quiet") {
        LARGE_INTEGER t0 = Now();
        CCopyTargets targets(to.c_str());
        UINT state = eCopyAsk;
        DWORD bytes = 0, number = 0;
        fsgui._copyFolder(targets, from.c_str(), to.c_str(), from.substr(from.rfind(L'\\') + 1).c_str(), bytes, 0, FALSE, state, nullptr, number, 0);
        printf("copy-quiet %.0f\n", Ms(t0, Now()));
        return 0;
    }
    LARGE_INTEGER t0 = Now();
    UINT big = fsgui.CopyOneFile(from.c_str(), to.c_str(), FALSE);
    LARGE_INTEGER t1 = Now();
    UINT shred = fsgui.ShredFile((to + from.substr(from.rfind(L'\\'))).c_str());
    printf("copy-big %.0f\nshred-big %.0f\nresults %u %u\n", Ms(t0, t1), Ms(t1, Now()), big, shred);
    return big == 0 && shred == 0 ? 0 : 1;
}
