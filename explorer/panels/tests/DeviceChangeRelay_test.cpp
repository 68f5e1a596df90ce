// The device's change records become hub operations, each with its paths.
#include "explorer/panels/DeviceChangeRelay.h"
#include "explorer/panels/FolderListingReader.h"
#include "explorer/panels/ShellProcessor.h"
#include "explorer/panels/tests/RecordingListener.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every hub operation the relay calls, as "<operation>(<paths>)".
class Recorder : public CRecordingListener {
public:
    // The base is constructed before the vector, so it may only keep the reference until this
    // constructor is done.
    Recorder() : CRecordingListener(calls) {}
    std::vector<std::wstring> calls;
};

// Installed as the volume reset hook at the start of each test here, and replaced by nullptr as
// its last step.
void NoReset() {}

// Serves this thread's messages until the reader announced every folder asked for (at most 10 s).
void WaitForAnnouncements(const std::vector<const wchar_t*>& folders)
{
    // The elapsed time is an unsigned difference, so it stays right when the tick count wraps to
    // zero.
    const DWORD start = GetTickCount();
    auto pending = [&] {
        for (const wchar_t* folder : folders)
            if (IsFolderReadPending(folder)) return true;
        return false;
    };
    // Running out of time is not reported here: the function just returns, and the caller's check
    // of the recorded calls then fails. Dispatching is needed because the announcements arrive
    // through this thread's messages.
    while (pending() && GetTickCount() - start < 10000) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(5);
    }
}

TEST(DeviceChangeRelay, EveryEventReachesItsHubOperation)
{
    SetVolumeResetHook(NoReset);
    CShellProcessor hub;
    Recorder pane;
    // The relay functions are not given a hub, so this one must exist, with its listener added,
    // before a record is relayed.
    hub.AddListener(&pane);
    const wchar_t* a = L"\\Temp\\a";
    const wchar_t* b = L"\\Temp\\b";
    // The flag tells whether the record carries a second path, as the two renames do. SHCNE_RMDIR
    // comes with attributes 0 and must still give FolderDeleted, so the event alone has to be
    // enough there.
    const struct {
        LONG event;
        DWORD attributes;
        bool second;
        const wchar_t* call;
    } cases[] = {
        {SHCNE_CREATE, 0, false, L"FileCreated(\\Temp\\a)"},
        {SHCNE_DELETE, 0, false, L"FileDeleted(\\Temp\\a)"},
        {SHCNE_MKDIR, FILE_ATTRIBUTE_DIRECTORY, false, L"FolderCreated(\\Temp\\a)"},
        {SHCNE_RMDIR, 0, false, L"FolderDeleted(\\Temp\\a)"},
        {SHCNE_RENAMEITEM, 0, true, L"FileRenamed(\\Temp\\a,\\Temp\\b)"},
        {SHCNE_RENAMEFOLDER, FILE_ATTRIBUTE_DIRECTORY, true, L"FolderRenamed(\\Temp\\a,\\Temp\\b)"},
        {SHCNE_UPDATEITEM, FILE_ATTRIBUTE_ARCHIVE, false, L"FileChanged(\\Temp\\a)"},
        {SHCNE_ATTRIBUTES, FILE_ATTRIBUTE_DIRECTORY, false, L"FolderChanged(\\Temp\\a)"},
        {SHCNE_UPDATEDIR, FILE_ATTRIBUTE_DIRECTORY, false, L"FolderChanged(\\Temp\\a)"},
        {SHCNE_DRIVEADD, FILE_ATTRIBUTE_DIRECTORY, false, L"DriveAdded(\\Temp\\a)"},
        {SHCNE_MEDIAREMOVED, 0, false, L"MediaRemoved(\\Temp\\a)"},
    };
    for (const auto& c : cases) {
        pane.calls.clear();
        FILECHANGEINFO change = {};
        change.cbSize = sizeof(change);
        change.wEventId = c.event;
        // SHCNF_PATH says that the two items are pointers to path strings, so the strings must
        // outlive the call.
        change.uFlags = SHCNF_PATH;
        change.dwItem1 = (DWORD_PTR)a;
        change.dwItem2 = c.second ? (DWORD_PTR)b : 0;
        change.dwAttributes = c.attributes;
        RelayDeviceChange(change);
        // Checked without serving any message: a single record has to reach the hub before the
        // relay returns.
        ASSERT_EQ(1u, pane.calls.size()) << c.call;
        EXPECT_EQ(std::wstring(c.call), pane.calls[0]);
    }
    pane.calls.clear();
    // It has an event but no first path, and the relay must pass nothing on.
    FILECHANGEINFO none = {};
    none.wEventId = SHCNE_CREATE;
    RelayDeviceChange(none);
    EXPECT_TRUE(pane.calls.empty()) << "a record without a path";
    SetVolumeResetHook(nullptr);
}

