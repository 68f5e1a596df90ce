// Change notifications: changes by this and other processes, rename pairs, new folders, attributes,
// filters, storage cards attached and removed, and bad input.
#include "platform/shell/ChangeNotify.h"

#include "platform/shell/DeviceWatcher.h"
#include "platform/shell/WatchedFolders.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/RawDevices.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Received {
    LONG event;
    std::wstring item1, item2;
    DWORD attributes;
};

std::vector<Received> g_received;

LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_FILECHANGEINFO) return DefWindowProcW(window, message, wParam, lParam);
    auto* notify = reinterpret_cast<FILECHANGENOTIFY*>(lParam);
    const FILECHANGEINFO& info = notify->fci;
    g_received.push_back({info.wEventId, reinterpret_cast<const wchar_t*>(info.dwItem1),
                          info.dwItem2 ? reinterpret_cast<const wchar_t*>(info.dwItem2) : L"", info.dwAttributes});
    CeSHChangeNotifyFree(notify);
    return 0;
}

class ChangeNotify : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ReceiverProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ChangeNotifyReceiver";
        RegisterClassW(&wc);
        window_ = CreateWindowW(L"ChangeNotifyReceiver", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                                nullptr);
        ASSERT_TRUE(window_ != nullptr);
        CreateDirectoryW(L"\\Temp\\notify", nullptr);
        g_received.clear();
    }
    void TearDown() override
    {
        CeSHChangeNotifyDeregister(window_);
        Pump(50);
        DestroyWindow(window_);
        EXPECT_EQ(0, CeSHChangeNotifyOutstanding());
    }

    static void Pump(DWORD ms)
    {
        DWORD end = GetTickCount() + ms;
        do {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            Sleep(10);
        } while (GetTickCount() < end);
    }

    // Waits up to eight seconds (a loaded machine) for the event with these items.
    static bool WaitFor(LONG event, const std::wstring& item1, const std::wstring& item2 = std::wstring())
    {
        DWORD end = GetTickCount() + 8000;
        do {
            Pump(20);
            for (const Received& r : g_received)
                if (r.event == event && _wcsicmp(r.item1.c_str(), item1.c_str()) == 0 && r.item2 == item2)
                    return true;
        } while (GetTickCount() < end);
        return false;
    }

    static bool Saw(LONG event, const std::wstring& item1)
    {
        for (const Received& r : g_received)
            if (r.event == event && _wcsicmp(r.item1.c_str(), item1.c_str()) == 0) return true;
        return false;
    }

    static void WriteText(const wchar_t* path, const char* text)
    {
        HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        DWORD written = 0;
        WriteFile(h, text, (DWORD)strlen(text), &written, nullptr);
        CloseHandle(h);
    }

    HWND window_ = nullptr;
};

void RunCommand(const wchar_t* text)
{
    std::wstring command = text;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, L"D:\\", &startup, &process));
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

TEST_F(ChangeNotify, ReportsFilesWrittenByAnotherProcess)
{
    DeleteFileW(L"\\Temp\\notify\\other.txt");
    ASSERT_TRUE(CeSHChangeNotifyRegister(window_, nullptr));
    RunCommand(L"cmd.exe /c echo from another program> D:\\Temp\\notify\\other.txt");
    EXPECT_TRUE(WaitFor(SHCNE_CREATE, L"\\Temp\\notify\\other.txt"));
    RunCommand(L"cmd.exe /c echo more>> D:\\Temp\\notify\\other.txt");
    EXPECT_TRUE(WaitFor(SHCNE_UPDATEITEM, L"\\Temp\\notify\\other.txt"));
    RunCommand(L"cmd.exe /c del D:\\Temp\\notify\\other.txt");
    EXPECT_TRUE(WaitFor(SHCNE_DELETE, L"\\Temp\\notify\\other.txt"));
}

TEST_F(ChangeNotify, RenamesArriveAsOldAndNewPairsAndNewFoldersAreWatched)
{
    RemoveDirectoryW(L"\\Temp\\notify\\tree2");
    ASSERT_TRUE(CeSHChangeNotifyRegister(window_, nullptr));
    WriteText(L"\\Temp\\notify\\before.txt", "x");
    ASSERT_TRUE(WaitFor(SHCNE_CREATE, L"\\Temp\\notify\\before.txt"));
    ASSERT_TRUE(MoveFileW(L"\\Temp\\notify\\before.txt", L"\\Temp\\notify\\after.txt"));
    EXPECT_TRUE(WaitFor(SHCNE_RENAMEITEM, L"\\Temp\\notify\\before.txt", L"\\Temp\\notify\\after.txt"));

    // A folder made now is watched at once, and keeps being watched under its new name.
    ASSERT_TRUE(CreateDirectoryW(L"\\Temp\\notify\\tree", nullptr));
    EXPECT_TRUE(WaitFor(SHCNE_MKDIR, L"\\Temp\\notify\\tree"));
    WriteText(L"\\Temp\\notify\\tree\\inner.txt", "y");
    EXPECT_TRUE(WaitFor(SHCNE_CREATE, L"\\Temp\\notify\\tree\\inner.txt"));
    ASSERT_TRUE(MoveFileW(L"\\Temp\\notify\\tree", L"\\Temp\\notify\\tree2"));
    EXPECT_TRUE(WaitFor(SHCNE_RENAMEFOLDER, L"\\Temp\\notify\\tree", L"\\Temp\\notify\\tree2"));
    ASSERT_TRUE(DeleteFileW(L"\\Temp\\notify\\tree2\\inner.txt"));
    EXPECT_TRUE(WaitFor(SHCNE_DELETE, L"\\Temp\\notify\\tree2\\inner.txt"));
    ASSERT_TRUE(RemoveDirectoryW(L"\\Temp\\notify\\tree2"));
    EXPECT_TRUE(WaitFor(SHCNE_RMDIR, L"\\Temp\\notify\\tree2"));
    DeleteFileW(L"\\Temp\\notify\\after.txt");
}

