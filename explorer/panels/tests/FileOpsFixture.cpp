/*
 * Gives the file-operation tests a clean work folder, canned answers for message boxes, and ways
 * to create, inspect and lock files. Boxes go through a presenter that takes answers from a
 * file-wide queue and records what was shown, which the tests query afterwards. Paths are device
 * paths; the helpers that work from outside turn them into host paths and run shell commands.
 * FileOpsTest resets the shared state before each test, so a test scripts its own answers after
 * SetUp.
 */
#include "FileOpsFixture.h"

#include "explorer/core/RememberedMessage.h"
#include "explorer/core/Settings.h"
#include "explorer/resources/DialogIds.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceFileData.h"
#include "platform/wince/DeviceFind.h"

#include <algorithm>

namespace fileops_test {
namespace {

std::vector<int> g_answers;
int g_fallback = IDYES;
std::vector<ShownBox> g_boxes;

// Records the box before choosing an answer, so boxes answered by the fallback are listed too.
// With answers {IDNO} and fallback IDYES, the first box gets No and every later one Yes.
int Present(const MessageBoxRequest& request, BOOL& remember)
{
    remember = FALSE;
    g_boxes.push_back({request.type, (const wchar_t*)request.text, (const wchar_t*)request.title,
                       (const wchar_t*)request.subtitle});
    if (g_answers.empty()) return g_fallback;
    int answer = g_answers.front();
    g_answers.erase(g_answers.begin());
    return answer;
}

std::string Utf8(const std::wstring& text)
{
    // The first call only measures. The length is passed explicitly, so no terminator is counted
    // and the string gets exactly n bytes.
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string bytes(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), &bytes[0], n, nullptr, nullptr);
    return bytes;
}

BOOL CALLBACK FindProgress(HWND window, LPARAM found)
{
    // A progress window is recognised by its Cancel button, not by class or title; hidden ones are
    // passed over.
    if (IsWindowVisible(window) && GetDlgItem(window, IDC_PRG_CANCEL)) {
        *reinterpret_cast<HWND*>(found) = window;
        // Returning FALSE ends the enumeration, so the first match is kept.
        return FALSE;
    }
    return TRUE;
}

} // namespace

void ScriptBoxes(std::vector<int> answers, int fallback)
{
    g_answers = std::move(answers);
    g_fallback = fallback;
    // Boxes recorded under the previous script are dropped, so later checks see only what follows
    // this call.
    g_boxes.clear();
    SetMessageBoxPresenter(Present);
}

const std::vector<ShownBox>& Boxes()
{
    return g_boxes;
}

bool BoxSaid(const std::wstring& part)
{
    for (const ShownBox& box : g_boxes)
        if (box.text.find(part) != std::wstring::npos) return true;
    return false;
}

// Repeatable bytes from a linear congruential generator: the same seed gives the same data, and a
// shorter pattern is the start of a longer one. Unsigned overflow wraps and is part of the
// sequence. Bits 16 to 23 are used because the low bits of such a generator repeat quickly.
std::string Pattern(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = (char)(x >> 16);
    }
    return bytes;
}

void PutFile(const std::wstring& path, const std::string& bytes)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << path.c_str();
    DWORD put = 0;
    // An empty string skips the write, leaving the zero-length file that CREATE_ALWAYS made.
    ASSERT_TRUE(bytes.empty() || WriteFile(h, bytes.data(), (DWORD)bytes.size(), &put, nullptr));
    CloseHandle(h);
}

