// System services: special folders, sizes, version, sounds, resource strings, wait cursor, message pump.
#include "explorer/core/CfgAccess.h"
#include "explorer/core/MessagePump.h"
#include "explorer/core/RegistryHelpers.h"
#include "explorer/core/ResourceString.h"
#include "explorer/core/SysInfo.h"
#include "explorer/core/WaitCursor.h"
#include "explorer/resources/ExplorerIds.h"
#include "platform/device/DeviceConfig.h"
#include "platform/wince/DevicePower.h"
#include "platform/wince/DeviceRegistry.h"

#include "platform/testing/Printers.h"
#include "platform/testing/ReadOnlyRegistryKey.h"

#include <gtest/gtest.h>
#include <vector>

// Checks the system helpers against a configured test device: folder paths, storage sizes, device
// name, version, sounds, resource strings, wait cursors and message pumps. Much of what is tested
// is state shared by the whole process or device, such as registry values, cursor depths and the
// message queue. The tests therefore reset it before measuring, compare with a value read at the
// start, or put it back afterwards.
TEST(SysInfo, SpecialFolders)
{
    struct Case {
        int kind;
        const wchar_t* path;
    } cases[] = {
        {1, L"\\Windows"},
        {2, L"\\My Documents"},
        {3, L"\\Program Files"},
        {4, L"\\Windows\\Start Menu"},
        {5, L"\\Windows\\Start Menu\\Programs"},
        {6, L"\\Windows\\StartUp"},
        {7, L""},
        {0, L""},
    };
    for (const Case& c : cases) {
        // The old text shows that the unknown kinds 7 and 0 clear the output instead of leaving it
        // alone.
        CString path = L"junk";
        CSysInfo::GetSpecialFolder(path, c.kind);
        EXPECT_EQ(CString(c.path), path) << c.kind;
    }
}

TEST(SysInfo, KeepAwakeResetsAtMostOncePerInterval)
{
    // The counter is compared with its value at the start, so resets counted earlier do not
    // matter.
    DWORD before = CeGetIdleTimerResetCount();
    CSysInfo::KeepDeviceAwake();
    EXPECT_EQ(before + 1, CeGetIdleTimerResetCount());
    for (int i = 0; i < 20; ++i) CSysInfo::KeepDeviceAwake();
    EXPECT_EQ(before + 1, CeGetIdleTimerResetCount()) << "calls within 10,000 ms do nothing";
}

TEST(SysInfo, SizesAndRomFilesCache)
{
    EXPECT_GT(CSysInfo::GetStoreSize(), 0u);
    ULONGLONG cards = CSysInfo::GetStorageCardsSize();
    EXPECT_GT(cards, 15ull << 20) << "the test device's card is a 16 MB FAT image";
    EXPECT_LE(cards, 16ull << 20) << "its size comes from the image, not from the host disk";

    // The device image's ROM table names the files in ROM; their sizes are the expected total.
    LONGLONG romBytes = 0;
    // A listed file whose attributes cannot be read adds nothing to the expected total.
    for (const device::RomFileConfig& rom : device::GetDeviceConfig().romFiles) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (GetFileAttributesExW(rom.path.c_str(), GetFileExInfoStandard, &data)) romBytes += data.nFileSizeLow;
    }
    // Both copies of the size have to go, the stored one with the key and the remembered one with
    // the reset, or GetRomFilesSize could answer without adding up the files.
    CeRegDeleteKey(HKEY_LOCAL_MACHINE, L"Software\\Kessrow");
    CSysInfo::ResetRomFilesSizeCache();
    EXPECT_EQ(romBytes, CSysInfo::GetRomFilesSize()) << "the files of the ROM table";
    DWORD type = 0;
    std::vector<BYTE> stored;
    ASSERT_TRUE(ReadRegValue(GetAppKeyPath(), L"ROMFileSize", HKEY_LOCAL_MACHINE, type, stored));
    ASSERT_EQ((DWORD)REG_QWORD, type) << "computed once and stored 64 bits wide";
    // Must hold before the cast below, which reads eight bytes from the buffer.
    ASSERT_EQ(8u, stored.size());
    EXPECT_EQ(romBytes, *reinterpret_cast<const LONGLONG*>(stored.data()));

    struct Case {
        const char* what;
        DWORD type;
        // Wide enough for both registry types; the write passes only the first size bytes, which
        // on a little-endian machine are the low four for a DWORD. 0x80000000 must come back as
        // 2,147,483,648, where a signed reading would give a negative size.
        ULONGLONG value;
        DWORD size;
        LONGLONG expected;
    } cases[] = {
        {"an older DWORD", REG_DWORD, 123456, 4, 123456},
        {"an older DWORD of 2 GB and more is unsigned", REG_DWORD, 0x80000000u, 4, 0x80000000LL},
        {"a QWORD of 3 GB", REG_QWORD, 3ull << 30, 8, 3LL << 30},
        {"a QWORD beyond 4 GB", REG_QWORD, 5ull << 30, 8, 5LL << 30},
    };
    for (const Case& c : cases) {
        WriteRegValue(GetAppKeyPath(), L"ROMFileSize", HKEY_LOCAL_MACHINE, c.type, &c.value, c.size);
        // Without the reset the size remembered from the row before would be returned instead of
        // the value just written.
        CSysInfo::ResetRomFilesSizeCache();
        EXPECT_EQ(c.expected, CSysInfo::GetRomFilesSize()) << c.what << ", taken without walking";
    }
    CSysInfo::ResetRomFilesSizeCache();
    // The last row left 5 GB in the registry, so 5,368,709,120 bytes must be in the sum; cut to 32
    // bits it would add only 1,073,741,824.
    EXPECT_EQ((LONGLONG)(CSysInfo::GetStorageCardsSize() + CSysInfo::GetStoreSize() + (5ull << 30)),
              CSysInfo::GetTotalStorageSize()) << "the total counts a ROM beyond 4 GB in full";
    // Removes the invented size, so that a later reader does not take it for the real one.
    CeRegDeleteKey(HKEY_LOCAL_MACHINE, L"Software\\Kessrow");
}