// Files alike in kind, size and time renamed at once are told apart by the file system's numbers: each is
// reported renamed to its own new name. A folder whose subfolder shares its time is renamed too.
TEST_F(ChangeNotify, EntriesAlikeRenamedAtOnceAreEachRenamed)
{
    const FILETIME when = {0x5E0BE100, 0x01DA9F4C};
    auto stamp = [&](const std::wstring& path) {
        HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h) << testing::PrintToString(path);
        SetFileTime(h, nullptr, nullptr, &when);
        CloseHandle(h);
    };
    const std::wstring folder = L"\\Temp\\notify\\alike";
    CreateDirectoryW(folder.c_str(), nullptr);
    for (const wchar_t* name : {L"k1.txt", L"k2.txt", L"k3.txt"}) {
        WriteText((folder + L"\\" + name).c_str(), name[1] == L'1' ? "1" : name[1] == L'2' ? "2" : "3");
        stamp(folder + L"\\" + name);
    }
    CreateDirectoryW((folder + L"\\dir").c_str(), nullptr);
    CreateDirectoryW((folder + L"\\dir\\sub").c_str(), nullptr);
    stamp(folder + L"\\dir\\sub");
    stamp(folder + L"\\dir");
    ASSERT_TRUE(CeSHChangeNotifyRegister(window_, nullptr));
    Pump(600);
    g_received.clear();
    for (const wchar_t* digit : {L"1", L"2", L"3"})
        ASSERT_TRUE(MoveFileW((folder + L"\\k" + digit + L".txt").c_str(), (folder + L"\\z" + digit + L".txt").c_str()));
    ASSERT_TRUE(MoveFileW((folder + L"\\dir").c_str(), (folder + L"\\dir2").c_str()));
    for (const wchar_t* digit : {L"1", L"2", L"3"})
        EXPECT_TRUE(WaitFor(SHCNE_RENAMEITEM, folder + L"\\k" + digit + L".txt", folder + L"\\z" + digit + L".txt"))
            << testing::PrintToString(digit);
    EXPECT_TRUE(WaitFor(SHCNE_RENAMEFOLDER, folder + L"\\dir", folder + L"\\dir2"));
    for (const Received& r : g_received)
        EXPECT_TRUE(r.event != SHCNE_DELETE && r.event != SHCNE_CREATE) << testing::PrintToString(r.item1);
    for (const wchar_t* digit : {L"1", L"2", L"3"}) DeleteFileW((folder + L"\\z" + digit + L".txt").c_str());
    RemoveDirectoryW((folder + L"\\dir2\\sub").c_str());
    RemoveDirectoryW((folder + L"\\dir2").c_str());
    RemoveDirectoryW(folder.c_str());
}

