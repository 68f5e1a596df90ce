// The reader on archives of Info-ZIP and Python's zipfile: names, attributes, times, data in chunks, and
// the archives it must refuse or report (zip-slip names, encrypted, damaged, truncated, empty).
#include "explorer/storage/ZipReader.h"
#include "explorer/storage/ZipTimes.h"
#include "explorer/storage/tests/ZipHostTools.h"

#include <gtest/gtest.h>
#include <map>

using namespace zip_test;

namespace {

// Runs a Python script with the folder's host path as F.
void PythonIn(const std::wstring& folder, const std::string& script)
{
    std::string out;
    // The shell changes into the folder first, which is why F is just '.' and scripts use bare
    // file names. Quote lets the script hold single quotes of its own. A failed ASSERT here leaves
    // this helper but not the calling test, which then usually stops at its ASSERT on the opened
    // archive.
    ASSERT_EQ(0, RunHost("cd " + Quote(UnixPath(folder)) + " && python3 -c " +
                             Quote("import zipfile,os,struct\nF='.'\n" + script), &out))
        << out;
}

// Lists the archive into a map by name, so tests can look entries up without knowing their order.
// Two entries of the same name would leave the later one.
std::map<std::wstring, ZIPITEMINFO> Items(ZIPHANDLE* reader)
{
    std::map<std::wstring, ZIPITEMINFO> items;
    ZIPITEMINFO info;
    // Index -1 asks about the archive as a whole: info.index comes back as the number of entries.
    // It is copied to count because the loop reuses info.
    ZipReaderGetItem(reader, -1, &info);
    int count = info.index;
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(0u, ZipReaderGetItem(reader, i, &info));
        items[info.name] = info;
    }
    return items;
}

// The whole entry, chunk by chunk; the last result in result.
std::string ReadEntry(ZIPHANDLE* reader, int index, DWORD chunk, DWORD& result, std::vector<DWORD>* counts = nullptr)
{
    std::string data;
    std::vector<char> buffer(chunk);
    // The guard ends the loop if a reader keeps answering eZipMoreData, so such a fault fails a
    // comparison instead of hanging the run.
    for (int guard = 0; guard < 100000; ++guard) {
        DWORD read = 0;
        result = ZipReaderUnzipItem(reader, index, buffer.data(), chunk, &read);
        // Appended before the result is looked at, because the last chunk arrives together with
        // the final code.
        data.append(buffer.data(), read);
        if (counts) counts->push_back(read);
        if (result != eZipMoreData) break;
    }
    return data;
}

// Searches by the name as the reader lists it, folders with their slash, and gives -1 when there
// is no such entry.
int IndexOf(ZIPHANDLE* reader, const wchar_t* name)
{
    auto items = Items(reader);
    auto it = items.find(name);
    return it == items.end() ? -1 : it->second.index;
}

