// The target side of copies and extractions: work files on the target's own volume (a storage card's
// capacity applies to them), a user's item named like the work folder placed like any other, and the work
// folder removed while another program lists it. Extractions are checked against Info-ZIP and mtools.
#include "explorer/storage/CopyTargets.h"

#include "explorer/core/RememberedMessage.h"
#include "explorer/storage/ZipArchiveCache.h"
#include "explorer/storage/ZipFile.h"
#include "explorer/storage/tests/ZipHostTools.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceFind.h"
#include "platform/wince/DeviceIo.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace zip_test;

namespace {

int AnswerOk(const MessageBoxRequest&, BOOL& remember)
{
    remember = FALSE;
    return IDOK;
}

// Replaces every existing file; records the targets that could not be made.
class ReplaceAll : public CUnzipCallback {
public:
    void OnExtractBegin(ULONGLONG, int) override {}
    void OnExtractEnd() override {}
    void OnCannotCreate(const wchar_t* path) override { cannot.push_back(path); }
    void OnFolderEntry(const wchar_t*) override {}
    void OnEntrySkipped(const wchar_t*, ZipSkipReason) override {}
    int OnReplaceFile(const wchar_t*) override { return IDYES; }
    int OnFileBegin(const wchar_t*, DWORD) override { return 1; }
    int OnFileBytes(DWORD) override { return 1; }
    int OnFileEnd() override { return 1; }
    void OnTestBegin(ULONGLONG, int) override {}
    void OnTestEnd() override {}
    int OnTestEntryBegin(const wchar_t*, DWORD) override { return 1; }
    int OnTestBytes(DWORD) override { return 1; }
    int OnTestEntryEnd() override { return 1; }
    std::vector<std::wstring> cannot;
};

// Names below a device folder on the host whose name starts with "fvc", one a line ("" for none).
std::string WorkLeftovers(const std::wstring& folder)
{
    std::string found;
    RunHost("cd " + Quote(UnixPath(folder)) + " && find . -maxdepth 1 -iname 'fvc*'", &found);
    return found;
}

bool StartsWithNoCase(const CString& text, const wchar_t* start)
{
    return !_wcsnicmp(text, start, wcslen(start));
}

const wchar_t kOnCard[] = L"\\Storage Card\\ct-zip";

class CopyTargetsTest : public ::testing::Test {
protected:
    void SetUp() override { SetMessageBoxPresenter(AnswerOk); }
    // The card is left as it was, whatever the test did to it.
    void TearDown() override
    {
        SetMessageBoxPresenter(nullptr);
        testing_support::DeleteTree(kOnCard);
    }
};

} // namespace

TEST_F(CopyTargetsTest, WorkFilesLieOnTheVolumeOfTheirTarget)
{
    std::wstring folder = FreshFolder(L"WorkVolume");
    struct Case {
        const char* what;
        std::wstring targetFolder;
        const wchar_t* workStart;
    } cases[] = {
        // On a card beside its target, under one 8.3 name: a work folder would take room the result does not need.
        {"a target on the card through the root", L"\\Storage Card\\ct-volume", L"\\Storage Card\\ct-volume\\FVW"},
        {"the card's own folder through the root", L"\\Storage Card", L"\\Storage Card\\FVW"},
        {"a target in the main store through the root", folder, L"\\FVC"},
    };
    CreateDirectoryW(L"\\Storage Card\\ct-volume", nullptr);
    for (const Case& c : cases) {
        {
            CCopyTargets targets(L"\\");
            CString work;
            HANDLE file = targets.CreateWorkFile(c.targetFolder.c_str(), L"a.bin", work);
            ASSERT_NE(INVALID_HANDLE_VALUE, file) << c.what;
            CeCloseHandle(file);
            EXPECT_TRUE(StartsWithNoCase(work, c.workStart)) << c.what << ": " << std::wstring((const wchar_t*)work);
            DeleteFileW(work);
        }
        EXPECT_EQ("", WorkLeftovers(L"\\")) << c.what;
        EXPECT_EQ("", WorkLeftovers(L"\\Storage Card")) << c.what;
    }
    RemoveDirectoryW(L"\\Storage Card\\ct-volume");
}

// Work files beside a card target keep 8.3 names however many a copy makes: past FVW99999.TMP the count
// starts again at the first free name.
TEST_F(CopyTargetsTest, WorkFileNamesOnACardStayShort)
{
    const std::wstring folder = L"\\Storage Card\\ct-names";
    const std::string host = UnixPath(folder);
    ASSERT_EQ(0, RunHost("rm -rf " + Quote(host) + " && mkdir " + Quote(host) + " && cd " + Quote(host) +
                         " && python3 -c " + Quote("[open('FVW%d.TMP' % i, 'w').close() for i in range(2, 100000)]")));
    CCopyTargets targets(L"\\");
    for (int round = 0; round < 2; ++round) {
        CString work;
        HANDLE file = targets.CreateWorkFile(folder.c_str(), L"a.bin", work);
        ASSERT_NE(INVALID_HANDLE_VALUE, file) << "round " << round;
        CeCloseHandle(file);
        EXPECT_EQ(folder + L"\\FVW1.TMP", std::wstring((const wchar_t*)work)) << "round " << round;
        DeleteFileW(work);
    }
    RunHost("rm -rf " + Quote(host));
}