TEST_F(ChangeNotify, AttributeChangesAreReportedWithTheNewAttributes)
{
    WriteText(L"\\Temp\\notify\\attr.txt", "z");
    ASSERT_TRUE(CeSHChangeNotifyRegister(window_, nullptr));
    ASSERT_TRUE(SetFileAttributesW(L"\\Temp\\notify\\attr.txt", FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(WaitFor(SHCNE_ATTRIBUTES, L"\\Temp\\notify\\attr.txt"));
    for (const Received& r : g_received) {
        if (r.event == SHCNE_ATTRIBUTES) {
            EXPECT_TRUE(r.attributes & FILE_ATTRIBUTE_HIDDEN);
        }
    }
    SetFileAttributesW(L"\\Temp\\notify\\attr.txt", FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(L"\\Temp\\notify\\attr.txt");
}

TEST_F(ChangeNotify, EntryLimitsEventsAndFolders)
{
    CreateDirectoryW(L"\\Temp\\notify\\deep", nullptr);
    wchar_t folder[] = L"\\Temp\\notify";
    SHCHANGENOTIFYENTRY entry = {SHCNE_CREATE, folder, FALSE};
    ASSERT_TRUE(CeSHChangeNotifyRegister(window_, &entry));
    WriteText(L"\\Temp\\notify\\deep\\below.txt", "1");   // below the folder: not asked for
    ASSERT_TRUE(CreateDirectoryW(L"\\Temp\\notify\\made", nullptr));  // not a create event
    WriteText(L"\\Temp\\notify\\direct.txt", "2");
    EXPECT_TRUE(WaitFor(SHCNE_CREATE, L"\\Temp\\notify\\direct.txt"));
    Pump(200);
    EXPECT_FALSE(Saw(SHCNE_CREATE, L"\\Temp\\notify\\deep\\below.txt"));
    EXPECT_FALSE(Saw(SHCNE_MKDIR, L"\\Temp\\notify\\made"));
    EXPECT_FALSE(Saw(SHCNE_UPDATEITEM, L"\\Temp\\notify\\direct.txt"));

    // Recursive: the folder below counts too.
    entry.fRecursive = TRUE;
    ASSERT_TRUE(CeSHChangeNotifyRegister(window_, &entry));
    WriteText(L"\\Temp\\notify\\deep\\below2.txt", "3");
    EXPECT_TRUE(WaitFor(SHCNE_CREATE, L"\\Temp\\notify\\deep\\below2.txt"));
    DeleteFileW(L"\\Temp\\notify\\deep\\below.txt");
    DeleteFileW(L"\\Temp\\notify\\deep\\below2.txt");
    DeleteFileW(L"\\Temp\\notify\\direct.txt");
    RemoveDirectoryW(L"\\Temp\\notify\\made");
}

TEST_F(ChangeNotify, OnlyTheRegisteredFolderAndItsParentAreListed)
{
    RemoveDirectoryW(L"\\Temp\\notify\\moved");
    ASSERT_TRUE(CreateDirectoryW(L"\\Temp\\notify\\watched", nullptr));
    wchar_t folder[] = L"\\temp\\NOTIFY\\Watched\\";  // any case, a final backslash
    SHCHANGENOTIFYENTRY entry = {SHCNE_ALLEVENTS, folder, FALSE};
    ASSERT_TRUE(CeSHChangeNotifyRegister(window_, &entry));
    WriteText(L"\\Temp\\notify\\watched\\in.txt", "1");
    ASSERT_TRUE(WaitFor(SHCNE_CREATE, L"\\Temp\\notify\\watched\\in.txt"));
    for (const Received& r : g_received)  // spelled as the file system spells it, not as registered
        EXPECT_TRUE(r.event != SHCNE_CREATE || r.item1 == L"\\Temp\\notify\\watched\\in.txt");
    EXPECT_EQ((std::vector<std::wstring>{L"\\TEMP\\NOTIFY", L"\\TEMP\\NOTIFY\\WATCHED"}),
              shell::DeviceWatcherListedFolders());

    // The folder's own rename is seen in its parent; the old folder's entries move with it unreported.
    ASSERT_TRUE(MoveFileW(L"\\Temp\\notify\\watched", L"\\Temp\\notify\\moved"));
    EXPECT_TRUE(WaitFor(SHCNE_RENAMEFOLDER, L"\\Temp\\notify\\watched", L"\\Temp\\notify\\moved"));
    EXPECT_FALSE(Saw(SHCNE_DELETE, L"\\Temp\\notify\\watched\\in.txt"));

    // A folder registered before it exists: its making and then what it holds are reported.
    wchar_t later[] = L"\\Temp\\notify\\later";
    entry.pszWatchDir = later;
    ASSERT_TRUE(CeSHChangeNotifyRegister(window_, &entry));
    ASSERT_TRUE(CreateDirectoryW(later, nullptr));
    EXPECT_TRUE(WaitFor(SHCNE_MKDIR, later));
    WriteText(L"\\Temp\\notify\\later\\new.txt", "2");
    EXPECT_TRUE(WaitFor(SHCNE_CREATE, L"\\Temp\\notify\\later\\new.txt"));
    DeleteFileW(L"\\Temp\\notify\\later\\new.txt");
    RemoveDirectoryW(later);
    DeleteFileW(L"\\Temp\\notify\\moved\\in.txt");
    RemoveDirectoryW(L"\\Temp\\notify\\moved");
}

// A folder made in a watched folder is watched at once, before the watcher's next look, and removed right
// after: both its making and its removal are reported (only what it held was, as removed).
TEST_F(ChangeNotify, AFolderWatchedAsSoonAsItIsMadeIsReportedRemoved)
{
    wchar_t parent[] = L"\\Temp\\notify";
    wchar_t folder[] = L"\\Temp\\notify\\brief";
    SHCHANGENOTIFYENTRY entry = {SHCNE_ALLEVENTS, parent, FALSE};
    ASSERT_TRUE(CeSHChangeNotifyRegister(window_, &entry));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        entry.pszWatchDir = parent;
        ASSERT_TRUE(CeSHChangeNotifyRegister(window_, &entry));
        Pump(300);
        g_received.clear();
        ASSERT_TRUE(CreateDirectoryW(folder, nullptr));
        WriteText(L"\\Temp\\notify\\brief\\in.txt", "1");
        entry.pszWatchDir = folder;
        ASSERT_TRUE(CeSHChangeNotifyRegister(window_, &entry));
        ASSERT_TRUE(DeleteFileW(L"\\Temp\\notify\\brief\\in.txt"));
        ASSERT_TRUE(RemoveDirectoryW(folder));
        EXPECT_TRUE(WaitFor(SHCNE_RMDIR, folder));
        EXPECT_TRUE(Saw(SHCNE_MKDIR, folder));
    }
}

// Another program renames and removes a watched folder of thousands of files while the watcher lists it four
// times a second: every rename succeeds (the watcher's listing, held open for a while, made them fail with a
// sharing violation), no file is reported gone or made while none is, and the folder's removal is reported.
TEST_F(ChangeNotify, AWatchedFolderIsRenamedAndRemovedByOthersWhileItIsListed)
{
    using namespace testing_support;
    const std::string notify = HostDeviceRoot() + "/Temp/notify";
    ASSERT_EQ(0, RunHostCommand("cd " + ShellQuote(notify) + " && rm -rf busy busy2 && mkdir busy && cd busy && "
                                "touch $(seq -f f%g.txt 1 3000)"));
    wchar_t folder[] = L"\\Temp\\notify\\busy";
    const SHCHANGENOTIFYENTRY entry = {SHCNE_ALLEVENTS, folder, FALSE};
    ASSERT_TRUE(CeSHChangeNotifyRegister(window_, &entry));
    int failed = 0, renamed = 0;
    DWORD error = 0;
    for (const DWORD end = GetTickCount() + 3000; GetTickCount() < end; ++renamed) {
        for (const auto& move : {std::make_pair(L"\\Temp\\notify\\busy", L"\\Temp\\notify\\busy2"),
                                 std::make_pair(L"\\Temp\\notify\\busy2", L"\\Temp\\notify\\busy")}) {
            if (MoveFileW(move.first, move.second)) continue;
            ++failed;
            error = GetLastError();
            Sleep(5);
            MoveFileW(move.first, move.second);
        }
        Pump(7);
    }
    EXPECT_EQ(0, failed) << "renames that failed of " << renamed * 2 << ", the last with error " << error;
    Pump(600);
    EXPECT_FALSE(Saw(SHCNE_DELETE, L"\\Temp\\notify\\busy\\f1.txt"));
    EXPECT_FALSE(Saw(SHCNE_CREATE, L"\\Temp\\notify\\busy\\f1.txt"));
    ASSERT_EQ(0, RunHostCommand("cd " + ShellQuote(notify) + "/busy && rm f*.txt"));
    EXPECT_TRUE(RemoveDirectoryW(folder)) << GetLastError();
    EXPECT_TRUE(WaitFor(SHCNE_RMDIR, folder)) << g_received.size() << " records; the folder's attributes now "
                                               << GetFileAttributesW(folder) << ", the last record's event "
                                               << (g_received.empty() ? 0 : g_received.back().event);
    RunHostCommand("rm -rf " + ShellQuote(notify) + "/busy " + ShellQuote(notify) + "/busy2");
}

// A window watching a folder that another program renames, and renames on before the window registers its new
// name: the window is told of each rename and of the removal under the last name (the rename on was told to no
// window, and a list showing the folder stayed on a name that was gone).
TEST_F(ChangeNotify, AWatchedFolderIsFollowedThroughItsRenamesUntilRegisteredAgain)
{
    using namespace testing_support;
    const std::string notify = HostDeviceRoot() + "/Temp/notify";
    ASSERT_EQ(0, RunHostCommand("cd " + ShellQuote(notify) + " && rm -rf step1 step2 step3 && mkdir step1"));
    wchar_t folder[] = L"\\Temp\\notify\\step1";
    const SHCHANGENOTIFYENTRY entry = {SHCNE_ALLEVENTS, folder, FALSE};
    ASSERT_TRUE(CeSHChangeNotifyRegister(window_, &entry));
    const std::wstring step[] = {folder, L"\\Temp\\notify\\step2", L"\\Temp\\notify\\step3"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(MoveFileW(step[i].c_str(), step[i + 1].c_str()));
        EXPECT_TRUE(WaitFor(SHCNE_RENAMEFOLDER, step[i], step[i + 1])) << "rename " << i + 1;
    }
    ASSERT_TRUE(RemoveDirectoryW(step[2].c_str()));
    EXPECT_TRUE(WaitFor(SHCNE_RMDIR, step[2])) << "removed under its last name";
}

// A second window asks for a folder watched already, and another program renames a file made in it since the
// watcher's last look: the watcher looks at the folder when it is asked for, so the file is reported made and
// then renamed. Its last look was older than what the second window read, so it reported the new name made and
// never the old one gone.
TEST_F(ChangeNotify, AFolderAskedForAgainIsLookedAtFirst)
{
    wchar_t folder[] = L"\\Temp\\notify\\asked";
    CreateDirectoryW(folder, nullptr);
    const SHCHANGENOTIFYENTRY entry = {SHCNE_ALLEVENTS, folder, FALSE};
    ASSERT_TRUE(CeSHChangeNotifyRegister(window_, &entry));
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ReceiverProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ChangeNotifyReceiver";
    HWND second = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(second != nullptr);
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        Pump(300);
        g_received.clear();
        WriteText(L"\\Temp\\notify\\asked\\made.txt", "m");
        ASSERT_TRUE(CeSHChangeNotifyRegister(second, &entry));
        ASSERT_TRUE(MoveFileW(L"\\Temp\\notify\\asked\\made.txt", L"\\Temp\\notify\\asked\\renamed.txt"));
        EXPECT_TRUE(
            WaitFor(SHCNE_RENAMEITEM, L"\\Temp\\notify\\asked\\made.txt", L"\\Temp\\notify\\asked\\renamed.txt"));
        EXPECT_TRUE(Saw(SHCNE_CREATE, L"\\Temp\\notify\\asked\\made.txt"));
        EXPECT_FALSE(Saw(SHCNE_CREATE, L"\\Temp\\notify\\asked\\renamed.txt"));
        CeSHChangeNotifyDeregister(second);
        DeleteFileW(L"\\Temp\\notify\\asked\\renamed.txt");
    }
    DestroyWindow(second);
    RemoveDirectoryW(folder);
}

// A look reads a watched folder's parent, then the folder. Another program that moves the folder between the
// two reads (away, or back from where it had gone) leaves the look with the folder's files where the folder is
// not: nothing of that is reported. Neither a file removed nor the folder renamed while it is not, and its
// removal afterwards is reported.
TEST_F(ChangeNotify, AWatchedFolderMovedBetweenTheReadsOfALookIsNotMisreported)
{
    const wchar_t* away = L"\\Temp\\notify\\torn2";
    const std::wstring parentKey = L"\\TEMP\\NOTIFY", folderKey = L"\\TEMP\\NOTIFY\\TORN";
    wchar_t folder[] = L"\\Temp\\notify\\torn";
    for (const bool back : {true, false}) {
        SCOPED_TRACE(back ? "moved back between the reads" : "moved away between the reads");
        ASSERT_TRUE(CreateDirectoryW(folder, nullptr));
        const std::wstring file = std::wstring(folder) + L"\\f.txt";
        WriteText(file.c_str(), "f");
        const SHCHANGENOTIFYENTRY entry = {SHCNE_ALLEVENTS, folder, FALSE};
        ASSERT_TRUE(CeSHChangeNotifyRegister(window_, &entry));
        Pump(300);
        g_received.clear();
        // One look ends with the folder moved away; the next finds it so in the parent and moves it back. Or
        // a look finds it in the parent and moves it away.
        HANDLE read = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        int step = 0;
        shell::SetDeviceWatcherReadHook([&](const std::wstring& key) {
            if (step == 0 && key == folderKey) {
                if (back) MoveFileW(folder, away);
                step = 1;
            } else if (step == 1 && key == parentKey) {
                if (back) MoveFileW(away, folder);
                else MoveFileW(folder, away);
                step = 2;
            } else if (step == 2 && key == folderKey) {
                step = 3;
                SetEvent(read);
            }
        });
        const bool looked = WaitForSingleObject(read, 5000) == WAIT_OBJECT_0;
        shell::SetDeviceWatcherReadHook(nullptr);
        CloseHandle(read);
        EXPECT_TRUE(looked);
        if (!back) {
            // The watcher may see it away: it is renamed then, its file kept.
            Pump(300);
            EXPECT_FALSE(Saw(SHCNE_DELETE, file));
            ASSERT_TRUE(MoveFileW(away, folder));
            Pump(300);
            EXPECT_FALSE(Saw(SHCNE_DELETE, file));
        }
        // Removed before the watcher's next look.
        ASSERT_TRUE(DeleteFileW(file.c_str()));
        ASSERT_TRUE(RemoveDirectoryW(folder));
        EXPECT_TRUE(WaitFor(SHCNE_RMDIR, folder));
        EXPECT_FALSE(back && Saw(SHCNE_RENAMEFOLDER, folder)) << "the folder never moved while a look saw it";
        CeSHChangeNotifyDeregister(window_);
    }
}

// Another program renames files one at a time in a folder of 10,000 that a third keeps changing (a file made
// or removed every 20 ms, so no read of it rests), and a second window asks for the folder meanwhile or not:
// each is reported renamed. A file renamed while the folder was read was missing under both names, and reported
// removed and made, by the watcher's looks and by the look a window's asking makes.
TEST_F(ChangeNotify, FilesRenamedInABigFolderThatKeepsChangingAreReportedRenamed)
{
    using namespace testing_support;
    const std::string notify = HostDeviceRoot() + "/Temp/notify";
    ASSERT_EQ(0, RunHostCommand("cd " + ShellQuote(notify) + " && rm -rf huge && mkdir huge && cd huge && "
                                "touch $(seq -f f%g 1 10000) && "
                                "for i in $(seq 1 40); do printf %0${i}d 0 > r$i; done"));
    wchar_t folder[] = L"\\Temp\\notify\\huge";
    const SHCHANGENOTIFYENTRY entry = {SHCNE_ALLEVENTS, folder, FALSE};
    ASSERT_TRUE(CeSHChangeNotifyRegister(window_, &entry));
    HWND second = CreateWindowW(L"ChangeNotifyReceiver", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(second != nullptr);
    std::atomic<bool> stop(false);
    std::thread other([&stop]() {
        for (int i = 0; !stop; ++i) {
            const std::wstring file = L"\\Temp\\notify\\huge\\t" + std::to_wstring(i % 20);
            if (i % 40 < 20)
                CloseHandle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
            else
                DeleteFileW(file.c_str());
            Sleep(20);
        }
    });
    Pump(600);
    for (const bool asking : {false, true}) {
        SCOPED_TRACE(asking ? "a second window asks for the folder meanwhile" : "no window asks");
        int split = 0, missing = 0;
        for (int i = 1; i <= 20; ++i) {
            const int n = asking ? 20 + i : i;
            const std::wstring from = L"\\Temp\\notify\\huge\\r" + std::to_wstring(n);
            const std::wstring to = L"\\Temp\\notify\\huge\\s" + std::to_wstring(n);
            g_received.clear();
            // At different points of a look, and of the look the asking makes.
            std::thread mover([&]() {
                Sleep(asking ? i * 13 % 160 : 0);
                MoveFileW(from.c_str(), to.c_str());
            });
            if (asking) {
                EXPECT_TRUE(CeSHChangeNotifyRegister(second, &entry));
            }
            mover.join();
            const bool renamed = WaitFor(SHCNE_RENAMEITEM, from, to);
            if (!renamed) ++(Saw(SHCNE_DELETE, from) || Saw(SHCNE_CREATE, to) ? split : missing);
            if (asking) CeSHChangeNotifyDeregister(second);
            Pump(17 * i % 250);
        }
        EXPECT_EQ(0, split) << "renames reported removed and made, of 20";
        EXPECT_EQ(0, missing) << "renames not reported, of 20";
    }
    stop = true;
    other.join();
    DestroyWindow(second);
    RunHostCommand("rm -rf " + ShellQuote(notify) + "/huge");
}

// A folder another program renames just before a window asks for it under its new name is reported renamed to
// the window watching its parent; it was reported made, and the old one removed.
TEST_F(ChangeNotify, AFolderRenamedJustBeforeItIsAskedForIsReportedRenamed)
{
    wchar_t parent[] = L"\\Temp\\notify\\par";
    CreateDirectoryW(parent, nullptr);
    const SHCHANGENOTIFYENTRY entry = {SHCNE_ALLEVENTS, parent, FALSE};
    ASSERT_TRUE(CeSHChangeNotifyRegister(window_, &entry));
    HWND second = CreateWindowW(L"ChangeNotifyReceiver", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(second != nullptr);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::wstring old = std::wstring(parent) + L"\\old" + std::to_wstring(round);
        std::wstring renamed = std::wstring(parent) + L"\\new" + std::to_wstring(round);
        ASSERT_TRUE(CreateDirectoryW(old.c_str(), nullptr));
        ASSERT_TRUE(WaitFor(SHCNE_MKDIR, old));
        Pump(300);
        g_received.clear();
        ASSERT_TRUE(MoveFileW(old.c_str(), renamed.c_str()));
        const SHCHANGENOTIFYENTRY asked = {SHCNE_ALLEVENTS, &renamed[0], FALSE};
        ASSERT_TRUE(CeSHChangeNotifyRegister(second, &asked));
        EXPECT_TRUE(WaitFor(SHCNE_RENAMEFOLDER, old, renamed));
        EXPECT_FALSE(Saw(SHCNE_MKDIR, renamed));
        EXPECT_FALSE(Saw(SHCNE_RMDIR, old));
        CeSHChangeNotifyDeregister(second);
        RemoveDirectoryW(renamed.c_str());
    }
    DestroyWindow(second);
    Pump(300);
    RemoveDirectoryW(parent);
}

// Another program changes what a folder holds and renames it within one look, either way round: the folder is
// reported renamed (its write time moved with its contents; it was reported removed and made), watched as a
// folder or as part of a recursive watch, and nothing it holds is reported removed or made.
TEST_F(ChangeNotify, AFolderChangedAndRenamedWithinOneLookIsReportedRenamed)
{
    const std::wstring parent = L"\\Temp\\notify\\fill";
    for (const bool recursive : {false, true}) {
        SCOPED_TRACE(recursive ? "recursive" : "the folder watched");
        const std::wstring names[] = {parent + L"\\box", parent + L"\\box2"};
        CreateDirectoryW(parent.c_str(), nullptr);
        ASSERT_TRUE(CreateDirectoryW(names[0].c_str(), nullptr));
        WriteText((names[0] + L"\\kept.txt").c_str(), "k");
        wchar_t watched[MAX_PATH];
        wcscpy(watched, (recursive ? parent : names[0]).c_str());
        const SHCHANGENOTIFYENTRY entry = {SHCNE_ALLEVENTS, watched, recursive ? TRUE : FALSE};
        ASSERT_TRUE(CeSHChangeNotifyRegister(window_, &entry));
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(round);
            const std::wstring& from = names[round % 2];
            const std::wstring& to = names[1 - round % 2];
            const std::wstring file = L"\\f" + std::to_wstring(round) + L".txt";
            Pump(300);
            g_received.clear();
            // Rounds 0-3 fill the folder first; 4 and 5 rename it first, then fill it.
            if (round < 4) WriteText((from + file).c_str(), "f");
            ASSERT_TRUE(MoveFileW(from.c_str(), to.c_str()));
            if (round >= 4) WriteText((to + file).c_str(), "f");
            EXPECT_TRUE(WaitFor(SHCNE_RENAMEFOLDER, from, to));
            Pump(300);
            for (const Received& r : g_received)
                EXPECT_TRUE(r.event == SHCNE_RENAMEFOLDER || (r.event == SHCNE_CREATE && r.item1 == to + file) ||
                            (r.event == SHCNE_CREATE && r.item1 == from + file))
                    << r.event << " " << testing::PrintToString(r.item1);
            // A window showing the folder follows it, as a list does.
            if (!recursive) {
                wcscpy(watched, to.c_str());
                ASSERT_TRUE(CeSHChangeNotifyRegister(window_, &entry));
            }
        }
        CeSHChangeNotifyDeregister(window_);
        Pump(50);
        testing_support::RunHostCommand("rm -rf " + testing_support::ShellQuote(testing_support::HostDeviceRoot() +
                                                                                "/Temp/notify/fill"));
    }
}

// Another program changes only the case of a folder's and a file's names: each is reported renamed, to the
// window watching the folder and to the one watching its parent (both spellings name one entry, so nothing was
// reported and the panes kept the old spelling).
TEST_F(ChangeNotify, ANameChangedInCaseAloneIsReportedRenamed)
{
    using namespace testing_support;
    const std::string host = HostDeviceRoot() + "/Temp/notify/case";
    ASSERT_EQ(0, RunHostCommand("rm -rf " + ShellQuote(host) + " && mkdir -p " + ShellQuote(host + "/box") +
                                " && echo x > " + ShellQuote(host + "/box/note.txt")));
    wchar_t parent[] = L"\\Temp\\notify\\case", folder[] = L"\\Temp\\notify\\case\\box";
    const SHCHANGENOTIFYENTRY entries[] = {{SHCNE_ALLEVENTS, parent, FALSE}, {SHCNE_ALLEVENTS, folder, FALSE}};
    HWND second = CreateWindowW(L"ChangeNotifyReceiver", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(second != nullptr);
    ASSERT_TRUE(CeSHChangeNotifyRegister(window_, &entries[0]));
    ASSERT_TRUE(CeSHChangeNotifyRegister(second, &entries[1]));
    Pump(300);
    g_received.clear();
    ASSERT_EQ(0, RunHostCommand("cd " + ShellQuote(host) + " && mv box/note.txt box/Note.txt"));
    EXPECT_TRUE(WaitFor(SHCNE_RENAMEITEM, L"\\Temp\\notify\\case\\box\\note.txt",
                        L"\\Temp\\notify\\case\\box\\Note.txt"));
    ASSERT_EQ(0, RunHostCommand("cd " + ShellQuote(host) + " && mv box Box"));
    EXPECT_TRUE(WaitFor(SHCNE_RENAMEFOLDER, L"\\Temp\\notify\\case\\box", L"\\Temp\\notify\\case\\Box"));
    Pump(300);
    int folderRenames = 0;
    for (const Received& r : g_received) {
        folderRenames += r.event == SHCNE_RENAMEFOLDER;
        EXPECT_TRUE(r.event == SHCNE_RENAMEFOLDER || r.event == SHCNE_RENAMEITEM) << r.event << " "
                                                                                  << testing::PrintToString(r.item1);
    }
    EXPECT_EQ(2, folderRenames) << "one record to each window";
    CeSHChangeNotifyDeregister(second);
    DestroyWindow(second);
    RunHostCommand("rm -rf " + ShellQuote(host));
}

// Another program removes a folder and makes another within one look, in ways that give the new one the removed
// one's number on the file system (and its file's, with a copy's times) and a change time after its write time:
// never reported renamed, so no window follows the removed folder into another.
TEST_F(ChangeNotify, AFolderRemovedAndAnotherMadeIsNeverTakenForItRenamed)
{
    using namespace testing_support;
    const std::string host = HostDeviceRoot() + "/Temp/notify/swap";
    const std::wstring parent = L"\\Temp\\notify\\swap\\p";
    // A template folder, and p/old made from it (so with its write time).
    const char* fromTemplate = "mkdir -p tpl/x && echo hi > tpl/x/g.txt && touch -d 2021-03-04 tpl/x && rm -rf p/old && "
                               "cp -a tpl/x p/old";
    // An empty template: no entry of the removed one can tell the two apart.
    const char* fromEmptyTemplate = "mkdir -p tpl/e && touch -d 2021-03-04 tpl/e && rm -rf p/old && cp -a tpl/e p/old";
    const struct {
        const char* before;  // run in the work folder after p/old is made holding f.txt, and keep a copy of it
        const char* change;  // run in the work folder within one look
        bool recursive;
    } cases[] = {
        {"true", "rm -rf p/old && mkdir p/new && sleep 0.02 && chmod 700 p/new", false},
        {"true", "rm -rf p/old && mkdir stage && sleep 0.02 && mv stage p/new", false},
        {"true", "rm -rf p/old && mkdir -p tpl/x && cp -a tpl/x p/new", false},
        {"true", "rm -rf p/old && mkdir p/new && touch -d 2020-01-01 p/new", false},
        {"true", "rm -rf p/old && mkdir p/new && cp -p keep p/new/f.txt", true},
        {"true", "rm -rf p/old && mkdir p/new && echo x > p/new/g.txt && sleep 0.02 && chmod 700 p/new", true},
        // The same write time as the removed one's.
        {fromTemplate, "rm -rf p/old && cp -a tpl/x p/new", false},
        {fromTemplate, "rm -rf p/old && cp -a tpl/x p/new", true},
        {fromTemplate, "tar -C tpl -cf x.tar x && rm -rf p/old && tar -C p -xf x.tar --transform s/^x/new/", false},
        {fromEmptyTemplate, "rm -rf p/old && cp -a tpl/e p/new", false},
        {fromEmptyTemplate, "rm -rf p/old && cp -a tpl/e p/new", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + "; " + c.change);
        ASSERT_EQ(0, RunHostCommand("rm -rf " + ShellQuote(host) + " && mkdir -p " + ShellQuote(host + "/p/old") +
                                    " && cd " + ShellQuote(host) + " && echo hello > p/old/f.txt && cp -p p/old/f.txt keep"
                                    " && " + c.before));
        std::wstring watched = c.recursive ? parent : parent + L"\\old";
        const SHCHANGENOTIFYENTRY entry = {SHCNE_ALLEVENTS, &watched[0], c.recursive ? TRUE : FALSE};
        ASSERT_TRUE(CeSHChangeNotifyRegister(window_, &entry));
        Pump(300);
        g_received.clear();
        std::string numbers;
        ASSERT_EQ(0, RunHostCommand("cd " + ShellQuote(host) + " && stat -c %i p/old && " + c.change +
                                    " && stat -c %i p/new", &numbers));
        EXPECT_TRUE(WaitFor(SHCNE_RMDIR, parent + L"\\old")) << "numbers " << numbers;
        if (c.recursive) {
            EXPECT_TRUE(WaitFor(SHCNE_MKDIR, parent + L"\\new"));
        }
        Pump(300);
        for (const Received& r : g_received) EXPECT_NE(SHCNE_RENAMEFOLDER, r.event) << testing::PrintToString(r.item2);
        CeSHChangeNotifyDeregister(window_);
        Pump(50);
    }
    // The same through this program's calls: the new folder given attributes.
    ASSERT_EQ(0, RunHostCommand("rm -rf " + ShellQuote(host) + " && mkdir -p " + ShellQuote(host + "/p/old")));
    std::wstring watched = parent + L"\\old";
    const SHCHANGENOTIFYENTRY entry = {SHCNE_ALLEVENTS, &watched[0], FALSE};
    ASSERT_TRUE(CeSHChangeNotifyRegister(window_, &entry));
    Pump(300);
    g_received.clear();
    ASSERT_TRUE(RemoveDirectoryW((parent + L"\\old").c_str()));
    ASSERT_TRUE(CreateDirectoryW((parent + L"\\new").c_str(), nullptr));
    Sleep(20);
    ASSERT_TRUE(SetFileAttributesW((parent + L"\\new").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(WaitFor(SHCNE_RMDIR, parent + L"\\old"));
    Pump(300);
    for (const Received& r : g_received) EXPECT_NE(SHCNE_RENAMEFOLDER, r.event) << testing::PrintToString(r.item2);
    SetFileAttributesW((parent + L"\\new").c_str(), FILE_ATTRIBUTE_DIRECTORY);
    CeSHChangeNotifyDeregister(window_);
    Pump(50);
    RunHostCommand("rm -rf " + ShellQuote(host));
}

// Another program changes files within one look. A file removed and another copied in with its size and time
// (and, the file system giving it the removed file's number, that too) is reported removed and created, never
// renamed, so no window follows the removed file into another; a true rename, alone or three at once, is a rename.
TEST_F(ChangeNotify, AFileIsPairedWithItsNewNameOnlyWhenRenamed)
{
    using namespace testing_support;
    const std::string host = HostDeviceRoot() + "/Temp/notify/files";
    const std::wstring folder = L"\\Temp\\notify\\files\\";
    const struct {
        const char* change;  // run in the folder within one look
        std::vector<std::pair<const wchar_t*, const wchar_t*>> renamed;
        std::vector<const wchar_t*> removed, created;
    } cases[] = {
        {"rm x.txt && cp -p ../keep y.txt", {}, {L"x.txt"}, {L"y.txt"}},
        {"cp -p x.txt y.txt && rm x.txt", {}, {L"x.txt"}, {L"y.txt"}},
        {"mv x.txt y.txt && echo more >> y.txt", {}, {L"x.txt"}, {L"y.txt"}},
        {"mv x.txt y.txt", {{L"x.txt", L"y.txt"}}, {}, {}},
        {"mv x.txt y.txt && mv a.txt b.txt && mv c.txt d.txt",
         {{L"x.txt", L"y.txt"}, {L"a.txt", L"b.txt"}, {L"c.txt", L"d.txt"}}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        ASSERT_EQ(0, RunHostCommand("rm -rf " + ShellQuote(host) + " && mkdir -p " + ShellQuote(host + "/f") + " && cd " +
                                    ShellQuote(host + "/f") + " && for n in x a c; do echo same > $n.txt; touch -d "
                                    "2021-03-04 $n.txt; done && cp -p x.txt ../keep"));
        std::wstring watched = folder + L"f";
        const SHCHANGENOTIFYENTRY entry = {SHCNE_ALLEVENTS, &watched[0], FALSE};
        ASSERT_TRUE(CeSHChangeNotifyRegister(window_, &entry));
        Pump(300);
        g_received.clear();
        std::string numbers;
        ASSERT_EQ(0, RunHostCommand("cd " + ShellQuote(host + "/f") + " && stat -c %i x.txt && " + c.change +
                                    " && stat -c %i y.txt", &numbers));
        for (const auto& pair : c.renamed)
            EXPECT_TRUE(WaitFor(SHCNE_RENAMEITEM, watched + L"\\" + pair.first, watched + L"\\" + pair.second))
                << testing::PrintToString(pair.first) << " numbers " << numbers;
        for (const wchar_t* name : c.removed)
            EXPECT_TRUE(WaitFor(SHCNE_DELETE, watched + L"\\" + name)) << testing::PrintToString(name) << " numbers " << numbers;
        for (const wchar_t* name : c.created) EXPECT_TRUE(WaitFor(SHCNE_CREATE, watched + L"\\" + name));
        Pump(300);
        if (c.renamed.empty()) {
            for (const Received& r : g_received) EXPECT_NE(SHCNE_RENAMEITEM, r.event) << testing::PrintToString(r.item2);
        }
        CeSHChangeNotifyDeregister(window_);
        Pump(50);
    }
    RunHostCommand("rm -rf " + ShellQuote(host));
}

// A folder read while another program renames a file in it back and forth can come out with the file under
// neither name (the file system names the entries first and describes each after): such a listing is never
// called settled.
TEST_F(ChangeNotify, AListingOfAFolderChangingWhileItIsReadIsNotSettled)
{
    using namespace testing_support;
    const std::string notify = HostDeviceRoot() + "/Temp/notify";
    ASSERT_EQ(0, RunHostCommand("cd " + ShellQuote(notify) + " && rm -rf spin && mkdir spin && cd spin && "
                                "touch $(seq -f f%g.txt 1 300) a.txt"));
    std::atomic<bool> stop(false);
    std::thread other([&stop]() {
        while (!stop) {
            MoveFileW(L"\\Temp\\notify\\spin\\a.txt", L"\\Temp\\notify\\spin\\b.txt");
            Sleep(2);
            MoveFileW(L"\\Temp\\notify\\spin\\b.txt", L"\\Temp\\notify\\spin\\a.txt");
            Sleep(2);
        }
    });
    const shell::WatchSet set({{L"\\Temp\\notify\\spin", false}});
    int settled = 0, changing = 0, wrongSettled = 0, wrong = 0;
    // Until both kinds were seen: on a loaded machine the reads and the renames may take turns for seconds.
    for (const DWORD end = GetTickCount() + 20000; GetTickCount() < end && !(settled && wrong);) {
        shell::Listing listing;
        std::vector<std::wstring> listed;
        const shell::ListingFit fit = set.ListNotIn(shell::WatchSet(), &listing, &listed);
        const bool once =
            listing.count(L"\\TEMP\\NOTIFY\\SPIN\\A.TXT") + listing.count(L"\\TEMP\\NOTIFY\\SPIN\\B.TXT") == 1;
        if (fit == shell::ListingFit::Settled) {
            ++settled;
            wrongSettled += !once;
        } else {
            ++changing;
            wrong += !once;
        }
    }
    stop = true;
    other.join();
    EXPECT_EQ(0, wrongSettled) << "of " << settled << " listings called settled";
    EXPECT_GT(settled, 0) << "a folder resting while it is read is settled";
    EXPECT_GT(wrong, 0) << "of " << changing << " changing listings: the file was always found once";
    RunHostCommand("rm -rf " + ShellQuote(notify) + "/spin");
}

TEST_F(ChangeNotify, CardAttachAndRemoveAreDriveAndMediaEvents)
{
    ASSERT_TRUE(CeSHChangeNotifyRegister(window_, nullptr));
    ASSERT_TRUE(testing_support::AttachCard(L"Card Two", L"DSK2:", L"card1.img"));
    EXPECT_TRUE(WaitFor(SHCNE_DRIVEADD, L"\\Card Two"));
    EXPECT_TRUE(WaitFor(SHCNE_MEDIAINSERTED, L"\\Card Two"));
    EXPECT_FALSE(Saw(SHCNE_MKDIR, L"\\Card Two"));
    // By the time the window hears of it, the raw device layer knows the new card.
    EXPECT_NE(L"", CeGetRawDeviceImage(L"DSK2:"));
    WriteText(L"\\Card Two\\on the card.txt", "c");
    EXPECT_TRUE(WaitFor(SHCNE_CREATE, L"\\Card Two\\on the card.txt"));

    ASSERT_TRUE(testing_support::DetachCard(L"Card Two"));
    EXPECT_TRUE(WaitFor(SHCNE_DRIVEREMOVED, L"\\Card Two"));
    EXPECT_TRUE(WaitFor(SHCNE_MEDIAREMOVED, L"\\Card Two"));
    EXPECT_FALSE(Saw(SHCNE_RMDIR, L"\\Card Two"));
    EXPECT_EQ(L"", CeGetRawDeviceImage(L"DSK2:"));
    EXPECT_FALSE(testing_support::DetachCard(L"Card Two"));

    // A card that arrives with its files is one drive event, and so is its removal.
    std::wstring staging = testing_support::DeviceDataFolder() + L"\\card-staging";
    ASSERT_TRUE(CreateDirectoryW(staging.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((staging + L"\\Photos").c_str(), nullptr));
    WriteText((staging + L"\\Photos\\one.jpg").c_str(), "jpg");
    g_received.clear();
    ASSERT_TRUE(testing_support::AttachCard(L"Card Three", L"DSK3:", L"card1.img", staging));
    EXPECT_TRUE(WaitFor(SHCNE_MEDIAINSERTED, L"\\Card Three"));
    ASSERT_TRUE(testing_support::DetachCard(L"Card Three"));
    EXPECT_TRUE(WaitFor(SHCNE_MEDIAREMOVED, L"\\Card Three"));
    // Other programs write on the same device meanwhile: only the card's own events count here.
    const std::wstring card = L"\\Card Three";
    for (const Received& r : g_received) {
        bool onCard = r.item1 == card || r.item1.compare(0, card.size() + 1, card + L"\\") == 0;
        if (!onCard) continue;
        EXPECT_TRUE(r.event == SHCNE_DRIVEADD || r.event == SHCNE_MEDIAINSERTED || r.event == SHCNE_DRIVEREMOVED ||
                    r.event == SHCNE_MEDIAREMOVED || r.event == SHCNE_DELETE || r.event == SHCNE_RMDIR)
            << r.event << " " << std::string(r.item1.begin(), r.item1.end());
    }

    // A plain folder at the root stays a folder.
    ASSERT_TRUE(CreateDirectoryW(L"\\Not a card", nullptr));
    EXPECT_TRUE(WaitFor(SHCNE_MKDIR, L"\\Not a card"));
    RemoveDirectoryW(L"\\Not a card");
    EXPECT_TRUE(WaitFor(SHCNE_RMDIR, L"\\Not a card"));
    EXPECT_FALSE(Saw(SHCNE_DRIVEADD, L"\\Not a card"));
}

TEST_F(ChangeNotify, BadInputIsRefusedOrIgnored)
{
    SetLastError(0);
    EXPECT_FALSE(CeSHChangeNotifyRegister(nullptr, nullptr));
    EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
    EXPECT_FALSE(CeSHChangeNotifyRegister(reinterpret_cast<HWND>(0x7777), nullptr));
    EXPECT_FALSE(CeSHChangeNotifyDeregister(window_));
    EXPECT_EQ((DWORD)ERROR_NOT_FOUND, GetLastError());
    CeSHChangeNotifyFree(nullptr);
    FILECHANGENOTIFY stray = {};
    CeSHChangeNotifyFree(&stray);  // not handed out here: left alone
    EXPECT_EQ(0, CeSHChangeNotifyOutstanding());

    // A window destroyed while registered loses its records instead of leaking them.
    HWND gone = CreateWindowW(L"ChangeNotifyReceiver", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(CeSHChangeNotifyRegister(gone, nullptr));
    ASSERT_TRUE(CeSHChangeNotifyRegister(window_, nullptr));
    DestroyWindow(gone);
    WriteText(L"\\Temp\\notify\\orphan.txt", "o");
    EXPECT_TRUE(WaitFor(SHCNE_CREATE, L"\\Temp\\notify\\orphan.txt"));  // the change went out to both
    EXPECT_EQ(0, CeSHChangeNotifyOutstanding());
    EXPECT_TRUE(CeSHChangeNotifyDeregister(gone));
    DeleteFileW(L"\\Temp\\notify\\orphan.txt");
}

} // namespace