std::string FileBytes(const std::wstring& path, bool* exists)
{
    return testing_support::ReadFileBytes(path, exists);
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string HostPath(const std::wstring& devicePath)
{
    // A missing leading backslash is added, so "Temp\a" and "\Temp\a" both end in "/Temp/a" below
    // the device root.
    std::string path = testing_support::HostDeviceRoot() + Utf8(devicePath.substr(0, 1) == L"\\" ? devicePath : L"\\" + devicePath);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

int Host(const std::string& command, std::string* output)
{
    std::string unixCommand = command;
    return testing_support::RunHostCommand(unixCommand, output);
}

void RemoveTree(const std::wstring& devicePath)
{
    std::string path = HostPath(devicePath);
    std::replace(path.begin(), path.end(), '\\', '/');
    // Quoting keeps paths with spaces in one piece, and -f makes a missing path no error, so this
    // can run before anything was created.
    testing_support::RunHostCommand("rm -rf " + testing_support::ShellQuote(path));
}

std::vector<std::wstring> Listing(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE search = CeFindFirstFile((folder + L"\\*").c_str(), &data);
    // A folder that can't be searched gives an empty list, just as one without entries does.
    if (search == INVALID_HANDLE_VALUE) return names;
    do names.push_back(data.cFileName);
    while (CeFindNextFile(search, &data));
    CeFindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

bool NoTemporaryFiles(const std::wstring& folder)
{
    for (std::wstring name : Listing(folder)) {
        CharUpperBuffW(&name[0], (DWORD)name.size());
        // Compared in upper case, so any spelling matches. The length check wants at least one
        // character between prefix and extension: "fv1.tmp" counts, "fv.tmp" doesn't.
        if (name.rfind(L"FV", 0) == 0 && name.size() > 6 && name.compare(name.size() - 4, 4, L".TMP") == 0) return false;
    }
    return true;
}

HeldFile::HeldFile(const std::wstring& path)
    : m_release(CreateEventW(nullptr, TRUE, FALSE, L"FileOpsHolderRelease"))
{
    // The event is named and manual-reset, so if it already existed it may still be set, and the
    // holder would then let go at once.
    ResetEvent(m_release);
    std::wstring exe = testing_support::BuildFolder() + L"\\explorer\\panels\\tests\\fileops_holder.exe";
    std::wstring command = L"\"" + exe + L"\" \"" + path + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    // On failure m_process stays zeroed, which the destructor checks, and Held() stays false.
    if (!CreateProcessW(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &m_process))
        return;
    // The marker appears only after the holder has opened the file, so seeing it proves the lock.
    // Waits about ten seconds at most.
    for (int i = 0; i < 1000 && !m_held; ++i) {
        m_held = Exists(path + L".held");
        if (!m_held) Sleep(10);
    }
}

HeldFile::~HeldFile()
{
    SetEvent(m_release);
    if (m_process.hProcess) {
        // Waits for the holder to exit, so that the file is closed and the marker deleted before
        // the test goes on.
        WaitForSingleObject(m_process.hProcess, 10000);
        CloseHandle(m_process.hProcess);
        CloseHandle(m_process.hThread);
    }
    CloseHandle(m_release);
}

bool PressCancel()
{
    HWND found = nullptr;
    // Only windows of the calling thread are searched, so this must run on the thread that shows
    // the progress window.
    EnumThreadWindows(GetCurrentThreadId(), FindProgress, reinterpret_cast<LPARAM>(&found));
    if (!found) return false;
    // Posted, not sent: the click takes effect when that thread next handles its messages.
    PostMessageW(found, WM_COMMAND, MAKEWPARAM(IDC_PRG_CANCEL, BN_CLICKED), 0);
    return true;
}

void FileOpsTest::SetUp()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    m_work = L"\\Temp\\fo-" + std::wstring(name.begin(), name.end());
    // Parameterized tests have slashes in their names, which can't stand in a folder name.
    for (wchar_t& c : m_work)
        if (c == L'/') c = L'-';
    // Clears what an interrupted run left behind, since the folder name is the same each time.
    RemoveTree(m_work);
    RemoveTree(L"\\Temp\\fo-bin");
    CreateDirectoryW(m_work.c_str(), nullptr);
    ProfileSettings& profile = GetProfileSettings();
    profile.m_strRecycleBinPath = L"\\Temp\\fo-bin";
    profile.m_bShredZeroFillOnly = 1;
    profile.m_dwShredPasses = 1;
    profile.m_bShredFileNames = 0;
    CreateDirectoryW(L"\\Temp\\fo-bin", nullptr);
    ScriptBoxes({});
    CeClearFileFaults();
}

void FileOpsTest::TearDown()
{
    // Faults and the presenter outlive the test object, so they are reset here. The bin folder
    // stays until the next SetUp removes it.
    CeClearFileFaults();
    SetMessageBoxPresenter(nullptr);
    RemoveTree(m_work);
}

std::wstring FileOpsTest::Work(const std::wstring& name) const
{
    // Without a name this is the work folder itself, with no trailing backslash.
    return name.empty() ? m_work : m_work + L"\\" + name;
}

} // namespace fileops_test
