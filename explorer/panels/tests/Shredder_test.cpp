// The shredder: a host hard link made beforehand keeps none of the original bytes, at least one pass runs
// whatever the settings, the 26 renames of the name scrub, failures reported.
#include "FileOpsFixture.h"

#include "explorer/core/Settings.h"
#include "platform/testing/HostCommand.h"
#include "platform/wince/DeviceFileData.h"
#include "platform/wince/DeviceFiles.h"

#include <cwchar>
#include <functional>

using namespace fileops_test;
using testing_support::ShellQuote;

namespace {

class Shredder : public FileOpsTest {
protected:
    // A hard link to the file made on the host: it shows the data blocks after the name is gone.
    std::string Link(const std::wstring& path)
    {
        std::string link = HostPath(Work()) + ".link";
        EXPECT_EQ(0, Host("rm -f " + ShellQuote(link) + " && ln " + ShellQuote(HostPath(path)) + " " + ShellQuote(link)));
        return link;
    }
    std::string LinkBytes(const std::string& link)
    {
        std::string bytes;
        Host("cat " + ShellQuote(link) + " && rm -f " + ShellQuote(link), &bytes);
        return bytes;
    }
};

// Number of positions where the shredded bytes still equal the original ones.
size_t SameBytes(const std::string& a, const std::string& b)
{
    size_t same = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) same += a[i] == b[i];
    return same;
}

TEST_F(Shredder, OnePassOfZerosByDefault)
{
    std::string data = Pattern(300000, 9);
    PutFile(Work(L"secret.dat"), data);
    std::string link = Link(Work(L"secret.dat"));
    ScriptBoxes({IDYES});
    EXPECT_EQ((UINT)eFileOpDone, GetFSGUI()->ShredFile(Work(L"secret.dat").c_str()));
    EXPECT_FALSE(Exists(Work(L"secret.dat")));
    EXPECT_EQ(std::string(300000, '\0'), LinkBytes(link));
}

TEST_F(Shredder, PatternPassesAndAtLeastOnePass)
{
    struct Case {
        DWORD passes;
        const char* what;
    } cases[] = {{2, "two passes"}, {0, "zero passes stored"}};
    for (const Case& c : cases) {
        GetProfileSettings().m_bShredZeroFillOnly = 0;
        GetProfileSettings().m_dwShredPasses = c.passes;
        std::string data(100000, 'S');
        PutFile(Work(L"secret.dat"), data);
        std::string link = Link(Work(L"secret.dat"));
        ScriptBoxes({IDYES});
        EXPECT_EQ((UINT)eFileOpDone, GetFSGUI()->ShredFile(Work(L"secret.dat").c_str())) << c.what;
        std::string left = LinkBytes(link);
        EXPECT_EQ(data.size(), left.size()) << c.what << ": the file keeps its size";
        // The last pass is random: about one byte in 256 matches by chance, never the original text.
        EXPECT_LT(SameBytes(data, left), data.size() / 64) << c.what;
        EXPECT_NE(std::string(100000, '\0'), left) << c.what;
    }
}

// Cancel stops a shred between its passes: with a pass count no page offers, the shred of a one-byte file
// ends soon after Cancel, the file stays and nothing after it is shredded, without a failure box.
TEST_F(Shredder, CancelStopsTheShredBetweenPasses)
{
    GetProfileSettings().m_bShredZeroFillOnly = 0;
    GetProfileSettings().m_dwShredPasses = 1000000;
    CreateDirectoryW(Work(L"folder").c_str(), nullptr);
    for (const wchar_t* name : {L"one.dat", L"two.dat"}) PutFile(Work(L"folder\\") + name, "x");
    const struct {
        const char* what;
        size_t boxes;  // the question of a single file's shred; no failure box
        std::function<void()> shred;
    } cases[] = {
        {"one file", 1, [&] { EXPECT_EQ((UINT)eFileOpCancelled, GetFSGUI()->ShredFile(Work(L"folder\\one.dat").c_str())); }},
        {"a folder", 0, [&] {
             CArrayClip items;
             items.Add(ClipItem{eClipFolder, Work(L"folder").c_str()});
             GetFSGUI()->ShredSelection(items);
         }},
    };
    for (const auto& c : cases) {
        bool pressed = false;
        CeRunAfterWrites(30, [&] { pressed = PressCancel(); });
        ScriptBoxes({IDYES});
        c.shred();
        CeClearFileFaults();
        EXPECT_TRUE(pressed) << c.what;
        EXPECT_EQ(c.boxes, Boxes().size()) << c.what;
        EXPECT_EQ((std::vector<std::wstring>{L"one.dat", L"two.dat"}), Listing(Work(L"folder"))) << c.what;
    }
}

// Cancel pressed while a file's only chunk is written is heeded before any byte of a later file is touched:
// an empty file is not deleted, a file with data keeps it, in either order.
TEST_F(Shredder, CancelTouchesNoFileAfterTheOneBeingShredded)
{
    const std::vector<std::vector<const wchar_t*>> orders = {{L"a.dat", L"c.dat", L"b.dat"},
                                                             {L"a.dat", L"b.dat", L"c.dat"}};
    const std::string b = Pattern(1000, 4);
    for (const auto& order : orders) {
        const std::string what(order[1], order[1] + wcslen(order[1]));
        PutFile(Work(L"a.dat"), "a");
        PutFile(Work(L"b.dat"), b);
        PutFile(Work(L"c.dat"), "");
        CArrayClip items;
        for (const wchar_t* name : order) items.Add(ClipItem{eClipFile, Work(name).c_str()});
        ScriptBoxes({});
        bool pressed = false;
        CeRunAfterWrites(0, [&] { pressed = PressCancel(); });
        GetFSGUI()->ShredSelection(items);
        CeClearFileFaults();
        EXPECT_TRUE(pressed) << what;
        EXPECT_TRUE(Boxes().empty()) << what;
        bool exists = false;
        EXPECT_EQ("", FileBytes(Work(L"c.dat"), &exists)) << what;
        EXPECT_TRUE(exists) << what << ": the empty file stays";
        EXPECT_EQ(b, FileBytes(Work(L"b.dat"))) << what << ": the file with data keeps it";
    }
}