TEST(ZipReader, ArchivesOfInfoZip)
{
    std::wstring folder = FreshFolder(L"ReaderInfoZip");
    // The -r archive holds folder entries and the -D one leaves them out, from the same tree.
    // 40000 zero bytes need more than one chunk of 16384, and mode 444 takes away the write bit
    // that the attribute check below looks for.
    std::string setup = "mkdir -p src/a/b && printf 'hello' > src/a/b/c.txt && printf '' > src/empty && "
                        "head -c 40000 /dev/zero > src/zeros && touch -d '2021-06-07 08:09:10' src/a/b/c.txt && "
                        "chmod 444 src/zeros && cd src && zip -q -r ../r.zip . && zip -q -r -D ../d.zip .";
    std::string out;
    ASSERT_EQ(0, RunHost("cd " + Quote(UnixPath(folder)) + " && " + setup, &out)) << out;

    ZIPHANDLE* reader = ZipReaderOpen((folder + L"\\r.zip").c_str(), nullptr);
    ASSERT_NE(nullptr, reader);
    auto items = Items(reader);
    ASSERT_EQ(1u, items.count(L"a/")) << "folder entries keep their slash";
    // 0x30 is the directory bit 0x10 with the archive bit 0x20; the 0x21 below is archive with
    // read-only.
    EXPECT_EQ((DWORD)0x30, items[L"a/"].attributes);
    EXPECT_EQ((DWORD)0x21, items[L"zeros"].attributes) << "no write bit: read-only";
    EXPECT_EQ(40000u, items[L"zeros"].size);
    EXPECT_EQ(5u, items[L"a/b/c.txt"].size);
    // 1623053350 is 2021-06-07 08:09:10 UTC, the time given to touch, which RunHost runs with
    // TZ=UTC.
    EXPECT_EQ(1623053350u, FileTimeToUnixTime(items[L"a/b/c.txt"].writeTime)) << "from the UT field";
    DWORD result;
    std::vector<DWORD> counts;
    EXPECT_EQ(std::string(40000, '\0'), ReadEntry(reader, items[L"zeros"].index, 16384, result, &counts));
    EXPECT_EQ(0u, result);
    // 40000 = 16384 + 16384 + 7232: full chunks come with eZipMoreData, and the short last one
    // already carries the final 0.
    EXPECT_EQ((std::vector<DWORD>{16384, 16384, 7232}), counts);
    EXPECT_EQ("hello", ReadEntry(reader, items[L"a/b/c.txt"].index, 16384, result));
    EXPECT_EQ("", ReadEntry(reader, items[L"empty"].index, 16384, result));
    EXPECT_EQ(0u, result);
    ZIPITEMINFO count;
    ASSERT_EQ(0u, ZipReaderGetItem(reader, -1, &count));
    EXPECT_EQ((int)items.size(), count.index);
    EXPECT_EQ(0, count.name[0]);
    // The count itself is one past the last valid index. The refusal is remembered by the handle,
    // and the close below returns it.
    EXPECT_EQ((DWORD)eZipBadArgument, ZipReaderGetItem(reader, count.index, &count));
    EXPECT_EQ((DWORD)eZipBadArgument, ZipReaderClose(reader)) << "the close reports the last error";

    reader = ZipReaderOpen((folder + L"\\d.zip").c_str(), nullptr);
    ASSERT_NE(nullptr, reader);
    items = Items(reader);
    EXPECT_EQ(0u, items.count(L"a/")) << "zip -D writes no folder entries";
    EXPECT_EQ(1u, items.count(L"a/b/c.txt"));
    ZipReaderClose(reader);
}

// With data of exactly 32768 or 16384 bytes the last chunk is full, so its length does not show
// that the data has ended. The reader must still return 0 with that chunk; answering eZipMoreData
// would make ReadEntry ask again and end counts with something other than 16384.
TEST(ZipReader, ExactMultipleOfTheChunkEndsWithAFullChunk)
{
    std::wstring folder = FreshFolder(L"ReaderChunks");
    PythonIn(folder, "z=zipfile.ZipFile('m.zip','w',zipfile.ZIP_DEFLATED)\nz.writestr('m',b'q'*32768)\n"
                     "z.writestr('s',b'r'*16384,compress_type=zipfile.ZIP_STORED)\nz.close()\n");
    ZIPHANDLE* reader = ZipReaderOpen((folder + L"\\m.zip").c_str(), nullptr);
    ASSERT_NE(nullptr, reader);
    // Indexes follow the order of writing: 0 is the deflated entry of two chunks, 1 the stored
    // entry of one, so both ways of reading are covered.
    for (int index : {0, 1}) {
        DWORD result;
        std::vector<DWORD> counts;
        std::string data = ReadEntry(reader, index, 16384, result, &counts);
        EXPECT_EQ(0u, result);
        EXPECT_EQ(index == 0 ? 32768u : 16384u, data.size());
        EXPECT_EQ(16384u, counts.back()) << "entry " << index;
    }
    ZipReaderClose(reader);
}

