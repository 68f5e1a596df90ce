// Times the list pane on folders of many files against the floor: a plain list view filled with the same
// names by the same folder search. Prints medians of five runs per size (one at 100,000): fill until the
// whole list is painted, until the visible icons are in, each column sort, the bytes a row's records hold,
// and how much the process grew (private bytes) from the empty pane to its first fill of that size (later
// fills reuse the freed heap; a size run alone gives the cleanest figure).
//   ListPaneBench [count ...]   (default 1000 10000 100000)
#include "explorer/core/Cfg.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/ItemTexts.h"
#include "explorer/panels/tests/ListPaneHost.h"
#include "platform/testing/GuiDriver.h"
#include "platform/wince/DeviceFind.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 5;

double Now()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart * 1000.0 / (double)f.QuadPart;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Time(const std::function<void()>& step)
{
    double start = Now();
    step();
    return Now() - start;
}

// The process's committed private bytes (Wine reports them as the page-file usage; its PrivateUsage is 0).
double PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return (double)counters.PagefileUsage;
}

// The bytes the pane's rows hold: the row and detail records and their strings.
size_t RowBytes(CListPanel& pane)
{
    size_t bytes = 0;
    for (int row = 0; row < pane.GetRowCount(); ++row) {
        const LISTITEM* item = pane.GetListItem(row);
        const auto* detail = static_cast<const FSITEMINFO*>(item->detail);
        bytes += sizeof(LISTITEM*) + sizeof(LISTITEM) + sizeof(FSITEMINFO);
        for (const CString* text : {&item->name, &detail->name, &detail->attrText, &detail->typeText})
            bytes += (text->GetLength() + 1) * sizeof(wchar_t);
    }
    return pane.GetRowCount() ? bytes / pane.GetRowCount() : 0;
}

std::wstring MakeFolder(int count)
{
    std::wstring folder = L"\\Temp\\bench-" + std::to_wstring(count);
    CreateDirectoryW(L"\\Temp", nullptr);
    if (GetFileAttributesW((folder + L"\\done").c_str()) != INVALID_FILE_ATTRIBUTES) return folder;
    CreateDirectoryW(folder.c_str(), nullptr);
    std::string data(4096, 'b');
    for (int i = 0; i < count; ++i) {
        wchar_t name[64];
        swprintf(name, 64, L"\\file%06d.%ls", (i * 7919) % count, i % 3 ? L"txt" : L"dat");
        HANDLE f = CreateFileW((folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(f, data.data(), (DWORD)(i % 4096), &written, nullptr);
        CloseHandle(f);
    }
    CloseHandle(CreateFileW((folder + L"\\done").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    return folder;
}

// The floor: a plain report list view of the names, filled row by row.
double FillPlainList(HWND parent, const std::wstring& folder)
{
    RECT r;
    GetClientRect(parent, &r);
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, r.right, r.bottom,
                                parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 200;
    column.pszText = const_cast<wchar_t*>(L"Name");
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, (LPARAM)&column);
    double ms = Time([&] {
        SendMessageW(list, WM_SETREDRAW, FALSE, 0);
        WIN32_FIND_DATAW entry;
        HANDLE search = CeFindFirstFile((folder + L"\\*").c_str(), &entry);
        int row = 0;
        if (search != INVALID_HANDLE_VALUE) {
            do {
                LVITEMW item = {};
                item.mask = LVIF_TEXT;
                item.iItem = row++;
                item.pszText = entry.cFileName;
                SendMessageW(list, LVM_INSERTITEMW, 0, (LPARAM)&item);
            } while (CeFindNextFile(search, &entry));
            CeFindClose(search);
        }
        SendMessageW(list, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list, nullptr, TRUE);
        UpdateWindow(list);
    });
    DestroyWindow(list);
    return ms;
}

bool VisibleIconsIn(CListPanel& pane)
{
    const int first = pane.GetTopIndex(), last = std::min(first + pane.GetCountPerPage(), pane.GetRowCount() - 1);
    for (int row = first; row <= last; ++row)
        if (pane.GetRowIcon(row) == -1 && pane.GetListItem(row)->kind == eItemFile) return false;
    return true;
}

void Bench(CListPaneHost& host, int count)
{
    const std::wstring folder = MakeFolder(count);
    CListPanel& pane = host.Pane();
    std::vector<double> floor, fill, icons, sorts[3], growth;
    size_t rowBytes = 0;
    // The floor takes minutes at 100,000 names: one run there.
    const int runs = count >= 100000 ? 1 : kRuns;
    for (int run = 0; run < runs; ++run) {
        // The plain list view did not finish 100,000 insertions within 40 minutes: measured up to 20,000.
        floor.push_back(count <= 20000 ? FillPlainList(host.m_hWnd, folder) : 0.0);
        pane.OpenFolder(L"\\");
        testing_support::PumpMessagesFor(50);
        const double before = PrivateBytes();
        double start = Now();
        pane.OpenFolder(folder.c_str());
        pane.UpdateWindow();
        fill.push_back(Now() - start);
        while (!VisibleIconsIn(pane) && Now() - start < 60000) testing_support::PumpMessagesFor(1);
        icons.push_back(Now() - start);
        growth.push_back(PrivateBytes() - before);
        rowBytes = RowBytes(pane);
        for (int column = 0; column < 3; ++column)
            sorts[column].push_back(Time([&] { pane.SortByColumn(column, TRUE); }));
    }
    const double floorMs = Median(floor);
    const double grown = growth.front();
    wprintf(L"%7d | %9.1f | %9.1f | %5.2f | %9.1f | %8.1f | %8.1f | %8.1f | %6u | %8.2f | %6.0f\n", count, floorMs,
            Median(fill), floorMs > 0 ? Median(fill) / floorMs : 0.0, Median(icons), Median(sorts[0]), Median(sorts[1]),
            Median(sorts[2]), (unsigned)rowBytes, grown / 1048576.0, grown / count);
    fflush(stdout);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    SetProfileDefaults();
    LoadFormatStrings();
    GetProfileSettings().m_bShowFolderTotalSizes = 0;
    CListPaneHost host;
    if (!host.Open()) return 1;
    host.Pane().Show(TRUE);
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(_wtoi(argv[i]));
    if (counts.empty()) counts = {1000, 10000, 100000};
    wprintf(L"  files | floor ms  | fill ms   | ratio | icons ms  | sort name | sort size | sort date | B/row  | grown MB | B/file\n");
    for (int count : counts) Bench(host, count);
    return 0;
}
