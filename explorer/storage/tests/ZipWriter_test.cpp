// The writer's archives as Info-ZIP and Python's zipfile read them, its records byte by byte, its refusals.
#include "explorer/storage/ZipWriter.h"
#include "explorer/storage/tests/ZipHostTools.h"
#include "platform/wince/DeviceFileData.h"

#include <gtest/gtest.h>
#include <vector>

using namespace zip_test;

namespace {

// Reads four bytes, lowest first: 50 4B 03 04 gives 0x04034B50. The BYTE casts keep values from
// 0x80 up from being sign-extended, and the top byte is widened to DWORD so that its shift does
// not reach the sign of an int. The caller makes sure that at + 3 lies inside bytes.
DWORD U32At(const std::string& bytes, size_t at)
{
    return (BYTE)bytes[at] | (BYTE)bytes[at + 1] << 8 | (BYTE)bytes[at + 2] << 16 | (DWORD)(BYTE)bytes[at + 3] << 24;
}
WORD U16At(const std::string& bytes, size_t at) { return (WORD)((BYTE)bytes[at] | (BYTE)bytes[at + 1] << 8); }

std::string Python(const std::string& script, int* rc = nullptr)
{
    std::string out;
    // A failed assert in the script makes the exit code nonzero and leaves its traceback in the
    // output, so tests check rc and print the returned text.
    int code = RunHost("python3 -c " + Quote(script), &out);
    if (rc) *rc = code;
    return out;
}

// A tree with nested folders, an empty folder, an empty file, a ".gz" and a file dated 1975.
std::wstring MakeSourceTree()
{
    // The tree sits one level below the fresh folder, so the archive's names can start with Data
    // and the extracted copy can be compared with this root.
    std::wstring root = FreshFolder(L"WriterSource") + L"\\Data";
    CreateDirectoryW(root.c_str(), nullptr);
    CreateDirectoryW((root + L"\\Sub").c_str(), nullptr);
    CreateDirectoryW((root + L"\\Sub\\Deeper").c_str(), nullptr);
    CreateDirectoryW((root + L"\\Empty folder").c_str(), nullptr);
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + " of a text that compresses well\n";
    std::string noise;
    DWORD seed = 12345;
    // A generator with a fixed seed gives the same bytes on each run. They hardly compress, in
    // contrast to the text above, and at 70000 they go past 64 KiB.
    for (int i = 0; i < 70000; ++i) noise += (char)((seed = seed * 1103515245 + 12345) >> 16);
    // 1709633731 is 2024-03-05 10:15:31 UTC. The odd second matters: DOS times count in steps of
    // two, so they give 30 where the UT field keeps 31.
    WriteFileBytes(root + L"\\readme.txt", text, 1709633731);
    WriteFileBytes(root + L"\\empty.dat", "", 1709633731);
    WriteFileBytes(root + L"\\Sub\\packed.gz", noise.substr(0, 5000), 1709633731);
    WriteFileBytes(root + L"\\Sub\\Deeper\\noise.bin", noise, 1709633731);
    // Lies before 1980, the first year a DOS time can express.
    WriteFileBytes(root + L"\\old.txt", "from 1975", 173000000);
    return root;
}

// Adds the folder's files and folders with names relative to its parent, as the explorer does.
void AddTree(ZIPHANDLE* writer, const std::wstring& folder, const std::wstring& prefix)
{
    // The folder's own entry goes in before its contents, which also keeps an empty folder in the
    // archive. The trailing backslash is stored as a slash.
    ASSERT_EQ(0u, ZipWriterAddFolder(writer, (prefix + L"\\").c_str()));
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    do {
        std::wstring name = found.cFileName;
        // The search returns these two as well; following them would make the recursion endless or
        // climb out of the tree.
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            AddTree(writer, folder + L"\\" + name, prefix + L"\\" + name);
        else
            ASSERT_EQ(0u, ZipWriterAddFile(writer, (prefix + L"\\" + name).c_str(), (folder + L"\\" + name).c_str()));
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

TEST(ZipWriter, FolderTreeReadByInfoZipAndPython)
{
    std::wstring source = MakeSourceTree();
    std::wstring out = FreshFolder(L"WriterOut");
    // Level 0 stores and the others deflate, so the same tree passes through both ways of writing.
    for (int level : {0, 1, 2, 3, 4, 6, 8, 9}) {
        std::wstring archive = out + L"\\level" + std::to_wstring(level) + L".zip";
        ZIPHANDLE* writer = ZipWriterCreate(archive.c_str(), nullptr);
        ASSERT_NE(nullptr, writer);
        ASSERT_EQ(0u, ZipWriterSetLevel(writer, level));
        AddTree(writer, source, L"Data");
        // The close has to come before the host tools run, since they need the finished directory
        // at the end of the archive.
        ASSERT_EQ(0u, ZipWriterClose(writer));

        std::string path = UnixPath(archive), report;
        EXPECT_EQ(0, RunHost("unzip -t " + Quote(path), &report)) << "level " << level << "\n" << report;
        // Each level gets its own folder, so files left by an earlier level cannot hide a missing
        // one from diff.
        std::string extracted = UnixPath(out) + "/x" + std::to_string(level);
        EXPECT_EQ(0, RunHost("unzip -q -o " + Quote(path) + " -d " + Quote(extracted) + " && diff -r " +
                                 Quote(UnixPath(source)) + " " + Quote(extracted + "/Data"),
                             &report))
            << "level " << level << "\n" << report;
        int rc = 0;
        // Run with -c and no arguments, the script takes the quoted path. 0x41C00010 is Unix mode
        // 040700 in the upper half and the directory attribute 0x10 in the lower. The .gz file is
        // stored at each level, while readme.txt is stored at level 0 and deflated otherwise. Its
        // time 10:15:31 shows as 10:15:30, and the file from 1975 is raised to 1980-01-01.
        std::string checked = Python(
            "import zipfile,sys\n"
            "z=zipfile.ZipFile(sys.argv[1] if len(sys.argv)>1 else " + Quote(path) + ")\n"
            "assert z.testzip() is None\n"
            "i={x.filename:x for x in z.infolist()}\n"
            "assert 'Data/Sub/Deeper/' in i and i['Data/Sub/Deeper/'].external_attr==0x41C00010\n"
            "assert i['Data/Sub/packed.gz'].compress_type==0\n"
            "assert i['Data/readme.txt'].compress_type==(0 if " + std::to_string(level) + "==0 else 8)\n"
            "assert i['Data/empty.dat'].file_size==0 and i['Data/empty.dat'].CRC==0\n"
            "assert not i['Data/readme.txt'].flag_bits & 0x800\n"
            "assert i['Data/old.txt'].date_time==(1980,1,1,0,0,0), i['Data/old.txt'].date_time\n"
            "assert i['Data/readme.txt'].date_time==(2024,3,5,10,15,30)\n"
            "assert all('\\\\' not in n for n in i)\n"
            "assert i['Data/readme.txt'].create_version==23 and i['Data/readme.txt'].create_system==11\n"
            "print('ok')\n",
            &rc);
        EXPECT_EQ(0, rc) << "level " << level << "\n" << checked;
    }
    std::string info;
    RunHost("zipinfo -v " + Quote(UnixPath(out + L"\\level6.zip")), &info);
    // The five bytes in the directory's record are one of flags and four of modification time.
    // This is where the exact second 31 survives.
    EXPECT_NE(std::string::npos, info.find("ID 0x5455 (universal time) and 5 data bytes")) << info;
    EXPECT_NE(std::string::npos, info.find("file last modified on (UT extra field modtime): 2024 Mar 5 10:15:31 UTC"))
        << info;
}

TEST(ZipWriter, NonAsciiNamesCarryTheUtf8Flag)
{
    std::wstring folder = FreshFolder(L"WriterUtf8");
    WriteFileBytes(folder + L"\\plain.txt", "accent");
    std::wstring archive = folder + L"\\u.zip";
    ZIPHANDLE* writer = ZipWriterCreate(archive.c_str(), nullptr);
    // The flag is decided for each entry: this name needs it, the plain one added next to the same
    // archive must not have it. The backslash becomes a slash here too.
    ASSERT_EQ(0u, ZipWriterAddFile(writer, L"caf\u00e9\\\u00fcber.txt", (folder + L"\\plain.txt").c_str()));
    ASSERT_EQ(0u, ZipWriterAddFile(writer, L"plain.txt", (folder + L"\\plain.txt").c_str()));
    ASSERT_EQ(0u, ZipWriterClose(writer));
    int rc = 0;
    std::string out = Python("import zipfile\n"
                             "z=zipfile.ZipFile(" + Quote(UnixPath(archive)) + ")\n"
                             "a,b=z.infolist()\n"
                             "assert a.filename=='caf\\u00e9/\\u00fcber.txt' and a.flag_bits & 0x800, a\n"
                             "assert not b.flag_bits & 0x800\n"
                             "assert z.read(a)==b'accent'\n",
                             &rc);
    EXPECT_EQ(0, rc) << out;
}

// The entry records the attributes, times and size the folder walk gave, without asking the file again;
// without them it reads the opened file's own.
TEST(ZipWriter, EntriesRecordTheFactsOfTheWalk)
{
    std::wstring folder = FreshFolder(L"WriterFacts");
    WriteFileBytes(folder + L"\\a.txt", "walked", 1709633731);
    WIN32_FILE_ATTRIBUTE_DATA facts{};
    ASSERT_TRUE(GetFileAttributesExW((folder + L"\\a.txt").c_str(), GetFileExInfoStandard, &facts));
    // The facts are made to differ from the file on disk, so the two entries below show whether
    // they came from the caller or from the file.
    facts.dwFileAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE;
    // A FILETIME counts units of 100 ns, so a day is 86400 * 10000000. The halves are joined to 64
    // bits first so that a carry out of the low one is not lost.
    ULONGLONG later = ((ULONGLONG)facts.ftLastWriteTime.dwHighDateTime << 32 | facts.ftLastWriteTime.dwLowDateTime) +
                      86400ull * 10000000;
    facts.ftLastWriteTime = {(DWORD)later, (DWORD)(later >> 32)};
    std::wstring archive = folder + L"\\out.zip";
    ZIPHANDLE* writer = ZipWriterCreate(archive.c_str(), nullptr);
    ASSERT_EQ(0u, ZipWriterAddFile(writer, L"given.txt", (folder + L"\\a.txt").c_str(), &facts));
    ASSERT_EQ(0u, ZipWriterAddFile(writer, L"own.txt", (folder + L"\\a.txt").c_str()));
    // The file has six bytes, so a stated size of 3 makes it look as if it had grown since the
    // walk. The add is refused, and the script's g,o= below also proves that no third entry
    // remained.
    facts.nFileSizeLow = 3;
    EXPECT_EQ((DWORD)eZipSourceSize, ZipWriterAddFile(writer, L"grown.txt", (folder + L"\\a.txt").c_str(), &facts));
    ASSERT_EQ(0u, ZipWriterClose(writer));
    int rc = 0;
    // 0x81000021 is mode 0100400, a file its owner may only read, with read-only and archive below
    // it. The entry with the file's own facts has 0x8180, mode 0100600. Its mask keeps the
    // read-only bit and leaves out the other low bits.
    std::string out = Python("import zipfile\n"
                             "z=zipfile.ZipFile(" + Quote(UnixPath(archive)) + ")\n"
                             "g,o=z.infolist()\n"
                             "assert g.date_time==(2024,3,6,10,15,30), g.date_time\n"
                             "assert o.date_time==(2024,3,5,10,15,30), o.date_time\n"
                             "assert g.external_attr==0x81000021, hex(g.external_attr)\n"
                             "assert o.external_attr&0xFFFF0001==0x81800000, hex(o.external_attr)\n"
                             "assert z.read(g)==z.read(o)==b'walked'\n",
                             &rc);
    EXPECT_EQ(0, rc) << out;
}

TEST(ZipWriter, RecordsOfOneStoredFile)
{
    std::wstring folder = FreshFolder(L"WriterRecords");
    std::string data(100, 'x');
    // One hundred equal bytes would compress well, yet the entry is expected to be stored at level
    // 4: the name's .zip ending decides.
    WriteFileBytes(folder + L"\\a.zip", data, 1709633731);
    std::wstring archive = folder + L"\\out.zip";
    ZIPHANDLE* writer = ZipWriterCreate(archive.c_str(), nullptr);
    ASSERT_EQ(0u, ZipWriterSetLevel(writer, 4));
    ASSERT_EQ(0u, ZipWriterAddFile(writer, L"pics\\a.zip", (folder + L"\\a.zip").c_str()));
    ASSERT_EQ(0u, ZipWriterClose(writer));
    std::string bytes = ReadFileBytes(archive);
    // The local record has 30 fixed bytes, the name and a UT field of 4 + 13; the central one has
    // 46, the name and 4 + 5. That gives 57 and 65, and with 100 bytes of data and an end record
    // of 22 the archive has 244.
    const size_t name = 10, local = 30 + name + 17, central = 46 + name + 9;
    ASSERT_EQ(local + 100 + central + 22, bytes.size());
    EXPECT_EQ(0x04034B50u, U32At(bytes, 0));
    EXPECT_EQ(0u, U16At(bytes, 6)) << "no data descriptor, no level flag";
    EXPECT_EQ(0u, U16At(bytes, 8)) << "stored";
    // The DOS time packs hours, minutes and half seconds: for 10:15:31 the last part is 31 / 2 =
    // 15.
    EXPECT_EQ(10u << 11 | 15 << 5 | 15, U16At(bytes, 10));
    EXPECT_EQ(100u, U32At(bytes, 18));
    EXPECT_EQ("pics/a.zip", bytes.substr(30, name));
    // The length is given because the literal contains a zero byte. 0x0D is 13: one byte of flags
    // and three times of four bytes, the modification time first, which the next check reads at
    // offset 45.
    EXPECT_EQ(std::string("UT\x0d\x00\x07", 5), bytes.substr(30 + name, 5));
    EXPECT_EQ(1709633731u, U32At(bytes, 30 + name + 5));
    size_t dir = local + 100;
    EXPECT_EQ(0x02014B50u, U32At(bytes, dir));
    // Lowest byte first on disk: 0x17 is the version 23 and 0x0B the system 11 that Python reports
    // in the tree test.
    EXPECT_EQ(0x0B17u, U16At(bytes, dir + 4));
    EXPECT_EQ(20u, U16At(bytes, dir + 6));
    EXPECT_EQ(9u, U16At(bytes, dir + 30));
    // The mask leaves out the second byte of the attributes, so only the Unix mode 0100600 and the
    // archive bit are compared.
    EXPECT_EQ(0x81800020u, U32At(bytes, dir + 38) & 0xFFFF00FF);
    // The flags still name three times, as in the local record, but the length of 5 leaves room
    // for the modification time alone.
    EXPECT_EQ(std::string("UT\x05\x00\x07", 5), bytes.substr(dir + 46 + name, 5));
    size_t end = dir + central;
    EXPECT_EQ(0x06054B50u, U32At(bytes, end));
    EXPECT_EQ(1u, U16At(bytes, end + 10));
    // The end record points back to the directory: its size, 65, and then its offset, 157, which
    // is the local record plus the data.
    EXPECT_EQ(central, U32At(bytes, end + 12));
    EXPECT_EQ(dir, U32At(bytes, end + 16));
}

TEST(ZipWriter, LevelFlagsAndEmptyFile)
{
    std::wstring folder = FreshFolder(L"WriterFlags");
    WriteFileBytes(folder + L"\\e.txt", "");
    struct Case {
        int level;
        WORD flags;
    } cases[] = {{1, 0x4}, {2, 0x4}, {3, 0}, {6, 0}, {8, 0x2}, {9, 0x2}};
    // All rounds write to the same name, so each create has to replace the archive of the round
    // before.
    for (const Case& c : cases) {
        std::wstring archive = folder + L"\\f.zip";
        ZIPHANDLE* writer = ZipWriterCreate(archive.c_str(), nullptr);
        ZipWriterSetLevel(writer, c.level);
        ASSERT_EQ(0u, ZipWriterAddFile(writer, L"e.txt", (folder + L"\\e.txt").c_str()));
        ZipWriterClose(writer);
        std::string bytes = ReadFileBytes(archive);
        EXPECT_EQ(c.flags, U16At(bytes, 6)) << "level " << c.level;
        EXPECT_EQ(8u, U16At(bytes, 8)) << "an empty file is deflated";
        // Offsets 14, 18 and 22 are the CRC-32, the compressed size and the size. The checksum of
        // no data is 0. An empty deflate stream still needs 3 bits of block header and 7 of end
        // code, 10 bits, hence two bytes.
        EXPECT_EQ(0u, U32At(bytes, 14));
        EXPECT_EQ(2u, U32At(bytes, 18)) << "the empty deflate stream";
        EXPECT_EQ(0u, U32At(bytes, 22));
    }
}

// Lets a given number of bytes through and then asks the writer to stop. The allowance belongs to
// the object, not to one file, so it runs on across the entries of an archive.
class StopAfter : public CZipProgressCallback {
public:
    explicit StopAfter(DWORD bytes) : m_left(bytes) {}
    BOOL OnBytesRead(DWORD count) override
    {
        // Compared before subtracting, since m_left is unsigned and would wrap to a huge
        // allowance. A count equal to what is left still passes.
        if (count > m_left) return FALSE;
        m_left -= count;
        return TRUE;
    }

private:
    DWORD m_left;
};

TEST(ZipWriter, StoppedAddLeavesAValidArchiveOfTheEarlierEntries)
{
    std::wstring folder = FreshFolder(L"WriterStop");
    WriteFileBytes(folder + L"\\small.txt", "small");
    WriteFileBytes(folder + L"\\big.bin", std::string(300000, 'b'));
    std::wstring archive = folder + L"\\s.zip";
    ZIPHANDLE* writer = ZipWriterCreate(archive.c_str(), nullptr);
    // The writer is given the address, so the object has to live until the adds are done.
    StopAfter stop(100000);
    ZipWriterSetProgress(writer, &stop);
    ASSERT_EQ(0u, ZipWriterAddFile(writer, L"small.txt", (folder + L"\\small.txt").c_str()));
    // After the 5 bytes of small.txt 99995 are left, which the 300000 here exceed. A stop by the
    // callback is reported with the same code as a source of the wrong size.
    EXPECT_EQ((DWORD)eZipSourceSize, ZipWriterAddFile(writer, L"big.bin", (folder + L"\\big.bin").c_str()));
    // A source that cannot be opened fails in its own call and leaves the archive usable.
    EXPECT_EQ((DWORD)eZipOpenFailed, ZipWriterAddFile(writer, L"missing", (folder + L"\\missing").c_str()));
    ASSERT_EQ(0u, ZipWriterClose(writer));
    std::string listing;
    EXPECT_EQ(0, RunHost("unzip -t " + Quote(UnixPath(archive)), &listing)) << listing;
    EXPECT_EQ("['small.txt']\n",
              Python("import zipfile;print(zipfile.ZipFile(" + Quote(UnixPath(archive)) + ").namelist())"));
    // The records of small.txt take 56 + 64 bytes and the end record 22, so there is room for its
    // few bytes of data but not for remains of big.bin.
    EXPECT_LT(ReadFileBytes(archive).size(), 200u) << "the stopped entry's bytes are cut off";
}

// A full card's error belongs to the call that met it: a later archive's calls do not report it again.
TEST(ZipWriter, AWriteErrorIsReportedByTheCallThatMetItOnly)
{
    std::wstring folder = FreshFolder(L"WriterError");
    WriteFileBytes(folder + L"\\data.bin", std::string(100000, 'd'));
    ZIPHANDLE* full = ZipWriterCreate((folder + L"\\full.zip").c_str(), nullptr);
    ASSERT_NE(nullptr, full);
    // Without compression all 100000 bytes reach the card. Deflated, such uniform data could stay
    // below the limit of 1000 set next, and no write would fail.
    ZipWriterSetLevel(full, 0);
    // Set after the source file and the archive have been created, so that the failure falls on
    // the add.
    CeFailWritesAfter(1000, ERROR_DISK_FULL);
    EXPECT_EQ((DWORD)eZipWriteFailed, ZipWriterAddFile(full, L"data.bin", (folder + L"\\data.bin").c_str()));
    // Lifted before the close and the next archive, which write as well. The stored error outlasts
    // this, as the next line shows.
    CeClearFileFaults();
    EXPECT_EQ((DWORD)ERROR_DISK_FULL, ZipWriterGetWriteError());
    ZipWriterClose(full);
    ZIPHANDLE* next = ZipWriterCreate((folder + L"\\next.zip").c_str(), nullptr);
    ASSERT_NE(nullptr, next);
    // The create itself has to reset the error, as nothing else has been called on the new archive
    // yet.
    EXPECT_EQ(0u, ZipWriterGetWriteError()) << "a new archive";
    ASSERT_EQ(0u, ZipWriterAddFile(next, L"data.bin", (folder + L"\\data.bin").c_str()));
    EXPECT_EQ(0u, ZipWriterGetWriteError()) << "an entry written whole";
    ASSERT_EQ(0u, ZipWriterClose(next));
    EXPECT_EQ(0u, ZipWriterGetWriteError());
}

TEST(ZipWriter, ACancelIsSeenAtAnEmptyFileToo)
{
    std::wstring folder = FreshFolder(L"WriterEmptyStop");
    WriteFileBytes(folder + L"\\empty.txt", "");
    // Records each question and gives an answer the test can change, so it can tell both how often
    // the writer asks and whether it obeys.
    class Asks : public CZipProgressCallback {
    public:
        BOOL OnBytesRead(DWORD count) override
        {
            counts.push_back(count);
            return answer;
        }
        std::vector<DWORD> counts;
        BOOL answer = TRUE;
    } asks;
    std::wstring archive = folder + L"\\e.zip";
    ZIPHANDLE* writer = ZipWriterCreate(archive.c_str(), nullptr);
    ZipWriterSetProgress(writer, &asks);
    ASSERT_EQ(0u, ZipWriterAddFile(writer, L"first.txt", (folder + L"\\empty.txt").c_str()));
    // There is nothing to read, yet the callback is asked once with a count of 0; otherwise a
    // cancel would go unnoticed through a run of empty files.
    EXPECT_EQ(std::vector<DWORD>{0}, asks.counts) << "asked once for the empty file";
    asks.answer = FALSE;
    EXPECT_EQ((DWORD)eZipSourceSize, ZipWriterAddFile(writer, L"second.txt", (folder + L"\\empty.txt").c_str()));
    ASSERT_EQ(0u, ZipWriterClose(writer));
    EXPECT_EQ("['first.txt']\n",
              Python("import zipfile;print(zipfile.ZipFile(" + Quote(UnixPath(archive)) + ").namelist())"));
}

TEST(ZipWriter, NamesAreLimitedInCharacters)
{
    std::wstring folder = FreshFolder(L"WriterNameLength");
    WriteFileBytes(folder + L"\\f.txt", "f");
    std::wstring archive = folder + L"\\n.zip";
    ZIPHANDLE* writer = ZipWriterCreate(archive.c_str(), nullptr);
    // 260 characters, 256 of three bytes each: 772 bytes.
    std::wstring wide(256, L'\u65E5');
    ASSERT_EQ(0u, ZipWriterAddFile(writer, (wide + L".txt").c_str(), (folder + L"\\f.txt").c_str()));
    // One character more than the limit of 260. The name above fits although it takes 256 * 3 + 4
    // = 772 bytes in UTF-8, so the limit is not on bytes.
    EXPECT_EQ((DWORD)eZipNameTooLong, ZipWriterAddFile(writer, (wide + L"x.txt").c_str(), (folder + L"\\f.txt").c_str()));
    ASSERT_EQ(0u, ZipWriterAddFolder(writer, std::wstring(259, L'd').c_str())) << "260 with its slash";
    // The added slash counts: 259 characters just fit, and 260 become 261.
    EXPECT_EQ((DWORD)eZipNameTooLong, ZipWriterAddFolder(writer, std::wstring(260, L'e').c_str()));
    ASSERT_EQ(0u, ZipWriterClose(writer));
    EXPECT_EQ("[260, 260] [772, 260]\n",
              Python("import zipfile;z=zipfile.ZipFile(" + Quote(UnixPath(archive)) + ");n=z.namelist();"
                     "print([len(x) for x in n],[len(x.encode()) for x in n])"));
}

TEST(ZipWriter, BadArgumentsAndHandles)
{
    std::wstring folder = FreshFolder(L"WriterArgs");
    // The create does not make missing parent folders. As there is no handle, the code is read
    // from ZipWriterGetLastError.
    EXPECT_EQ(nullptr, ZipWriterCreate((folder + L"\\no\\such\\folder.zip").c_str(), nullptr));
    EXPECT_EQ((DWORD)eZipOpenFailed, ZipWriterGetLastError());
    // A password is refused at creation with a null result.
    EXPECT_EQ(nullptr, ZipWriterCreate((folder + L"\\p.zip").c_str(), "secret"));
    EXPECT_EQ((DWORD)eZipBadArgument, ZipWriterSetLevel(nullptr, 4));
    // As in the reader's test, a handle of the other kind on the stack: it must be refused by its
    // kind, and the close must not free it.
    ZIPHANDLE reader{eZipReaderKind, nullptr};
    EXPECT_EQ((DWORD)eZipWrongKind, ZipWriterSetLevel(&reader, 4));
    EXPECT_EQ((DWORD)eZipWrongKind, ZipWriterClose(&reader));
    ZIPHANDLE* writer = ZipWriterCreate((folder + L"\\w.zip").c_str(), nullptr);
    // Levels end at 9.
    EXPECT_EQ((DWORD)eZipBadArgument, ZipWriterSetLevel(writer, 10));
    EXPECT_EQ((DWORD)eZipBadArgument, ZipWriterAddFolder(writer, L""));
    // Returns 0 although two calls on this handle were refused, unlike the reader's close, which
    // returns the last error.
    EXPECT_EQ(0u, ZipWriterClose(writer));
    EXPECT_EQ(22u, ReadFileBytes(folder + L"\\w.zip").size()) << "an empty archive is its end record";
}

TEST(ZipWriter, RefusesWhatTheFormatCannotHold)
{
    std::wstring folder = FreshFolder(L"WriterLimits");
    // A sparse file past 4 GB is refused before anything is read.
    std::wstring huge = folder + L"\\huge.bin";
    HANDLE file = CreateFileW(huge.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    LARGE_INTEGER size;
    // One byte past 4 GiB. The low 32 bits are just 1, so a check that looked at them alone would
    // let the file through.
    size.QuadPart = 0x100000001ll;
    // The end of the file is set at the current position, so the pointer moves first. The file
    // gets its length without its data being written.
    SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    CloseHandle(file);
    std::wstring archive = folder + L"\\limits.zip";
    ZIPHANDLE* writer = ZipWriterCreate(archive.c_str(), nullptr);
    EXPECT_EQ((DWORD)eZipTooLarge, ZipWriterAddFile(writer, L"huge.bin", huge.c_str()));
    DeleteFileW(huge.c_str());
    // The 65,536th entry is refused; the 65,535 before it make a valid archive.
    for (int i = 0; i < 65535; ++i) ASSERT_EQ(0u, ZipWriterAddFolder(writer, std::to_wstring(i).c_str())) << i;
    // The end record counts entries in 16 bits, so 65535 is the most it can state. The refused
    // huge.bin took no place in that count, or the loop above would have failed on its last
    // folder.
    EXPECT_EQ((DWORD)eZipTooManyEntries, ZipWriterAddFolder(writer, L"one more"));
    ASSERT_EQ(0u, ZipWriterClose(writer));
    EXPECT_EQ("65535\n",
              Python("import zipfile;print(len(zipfile.ZipFile(" + Quote(UnixPath(archive)) + ").namelist()))"));
}

}  // namespace
