// The real setup program driven page by page on the test desktop: the uninstall entry it writes, the
// wizard's pages (captured as screenshots), the hand-off recorded by the application manager stand-in, its
// failures, and "-u".
#include "Message.h"
#include "SetupTestSupport.h"
#include "Uninstall.h"
#include "resources/SetupIds.h"

#include "platform/testing/GuiDriver.h"
#include "platform/testing/ScreenCapture.h"

#include <gtest/gtest.h>
#include <vector>

using namespace setup_test;
using testing_support::ScreenshotPath;
using testing_support::WaitForWindow;

namespace {

const wchar_t kWizardTitle[] = L"Daystrip Installation";
const wchar_t kMessageTitle[] = L"Zantrel Daystrip Setup";
const wchar_t kAppPaths[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAppMgr.exe";
const std::wstring kSetup = std::wstring(kInstallFolder) + L"\\setup.exe";
const std::wstring kManagerLog = L"C:\\Program Files\\Device Sync\\CEAppMgr.log";

std::wstring Text(UINT id)
{
    return LoadSetupString(GetModuleHandleW(nullptr), id, 1000);
}

std::wstring WindowText(HWND window)
{
    wchar_t text[2048] = {};
    SendMessageW(window, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text));
    return text;
}

// Returns once the program takes messages again: after the handler that closed a message box has run on,
// or when it opens the next box.
void Sync(HWND window)
{
    DWORD_PTR ignored;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
}

// A button's click, handled before this returns: only for buttons that open no message box.
void Click(HWND dialog, int id)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// A click whose handling opens a message box: posted, so the test can answer the box.
void ClickIntoMessage(HWND dialog, int id)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void Shoot(HWND window, const wchar_t* name)
{
    Sleep(300);
    EXPECT_TRUE(testing_support::CaptureWindowToPng(window, ScreenshotPath(name))) << Utf8(name);
}

// A message box of the setup program: waits for it, keeps its text, answers it with OK.
std::wstring AnswerMessage(const wchar_t* screenshot = nullptr)
{
    HWND box = WaitForWindow(L"#32770", kMessageTitle, 15000);
    if (!box) return L"<no message>";
    std::wstring text = WindowText(GetDlgItem(box, 0xFFFF));
    if (screenshot) Shoot(box, screenshot);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 100 && IsWindow(box); ++i) Sleep(50);
    return text;
}

// What a page shows: which controls are visible, and the Next button's caption.
struct PageLook {
    bool back, cancel, mainText, description, choiceText, boxes;
    std::wstring next;
    bool operator==(const PageLook& o) const
    {
        return back == o.back && cancel == o.cancel && mainText == o.mainText && description == o.description &&
               choiceText == o.choiceText && boxes == o.boxes && next == o.next;
    }
};

std::ostream& operator<<(std::ostream& out, const PageLook& p)
{
    return out << "back " << p.back << " cancel " << p.cancel << " main " << p.mainText << " description "
               << p.description << " choice " << p.choiceText << " boxes " << p.boxes << " next '" << Utf8(p.next)
               << "'";
}

PageLook Look(HWND dialog)
{
    auto shown = [&](int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; };
    bool boxes = true;
    for (int i = 0; i < 3; ++i)
        boxes = boxes && shown(IDC_PRODUCT_FIRST + i) && IsWindowEnabled(GetDlgItem(dialog, IDC_PRODUCT_FIRST + i));
    return {shown(IDC_BACK), shown(IDCANCEL), shown(IDC_MAIN_TEXT), shown(IDC_DESCRIPTION), shown(IDC_CHOICE_TEXT),
            boxes, WindowText(GetDlgItem(dialog, IDC_NEXT))};
}

const PageLook kWelcome{false, true, true, false, false, false, L"&Next >"};
const PageLook kProduct{true, true, false, true, false, false, L"&Next >"};
const PageLook kChoice{true, true, false, false, true, true, L"&Next >"};
const PageLook kFinish{false, false, true, false, false, false, L"Finish"};

