// The archive model on archives of Info-ZIP and Python's zipfile: the entry tree, extraction compared with
// diff -r and the entries' times, zip-slip names, encrypted and damaged entries, cancelling, bad input.
#include "explorer/core/RememberedMessage.h"
#include "explorer/storage/ZipArchiveCache.h"
#include "explorer/storage/ZipFile.h"
#include "explorer/storage/tests/ZipHostTools.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceFileData.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <vector>

using namespace zip_test;

namespace {

// Bytes asked of operator new by this program so far.
std::atomic<unsigned long long> g_newBytes{0};

}  // namespace

// Runs the archive model against archives made on the host with Python's zipfile or Info-ZIP, and
// judges extraction by listing and comparing the files that result. Each test gets a fresh folder
// and opens its archive through a CZipArchiveCache, which hands out the CZipFile whose node tree
// is then searched and extracted. Message boxes are diverted into g_boxes, and StopInFile with its
// derived classes plays the user who watches, answers or cancels. This replaced operator new adds
// up the bytes requested, a sum that never goes down, so that the cost of building a tree can be
// measured as a difference.
void* operator new(size_t size)
{
    g_newBytes += size;
    // malloc(0) may return null, while operator new must give a real block even for size 0.
    if (void* block = malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

// Both forms of delete must go to free, because the blocks come from malloc above.
void operator delete(void* block) noexcept { free(block); }

void operator delete(void* block, size_t) noexcept { free(block); }

namespace {

// Shared by the tests of this program, so SetUp empties it before each one.
std::vector<MessageBoxRequest> g_boxes;

// Stands in for the user at a message box: it keeps the request, answers OK and does not ask to be
// remembered, so that a later box of the same kind is shown, and counted, again.
int RecordBox(const MessageBoxRequest& request, BOOL& remember)
{
    remember = FALSE;
    g_boxes.push_back(request);
    return IDOK;
}

class ZipFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_boxes.clear();
        SetMessageBoxPresenter(RecordBox);
    }
    // Takes the recorder out again, so it does not stay in place beyond the test that set it.
    void TearDown() override { SetMessageBoxPresenter(nullptr); }

    // Runs a shell command in the folder on the host.
    static void Host(const std::wstring& folder, const std::string& command)
    {
        std::string out;
        // A failed ASSERT leaves just this function; the test goes on and usually fails again at
        // its first use of the missing file.
        ASSERT_EQ(0, RunHost("cd " + Quote(UnixPath(folder)) + " && " + command, &out)) << command << "\n" << out;
    }
    // zipfile and os are imported before the script begins. A script that needs struct imports it
    // itself.
    static void Python(const std::wstring& folder, const std::string& script)
    {
        Host(folder, "python3 -c " + Quote("import zipfile,os\n" + script));
    }
    // The archive folder\name that the Python script writes, opened through the cache; nullptr when it cannot be.
    static CZipFile* PythonArchive(CZipArchiveCache& cache, const std::wstring& folder, const wchar_t* name,
                                   const std::string& script)
    {
        Python(folder, script);
        CZipFile* archive = cache.GetArchive((folder + L"\\" + name).c_str());
        // The cache hands out the archive and the tests never delete it, so the pointer is used
        // while the cache of the same test is alive.
        return archive->Open() ? archive : nullptr;
    }
};

// Counts the node itself too, so a whole tree includes its root: the root, 18,000 folders and one
// file in each give 1 + 18000 * 2.
size_t CountNodes(const CZipNode* node)
{
    size_t count = 1;
    for (const CZipNode* child : node->children) count += CountNodes(child);
    return count;
}

// Looks one level down and compares the name exactly; deeper nodes are reached by nesting calls. A
// missing child gives nullptr, so nested calls need the upper levels to exist.
CZipNode* Child(CZipNode* node, const wchar_t* name)
{
    for (CZipNode* child : node->children)
        if (child->name == name) return child;
    return nullptr;
}

// Stops after the given number of chunks of a file; answers "delete" at its end when stopped. Records the
// skipped entries and the replace questions, answered with replaceAnswer.
class StopInFile : public CUnzipCallback {
public:
    // The chunk budget covers the whole run and is not renewed for each file. Replacing is
    // answered with No unless the test says otherwise.
    explicit StopInFile(int chunks, int replace = IDNO) : replaceAnswer(replace), m_chunks(chunks) {}
    void OnExtractBegin(ULONGLONG, int) override {}
    void OnExtractEnd() override { ++ends; }
    void OnCannotCreate(const wchar_t* path) override { cannot.push_back(path); }
    void OnFolderEntry(const wchar_t*) override {}
    void OnEntrySkipped(const wchar_t* name, ZipSkipReason reason) override
    {
        skipped.push_back(name);
        reasons.push_back(reason);
    }
    int OnReplaceFile(const wchar_t* path) override
    {
        asked.push_back(path);
        return replaceAnswer;
    }
    int OnFileBegin(const wchar_t*, DWORD) override { return 1; }
    // Counts down before comparing: with a budget of 2 the first chunk leaves 1 and goes on, the
    // second leaves 0 and stops.
    int OnFileBytes(DWORD) override { return --m_chunks > 0; }
    // Once the budget is used up, the file's end is answered with 0 as well, so the stopped file
    // is not kept.
    int OnFileEnd() override { return m_chunks > 0; }
    void OnTestBegin(ULONGLONG, int count) override { tested = count; }
    void OnTestEnd() override { ++ends; }
    int OnTestEntryBegin(const wchar_t*, DWORD) override { return 1; }
    // Testing draws on the same budget as extraction, so a test that does both after a stop needs
    // a new callback object.
    int OnTestBytes(DWORD) override { return --m_chunks > 0; }
    int OnTestEntryEnd() override { return 1; }
    int ends = 0, tested = -1, replaceAnswer;
    std::vector<std::wstring> cannot, skipped, asked;
    std::vector<ZipSkipReason> reasons;

private:
    int m_chunks;
};

// The folder's files below it, sorted, as the host lists them (work files would show here).
std::string FilesBelow(const std::wstring& folder)
{
    std::string out;
    // Lists files and no folders, so an empty folder does not show. Paths are relative to the
    // folder, in the form "./sub/x.txt".
    RunHost("cd " + Quote(UnixPath(folder)) + " && find . -type f | sort", &out);
    return out;
}

// A Python line that changes one byte deep inside the archive's stored run of 'A's (only the CRC-32 tells).
std::string DamageTheAs(const std::string& archive)
{
    // Looking for 1000 A's in a row keeps the search from stopping at a letter in a header or
    // name. The entry is stored without compression, so byte 250,000 of its 300,000 can change
    // from 'A' to 'B' with the length and structure intact.
    return "b=bytearray(open('" + archive + "','rb').read())\n"
           "i=b.find(b'A'*1000); b[i+250000]=0x42\n"
           "open('" + archive + "','wb').write(b)\n";
}

TEST_F(ZipFileTest, TreeOfFolderEntriesImpliedFoldersAndTimes)
{
    std::wstring folder = FreshFolder(L"ModelTree");
    Python(folder, "z=zipfile.ZipFile('t.zip','w')\n"
                   "for n in ('a/','a/b.txt','c.txt','x/y.txt','p/q/r/'):\n"
                   "  z.writestr(zipfile.ZipInfo(n,(2023,4,5,6,7,8)),b'' if n.endswith('/') else b'12345')\n"
                   "z.close()\n");
    CZipArchiveCache cache;
    CZipFile* archive = cache.GetArchive((folder + L"\\t.zip").c_str());
    // The lookup ignores letter case, so two panes that spell the path differently share one
    // archive and one tree.
    EXPECT_EQ(archive, cache.GetArchive((folder + L"\\T.ZIP").c_str())) << "same archive in another letter case";
    EXPECT_FALSE(archive->IsOpen()) << "the cache does not open";
    ASSERT_TRUE(archive->Open());
    // Entries and nodes are counted apart: the five entries make eight nodes, because x, p and p/q
    // exist just through the names below them.
    EXPECT_EQ(5, archive->GetItemCount());
    CZipNode* root = archive->GetRoot();
    // The four are a, c.txt, x and p; "a/b.txt" belongs below the node that "a/" made.
    ASSERT_EQ(4u, root->children.size());
    CZipNode* a = Child(root, L"a");
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(1u, a->folder) << "a/ has attribute 0 in this archive, its name ends in /";
    ASSERT_EQ(1u, a->children.size());
    EXPECT_EQ(5u, a->children[0]->size);
    CZipNode* x = Child(root, L"x");
    ASSERT_NE(nullptr, x);
    // An index of -1 marks a folder that has no record in the archive, so code that uses the index
    // to reach an entry must check it first.
    EXPECT_EQ(-1, x->index) << "no entry of its own";
    EXPECT_EQ(1u, x->folder) << "a node with children is a folder";
    CZipNode* c = Child(root, L"c.txt");
    SYSTEMTIME st;
    FileTimeToSystemTime(&c->time, &st);
    EXPECT_EQ(2023, st.wYear) << "entry time copied for the Date column";
    // The path is given with backslashes although the archive's names use slashes.
    EXPECT_EQ(L"p\\q\\r", std::wstring(Child(Child(Child(root, L"p"), L"q"), L"r")->GetPath()));

    // Opening again without a change keeps the tree the panes point into; a changed archive gets a new one.
    DWORD generation = archive->GetGeneration();
    ASSERT_TRUE(archive->Open());
    // Nodes are handed out as plain pointers, so an unchanged archive must keep the very same
    // root, not an equal copy.
    EXPECT_EQ(root, archive->GetRoot());
    EXPECT_EQ(generation, archive->GetGeneration());
    archive->Close();
    EXPECT_FALSE(archive->IsOpen());
    EXPECT_EQ(5, archive->GetItemCount()) << "the tree stays for the panes";
    // Appending changes the size, and setting the write time to 1970 makes it differ for certain,
    // even when both writes fall within one tick of the file system's clock.
    Python(folder, "z=zipfile.ZipFile('t.zip','a')\nz.writestr('new.txt',b'n')\nz.close()\n"
                   "os.utime('t.zip',(1,1))\n");
    ASSERT_TRUE(archive->Open());
    // One change means one new tree, counted by one step of the generation. Nodes taken from the
    // earlier tree are not used beyond the reopening.
    EXPECT_EQ(generation + 1, archive->GetGeneration());
    EXPECT_EQ(6, archive->GetItemCount());
}

TEST_F(ZipFileTest, ExtractAllOfZipRArchiveEqualsTheSource)
{
    std::wstring folder = FreshFolder(L"ModelExtract");
    // The source has the cases that go wrong easily: an empty folder, an empty file, nested
    // folders, random data that hardly compresses and text that does. The two files with a fixed
    // time show whether times are restored.
    Host(folder, "mkdir -p src/docs/deep src/empty && printf 'hello' > src/docs/a.txt && : > src/zero && "
                 "head -c 200000 /dev/urandom > src/docs/deep/r.bin && seq 1 20000 > src/n.txt && "
                 "touch -d '2019-02-03 04:05:06' src/docs/a.txt src/n.txt && cd src && zip -q -r ../r.zip . && "
                 "cd .. && zip -q -r -D d.zip src");
    CZipArchiveCache cache;
    for (const wchar_t* name : {L"r.zip", L"d.zip"}) {
        CZipFile* archive = cache.GetArchive((folder + L"\\" + name).c_str());
        ASSERT_TRUE(archive->Open());
        std::wstring target = folder + L"\\out-" + name;
        CreateDirectoryW(target.c_str(), nullptr);
        ASSERT_NE(0, archive->ExtractTo(nullptr, target.c_str())) << name;
        // zip -D keeps no folder entries, so it cannot bring back the empty folder.
        bool folders = std::wstring(name) == L"r.zip";
        // r.zip was made inside src and holds its content directly; d.zip was made from outside,
        // so its names begin with "src/" and the comparison starts one level lower.
        std::string sub = folders ? "" : "/src";
        std::string out;
        // diff compares content alone, so stat checks the time: 1549166706 is 2019-02-03 04:05:06
        // UTC, the time given by touch.
        EXPECT_EQ(0, RunHost(std::string(folders ? "diff -r " : "diff -r -x empty ") + Quote(UnixPath(folder + L"\\src")) + " " +
                                 Quote(UnixPath(target) + sub) + " && [ \"$(stat -c %Y " +
                                 Quote(UnixPath(target) + sub + "/docs/a.txt") + ")\" = 1549166706 ]",
                             &out))
            << "bytes and times equal\n" << out;
    }
    EXPECT_TRUE(g_boxes.empty());

    // One folder node below a new target: its place in the archive is kept, parents created.
    CZipFile* archive = cache.GetArchive((folder + L"\\d.zip").c_str());
    CZipNode* docs = Child(Child(archive->GetRoot(), L"src"), L"docs");
    ASSERT_NE(nullptr, docs);
    std::wstring part = folder + L"\\part";
    // The folder "part" does not exist yet. The node's path counts from the archive's root, so
    // a.txt arrives as src\docs\a.txt and not directly in "part".
    ASSERT_NE(0, archive->ExtractItemTo(nullptr, docs, part.c_str()));
    EXPECT_EQ("hello", ReadFileBytes(part + L"\\src\\docs\\a.txt"));
    EXPECT_TRUE(Exists(part + L"\\src\\docs\\deep\\r.bin"));
    // n.txt lies beside docs and not below it, so extracting the docs node must not bring it.
    EXPECT_FALSE(Exists(part + L"\\src\\n.txt"));
}

TEST_F(ZipFileTest, ZipSlipWritesNothingOutsideTheTarget)
{
    std::wstring folder = FreshFolder(L"ModelSlip");
    Python(folder, "z=zipfile.ZipFile('slip.zip','w')\n"
                   "for n in ('../outside.txt','../../outside2.txt','/abs.txt','C:/drive.txt','a/../../b.txt','ok.txt'):\n"
                   "  z.writestr(n,b'x')\n"
                   "z.close()\n");
    std::wstring target = folder + L"\\target";
    CreateDirectoryW(target.c_str(), nullptr);
    CZipArchiveCache cache;
    CZipFile* archive = cache.GetArchive((folder + L"\\slip.zip").c_str());
    ASSERT_TRUE(archive->Open());
    archive->ExtractTo(nullptr, target.c_str());
    std::string out;
    // The listing starts one folder above the target, so a file that escaped by one step would
    // show up in it.
    RunHost("cd " + Quote(UnixPath(folder)) + " && find . -type f | sort", &out);
    // Each name is cut down to what lies below the target: "C:/drive.txt" becomes drive.txt and
    // "a/../../b.txt" becomes b.txt. outside2.txt, which asks for two steps up, is found inside as
    // well.
    EXPECT_EQ("./slip.zip\n./target/abs.txt\n./target/b.txt\n./target/drive.txt\n./target/ok.txt\n"
              "./target/outside.txt\n./target/outside2.txt\n",
              out);
}

TEST_F(ZipFileTest, AnEncryptedEntryIsRefusedForItselfAndTheRestExtract)
{
    std::wstring folder = FreshFolder(L"ModelEncrypted");
    // The three zip calls append to one archive, and the password applies to the second alone. The
    // encrypted entry thus stands between two plain ones, which shows that extraction goes on
    // after it.
    Host(folder, "printf 'plain' > a.txt && printf 'secret' > b.txt && printf 'after' > c.txt && "
                 "zip -q mixed.zip a.txt && zip -q -P pw mixed.zip b.txt && zip -q mixed.zip c.txt");
    std::wstring target = folder + L"\\target";
    CreateDirectoryW(target.c_str(), nullptr);
    CZipArchiveCache cache;
    CZipFile* archive = cache.GetArchive((folder + L"\\mixed.zip").c_str());
    ASSERT_TRUE(archive->Open());
    // A refused entry does not make the extraction fail; the result stays nonzero and the user
    // learns of it through the box.
    EXPECT_NE(0, archive->ExtractTo(nullptr, target.c_str()));
    EXPECT_EQ("./a.txt\n./c.txt\n", FilesBelow(target)) << "b.txt is not written, c.txt after it is";
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ(L"Encryption not supported", std::wstring(g_boxes[0].subtitle));
    EXPECT_EQ(L"b.txt was not extracted: encrypted zip archives are not supported in this version of Ferrovane. "
              L"The other entries go on.",
              std::wstring(g_boxes[0].text));
    // A test reads past encrypted entries.
    EXPECT_EQ(eZipTestPassed, archive->Test(nullptr));
}

TEST_F(ZipFileTest, DamagedArchiveTestNamesTheEntryAndExtractionLeavesNoPartialFile)
{
    std::wstring folder = FreshFolder(L"ModelDamaged");
    Python(folder, "z=zipfile.ZipFile('d.zip','w')\n"
                   "z.writestr('first.txt',b'fine')\n"
                   "z.writestr('bad.bin',b'A'*300000)\n"
                   "z.writestr('last.txt',b'end')\n"
                   "z.close()\n" + DamageTheAs("d.zip"));
    CZipArchiveCache cache;
    CZipFile* archive = cache.GetArchive((folder + L"\\d.zip").c_str());
    ASSERT_TRUE(archive->Open());
    // The budget is far more than the data needs, so the callback does not stop the test and the
    // damage alone decides the result.
    StopInFile never(1000000);
    EXPECT_EQ(eZipTestDamaged, archive->Test(&never));
    EXPECT_EQ(L"bad.bin", std::wstring(archive->GetFailedEntry()));
    EXPECT_EQ(1, never.ends) << "the test's end event comes after damage too";
    std::wstring target = folder + L"\\target";
    CreateDirectoryW(target.c_str(), nullptr);
    // Damaged data ends the extraction with 0, unlike an encrypted entry, which is passed over.
    // What was written before it, first.txt, stays.
    EXPECT_EQ(0, archive->ExtractTo(nullptr, target.c_str()));
    EXPECT_EQ("fine", ReadFileBytes(target + L"\\first.txt"));
    EXPECT_FALSE(Exists(target + L"\\bad.bin")) << "the damaged file is removed";
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ(L"Unsupported zip format", std::wstring(g_boxes[0].subtitle));
}

TEST_F(ZipFileTest, CancelLeavesNoPartialFileAndIsNoPass)
{
    std::wstring folder = FreshFolder(L"ModelCancel");
    // Random bytes do not shrink, so the entry stays near 500,000 bytes and is read in several
    // chunks, which the stop at the second one relies on.
    Python(folder, "z=zipfile.ZipFile('c.zip','w',zipfile.ZIP_DEFLATED)\n"
                   "z.writestr('big.bin',os.urandom(500000))\nz.close()\n");
    CZipArchiveCache cache;
    CZipFile* archive = cache.GetArchive((folder + L"\\c.zip").c_str());
    ASSERT_TRUE(archive->Open());
    std::wstring target = folder + L"\\target";
    CreateDirectoryW(target.c_str(), nullptr);
    StopInFile stop(2);
    EXPECT_EQ(0, archive->ExtractTo(&stop, target.c_str()));
    EXPECT_FALSE(Exists(target + L"\\big.bin"));
    StopInFile stopTest(2);
    // Cancelling has a result of its own: it must read neither as passed nor as damaged, since the
    // rest of the data was not looked at.
    EXPECT_EQ(eZipTestCancelled, archive->Test(&stopTest));
}

TEST_F(ZipFileTest, BadInputGivesAnEmptyListingNeverACrash)
{
    std::wstring folder = FreshFolder(L"ModelBadInput");
    WriteFileBytes(folder + L"\\empty.zip", "");
    // Cutting 30 bytes removes the whole end record (22 bytes) and the last 8 bytes of the
    // directory. none.zip is the opposite case: a valid archive that consists of the end record
    // alone.
    Python(folder, "z=zipfile.ZipFile('w.zip','w')\n"
                   "for i in range(1000): z.writestr('many/f%04d.txt'%i,b'%d'%i)\n"
                   "z.writestr('zero.txt',b'')\n"
                   "z.close()\n"
                   "b=open('w.zip','rb').read(); open('cut.zip','wb').write(b[:len(b)-30])\n"
                   "zipfile.ZipFile('none.zip','w').close()\n");
    CZipArchiveCache cache;
    for (const wchar_t* name : {L"empty.zip", L"cut.zip", L"missing.zip"}) {
        CZipFile* archive = cache.GetArchive((folder + L"\\" + name).c_str());
        EXPECT_FALSE(archive->Open()) << name;
        // IsEmptyArchive also answers TRUE for a file that is no archive or is missing, so it does
        // not tell an empty archive from an unreadable one; Open does.
        EXPECT_TRUE(CZipFile::IsEmptyArchive((folder + L"\\" + name).c_str())) << name;
        EXPECT_EQ(0, archive->ExtractTo(nullptr, folder.c_str())) << name;
    }
    // One box for each of the three files, so opening them and asking whether they are empty
    // showed none.
    EXPECT_EQ(3u, g_boxes.size()) << "each extraction said the format is not supported";
    CZipFile* none = cache.GetArchive((folder + L"\\none.zip").c_str());
    EXPECT_TRUE(none->Open());
    EXPECT_TRUE(none->IsEmpty());
    EXPECT_TRUE(none->GetRoot()->children.empty());
    EXPECT_TRUE(CZipFile::IsEmptyArchive((folder + L"\\none.zip").c_str()));

    CZipFile* wide = cache.GetArchive((folder + L"\\w.zip").c_str());
    // The unsigned difference of two tick counts stays right even when the counter wraps between
    // them.
    DWORD start = GetTickCount();
    ASSERT_TRUE(wide->Open());
    EXPECT_LT(GetTickCount() - start, 5000u);
    CZipNode* many = Child(wide->GetRoot(), L"many");
    ASSERT_NE(nullptr, many);
    // A thousand names in one folder must share a single "many" node, though the archive has no
    // entry for that folder.
    EXPECT_EQ(1000u, many->children.size());
    EXPECT_FALSE(CZipFile::IsEmptyArchive((folder + L"\\w.zip").c_str()));
    std::wstring target = folder + L"\\target";
    CZipNode* zero = Child(wide->GetRoot(), L"zero.txt");
    // An entry of length 0 has no data to write, yet its file must be made.
    ASSERT_NE(0, wide->ExtractItemTo(nullptr, zero, target.c_str())) << "a missing target folder is created";
    EXPECT_TRUE(Exists(target + L"\\zero.txt"));
    EXPECT_EQ(eZipTestPassed, wide->Test(nullptr));
}

// Building the tree costs no more per node for deep names than for shallow ones: 300 names 120 folders deep
// (each under a folder of its own) against 18,000 names one folder deep, some 36,000 nodes each (the shallow
// archive's entries add their own share). A copy of the path above every node made each deep node cost its
// depth over again (some 510 bytes a node against 350).
TEST_F(ZipFileTest, DeepNamesCostNoMorePerNodeThanShallowOnes)
{
    std::wstring folder = FreshFolder(L"ModelDeep");
    // Each deep name makes 122 nodes: its number, 120 folders called "a" and the file "f". 300 of
    // them are 36,600 nodes, close to the 36,000 of the flat archive, so the two averages can be
    // compared.
    Python(folder, "z=zipfile.ZipFile('deep.zip','w')\n"
                   "for i in range(300): z.writestr('%03d/'%i+'a/'*120+'f',b'')\n"
                   "z.close()\n"
                   "z=zipfile.ZipFile('flat.zip','w')\n"
                   "for i in range(18000): z.writestr('%05d/f'%i,b'')\n"
                   "z.close()\n");
    CZipArchiveCache cache;
    auto bytesPerNode = [&](const wchar_t* name, size_t nodes) {
        CZipFile* archive = cache.GetArchive((folder + L"\\" + name).c_str());
        // Taken after GetArchive, so that what the cache allocates for the archive object is left
        // out. Blocks freed during Open still count, because the sum never goes down.
        const unsigned long long before = g_newBytes;
        EXPECT_TRUE(archive->Open()) << std::string(name, name + wcslen(name));
        const unsigned long long bytes = g_newBytes - before;
        // The node count is checked as well, since a tree with fewer nodes than assumed would make
        // the average meaningless.
        EXPECT_EQ(nodes, CountNodes(archive->GetRoot())) << std::string(name, name + wcslen(name));
        return (double)bytes / (double)nodes;
    };
    const double shallow = bytesPerNode(L"flat.zip", 1 + 18000 * 2), deep = bytesPerNode(L"deep.zip", 1 + 300 * 122);
    // The flat archive carries 18,000 entry records against 300, which raises its average. The
    // deep one must stay below it, which it could not if each node stored its full path.
    EXPECT_LT(deep, shallow) << "bytes per node: " << deep << " deep, " << shallow << " shallow";
}

TEST_F(ZipFileTest, AnExistingFileIsReplacedOnlyWhenAllowedAndTheEntryIsWhole)
{
    std::wstring folder = FreshFolder(L"ModelReplace");
    Python(folder, "z=zipfile.ZipFile('r.zip','w')\n"
                   "z.writestr('a.txt',b'new a')\n"
                   "z.writestr('bad.bin',b'A'*300000)\n"
                   "z.writestr('big.bin',os.urandom(500000),zipfile.ZIP_DEFLATED)\n"
                   "z.close()\n" + DamageTheAs("r.zip"));
    CZipArchiveCache cache;
    CZipFile* archive = cache.GetArchive((folder + L"\\r.zip").c_str());
    ASSERT_TRUE(archive->Open());
    // Each row is one extraction onto an existing file: the user's answer, the chunk at which it
    // stops, the disk limit, and then the content and result expected.
    struct {
        const char* what;
        const wchar_t* entry;
        bool callback;
        int answer, stopAfter;
        const char* content;
        int result;
        ULONGLONG diskFullAfter;  // bytes written before the disk is full; 0: never
    } cases[] = {
        {"No keeps the file and goes on", L"a.txt", true, IDNO, 1000, "old", 1, 0},
        {"Cancel keeps the file and stops", L"a.txt", true, IDCANCEL, 1000, "old", 0, 0},
        {"Yes replaces the file", L"a.txt", true, IDYES, 1000, "new a", 1, 0},
        {"a damaged entry keeps the file", L"bad.bin", true, IDYES, 1000, "old", 0, 0},
        {"an entry stopped halfway keeps the file", L"big.bin", true, IDYES, 2, "old", 0, 0},
        {"a full disk keeps the file", L"big.bin", true, IDYES, 1000, "old", 0, 200000},
        {"without anyone to ask the file is kept", L"a.txt", false, IDYES, 1000, "old", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring target = folder + L"\\target";
        // Each case starts with an empty target, so neither a replaced file nor a leftover of the
        // case before can change its outcome.
        testing_support::DeleteTree(target);
        CreateDirectoryW(target.c_str(), nullptr);
        std::wstring path = target + L"\\" + c.entry;
        WriteFileBytes(path, "old");
        StopInFile recorder(c.stopAfter, c.answer);
        CZipNode* node = Child(archive->GetRoot(), c.entry);
        ASSERT_NE(nullptr, node);
        // Set after "old" has been written, so the limit counts the extraction's writes alone. The
        // 200,000 bytes run out inside the 500,000 of big.bin.
        if (c.diskFullAfter) CeFailWritesAfter(c.diskFullAfter, ERROR_DISK_FULL);
        // The result tells whether the extraction may go on, not whether the file was replaced: No
        // gives 1 with the old file kept, Cancel gives 0. Without a callback there is nobody to
        // ask, which counts as No.
        EXPECT_EQ(c.result, archive->ExtractItemTo(c.callback ? &recorder : nullptr, node, target.c_str()));
        // The fault must be cleared before the next case writes its "old" file, which would
        // otherwise fail too.
        CeClearFileFaults();
        // Five characters are enough to tell "new a" from "old", and they keep the random content
        // of big.bin out of a failure message.
        EXPECT_EQ(c.content, ReadFileBytes(path).substr(0, 5));
        EXPECT_EQ("./" + UnixPath(path).substr(UnixPath(target).size() + 1) + "\n", FilesBelow(target))
            << "no work file is left";
        if (c.callback) {
            // The user is asked exactly once, with the full path, also in the cases where the
            // entry fails afterwards.
            EXPECT_EQ(std::vector<std::wstring>{path}, recorder.asked);
        }
    }
}

// Makes the given file, holding "old", as the named entry begins: after the folder was listed for the entry
// before it, before the entry's own file is made.
class MakesTargetAtBegin : public StopInFile {
public:
    // A null entry means that no file is made; it becomes an empty string, because a std::wstring
    // cannot be built from a null pointer. The budget of 1000 chunks lets these small entries
    // finish.
    MakesTargetAtBegin(int answer, const wchar_t* entry, const std::wstring& path)
        : StopInFile(1000, answer), m_entry(entry ? entry : L""), m_path(path)
    {
    }
    int OnFileBegin(const wchar_t* name, DWORD size) override
    {
        // The file is made within the callback, before extraction gets the answer that lets it go
        // on. An empty path switches this off.
        if (!m_path.empty() && m_entry == name) WriteFileBytes(m_path, "old");
        return StopInFile::OnFileBegin(name, size);
    }

private:
    std::wstring m_entry, m_path;
};

TEST_F(ZipFileTest, TargetsAreFoundAsTheDeviceNamesThemAndOneMadeMeanwhileIsAskedAbout)
{
    std::wstring folder = FreshFolder(L"ModelTargets");
    CZipArchiveCache cache;
    // first.txt stands before a.txt on purpose of the second to fourth case: by the time a.txt
    // begins, the target folder has already been looked at once.
    CZipFile* archive = PythonArchive(cache, folder, L"t.zip",
                                      "z=zipfile.ZipFile('t.zip','w')\n"
                                      "z.writestr('first.txt',b'new f')\n"
                                      "z.writestr('a.txt',b'new a')\n"
                                      "z.writestr('sub/x.txt',b'new x')\n"
                                      "z.close()\n");
    ASSERT_NE(nullptr, archive);
    std::wstring target = folder + L"\\target";
    // The members up to "files" are set in each row; "skipped" has a default because just the last
    // case leaves an entry out.
    struct {
        const char* what;
        const wchar_t* before;  // a file holding "old" before the extraction
        const wchar_t* during;  // a file made holding "old" as its entry begins
        int answer, result;
        const wchar_t* asked;   // the one question, if any
        const wchar_t* cannot;  // the one path reported as not created, if any
        const char* files;      // the files below the target afterwards, with their first bytes
        const wchar_t* skipped = nullptr;  // the one entry left out, if any
    } cases[] = {
        {"a file of the name in another case is asked about; No keeps it", L"A.TXT", nullptr, IDNO, 1, L"a.txt",
         nullptr, "./A.TXT old\n./first.txt new f\n./sub/x.txt new x\n"},
        {"a file made after the folder was listed is asked about; No keeps it", nullptr, L"a.txt", IDNO, 1,
         L"a.txt", nullptr, "./a.txt old\n./first.txt new f\n./sub/x.txt new x\n"},
        {"a file made after the folder was listed is asked about; Yes replaces it", nullptr, L"a.txt", IDYES, 1,
         L"a.txt", nullptr, "./a.txt new a\n./first.txt new f\n./sub/x.txt new x\n"},
        {"a file made after the folder was listed is asked about; Cancel keeps it and stops", nullptr, L"a.txt",
         IDCANCEL, 0, L"a.txt", nullptr, "./a.txt old\n./first.txt new f\n"},
        {"a file where a folder must go is kept, the entry named and the rest extracted", L"sub", nullptr, IDYES, 1,
         nullptr, nullptr, "./a.txt new a\n./first.txt new f\n./sub old\n", L"sub/x.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::DeleteTree(target);
        CreateDirectoryW(target.c_str(), nullptr);
        if (c.before) WriteFileBytes(target + L"\\" + c.before, "old");
        MakesTargetAtBegin recorder(c.answer, c.during, c.during ? target + L"\\" + c.during : std::wstring());
        EXPECT_EQ(c.result, archive->ExtractTo(&recorder, target.c_str()));
        // The question names the file as the entry spells it, a.txt, even when the file on disk is
        // called A.TXT.
        EXPECT_EQ(c.asked ? std::vector<std::wstring>{target + L"\\" + c.asked} : std::vector<std::wstring>{},
                  recorder.asked);
        // None of these cases fills "cannot": a file in the place of a folder is reported as a
        // skipped entry, not as a path that could not be created.
        EXPECT_EQ(c.cannot ? std::vector<std::wstring>{target + L"\\" + c.cannot} : std::vector<std::wstring>{},
                  recorder.cannot);
        // The name reported here is the entry's own, with its slash, while questions carry full
        // paths of the device.
        EXPECT_EQ(c.skipped ? std::vector<std::wstring>{c.skipped} : std::vector<std::wstring>{}, recorder.skipped);
        std::string listing;
        // Prints each path followed by its content, so one comparison shows both which files exist
        // and whether they are old or new.
        RunHost("cd " + Quote(UnixPath(target)) + " && for f in $(find . -type f | sort); do echo $f $(cat $f); done",
                &listing);
        EXPECT_EQ(c.files, listing);
        std::string leftover;
        // Searches without regard to case and without limiting the type, so a folder whose name
        // begins with these letters is found as well as a file.
        RunHost("cd " + Quote(UnixPath(target)) + " && find . -iname 'fvc*'", &leftover);
        EXPECT_EQ("", leftover) << "no work file or folder is left";
    }
}

// Notes, at an entry's first chunk, whether its file is being written at its own path and whether the
// target holds anything besides it.
class WatchesTheFile : public StopInFile {
public:
    WatchesTheFile(int chunks, const std::wstring& target, const std::wstring& path)
        : StopInFile(chunks), m_target(target), m_path(path)
    {
    }
    int OnFileBytes(DWORD count) override
    {
        // Looks once, at the first chunk, while the file is still being written. Later chunks skip
        // the host command and go straight to the countdown.
        if (!watched) {
            watched = true;
            inPlace = Exists(m_path) != FALSE;
            // -mindepth 1 leaves out the target itself but lists folders as well as files, so a
            // work folder would be seen too.
            RunHost("cd " + Quote(UnixPath(m_target)) + " && find . -mindepth 1 | sort", &besides);
        }
        return StopInFile::OnFileBytes(count);
    }
    bool watched = false, inPlace = false;
    std::string besides;

private:
    std::wstring m_target, m_path;
};

// p.zip: big.bin (random, deflated), bad.bin (its CRC-32 wrong) and short.txt, whose sizes are raised in both
// headers (local at 22, central at 24) past what its data holds.
std::string FailingEntriesScript()
{
    // The name follows 30 fixed bytes in a local header and 46 in a directory record, so stepping
    // back from its first and last occurrence finds both. The data is 12 * 50 = 600 bytes, and the
    // size is raised to 1600. The A's are damaged before the file is read again, so both changes
    // end up in the archive.
    return "import struct\n"
           "z=zipfile.ZipFile('p.zip','w')\n"
           "z.writestr('big.bin',os.urandom(500000),zipfile.ZIP_DEFLATED)\n"
           "z.writestr('bad.bin',b'A'*300000)\n"
           "z.writestr('short.txt',b'hello world '*50,zipfile.ZIP_DEFLATED)\n"
           "z.close()\n" + DamageTheAs("p.zip") +
           "b=bytearray(open('p.zip','rb').read())\n"
           "for at,field in ((b.find(b'short.txt')-30,22),(b.rfind(b'short.txt')-46,24)):\n"
           "  b[at+field:at+field+4]=struct.pack('<I',600+1000)\n"
           "open('p.zip','wb').write(b)\n";
}

TEST_F(ZipFileTest, ANewFileIsWrittenInPlaceAndNothingIsLeftWhenItsEntryFails)
{
    std::wstring folder = FreshFolder(L"ModelInPlace");
    CZipArchiveCache cache;
    CZipFile* archive = PythonArchive(cache, folder, L"p.zip", FailingEntriesScript());
    ASSERT_NE(nullptr, archive);
    // No file exists beforehand in these cases, so nothing is asked. They differ in how the entry
    // ends, and a failed one must take its half-written file away.
    struct {
        const char* what;
        const wchar_t* entry;
        int stopAfter;
        ULONGLONG diskFullAfter;  // bytes written before the disk is full; 0: never
        int result;
        bool kept, cannot;  // the file is there afterwards; it was reported as not created
    } cases[] = {
        {"a whole entry is kept", L"big.bin", 1000, 0, 1, true, false},
        {"a wrong CRC-32", L"bad.bin", 1000, 0, 0, false, false},
        {"data cut short", L"short.txt", 1000, 0, 0, false, false},
        {"cancelled halfway", L"big.bin", 2, 0, 0, false, false},
        {"the disk full halfway", L"big.bin", 1000, 200000, 0, false, true},
    };
    std::wstring target = folder + L"\\target";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::DeleteTree(target);
        CreateDirectoryW(target.c_str(), nullptr);
        std::wstring path = target + L"\\" + c.entry;
        WatchesTheFile watch(c.stopAfter, target, path);
        CZipNode* node = Child(archive->GetRoot(), c.entry);
        ASSERT_NE(nullptr, node);
        if (c.diskFullAfter) CeFailWritesAfter(c.diskFullAfter, ERROR_DISK_FULL);
        EXPECT_EQ(c.result, archive->ExtractItemTo(&watch, node, target.c_str()));
        CeClearFileFaults();
        // Unlike a replacement, a new file has no old content to protect, so it may be written
        // under its final name from the start.
        EXPECT_TRUE(watch.inPlace) << "written at its own path";
        std::string own = "./" + UnixPath(path).substr(UnixPath(target).size() + 1) + "\n";
        EXPECT_EQ(own, watch.besides) << "no work folder beside it";
        std::string after;
        RunHost("cd " + Quote(UnixPath(target)) + " && find . -mindepth 1 | sort", &after);
        // For a failed entry the target must be entirely empty, folders included.
        EXPECT_EQ(c.kept ? own : "", after) << "nothing else left";
        // A full disk is the one failure here that reports the path as not created; bad data and
        // cancelling do not.
        EXPECT_EQ(c.cannot ? std::vector<std::wstring>{path} : std::vector<std::wstring>{}, watch.cannot);
    }
    // The whole entry is the archive's, as Info-ZIP extracts it.
    std::wstring theirs = folder + L"\\theirs";
    CreateDirectoryW(theirs.c_str(), nullptr);
    testing_support::DeleteTree(target);
    CreateDirectoryW(target.c_str(), nullptr);
    ASSERT_NE(0, archive->ExtractItemTo(nullptr, Child(archive->GetRoot(), L"big.bin"), target.c_str()));
    // The content is random, so there is no expected text to compare with; a second extraction by
    // unzip supplies it, and cmp compares byte by byte.
    Host(folder, "unzip -q p.zip big.bin -d theirs && cmp theirs/big.bin target/big.bin");
}

TEST_F(ZipFileTest, EntriesThatCannotBePlacedAreNamedAndTheRestExtract)
{
    std::wstring folder = FreshFolder(L"ModelSkipped");
    CZipArchiveCache cache;
    CZipFile* archive =
        PythonArchive(cache, folder, L"s.zip",
                      "z=zipfile.ZipFile('s.zip','w')\n"
                      "for n in ('first.txt','\\\\\\\\?\\\\C:\\\\evil12.txt','n'*299+'1','n'*299+'2','z_last.txt'):\n"
                      "  z.writestr(n,b'x')\n"
                      "z.close()\n");
    ASSERT_NE(nullptr, archive);
    for (CZipNode* child : archive->GetRoot()->children)
        EXPECT_NE(L'n', child->name[0]) << "a name cut to 260 characters is no node: two would show as one";
    // Testing reads data and creates nothing, so a name that cannot be placed is no fault there.
    EXPECT_EQ(eZipTestPassed, archive->Test(nullptr)) << "their data is sound";
    std::wstring target = folder + L"\\target";
    CreateDirectoryW(target.c_str(), nullptr);
    StopInFile recorder(1000);
    EXPECT_NE(0, archive->ExtractTo(&recorder, target.c_str()));
    std::wstring cut(kZipMaxName, L'n');
    // The two long names differ just in character 300, beyond the cut, so both are reported with
    // the same shortened text. The first name lost its leading backslashes in cleaning and is
    // still refused.
    EXPECT_EQ((std::vector<std::wstring>{L"?\\C:\\evil12.txt", cut, cut}), recorder.skipped);
    EXPECT_EQ("./first.txt\n./z_last.txt\n", FilesBelow(target));
}

TEST_F(ZipFileTest, ShortAndBzip2EntriesFailTheTestAndAreNotExtracted)
{
    std::wstring folder = FreshFolder(L"ModelUnreadable");
    // Sizes raised in both headers (local at 22, central at 24) past what the data holds, CRC-32 unchanged.
    Python(folder, "import struct\n"
                   "def short(name,data,method):\n"
                   "  z=zipfile.ZipFile(name,'w')\n"
                   "  z.writestr('ok.txt',b'fine')\n"
                   "  z.writestr('short.txt',data,method)\n"
                   "  z.close()\n"
                   "  b=bytearray(open(name,'rb').read())\n"
                   "  for sig,at in ((b'PK\\x03\\x04',22),(b'PK\\x01\\x02',24)):\n"
                   "    i=b.find(sig,b.find(sig)+1)\n"
                   "    b[i+at:i+at+4]=struct.pack('<I',len(data)+1000)\n"
                   "  open(name,'wb').write(b)\n"
                   "short('stored.zip',b'hello',zipfile.ZIP_STORED)\n"
                   "short('deflated.zip',b'hello world '*50,zipfile.ZIP_DEFLATED)\n"
                   "z=zipfile.ZipFile('bz.zip','w')\n"
                   "z.writestr('ok.txt',b'fine')\n"
                   "z.writestr('short.txt',b'bzip2 data '*100,zipfile.ZIP_BZIP2)\n"
                   "z.writestr('after.txt',b'after')\n"
                   "z.close()\n");
    CZipArchiveCache cache;
    for (const wchar_t* name : {L"stored.zip", L"deflated.zip", L"bz.zip"}) {
        SCOPED_TRACE(testing::Message() << std::string(name, name + wcslen(name)));
        CZipFile* archive = cache.GetArchive((folder + L"\\" + name).c_str());
        ASSERT_TRUE(archive->Open());
        // An unknown method counts as damage in a test, because the data cannot be checked,
        // although extraction merely passes the entry over.
        EXPECT_EQ(eZipTestDamaged, archive->Test(nullptr));
        EXPECT_EQ(L"short.txt", std::wstring(archive->GetFailedEntry()));
        std::wstring target = folder + L"\\out-" + name;
        CreateDirectoryW(target.c_str(), nullptr);
        // Emptied for each archive, so the count of one below belongs to this extraction.
        g_boxes.clear();
        // Damaged data stops the extraction; an entry of another method is refused for itself.
        bool bzip2 = std::wstring(name) == L"bz.zip";
        EXPECT_EQ(bzip2 ? 1 : 0, archive->ExtractTo(nullptr, target.c_str()));
        EXPECT_EQ(bzip2 ? "./after.txt\n./ok.txt\n" : "./ok.txt\n", FilesBelow(target));
        ASSERT_EQ(1u, g_boxes.size());
        EXPECT_EQ(bzip2 ? L"short.txt is compressed with a method this program cannot decompress. It was not extracted."
                        : L"Unsupported or invalid zip format.",
                  std::wstring(g_boxes[0].text));
    }
}

TEST_F(ZipFileTest, ArchiveClaimingMoreEntriesThanItsDirectoryHoldsIsRefusedAtOnce)
{
    std::wstring folder = FreshFolder(L"ModelCount");
    // A 64-bit end record claiming 0x10000000 entries, its locator and the end record, padded to 102 bytes;
    // written long ago, so that no wait for a writer comes into the time.
    Python(folder, "import struct\n"
                   "n=0x10000000\n"
                   "b=b'\\0'*4+struct.pack('<IQHHIIQQQQ',0x06064b50,44,45,45,0,0,n,n,0,0)\n"
                   "b+=struct.pack('<IIQI',0x07064b50,0,4,1)\n"
                   "b+=struct.pack('<IHHHHIIH',0x06054b50,0,0,0xFFFF,0xFFFF,0xFFFFFFFF,0xFFFFFFFF,0)\n"
                   "open('count.zip','wb').write(b)\n"
                   "import os\n"
                   "os.utime('count.zip', (1000000000, 1000000000))\n");
    ASSERT_EQ(102u, ReadFileBytes(folder + L"\\count.zip").size());
    CZipArchiveCache cache;
    CZipFile* archive = cache.GetArchive((folder + L"\\count.zip").c_str());
    // The time covers opening, testing and extracting together. The claimed 268,435,456 entries
    // must be turned down by comparison with the file's size, before memory or a loop is spent on
    // them.
    DWORD start = GetTickCount();
    EXPECT_FALSE(archive->Open());
    EXPECT_EQ(eZipTestDamaged, archive->Test(nullptr));
    EXPECT_EQ(0, archive->ExtractTo(nullptr, folder.c_str()));
    EXPECT_LT(GetTickCount() - start, 1000u);
}

TEST_F(ZipFileTest, EntriesWhoseFileCannotBeMadeAreNamedAndTheRestExtract)
{
    std::wstring folder = FreshFolder(L"ModelNames");
    CZipArchiveCache cache;
    // Characters and names no file can have here, steps that name nothing, a file and a folder of one name.
    CZipFile* archive = PythonArchive(cache, folder, L"n.zip",
                                      "z=zipfile.ZipFile('n.zip','w')\n"
                                      "for n in ('first.txt','q?.txt','star*.txt','lt<.txt','gt>.txt','quote'+chr(34)+'.txt',"
                                      "'pipe|.txt','ctl'+chr(1)+'.txt','sp /x.txt','.../y.txt','nul/z.txt','COM1.txt',"
                                      "'a','a/','a/b.txt','dir/','dir','..','a/..','./dot.txt','d/./e.txt','z_last.txt'):\n"
                                      "  z.writestr(n,b'' if n.endswith('/') else n.encode())\n"
                                      "z.close()\n");
    ASSERT_NE(nullptr, archive);
    std::vector<std::wstring> nodes;
    for (CZipNode* child : archive->GetRoot()->children) nodes.push_back(child->name.GetString());
    std::sort(nodes.begin(), nodes.end());
    // "a" and "dir" appear once each although a file and a folder of that name are in the archive.
    // "./dot.txt" and "d/./e.txt" stand under their cleaned names.
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"d", L"dir", L"dot.txt", L"first.txt", L"z_last.txt"}), nodes)
        << "no node for a name that cannot be made, nor for a \".\" step";
    EXPECT_EQ(eZipTestPassed, archive->Test(nullptr)) << "their data is sound";
    std::wstring target = folder + L"\\target";
    CreateDirectoryW(target.c_str(), nullptr);
    StopInFile recorder(1000);
    EXPECT_NE(0, archive->ExtractTo(&recorder, target.c_str()));
    // The list follows the order of the archive. Whichever comes first gets the name: the file "a"
    // stays and "a/" and "a/b.txt" are left out, while "dir/" stays and the file "dir" is left
    // out.
    EXPECT_EQ((std::vector<std::wstring>{L"q?.txt", L"star*.txt", L"lt<.txt", L"gt>.txt", L"quote\".txt", L"pipe|.txt",
                                         L"ctl\x01.txt", L"sp /x.txt", L".../y.txt", L"nul/z.txt", L"COM1.txt", L"a/",
                                         L"a/b.txt", L"dir", L"..", L"a/.."}),
              recorder.skipped);
    // The first eleven names can never be made here. The next three have possible names but find
    // their place taken, and ".." and "a/.." have nothing left after cleaning.
    std::vector<ZipSkipReason> reasons(11, eZipSkipBadName);
    reasons.insert(reasons.end(), {eZipSkipNotCreated, eZipSkipNotCreated, eZipSkipNotCreated, eZipSkipBadName,
                                   eZipSkipBadName});
    EXPECT_EQ(reasons, recorder.reasons);
    EXPECT_TRUE(recorder.cannot.empty());
    // The folder "dir" is missing from this list because it is empty and the listing shows files
    // alone.
    EXPECT_EQ("./a\n./d/e.txt\n./dot.txt\n./first.txt\n./z_last.txt\n", FilesBelow(target));
    // Each file's data is its own name, so "a" shows that the later entries "a/" and "a/b.txt" did
    // not overwrite it.
    EXPECT_EQ("a", ReadFileBytes(target + L"\\a"));

    // A folder node names the entries below it that are no node.
    CZipFile* below = PythonArchive(cache, folder, L"b.zip",
                                    "z=zipfile.ZipFile('b.zip','w')\n"
                                    "for n in ('d/ok.txt','d/q?.txt','other/q?.txt'): z.writestr(n,b'x')\n"
                                    "z.close()\n");
    ASSERT_NE(nullptr, below);
    StopInFile belowRecorder(1000);
    std::wstring part = folder + L"\\part";
    EXPECT_NE(0, below->ExtractItemTo(&belowRecorder, Child(below->GetRoot(), L"d"), part.c_str()));
    // "other/q?.txt" is just as impossible but lies outside the extracted folder, so it is not
    // mentioned.
    EXPECT_EQ(std::vector<std::wstring>{L"d/q?.txt"}, belowRecorder.skipped);
    EXPECT_EQ("./d/ok.txt\n", FilesBelow(part));
}