// Records that arrive together: a folder with many of their changes is read again once, announced after
// the other records, and its own changes are not passed one by one; the other records keep their order.
TEST(DeviceChangeRelay, ManyChangesInOneFolderBecomeOneContentsChange)
{
    SetVolumeResetHook(NoReset);
    CShellProcessor hub;
    Recorder pane;
    hub.AddListener(&pane);
    // Owns the path text, since a FILECHANGEINFO only points to it.
    struct Record {
        LONG event;
        std::wstring first, second;
    };
    // Makes records for numbered names: a count of 2 in \Big gives \Big\f0 and \Big\f1.
    auto many = [](LONG event, const wchar_t* folder, int count) {
        std::vector<Record> records;
        for (int i = 0; i < count; ++i) records.push_back({event, std::wstring(folder) + L"\\f" + std::to_wstring(i), L""});
        return records;
    };
    auto join = [](std::vector<Record> a, const std::vector<Record>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The cases sit at the limit kManyFolderChanges. One less than the limit under \big reaches it
    // only if the removal of \BIG\sub counts for the same folder, and the announcement then uses
    // the spelling \big. Two less reaches it with the two renames inside \Big. These are listed as
    // old>new in the contents change, and their order matters because z1>z2 goes on from k1>z1.
    const struct {
        const char* what;
        std::vector<Record> records;
        std::vector<std::wstring> calls;
    } cases[] = {
        {"a few changes go one by one", many(SHCNE_DELETE, L"\\Big", 2),
         {L"FileDeleted(\\Big\\f0)", L"FileDeleted(\\Big\\f1)"}},
        {"many in one folder, one elsewhere",
         join(many(SHCNE_DELETE, L"\\Big", kManyFolderChanges), {{SHCNE_CREATE, L"\\Small\\new", L""}}),
         {L"FileCreated(\\Small\\new)", L"FolderContentsChanged(\\Big)"}},
        {"the folder in other spellings counts once; a folder's own record still goes",
         join(many(SHCNE_CREATE, L"\\big", kManyFolderChanges - 1), {{SHCNE_RMDIR, L"\\BIG\\sub", L""}}),
         {L"FolderDeleted(\\BIG\\sub)", L"FolderContentsChanged(\\big)"}},
        {"a rename out of a folder of many reaches the other folder",
         join(many(SHCNE_DELETE, L"\\Big", kManyFolderChanges),
              {{SHCNE_RENAMEITEM, L"\\Big\\moved", L"\\Small\\moved"}, {SHCNE_DRIVEADD, L"\\Card", L""}}),
         {L"FileRenamed(\\Big\\moved,\\Small\\moved)", L"DriveAdded(\\Card)", L"FolderContentsChanged(\\Big)"}},
        {"a folder renamed after many changes in it is followed before its contents are read",
         join(many(SHCNE_CREATE, L"\\Big", kManyFolderChanges), {{SHCNE_RENAMEFOLDER, L"\\Big", L"\\Moved"}}),
         {L"FolderRenamed(\\Big,\\Moved)", L"FolderContentsChanged(\\Big)"}},
        {"files renamed within a folder of many go with its contents change, in their order",
         join(many(SHCNE_CREATE, L"\\Big", kManyFolderChanges - 2),
              {{SHCNE_RENAMEITEM, L"\\Big\\k1", L"\\big\\z1"}, {SHCNE_RENAMEITEM, L"\\Big\\z1", L"\\Big\\z2"}}),
         {L"FolderContentsChanged(\\Big,k1>z1,z1>z2)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pane.calls.clear();
        // Sized at once and never grown, because pointers to its elements are collected in the
        // loop below and growth would move them.
        std::vector<FILECHANGEINFO> changes(c.records.size());
        std::vector<const FILECHANGEINFO*> pointers;
        for (size_t i = 0; i < c.records.size(); ++i) {
            changes[i].cbSize = sizeof(FILECHANGEINFO);
            changes[i].wEventId = c.records[i].event;
            changes[i].uFlags = SHCNF_PATH;
            changes[i].dwItem1 = (DWORD_PTR)c.records[i].first.c_str();
            changes[i].dwItem2 = c.records[i].second.empty() ? 0 : (DWORD_PTR)c.records[i].second.c_str();
            pointers.push_back(&changes[i]);
        }
        RelayDeviceChanges(pointers);
        // Both spellings used by the cases are waited for. A case that starts no read, such as the
        // one with two deletes, passes straight through.
        WaitForAnnouncements({L"\\Big", L"\\big"});
        // The whole list is compared, so an extra call, a missing one or a wrong order each fail
        // the case.
        EXPECT_EQ(c.calls, pane.calls);
    }
    SetVolumeResetHook(nullptr);
}

// Records that come while a folder's read is pending are covered by it: none of them goes one by one, and
// the last announcement comes after them with their renames.
TEST(DeviceChangeRelay, ChangesWhileAFolderIsReadAreCoveredByItsRead)
{
    SetVolumeResetHook(NoReset);
    CShellProcessor hub;
    Recorder pane;
    hub.AddListener(&pane);
    std::vector<std::wstring> paths;
    // The records made below point into these strings, so the vector is filled before the first
    // record and stays unchanged afterwards.
    for (int i = 0; i < kManyFolderChanges; ++i) paths.push_back(L"\\Busy\\f" + std::to_wstring(i));
    auto relay = [](const std::vector<FILECHANGEINFO>& records) {
        std::vector<const FILECHANGEINFO*> pointers;
        for (const FILECHANGEINFO& record : records) pointers.push_back(&record);
        RelayDeviceChanges(pointers);
    };
    auto record = [](LONG event, const wchar_t* first, const wchar_t* second = nullptr) {
        FILECHANGEINFO change = {};
        change.cbSize = sizeof(change);
        change.wEventId = event;
        change.uFlags = SHCNF_PATH;
        change.dwItem1 = (DWORD_PTR)first;
        change.dwItem2 = (DWORD_PTR)second;
        return change;
    };
    std::vector<FILECHANGEINFO> storm;
    for (const std::wstring& path : paths) storm.push_back(record(SHCNE_CREATE, path.c_str()));
    // Exactly the limit of changes in one folder, enough to have it read again instead of passing
    // the creations one by one.
    relay(storm);
    // No message has been served since the relay, so the announcement cannot have come yet. The
    // capitals check that the folder is found whatever its letter case.
    ASSERT_TRUE(IsFolderReadPending(L"\\BUSY")) << "the folder's read is pending until it is announced";
    // Two records for the folder being read, far from the limit by themselves, and one for another
    // folder.
    relay({record(SHCNE_CREATE, L"\\Busy\\late"), record(SHCNE_RENAMEITEM, L"\\Busy\\k1", L"\\Busy\\k2"),
           record(SHCNE_CREATE, L"\\Elsewhere\\one")});
    WaitForAnnouncements({L"\\Busy"});
    ASSERT_FALSE(pane.calls.empty());
    EXPECT_EQ(L"FileCreated(\\Elsewhere\\one)", pane.calls.front()) << "another folder's record goes at once";
    // Everything after the first call must be a contents change of the busy folder, so a
    // FileCreated for "late" would fail. The prefix leaves out the closing bracket to match with
    // or without renames.
    for (size_t i = 1; i < pane.calls.size(); ++i)
        EXPECT_EQ(0u, pane.calls[i].find(L"FolderContentsChanged(\\Busy")) << pane.calls[i];
    EXPECT_EQ(L"FolderContentsChanged(\\Busy,k1>k2)", pane.calls.back());
    // One call for the other folder and at most two announcements: the read under way and one more
    // for what came during it.
    EXPECT_LE(pane.calls.size(), 3u) << "a read asked while one is pending is merged into it";
    SetVolumeResetHook(nullptr);
}

// Another program renames a folder and back while the records wait for three of this thread's windows, two
// watching its parent and one the folder: each rename reaches the hub once, in the order made. Each window's
// records went on their own, so the first rename came again after the second and a pane followed the folder back
// to the name it had left.
TEST(DeviceChangeRelay, AChangePostedToSeveralWindowsIsPassedOnceInTheOrderMade)
{
    SetVolumeResetHook(NoReset);
    CShellProcessor hub;
    Recorder pane;
    hub.AddListener(&pane);
    // The relay and the watches use device paths without a drive; the calls that change the disk
    // put "D:" in front of the same paths.
    const std::wstring parent = L"\\Temp\\relayonce", folder = parent + L"\\d", renamed = parent + L"\\e";
    // Clears what a run that stopped early may have left, since CreateDirectoryW fails on a folder
    // that exists.
    testing_support::DeleteTree(L"D:" + parent);
    ASSERT_TRUE(CreateDirectoryW((L"D:" + parent).c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((L"D:" + folder).c_str(), nullptr));
    WNDCLASSW type = {};
    // Hands the notification to the relay as a window of the program would. A lambda without
    // captures is needed to convert to a window procedure.
    type.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message != WM_FILECHANGEINFO) return DefWindowProcW(window, message, wParam, lParam);
        RelayWindowChanges(reinterpret_cast<FILECHANGENOTIFY*>(lParam));
        return 0;
    };
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"RelayOnceWindow";
    RegisterClassW(&type);
    // The string is filled when the watch starts and handed back to WatchPaneFolder when it ends,
    // so it stays with its window.
    struct Watch {
        HWND window;
        CString watched;
    };
    std::vector<Watch> watches;
    for (const std::wstring& watched : {parent, parent, folder}) {
        // HWND_MESSAGE makes windows that are never shown and exist only to receive messages.
        watches.push_back({CreateWindowW(type.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance,
                                         nullptr),
                           CString()});
        WatchPaneFolder(watches.back().window, watched.c_str(), watches.back().watched);
        ASSERT_FALSE(watches.back().watched.IsEmpty()) << "watched";
    }
    // Records wait, unserved, until the watcher has posted each rename to all three windows.
    auto posted = [](int count) {
        const DWORD start = GetTickCount();
        while (CeSHChangeNotifyOutstanding() < count && GetTickCount() - start < 10000) Sleep(20);
        return CeSHChangeNotifyOutstanding() >= count;
    };
    // Three windows get one record each for this rename, so 3 must be waiting. Only then is the
    // folder renamed back, which brings the count to 6 with nothing dispatched in between.
    ASSERT_TRUE(MoveFileW((L"D:" + folder).c_str(), (L"D:" + renamed).c_str()));
    ASSERT_TRUE(posted(3)) << CeSHChangeNotifyOutstanding();
    ASSERT_TRUE(MoveFileW((L"D:" + renamed).c_str(), (L"D:" + folder).c_str()));
    ASSERT_TRUE(posted(6)) << CeSHChangeNotifyOutstanding();
    MSG message;
    // Stops when no record is outstanding or the queue is empty, so it cannot block.
    while (CeSHChangeNotifyOutstanding() > 0 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
    // Six waiting records must come out as two calls, the rename away before the rename back.
    const std::vector<std::wstring> expected = {L"FolderRenamed(" + folder + L"," + renamed + L")",
                                                L"FolderRenamed(" + renamed + L"," + folder + L")"};
    EXPECT_EQ(expected, pane.calls);
    for (Watch& watch : watches) {
        // An empty folder name ends the watch, and this comes before the window it posts to is
        // destroyed.
        WatchPaneFolder(watch.window, CString(), watch.watched);
        DestroyWindow(watch.window);
    }
    testing_support::DeleteTree(L"D:" + parent);
    SetVolumeResetHook(nullptr);
}

} // namespace