// One run of the setup program.
class SetupRun {
public:
    // Starts the program with the arguments in the folder; tempFolder, when given, is its TMP and TEMP.
    SetupRun(const std::wstring& exe, const std::wstring& arguments, const std::wstring& currentFolder,
             const std::wstring& tempFolder = L"")
    {
        std::wstring command = L"\"" + exe + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
        std::vector<wchar_t> line(command.begin(), command.end());
        line.push_back(L'\0');
        std::vector<wchar_t> environment = Environment(tempFolder);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        m_started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                                   environment.data(), currentFolder.c_str(), &startup, &m_process) != FALSE;
    }
    ~SetupRun()
    {
        if (!m_started) return;
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(m_process.hProcess, 99);
        WaitForSingleObject(m_process.hProcess, 5000);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    bool Started() const { return m_started; }
    // The wizard once it is shown, which is after its set-up.
    HWND Wizard() const
    {
        // A minute: at the start of a full run beside a second one, Wine starts a dozen programs at once.
        HWND wizard = WaitForWindow(L"#32770", kWizardTitle, 60000);
        for (int i = 0; wizard && i < 400 && !IsWindowVisible(wizard); ++i) Sleep(25);
        if (wizard) Sync(wizard);
        return wizard;
    }
    // What the program is doing, for a failure's message: running, with the windows it shows, or how it ended.
    std::string State() const
    {
        if (!m_started) return "not started";
        DWORD code = 0;
        GetExitCodeProcess(m_process.hProcess, &code);
        if (code != STILL_ACTIVE) return "exited with code " + std::to_string(code);
        std::pair<DWORD, std::string> seen(m_process.dwProcessId, "running; its windows:");
        EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
                auto* seen = reinterpret_cast<std::pair<DWORD, std::string>*>(param);
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                if (process != seen->first) return TRUE;
                wchar_t kind[64] = L"";
                GetClassNameW(window, kind, 64);
                // A message box says what it says in its static text.
                const HWND says = GetDlgItem(window, 0xFFFF);
                seen->second += " [" + Utf8(kind) + " \"" + Utf8(WindowText(window)) + "\"" +
                                (says ? " \"" + Utf8(WindowText(says)) + "\"" : "") +
                                (IsWindowVisible(window) ? " shown" : "") + "]";
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&seen));
        return seen.second;
    }
    // The exit code, or -1 while it still runs after timeoutMs.
    long Exit(DWORD timeoutMs) const
    {
        if (WaitForSingleObject(m_process.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(m_process.hProcess, &code);
        return static_cast<long>(code);
    }

private:
    static std::vector<wchar_t> Environment(const std::wstring& tempFolder)
    {
        std::vector<wchar_t> block;
        wchar_t* strings = GetEnvironmentStringsW();
        for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
            std::wstring text = entry;
            bool isTemp = _wcsnicmp(entry, L"TMP=", 4) == 0 || _wcsnicmp(entry, L"TEMP=", 5) == 0;
            if (!tempFolder.empty() && isTemp) continue;
            block.insert(block.end(), text.begin(), text.end());
            block.push_back(L'\0');
        }
        FreeEnvironmentStringsW(strings);
        for (const wchar_t* name : {L"TMP=", L"TEMP="}) {
            if (tempFolder.empty()) break;
            std::wstring text = name + tempFolder;
            block.insert(block.end(), text.begin(), text.end());
            block.push_back(L'\0');
        }
        block.push_back(L'\0');
        return block;
    }

    PROCESS_INFORMATION m_process{};
    bool m_started = false;
};

HWND WalkToChoicePage(HWND wizard)
{
    for (int i = 0; i < 4; ++i) Click(wizard, IDC_NEXT);
    return wizard;
}

void Tick(HWND wizard, int product, bool on)
{
    SendDlgItemMessageW(wizard, IDC_PRODUCT_FIRST + product, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::wstring Quoted(const std::wstring& folder, const wchar_t* file)
{
    return L" \"" + folder + L"\\" + file + L"\"";
}

// After Next on the choice page: the previous-versions message, then the hand-off that the stand-in recorded
// in logPath, beginning with command, then the finish page, which Finish ends.
void ExpectHandOffAndFinish(const SetupRun& run, HWND wizard, const std::wstring& logPath,
                            const std::wstring& command)
{
    EXPECT_EQ(AnswerMessage(), Text(IDS_UNINSTALL_PREVIOUS));
    std::string log = WaitForLog(logPath, 20000);
    EXPECT_EQ(log.rfind("command " + Utf8(command) + "\r\n", 0), 0u) << log;
    Sync(wizard);
    EXPECT_EQ(Look(wizard), kFinish);
    Click(wizard, IDC_NEXT);
    EXPECT_EQ(run.Exit(10000), 0);
}

class SetupWizardTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteFileW(kManagerLog.c_str()); }
};