TEST(SysInfo, ARefusedDeviceNameWriteIsReported)
{
    CString before;
    ASSERT_TRUE(ReadRegString(before, L"Ident", L"Name", HKEY_LOCAL_MACHINE));
    {
        // The key is read-only just for this block; the write after it needs the lock released.
        testing_support::ReadOnlyRegistryKey locked(HKEY_LOCAL_MACHINE, L"Ident");
        ASSERT_TRUE(locked.Locked());
        // Cleared first, so the code checked below must come from the refused write and not from
        // an earlier call.
        SetLastError(0);
        EXPECT_FALSE(CSysInfo::SetDeviceName(L"Refused"));
        EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError()) << "the registry's reason";
    }
    CString after;
    ReadRegString(after, L"Ident", L"Name", HKEY_LOCAL_MACHINE);
    EXPECT_EQ(before, after);
    // Writing the old name also leaves the device as the test found it.
    EXPECT_TRUE(CSysInfo::SetDeviceName(before)) << "written again once allowed";
}

TEST(SysInfo, VersionPlatformAndSounds)
{
    DWORD major = 0, minor = 0, build = 0;
    // Starts non-empty to prove that the call itself clears the service pack text.
    CString sp = L"x";
    CSysInfo::GetOSVersion(major, minor, build, sp);
    EXPECT_EQ(5u, major);
    EXPECT_EQ(1u, minor);
    EXPECT_TRUE(sp.IsEmpty());
    EXPECT_EQ(CString(L"PocketPC"), CSysInfo::GetPlatformType());

    GetGlobalSettings().m_bEnableSounds = 0;
    CSysInfo::InitSoundNames();
    EXPECT_EQ(0u, CSysInfo::GetDefaultSoundsEnabled());
    const wchar_t* names[] = {L"Notice.wav", L"Notice.wav", L"Notice.wav", L"Warn.wav",
                              L"Error.wav",  L"Launch.wav", L"Notice.wav"};
    // The loop relies on kSoundNameCount not exceeding the seven names listed here.
    for (int i = 0; i < kSoundNameCount; ++i) EXPECT_EQ(CString(names[i]), CSysInfo::GetDefaultSoundName(i));
    // One past the last name gives empty text.
    EXPECT_TRUE(CSysInfo::GetDefaultSoundName(7).IsEmpty());
}

TEST(ResourceString, FormatsAndMissingIdGivesEmpty)
{
    CString text = L"junk";
    // No string has the id 1, and the old text must not survive that.
    FormatResourceString(text, 1);
    EXPECT_TRUE(text.IsEmpty());
    FormatResourceString(text, IDS_VERSION_WARNING_TEXT, L"A", L"B", L"C", L"D", L"E");
    EXPECT_EQ(CString(L"Warning, you are using a version of A that has been designed for another OS version (B). "
                      L"Please visit C and download the 'D' build of E."),
              text);
    FormatResourceString(text, IDS_PROFILE_DEFAULT);
    EXPECT_EQ(CString(L"Default"), text);
}