// The names table compares as the file system does: an entry "x\U00010400/a.txt" beside a folder
// "x\U00010428" (Deseret capital and small long I, which the file system keeps apart) makes a folder of its
// own, and "\U00010400.txt" beside "\U00010428.txt" is no replacement.
TEST_F(CopyTargetsTest, ZipEntriesBesideNamesTheFileSystemKeepsApart)
{
    std::wstring folder = FreshFolder(L"KeptApart");
    ASSERT_EQ(0, RunHost("cd " + Quote(UnixPath(folder)) + " && python3 -c " +
                         Quote("import zipfile\n"
                               "z=zipfile.ZipFile('d.zip','w')\n"
                               "z.writestr('x\\U00010400/a.txt',b'a')\n"
                               "z.writestr('\\U00010400.txt',b'capital')\n"
                               "z.close()\n")));
    std::wstring target = folder + L"\\target";
    CreateDirectoryW(target.c_str(), nullptr);
    CreateDirectoryW((target + L"\\x\U00010428").c_str(), nullptr);
    WriteFileBytes(target + L"\\\U00010428.txt", "small");
    CZipArchiveCache cache;
    CZipFile* archive = cache.GetArchive((folder + L"\\d.zip").c_str());
    ASSERT_TRUE(archive->Open());
    class Counting : public ReplaceAll {
    public:
        int OnReplaceFile(const wchar_t*) override { return ++asked, IDYES; }
        void OnEntrySkipped(const wchar_t* name, ZipSkipReason) override { skipped.push_back(name); }
        int asked = 0;
        std::vector<std::wstring> skipped;
    } callback;
    EXPECT_EQ(1, archive->ExtractTo(&callback, target.c_str()));
    EXPECT_EQ(0, callback.asked) << "no replace question";
    EXPECT_TRUE(callback.skipped.empty());
    EXPECT_TRUE(callback.cannot.empty());
    // On the host, where the names are made in UTF-8: four names, the folder of the small letter empty.
    std::string output;
    EXPECT_EQ(0, RunHost("cd " + Quote(UnixPath(target)) + " && find . | LC_ALL=C sort", &output));
    EXPECT_EQ(".\n./x\xF0\x90\x90\x80\n./x\xF0\x90\x90\x80/a.txt\n./x\xF0\x90\x90\xA8\n./\xF0\x90\x90\x80.txt\n"
              "./\xF0\x90\x90\xA8.txt\n",
              output);
    EXPECT_EQ("capital", ReadFileBytes(target + L"\\\U00010400.txt"));
    EXPECT_EQ("a", ReadFileBytes(target + L"\\x\U00010400\\a.txt"));
    EXPECT_EQ("small", ReadFileBytes(target + L"\\\U00010428.txt"));
}

TEST_F(CopyTargetsTest, TheWorkFolderIsRemovedWhileAnotherProgramListsIt)
{
    std::wstring folder = FreshFolder(L"WorkListed");
    CString workFolder;
    std::thread search;
    {
        CCopyTargets targets(folder.c_str());
        CString work;
        HANDLE file = targets.CreateWorkFile(folder.c_str(), L"a.bin", work);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        CeCloseHandle(file);
        DeleteFileW(work);
        workFolder = work.Left(work.ReverseFind(L'\\'));
        WIN32_FIND_DATAW data;
        HANDLE listing = FindFirstFileW(workFolder + L"\\*", &data);
        ASSERT_NE(INVALID_HANDLE_VALUE, listing);
        search = std::thread([listing] {
            Sleep(150);
            FindClose(listing);
        });
    }
    search.join();
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(workFolder)) << "the work folder went";
}

