// The list worker: its store, results tied to the listing they were made for, cancellation and stopping.
#include "explorer/panels/ListWorker.h"
#include "platform/testing/GuiDriver.h"
#include "platform/wince/DeviceThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <functional>
#include <vector>

namespace {

// Runs a CListWorker against a fake source and checks what comes back. The worker calls the source
// on its own thread and reports through messages to a hidden window, whose procedure appends each
// result to g_results when the test's thread handles it. Values encode the listing and row they
// came from, so a result delivered under the wrong listing shows as a mismatch. g_worker has to be
// set before messages are pumped, because the window procedure asks it for the delivering listing.
// Results arrive only while the test's thread pumps, so the tests wait with PumpUntil or
// PumpMessagesFor.
struct Result {
    DWORD listing;
    UINT message;
    int row;
    LONGLONG value;
};

// Values name the listing and the row they were computed from: listing x 1000 + row.
class FakeSource : public CListWorkerSource {
public:
    int ComputeIcon(const wchar_t* path) override { return (int)Decode(path); }
    // The added 5 << 32 puts the value beyond 32 bits, so a size cut to a DWORD on its way is
    // noticed: listing 7, row 2 gives 5 * 2^32 + 7002.
    ULONGLONG ComputeFolderSize(const wchar_t* path) override { return Decode(path) + (5ull << 32); }
    // Atomic because the test sets it while the worker's thread reads it.
    std::atomic<int> delayMs{0};
    std::atomic<int> calls{0};

private:
    ULONGLONG Decode(const wchar_t* path)
    {
        // Counted before the delay, so a computation that has begun is included even if its result
        // is never delivered.
        ++calls;
        if (delayMs) Sleep(delayMs);
        unsigned listing = 0;
        int row = 0;
        // Reads back the path that Jobs builds. Row numbers must stay below 1000, or two listings
        // would share values.
        swscanf(path, L"\\L%u\\r%d", &listing, &row);
        return listing * 1000ull + row;
    }
};

CListWorker* g_worker = nullptr;
std::vector<Result> g_results;

LRESULT CALLBACK ResultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LISTWORKER_ICON || message == WM_LISTWORKER_FOLDERSIZE || message == WM_LISTWORKER_SIZESDONE) {
        // Runs on the thread that made the window, the same one that reads g_results, so the
        // vector needs no lock. The size travels in lParam itself, which must be 64 bits wide to
        // hold it.
        g_results.push_back({g_worker->GetDeliveringListing(), message, (int)wParam, (LONGLONG)lParam});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeResultWindow()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ResultProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ListWorkerTestResults";
    // From the second test on the class exists already and this call fails; the result is ignored
    // because the window can use the earlier registration.
    RegisterClassW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

std::vector<WORKERJOB> Jobs(DWORD listing, int rows)
{
    std::vector<WORKERJOB> jobs;
    for (int row = 0; row < rows; ++row) {
        CString path;
        path.Format(L"\\L%u\\r%d", listing, row);
        jobs.push_back({row, path});
    }
    return jobs;
}

// The owner's protocol after a fill: cancel, clear, new listing, push, uncancel, wake.
void QueueListing(CListWorker& worker, DWORD listing, int rows, bool sizes)
{
    worker.SetCancel(TRUE);
    worker.ClearOpers();
    worker.SetListing(listing);
    // Sizes are pushed before icons because the store hands out the newest entry first, so the
    // icons are worked on first.
    if (sizes) worker.PushFolderSizes(listing, Jobs(listing, rows));
    worker.PushIconRange(0, rows - 1, listing, Jobs(listing, rows));
    worker.SetCancel(FALSE);
    worker.Resume();
}

// Gives no sign of a timeout, so the caller has to check the results afterwards.
void PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < timeoutMs) testing_support::PumpMessagesFor(10);
}

class ListWorkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_results.clear();
        m_window = MakeResultWindow();
        ASSERT_NE(nullptr, m_window);
    }
    void TearDown() override
    {
        // A worker local to the test body is already destroyed here, so the window outlives the
        // thread that sends to it.
        g_worker = nullptr;
        DestroyWindow(m_window);
    }
    HWND m_window = nullptr;
    FakeSource m_source;
};

TEST(ThreadWorkerStore, NewestFirstAndThirtyAtMost)
{
    FakeSource source;
    // Never started, so no thread takes entries out while the test counts them.
    CListWorker worker(nullptr, &source);
    for (int i = 1; i <= CThreadWorker::kStoreSize; ++i) EXPECT_TRUE(worker.PushIconRange(i, i, 1, {})) << i;
    EXPECT_FALSE(worker.PushIconRange(31, 31, 1, {})) << "a 31st push is refused";
    WORKEROPER oper;
    ASSERT_TRUE(worker.PopOper(oper));
    EXPECT_EQ(30u, oper.param1) << "the 30th, pushed last, comes first";
    ASSERT_TRUE(worker.PopOper(oper));
    EXPECT_EQ(29u, oper.param1);
    worker.ClearOpers();
    EXPECT_FALSE(worker.PopOper(oper));
    EXPECT_EQ(0u, oper.oper) << "an empty store gives an empty record";
}

