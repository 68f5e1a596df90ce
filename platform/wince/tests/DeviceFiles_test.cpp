// Device file attributes: hidden, system and archive kept, read-only refused for writing even to root,
// the ROM table of the device image, and searches that match long names only.
#include "platform/wince/DeviceFiles.h"

#include "platform/testing/HostCommand.h"
#include "platform/wince/DeviceFind.h"
#include "platform/wince/DeviceIo.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// The bits compared. FILE_ATTRIBUTE_NORMAL is not among them, so a file without attributes
// compares as 0 whether or not that bit is reported.
const DWORD kShown = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                     CE_FILE_ATTRIBUTE_INROM | CE_FILE_ATTRIBUTE_ROMMODULE;

// Replaces the file and writes the text without its terminating zero. The file is opened without
// sharing, so the handle must be closed before a test opens it again.
void WriteText(const wchar_t* path, const char* text)
{
    HANDLE h = CeCreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << path;
    DWORD written = 0;
    WriteFile(h, text, (DWORD)strlen(text), &written, nullptr);
    CloseHandle(h);
}

// The first match arrives with the search handle, hence the loop that inserts before it asks for
// the next. No match gives an empty set, and a set makes the order of the listing irrelevant.
std::set<std::wstring> Names(const wchar_t* pattern)
{
    std::set<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE h = CeFindFirstFile(pattern, &data);
    if (h == INVALID_HANDLE_VALUE) return names;
    do names.insert(data.cFileName);
    while (CeFindNextFile(h, &data));
    CeFindClose(h);
    return names;
}

class DeviceFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateDirectoryW(L"\\Temp\\attr", nullptr);
        // Comes before the write: a file left read-only by an earlier run would refuse
        // CREATE_ALWAYS. On a first run there is no file yet, so the result is not checked.
        CeSetFileAttributes(path_, FILE_ATTRIBUTE_NORMAL);
        WriteText(path_, "data");
        CeResetArchiveTable();
    }
    // Takes a read-only mark off again, so that the file can be replaced or deleted later.
    void TearDown() override { CeSetFileAttributes(path_, FILE_ATTRIBUTE_NORMAL); }
    const wchar_t* path_ = L"\\Temp\\attr\\file.txt";
};

TEST_F(DeviceFiles, AttributesSetAreTheAttributesRead)
{
    // The same file goes through all rows, so each call has to replace the whole set: the row with
    // archive alone follows read-only and hidden, and neither may remain.
    const DWORD cases[] = {
        FILE_ATTRIBUTE_HIDDEN,
        FILE_ATTRIBUTE_SYSTEM,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE,
        FILE_ATTRIBUTE_READONLY,
        FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN,
        FILE_ATTRIBUTE_ARCHIVE,
        0,
    };
    for (DWORD wanted : cases) {
        // An empty set is asked for as FILE_ATTRIBUTE_NORMAL, the Win32 way to say no other
        // attribute.
        ASSERT_TRUE(CeSetFileAttributes(path_, wanted ? wanted : FILE_ATTRIBUTE_NORMAL)) << wanted;
        EXPECT_EQ(wanted, CeGetFileAttributes(path_) & kShown) << wanted;
        WIN32_FIND_DATAW data;
        // A search has to report the same bits as the direct query, since programs read attributes
        // either way.
        HANDLE h = CeFindFirstFile(L"\\Temp\\attr\\file.*", &data);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        EXPECT_EQ(wanted, data.dwFileAttributes & kShown) << wanted;
        CeFindClose(h);
    }
}

