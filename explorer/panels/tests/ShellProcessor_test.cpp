// The shell-change hub: fan-out order, card changes after the volume reset, registration during a broadcast.
#include "explorer/panels/ShellProcessor.h"
#include "explorer/panels/tests/RecordingListener.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Drives the hub by direct calls and by the global Notify wrappers, then compares one event log
// with the expected text. The recording panes and the volume-reset hook write to the same log, so
// the order between a reset and the panes' calls can be checked as well. The fixture empties the
// log and installs the hook before each test, and takes the hook out afterwards.
std::vector<std::wstring> g_events;

void RecordReset()
{
    g_events.push_back(L"reset");
}

// Writes "<name>.<operation>(<arguments>)" for every call.
class RecordingPane : public CRecordingListener {
public:
    // The name and a dot form the prefix of each entry, so pane A logs "A.FileCreated(\f)".
    explicit RecordingPane(const wchar_t* name) : CRecordingListener(g_events, std::wstring(name) + L".") {}
};

class ShellProcessorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_events.clear();
        SetVolumeResetHook(RecordReset);
    }
    // The hook is set through a free function and not tied to the fixture, so it would stay
    // installed for later tests.
    void TearDown() override { SetVolumeResetHook(nullptr); }

    // Puts a space after each event, the last one included, so expected texts end in a space and
    // an empty log gives an empty string.
    static std::wstring Joined()
    {
        std::wstring all;
        for (const std::wstring& e : g_events) all += e + L" ";
        return all;
    }
};

} // namespace

TEST_F(ShellProcessorTest, EveryOperationReachesEveryPaneInRegistrationOrder)
{
    struct Case {
        const char* what;
        // The lambdas capture nothing and so convert to a plain function pointer; the hub comes in
        // as the argument.
        void (*raise)(CShellProcessor&);
        // The four drive and media rows begin with a single "reset" for the whole broadcast, not
        // one per pane; the other rows have none.
        const wchar_t* expected;
    } cases[] = {
        {"spare 1", [](CShellProcessor& h) { h.SpareNotify1(); }, L"A.SpareNotify1() B.SpareNotify1() "},
        {"spare 2", [](CShellProcessor& h) { h.SpareNotify2(); }, L"A.SpareNotify2() B.SpareNotify2() "},
        {"drive added", [](CShellProcessor& h) { h.DriveAdded(L"\\SD"); },
         L"reset A.DriveAdded(\\SD) B.DriveAdded(\\SD) "},
        {"drive removed", [](CShellProcessor& h) { h.DriveRemoved(L"\\SD"); },
         L"reset A.DriveRemoved(\\SD) B.DriveRemoved(\\SD) "},
        {"media inserted", [](CShellProcessor& h) { h.MediaInserted(L"\\SD"); },
         L"reset A.MediaInserted(\\SD) B.MediaInserted(\\SD) "},
        {"media removed", [](CShellProcessor& h) { h.MediaRemoved(L"\\SD"); },
         L"reset A.MediaRemoved(\\SD) B.MediaRemoved(\\SD) "},
        {"device renamed", [](CShellProcessor& h) { h.DeviceRenamed(L"Pocket"); },
         L"A.DeviceRenamed(Pocket) B.DeviceRenamed(Pocket) "},
        {"file renamed", [](CShellProcessor& h) { h.FileRenamed(L"\\a.txt", L"\\b.txt"); },
         L"A.FileRenamed(\\a.txt,\\b.txt) B.FileRenamed(\\a.txt,\\b.txt) "},
        {"file created", [](CShellProcessor& h) { h.FileCreated(L"\\f"); }, L"A.FileCreated(\\f) B.FileCreated(\\f) "},
        {"file deleted", [](CShellProcessor& h) { h.FileDeleted(L"\\f"); }, L"A.FileDeleted(\\f) B.FileDeleted(\\f) "},
        {"file changed", [](CShellProcessor& h) { h.FileChanged(L"\\f"); }, L"A.FileChanged(\\f) B.FileChanged(\\f) "},
        {"folder renamed", [](CShellProcessor& h) { h.FolderRenamed(L"\\x", L"\\y"); },
         L"A.FolderRenamed(\\x,\\y) B.FolderRenamed(\\x,\\y) "},
        {"folder created", [](CShellProcessor& h) { h.FolderCreated(L"\\d"); },
         L"A.FolderCreated(\\d) B.FolderCreated(\\d) "},
        {"folder deleted", [](CShellProcessor& h) { h.FolderDeleted(L"\\d"); },
         L"A.FolderDeleted(\\d) B.FolderDeleted(\\d) "},
        {"folder changed", [](CShellProcessor& h) { h.FolderChanged(L"\\d"); },
         L"A.FolderChanged(\\d) B.FolderChanged(\\d) "},
    };
    CShellProcessor hub;
    RecordingPane a(L"A"), b(L"B");
    hub.AddListener(&a);
    hub.AddListener(&b);
    hub.AddListener(&a);
    EXPECT_EQ(2, hub.GetListenerCount()) << "a pane registered twice is listed once";
    for (const Case& c : cases) {
        // One hub and its two panes serve all the rows, so the log must start empty for each.
        g_events.clear();
        c.raise(hub);
        EXPECT_EQ(std::wstring(c.expected), Joined()) << c.what;
    }
}

