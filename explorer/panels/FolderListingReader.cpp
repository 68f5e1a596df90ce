// The folder reader's thread and its hand-over window.
#include "explorer/panels/FolderListingReader.h"

#include "explorer/core/PathHelpers.h"
#include "explorer/panels/ShellProcessor.h"
#include "platform/classlib/CWinApp.h"
#include "platform/wince/DeviceFind.h"
#include "platform/device/DevicePaths.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Reads changed folders on one worker thread and announces the results on the thread whose request
// created the window. Ask queues one Request per folder; the worker takes a waiting one, lists the
// folder with the lock released and stores the listing, and a posted message makes the window hand
// it to the hub. A request is waiting, being read or read, and m_lock guards these states. The
// window is created before the thread starts, because the worker posts to it.
constexpr UINT WM_FOLDERLISTED = WM_APP + 0x1F0;

// A request with neither running nor listing set is waiting, and the worker picks up only those.
// AnnounceListings erases only requests that hold a listing, so the worker's pointer stays valid
// throughout a read.
struct Request {
    CString folder;
    FileRenames renamed;       // announced with the listing being made or to be made
    FileRenames renamedLater;  // came while it was read: announced with it and with the next read
    bool running = false;
    bool again = false;
    bool outdated = false;  // the listing being made was outdated by a change told one by one
    std::unique_ptr<FolderListing> listing;  // made, not yet announced
};

class CListingReader {
public:
    // The flag is set under the lock so that the worker cannot miss it between testing its
    // condition and going to sleep. ListFolder polls it too, so the join does not wait for a whole
    // folder to be listed.
    ~CListingReader()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }

    void Ask(const CString& folder, const FileRenames& renamed)
    {
        // Without the window nothing could be announced, so the request is dropped; the next call
        // tries to create it again.
        if (!EnsureStarted()) return;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (Request* request = Find(folder)) {
                // A waiting read will still see these renames, so they join its own list. Once
                // reading has begun the listing may predate them, so they are kept apart and a
                // second read is asked for.
                FileRenames& into = request->running || request->listing ? request->renamedLater : request->renamed;
                into.insert(into.end(), renamed.begin(), renamed.end());
                if (request->running || request->listing) request->again = true;
                return;
            }
            auto request = std::make_unique<Request>();
            request->folder = folder;
            request->renamed = renamed;
            m_requests.push_back(std::move(request));
        }
        m_wake.notify_all();
    }

    void Outdate(const CString& folder)
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            Request* request = Find(folder);
            if (!request) return;
            // A running read cannot be pulled back, so it is marked and the worker discards its
            // result; a finished listing is dropped at once. A waiting request needs nothing, as
            // its read comes after the change.
            if (request->running) request->outdated = true;
            else if (request->listing) Requeue(*request);
        }
        m_wake.notify_all();
    }

    BOOL IsPending(const CString& folder)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return Find(folder) != nullptr;
    }

    // Window: every listing made is announced; a folder changed again meanwhile is read once more.
    void AnnounceListings()
    {
        struct Ready {
            CString folder;
            FileRenames renamed;
            std::unique_ptr<FolderListing> listing;
        };
        // Listings are collected under the lock and handed over after its release: m_lock is not
        // recursive, so a hub calling back into this reader would otherwise deadlock.
        std::vector<Ready> ready;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            for (auto it = m_requests.begin(); it != m_requests.end();) {
                Request& request = **it;
                // One message announces every listing that is ready, so a later message may find
                // none, as may one whose listing Outdate has dropped.
                if (!request.listing) {
                    ++it;
                    continue;
                }
                Ready done{request.folder, request.renamed, std::move(request.listing)};
                done.renamed.insert(done.renamed.end(), request.renamedLater.begin(), request.renamedLater.end());
                ready.push_back(std::move(done));
                if (request.again) {
                    // With rename A known before the read and B arriving during it, this
                    // announcement carries A and B, and the request goes back to waiting with B
                    // alone.
                    request.renamed = std::move(request.renamedLater);
                    request.renamedLater.clear();
                    request.again = false;
                    ++it;
                } else {
                    it = m_requests.erase(it);
                }
            }
        }
        m_wake.notify_all();
        for (const Ready& done : ready)
            if (CShellProcessor* hub = GetShellProcessor()) hub->FolderContentsChanged(done.folder, done.renamed, *done.listing);
    }