TEST_F(DeviceFiles, ClearedArchiveComesBackWhenTheFileIsWritten)
{
    // Setting hidden alone also clears the archive bit, which a newly written file carries.
    ASSERT_TRUE(CeSetFileAttributes(path_, FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(0u, CeGetFileAttributes(path_) & FILE_ATTRIBUTE_ARCHIVE);
    // The pause sets the write apart in time from the clearing above.
    Sleep(20);
    HANDLE h = CeCreateFile(path_, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    SetFilePointer(h, 0, nullptr, FILE_END);
    DWORD written = 0;
    WriteFile(h, "more", 4, &written, nullptr);
    CloseHandle(h);
    // The write brings the archive bit back and must leave hidden as it was.
    EXPECT_EQ(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN, CeGetFileAttributes(path_) & kShown);
}

// Listings ask for every entry's archive bit: the table is read once, again only after it was written,
// also when it holds nothing or does not exist.
TEST_F(DeviceFiles, ArchiveTableIsLookedAtOnceUntilItIsWritten)
{
    CreateDirectoryW(L"\\Temp\\many", nullptr);
    for (int i = 0; i < 50; ++i) WriteText((L"\\Temp\\many\\f" + std::to_wstring(i) + L".txt").c_str(), "x");
    // This query has the table read before the count is taken, so the first look is not charged to
    // the listing.
    CeGetFileAttributes(path_);
    LONG before = CeArchiveTableLookups();
    // Fifty names from the listing and fifty single queries have to add no lookup at all. The
    // exact size also shows that no "." or ".." entry is listed.
    EXPECT_EQ(50u, Names(L"\\Temp\\many\\*.*").size());
    for (int i = 0; i < 50; ++i) CeGetFileAttributes((L"\\Temp\\many\\f" + std::to_wstring(i) + L".txt").c_str());
    EXPECT_EQ(before, CeArchiveTableLookups());

    // Clearing the bit writes the table, which allows one more lookup. The two queries that follow
    // share it, and only f7 has lost its bit.
    ASSERT_TRUE(CeSetFileAttributes(L"\\Temp\\many\\f7.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(0u, CeGetFileAttributes(L"\\Temp\\many\\f7.txt") & FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(FILE_ATTRIBUTE_ARCHIVE, CeGetFileAttributes(L"\\Temp\\many\\f8.txt") & FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(before + 1, CeArchiveTableLookups());
    // After the reset the cleared bit of f7 is forgotten, and the next query has to look at the
    // table once more.
    CeResetArchiveTable();
    EXPECT_EQ(FILE_ATTRIBUTE_ARCHIVE, CeGetFileAttributes(L"\\Temp\\many\\f7.txt") & FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(before + 2, CeArchiveTableLookups());
}

TEST_F(DeviceFiles, ReadOnlyFilesAreRefusedForWritingEvenToRoot)
{
    ASSERT_TRUE(CeSetFileAttributes(path_, FILE_ATTRIBUTE_READONLY));
    // The creation mode counts as well as the access: TRUNCATE_EXISTING is refused even with
    // GENERIC_READ, because it would empty the file. Only the plain read gets through.
    struct Case {
        DWORD access;
        DWORD creation;
        bool refused;
    } cases[] = {
        {GENERIC_READ, OPEN_EXISTING, false},
        {GENERIC_WRITE, OPEN_EXISTING, true},
        {GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, true},
        {FILE_APPEND_DATA, OPEN_EXISTING, true},
        {GENERIC_READ, TRUNCATE_EXISTING, true},
        {GENERIC_WRITE, CREATE_ALWAYS, true},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that the error of the row before cannot pass for this one's.
        SetLastError(0);
        HANDLE h = CeCreateFile(path_, c.access, FILE_SHARE_READ, nullptr, c.creation, 0, nullptr);
        if (c.refused) {
            EXPECT_EQ(INVALID_HANDLE_VALUE, h) << c.access << " " << c.creation;
            EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
        } else {
            EXPECT_NE(INVALID_HANDLE_VALUE, h);
        }
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    EXPECT_FALSE(CeDeleteFile(path_));
    EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
    HANDLE h = CeCreateFile(path_, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    char buffer[16] = {};
    DWORD got = 0;
    ReadFile(h, buffer, sizeof buffer, &got, nullptr);
    CloseHandle(h);
    // None of the refused calls that would have truncated the file emptied it. The buffer starts
    // as zeros, which end the four bytes read as a string.
    EXPECT_STREQ("data", buffer);

    ASSERT_TRUE(CeSetFileAttributes(path_, FILE_ATTRIBUTE_NORMAL));
    // The access refused above is granted once the mark is gone, so the refusals came from the
    // attribute.
    h = CeCreateFile(path_, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, h);
    CloseHandle(h);
}

TEST_F(DeviceFiles, RomFilesComeFromTheDeviceImageTable)
{
    const DWORD module = CE_FILE_ATTRIBUTE_INROM | CE_FILE_ATTRIBUTE_ROMMODULE | FILE_ATTRIBUTE_READONLY;
    // The table has to be found in any letter case and with a drive letter in front. Comparing
    // under the mask demands all three bits and ignores others, such as hidden.
    for (const wchar_t* path : {L"\\Windows\\coredll.dll", L"\\windows\\PEGHELP.EXE", L"D:\\Windows\\poutlook.exe"})
        EXPECT_EQ(module, CeGetFileAttributes(path) & module) << path;
    EXPECT_EQ(0u, CeGetFileAttributes(path_) & (CE_FILE_ATTRIBUTE_INROM | CE_FILE_ATTRIBUTE_ROMMODULE));
    WIN32_FIND_DATAW data;
    HANDLE h = CeFindFirstFile(L"\\Windows\\coredll.dll", &data);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_EQ(module, data.dwFileAttributes & module);
    CeFindClose(h);

    // A file of the table keeps its attributes and can be neither opened for writing nor deleted,
    // all without a read-only mark having been set by the test.
    SetLastError(0);
    EXPECT_FALSE(CeSetFileAttributes(L"\\Windows\\coredll.dll", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
    EXPECT_EQ(INVALID_HANDLE_VALUE,
              CeCreateFile(L"\\Windows\\coredll.dll", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(CeDeleteFile(L"\\Windows\\coredll.dll"));
    // Asks the Win32 call directly, so that the answer shows the file itself is still there and
    // not just its entry in the table.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"\\Windows\\coredll.dll"));
}

TEST_F(DeviceFiles, SearchesMatchLongNamesOnly)
{
    CreateDirectoryW(L"\\Temp\\long", nullptr);
    for (const wchar_t* name : {L"index.html", L"readme.htm", L"notes", L"Quarterly Report.text", L"a.b.c"})
        WriteText((std::wstring(L"\\Temp\\long\\") + name).c_str(), "x");
    // Win32 searches also match 8.3 short names, by which "*.htm" would find index.html; here it
    // must not. "notes.*" still finds a name without a dot, and "*.c" finds a.b.c because the star
    // may span a dot.
    struct Case {
        const wchar_t* pattern;
        std::set<std::wstring> names;
    } cases[] = {
        {L"\\Temp\\long\\*.htm", {L"readme.htm"}},
        {L"\\Temp\\long\\*.tex", {}},
        {L"\\Temp\\long\\QUARTE~1.TEX", {}},
        {L"\\Temp\\long\\index.*", {L"index.html"}},
        {L"\\Temp\\long\\notes.*", {L"notes"}},
        {L"\\Temp\\long\\read?e.htm", {L"readme.htm"}},
        {L"\\Temp\\long\\*.c", {L"a.b.c"}},
        {L"\\Temp\\long\\*.*",
         {L"index.html", L"readme.htm", L"notes", L"Quarterly Report.text", L"a.b.c"}},
        {L"\\Temp\\long\\*", {L"index.html", L"readme.htm", L"notes", L"Quarterly Report.text", L"a.b.c"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.names, Names(c.pattern)) << c.pattern;
    WIN32_FIND_DATAW data;
    // A search without a match has to fail at once; the empty set from Names would not tell that
    // from other ways of finding nothing.
    EXPECT_EQ(INVALID_HANDLE_VALUE, CeFindFirstFile(L"\\Temp\\long\\*.tex", &data));
}

// A name is found in any case of any of its letters, as the file system finds it.
TEST_F(DeviceFiles, SearchesFoldTheCaseOfEveryLetter)
{
    CreateDirectoryW(L"\\Temp\\fold", nullptr);
    // The name holds a letter outside ASCII, so folding A to Z alone would miss the patterns in
    // capitals. The third pattern folds it right after a wildcard.
    WriteText(L"\\Temp\\fold\\M\u00fcll.txt", "x");
    for (const wchar_t* pattern :
         {L"\\Temp\\fold\\M\u00dcLL.TXT", L"\\Temp\\fold\\m\u00fcll.*", L"\\Temp\\fold\\?\u00dc*"})
        EXPECT_EQ((std::set<std::wstring>{L"M\u00fcll.txt"}), Names(pattern)) << pattern;
    // Only case is folded: a plain u does not stand for the letter with the diaeresis.
    EXPECT_EQ((std::set<std::wstring>{}), Names(L"\\Temp\\fold\\Mull.txt"));
}

// A rename that changes letter case alone renames the file or folder, and leaves nothing else in its folder.
TEST_F(DeviceFiles, ACaseOnlyRenameChangesTheName)
{
    struct Case {
        const wchar_t* from;
        const wchar_t* to;
        bool folder;
    } cases[] = {{L"abc.txt", L"ABC.txt", false},
                 {L"\u00e4rger.txt", L"\u00c4RGER.txt", false},
                 {L"\u00f6rdner", L"\u00d6RDNER", true}};
    for (const Case& c : cases) {
        // Each row gets the folder empty and removes it at the end, so the listing holds what this
        // one rename left.
        const std::wstring folder = L"\\Temp\\case rename", from = folder + L"\\" + c.from, to = folder + L"\\" + c.to;
        CreateDirectoryW(folder.c_str(), nullptr);
        if (c.folder) ASSERT_TRUE(CeCreateDirectory(from.c_str()));
        else WriteText(from.c_str(), "kept");
        EXPECT_TRUE(CeMoveFile(from.c_str(), to.c_str())) << c.to;
        // The set compares names exactly: the old spelling, a second copy or a leftover of an
        // intermediate step would each fail here.
        EXPECT_EQ((std::set<std::wstring>{c.to}), Names((folder + L"\\*").c_str())) << c.to;
        if (c.folder) CeRemoveDirectory(to.c_str());
        else CeDeleteFile(to.c_str());
        CeRemoveDirectory(folder.c_str());
    }
}

// A link another program made is shown as one (a folder link listed as it is, 0x410; a file link, which Wine
// lists as the file, by its attributes) and no call acts on it: each would reach what it points to (Wine
// renamed or marked that folder and removed it were it empty; it deleted, renamed, marked or wrote the file).
TEST_F(DeviceFiles, ALinkIsRefusedAndWhatItPointsToKept)
{
    // The links are made by the host's shell, with targets relative to proj. The folder shared
    // holds a file and an empty folder, so damage to either would show in the listing at the end.
    const std::string root = testing_support::HostDeviceRoot() + "/Temp/links";
    ASSERT_EQ(0, testing_support::RunHostCommand("rm -rf " + root + " && mkdir -p " + root + "/proj " + root +
                                                 "/shared/empty && echo kept > " + root + "/shared/x.txt && ln -s ../shared " +
                                                 root + "/proj/lib && ln -s ../shared/x.txt " + root + "/proj/note.txt"));
    WIN32_FIND_DATAW data;
    HANDLE search = CeFindFirstFile(L"\\Temp\\links\\proj\\lib", &data);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    CeFindClose(search);
    EXPECT_EQ((DWORD)(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
              data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    EXPECT_TRUE(CeIsLink(data.dwFileAttributes));
    EXPECT_FALSE(CeWalkEnters(data.dwFileAttributes)) << "a walk never goes into a link";
    // The folder itself, reached by its own name, is still entered; only the link to it is not.
    EXPECT_TRUE(CeWalkEnters(CeGetFileAttributes(L"\\Temp\\links\\shared")));
    EXPECT_TRUE(CeIsLink(CeGetFileAttributes(L"\\Temp\\links\\proj\\note.txt"))) << "a file link";
    EXPECT_FALSE(CeIsLink(CeGetFileAttributes(L"\\Temp\\links\\shared\\x.txt"))) << "the file it points to";
    // Only the last part of a path decides: a link on the way is followed, and the file behind it
    // is an ordinary one.
    EXPECT_FALSE(CeIsLink(CeGetFileAttributes(L"\\Temp\\links\\proj\\lib\\x.txt"))) << "a file reached through a folder link";
    // Each row makes its call only when the loop below runs it, so all of them meet the same tree,
    // and the text names the row that failed.
    const struct {
        std::function<BOOL()> call;
        const char* what;
    } cases[] = {
        {[] { return CeRemoveDirectory(L"\\Temp\\links\\proj\\lib"); }, "remove a folder link"},
        {[] { return CeDeleteFile(L"\\Temp\\links\\proj\\lib"); }, "delete a folder link"},
        {[] { return CeMoveFile(L"\\Temp\\links\\proj\\lib", L"\\Temp\\links\\moved"); }, "move a folder link"},
        {[] { return CeSetFileAttributes(L"\\Temp\\links\\proj\\lib", FILE_ATTRIBUTE_READONLY); }, "mark a folder link"},
        {[] { return CeDeleteFile(L"\\Temp\\links\\proj\\note.txt"); }, "delete a file link"},
        {[] { return CeMoveFile(L"\\Temp\\links\\proj\\note.txt", L"\\Temp\\links\\moved.txt"); }, "move a file link"},
        {[] { return CeSetFileAttributes(L"\\Temp\\links\\proj\\note.txt", FILE_ATTRIBUTE_READONLY); }, "mark a file link"},
        {[] {
             // Followed through the link, this open would empty x.txt. A handle that does come
             // back is closed and reported as success, which the loop counts as a failure of the
             // test.
             HANDLE h = CeCreateFile(L"\\Temp\\links\\proj\\note.txt", GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr);
             if (h != INVALID_HANDLE_VALUE) CeCloseHandle(h);
             return (BOOL)(h != INVALID_HANDLE_VALUE);
         },
         "write a file link"},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_EQ(ERROR_DEVICE_LINK, GetLastError()) << c.what;
    }
    std::string listing;
    // ls -F marks links with @ and folders with /, so the expected text shows both links in place,
    // the empty folder kept and the file's content unchanged. The modes would show a read-only
    // mark that had reached the target; they are those of a umask of 022.
    testing_support::RunHostCommand("cd " + root + " && ls -F proj shared && cat shared/x.txt && stat -c %A shared shared/x.txt",
                                    &listing);
    EXPECT_EQ("proj:\nlib@\nnote.txt@\n\nshared:\nempty/\nx.txt\nkept\ndrwxr-xr-x\n-rw-r--r--\n", listing);
    testing_support::RunHostCommand("rm -rf " + root);
}

TEST_F(DeviceFiles, BadInputIsRefused)
{
    SetLastError(0);
    EXPECT_FALSE(CeSetFileAttributes(nullptr, FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
    // INVALID_FILE_ATTRIBUTES is also what a failed query returns, so handing such a result
    // straight on is refused instead of setting every bit.
    EXPECT_FALSE(CeSetFileAttributes(path_, INVALID_FILE_ATTRIBUTES));
    EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
    // A missing file has an error of its own, apart from the bad parameters above.
    EXPECT_FALSE(CeSetFileAttributes(L"\\Temp\\attr\\missing.txt", FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, GetLastError());
    EXPECT_FALSE(CeDeleteFile(nullptr));
    EXPECT_FALSE(CeRemoveDirectory(nullptr));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, CeGetFileAttributes(nullptr));
    // A missing pattern matches no name.
    EXPECT_FALSE(CeNameMatches(nullptr, L"x"));
}

} // namespace
