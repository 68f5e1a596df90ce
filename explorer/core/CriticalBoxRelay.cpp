// The critical-box relay: a message-only window of the user-interface thread receives the boxes of
// other threads.
#include "explorer/core/CriticalBoxRelay.h"

#include <atomic>

namespace {

// Hands boxes from other threads to the thread that called StartCriticalBoxRelay, by posting to
// its hidden window. The sender allocates a PendingBox, and the posted message owns it until the
// window procedure shows and deletes it or StopCriticalBoxRelay discards it. The receiving thread
// must pump messages for a box to appear.
constexpr UINT kShowBox = WM_APP + 0x104;
constexpr const wchar_t* kRelayClass = L"FvCriticalBoxRelay";

struct PendingBox {
    CriticalBoxFn show;
    CString text;
};

std::atomic<HWND> g_relay{nullptr};
std::atomic<DWORD> g_uiThread{0};

LRESULT CALLBACK RelayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kShowBox) {
        PendingBox* box = reinterpret_cast<PendingBox*>(lParam);
        box->show(box->text);
        delete box;
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

void StartCriticalBoxRelay()
{
    if (g_relay.load()) return;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = RelayProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kRelayClass;
    RegisterClassW(&wc);
    HWND relay = CreateWindowExW(0, kRelayClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    if (!relay) return;
    // Stored before the window handle, so a thread that sees the relay also sees the matching
    // thread id.
    g_uiThread = GetCurrentThreadId();
    g_relay = relay;
}

void StopCriticalBoxRelay()
{
    // Must run on the thread that started the relay: PeekMessageW reads only the caller's queue,
    // and a window can be destroyed only by its own thread.
    HWND relay = g_relay.exchange(nullptr);
    if (!relay) return;
    MSG msg;
    while (PeekMessageW(&msg, relay, kShowBox, kShowBox, PM_REMOVE)) delete reinterpret_cast<PendingBox*>(msg.lParam);
    DestroyWindow(relay);
    g_uiThread = 0;
}

void RelayCriticalBox(CriticalBoxFn show, const CString& text)
{
    HWND relay = g_relay.load();
    if (!relay || GetCurrentThreadId() == g_uiThread.load()) {
        show(text);
        return;
    }
    PendingBox* box = new PendingBox{show, text};
    // A failed post leaves ownership here, so the box is freed at once.
    if (!PostMessageW(relay, kShowBox, 0, reinterpret_cast<LPARAM>(box))) delete box;
}
