// The recycle bin on the device: an item's bytes, a recycled folder's shape, the listing, restores that
// bring back identical bytes or change nothing, refusals and failures told to the user.
#include "FileOpsFixture.h"
#include "explorer/core/Settings.h"
#include "explorer/panels/FileWrappers.h"
#include "explorer/panels/tests/StubPane.h"

#include "platform/wince/DeviceFileData.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceFind.h"
#include "platform/wince/DeviceIo.h"

#include <algorithm>
#include <cstring>

using namespace fileops_test;

namespace {

const std::wstring kBin = L"\\Temp\\fo-bin";

// Lists what the bin hands a pane.
class ListingPane : public CStubPane {
public:
    ListingPane() : CStubPane(0) {}
    BOOL AddRecycledFile(const wchar_t* item, const wchar_t* source, const WIN32_FIND_DATAW& data) override
    {
        files.push_back({item, source, data.cFileName});
        return TRUE;
    }
    BOOL AddRecycledFolder(const wchar_t* item, const wchar_t* source, const WIN32_FIND_DATAW& data) override
    {
        folders.push_back({item, source, data.cFileName});
        return TRUE;
    }
    struct Row {
        std::wstring item, source, name;
    };
    std::vector<Row> files, folders;
};

DWORD Word(const std::string& bytes, size_t offset)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
    return p[0] | (p[1] << 8) | (p[2] << 16) | ((DWORD)p[3] << 24);
}

std::wstring Utf16At(const std::string& bytes, size_t offset)
{
    std::wstring text;
    for (size_t i = offset; i + 1 < bytes.size(); i += 2) {
        wchar_t c = (wchar_t)((unsigned char)bytes[i] | ((unsigned char)bytes[i + 1] << 8));
        if (!c) break;
        text += c;
    }
    return text;
}

class RecycleBinTest : public FileOpsTest {};