TEST(WaitCursor, NestedPushesRestoreOnTheLastPopAndTheCopiesCountApart)
{
    // Both depths outlive a single test, so they are brought to zero before being counted.
    GetWaitCursor().Reset();
    GetPaneWaitCursor().Reset();
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(arrow);
    PushWaitCursor();
    PushWaitCursor();
    // Pushed while the wait cursor is already showing, so that is the cursor this copy saves and
    // later restores, not the arrow.
    PushPaneWaitCursor();
    EXPECT_EQ(2, GetWaitCursor().GetDepth());
    EXPECT_EQ(1, GetPaneWaitCursor().GetDepth());
    // Takes the depth from 2 to 1 only; the cursor stays until the count reaches zero.
    PopWaitCursor();
    EXPECT_EQ(1, GetWaitCursor().GetDepth());
    EXPECT_EQ(LoadCursorW(nullptr, IDC_WAIT), GetCursor());
    PopWaitCursor();
    EXPECT_EQ(0, GetWaitCursor().GetDepth());
    EXPECT_EQ(arrow, GetCursor()) << "the last pop restores the cursor of the first push";
    PopPaneWaitCursor();
    EXPECT_EQ(LoadCursorW(nullptr, IDC_WAIT), GetCursor()) << "each copy restores what it saw itself";
    PopWaitCursor();
    EXPECT_EQ(0, GetWaitCursor().GetDepth()) << "an unmatched pop does not go negative";
}

// A small window of its own class, for messages posted to it.
static HWND TestWindow(const wchar_t* className, WNDCLASSW wc)
{
    // The class description came by value, so these changes do not reach the caller's copy.
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    return CreateWindowW(className, L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

TEST(MessagePump, DispatchesWaitingMessagesAndPassesQuitOn)
{
    // Static because the window procedure is a lambda without captures, which alone converts to a
    // plain function pointer.
    static int received = 0;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_APP) ++received;
        return DefWindowProcW(h, m, w, l);
    };
    HWND window = TestWindow(L"PumpTest", wc);
    ASSERT_TRUE(window);
    PostMessageW(window, WM_APP, 0, 0);
    PostMessageW(window, WM_APP, 0, 0);
    EXPECT_TRUE(PumpWaitingMessages(window));
    EXPECT_EQ(2, received);

    PostQuitMessage(3);
    // FALSE tells the caller to leave its own loop; the quit message goes back in the queue for
    // the loops further out, with its exit code 3 intact.
    EXPECT_FALSE(PumpWaitingMessages(nullptr));
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit message is posted again";
    EXPECT_EQ(3u, msg.wParam);
    DestroyWindow(window);
}

// A window that posts itself a message for each one it gets stands for another program's steady stream of
// changes: the pump serves the two waiting when it was called and returns, the stream going on behind; a key
// waiting stops it and stays queued.
TEST(MessagePump, ButInputServesWhatWaitsNowNotAStreamThatFollows)
{
    static int received = 0;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        // The cap ends the stream, so a pump that ran until the queue was empty would fail the
        // count below instead of hanging the test.
        if (m == WM_APP && ++received < 10000) PostMessageW(h, WM_APP, 0, 0);
        return DefWindowProcW(h, m, w, l);
    };
    HWND window = TestWindow(L"PumpStreamTest", wc);
    ASSERT_TRUE(window);
    PostMessageW(window, WM_APP, 0, 0);
    PostMessageW(window, WM_APP, 0, 0);
    // Serving the two posted messages queues two more, which are left waiting for the second half
    // of the test.
    EXPECT_TRUE(PumpWaitingMessagesButInput());
    EXPECT_EQ(2, received) << "the stream held the pump";

    // Lands behind those two, so the next pump must serve them, count 2 again and stop at the key.
    PostMessageW(window, WM_KEYDOWN, 'A', 0);
    received = 0;
    EXPECT_TRUE(PumpWaitingMessagesButInput());
    MSG msg;
    // The handle -1 limits the search to messages posted to the thread itself, so the key and the
    // stream, which belong to the window, are not found here.
    EXPECT_FALSE(PeekMessageW(&msg, (HWND)-1, 0, 0, PM_NOREMOVE)) << "nothing of the pump's own is left";
    // The two of the stream that were waiting came before the key; it stays for the window.
    EXPECT_EQ(2, received);
    ASSERT_TRUE(PeekMessageW(&msg, window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) << "the key stays queued";
    DestroyWindow(window);
    // Empties the thread's queue so that later tests do not meet leftovers.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}