TEST_F(ZipFileTest, AnEntryOfAnArchiveReplacedSinceItWasReadIsNotExtracted)
{
    const std::wstring folder = FreshFolder(L"ZipReplacedEntry");
    CZipArchiveCache cache;
    CZipFile* archive = PythonArchive(cache, folder, L"a.zip",
                                      "z=zipfile.ZipFile('a.zip','w'); z.writestr('one.txt','1'*100); z.close()");
    ASSERT_NE(nullptr, archive);
    CZipNode* node = Child(archive->GetRoot(), L"one.txt");
    ASSERT_NE(nullptr, node);
    // With the archive closed, the extraction below has to open it again, and that is when the
    // replacement comes to light.
    archive->Close();
    // Another program saves a new archive over it; the node was read from the old one.
    Python(folder, "z=zipfile.ZipFile('b.zip','w'); z.writestr('two.txt','22'); z.close(); os.replace('b.zip','a.zip')");
    StopInFile callback(1000);
    // The node stems from the tree that was read before the replacement. Neither its position nor
    // its name may be applied to the new archive, where another entry has taken its place.
    EXPECT_EQ(0, archive->ExtractItemTo(&callback, node, (folder + L"\\out").c_str()));
    ASSERT_EQ(1u, g_boxes.size()) << "the user is told";
    EXPECT_GE(g_boxes[0].text.Find(L"one.txt"), 0) << (const wchar_t*)g_boxes[0].text;
    // The end event comes even when nothing was extracted, so a progress display that waits for it
    // is closed.
    EXPECT_EQ(1, callback.ends);
    EXPECT_FALSE(Exists(folder + L"\\out\\one.txt"));
    EXPECT_FALSE(Exists(folder + L"\\out\\two.txt"));
    // The failed extraction has read the new archive on the way, so GetRoot now gives its tree;
    // the old node is not used again after this.
    EXPECT_NE(nullptr, Child(archive->GetRoot(), L"two.txt")) << "the new tree stands";
}