TEST_F(Shredder, TheNameScrubRenamesTwentySixTimes)
{
    PutFile(Work(L"ab.c"), "x");
    CString path = Work(L"ab.c").c_str();
    EXPECT_EQ((UINT)eFileOpDone, GetFSGUI()->_scrubFileName(path));
    EXPECT_EQ(Work(L"ZZ.Z"), path.str());
    EXPECT_EQ((std::vector<std::wstring>{L"ZZ.Z"}), Listing(Work()));
    RemoveTree(Work(L"ZZ.Z"));

    // A name already taken by another file ends the scrub at its first rename; that file is untouched.
    PutFile(Work(L"ab.c"), "mine");
    PutFile(Work(L"AA.A"), "other");
    path = Work(L"ab.c").c_str();
    EXPECT_EQ((UINT)eFileOpScrubFailed, GetFSGUI()->_scrubFileName(path));
    EXPECT_EQ(Work(L"ab.c"), path.str());
    EXPECT_EQ("other", FileBytes(Work(L"AA.A")));

    CString bare = L"nobackslash";
    EXPECT_EQ((UINT)eFileOpNoSource, GetFSGUI()->_scrubFileName(bare));
}

TEST_F(Shredder, WithTheScrubTheOriginalNameIsGone)
{
    GetProfileSettings().m_bShredFileNames = 1;
    PutFile(Work(L"diary.txt"), Pattern(5000, 10));
    PutFile(Work(L"other.txt"), "stay");
    ScriptBoxes({IDYES});
    EXPECT_EQ((UINT)eFileOpDone, GetFSGUI()->ShredFile(Work(L"diary.txt").c_str()));
    EXPECT_EQ((std::vector<std::wstring>{L"other.txt"}), Listing(Work()));
}

TEST_F(Shredder, FilesThatCannotBeShreddedAreReported)
{
    PutFile(Work(L"ro.txt"), "read only");
    CeSetFileAttributes(Work(L"ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    ScriptBoxes({IDYES});
    EXPECT_EQ((UINT)eFileOpSourceNotOpened, GetFSGUI()->ShredFile(Work(L"ro.txt").c_str()));
    EXPECT_TRUE(BoxSaid(L"Could not shred"));
    EXPECT_EQ("read only", FileBytes(Work(L"ro.txt")));
    CeSetFileAttributes(Work(L"ro.txt").c_str(), FILE_ATTRIBUTE_NORMAL);

    ScriptBoxes({IDNO});
    EXPECT_EQ((UINT)eFileOpCancelled, GetFSGUI()->ShredFile(Work(L"ro.txt").c_str()));
    EXPECT_TRUE(Exists(Work(L"ro.txt")));
}

// A read-only file in a shredded folder or selection gets the words it gets alone (it was said to be used or
// locked by another program); it keeps its bytes, and so does the folder that holds it.
TEST_F(Shredder, AReadOnlyFileInAFolderOrASelectionIsToldAsAlone)
{
    for (bool inFolder : {true, false}) {
        CreateDirectoryW(Work(L"folder").c_str(), nullptr);
        const std::wstring file = inFolder ? Work(L"folder\\ro.txt") : Work(L"ro.txt");
        PutFile(file, "read only");
        CeSetFileAttributes(file.c_str(), FILE_ATTRIBUTE_READONLY);
        CArrayClip items;
        items.Add(ClipItem{inFolder ? eClipFolder : eClipFile, inFolder ? Work(L"folder").c_str() : file.c_str()});
        if (!inFolder) items.Add(ClipItem{eClipFolder, Work(L"folder").c_str()});
        ScriptBoxes({});
        GetFSGUI()->ShredSelection(items);
        const char* what = inFolder ? "in a folder" : "in a selection";
        EXPECT_TRUE(BoxSaid(L"Could not shred")) << what;
        EXPECT_TRUE(BoxSaid(L"Access denied")) << what;
        EXPECT_FALSE(BoxSaid(L"used or locked")) << what;
        EXPECT_EQ("read only", FileBytes(file)) << what;
        CeSetFileAttributes(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        RemoveTree(Work(L"folder"));
        RemoveTree(Work(L"ro.txt"));
    }
}

TEST_F(Shredder, ASelectionOfFilesAndAFolder)
{
    CreateDirectoryW(Work(L"folder").c_str(), nullptr);
    CreateDirectoryW(Work(L"folder\\sub").c_str(), nullptr);
    PutFile(Work(L"folder\\sub\\deep.txt"), "deep");
    PutFile(Work(L"one.txt"), "1");
    PutFile(Work(L"two.txt"), "2");
    CArrayClip items;
    items.Add(ClipItem{eClipFile, Work(L"one.txt").c_str()});
    items.Add(ClipItem{eClipFolder, Work(L"folder").c_str()});
    items.Add(ClipItem{eClipFile, Work(L"two.txt").c_str()});
    GetFSGUI()->ShredSelection(items);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Listing(Work()).empty());
}

} // namespace