// Modes go into the upper 16 bits of external_attr and the lower ones stay 0, so there is no DOS
// directory bit and, for the two folders, no Unix type either. The trailing slash is all that
// marks them. The modes 0o100644 and 0o100444 differ in the write bits, which decide between 0x20
// and 0x21.
TEST(ZipReader, PythonArchivesFoldersWithoutBitAndUnixModes)
{
    std::wstring folder = FreshFolder(L"ReaderPython");
    PythonIn(folder,
             "z=zipfile.ZipFile('p.zip','w')\n"
             "for n,mode in (('top/',0),('top/inner/',0),('top/inner/f.txt',0o100644),('x/y.txt',0o100444)):\n"
             "  i=zipfile.ZipInfo(n,(2022,1,2,3,4,6))\n"
             "  i.create_system=3\n"
             "  i.external_attr=mode<<16\n"
             "  z.writestr(i,b'' if n.endswith('/') else b'data')\n"
             "i=zipfile.ZipInfo('ut.txt',(2022,1,2,3,4,6))\n"
             "i.extra=b'UT'+struct.pack('<HBl',5,1,1000000000)\n"
             "z.writestr(i,b'ut')\n"
             "z.writestr('caf\\u00e9.txt',b'u')\n"
             "z.close()\n");
    ZIPHANDLE* reader = ZipReaderOpen((folder + L"\\p.zip").c_str(), nullptr);
    ASSERT_NE(nullptr, reader);
    auto items = Items(reader);
    EXPECT_EQ((DWORD)0x30, items[L"top/inner/"].attributes) << "a name ending in / is a folder";
    EXPECT_EQ((DWORD)0x20, items[L"top/inner/f.txt"].attributes);
    EXPECT_EQ((DWORD)0x21, items[L"x/y.txt"].attributes);
    EXPECT_EQ(1u, items.count(L"caf\u00e9.txt")) << "UTF-8 flag read";
    // The UT field says 2001 and the DOS fields say 2022, so the value shows which of the two was
    // used.
    EXPECT_EQ(1000000000u, FileTimeToUnixTime(items[L"ut.txt"].writeTime)) << "UT with flags 0x1 only";
    // Flags 0x1 announce a modification time alone, so the access time falls back to the DOS
    // fields. 1641092646 is 2022-01-02 03:04:06 read as UTC, which expects the device's zone to be
    // UTC.
    EXPECT_EQ(1641092646u, FileTimeToUnixTime(items[L"ut.txt"].accessTime)) << "access time from the DOS fields";
    ZipReaderClose(reader);
}

// Each name has a part that would lead out of a target folder or is redundant: a parent step, a
// root slash, a drive, a backslash used as separator, a dot. The reader lists what remains. In
// a/../../b.txt the first step back also removes a, so the result is b.txt and not a/b.txt.
TEST(ZipReader, ZipSlipNamesAreCleaned)
{
    std::wstring folder = FreshFolder(L"ReaderSlip");
    PythonIn(folder, "z=zipfile.ZipFile('slip.zip','w')\n"
                     "for n in ('../evil.txt','/abs.txt','C:/drive.txt','a/../../b.txt','..\\\\win.txt','./dot.txt'):\n"
                     "  z.writestr(n,b'x')\n"
                     "z.close()\n");
    ZIPHANDLE* reader = ZipReaderOpen((folder + L"\\slip.zip").c_str(), nullptr);
    ASSERT_NE(nullptr, reader);
    auto items = Items(reader);
    for (const wchar_t* name : {L"evil.txt", L"abs.txt", L"drive.txt", L"b.txt", L"win.txt", L"dot.txt"})
        EXPECT_EQ(1u, items.count(name)) << name;
    ZipReaderClose(reader);
}

// Unlike leading parent steps, which are dropped, these names are reported with eZipBadName and
// listed unchanged. Among them are a last part of "..", a wildcard character, a device name, parts
// ending in a space or dot, and a control character.
TEST(ZipReader, NamesThatCannotBeMadeAreDescribedAsThey)
{
    std::wstring folder = FreshFolder(L"ReaderBadNames");
    PythonIn(folder, "z=zipfile.ZipFile('bad.zip','w')\n"
                     "for n in ('..','ok/..','q?.txt','nul/z.txt','sp /x.txt','.../y.txt','t.txt.','c'+chr(31)):\n"
                     "  z.writestr(n,b'data')\n"
                     "z.close()\n");
    ZIPHANDLE* reader = ZipReaderOpen((folder + L"\\bad.zip").c_str(), nullptr);
    ASSERT_NE(nullptr, reader);
    int index = 0;
    // The names stand in the order in which the script wrote them, since index is matched to them
    // by position.
    for (const wchar_t* name : {L"..", L"ok/..", L"q?.txt", L"nul/z.txt", L"sp /x.txt", L".../y.txt", L"t.txt.", L"c\x1f"}) {
        ZIPITEMINFO info;
        EXPECT_EQ((DWORD)eZipBadName, ZipReaderGetItem(reader, index, &info)) << name;
        EXPECT_STREQ(name, info.name);
        DWORD result;
        // The index moves on inside this call, after ZipReaderGetItem has used it for the same
        // entry. A chunk of 64 holds the four bytes in one read.
        EXPECT_EQ("data", ReadEntry(reader, index++, 64, result)) << "its data can still be tested";
        EXPECT_EQ(0u, result);
    }
    ZipReaderClose(reader);
}

