// Delete, rename, new folders and shortcuts: a file held by another program, silent stops made loud,
// letter-case renames, names the device refuses.
#include "FileOpsFixture.h"

#include "platform/wince/DeviceFiles.h"

using namespace fileops_test;

namespace {

class DeleteRename : public FileOpsTest {};

TEST_F(DeleteRename, ALockedFileIsNamedAndTheRestGoes)
{
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) PutFile(Work(name), "x");
    CreateDirectoryW(Work(L"folder").c_str(), nullptr);
    PutFile(Work(L"folder\\inner.txt"), "y");
    HeldFile held(Work(L"b.txt"));
    ASSERT_TRUE(held.Held());
    CArrayClip items;
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) items.Add(ClipItem{eClipFile, Work(name).c_str()});
    items.Add(ClipItem{eClipFolder, Work(L"folder").c_str()});
    GetFSGUI()->DeleteSelection(items);
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ(L"Error deleting file \"" + Work(L"b.txt") + L"\".", Boxes()[0].text);
    EXPECT_EQ((std::vector<std::wstring>{L"b.txt", L"b.txt.held"}), Listing(Work()));
}

TEST_F(DeleteRename, AFileThatStopsAFolderDeleteIsReported)
{
    CreateDirectoryW(Work(L"folder").c_str(), nullptr);
    PutFile(Work(L"folder\\keep.txt"), "x");
    CeSetFileAttributes(Work(L"folder\\keep.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    PutFile(Work(L"after.txt"), "y");
    CArrayClip items;
    items.Add(ClipItem{eClipFolder, Work(L"folder").c_str()});
    items.Add(ClipItem{eClipFile, Work(L"after.txt").c_str()});
    GetFSGUI()->DeleteSelection(items);
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_NE(std::wstring::npos, Boxes()[0].text.find(Work(L"folder")));
    EXPECT_TRUE(Exists(Work(L"folder\\keep.txt")));
    EXPECT_TRUE(Exists(Work(L"after.txt"))) << "the selection stops at the failure";
    CeSetFileAttributes(Work(L"folder\\keep.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(DeleteRename, DeletePermanentlyAsksFirst)
{
    PutFile(Work(L"a.txt"), "x");
    ScriptBoxes({IDNO});
    GetFSGUI()->DeleteFilePermanently(Work(L"a.txt").c_str());
    EXPECT_TRUE(Exists(Work(L"a.txt")));
    EXPECT_EQ(L"Are you sure you want to delete file \"a.txt\"?", Boxes()[0].text);
    ScriptBoxes({IDYES});
    GetFSGUI()->DeleteFilePermanently(Work(L"a.txt").c_str());
    EXPECT_FALSE(Exists(Work(L"a.txt")));
}

TEST_F(DeleteRename, Renames)
{
    struct Case {
        const wchar_t* from;
        const wchar_t* to;
        BOOL result;
        std::vector<std::wstring> after;
    } cases[] = {
        {L"a.txt", L"A.TXT", TRUE, {L"A.TXT", L"taken.txt"}},
        {L"a.txt", L"a.txt", TRUE, {L"a.txt", L"taken.txt"}},
        {L"a.txt", L"it's.txt", TRUE, {L"it's.txt", L"taken.txt"}},
        {L"a.txt", L"taken.txt", FALSE, {L"a.txt", L"taken.txt"}},
        {L"a.txt", L"b?.txt", FALSE, {L"a.txt", L"taken.txt"}},
        {L"a.txt", L"missing\\b.txt", FALSE, {L"a.txt", L"taken.txt"}},
    };
    for (const Case& c : cases) {
        RemoveTree(Work());
        CreateDirectoryW(Work().c_str(), nullptr);
        PutFile(Work(L"a.txt"), "a");
        PutFile(Work(L"taken.txt"), "t");
        ScriptBoxes({});
        EXPECT_EQ(c.result, GetFSGUI()->RenameFile(Work(c.from).c_str(), Work(c.to).c_str())) << c.to;
        EXPECT_EQ(c.after, Listing(Work())) << c.to;
        EXPECT_EQ(!c.result, !Boxes().empty()) << c.to;
        if (!c.result) {
            EXPECT_NE(std::wstring::npos, Boxes()[0].text.find(L"Operating system error message")) << c.to;
        }
    }
}

TEST_F(DeleteRename, LongNamesAndPaths)
{
    PutFile(Work(L"a.txt"), "a");
    std::wstring longest(255 - 4, L'n'), tooLong(256, L'n');
    EXPECT_TRUE(GetFSGUI()->RenameFile(Work(L"a.txt").c_str(), Work(longest + L".txt").c_str()));
    EXPECT_EQ("a", FileBytes(Work(longest + L".txt")));
    EXPECT_FALSE(GetFSGUI()->RenameFile(Work(longest + L".txt").c_str(), Work(tooLong).c_str()));
    EXPECT_EQ("a", FileBytes(Work(longest + L".txt")));
    EXPECT_EQ(1u, Boxes().size());
}

TEST_F(DeleteRename, NewFoldersAndShortcuts)
{
    CString name;
    for (const wchar_t* expected : {L"New Folder", L"New Folder (2)", L"New Folder (3)"}) {
        EXPECT_TRUE(GetFSGUI()->CreateNewFolder(Work().c_str(), name));
        EXPECT_EQ(CString(expected), name);
    }
    EXPECT_FALSE(GetFSGUI()->CreateNewFolder(L"", name));
    EXPECT_FALSE(GetFSGUI()->CreateNewFolder(Work(L"missing\\deeper").c_str(), name));
    EXPECT_TRUE(BoxSaid(L"Error creating folder"));

    PutFile(Work(L"a.txt"), "a");
    CreateDirectoryW(Work(L"y").c_str(), nullptr);
    CArrayClip items;
    items.Add(ClipItem{eClipFile, Work(L"a.txt").c_str()});
    GetFSGUI()->CreateShortcuts(items, Work(L"y").c_str());
    GetFSGUI()->CreateShortcuts(items, Work(L"y").c_str());
    std::wstring file = Work(L"a.txt");
    std::string target = "\"" + std::string(file.begin(), file.end()) + "\"";
    EXPECT_EQ(std::to_string(target.size()) + "#" + target, FileBytes(Work(L"y\\Shortcut to a.txt.lnk")));
    EXPECT_TRUE(Exists(Work(L"y\\Shortcut (2) to a.txt.lnk")));
}

} // namespace