// Entries named like the work folder, after an existing target gave the extraction a work folder: a folder
// entry with a file in it and a file entry land as Info-ZIP puts them, visible.
TEST_F(CopyTargetsTest, ZipEntriesNamedLikeTheWorkFolderExtractLikeAnyOther)
{
    std::wstring folder = FreshFolder(L"WorkNamedEntries");
    ASSERT_EQ(0, RunHost("cd " + Quote(UnixPath(folder)) + " && python3 -c " +
                         Quote("import zipfile\n"
                               "z=zipfile.ZipFile('w.zip','w')\n"
                               "z.writestr('a.txt',b'new a')\n"
                               "z.writestr('fvc1.tmp/',b'')\n"
                               "z.writestr('fvc1.tmp/x.txt',b'x')\n"
                               "z.writestr('fvc2.tmp',b'file')\n"
                               "z.close()\n")));
    std::wstring target = folder + L"\\target", theirs = folder + L"\\theirs";
    CreateDirectoryW(target.c_str(), nullptr);
    CreateDirectoryW(theirs.c_str(), nullptr);
    WriteFileBytes(target + L"\\a.txt", "old a");
    WriteFileBytes(theirs + L"\\a.txt", "old a");
    CZipArchiveCache cache;
    CZipFile* archive = cache.GetArchive((folder + L"\\w.zip").c_str());
    ASSERT_TRUE(archive->Open());
    ReplaceAll callback;
    EXPECT_EQ(1, archive->ExtractTo(&callback, target.c_str()));
    EXPECT_TRUE(callback.cannot.empty());
    std::string output;
    EXPECT_EQ(0, RunHost("cd " + Quote(UnixPath(folder)) + " && unzip -q -o w.zip -d theirs && diff -r theirs target",
                         &output))
        << output;
    EXPECT_FALSE(CeGetFileAttributes((target + L"\\fvc1.tmp").c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ("new a", ReadFileBytes(target + L"\\a.txt"));
}

// Extracting into the root over files of the card: the replacing work files lie on the card, so the entry
// that does not fit fails and keeps its file, and the card's image (read with mtools) holds what its folder
// holds; also when the entries name the card by its short name.
TEST_F(CopyTargetsTest, ZipExtractionThroughTheRootKeepsToTheCardsCapacity)
{
    wchar_t shortCard[MAX_PATH] = L"";
    GetShortPathNameW(L"\\Storage Card", shortCard, MAX_PATH);
    ASSERT_NE(nullptr, wcschr(shortCard, L'~'));
    std::string shortName;
    for (const wchar_t* c = shortCard + 1; *c; ++c) shortName += (char)*c;
    for (const std::string& card : {std::string("Storage Card"), shortName}) {
        SCOPED_TRACE(card);
        std::wstring folder = FreshFolder(L"WorkOnCard"), onCard = kOnCard;
        testing_support::DeleteTree(onCard);
        CreateDirectoryW(onCard.c_str(), nullptr);
        for (int i = 1; i <= 6; ++i) WriteFileBytes(onCard + L"\\f" + std::to_wstring(i) + L".bin", "old");
        ASSERT_EQ(0, RunHost("cd " + Quote(UnixPath(folder)) + " && python3 -c " +
                             Quote("import zipfile,random\n"
                                   "z=zipfile.ZipFile('card.zip','w',zipfile.ZIP_STORED)\n"
                                   "for i in range(1,7):\n"
                                   "  z.writestr('" + card + "/ct-zip/f%d.bin'%i,random.Random(i).randbytes(3*1024*1024))\n"
                                   "z.close()\n")));
        CZipArchiveCache cache;
        CZipFile* archive = cache.GetArchive((folder + L"\\card.zip").c_str());
        ASSERT_TRUE(archive->Open());
        ReplaceAll callback;
        EXPECT_EQ(0, archive->ExtractTo(&callback, L"\\"));
        EXPECT_EQ(1u, callback.cannot.size()) << "the entry that did not fit";
        int replaced = 0;
        for (int i = 1; i <= 6; ++i) {
            std::string bytes = ReadFileBytes(onCard + L"\\f" + std::to_wstring(i) + L".bin");
            if (bytes.size() == 3u * 1024 * 1024) ++replaced;
            else EXPECT_EQ("old", bytes) << i;
        }
        EXPECT_GT(replaced, 0);
        EXPECT_LT(replaced, 6);
        EXPECT_EQ("", WorkLeftovers(L"\\"));
        EXPECT_EQ("", WorkLeftovers(L"\\Storage Card"));

        HANDLE raw = CeCreateFile(L"DSK1:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, raw);
        CeCloseHandle(raw);
        std::string image = testing_support::HostDeviceHome() + "/card1.img", output;
        EXPECT_EQ(0, RunHost("fsck.fat -n " + Quote(image), &output)) << output;
        EXPECT_EQ(0, RunHost("rm -rf /tmp/ct-card-out && mkdir /tmp/ct-card-out && MTOOLS_SKIP_CHECK=1 mcopy -s -n -Q -i " +
                                 Quote(image) + " ::/ct-zip /tmp/ct-card-out/ && diff -r " + Quote(UnixPath(onCard)) +
                                 " /tmp/ct-card-out/ct-zip && rm -rf /tmp/ct-card-out",
                             &output))
            << output;
    }
}