TEST_F(SetupWizardTest, EveryPageForwardAndBackThenCancelHandsOffNothing)
{
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kUninstallKey);
    // Started from another folder: the entry and the files still name the program's own folder.
    SetupRun run(kSetup, L"", L"C:\\windows");
    ASSERT_TRUE(run.Started());
    HWND wizard = run.Wizard();
    ASSERT_TRUE(wizard) << run.State();

    EXPECT_EQ(Look(wizard), kWelcome);
    EXPECT_EQ(WindowText(GetDlgItem(wizard, IDC_MAIN_TEXT)), Text(IDS_WELCOME));
    Shoot(wizard, L"setup-welcome");

    Click(wizard, IDC_NEXT);
    EXPECT_EQ(Look(wizard), kProduct);
    Click(wizard, IDC_BACK);
    EXPECT_EQ(Look(wizard), kWelcome) << "Back from the first product page";
    EXPECT_EQ(WindowText(GetDlgItem(wizard, IDC_MAIN_TEXT)), Text(IDS_WELCOME));

    const wchar_t* shots[] = {L"setup-ferrovane", L"setup-abacor", L"setup-cardwright"};
    for (int i = 0; i < 3; ++i) {
        Click(wizard, IDC_NEXT);
        EXPECT_EQ(Look(wizard), kProduct) << i;
        EXPECT_EQ(WindowText(GetDlgItem(wizard, IDC_DESCRIPTION)), Text(IDS_DESCRIPTION_FIRST + i));
        Shoot(wizard, shots[i]);
    }
    Click(wizard, IDC_NEXT);
    EXPECT_EQ(Look(wizard), kChoice);
    EXPECT_EQ(WindowText(GetDlgItem(wizard, IDC_CHOICE_TEXT)), Text(IDS_CHOICE));
    for (int i = 0; i < 3; ++i) Tick(wizard, i, true);
    Shoot(wizard, L"setup-choice");
    Click(wizard, IDC_BACK);
    EXPECT_EQ(Look(wizard), kProduct);
    EXPECT_EQ(WindowText(GetDlgItem(wizard, IDC_DESCRIPTION)), Text(IDS_DESCRIPTION_FIRST + 2));
    Click(wizard, IDC_NEXT);
    EXPECT_EQ(Look(wizard), kChoice);

    Click(wizard, IDCANCEL);
    EXPECT_EQ(run.Exit(10000), 0);
    Sleep(1000);
    EXPECT_FALSE(FileExists(kManagerLog)) << "Cancel handed files to the application manager";

    // The entry is written at every start, also when the user cancels.
    const struct {
        const wchar_t* name;
        std::wstring expected;
    } values[] = {
        {L"InstallDir", kInstallFolder},
        {L"DisplayIcon", kSetup},
        {L"UninstallString", L"\"" + kSetup + L"\" -u"},
        {L"DisplayName", L"Daystrip (Pocket PC) from Zantrel"},
        {L"Publisher", L"Zantrel"},
    };
    for (const auto& v : values)
        EXPECT_EQ(ReadRegString(HKEY_LOCAL_MACHINE, kUninstallKey, v.name), v.expected) << Utf8(v.name);
    EXPECT_EQ(CountValues(HKEY_LOCAL_MACHINE, kUninstallKey), 9u);
}