TEST_F(ZipFileTest, AnArchiveWhoseEntriesOverlapIsRefused)
{
    std::wstring folder = FreshFolder(L"ModelOverlap");
    // One 10 MB entry of zeros and 100 directory records that all point at it: 1 GB from a few KB.
    Python(folder, "import struct\n"
                   "z=zipfile.ZipFile('one.zip','w',zipfile.ZIP_DEFLATED)\n"
                   "z.writestr('zeros.bin',bytes(10*1024*1024))\n"
                   "z.close()\n"
                   "b=open('one.zip','rb').read()\n"
                   "e=b.rfind(b'PK\\x05\\x06'); d=struct.unpack('<I',b[e+16:e+20])[0]; c=b[d:e]\n"
                   "records=b''.join(c[:46]+b'z%04d.bin'%i+c[46+9:] for i in range(100))\n"
                   "end=b[e:e+8]+struct.pack('<HHII',100,100,len(records),d)+b[e+20:]\n"
                   "open('bomb.zip','wb').write(b[:d]+records+end)\n");
    std::string out;
    EXPECT_NE(0, RunHost("unzip -t " + Quote(UnixPath(folder + L"\\bomb.zip")), &out)) << "Info-ZIP refuses it too";
    EXPECT_NE(std::string::npos, out.find("overlap")) << out;
    CZipArchiveCache cache;
    CZipFile* one = cache.GetArchive((folder + L"\\one.zip").c_str());
    // The unchanged archive must open, which shows that the refusal of the other comes from the
    // overlap and not from the entry itself.
    EXPECT_TRUE(one->Open()) << "the archive of one entry is sound";
    CZipFile* bomb = cache.GetArchive((folder + L"\\bomb.zip").c_str());
    // The refusal comes on opening, from the directory alone, so none of the 100 copies is
    // unpacked.
    EXPECT_FALSE(bomb->Open());
    EXPECT_EQ(eZipTestDamaged, bomb->Test(nullptr));
    // No single entry is at fault when the archive does not open, so the file's name takes the
    // entry's place.
    EXPECT_STREQ(L"bomb.zip", bomb->GetFailedEntry()) << "the test names the archive";
    std::wstring target = folder + L"\\target";
    CreateDirectoryW(target.c_str(), nullptr);
    EXPECT_EQ(0, bomb->ExtractTo(nullptr, target.c_str()));
    EXPECT_EQ("", FilesBelow(target));
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_STREQ(L"Unsupported or invalid zip format.", g_boxes[0].text);
}

}  // namespace
