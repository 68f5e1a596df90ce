// Copy and move: a tree to the card and back compared with diff and fsck.fat, cancel, injected failures and
// a full card leaving the source whole and no partial target, conflicts, refusals and copy names.
#include "CardReadBack.h"
#include "FileOpsFixture.h"

#include "explorer/core/ProgressDialog.h"
#include "explorer/core/RememberedMessage.h"
#include "explorer/panels/FileOpProgress.h"
#include "explorer/resources/DialogIds.h"
#include "explorer/resources/FileOpsIds.h"
#include "platform/testing/HostCommand.h"
#include "platform/wince/DeviceFileData.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceFind.h"
#include "platform/wince/DeviceIo.h"

#include <algorithm>
#include <commctrl.h>
#include <map>
#include <memory>

using namespace fileops_test;
using testing_support::ShellQuote;

namespace {

CArrayClip Selection(std::initializer_list<std::pair<int, std::wstring>> entries)
{
    CArrayClip items;
    for (const auto& entry : entries) items.Add(ClipItem{entry.first, entry.second.c_str()});
    return items;
}

class CopyMove : public FileOpsTest {};

TEST_F(CopyMove, ThreeHundredFilesToTheCardAndBack)
{
    const std::wstring tree = L"\\My Documents\\fo tree", onCard = L"\\Storage Card\\fo tree",
                       back = Work(L"back");
    RemoveTree(tree);
    RemoveTree(onCard);
    // 3 folders, each with 4 sub-folders of 25 files: 300 files in 3 levels, sizes up to 40 KB.
    ASSERT_EQ(0, Host("cd " + ShellQuote(HostPath(L"\\My Documents")) +
                      " && for a in 1 2 3; do for b in 1 2 3 4; do d=\"fo tree/Level $a/Sub folder $b\"; mkdir -p \"$d\";"
                      " for c in $(seq 1 25); do head -c $(( (a * 7919 + b * 104729 + c * 1299709) % 40000 ))"
                      " /dev/urandom > \"$d/file $c of $b.dat\"; done; done; done"));
    EXPECT_EQ(0u, GetFSGUI()->CopySelectionResult(Selection({{eClipFolder, tree}}), L"\\Storage Card", FALSE));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(0, Host("diff -r " + ShellQuote(HostPath(tree)) + " " + ShellQuote(HostPath(onCard))));

    // The card image holds the same tree and passes the checker.
    HANDLE raw = CeCreateFile(L"DSK1:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, raw);
    CeCloseHandle(raw);
    std::string image = testing_support::HostDeviceHome() + "/card1.img", output;
    EXPECT_EQ(0, Host("fsck.fat -n " + ShellQuote(image), &output)) << output;
    EXPECT_EQ(0, Host("rm -rf /tmp/fo-card-out && mkdir /tmp/fo-card-out && MTOOLS_SKIP_CHECK=1 mcopy -s -n -Q -i " +
                          ShellQuote(image) + " '::/fo tree' /tmp/fo-card-out/ && diff -r " + ShellQuote(HostPath(tree)) +
                          " '/tmp/fo-card-out/fo tree' && rm -rf /tmp/fo-card-out",
                      &output))
        << output;

    CreateDirectoryW(back.c_str(), nullptr);
    GetFSGUI()->CopySelectionResult(Selection({{eClipFolder, onCard}}), back.c_str(), FALSE);
    EXPECT_EQ(0, Host("diff -r " + ShellQuote(HostPath(tree)) + " " + ShellQuote(HostPath(back + L"\\fo tree"))));
    RemoveTree(onCard);
    RemoveTree(tree);
}

TEST_F(CopyMove, CancelInALargeFileKeepsItsSourceAndLeavesNoPartialTarget)
{
    const std::wstring dest = Work(L"dest");
    CreateDirectoryW(dest.c_str(), nullptr);
    std::string small = Pattern(3000, 1), big = Pattern(24 * 1024 * 1024, 2);
    PutFile(Work(L"small.txt"), small);
    PutFile(Work(L"big.bin"), big);
    // Cancel is pressed once the small file and 2 MB of the large one are written.
    bool pressed = false;
    CeRunAfterWrites(small.size() + 2 * 1024 * 1024, [&] { pressed = PressCancel(); });
    GetFSGUI()->CopySelectionResult(Selection({{eClipFile, Work(L"small.txt")}, {eClipFile, Work(L"big.bin")}}),
                                    dest.c_str(), TRUE);
    CeClearFileFaults();
    EXPECT_TRUE(pressed);
    // The finished file moved; the cancelled one stayed whole and left nothing behind.
    EXPECT_FALSE(Exists(Work(L"small.txt")));
    EXPECT_EQ(small, FileBytes(dest + L"\\small.txt"));
    EXPECT_EQ(big, FileBytes(Work(L"big.bin")));
    EXPECT_EQ((std::vector<std::wstring>{L"small.txt"}), Listing(dest));
}

// What the progress window shows as it closes: its lines and bars are drawn at most every 100 ms while
// files go by, yet the end of the job is drawn before the window goes.
struct ClosingProgress {
    std::wstring totalStatus, file;
    int totalBar = -1, itemBar = -1;
};
ClosingProgress g_closing;

LRESULT CALLBACK NoteClosingProgress(int code, WPARAM wParam, LPARAM lParam)
{
    HWND window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_DESTROYWND && GetDlgItem(window, IDC_PRG_CANCEL) && GetDlgItem(window, IDC_PRG_ITEM_BAR)) {
        wchar_t text[256] = {};
        GetDlgItemTextW(window, IDC_PRG_TOTAL_STATUS, text, 256);
        g_closing.totalStatus = text;
        GetDlgItemTextW(window, IDC_DPRG_FILE, text, 256);
        g_closing.file = text;
        g_closing.totalBar = (int)SendDlgItemMessageW(window, IDC_PRG_BAR, PBM_GETPOS, 0, 0);
        g_closing.itemBar = (int)SendDlgItemMessageW(window, IDC_PRG_ITEM_BAR, PBM_GETPOS, 0, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Cancel is heeded before the next file too, so empty files (no chunk to look at it) stop a move as well.
TEST_F(CopyMove, CancelStopsAMoveBeforeItsNextEmptyFile)
{
    const std::wstring dest = Work(L"dest");
    CreateDirectoryW(dest.c_str(), nullptr);
    PutFile(Work(L"first.txt"), "1");
    std::vector<std::pair<int, std::wstring>> items = {{eClipFile, Work(L"first.txt")}};
    for (const wchar_t* name : {L"e1.txt", L"e2.txt", L"e3.txt"}) {
        PutFile(Work(name), "");
        items.push_back({eClipFile, Work(name)});
    }
    CArrayClip selection;
    for (const auto& item : items) selection.Add(ClipItem{item.first, item.second.c_str()});
    bool pressed = false;
    CeRunAfterWrites(0, [&] { pressed = PressCancel(); });
    GetFSGUI()->CopySelectionResult(selection, dest.c_str(), TRUE);
    CeClearFileFaults();
    EXPECT_TRUE(pressed);
    EXPECT_EQ((std::vector<std::wstring>{L"first.txt"}), Listing(dest));
    for (const wchar_t* name : {L"e1.txt", L"e2.txt", L"e3.txt"}) EXPECT_TRUE(Exists(Work(name)));
    EXPECT_TRUE(NoTemporaryFiles(dest));
}

TEST_F(CopyMove, TheProgressWindowShowsTheFinalCountsAsItCloses)
{
    const std::wstring dest = Work(L"dest");
    CreateDirectoryW(dest.c_str(), nullptr);
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) PutFile(Work(name), "small");
    g_closing = ClosingProgress();
    HHOOK hook = SetWindowsHookExW(WH_CBT, NoteClosingProgress, nullptr, GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    GetFSGUI()->CopySelectionResult(
        Selection({{eClipFile, Work(L"a.txt")}, {eClipFile, Work(L"b.txt")}, {eClipFile, Work(L"c.txt")}}), dest.c_str(),
        FALSE);
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(L"Copied 3 files from 3 total.", g_closing.totalStatus);
    EXPECT_EQ(L"c.txt, 3 of 3", g_closing.file);
    EXPECT_EQ(100, g_closing.totalBar);
    EXPECT_EQ(100, g_closing.itemBar);
    EXPECT_EQ((std::vector<std::wstring>{L"a.txt", L"b.txt", L"c.txt"}), Listing(dest));
}

int g_windowsOpened = 0;

LRESULT CALLBACK CountWindowsOpened(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && !(reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs->style & WS_CHILD))
        ++g_windowsOpened;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Opening, painting and closing a progress window costs more than copying a file that takes a moment: a
// one-file copy opens its window only once the transfer has lasted 300 ms, and Cancel works from then on.
TEST_F(CopyMove, AOneFileCopyOpensItsWindowOnlyWhenItLasts)
{
    const std::wstring dest = Work(L"dest");
    CreateDirectoryW(dest.c_str(), nullptr);
    std::string bytes = Pattern(3 * 1024 * 1024, 5);
    PutFile(Work(L"quick.bin"), bytes);
    g_windowsOpened = 0;
    HHOOK hook = SetWindowsHookExW(WH_CBT, CountWindowsOpened, nullptr, GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    EXPECT_EQ(0u, GetFSGUI()->CopyOneFile(Work(L"quick.bin").c_str(), dest.c_str(), FALSE));
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(0, g_windowsOpened) << "a copy shorter than 300 ms opens no window";
    EXPECT_EQ(bytes, FileBytes(dest + L"\\quick.bin"));

    CDlg_Progress window;
    window.SetFile(L"slow.bin");
    PrepareFileProgress(window, IDS_PRG_TO, kFileOpIcon, kFileOpIconHiRes, L"Copy", L"Copying the file...");
    COneBarProgress progress(window, 1000, IDS_FO_COPIED_BYTES, TRUE);
    EXPECT_TRUE(progress.OnChunk(100));
    EXPECT_EQ(nullptr, window.m_hWnd) << "not yet";
    Sleep(COneBarProgress::kOpenAfter + 20);
    EXPECT_TRUE(progress.OnChunk(100));
    ASSERT_NE(nullptr, window.m_hWnd);
    EXPECT_TRUE(IsWindowVisible(window.m_hWnd));
    wchar_t text[256] = {};
    GetDlgItemTextW(window.m_hWnd, IDC_PRG_FILE, text, 256);
    EXPECT_STREQ(L"slow.bin", text);
    GetDlgItemTextW(window.m_hWnd, IDC_PRG_STATUS, text, 256);
    EXPECT_STREQ(L"Copied 200 of 1000 bytes...", text);
    PostMessageW(window.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_PRG_CANCEL, BN_CLICKED), 0);
    Sleep(COneBarProgress::kOpenAfter);
    progress.OnChunk(100);
    EXPECT_FALSE(progress.OnChunk(100)) << "Cancel stops the transfer";
}

TEST_F(CopyMove, FailuresKeepTheSourceAndNameTheFile)
{
    struct Case {
        const char* what;
        std::wstring destination;
        size_t size;
        void (*arm)();
    };
    // The card spelled by its short name is the card all the same.
    wchar_t shortCard[MAX_PATH] = L"";
    GetShortPathNameW(L"\\Storage Card", shortCard, MAX_PATH);
    ASSERT_NE(nullptr, wcschr(shortCard, L'~'));
    const Case cases[] = {
        {"write fault", Work(L"dest"), 1000000, [] { CeFailWritesAfter(300000, ERROR_WRITE_FAULT); }},
        {"read error", Work(L"dest"), 1000000, [] { CeFailReadsAfter(500000, ERROR_READ_FAULT); }},
        {"full card", L"\\Storage Card", 20 * 1024 * 1024, [] {}},
        {"full card by its short name", shortCard, 20 * 1024 * 1024, [] {}},
    };
    CreateDirectoryW(Work(L"dest").c_str(), nullptr);
    for (const Case& c : cases) {
        for (BOOL move : {FALSE, TRUE}) {
            std::string bytes = Pattern(c.size, 3);
            PutFile(Work(L"precious.dat"), bytes);
            ScriptBoxes({});
            c.arm();
            UINT result = GetFSGUI()->CopyOneFile(Work(L"precious.dat").c_str(), c.destination.c_str(), move);
            CeClearFileFaults();
            EXPECT_EQ((UINT)eFileOpTransferFailed, result) << c.what;
            EXPECT_EQ(bytes, FileBytes(Work(L"precious.dat"))) << c.what << " move " << move;
            EXPECT_FALSE(Exists(c.destination + L"\\precious.dat")) << c.what;
            EXPECT_TRUE(NoTemporaryFiles(c.destination)) << c.what;
            EXPECT_TRUE(BoxSaid(Work(L"precious.dat"))) << c.what;
        }
    }
    // The card image is sound after the refused write.
    HANDLE raw = CeCreateFile(L"DSK1:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    CeCloseHandle(raw);
    EXPECT_EQ(0, Host("fsck.fat -n " + ShellQuote(testing_support::HostDeviceHome() + "/card1.img")));
}

// A target another program makes while the data is copied is not replaced unasked: the question comes
// when the data is complete, and No keeps that file and the source.
TEST_F(CopyMove, ATargetMadeDuringTheCopyIsAskedAbout)
{
    struct Case {
        const char* what;
        int answer;
        UINT result;
        bool replaced;
    } cases[] = {{"kept", IDNO, eFileOpReplaceDeclined, false}, {"replaced", IDYES, eFileOpDone, true}};
    const std::wstring dest = Work(L"dest");
    CreateDirectoryW(dest.c_str(), nullptr);
    std::string big = Pattern(4 * 1024 * 1024, 4);
    PutFile(Work(L"big.bin"), big);
    for (const Case& c : cases) {
        DeleteFileW((dest + L"\\big.bin").c_str());
        ScriptBoxes({c.answer});
        // Another program makes the target once the first megabyte is written.
        bool made = false;
        CeRunAfterWrites(1024 * 1024, [&] {
            PutFile(dest + L"\\BIG.bin", "other");
            made = true;
        });
        UINT result = GetFSGUI()->CopyOneFile(Work(L"big.bin").c_str(), dest.c_str(), TRUE);
        CeClearFileFaults();
        ASSERT_TRUE(made) << c.what;
        EXPECT_EQ(c.result, result) << c.what;
        EXPECT_EQ(1u, Boxes().size()) << c.what;
        EXPECT_EQ(c.replaced ? big : "other", FileBytes(dest + L"\\big.bin")) << c.what;
        EXPECT_EQ(c.replaced, !Exists(Work(L"big.bin"))) << c.what;
        EXPECT_TRUE(NoTemporaryFiles(dest)) << c.what;
    }
}

TEST_F(CopyMove, YesToAllAndNoToAll)
{
    struct Case {
        const char* what;
        std::vector<int> answers;
        size_t prompts;
        bool replaced;
    } cases[] = {{"yes to all", {IDYES, IDYESTOALL}, 2, true}, {"no to all", {IDYES, IDNOTOALL}, 2, false}};
    for (const Case& c : cases) {
        RemoveTree(Work(L"src"));
        RemoveTree(Work(L"dest"));
        CreateDirectoryW(Work(L"src").c_str(), nullptr);
        CreateDirectoryW(Work(L"dest").c_str(), nullptr);
        CreateDirectoryW(Work(L"dest\\src").c_str(), nullptr);
        for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) {
            PutFile(Work(L"src\\") + name, "new");
            PutFile(Work(L"dest\\src\\") + name, "old");
        }
        ScriptBoxes(c.answers, IDCANCEL);
        GetFSGUI()->CopySelectionResult(Selection({{eClipFolder, Work(L"src")}}), Work(L"dest").c_str(), FALSE);
        EXPECT_EQ(c.prompts, Boxes().size()) << c.what;
        for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"})
            EXPECT_EQ(c.replaced ? "new" : "old", FileBytes(Work(L"dest\\src\\") + name)) << c.what;
    }
}

TEST_F(CopyMove, AFolderIsNotCopiedIntoItself)
{
    CreateDirectoryW(Work(L"src").c_str(), nullptr);
    CreateDirectoryW(Work(L"src\\sub").c_str(), nullptr);
    CreateDirectoryW(Work(L"src\\sub\\deeper").c_str(), nullptr);
    PutFile(Work(L"src\\a.txt"), "a");
    wchar_t shortWork[MAX_PATH] = L"";
    GetShortPathNameW(Work().c_str(), shortWork, MAX_PATH);
    for (const std::wstring& into : {Work(L"src"), Work(L"src\\sub"), Work(L"src\\sub\\deeper"), Work(L"SRC\\SUB"),
                                     Work(L".\\src\\sub"), Work(L"sub\\..\\src"), std::wstring(shortWork) + L"\\src\\sub"}) {
        ScriptBoxes({}, IDCANCEL);
        for (BOOL move : {FALSE, TRUE}) {
            GetFSGUI()->CopySelectionResult(Selection({{eClipFolder, Work(L"src")}}), into.c_str(), move);
            EXPECT_TRUE(BoxSaid(L"The destination folder is the same as the source folder"))
                << std::string(into.begin(), into.end());
        }
    }
    EXPECT_EQ((std::vector<std::wstring>{L"a.txt", L"sub"}), Listing(Work(L"src")));
    EXPECT_EQ((std::vector<std::wstring>{L"deeper"}), Listing(Work(L"src\\sub")));
}

// A move into the folder the items are in moves and deletes nothing, however either path is spelled: "."
// and ".." steps, a trailing backslash, a short name.
TEST_F(CopyMove, AMoveIntoItsOwnFolderSpelledOtherwiseKeepsEveryItem)
{
    CreateDirectoryW(Work(L"long folder name").c_str(), nullptr);
    wchar_t shortName[MAX_PATH] = L"";
    GetShortPathNameW(Work(L"long folder name").c_str(), shortName, MAX_PATH);
    const std::wstring home = Work(L"long folder name");
    struct Case {
        std::wstring source, destination;
    } cases[] = {
        {home, home + L"\\."},           {home, home + L"\\.\\"},     {home, Work(L"long folder name\\..\\long folder name")},
        {home + L"\\.", home},           {home, Work(L"LONG FOLDER NAME\\")}, {home, shortName},
    };
    for (const Case& c : cases) {
        const std::string what(c.source.begin(), c.source.end()), to(c.destination.begin(), c.destination.end());
        RemoveTree(home + L"\\src");
        CreateDirectoryW((home + L"\\src").c_str(), nullptr);
        PutFile(home + L"\\src\\s.txt", "sigma");
        PutFile(home + L"\\a.txt", "alpha");
        PutFile(home + L"\\b.txt", "beta");
        ScriptBoxes({}, IDYES);
        EXPECT_EQ(0u, GetFSGUI()->CopyOneFile((c.source + L"\\a.txt").c_str(), c.destination.c_str(), TRUE)) << what;
        GetFSGUI()->CopySelectionResult(Selection({{eClipFile, c.source + L"\\a.txt"}, {eClipFile, c.source + L"\\b.txt"},
                                                   {eClipFolder, c.source + L"\\src"}}),
                                        c.destination.c_str(), TRUE);
        EXPECT_TRUE(Boxes().empty()) << what << " to " << to;
        EXPECT_EQ("alpha", FileBytes(home + L"\\a.txt")) << what << " to " << to;
        EXPECT_EQ("beta", FileBytes(home + L"\\b.txt")) << what << " to " << to;
        EXPECT_EQ("sigma", FileBytes(home + L"\\src\\s.txt")) << what << " to " << to;
        EXPECT_EQ((std::vector<std::wstring>{L"a.txt", L"b.txt", L"src"}), Listing(home)) << what << " to " << to;
    }
}

// The file system folds the case of every letter, not only of ASCII ones: a move into the items' own folder
// spelled in another case moves and deletes nothing (one file, a selection with Yes to all, a sub-folder
// into its own parent), and a folder is not copied or moved into its own sub-folder so spelled.
TEST_F(CopyMove, FoldersSpelledInAnotherCaseOfAnyLetterAreTheSameFolder)
{
    const struct {
        std::wstring folder, otherCase;
    } cases[] = {
        {Work(L"M\u00fcll"), Work(L"M\u00dcLL")},
        {Work(L"\u00e4rger"), Work(L"\u00c4RGER")},
    };
    for (const auto& c : cases) {
        const std::string what(c.otherCase.begin(), c.otherCase.end());
        RemoveTree(c.folder);
        ASSERT_TRUE(CreateDirectoryW(c.folder.c_str(), nullptr)) << what;
        CreateDirectoryW((c.folder + L"\\F").c_str(), nullptr);
        PutFile(c.folder + L"\\a.txt", "alpha");
        PutFile(c.folder + L"\\b.txt", "beta");
        PutFile(c.folder + L"\\F\\x.txt", "x");
        ASSERT_EQ("alpha", FileBytes(c.otherCase + L"\\a.txt")) << what << ": the device folds the case";
        // Wine runs under a UTF-8 locale: the host holds the name as spelled, not a stand-in.
        EXPECT_EQ(0, Host("test -f " + ShellQuote(HostPath(c.folder + L"\\a.txt")))) << what;
        ScriptBoxes({}, IDYESTOALL);
        EXPECT_EQ((UINT)eFileOpDone,
                  GetFSGUI()->CopyOneFile((c.folder + L"\\a.txt").c_str(), c.otherCase.c_str(), TRUE))
            << what;
        GetFSGUI()->CopySelectionResult(
            Selection({{eClipFile, c.folder + L"\\a.txt"}, {eClipFile, c.folder + L"\\b.txt"}}), c.otherCase.c_str(),
            TRUE);
        GetFSGUI()->CopySelectionResult(Selection({{eClipFolder, c.folder + L"\\F"}}), c.otherCase.c_str(), TRUE);
        EXPECT_TRUE(Boxes().empty()) << what;
        EXPECT_EQ("alpha", FileBytes(c.folder + L"\\a.txt")) << what;
        EXPECT_EQ("beta", FileBytes(c.folder + L"\\b.txt")) << what;
        EXPECT_EQ("x", FileBytes(c.folder + L"\\F\\x.txt")) << what;

        for (BOOL move : {FALSE, TRUE}) {
            ScriptBoxes({}, IDCANCEL);
            GetFSGUI()->CopySelectionResult(Selection({{eClipFolder, c.folder}}), (c.otherCase + L"\\F").c_str(), move);
            EXPECT_TRUE(BoxSaid(L"The destination folder is the same as the source folder"))
                << what << " move " << move;
        }
        EXPECT_EQ((std::vector<std::wstring>{L"F", L"a.txt", L"b.txt"}), Listing(c.folder)) << what;
        EXPECT_EQ((std::vector<std::wstring>{L"x.txt"}), Listing(c.folder + L"\\F")) << what;
    }
}

// A file that cannot go (read-only on a move: its source cannot be deleted; held open by another program)
// does not stop the folder's walk: the files after it go, the end of the operation names it, and on a move
// it keeps its source and so does its folder.
TEST_F(CopyMove, AFileThatCannotGoIsNamedAndTheRestGoes)
{
    const std::vector<std::wstring> names = {L"a.txt", L"b.txt", L"c.txt", L"d.txt",
                                             L"e.txt", L"f.txt", L"g.txt", L"h.txt"};
    const std::wstring src = Work(L"S"), dest = Work(L"dest");
    const struct {
        const char* what;
        BOOL move, readOnly;
    } cases[] = {
        {"read-only, moved", TRUE, TRUE},
        {"held, copied", FALSE, FALSE},
        {"held, moved", TRUE, FALSE},
    };
    for (const auto& c : cases) {
        RemoveTree(src);
        RemoveTree(dest);
        CreateDirectoryW(src.c_str(), nullptr);
        CreateDirectoryW(dest.c_str(), nullptr);
        for (const std::wstring& name : names) PutFile(src + L"\\" + name, std::string(name.begin(), name.end()));
        if (c.readOnly) {
            ASSERT_TRUE(CeSetFileAttributes((src + L"\\d.txt").c_str(), FILE_ATTRIBUTE_READONLY));
        }
        std::unique_ptr<HeldFile> held;
        if (!c.readOnly) {
            held = std::make_unique<HeldFile>(src + L"\\d.txt");
            ASSERT_TRUE(held->Held()) << c.what;
        }
        ScriptBoxes({});
        GetFSGUI()->CopySelectionResult(Selection({{eClipFolder, src}}), dest.c_str(), c.move);
        held.reset();
        // Told once: in the closing list, not in a box of its own as well.
        ASSERT_EQ(1u, Boxes().size()) << c.what;
        const ShownBox& last = Boxes().back();
        EXPECT_NE(std::wstring::npos, last.text.find(L"1 items were not copied or moved")) << c.what;
        EXPECT_NE(std::wstring::npos, last.text.find(src + L"\\d.txt")) << c.what;
        for (const std::wstring& name : names) {
            const std::string bytes(name.begin(), name.end());
            if (name == L"d.txt") {
                EXPECT_EQ(bytes, FileBytes(src + L"\\d.txt")) << c.what << ": it keeps its source";
                continue;
            }
            EXPECT_EQ(bytes, FileBytes(dest + L"\\S\\" + name)) << c.what;
            EXPECT_EQ(!c.move, Exists(src + L"\\" + name)) << c.what << " " << bytes;
        }
        EXPECT_TRUE(NoTemporaryFiles(dest + L"\\S")) << c.what;
        CeSetFileAttributes((src + L"\\d.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(CopyMove, CopyIntoItsOwnFolderMakesCopyNames)
{
    PutFile(Work(L"a.txt"), "alpha");
    EXPECT_EQ(0u, GetFSGUI()->CopyOneFile(Work(L"a.txt").c_str(), Work().c_str(), FALSE));
    EXPECT_EQ(0u, GetFSGUI()->CopyOneFile(Work(L"a.txt").c_str(), Work().c_str(), FALSE));
    EXPECT_EQ(0u, GetFSGUI()->CopyOneFile(Work(L"a.txt").c_str(), Work().c_str(), TRUE));
    EXPECT_EQ((std::vector<std::wstring>{L"Copy (2) of a.txt", L"Copy of a.txt", L"a.txt"}), Listing(Work()));
    EXPECT_EQ("alpha", FileBytes(Work(L"Copy of a.txt")));
}

TEST_F(CopyMove, ReplaceAsksAndAReadOnlyTargetIsRefused)
{
    CreateDirectoryW(Work(L"dest").c_str(), nullptr);
    PutFile(Work(L"a.txt"), "new");
    // Names are compared without case, as the device compares them.
    PutFile(Work(L"dest\\A.TXT"), "old");
    ScriptBoxes({IDNO});
    EXPECT_EQ((UINT)eFileOpReplaceDeclined, GetFSGUI()->CopyOneFile(Work(L"a.txt").c_str(), Work(L"dest").c_str(), TRUE));
    EXPECT_EQ("old", FileBytes(Work(L"dest\\a.txt")));
    EXPECT_TRUE(Exists(Work(L"a.txt")));

    SetFileAttributesW(Work(L"dest\\a.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    ScriptBoxes({IDYES});
    EXPECT_EQ((UINT)eFileOpTargetNotCreated,
              GetFSGUI()->CopyOneFile(Work(L"a.txt").c_str(), Work(L"dest").c_str(), TRUE));
    EXPECT_TRUE(BoxSaid(L"Create Destination File"));
    EXPECT_EQ("old", FileBytes(Work(L"dest\\a.txt")));
    EXPECT_EQ("new", FileBytes(Work(L"a.txt")));
    SetFileAttributesW(Work(L"dest\\a.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(CopyMove, AMissingEntryIsReportedAndTheRestCopied)
{
    CreateDirectoryW(Work(L"dest").c_str(), nullptr);
    PutFile(Work(L"b.txt"), "b");
    for (const auto& gone : {std::make_pair(eClipFile, Work(L"gone.txt")), std::make_pair(eClipFolder, Work(L"gone"))}) {
        DeleteFileW(Work(L"dest\\b.txt").c_str());
        ScriptBoxes({});
        GetFSGUI()->CopySelectionResult(Selection({{gone.first, gone.second}, {eClipFile, Work(L"b.txt")}}),
                                        Work(L"dest").c_str(), FALSE);
        // Once, with why, in the list at the end.
        ASSERT_EQ(1u, Boxes().size());
        EXPECT_NE(std::wstring::npos, Boxes()[0].text.find(L"1 items were not copied or moved"));
        EXPECT_TRUE(BoxSaid(gone.second + L": Error code: 0x")) << Boxes()[0].text.c_str();
        EXPECT_EQ("b", FileBytes(Work(L"dest\\b.txt")));
    }
}

// A skip is the user's answer, not a failure: the walk goes on with the next entry, and a moved folder stays
// with what was skipped in it.
TEST_F(CopyMove, ASkippedEntryStaysAndTheRestMoves)
{
    struct Case {
        const char* what;
        std::vector<std::wstring> conflicts;
        std::vector<int> answers;
    } cases[] = {
        {"No to one file", {L"b.txt"}, {IDYES, IDNO}},
        {"No to all", {L"b.txt", L"c.txt"}, {IDYES, IDNOTOALL}},
        {"No in a sub-folder", {L"sub\\e.txt"}, {IDYES, IDYES, IDNO}},
    };
    const std::vector<std::wstring> files = {L"a.txt", L"b.txt", L"c.txt", L"sub\\e.txt", L"sub\\f.txt"};
    for (const Case& c : cases) {
        RemoveTree(Work(L"src"));
        RemoveTree(Work(L"dest"));
        CreateDirectoryW(Work(L"src").c_str(), nullptr);
        CreateDirectoryW(Work(L"src\\sub").c_str(), nullptr);
        CreateDirectoryW(Work(L"dest").c_str(), nullptr);
        CreateDirectoryW(Work(L"dest\\src").c_str(), nullptr);
        for (const std::wstring& name : files) PutFile(Work(L"src\\") + name, "new");
        for (const std::wstring& name : c.conflicts) {
            if (name.find(L'\\') != std::wstring::npos) CreateDirectoryW(Work(L"dest\\src\\sub").c_str(), nullptr);
            PutFile(Work(L"dest\\src\\") + name, "old");
        }
        PutFile(Work(L"y.txt"), "y");
        ScriptBoxes(c.answers, IDCANCEL);
        GetFSGUI()->CopySelectionResult(Selection({{eClipFolder, Work(L"src")}, {eClipFile, Work(L"y.txt")}}),
                                        Work(L"dest").c_str(), TRUE);
        EXPECT_EQ(c.answers.size(), Boxes().size()) << c.what << ": the questions only, no error";
        for (const std::wstring& name : files) {
            bool kept = std::find(c.conflicts.begin(), c.conflicts.end(), name) != c.conflicts.end();
            EXPECT_EQ(kept, Exists(Work(L"src\\") + name)) << c.what << " " << std::string(name.begin(), name.end());
            EXPECT_EQ(kept ? "old" : "new", FileBytes(Work(L"dest\\src\\") + name)) << c.what;
        }
        EXPECT_TRUE(Exists(Work(L"src"))) << c.what << ": the folder stays with what was skipped";
        EXPECT_FALSE(Exists(Work(L"y.txt"))) << c.what;
        EXPECT_EQ("y", FileBytes(Work(L"dest\\y.txt"))) << c.what;
    }

    // Without a conflict every entry moves and the folder goes (the last case left sub\e.txt).
    RemoveTree(Work(L"dest\\src"));
    ScriptBoxes({});
    GetFSGUI()->CopySelectionResult(Selection({{eClipFolder, Work(L"src")}}), Work(L"dest").c_str(), TRUE);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(Exists(Work(L"src")));
    EXPECT_EQ((std::vector<std::wstring>{L"sub"}), Listing(Work(L"dest\\src")));
    EXPECT_EQ("new", FileBytes(Work(L"dest\\src\\sub\\e.txt")));
}

// A folder that exists but is not in the target's one listing (another folder of its name in the same
// selection, a twin of another case made on the host, one another program made meanwhile) is merged after
// the question, with everything in it.
TEST_F(CopyMove, AFolderMissingFromTheListingIsMergedNotSkipped)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::wstring, std::string>> sources;  // below Work(), made on the host
        std::vector<std::wstring> selection;                        // folders below Work()
        std::wstring madeMeanwhile;                                 // below dest, once 1 MB is written
        std::vector<std::pair<std::wstring, std::string>> expected;  // below dest
        size_t questions;
    } cases[] = {
        {"two folders of one name",
         {{L"P1/docs/a.txt", "a"}, {L"P2/docs/b.txt", "b"}},
         {L"P1\\docs", L"P2\\docs"},
         L"",
         {{L"docs\\a.txt", "a"}, {L"docs\\b.txt", "b"}},
         1},
        {"case twins",
         {{L"src/Sub/a.txt", "a"}, {L"src/SUB/b.txt", "b"}},
         {L"src"},
         L"",
         {{L"src\\sub\\a.txt", "a"}, {L"src\\sub\\b.txt", "b"}},
         1},
        {"made by another program",
         {{L"P1/S/big.bin", std::string(2 * 1024 * 1024, 'b')}, {L"P2/S/sub/x.txt", "x"}},
         {L"P1\\S", L"P2\\S"},
         L"S\\sub",
         {{L"S\\big.bin", std::string(2 * 1024 * 1024, 'b')}, {L"S\\sub\\x.txt", "x"}},
         2},
    };
    const std::wstring dest = Work(L"dest");
    for (const Case& c : cases) {
        for (BOOL move : {FALSE, TRUE}) {
            for (const wchar_t* top : {L"P1", L"P2", L"src", L"dest"}) RemoveTree(Work(top));
            CreateDirectoryW(dest.c_str(), nullptr);
            // Made on the host, where names differ in case; the large file through the device.
            for (const auto& source : c.sources) {
                std::string path = HostPath(Work()) + "/";
                for (wchar_t ch : source.first) path += (char)ch;
                bool small = source.second.size() < 100;
                ASSERT_EQ(0, Host("mkdir -p \"$(dirname " + ShellQuote(path) + ")\"" +
                                  (small ? " && printf %s " + ShellQuote(source.second) + " > " + ShellQuote(path) : "")));
                if (!small) {
                    std::wstring device = source.first;
                    std::replace(device.begin(), device.end(), L'/', L'\\');
                    PutFile(Work(device), source.second);
                }
            }
            ScriptBoxes({}, IDYES);
            if (!c.madeMeanwhile.empty())
                CeRunAfterWrites(1024 * 1024, [&] { CreateDirectoryW((dest + L"\\" + c.madeMeanwhile).c_str(), nullptr); });
            CArrayClip items;
            for (const std::wstring& folder : c.selection) items.Add(ClipItem{eClipFolder, Work(folder).c_str()});
            GetFSGUI()->CopySelectionResult(items, dest.c_str(), move);
            CeClearFileFaults();
            EXPECT_EQ(c.questions, Boxes().size()) << c.what << " move " << move;
            for (const ShownBox& box : Boxes())
                EXPECT_NE(std::wstring::npos, box.text.find(L"already contains a folder")) << c.what;
            for (const auto& file : c.expected)
                EXPECT_EQ(file.second, FileBytes(dest + L"\\" + file.first)) << c.what << " move " << move;
            for (const std::wstring& folder : c.selection)
                EXPECT_EQ(!move, Exists(Work(folder))) << c.what << " move " << move;
        }
    }
}

// The work folder's name is no user's name: a file, a folder or a single file of that name is copied and
// moved like any other, and lands visible. So too when the work folder cannot be removed (another program
// left a file in it): it gives the name up all the same, renamed, and nothing is merged into it.
TEST_F(CopyMove, ItemsNamedLikeTheWorkFolderAreCopiedLikeAnyOther)
{
    const std::wstring src = Work(L"src"), dest = Work(L"dest");
    const struct {
        bool intruder;
        std::vector<std::wstring> destination;
    } cases[] = {
        {false, {L"a.txt", L"fvc1.tmp", L"fvc2.tmp"}},
        // The work folder that kept the intruder, renamed (work folders are named in upper-case 8.3).
        {true, {L"FVC3.TMP", L"a.txt", L"fvc1.tmp", L"fvc2.tmp"}},
    };
    for (const auto& c : cases) {
        for (BOOL move : {FALSE, TRUE}) {
            RemoveTree(src);
            RemoveTree(dest);
            CreateDirectoryW(src.c_str(), nullptr);
            CreateDirectoryW(dest.c_str(), nullptr);
            CreateDirectoryW((src + L"\\fvc1.tmp").c_str(), nullptr);
            PutFile(src + L"\\a.txt", "a");
            PutFile(src + L"\\fvc1.tmp\\x.txt", "x");
            PutFile(src + L"\\fvc2.tmp", "file");
            ScriptBoxes({}, IDCANCEL);
            if (c.intruder) CeRunAfterWrites(0, [&] { PutFile(dest + L"\\fvc1.tmp\\intruder.txt", "intruder"); });
            GetFSGUI()->CopySelectionResult(Selection({{eClipFile, src + L"\\a.txt"},
                                                       {eClipFolder, src + L"\\fvc1.tmp"},
                                                       {eClipFile, src + L"\\fvc2.tmp"}}),
                                            dest.c_str(), move);
            CeClearFileFaults();
            EXPECT_TRUE(Boxes().empty()) << "move " << move;
            EXPECT_EQ(c.destination, Listing(dest)) << "move " << move;
            EXPECT_EQ((std::vector<std::wstring>{L"x.txt"}), Listing(dest + L"\\fvc1.tmp")) << "move " << move;
            EXPECT_EQ("x", FileBytes(dest + L"\\fvc1.tmp\\x.txt"));
            EXPECT_EQ("file", FileBytes(dest + L"\\fvc2.tmp"));
            EXPECT_FALSE(CeGetFileAttributes((dest + L"\\fvc1.tmp").c_str()) & FILE_ATTRIBUTE_HIDDEN);
            EXPECT_EQ((move ? std::vector<std::wstring>{}
                            : std::vector<std::wstring>{L"a.txt", L"fvc1.tmp", L"fvc2.tmp"}),
                      Listing(src))
                << "move " << move;

            RemoveTree(dest);
            CreateDirectoryW(dest.c_str(), nullptr);
            CreateDirectoryW((src + L"\\one").c_str(), nullptr);
            PutFile(src + L"\\one\\fvc1.tmp", "one");
            EXPECT_EQ((UINT)eFileOpDone,
                      GetFSGUI()->CopyOneFile((src + L"\\one\\fvc1.tmp").c_str(), dest.c_str(), move));
            EXPECT_TRUE(Boxes().empty());
            EXPECT_EQ((std::vector<std::wstring>{L"fvc1.tmp"}), Listing(dest));
            EXPECT_EQ("one", FileBytes(dest + L"\\fvc1.tmp"));
        }
    }
}

// A folder copied or moved onto a file of its name is reported, naming the target; the source stays.
TEST_F(CopyMove, AFolderOntoAFileOfItsNameIsReported)
{
    CreateDirectoryW(Work(L"src").c_str(), nullptr);
    CreateDirectoryW(Work(L"dest").c_str(), nullptr);
    PutFile(Work(L"src\\a.txt"), "a");
    PutFile(Work(L"dest\\src"), "file");
    for (BOOL move : {FALSE, TRUE}) {
        DeleteFileW(Work(L"dest\\y.txt").c_str());
        PutFile(Work(L"y.txt"), "y");
        ScriptBoxes({});
        GetFSGUI()->CopySelectionResult(Selection({{eClipFolder, Work(L"src")}, {eClipFile, Work(L"y.txt")}}),
                                        Work(L"dest").c_str(), move);
        ASSERT_EQ(1u, Boxes().size()) << "move " << move << ": named once, at the operation's end";
        EXPECT_NE(std::wstring::npos, Boxes()[0].text.find(L"1 items were not copied or moved"));
        EXPECT_NE(std::wstring::npos,
                  Boxes()[0].text.find(Work(L"src") + L": Error creating folder " + Work(L"dest\\src")))
            << Boxes()[0].text.c_str();
        EXPECT_EQ("a", FileBytes(Work(L"src\\a.txt")));
        EXPECT_EQ("file", FileBytes(Work(L"dest\\src")));
        EXPECT_EQ("y", FileBytes(Work(L"dest\\y.txt")));
    }
}

// A file copied or moved onto a folder of its name: no replace question, the box says the folder is in the
// way, and the source stays; in a selection the same is said once, in the closing list.
TEST_F(CopyMove, AFolderOfTheFilesNameIsInTheWay)
{
    CreateDirectoryW(Work(L"dest").c_str(), nullptr);
    CreateDirectoryW(Work(L"dest\\a.txt").c_str(), nullptr);
    PutFile(Work(L"a.txt"), "a");
    PutFile(Work(L"b.txt"), "b");
    for (BOOL move : {FALSE, TRUE}) {
        ScriptBoxes({});
        EXPECT_EQ((UINT)eFileOpTargetNotCreated,
                  GetFSGUI()->CopyOneFile(Work(L"a.txt").c_str(), Work(L"dest").c_str(), move));
        ASSERT_EQ(1u, Boxes().size()) << "move " << move << ": no question, one box";
        EXPECT_TRUE(BoxSaid(L"a folder of that name is in the way: " + Work(L"dest\\a.txt"))) << Boxes()[0].text.c_str();
        EXPECT_EQ("a", FileBytes(Work(L"a.txt")));

        DeleteFileW(Work(L"dest\\b.txt").c_str());
        PutFile(Work(L"b.txt"), "b");
        ScriptBoxes({});
        GetFSGUI()->CopySelectionResult(Selection({{eClipFile, Work(L"a.txt")}, {eClipFile, Work(L"b.txt")}}),
                                        Work(L"dest").c_str(), move);
        ASSERT_EQ(1u, Boxes().size()) << "move " << move << ": the closing list only";
        EXPECT_TRUE(BoxSaid(Work(L"a.txt") + L": a folder of that name is in the way")) << Boxes()[0].text.c_str();
        EXPECT_EQ("a", FileBytes(Work(L"a.txt")));
        EXPECT_EQ("b", FileBytes(Work(L"dest\\b.txt")));
        EXPECT_TRUE(Listing(Work(L"dest\\a.txt")).empty());
    }
}

// Names the file system keeps apart are apart for the copy too: letters beyond the basic plane (Deseret
// capital and small long I) that a folding of every letter would make one.
TEST_F(CopyMove, NamesTheFileSystemKeepsApartAreNotAskedAbout)
{
    const std::wstring capital = L"\U00010400", small = L"\U00010428";
    CreateDirectoryW(Work(L"dest").c_str(), nullptr);
    CreateDirectoryW(Work(L"dest\\x" + small).c_str(), nullptr);
    PutFile(Work(L"dest\\" + small + L".txt"), "small");
    CreateDirectoryW(Work(L"x" + capital).c_str(), nullptr);
    PutFile(Work(L"x" + capital + L"\\in.txt"), "in");
    PutFile(Work(capital + L".txt"), "capital");
    ScriptBoxes({}, IDCANCEL);
    GetFSGUI()->CopySelectionResult(
        Selection({{eClipFolder, Work(L"x" + capital)}, {eClipFile, Work(capital + L".txt")}}), Work(L"dest").c_str(),
        TRUE);
    EXPECT_TRUE(Boxes().empty()) << "no merge or replace question, no failure: " << Boxes().size();
    EXPECT_EQ("in", FileBytes(Work(L"dest\\x" + capital + L"\\in.txt")));
    EXPECT_EQ("capital", FileBytes(Work(L"dest\\" + capital + L".txt")));
    EXPECT_EQ("small", FileBytes(Work(L"dest\\" + small + L".txt")));
    EXPECT_TRUE(Listing(Work(L"dest\\x" + small)).empty());
    EXPECT_FALSE(Exists(Work(L"x" + capital)));
    // Checked on the host, where the names are made in UTF-8.
    std::string output;
    EXPECT_EQ(0, Host("cd " + ShellQuote(HostPath(Work(L"dest"))) + " && ls | LC_ALL=C sort", &output));
    EXPECT_EQ("x\xF0\x90\x90\x80\nx\xF0\x90\x90\xA8\n\xF0\x90\x90\x80.txt\n\xF0\x90\x90\xA8.txt\n", output);
}

// Moving files into a card's folder through the root: the work files lie on the card, so the card's
// capacity applies; the file that does not fit fails with its box and keeps its source, and the card's
// image, read by the raw FAT reader, holds what the card's folder holds.
TEST_F(CopyMove, AMoveThroughTheRootOntoTheCardKeepsToItsCapacity)
{
    const std::wstring onCard = L"\\Storage Card\\fo-six", source = Work(L"Storage Card\\fo-six");
    RemoveTree(onCard);
    CreateDirectoryW(Work(L"Storage Card").c_str(), nullptr);
    CreateDirectoryW(source.c_str(), nullptr);
    std::vector<std::string> bytes;
    for (int i = 1; i <= 6; ++i) {
        bytes.push_back(Pattern(3 * 1024 * 1024, 20 + i));
        PutFile(source + L"\\f" + std::to_wstring(i) + L".bin", bytes.back());
    }
    ScriptBoxes({IDYES});  // merge into the card's folder
    GetFSGUI()->CopySelectionResult(Selection({{eClipFolder, Work(L"Storage Card")}}), L"\\", TRUE);
    EXPECT_TRUE(BoxSaid(L"0x70")) << "a file did not fit: Disk full";
    int moved = 0, kept = 0;
    for (int i = 1; i <= 6; ++i) {
        std::wstring name = L"\\f" + std::to_wstring(i) + L".bin";
        if (Exists(onCard + name)) {
            ++moved;
            EXPECT_EQ(bytes[i - 1], FileBytes(onCard + name)) << i;
            EXPECT_FALSE(Exists(source + name)) << i;
        } else {
            ++kept;
            EXPECT_EQ(bytes[i - 1], FileBytes(source + name)) << i;
        }
    }
    EXPECT_GT(moved, 0);
    EXPECT_GT(kept, 0);
    EXPECT_TRUE(NoTemporaryFiles(L"\\"));
    EXPECT_TRUE(NoTemporaryFiles(L"\\Storage Card"));

    int fatEntries = 0;
    Entries image = ImageEntries(onCard, &fatEntries);
    EXPECT_GT(fatEntries, 0) << "the image was read by the FAT reader";
    EXPECT_EQ(FolderEntries(onCard), image);
    std::string output;
    EXPECT_EQ(0, Host("fsck.fat -n " + ShellQuote(testing_support::HostDeviceHome() + "/card1.img"), &output)) << output;
    RemoveTree(onCard);
}

} // namespace
