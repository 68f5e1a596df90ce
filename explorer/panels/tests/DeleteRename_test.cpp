// Delete, rename, new folders and shortcuts: a file held by another program, silent stops made loud,
// letter-case renames, names the device refuses.
#include "FileOpsFixture.h"

#include "explorer/storage/StorageErrors.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/TestDevice.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceIo.h"

#include <algorithm>

using namespace fileops_test;

namespace {

// Commands run through the object GetFSGUI() returns, on real files in a work folder, and each
// result is then checked from outside: the return value, the boxes shown, and the names or bytes
// left on disk. The boxes are state shared by the steps of one test, so ScriptBoxes is called
// again wherever the next step needs its own count or its own answers. Items that a test puts
// outside the work folder, such as those on the card, are removed by the test itself.
class DeleteRename : public FileOpsTest {};

TEST_F(DeleteRename, ALockedFileIsNamedAndTheRestGoes)
{
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) PutFile(Work(name), "x");
    CreateDirectoryW(Work(L"folder").c_str(), nullptr);
    PutFile(Work(L"folder\\inner.txt"), "y");
    // The hold lasts until the test ends, so the delete meets the lock. It also leaves b.txt.held
    // beside the file, which is why the last listing has two names.
    HeldFile held(Work(L"b.txt"));
    ASSERT_TRUE(held.Held());
    CArrayClip items;
    // The held file stands in the middle: c.txt and the folder come after it, so their absence at
    // the end proves that the delete went on past the failure.
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) items.Add(ClipItem{eClipFile, Work(name).c_str()});
    items.Add(ClipItem{eClipFolder, Work(L"folder").c_str()});
    GetFSGUI()->DeleteSelection(items);
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ(L"Error deleting file \"" + Work(L"b.txt") + L"\".\r\n\r\n" +
                  FormatErrorText(ERROR_SHARING_VIOLATION).GetString(),
              Boxes()[0].text)
        << "the cause follows";
    EXPECT_EQ((std::vector<std::wstring>{L"b.txt", L"b.txt.held"}), Listing(Work()));
}

