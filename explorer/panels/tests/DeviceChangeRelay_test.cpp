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

} // namespace
