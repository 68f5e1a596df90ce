// Applying a properties sheet's request: attributes as the host keeps them (the extended attribute Wine
// writes, read with Python's os.getxattr, and the mode bits),
// folders and the files below them, renames only for a real change.
#include "FileOpsFixture.h"

#include "explorer/panels/FileProps.h"
#include "explorer/panels/tests/RecordingListener.h"
#include "platform/testing/HostCommand.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceFind.h"

using namespace fileops_test;
using testing_support::ShellQuote;

namespace {

class Properties : public FileOpsTest {
protected:
    void SetUp() override
    {
        FileOpsTest::SetUp();
        GetFilePropChange() = FILEPROPCHANGE();
    }
    // The DOS attribute Wine keeps for hidden and system, and whether the host lets the owner write.
    std::string HostAttributes(const std::wstring& path)
    {
        std::string out;
        Host("python3 -c 'import os,sys\ntry: print(os.getxattr(sys.argv[1], \"user.DOSATTRIB\").decode())\nexcept OSError: print()' " +
                 ShellQuote(HostPath(path)) + "; stat -c %A " + ShellQuote(HostPath(path)),
             &out);
        return out;
    }
};

unsigned DosAttributes(const std::string& hostText)
{
    size_t x = hostText.find("0x");
    return x == std::string::npos ? 0 : (unsigned)strtoul(hostText.c_str() + x, nullptr, 16);
}

bool HostWritable(const std::string& hostText)
{
    size_t line = hostText.rfind('\n', hostText.size() - 2);
    std::string mode = hostText.substr(line == std::string::npos ? 0 : line + 1);
    return mode.size() > 2 && mode[2] == 'w';
}

TEST_F(Properties, AttributesAsTheHostKeepsThem)
{
    struct Case {
        const char* what;
        BOOL FILEPROPCHANGE::*change;
        BOOL FILEPROPCHANGE::*value;
        DWORD bit;
    } cases[] = {
        {"hidden", &FILEPROPCHANGE::changeHidden, &FILEPROPCHANGE::hidden, FILE_ATTRIBUTE_HIDDEN},
        {"system", &FILEPROPCHANGE::changeSystem, &FILEPROPCHANGE::system, FILE_ATTRIBUTE_SYSTEM},
        {"read-only", &FILEPROPCHANGE::changeReadOnly, &FILEPROPCHANGE::readOnly, FILE_ATTRIBUTE_READONLY},
        {"archive", &FILEPROPCHANGE::changeArchive, &FILEPROPCHANGE::archive, FILE_ATTRIBUTE_ARCHIVE},
    };
    PutFile(Work(L"a.txt"), "a");
    for (const Case& c : cases) {
        for (BOOL set : {TRUE, FALSE}) {
            FILEPROPCHANGE& change = GetFilePropChange();
            change = FILEPROPCHANGE();
            change.*c.change = TRUE;
            change.*c.value = set;
            EXPECT_TRUE(GetFSGUI()->ApplyFileProperties(Work(L"a.txt").c_str())) << c.what;
            EXPECT_EQ(set, (CeGetFileAttributes(Work(L"a.txt").c_str()) & c.bit) != 0) << c.what;
            std::string host = HostAttributes(Work(L"a.txt"));
            if (c.bit == FILE_ATTRIBUTE_READONLY) {
                EXPECT_EQ(!set, HostWritable(host)) << host;
            } else if (c.bit != FILE_ATTRIBUTE_ARCHIVE) {
                EXPECT_EQ(set, (DosAttributes(host) & c.bit) != 0) << host;
            }
        }
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Properties, NothingRequestedChangesNothing)
{
    PutFile(Work(L"it's.txt"), "a");
    DWORD before = CeGetFileAttributes(Work(L"it's.txt").c_str());
    GetFilePropChange().rename = TRUE;
    GetFilePropChange().newName = L"it's.txt";
    EXPECT_TRUE(GetFSGUI()->ApplyFileProperties(Work(L"it's.txt").c_str()));
    EXPECT_EQ(before, CeGetFileAttributes(Work(L"it's.txt").c_str()));
    EXPECT_EQ((std::vector<std::wstring>{L"it's.txt"}), Listing(Work()));

    GetFilePropChange().newName = L"taken.txt";
    PutFile(Work(L"taken.txt"), "t");
    EXPECT_FALSE(GetFSGUI()->ApplyFileProperties(Work(L"it's.txt").c_str()));
    EXPECT_EQ(1u, Boxes().size());
    GetFilePropChange().newName = L"new name's.txt";
    EXPECT_TRUE(GetFSGUI()->ApplyFileProperties(Work(L"it's.txt").c_str()));
    EXPECT_EQ((std::vector<std::wstring>{L"new name's.txt", L"taken.txt"}), Listing(Work()));
}

// The sheet renames as the in-place rename does: a change of letter case reaches the disk, a name the file
// system stores without its trailing dots and spaces is renamed to and announced by the stored name, and a
// name holding a reserved character is refused with the rename's box.
TEST_F(Properties, TheSheetRenamesAsTheInPlaceRenameDoes)
{
    const struct {
        const wchar_t* from;
        bool folder;
        const wchar_t* typed;
        const wchar_t* stored;  // nullptr: refused
    } cases[] = {
        {L"case.txt", false, L"CASE.txt", L"CASE.txt"}, {L"Dir", true, L"DIR", L"DIR"},
        {L"doc.txt", false, L"doc2.txt.", L"doc2.txt"}, {L"memo.txt", false, L"memo2.txt   ", L"memo2.txt"},
        {L"sub", true, L"sub2..", L"sub2"},             {L"notes.txt", false, L"10:30 notes.txt", nullptr},
        {L"ab", true, L"a:b", nullptr},
    };
    std::vector<std::wstring> told;
    CRecordingListener listener(told);
    CShellProcessor hub;
    hub.AddListener(&listener);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
        RemoveTree(Work());
        CreateDirectoryW(Work().c_str(), nullptr);
        if (c.folder) CreateDirectoryW(Work(c.from).c_str(), nullptr);
        else PutFile(Work(c.from), "x");
        told.clear();
        ScriptBoxes({});
        GetFilePropChange() = FILEPROPCHANGE();
        GetFilePropChange().rename = TRUE;
        GetFilePropChange().newName = c.typed;
        const BOOL done = c.folder ? GetFSGUI()->ApplyFolderProperties(Work(c.from).c_str())
                                   : GetFSGUI()->ApplyFileProperties(Work(c.from).c_str());
        EXPECT_EQ(c.stored != nullptr, !!done);
        EXPECT_EQ((std::vector<std::wstring>{c.stored ? c.stored : c.from}), Listing(Work()));
        if (c.stored) {
            EXPECT_TRUE(Boxes().empty());
            EXPECT_EQ((std::vector<std::wstring>{std::wstring(c.folder ? L"FolderRenamed(" : L"FileRenamed(") +
                                                 Work(c.from) + L"," + Work(c.stored) + L")"}),
                      told);
        } else {
            ASSERT_EQ(1u, Boxes().size());
            EXPECT_EQ(std::wstring(L"Error renaming ") + (c.folder ? L"folder" : L"file"), Boxes()[0].subtitle);
            EXPECT_TRUE(told.empty());
        }
    }
    hub.RemoveListener(&listener);
}

// Cancel during a folder's attribute walk ends the sheet's request: the files after the one it stopped at and
// the folder's name stay as they were, and a box says how far the update went.
TEST_F(Properties, CancelInTheAttributeWalkStopsTheRenameAndSaysWhatWasDone)
{
    CreateDirectoryW(Work(L"f").c_str(), nullptr);
    for (int i = 0; i < 200; ++i) PutFile(Work(L"f\\file" + std::to_wstring(i) + L".txt"), "x");
    GetFilePropChange().changeHidden = TRUE;
    GetFilePropChange().hidden = TRUE;
    GetFilePropChange().rename = TRUE;
    GetFilePropChange().newName = L"g";
    // Cancel is pressed as the walk's notices reach the panes, after a few files.
    std::vector<std::wstring> told;
    CRecordingListener listener(told);
    CShellProcessor hub;
    hub.AddListener(&listener);
    bool pressed = false;
    class CPressAfter : public CShellListener {
    public:
        explicit CPressAfter(bool& pressed) : m_pressed(pressed) {}
        void FileChanged(const wchar_t*) override
        {
            if (++m_seen == 5) m_pressed = PressCancel();
        }

    private:
        bool& m_pressed;
        int m_seen = 0;
    } press(pressed);
    hub.AddListener(&press);
    EXPECT_FALSE(GetFSGUI()->ApplyFolderProperties(Work(L"f").c_str()));
    hub.RemoveListener(&press);
    hub.RemoveListener(&listener);
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(Exists(Work(L"f"))) << "not renamed";
    EXPECT_FALSE(Exists(Work(L"g")));
    int hidden = 0;
    for (int i = 0; i < 200; ++i)
        hidden += (CeGetFileAttributes(Work(L"f\\file" + std::to_wstring(i) + L".txt").c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0;
    EXPECT_GE(hidden, 5);
    EXPECT_LT(hidden, 200);
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ(L"Cancelled: " + std::to_wstring(hidden) + L" of 200 files were updated; the files after them were not "
              L"changed.\r\n\r\nThe folder was not renamed to \"g\".",
              Boxes()[0].text);
}

TEST_F(Properties, AFolderAndTheFilesBelowIt)
{
    CreateDirectoryW(Work(L"f").c_str(), nullptr);
    CreateDirectoryW(Work(L"f\\sub").c_str(), nullptr);
    PutFile(Work(L"f\\one.txt"), "1");
    PutFile(Work(L"f\\sub\\two.txt"), "2");
    GetFilePropChange().changeReadOnly = TRUE;
    GetFilePropChange().readOnly = TRUE;
    // The host keeps no read-only bit on folders (Wine drops it), so only the files below show it.
    EXPECT_TRUE(GetFSGUI()->ApplyFolderProperties(Work(L"f").c_str()));
    for (const wchar_t* path : {L"f\\one.txt", L"f\\sub\\two.txt"})
        EXPECT_TRUE(CeGetFileAttributes(Work(path).c_str()) & FILE_ATTRIBUTE_READONLY) << path;
    EXPECT_FALSE(CeGetFileAttributes(Work(L"f\\sub").c_str()) & FILE_ATTRIBUTE_READONLY);
    GetFilePropChange().readOnly = FALSE;
    EXPECT_TRUE(GetFSGUI()->ApplyFolderProperties(Work(L"f").c_str()));
    for (const wchar_t* path : {L"f", L"f\\one.txt", L"f\\sub\\two.txt"})
        EXPECT_FALSE(CeGetFileAttributes(Work(path).c_str()) & FILE_ATTRIBUTE_READONLY) << path;
}

// OK on a folder's sheet applies only what was asked, and announces only what changed: nothing asked walks
// nothing and tells nothing; an attribute that some files hold already is written to the others alone.
TEST_F(Properties, AFolderIsWalkedOnlyForAnAttributeAndTellsOnlyWhatChanged)
{
    CreateDirectoryW(Work(L"f").c_str(), nullptr);
    for (int i = 0; i < 50; ++i) PutFile(Work(L"f\\file" + std::to_wstring(i) + L".txt"), "x");
    CeSetFileAttributes(Work(L"f\\file7.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    std::vector<std::wstring> told;
    CRecordingListener listener(told);
    CShellProcessor hub;
    hub.AddListener(&listener);
    const std::wstring folder = Work(L"f");

    // The name left as it was, no box changed.
    GetFilePropChange().rename = TRUE;
    GetFilePropChange().newName = L"f";
    EXPECT_TRUE(GetFSGUI()->ApplyFolderProperties(folder.c_str()));
    EXPECT_EQ(std::vector<std::wstring>{}, told) << "nothing changed, nothing walked or told";

    GetFilePropChange().changeHidden = TRUE;
    GetFilePropChange().hidden = TRUE;
    EXPECT_TRUE(GetFSGUI()->ApplyFolderProperties(folder.c_str()));
    size_t files = 0;
    for (const std::wstring& call : told) {
        files += call.rfind(L"FileChanged(", 0) == 0;
        EXPECT_EQ(std::wstring::npos, call.find(L"file7.txt")) << "already hidden: " << testing::PrintToString(call);
    }
    EXPECT_EQ(49u, files);
    EXPECT_EQ(L"FolderChanged(" + folder + L")", told.back());
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(CeGetFileAttributes(Work(L"f\\file" + std::to_wstring(i) + L".txt").c_str()) & FILE_ATTRIBUTE_HIDDEN) << i;
    hub.RemoveListener(&listener);
}

} // namespace
