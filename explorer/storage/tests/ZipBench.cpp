// Times the ZIP layer's three jobs on host data: zip_bench create FOLDER ARCHIVE LEVEL, zip_bench extract
// ARCHIVE TARGET, zip_bench browse ARCHIVE (Windows paths). Prints "milliseconds <t>".
#include "explorer/storage/ZipAddPlan.h"
#include "explorer/storage/ZipFile.h"
#include "explorer/storage/ZipWriter.h"

#include <cstdio>
#include <cwchar>

namespace {

// Runs one ZIP job chosen on the command line and prints its result, the number of entries and the
// time taken. Creating goes through a plan of the folder and then a writer that takes the items
// one by one, stopping at the first error code. Extracting and browsing both start by opening the
// archive, so extraction time includes reading the directory.
DWORD Create(const wchar_t* folder, const wchar_t* archive, int level)
{
    CZipAddPlan plan(archive);
    plan.AddFolder(folder, L"");
    ZIPHANDLE* writer = ZipWriterCreate(archive, nullptr);
    if (!writer) return 1;
    ZipWriterSetLevel(writer, level);
    for (const ZipPlanItem& item : plan.GetItems()) {
        // An empty source marks a folder entry. A file also hands over the facts the folder walk
        // found.
        DWORD code = item.source.IsEmpty() ? ZipWriterAddFolder(writer, item.entryName)
                                           : ZipWriterAddFile(writer, item.entryName, item.source, &item.facts);
        if (code) return code;
    }
    return ZipWriterClose(writer);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        fwprintf(stderr, L"usage: zip_bench create FOLDER ARCHIVE LEVEL | extract ARCHIVE TARGET | browse ARCHIVE\n");
        return 2;
    }
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    DWORD result = 0;
    int entries = 0;
    if (!wcscmp(argv[1], L"create") && argc == 5) {
        result = Create(argv[2], argv[3], _wtoi(argv[4]));
    } else {
        CZipFile archive;
        archive.SetPath(argv[2]);
        result = archive.Open() ? 0 : 1;
        entries = archive.GetItemCount();
        // Extraction runs just when the archive opened; without it the time is that of opening
        // alone.
        if (!result && !wcscmp(argv[1], L"extract") && argc == 4) result = archive.ExtractTo(nullptr, argv[3]) ? 0 : 1;
    }
    QueryPerformanceCounter(&end);
    // Multiplying before dividing keeps short times: 25,000 ticks at 10,000,000 a second give 2
    // ms, where dividing first would give 0.
    wprintf(L"result %lu entries %d milliseconds %lld\n", result, entries,
            (end.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart);
    return result ? 1 : 0;
}