TEST_F(RecycleBinTest, AFileItemInTheDeviceLayout)
{
    std::string data = Pattern(1000, 5);
    PutFile(Work(L"report.txt"), data);
    ASSERT_TRUE(GetFSGUI()->RecycleFile(Work(L"report.txt").c_str()));
    EXPECT_FALSE(Exists(Work(L"report.txt")));
    std::vector<std::wstring> items = Listing(kBin);
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(L"wrb", items[0].substr(items[0].size() - 3));
    std::string item = FileBytes(kBin + L"\\" + items[0]);
    ASSERT_EQ(2124u, item.size());
    EXPECT_EQ(0, memcmp(item.data(), "F\0V\0R\0B\0F\0\x01\x00", 12));
    EXPECT_EQ(1u, Word(item, 12));
    EXPECT_EQ(0u, Word(item, 12 + 8));
    EXPECT_EQ(0u, Word(item, 12 + 12));
    EXPECT_EQ(FILE_ATTRIBUTE_ARCHIVE, Word(item, 12 + 16) & ~FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(0u, Word(item, 12 + 44));
    EXPECT_EQ(1000u, Word(item, 12 + 48));
    EXPECT_EQ(L"report.txt", Utf16At(item, 12 + 56));
    EXPECT_EQ(Work(L"report.txt"), Utf16At(item, 12 + 592));
    EXPECT_EQ(data, item.substr(1124));

    ListingPane pane;
    GetRecycleBin()->Enumerate(&pane);
    ASSERT_EQ(1u, pane.files.size());
    EXPECT_EQ(Work(L"report.txt"), pane.files[0].source);
    EXPECT_EQ(L"report.txt", pane.files[0].name);
}

TEST_F(RecycleBinTest, AFolderWithItsFilesAndAnEmptySubFolder)
{
    CreateDirectoryW(Work(L"folder").c_str(), nullptr);
    CreateDirectoryW(Work(L"folder\\empty").c_str(), nullptr);
    PutFile(Work(L"folder\\one.txt"), "1");
    PutFile(Work(L"folder\\two.txt"), "22");
    ASSERT_TRUE(GetFSGUI()->RecycleFolder(Work(L"folder").c_str()));
    EXPECT_FALSE(Exists(Work(L"folder")));
    std::vector<std::wstring> top = Listing(kBin);
    ASSERT_EQ(1u, top.size());
    std::wstring recycled = kBin + L"\\" + top[0];
    std::vector<std::wstring> inside = Listing(recycled);
    ASSERT_EQ(4u, inside.size());
    EXPECT_EQ(L".fldrdescr.dat", inside[0]);
    EXPECT_EQ(1112u, FileBytes(recycled + L"\\.fldrdescr.dat").size());
    int items = 0;
    std::wstring sub;
    for (const std::wstring& name : inside) {
        if (name.size() > 3 && name.substr(name.size() - 3) == L"wrb") ++items;
        else if (name != L".fldrdescr.dat") sub = name;
    }
    EXPECT_EQ(2, items);
    EXPECT_EQ((std::vector<std::wstring>{L".fldrdescr.dat"}), Listing(recycled + L"\\" + sub));

    ListingPane pane;
    GetRecycleBin()->Enumerate(&pane);
    ASSERT_EQ(1u, pane.folders.size());
    EXPECT_EQ(Work(L"folder"), pane.folders[0].source);
    EXPECT_TRUE(pane.files.empty());
}

TEST_F(RecycleBinTest, RestoreBringsBackIdenticalBytesAndAsksBeforeReplacing)
{
    std::string data = Pattern(300000, 6);
    PutFile(Work(L"photo.jpg"), data);
    ASSERT_TRUE(GetFSGUI()->RecycleFile(Work(L"photo.jpg").c_str()));
    std::wstring item = kBin + L"\\" + Listing(kBin)[0];

    PutFile(Work(L"photo.jpg"), "newer");
    ScriptBoxes({IDNO});
    EXPECT_EQ((UINT)eRestoreDeclined, GetRecycleBin()->Restore(item.c_str(), Work().c_str()));
    EXPECT_EQ(L"Are you sure you want to overwrite the existing file?", Boxes()[0].text);
    EXPECT_EQ("newer", FileBytes(Work(L"photo.jpg")));
    EXPECT_TRUE(Exists(item));

    // A failed write changes neither the existing file nor the item.
    ScriptBoxes({IDYES});
    CeFailWritesAfter(100000, ERROR_WRITE_FAULT);
    EXPECT_EQ((UINT)eRestoreCopyFailed, GetRecycleBin()->Restore(item.c_str(), Work().c_str()));
    CeClearFileFaults();
    EXPECT_TRUE(BoxSaid(L"photo.jpg"));
    EXPECT_EQ("newer", FileBytes(Work(L"photo.jpg")));
    EXPECT_EQ((std::vector<std::wstring>{L"photo.jpg"}), Listing(Work()));

    ScriptBoxes({IDYES});
    EXPECT_EQ((UINT)eRestoreDone, GetRecycleBin()->Restore(item.c_str(), Work().c_str()));
    EXPECT_EQ(data, FileBytes(Work(L"photo.jpg")));
    EXPECT_TRUE(Exists(item)) << "the caller removes the item";
}

// Restore onto a folder of the item's name asks nothing about "the existing file" and says a folder is in the
// way, as the copy says it (it asked to overwrite, then said "Access denied"); the item and the folder stay.
TEST_F(RecycleBinTest, RestoreOntoAFolderOfItsNameSaysAFolderIsInTheWay)
{
    PutFile(Work(L"notes"), "recycled");
    ASSERT_TRUE(GetFSGUI()->RecycleFile(Work(L"notes").c_str()));
    std::wstring item = kBin + L"\\" + Listing(kBin)[0];
    ASSERT_TRUE(CreateDirectoryW(Work(L"notes").c_str(), nullptr));
    ScriptBoxes({IDYES});
    EXPECT_EQ((UINT)eRestoreNoTarget, GetRecycleBin()->Restore(item.c_str(), Work().c_str()));
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_TRUE(BoxSaid(L"a folder of that name is in the way")) << Boxes()[0].text.c_str();
    EXPECT_TRUE(IsFolder(Work(L"notes").c_str()));
    EXPECT_TRUE(Exists(item));
}

// Restore over a read-only file of the item's name is refused, as the copy refuses a read-only target: the
// file keeps its bytes and its read-only attribute, the item stays, the box names the file.
TEST_F(RecycleBinTest, RestoreOverAReadOnlyFileIsRefused)
{
    PutFile(Work(L"M\u00fcll.txt"), "recycled");
    ASSERT_TRUE(GetFSGUI()->RecycleFile(Work(L"M\u00fcll.txt").c_str()));
    std::wstring item = kBin + L"\\" + Listing(kBin)[0];
    PutFile(Work(L"M\u00fcll.txt"), "newer, read-only");
    ASSERT_TRUE(CeSetFileAttributes(Work(L"M\u00fcll.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    ScriptBoxes({IDYES});
    EXPECT_EQ((UINT)eRestoreNoTarget, GetRecycleBin()->Restore(item.c_str(), Work().c_str()));
    EXPECT_TRUE(BoxSaid(L"M\u00fcll.txt"));
    EXPECT_EQ("newer, read-only", FileBytes(Work(L"M\u00fcll.txt")));
    EXPECT_TRUE(CeGetFileAttributes(Work(L"M\u00fcll.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ((std::vector<std::wstring>{L"M\u00fcll.txt"}), Listing(Work()));
    EXPECT_TRUE(Exists(item));
    CeSetFileAttributes(Work(L"M\u00fcll.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(RecycleBinTest, DamagedItemsAreNeitherListedNorRestored)
{
    std::string data = Pattern(100, 7);
    PutFile(Work(L"a.txt"), data);
    ASSERT_TRUE(GetFSGUI()->RecycleFile(Work(L"a.txt").c_str()));
    std::wstring item = kBin + L"\\" + Listing(kBin)[0];
    std::string good = FileBytes(item);
    struct Case {
        const char* what;
        size_t offset;
        std::string bytes;
        bool listed;
    } cases[] = {
        {"reserved word at 8", 12 + 8, std::string("\x01", 1), true},
        {"name climbing out", 12 + 56, std::string(".\0.\0\\\0e\0v\0i\0l\0\0\0", 16), true},
        {"name with a separator", 12 + 56, std::string("x\0\\\0y\0\0\0", 8), true},
        {"no magic", 0, std::string("X", 1), false},
    };
    for (const Case& c : cases) {
        std::string damaged = good;
        damaged.replace(c.offset, c.bytes.size(), c.bytes);
        PutFile(item, damaged);
        EXPECT_EQ((UINT)eRestoreBadItem, GetRecycleBin()->Restore(item.c_str(), Work(L"into").c_str())) << c.what;
        ListingPane pane;
        GetRecycleBin()->Enumerate(&pane);
        EXPECT_EQ(c.listed ? 1u : 0u, pane.files.size()) << c.what;
    }
    // Data cut short or lengthened: still listed, but a restore refuses it, makes nothing and keeps the item.
    for (const std::string& damaged : {good.substr(0, good.size() - 10), good + "tail"}) {
        PutFile(item, damaged);
        EXPECT_EQ((UINT)eRestoreBadItem, GetRecycleBin()->Restore(item.c_str(), Work().c_str())) << damaged.size();
        EXPECT_FALSE(Exists(Work(L"a.txt"))) << damaged.size();
        EXPECT_EQ(damaged, FileBytes(item));
        ListingPane pane;
        GetRecycleBin()->Enumerate(&pane);
        EXPECT_EQ(1u, pane.files.size()) << damaged.size();
    }
    PutFile(item, good.substr(0, 12 + 500));
    ListingPane pane;
    GetRecycleBin()->Enumerate(&pane);
    EXPECT_TRUE(pane.files.empty()) << "a truncated descriptor";
    EXPECT_FALSE(Exists(L"\\Temp\\evil"));
}

TEST_F(RecycleBinTest, AMissingBinIsCreatedByTheListing)
{
    RemoveTree(kBin);
    PutFile(Work(L"a.txt"), "a");
    ScriptBoxes({IDYES});
    EXPECT_FALSE(GetFSGUI()->RecycleFile(Work(L"a.txt").c_str()));
    EXPECT_TRUE(BoxSaid(L"nothing could be created in the recycle bin folder"));
    EXPECT_TRUE(Exists(Work(L"a.txt")));
    ListingPane pane;
    GetRecycleBin()->Enumerate(&pane);
    EXPECT_TRUE(Exists(kBin));
    ScriptBoxes({IDYES});
    EXPECT_TRUE(GetFSGUI()->RecycleFile(Work(L"a.txt").c_str()));
}

// Cancel pressed while the first file's last chunk is written is heeded before any later file: that file
// goes whole, the empty file after it is not moved, the file with data keeps it.
TEST_F(RecycleBinTest, CancelMovesNoFileAfterIt)
{
    const std::string b = Pattern(1000, 5);
    PutFile(Work(L"a.dat"), Pattern(1000, 6));
    PutFile(Work(L"c.dat"), "");
    PutFile(Work(L"b.dat"), b);
    CArrayClip items;
    for (const wchar_t* name : {L"a.dat", L"c.dat", L"b.dat"}) items.Add(ClipItem{eClipFile, Work(name).c_str()});
    bool pressed = false;
    // Past the item's header and descriptor (1,124 bytes), in the data.
    CeRunAfterWrites(1124 + 500, [&] { pressed = PressCancel(); });
    GetRecycleBin()->RecycleSelection(items);
    CeClearFileFaults();
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(Exists(Work(L"a.dat")));
    EXPECT_EQ(1u, Listing(kBin).size()) << "a.dat's item";
    bool exists = false;
    EXPECT_EQ("", FileBytes(Work(L"c.dat"), &exists));
    EXPECT_TRUE(exists) << "the empty file stays";
    EXPECT_EQ(b, FileBytes(Work(L"b.dat")));
}

TEST_F(RecycleBinTest, RefusalsAndFailuresAreReportedAndKeepTheSource)
{
    struct Case {
        const char* what;
        DWORD attributes;
        void (*arm)();
        const wchar_t* said;
    } cases[] = {
        {"read-only", FILE_ATTRIBUTE_READONLY, [] {}, L"it is read-only."},
        {"system", FILE_ATTRIBUTE_SYSTEM, [] {}, L"it is a system file."},
        {"write fault", FILE_ATTRIBUTE_NORMAL, [] { CeFailWritesAfter(50000, ERROR_WRITE_FAULT); }, L"the copy failed"},
        {"read error", FILE_ATTRIBUTE_NORMAL, [] { CeFailReadsAfter(70000, ERROR_READ_FAULT); }, L"the copy failed"},
        // The bin's clean-up of the partial item must not hide why it failed ("0x0, Success").
        {"no room", FILE_ATTRIBUTE_NORMAL, [] { CeFailWritesAfter(50000, ERROR_DISK_FULL); }, L"0x70"},
    };
    for (const Case& c : cases) {
        std::string data = Pattern(200000, 8);
        PutFile(Work(L"keep.dat"), data);
        CeSetFileAttributes(Work(L"keep.dat").c_str(), c.attributes);
        ScriptBoxes({IDYES});
        c.arm();
        EXPECT_FALSE(GetFSGUI()->RecycleFile(Work(L"keep.dat").c_str())) << c.what;
        CeClearFileFaults();
        EXPECT_TRUE(BoxSaid(c.said)) << c.what;
        EXPECT_EQ(data, FileBytes(Work(L"keep.dat"))) << c.what;
        EXPECT_TRUE(Listing(kBin).empty()) << c.what << ": no partial item stays";
        CeSetFileAttributes(Work(L"keep.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(RecycleBinTest, FilesRefusedInsideAFolderAreReported)
{
    CreateDirectoryW(Work(L"folder").c_str(), nullptr);
    PutFile(Work(L"folder\\ok.txt"), "ok");
    PutFile(Work(L"folder\\locked.txt"), "ro");
    CeSetFileAttributes(Work(L"folder\\locked.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    ScriptBoxes({IDYES});
    GetFSGUI()->RecycleFolder(Work(L"folder").c_str());
    EXPECT_TRUE(BoxSaid(Work(L"folder\\locked.txt") + L": it is read-only."));
    EXPECT_EQ((std::vector<std::wstring>{L"locked.txt"}), Listing(Work(L"folder")));
    CeSetFileAttributes(Work(L"folder\\locked.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The bin may lie in a folder the user recycles: the walk leaves the bin where it is (however its path is
// spelled in the settings, through a link another program made to its folder too), recycles the rest, and
// the item made before stays restorable; the bin and what lies in it are refused as selections. Without that
// the walk entered the bin and nested the new item into itself without end; a Cancel after 64 KB of writes
// stands in for the end the walk never reached.
TEST_F(RecycleBinTest, AFolderHoldingTheBinIsRecycledWithoutTheBin)
{
    const wchar_t* spellings[] = {L"docs\\Bin", L"DOCS\\bin\\", L"alias\\Bin"};
    ASSERT_EQ(0, Host("ln -sfn docs '" + HostPath(Work(L"alias")) + "'"));
    for (const wchar_t* spelling : spellings) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(spelling)));
        RemoveTree(Work(L"docs"));
        const std::wstring bin = Work(L"docs\\Bin");
        for (const wchar_t* folder : {L"docs", L"docs\\Bin", L"docs\\keep"}) CreateDirectoryW(Work(folder).c_str(), nullptr);
        GetProfileSettings().m_strRecycleBinPath = Work(spelling).c_str();
        const std::string old = Pattern(3000, 1);
        PutFile(Work(L"docs\\old.txt"), old);
        PutFile(Work(L"docs\\keep\\new.txt"), "new");
        ASSERT_TRUE(GetFSGUI()->RecycleFile(Work(L"docs\\old.txt").c_str()));
        ASSERT_EQ(1u, Listing(bin).size());
        const std::wstring oldItem = bin + L"\\" + Listing(bin)[0];

        ScriptBoxes({IDYES});
        bool pressed = false;
        CeRunAfterWrites(64 * 1024, [&] { pressed = PressCancel(); });
        GetFSGUI()->RecycleFolder(Work(L"docs").c_str());
        CeClearFileFaults();
        EXPECT_FALSE(pressed) << "the walk ended by itself";
        EXPECT_TRUE(BoxSaid(bin + L": it is the recycle bin folder or lies in it."));
        EXPECT_EQ((std::vector<std::wstring>{L"Bin"}), Listing(Work(L"docs"))) << "only the bin stays";

        ListingPane pane;
        GetRecycleBin()->Enumerate(&pane);
        ASSERT_EQ(1u, pane.files.size());
        EXPECT_EQ(Work(L"docs\\old.txt"), pane.files[0].source);
        ASSERT_EQ(1u, pane.folders.size());
        EXPECT_EQ(Work(L"docs"), pane.folders[0].source);
        // The recycled folder holds its descriptor and "keep" only: no bin, no item nested in it.
        std::vector<std::wstring> inside = Listing(pane.folders[0].item);
        ASSERT_EQ(2u, inside.size());
        EXPECT_EQ(L".fldrdescr.dat", inside[0]);
        EXPECT_EQ(2u, Listing(pane.folders[0].item + L"\\" + inside[1]).size()) << "keep's descriptor and new.txt";

        EXPECT_EQ((UINT)eRestoreDone, GetRecycleBin()->Restore(oldItem.c_str(), Work(L"docs").c_str()));
        EXPECT_EQ(old, FileBytes(Work(L"docs\\old.txt")));

        // The bin itself and an item in it, chosen as any other folder or file, stay where they are.
        ScriptBoxes({IDYES, IDYES});
        GetFSGUI()->RecycleFolder(bin.c_str());
        EXPECT_FALSE(GetFSGUI()->RecycleFile(oldItem.c_str()));
        EXPECT_TRUE(BoxSaid(L"it is the recycle bin folder or lies in it."));
        EXPECT_EQ(2u, Listing(bin).size());
        EXPECT_TRUE(Exists(oldItem));
    }
}

TEST_F(RecycleBinTest, ItemsAreNeverCreatedOverOthers)
{
    // An item file that happens to carry the next name is not overwritten: names are taken exclusively.
    std::vector<std::wstring> made;
    for (int i = 0; i < 20; ++i) {
        CString path;
        HANDLE h = CreateRecycleItemFile(kBin.c_str(), path);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        CeCloseHandle(h);
        made.push_back((const wchar_t*)path);
    }
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made.end(), std::adjacent_find(made.begin(), made.end()));
    EXPECT_EQ(20u, Listing(kBin).size());
}

} // namespace