TEST_F(DeleteRename, AFileThatStopsAFolderDeleteIsReported)
{
    CreateDirectoryW(Work(L"folder").c_str(), nullptr);
    PutFile(Work(L"folder\\keep.txt"), "x");
    // The read-only attribute is what stops the delete of the folder from inside.
    CeSetFileAttributes(Work(L"folder\\keep.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    PutFile(Work(L"after.txt"), "y");
    CArrayClip items;
    items.Add(ClipItem{eClipFolder, Work(L"folder").c_str()});
    // Placed after the folder, so that its survival shows where the selection ended. A locked file
    // lets the rest go, but a folder that fails stops the selection.
    items.Add(ClipItem{eClipFile, Work(L"after.txt").c_str()});
    GetFSGUI()->DeleteSelection(items);
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_NE(std::wstring::npos, Boxes()[0].text.find(Work(L"folder")));
    EXPECT_TRUE(Exists(Work(L"folder\\keep.txt")));
    EXPECT_TRUE(Exists(Work(L"after.txt"))) << "the selection stops at the failure";
    // With normal attributes again, the file no longer resists the removal of the work folder.
    CeSetFileAttributes(Work(L"folder\\keep.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(DeleteRename, DeletePermanentlyAsksFirst)
{
    PutFile(Work(L"a.txt"), "x");
    // The first answer is No and must leave the file alone; the Yes scripted below then deletes
    // the same file.
    ScriptBoxes({IDNO});
    GetFSGUI()->DeleteFilePermanently(Work(L"a.txt").c_str());
    EXPECT_TRUE(Exists(Work(L"a.txt")));
    // The question gives the bare name, without the folder that was passed in.
    EXPECT_EQ(L"Are you sure you want to delete file \"a.txt\"?", Boxes()[0].text);
    ScriptBoxes({IDYES});
    GetFSGUI()->DeleteFilePermanently(Work(L"a.txt").c_str());
    EXPECT_FALSE(Exists(Work(L"a.txt")));
}

TEST_F(DeleteRename, Renames)
{
    // Both names are relative to the work folder. The list is the whole folder afterwards,
    // compared with its letter case and in order, so "MY~NOTE.TXT" stands before "a.txt".
    struct Case {
        const wchar_t* from;
        const wchar_t* to;
        BOOL result;
        std::vector<std::wstring> after;
    } cases[] = {
        {L"a.txt", L"A.TXT", TRUE, {L"A.TXT", L"taken.txt"}},
        {L"my~note.txt", L"MY~NOTE.TXT", TRUE, {L"MY~NOTE.TXT", L"a.txt", L"taken.txt"}},
        {L"a.txt", L"a.txt", TRUE, {L"a.txt", L"taken.txt"}},
        {L"a.txt", L"it's.txt", TRUE, {L"it's.txt", L"taken.txt"}},
        {L"a.txt", L"taken.txt", FALSE, {L"a.txt", L"taken.txt"}},
        {L"a.txt", L"b?.txt", FALSE, {L"a.txt", L"taken.txt"}},
        {L"a.txt", L"missing\\b.txt", FALSE, {L"a.txt", L"taken.txt"}},
    };
    for (const Case& c : cases) {
        // Each case starts from a new folder, because the rename before it may have changed the
        // names.
        RemoveTree(Work());
        CreateDirectoryW(Work().c_str(), nullptr);
        PutFile(Work(L"a.txt"), "a");
        PutFile(Work(L"taken.txt"), "t");
        // For most cases this writes a.txt a second time with the same bytes. Only "my~note.txt"
        // adds a third file, so only that case expects three names.
        PutFile(Work(c.from), "a");
        ScriptBoxes({});
        EXPECT_EQ(c.result, GetFSGUI()->RenameFile(Work(c.from).c_str(), Work(c.to).c_str())) << c.to;
        EXPECT_EQ(c.after, Listing(Work())) << c.to;
        // A box must appear exactly when the rename fails: a success with a box is as wrong as a
        // silent failure.
        EXPECT_EQ(!c.result, !Boxes().empty()) << c.to;
        if (!c.result) {
            EXPECT_NE(std::wstring::npos, Boxes()[0].text.find(L"Operating system error message")) << c.to;
        }
    }
}

// Every character the device reserves is refused by the rename with one message, for files and folders, in a
// folder of the device and on the card (the host took a ':' into a name, and the card's image then held it).
TEST_F(DeleteRename, ReservedCharactersAreRefusedWithOneMessage)
{
    // Two places, six names and two kinds of item give 24 messages, all compared with the first
    // one at the end.
    std::vector<std::wstring> messages;
    for (const std::wstring& where : {Work(), std::wstring(L"\\Storage Card\\fo-reserved")}) {
        RemoveTree(where);
        CreateDirectoryW(where.c_str(), nullptr);
        PutFile(where + L"\\a.txt", "a");
        CreateDirectoryW((where + L"\\sub").c_str(), nullptr);
        for (const wchar_t* typed : {L"10:30 notes.txt", L"b?.txt", L"b*.txt", L"b|.txt", L"b<.txt", L"b\".txt"}) {
            for (bool folder : {false, true}) {
                SCOPED_TRACE(testing::PrintToString(where + L" " + typed + (folder ? L" (folder)" : L"")));
                ScriptBoxes({});
                const std::wstring from = where + (folder ? L"\\sub" : L"\\a.txt"), to = where + L"\\" + typed;
                EXPECT_FALSE(folder ? GetFSGUI()->RenameFolder(from.c_str(), to.c_str())
                                    : GetFSGUI()->RenameFile(from.c_str(), to.c_str()));
                // The old names must both remain, with nothing new beside them, so a name cut at
                // the reserved character would show here.
                EXPECT_EQ((std::vector<std::wstring>{L"a.txt", L"sub"}), Listing(where));
                ASSERT_EQ(1u, Boxes().size());
                const std::wstring& text = Boxes()[0].text;
                // Only the part from these words on is kept, as the text before them may differ
                // from item to item. If the words are absent, find gives npos, substr throws and
                // the test fails.
                messages.push_back(text.substr(text.find(L"Operating system error message")));
            }
        }
        RemoveTree(where);
    }
    for (const std::wstring& message : messages) EXPECT_EQ(messages[0], message);
}

// A change of letter case alone in a card folder with no entry left (the FAT16 root filled with one-entry
// names until the device refuses the next): a file and a folder take their new names all the same, without a
// box, and mtools reads the new names from the card's image.
TEST_F(DeleteRename, ACaseOnlyRenameFitsInAFullCardFolder)
{
    const std::wstring card = L"\\Storage Card";
    // The destructor empties the card even when an ASSERT leaves the test early. DeleteFileW fails
    // on a folder, and RemoveDirectoryW then takes it. The two renamed items are kept under their
    // old spelling, which still finds them because letter case does not count in the lookup.
    struct Made {
        std::vector<std::wstring> paths;
        ~Made()
        {
            for (const std::wstring& path : paths)
                if (!DeleteFileW(path.c_str())) RemoveDirectoryW(path.c_str());
        }
    } made;
    // The two items to rename are made first, while the root still has entries for their long
    // names.
    PutFile(card + L"\\Case Test.txt", "c");
    CreateDirectoryW((card + L"\\Dir Test").c_str(), nullptr);
    made.paths = {card + L"\\Case Test.txt", card + L"\\Dir Test"};
    for (int i = 0; i < 1000; ++i) {
        wchar_t name[16];
        // Five capitals and digits with a three-letter extension, such as F0000.TXT, form a plain
        // 8.3 name, which takes one directory entry. The files stay empty and so use no clusters:
        // the entries run out, not the space.
        swprintf(name, 16, L"F%04d.TXT", i);
        const std::wstring path = card + L"\\" + name;
        HANDLE file = CeCreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            ASSERT_EQ((DWORD)ERROR_DISK_FULL, GetLastError()) << i;
            break;
        }
        CeCloseHandle(file);
        made.paths.push_back(path);
    }
    // Two items plus 1000 files would make 1002 paths, so a smaller count proves that the loop
    // ended at a refusal.
    ASSERT_LT(made.paths.size(), 1002u) << "the root is full";

    EXPECT_TRUE(GetFSGUI()->RenameFile((card + L"\\Case Test.txt").c_str(), (card + L"\\CASE TEST.TXT").c_str()));
    EXPECT_TRUE(GetFSGUI()->RenameFolder((card + L"\\Dir Test").c_str(), (card + L"\\DIR TEST").c_str()));
    EXPECT_TRUE(Boxes().empty()) << (Boxes().empty() ? L"" : Boxes()[0].text.c_str());
    const std::vector<std::wstring> listed = Listing(card);
    for (const wchar_t* name : {L"CASE TEST.TXT", L"DIR TEST"})
        EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), name)) << name;
    EXPECT_TRUE(NoTemporaryFiles(card));

    // Any read of the raw device brings the image up to date.
    HANDLE raw = CeCreateFile(L"DSK1:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, raw);
    CeCloseHandle(raw);
    std::string output;
    // The first grep counts the lines ending in a new name. The second is negated, and as the last
    // command it sets the exit status: 0 only if neither old spelling is left. It prints nothing
    // then, so the output is just the count, 2.
    EXPECT_EQ(0, Host("MTOOLS_SKIP_CHECK=1 mdir -i " +
                          testing_support::ShellQuote(testing_support::HostDeviceHome() + "/card1.img") +
                          " :: > /tmp/fo-case-dir.txt; grep -c -e 'CASE TEST.TXT$' -e 'DIR TEST$' /tmp/fo-case-dir.txt; "
                          "! grep -e 'Case Test.txt' -e 'Dir Test' /tmp/fo-case-dir.txt",
                      &output))
        << output;
    EXPECT_EQ("2\n", output);
}

TEST_F(DeleteRename, LongNamesAndPaths)
{
    PutFile(Work(L"a.txt"), "a");
    // 251 letters and ".txt" make 255, the longest name accepted; 256 is one too many.
    std::wstring longest(255 - 4, L'n'), tooLong(256, L'n');
    EXPECT_TRUE(GetFSGUI()->RenameFile(Work(L"a.txt").c_str(), Work(longest + L".txt").c_str()));
    EXPECT_EQ("a", FileBytes(Work(longest + L".txt")));
    EXPECT_FALSE(GetFSGUI()->RenameFile(Work(longest + L".txt").c_str(), Work(tooLong).c_str()));
    EXPECT_EQ("a", FileBytes(Work(longest + L".txt")));
    // One box for both renames together, so the one that succeeded showed none.
    EXPECT_EQ(1u, Boxes().size());
    EXPECT_TRUE(BoxSaid(L"File name is too long")) << "the rename names the cause (it said \"File not found\")";

    // A copy whose "Copy of" name, and a shortcut whose name, would pass 255 letters: refused with the cause,
    // the source kept (the shortcut was not made and nothing was said).
    ScriptBoxes({});
    // The target is the file's own folder, so the copy needs the "Copy of" name, and any addition
    // to 255 letters passes the limit.
    EXPECT_NE((UINT)eFileOpDone, GetFSGUI()->CopyOneFile(Work(longest + L".txt").c_str(), Work().c_str(), FALSE));
    EXPECT_TRUE(BoxSaid(L"File name is too long")) << "the copy";
    ScriptBoxes({});
    CArrayClip items;
    items.Add(ClipItem{eClipFile, Work(longest + L".txt").c_str()});
    GetFSGUI()->CreateShortcuts(items, Work().c_str());
    EXPECT_TRUE(BoxSaid(L"File name is too long")) << "the shortcut";
    EXPECT_EQ((std::vector<std::wstring>{longest + L".txt"}), Listing(Work()));
    EXPECT_EQ("a", FileBytes(Work(longest + L".txt")));
}

TEST_F(DeleteRename, NewFoldersAndShortcuts)
{
    CString name;
    // Each pass finds the folders of the passes before it, so the number starts at 2 with the
    // second folder.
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
    // The same shortcut again must not replace the first: it gets "(2)" after the word Shortcut.
    GetFSGUI()->CreateShortcuts(items, Work(L"y").c_str());
    std::wstring file = Work(L"a.txt");
    std::string target = "\"" + std::string(file.begin(), file.end()) + "\"";
    // A shortcut holds the length of the quoted path, a '#', then the quoted path. The quotes
    // count: \a.txt has 6 characters, so it would be stored as 8#"\a.txt".
    EXPECT_EQ(std::to_string(target.size()) + "#" + target, FileBytes(Work(L"y\\Shortcut to a.txt.lnk")));
    EXPECT_TRUE(Exists(Work(L"y\\Shortcut (2) to a.txt.lnk")));
}

} // namespace