TEST_F(SetupWizardTest, CalculatorTickedShowsTheMessageThenHandsOffThenFinishes)
{
    SetupRun run(kSetup, L"", kInstallFolder);
    HWND wizard = run.Wizard();
    ASSERT_TRUE(wizard) << run.State();
    for (int i = 0; i < 3; ++i) Click(wizard, IDC_NEXT);
    Tick(wizard, 1, true);
    // Next twice in quick succession: the second is taken before the choice page had a chance to paint.
    ClickIntoMessage(wizard, IDC_NEXT);
    ClickIntoMessage(wizard, IDC_NEXT);

    HWND box = WaitForWindow(L"#32770", kMessageTitle, 15000);
    ASSERT_TRUE(box);
    EXPECT_FALSE(FileExists(kManagerLog)) << "handed off before the message";
    // The choice page behind the box is painted whole.
    RECT unpainted = {};
    EXPECT_FALSE(GetUpdateRect(wizard, &unpainted, FALSE))
        << "unpainted " << unpainted.left << "," << unpainted.top << "-" << unpainted.right << "," << unpainted.bottom;
    Shoot(nullptr, L"setup-previous-versions-over-choice");
    EXPECT_EQ(AnswerMessage(L"setup-previous-versions"), Text(IDS_UNINSTALL_PREVIOUS));

    std::string log = WaitForLog(kManagerLog, 20000);
    std::wstring command = L"\"" + std::wstring(kRegisteredManager) + L"\"" + Quoted(kInstallFolder, L"calc.ini") +
                           Quoted(kInstallFolder, L"cal.ini");
    EXPECT_EQ(log, "command " + Utf8(command) + "\r\nfound " + Utf8(std::wstring(kInstallFolder) + L"\\calc.ini") +
                       "\r\nfound " + Utf8(std::wstring(kInstallFolder) + L"\\cal.ini") + "\r\n");

    Sync(wizard);
    EXPECT_EQ(Look(wizard), kFinish);
    EXPECT_EQ(WindowText(GetDlgItem(wizard, IDC_MAIN_TEXT)), Text(IDS_COMPLETE));
    Shoot(wizard, L"setup-finish");

    // Esc, the close box and Cancel's command are ignored on the finish page.
    HWND next = GetDlgItem(wizard, IDC_NEXT);
    PostMessageW(next, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageW(next, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    PostMessageW(wizard, WM_SYSCOMMAND, SC_CLOSE, 0);
    PostMessageW(wizard, WM_CLOSE, 0, 0);
    Sync(wizard);
    Sleep(500);
    EXPECT_TRUE(IsWindow(wizard));
    EXPECT_EQ(run.Exit(0), -1) << "the finish page ended without Finish";
    EXPECT_EQ(Look(wizard), kFinish);

    Click(wizard, IDC_NEXT);
    EXPECT_EQ(run.Exit(10000), 0);
}

// The wizard is closed (WM_CLOSE) while its message before the hand-off is open: the message closes with it,
// the program ends, and nothing is handed to the application manager (the message stayed until answered, and
// the hand-off went ahead after it).
TEST_F(SetupWizardTest, ClosedWhileItsMessageIsOpenHandsOffNothing)
{
    SetupRun run(kSetup, L"", kInstallFolder);
    HWND wizard = run.Wizard();
    ASSERT_TRUE(wizard) << run.State();
    for (int i = 0; i < 3; ++i) Click(wizard, IDC_NEXT);
    Tick(wizard, 1, true);
    ClickIntoMessage(wizard, IDC_NEXT);
    ClickIntoMessage(wizard, IDC_NEXT);
    ASSERT_TRUE(WaitForWindow(L"#32770", kMessageTitle, 15000));
    PostMessageW(wizard, WM_CLOSE, 0, 0);
    EXPECT_EQ(run.Exit(10000), 0);
    Sleep(1000);
    EXPECT_FALSE(FileExists(kManagerLog)) << "handed off after the close";
}

// Removes the registered application manager for a test and puts it back after.
class WithoutAppPaths {
public:
    WithoutAppPaths() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, kAppPaths); }
    ~WithoutAppPaths()
    {
        HKEY key;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kAppPaths, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
            ERROR_SUCCESS) {
            RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(kRegisteredManager),
                           static_cast<DWORD>((wcslen(kRegisteredManager) + 1) * sizeof(wchar_t)));
            RegCloseKey(key);
        }
    }
};

TEST_F(SetupWizardTest, WithoutAppPathsTheDefaultManagerAndWithoutThatTheFailureAlone)
{
    WithoutAppPaths unregistered;
    const std::wstring defaultFolder = L"C:\\Program Files\\Microsoft ActiveSync";
    MakeFolders(defaultFolder);
    ASSERT_TRUE(CopyFileW(kRegisteredManager, (defaultFolder + L"\\CEAPPMGR.EXE").c_str(), FALSE));
    DeleteFileW((defaultFolder + L"\\CEAppMgr.log").c_str());
    {
        SetupRun run(kSetup, L"", kInstallFolder);
        HWND wizard = run.Wizard();
        ASSERT_TRUE(wizard) << run.State();
        ClickIntoMessage(WalkToChoicePage(wizard), IDC_NEXT);
        ExpectHandOffAndFinish(run, wizard, defaultFolder + L"\\CEAppMgr.log",
                               L"\"" + defaultFolder + L"\\CEAPPMGR.EXE\"" + Quoted(kInstallFolder, L"cal.ini"));
    }

    DeleteTree(defaultFolder);
    SetupRun run(kSetup, L"", kInstallFolder);
    HWND wizard = run.Wizard();
    ASSERT_TRUE(wizard) << run.State();
    WalkToChoicePage(wizard);
    ClickIntoMessage(wizard, IDC_NEXT);
    EXPECT_EQ(AnswerMessage(), Text(IDS_UNINSTALL_PREVIOUS));
    EXPECT_EQ(AnswerMessage(L"setup-install-failed"), Text(IDS_INSTALL_FAILED));
    Sync(wizard);
    EXPECT_EQ(Look(wizard), kChoice) << "the finish page's success text shown beside the failure";
    Click(wizard, IDCANCEL);
    EXPECT_EQ(run.Exit(10000), 0);
}

