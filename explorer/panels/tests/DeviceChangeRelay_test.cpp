// The device's change records become hub operations, each with its paths.
#include "explorer/panels/DeviceChangeRelay.h"
#include "explorer/panels/ShellProcessor.h"
#include "explorer/panels/tests/RecordingListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every hub operation the relay calls, as "<operation>(<paths>)".
class Recorder : public CRecordingListener {
public:
    Recorder() : CRecordingListener(calls) {}
    std::vector<std::wstring> calls;
};

void NoReset() {}

TEST(DeviceChangeRelay, EveryEventReachesItsHubOperation)
{
    SetVolumeResetHook(NoReset);
    CShellProcessor hub;
    Recorder pane;
    hub.AddListener(&pane);
    const wchar_t* a = L"\\Temp\\a";
    const wchar_t* b = L"\\Temp\\b";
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
        change.uFlags = SHCNF_PATH;
        change.dwItem1 = (DWORD_PTR)a;
        change.dwItem2 = c.second ? (DWORD_PTR)b : 0;
        change.dwAttributes = c.attributes;
        RelayDeviceChange(change);
        ASSERT_EQ(1u, pane.calls.size()) << c.call;
        EXPECT_EQ(std::wstring(c.call), pane.calls[0]);
    }
    pane.calls.clear();
    FILECHANGEINFO none = {};
    none.wEventId = SHCNE_CREATE;
    RelayDeviceChange(none);
    EXPECT_TRUE(pane.calls.empty()) << "a record without a path";
    SetVolumeResetHook(nullptr);
}

// Records that arrive together: a folder with many of their changes is read again once, after the other
// records, and its own changes are not passed one by one; the other records keep their order.
TEST(DeviceChangeRelay, ManyChangesInOneFolderBecomeOneContentsChange)
{
    SetVolumeResetHook(NoReset);
    CShellProcessor hub;
    Recorder pane;
    hub.AddListener(&pane);
    struct Record {
        LONG event;
        std::wstring first, second;
    };
    auto many = [](LONG event, const wchar_t* folder, int count) {
        std::vector<Record> records;
        for (int i = 0; i < count; ++i) records.push_back({event, std::wstring(folder) + L"\\f" + std::to_wstring(i), L""});
        return records;
    };
    auto join = [](std::vector<Record> a, const std::vector<Record>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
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
        EXPECT_EQ(c.calls, pane.calls);
    }
    SetVolumeResetHook(nullptr);
}

} // namespace