private:
    // Read again: what came while its listing was made is in the next one.
    static void Requeue(Request& request)
    {
        request.listing.reset();
        // Later renames go behind the earlier ones, so a file renamed twice is still followed in
        // order.
        request.renamed.insert(request.renamed.end(), request.renamedLater.begin(), request.renamedLater.end());
        request.renamedLater.clear();
        request.again = false;
        request.outdated = false;
    }

    Request* Find(const CString& folder)
    {
        for (auto& request : m_requests)
            if (CeSameDevicePath(request->folder, folder)) return request.get();
        return nullptr;
    }

    bool EnsureStarted()
    {
        if (m_window) return true;
        WNDCLASSW type = {};
        type.lpfnWndProc = WindowProc;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"FvFolderListings";
        // The result is not tested: if an earlier call registered the class but got no window,
        // registering again fails and the class is still usable.
        RegisterClassW(&type);
        m_window = CreateWindowW(type.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance, nullptr);
        if (!m_window) return false;
        m_thread = std::thread([this] { Run(); });
        return true;
    }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Worker: the oldest request not yet read, read; its listing waits for the window to announce it.
    void Run()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        for (;;) {
            Request* next = nullptr;
            // The test itself sets next, and it looks for a waiting request before it looks at the
            // stop flag, so the flag has to be tested again after the wait.
            m_wake.wait(guard, [&] {
                for (auto& request : m_requests)
                    if (!request->running && !request->listing) return (next = request.get()) != nullptr;
                return m_stop;
            });
            if (m_stop) return;
            // Set before the lock is released, so that Ask and Outdate see a read in progress and
            // record their changes for afterwards.
            next->running = true;
            const CString folder = next->folder;
            guard.unlock();
            auto listing = std::make_unique<FolderListing>(ListFolder(folder, &m_stop));
            guard.lock();
            next->running = false;
            // The request goes back to waiting with all its renames; on a stop, the next turn of
            // the loop ends the thread.
            if (next->outdated || m_stop) {
                Requeue(*next);
                continue;
            }
            next->listing = std::move(listing);
            PostMessageW(m_window, WM_FOLDERLISTED, 0, 0);
        }
    }

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::vector<std::unique_ptr<Request>> m_requests;
    std::thread m_thread;
    volatile bool m_stop = false;
    HWND m_window = nullptr;
};

CListingReader& Reader()
{
    static CListingReader reader;
    return reader;
}

LRESULT CALLBACK CListingReader::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_FOLDERLISTED) return DefWindowProcW(window, message, wParam, lParam);
    Reader().AnnounceListings();
    // Listings of a folder that keeps changing follow each other as posted messages, like change records.
    AfxServeWaitingInput();
    return 0;
}

} // namespace

void ReadChangedFolder(const CString& folder, const FileRenames& renamed)
{
    Reader().Ask(folder, renamed);
}

void FolderChangedOutsideRead(const CString& folder)
{
    Reader().Outdate(folder);
}

BOOL IsFolderReadPending(const CString& folder)
{
    return Reader().IsPending(folder);
}

FolderListing ListFolder(const CString& folder, const volatile bool* stop)
{
    FolderListing listing;
    CString pattern = folder;
    AppendPathComponent(pattern, L"*");
    WIN32_FIND_DATAW entry;
    HANDLE search = CeFindFirstFile(pattern, &entry);
    if (search == INVALID_HANDLE_VALUE) {
        // An empty folder is read; one that is not there is not.
        listing.found = GetLastError() == ERROR_NO_MORE_FILES;
        return listing;
    }
    do {
        if (stop && *stop) break;
        listing.entries.push_back(entry);
    } while (CeFindNextFile(search, &entry));
    CeFindClose(search);
    // A listing cut short must not pass for the whole folder, so found stays FALSE once the stop
    // flag is set.
    listing.found = !(stop && *stop);
    return listing;
}