TEST_F(SetupWizardTest, MissingInstallationFileOfTheProgramsFolderStartsNothing)
{
    // A copy of the program in a folder of its own, started from the full installation folder: the files
    // are looked for beside the program, not in the current folder.
    ScratchFolder copy(L"setup copy with spaces");
    ASSERT_TRUE(CopyFileW(kSetup.c_str(), (copy / L"setup.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW((std::wstring(kInstallFolder) + L"\\cal.ini").c_str(), (copy / L"cal.ini").c_str(), FALSE));
    SetupRun run(copy / L"setup.exe", L"", kInstallFolder);
    HWND wizard = run.Wizard();
    ASSERT_TRUE(wizard) << run.State();
    WalkToChoicePage(wizard);
    Tick(wizard, 1, true);
    ClickIntoMessage(wizard, IDC_NEXT);
    AnswerMessage();
    EXPECT_EQ(AnswerMessage(L"setup-missing-file"), FillPlaceholders(Text(IDS_INI_MISSING), {L"calc.ini", copy.Path()}));
    Sync(wizard);
    EXPECT_EQ(Look(wizard), kChoice);
    Sleep(1000);
    EXPECT_FALSE(FileExists(kManagerLog)) << "started half-way";

    // Without the product whose file is missing, the hand-off goes through.
    Tick(wizard, 1, false);
    ClickIntoMessage(wizard, IDC_NEXT);
    ExpectHandOffAndFinish(run, wizard, kManagerLog,
                           L"\"" + std::wstring(kRegisteredManager) + L"\"" + Quoted(copy.Path(), L"cal.ini"));
}

TEST_F(SetupWizardTest, UninstallArgumentStartsTheUninstallerFromTheTemporaryFolder)
{
    ASSERT_EQ(CUninstall().RegisterUninstallEntry(HKEY_LOCAL_MACHINE, kSetup), ERROR_SUCCESS);
    ScratchFolder temp(L"temp for u");
    {
        SetupRun run(kSetup, L"-u", L"C:\\windows", temp.Path());
        EXPECT_EQ(run.Exit(20000), 0);
        std::string log = WaitForLog(temp / L"ZtPCUninst.log", 20000);
        EXPECT_NE(log.find("module " + Utf8(temp / L"ZtPCUninst.exe") + "\r\n"), std::string::npos) << log;
        EXPECT_FALSE(FindWindowW(L"#32770", kWizardTitle)) << "-u ran the wizard";
    }
    // An unwritable temporary folder: the copy fails, that is said, and the earlier copy is not started.
    DeleteFileW((temp / L"ZtPCUninst.log").c_str());
    SetupRun run(kSetup, L"-u", L"C:\\windows", temp / L"absent folder");
    std::wstring text = AnswerMessage(L"setup-uninstaller-not-copied");
    EXPECT_EQ(text, FillPlaceholders(Text(IDS_UNINSTALLER_NOT_COPIED),
                                     {std::wstring(kInstallFolder) + L"\\ZtPCUninst.exe",
                                      temp / L"absent folder\\", SystemErrorText(ERROR_PATH_NOT_FOUND)}));
    EXPECT_EQ(run.Exit(10000), 0);
    Sleep(1000);
    EXPECT_FALSE(FileExists(temp / L"ZtPCUninst.log"));
}

TEST_F(SetupWizardTest, RefusedUninstallEntryIsReportedAndTheWizardGoesOn)
{
    // Wine grants every write; a lasting key under a volatile parent is what it refuses.
    const wchar_t parent[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, parent);
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, parent, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    {
        SetupRun run(kSetup, L"", kInstallFolder);
        EXPECT_EQ(AnswerMessage(L"setup-entry-refused"),
                  FillPlaceholders(Text(IDS_ENTRY_NOT_WRITTEN), {SystemErrorText(ERROR_CHILD_MUST_BE_VOLATILE)}));
        HWND wizard = run.Wizard();
        ASSERT_TRUE(wizard) << run.State();
        EXPECT_EQ(Look(wizard), kWelcome);
        Click(wizard, IDCANCEL);
        EXPECT_EQ(run.Exit(10000), 0);
    }
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, parent);
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, parent, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(SetupWizardTest, AnyOtherArgumentInstalls)
{
    for (const wchar_t* arguments : {L"-u2", L"/u", L"-U", L"-u -u"}) {
        SetupRun run(kSetup, arguments, kInstallFolder);
        HWND wizard = run.Wizard();
        EXPECT_TRUE(wizard) << Utf8(arguments) << ": " << run.State();
        if (wizard) Click(wizard, IDCANCEL);
        EXPECT_EQ(run.Exit(10000), 0) << Utf8(arguments);
    }
}

} // namespace