TEST(ZipReader, EntriesOfMoreThan4GBListTheirSize)
{
    std::wstring folder = FreshFolder(L"ReaderLarge");
    // A ZIP64 entry stating 5 GiB: sizes of 0xFFFFFFFF in the headers, the real ones in the ZIP64 fields.
    PythonIn(folder, "import zlib\n"
                     "U=5<<30; c=zlib.compressobj(9,zlib.DEFLATED,-15); d=c.compress(bytes(1<<20))+c.flush()\n"
                     "n=b'big.bin'; x=struct.pack('<HHQQ',1,16,U,len(d))\n"
                     "l=struct.pack('<IHHHHHIIIHH',0x04034b50,45,0,8,0,0x21,0,0xFFFFFFFF,0xFFFFFFFF,len(n),len(x))+n+x+d\n"
                     "r=struct.pack('<IHHHHHHIIIHHHHHII',0x02014b50,45,45,0,8,0,0x21,0,0xFFFFFFFF,0xFFFFFFFF,"
                     "len(n),len(x),0,0,0,0,0)+n+x\n"
                     "open('big.zip','wb').write(l+r+struct.pack('<IHHHHIIH',0x06054b50,0,0,1,1,len(r),len(l),0))\n");
    std::string out;
    // Checks the hand-built archive with another tool before our reader sees it. The exit code of
    // the pipeline is that of grep, which is 0 only when a line matched; 5 << 30 is 5368709120.
    ASSERT_EQ(0, RunHost("unzip -l " + Quote(UnixPath(folder + L"\\big.zip")) + " | grep -c '5368709120 .*big.bin'", &out))
        << out;
    ZIPHANDLE* reader = ZipReaderOpen((folder + L"\\big.zip").c_str(), nullptr);
    ASSERT_NE(nullptr, reader);
    ZIPITEMINFO info;
    ASSERT_EQ(0u, ZipReaderGetItem(reader, 0, &info));
    // The entry is listed but not extracted: its stream really holds 1 MiB of zeros, not the 5 GiB
    // it states.
    EXPECT_EQ(5ull << 30, info.size);
    EXPECT_GT(info.compressedSize, 0u);
    // The exact length depends on the host's zlib, so it is bounded. A reader that took the
    // header's 0xFFFFFFFF instead of the ZIP64 value would exceed the limit.
    EXPECT_LT(info.compressedSize, 100000u);
    ZipReaderClose(reader);
}

TEST(ZipReader, EncryptedEntriesAreNotRead)
{
    std::wstring folder = FreshFolder(L"ReaderEncrypted");
    std::string out;
    ASSERT_EQ(0, RunHost("cd " + Quote(UnixPath(folder)) + " && printf 'secret text' > s.txt && zip -q -P pw e.zip s.txt",
                         &out))
        << out;
    ZIPHANDLE* reader = ZipReaderOpen((folder + L"\\e.zip").c_str(), nullptr);
    ASSERT_NE(nullptr, reader);
    char buffer[64];
    // Starts at a value other than 0, so the check below proves that the refused call stored the
    // count itself.
    DWORD read = 99;
    EXPECT_EQ((DWORD)eZipEncrypted, ZipReaderUnzipItem(reader, 0, buffer, sizeof buffer, &read));
    EXPECT_EQ(0u, read);
    ZipReaderClose(reader);
}

TEST(ZipReader, DamagedDataIsReported)
{
    std::wstring folder = FreshFolder(L"ReaderDamaged");
    // A stored entry with one data byte changed (only the CRC-32 can tell) and a deflated one with its
    // stream broken.
    PythonIn(folder, "z=zipfile.ZipFile('d.zip','w')\n"
                     "z.writestr('good.txt',b'fine')\n"
                     "z.writestr('stored.txt',b'A'*1000)\n"
                     "z.writestr('deflated.txt',os.urandom(3000)+b'B'*5000,compress_type=zipfile.ZIP_DEFLATED)\n"
                     "z.close()\n"
                     "b=bytearray(open('d.zip','rb').read())\n"
                     "i=b.find(b'A'*1000); b[i+500]=0x42\n"
                     "j=b.find(b'deflated.txt')+12; b[j+40:j+60]=b'\\xff'*20\n"
                     "open('d.zip','wb').write(b)\n");
    ZIPHANDLE* reader = ZipReaderOpen((folder + L"\\d.zip").c_str(), nullptr);
    ASSERT_NE(nullptr, reader);
    DWORD result;
    EXPECT_EQ("fine", ReadEntry(reader, IndexOf(reader, L"good.txt"), 16384, result));
    EXPECT_EQ(0u, result);
    // The byte at offset 500 was changed from A to B, so the length still fits and the copying
    // succeeds. The error can appear only once the whole entry has gone through the checksum.
    ReadEntry(reader, IndexOf(reader, L"stored.txt"), 16384, result);
    EXPECT_EQ((DWORD)eZipDataError, result) << "CRC-32 checked at the end";
    // The smaller chunk spreads the 8000 bytes over several calls. The script's +12 steps over the
    // name deflated.txt in the local record, so the 20 overwritten bytes lie in the stream itself.
    ReadEntry(reader, IndexOf(reader, L"deflated.txt"), 1024, result);
    EXPECT_EQ((DWORD)eZipDataError, result);
    // Reading the first entry again shows that two failed entries leave nothing behind in the
    // handle that disturbs the next read.
    EXPECT_EQ("fine", ReadEntry(reader, IndexOf(reader, L"good.txt"), 16384, result)) << "still usable";
    ZipReaderClose(reader);
}