TEST_F(ShellProcessorTest, ACardChangeResetsTheVolumesBeforeAnyPaneHearsOfIt)
{
    CShellProcessor hub;
    RecordingPane a(L"A");
    hub.AddListener(&a);
    hub.MediaInserted(L"\\Storage Card");
    // Fatal on a mismatch, because the next check indexes the log and an empty one has no element
    // 0.
    ASSERT_EQ(2u, g_events.size());
    EXPECT_EQ(L"reset", g_events[0]) << "a pane that looks the card up finds its volume";
}

TEST_F(ShellProcessorTest, WithoutPanesCardChangesStillResetAndFileChangesDoNothing)
{
    CShellProcessor hub;
    // The reset does not depend on a listener being there: this call logs "reset", and the file
    // change after it adds nothing.
    hub.DriveRemoved(L"\\Storage Card");
    hub.FileCreated(L"\\x");
    EXPECT_EQ(L"reset ", Joined());
}

TEST_F(ShellProcessorTest, WrappersReachThePublishedHubOnlyWhileItExists)
{
    // Declared outside the hub's block so that the pane outlives the hub that was given its
    // address.
    RecordingPane a(L"A");
    {
        CShellProcessor hub;
        EXPECT_EQ(&hub, GetShellProcessor());
        hub.AddListener(&a);
        NotifyFileRenamed(L"\\o", L"\\n");
        NotifyFolderCreated(L"\\d");
        NotifyDeviceRenamed(L"dev");
    }
    EXPECT_EQ(nullptr, GetShellProcessor());
    // With the published pointer null this call must do nothing; the log below still holds just
    // the three events raised while the hub lived.
    NotifyFileCreated(L"\\late");
    EXPECT_EQ(L"A.FileRenamed(\\o,\\n) A.FolderCreated(\\d) A.DeviceRenamed(dev) ", Joined());
}

namespace {

// Removes the pane after it during the broadcast and adds a newcomer.
class ReshufflingPane : public RecordingPane {
public:
    ReshufflingPane(CShellProcessor& hub, CShellListener* victim, CShellListener* newcomer)
        : RecordingPane(L"R"), m_hub(hub), m_victim(victim), m_newcomer(newcomer) {}
    // Only this operation reshuffles the list. Any other broadcast, such as FolderChanged, is
    // merely recorded, which lets the test look at the resulting list without changing it again.
    void FileCreated(const wchar_t* p) override
    {
        // The base call writes the log entry; without it the override would swallow R's own event.
        RecordingPane::FileCreated(p);
        m_hub.RemoveListener(m_victim);
        m_hub.AddListener(m_newcomer);
    }

private:
    CShellProcessor& m_hub;
    CShellListener* m_victim;
    CShellListener* m_newcomer;
};

} // namespace

TEST_F(ShellProcessorTest, APaneRemovedDuringABroadcastIsNotCalledAndOneAddedWaitsForTheNext)
{
    CShellProcessor hub;
    RecordingPane victim(L"V"), newcomer(L"N");
    ReshufflingPane reshuffler(hub, &victim, &newcomer);
    hub.AddListener(&reshuffler);
    hub.AddListener(&victim);
    // The list is R, V when this starts. R logs itself, removes V before its turn and adds N, so
    // the log holds R alone.
    hub.FileCreated(L"\\1");
    EXPECT_EQ(L"R.FileCreated(\\1) ", Joined());
    g_events.clear();
    // The list is now R, N, and both are called in that order.
    hub.FolderChanged(L"\\2");
    EXPECT_EQ(L"R.FolderChanged(\\2) N.FolderChanged(\\2) ", Joined());
}