TEST_F(ListWorkerTest, EveryResultBelongsToTheListingItWasMadeFor)
{
    m_source.delayMs = 1;
    CListWorker worker(m_window, &m_source);
    g_worker = &worker;
    ASSERT_TRUE(worker.Start(CE_THREAD_PRIORITY_ABOVE_IDLE));
    const DWORD kListings = 25;
    for (DWORD listing = 1; listing <= kListings; ++listing) {
        // Listing 25 is not a multiple of 3, so the last listing asks for icons only and its 40
        // results are all icons.
        QueueListing(worker, listing, 40, listing % 3 == 0);
        // With 40 rows of at least 1 ms each, a 1 ms pump usually replaces a listing in mid-run;
        // every fourth one gets longer, so that some results are delivered as well.
        testing_support::PumpMessagesFor(listing % 4 == 0 ? 15 : 1);
    }
    PumpUntil([] { return g_results.size() >= 40 && g_results.back().listing == kListings && g_results.size() > 0 &&
                          std::count_if(g_results.begin(), g_results.end(),
                                        [](const Result& r) { return r.listing == kListings; }) >= 40; },
              10000);
    ASSERT_FALSE(g_results.empty());
    DWORD lastListing = 0;
    int finalRows = 0;
    for (const Result& r : g_results) {
        LONGLONG value = r.message == WM_LISTWORKER_FOLDERSIZE ? r.value - (5ll << 32) : r.value;
        if (r.message != WM_LISTWORKER_SIZESDONE) {
            EXPECT_EQ((LONGLONG)r.listing * 1000 + r.row, value) << "a result carries its own listing";
        }
        // Equal numbers are fine, since one listing gives many results; only a step back is an
        // error.
        EXPECT_GE(r.listing, lastListing) << "no result of an older listing after a newer one";
        lastListing = r.listing;
        if (r.listing == kListings && r.message == WM_LISTWORKER_ICON) ++finalRows;
    }
    EXPECT_EQ(40, finalRows) << "the last listing gets every icon";
}

TEST_F(ListWorkerTest, FolderSizesCarrySixtyFourBitsAndIconsComeFirst)
{
    CListWorker worker(m_window, &m_source);
    g_worker = &worker;
    QueueListing(worker, 7, 3, true); // queued before the thread starts: the wake-up must not be lost
    ASSERT_TRUE(worker.Start(CE_THREAD_PRIORITY_ABOVE_IDLE));
    // Seven messages: three icons, three sizes and the closing WM_LISTWORKER_SIZESDONE.
    PumpUntil([] { return g_results.size() >= 7; }, 5000);
    ASSERT_EQ(7u, g_results.size());
    for (int i = 0; i < 3; ++i) EXPECT_EQ((UINT)WM_LISTWORKER_ICON, g_results[i].message) << i;
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ((UINT)WM_LISTWORKER_FOLDERSIZE, g_results[i].message) << i;
        EXPECT_EQ((5ll << 32) + 7000 + (i - 3), g_results[i].value) << "sizes above 4 GB arrive whole";
    }
    EXPECT_EQ((UINT)WM_LISTWORKER_SIZESDONE, g_results[6].message);
}

TEST_F(ListWorkerTest, CancellationStopsARunningOperationAtItsNextRow)
{
    m_source.delayMs = 20;
    CListWorker worker(m_window, &m_source);
    g_worker = &worker;
    ASSERT_TRUE(worker.Start(CE_THREAD_PRIORITY_ABOVE_IDLE));
    QueueListing(worker, 1, 200, false);
    PumpUntil([] { return !g_results.empty(); }, 5000);
    worker.SetCancel(TRUE);
    worker.ClearOpers();
    // Lets a result already on its way arrive before the count is taken.
    testing_support::PumpMessagesFor(200);
    size_t seen = g_results.size();
    // At 20 ms a row, a worker still running would have time for several more results here.
    testing_support::PumpMessagesFor(300);
    EXPECT_EQ(seen, g_results.size()) << "nothing arrives once cancelled";
    EXPECT_LT(m_source.calls.load(), 40) << "the operation stopped long before its end";
}

TEST_F(ListWorkerTest, StoppingWhileTheWorkerWaitsForTheWindowDoesNotHang)
{
    FakeSource slow;
    slow.delayMs = 5;
    // On the heap so that the destructor, which has to stop the thread, can be timed by itself.
    auto* worker = new CListWorker(m_window, &slow);
    g_worker = worker;
    ASSERT_TRUE(worker->Start(CE_THREAD_PRIORITY_ABOVE_IDLE));
    QueueListing(*worker, 3, 100, false);
    Sleep(50); // the worker now waits in a sent message this thread does not pump
    DWORD start = GetTickCount();
    delete worker;
    EXPECT_LT(GetTickCount() - start, 2000u);
}

} // namespace