TEST(ZipReader, BadInputGivesCodes)
{
    std::wstring folder = FreshFolder(L"ReaderBad");
    WriteFileBytes(folder + L"\\empty.zip", "");
    WriteFileBytes(folder + L"\\text.zip", "this is not an archive at all");
    // The cut archive loses its second half and with it the end record, without which it cannot be
    // opened. The one named none.zip has an end record and no entries, which is valid and opens.
    PythonIn(folder, "z=zipfile.ZipFile('whole.zip','w')\nz.writestr('a',b'a'*100)\nz.close()\n"
                     "b=open('whole.zip','rb').read()\nopen('cut.zip','wb').write(b[:len(b)//2])\n"
                     "zipfile.ZipFile('none.zip','w').close()\n");
    for (const wchar_t* name : {L"empty.zip", L"text.zip", L"cut.zip", L"missing.zip"}) {
        EXPECT_EQ(nullptr, ZipReaderOpen((folder + L"\\" + name).c_str(), nullptr)) << name;
        // A failed open gives no handle to ask, so its code comes from this separate function.
        EXPECT_EQ((DWORD)eZipOpenFailed, ZipReaderGetLastError()) << name;
    }
    ZIPHANDLE* reader = ZipReaderOpen((folder + L"\\none.zip").c_str(), nullptr);
    ASSERT_NE(nullptr, reader);
    ZIPITEMINFO info;
    EXPECT_EQ(0u, ZipReaderGetItem(reader, -1, &info));
    EXPECT_EQ(0, info.index);
    char buffer[16];
    // With no entries even index 0 is out of range. The read count may be left out as null, at
    // least on this path.
    EXPECT_EQ((DWORD)eZipBadArgument, ZipReaderUnzipItem(reader, 0, buffer, sizeof buffer, nullptr));
    EXPECT_EQ((DWORD)eZipBadArgument, ZipReaderGetItem(nullptr, 0, &info));
    // A handle of the other kind with nothing behind it: the kind has to be checked before the
    // inner pointer is used. It lives on the stack, so a refused close must not free it either.
    ZIPHANDLE writer{eZipWriterKind, nullptr};
    EXPECT_EQ((DWORD)eZipWrongKind, ZipReaderGetItem(&writer, 0, &info));
    EXPECT_EQ((DWORD)eZipWrongKind, ZipReaderClose(&writer));
    EXPECT_FALSE(IsZipReader(&writer));
    EXPECT_TRUE(IsZipReader(reader));
    EXPECT_EQ((DWORD)eZipBadArgument, ZipReaderClose(nullptr));
    ZipReaderClose(reader);
}

TEST(ZipReader, OpenArchiveIsSharedForReading)
{
    std::wstring folder = FreshFolder(L"ReaderShared");
    PythonIn(folder, "z=zipfile.ZipFile('s.zip','w')\nz.writestr('a',b'a')\nz.close()\n");
    std::wstring path = folder + L"\\s.zip";
    ZIPHANDLE* reader = ZipReaderOpen(path.c_str(), nullptr);
    ASSERT_NE(nullptr, reader);
    // The second open shares reading but not writing. It succeeds only if the reader lets others
    // read and does not itself hold write access.
    HANDLE other = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, other) << "another program can read the archive meanwhile";
    CloseHandle(other);
    ZipReaderClose(reader);
}

}  // namespace
