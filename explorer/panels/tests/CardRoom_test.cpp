// The storage card's room on every path that writes to it: an archive, an encrypted or decrypted file, file
// names in a FAT16 root of fixed size and new folders. What does not fit fails with "Disk full", leaves no
// partial output and keeps its source, and the card's image (read back by the raw FAT reader, checked with
// fsck.fat and mtools) agrees with the card's folder afterwards.
#include "CardReadBack.h"
#include "FileOpsFixture.h"

#include "explorer/storage/FileCrypt.h"
#include "explorer/storage/StorageErrors.h"
#include "explorer/storage/ZipGUI.h"
#include "platform/testing/HostCommand.h"
#include "platform/card/StorageCard.h"
#include "platform/wince/DeviceFileData.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceIo.h"
#include "platform/device/DevicePaths.h"

#include <random>

using namespace fileops_test;
using testing_support::ShellQuote;

namespace {

const std::wstring kCard = L"\\Storage Card";

std::string CardImage()
{
    return testing_support::HostDeviceHome() + "/card1.img";
}

// Bytes that no compression makes smaller.
std::string RandomBytes(size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = (char)(generator() >> 24);
    return bytes;
}

ULONGLONG CardFreeBytes()
{
    DWORD clusterBytes = 0;
    ULONGLONG freeClusters = 0;
    return CeGetCardSpace(kCard.c_str(), &clusterBytes, &freeClusters) ? freeClusters * clusterBytes : 0;
}

// A file of the card's folder, written on the host, that leaves `left` bytes of the card free.
void FillCard(const std::wstring& filler, ULONGLONG left)
{
    ULONGLONG free = CardFreeBytes();
    ASSERT_GT(free, left);
    std::string path = HostPath(filler);
    std::replace(path.begin(), path.end(), '\\', '/');
    ASSERT_EQ(0, Host("head -c " + std::to_string(free - left) + " /dev/zero > " + ShellQuote(path)));
    ASSERT_LE(CardFreeBytes(), left);
    // The device counts a card's room again at most every two seconds: what another program wrote is seen
    // from then on.
    Sleep(2100);
}

// The card folder as the image holds it is the folder as the device lists it, and the image passes the checker.
void ExpectImageAgrees(const std::wstring& folder)
{
    int fatEntries = 0;
    Entries image = ImageEntries(folder, &fatEntries);
    EXPECT_GT(fatEntries, 0) << "the image was read by the FAT reader";
    EXPECT_EQ(FolderEntries(folder), image);
    std::string output;
    EXPECT_EQ(0, Host("fsck.fat -n " + ShellQuote(CardImage()), &output)) << output;
}

class CardRoom : public FileOpsTest {
protected:
    void SetUp() override
    {
        FileOpsTest::SetUp();
        m_onCard = kCard + L"\\fo-room";
        RemoveTree(m_onCard);
        CreateDirectoryW(m_onCard.c_str(), nullptr);
    }
    void TearDown() override
    {
        RemoveTree(m_onCard);
        FileOpsTest::TearDown();
    }
    std::wstring OnCard(const std::wstring& name) const { return m_onCard + L"\\" + name; }

    std::wstring m_onCard;
};

ZIPOPTIONS g_zipOptions;

BOOL ChosenOptions(ZIPOPTIONS& options)
{
    options = g_zipOptions;
    return TRUE;
}

// Three random files of 3 MB made into an archive on a card with 6 MB left: the archive does not fit.
TEST_F(CardRoom, AnArchiveThatDoesNotFitIsRefusedWhole)
{
    CreateDirectoryW(Work(L"zsrc").c_str(), nullptr);
    CStringArray names;
    std::vector<std::string> bytes;
    for (int i = 1; i <= 3; ++i) {
        std::wstring name = L"r" + std::to_wstring(i) + L".bin";
        bytes.push_back(RandomBytes(3 * 1024 * 1024, i));
        PutFile(Work(L"zsrc\\" + name), bytes.back());
        names.Add(name.c_str());
    }
    FillCard(OnCard(L"filler.bin"), 6 * 1024 * 1024);
    g_zipOptions.folder = m_onCard.c_str();
    g_zipOptions.name = L"big.zip";
    g_zipOptions.level = 4;
    CZipGUI gui;
    gui.SetOptionsPrompt(ChosenOptions);
    gui.AddSelectionToArchive(names, Work(L"zsrc").c_str());

    ASSERT_EQ(1u, Boxes().size());
    EXPECT_NE(std::wstring::npos, Boxes()[0].text.find(L"0x70")) << "Disk full: " << Boxes()[0].text.c_str();
    EXPECT_FALSE(Exists(OnCard(L"big.zip")));
    EXPECT_TRUE(NoTemporaryFiles(m_onCard));
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(bytes[i - 1], FileBytes(Work(L"zsrc\\r" + std::to_wstring(i) + L".bin")));
    ExpectImageAgrees(m_onCard);
}

// A 4 MB file encrypted or decrypted on a card with 2 MB left: the run fails for the full card, the source
// stays as it was and nothing is left of the output.
TEST_F(CardRoom, EncryptionAndDecryptionThatDoNotFitLeaveNothing)
{
    const std::string plain = RandomBytes(4 * 1024 * 1024, 7);
    CRYPTPARAMS params;
    params.password = L"card room";
    PutFile(Work(L"p.bin"), plain);
    ASSERT_TRUE(CFileCrypt::Begin(params));
    ASSERT_EQ((DWORD)eCryptoErrNone,
              CFileCrypt::EncryptFile(Work(L"p.bin").c_str(), Work(L"p.bin.enc").c_str(), params));
    CFileCrypt::End();
    const std::string encrypted = FileBytes(Work(L"p.bin.enc"));
    PutFile(OnCard(L"plain.bin"), plain);
    PutFile(OnCard(L"sealed.bin.enc"), encrypted);
    FillCard(OnCard(L"filler.bin"), 2 * 1024 * 1024);

    struct Case {
        const char* what;
        bool encrypt;
        std::wstring source, destination;
        const std::string& sourceBytes;
    };
    const Case cases[] = {
        {"encrypt", true, OnCard(L"plain.bin"), OnCard(L"plain.bin.enc"), plain},
        {"decrypt", false, OnCard(L"sealed.bin.enc"), OnCard(L"sealed.bin"), encrypted},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CFileCrypt::Begin(params)) << c.what;
        DWORD result = c.encrypt ? CFileCrypt::EncryptFile(c.source.c_str(), c.destination.c_str(), params)
                                 : CFileCrypt::DecryptFile(c.source.c_str(), c.destination.c_str(), params);
        CFileCrypt::End();
        EXPECT_EQ((DWORD)eCryptoErrWrite, result) << c.what;
        EXPECT_EQ((DWORD)ERROR_DISK_FULL, CFileCrypt::GetWriteError()) << c.what;
        EXPECT_FALSE(Exists(c.destination)) << c.what;
        EXPECT_EQ(c.sourceBytes, FileBytes(c.source)) << c.what;
    }
    EXPECT_TRUE(NoTemporaryFiles(m_onCard));
    ExpectImageAgrees(m_onCard);
}

// A FAT16 root holds 512 entries, and a name of 31 characters takes four: the files that find no entry
// fail with "Disk full" and stay where they were; the image holds every file the folder holds, and mtools
// finds no room for one more such name either.
TEST_F(CardRoom, LongNamesFillTheFixedRootAndNoMore)
{
    CreateDirectoryW(Work(L"names").c_str(), nullptr);
    CArrayClip items;
    std::vector<std::wstring> names;
    for (int i = 0; i < 300; ++i) {
        wchar_t name[64];
        swprintf(name, 64, L"a rather long file name %03d.txt", i);
        names.push_back(name);
        PutFile(Work(L"names\\") + name, "n");
        items.Add(ClipItem{eClipFile, (Work(L"names\\") + name).c_str()});
    }
    GetFSGUI()->CopySelectionResult(items, kCard.c_str(), FALSE);

    size_t landed = 0;
    for (const std::wstring& name : names) {
        if (Exists(kCard + L"\\" + name)) ++landed;
        EXPECT_TRUE(Exists(Work(L"names\\") + name));
    }
    EXPECT_GT(landed, 0u);
    EXPECT_LT(landed, names.size());
    // The first file that found no entry ends the copy with one box: every later one would fail alike.
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_TRUE(BoxSaid(L"0x70")) << "Disk full";
    EXPECT_TRUE(BoxSaid(L"the operation stopped")) << Boxes()[0].text.c_str();
    ExpectImageAgrees(kCard);
    // A name that found no entry leaves fewer than its four: mtools finds room for one more such name at
    // most.
    std::string one = HostPath(Work(L"names\\") + names[0]), output;
    std::replace(one.begin(), one.end(), '\\', '/');
    EXPECT_EQ(0, Host("cd /tmp && n=0; while [ $n -lt 5 ] && MTOOLS_SKIP_CHECK=1 mcopy -n -i " +
                          ShellQuote(CardImage()) + " " + ShellQuote(one) +
                          " \"::/a rather long file name 9$n.txt\" 2>/dev/null; do n=$((n+1)); done; echo $n; [ $n -le 1 ]",
                      &output))
        << "names mtools could still add to the root: " << output;
    for (const std::wstring& name : names) DeleteFileW((kCard + L"\\" + name).c_str());
}

// What fits exactly is taken: a file of the card's free room, and a file over one of its size on a full
// card (the old file's clusters are freed as the new one takes its name), alone and in a selection; the
// copy's work takes no room the result does not need.
TEST_F(CardRoom, WhatFitsExactlyIsTaken)
{
    DWORD clusterBytes = 0;
    ULONGLONG freeClusters = 0;
    ASSERT_TRUE(CeGetCardSpace(kCard.c_str(), &clusterBytes, &freeClusters));
    const size_t size = 8 * clusterBytes;
    const struct {
        const char* what;
        bool replace, selection;
    } cases[] = {
        {"a file of the free room", false, false},
        {"a file of the free room in a selection", false, true},
        {"a same-size replace on a full card", true, false},
        {"a same-size replace on a full card in a selection", true, true},
    };
    PutFile(Work(L"empty.txt"), "");
    for (const auto& c : cases) {
        RemoveTree(m_onCard);
        CreateDirectoryW(m_onCard.c_str(), nullptr);
        const std::string bytes = Pattern(size, 5);
        PutFile(Work(L"same.bin"), bytes);
        if (c.replace) PutFile(OnCard(L"same.bin"), Pattern(size, 6));
        FillCard(OnCard(L"filler.bin"), c.replace ? 0 : size);
        ScriptBoxes({IDYES});
        if (c.selection) {
            CArrayClip items;
            items.Add(ClipItem{eClipFile, Work(L"same.bin").c_str()});
            items.Add(ClipItem{eClipFile, Work(L"empty.txt").c_str()});
            GetFSGUI()->CopySelectionResult(items, m_onCard.c_str(), FALSE);
        } else {
            EXPECT_EQ((UINT)eFileOpDone, GetFSGUI()->CopyOneFile(Work(L"same.bin").c_str(), m_onCard.c_str(), FALSE))
                << c.what;
        }
        EXPECT_EQ(c.replace ? 1u : 0u, Boxes().size()) << c.what << ": the replace question only";
        EXPECT_FALSE(BoxSaid(L"0x70")) << c.what;
        EXPECT_EQ(bytes, FileBytes(OnCard(L"same.bin"))) << c.what;
        EXPECT_EQ(c.selection, Exists(OnCard(L"empty.txt"))) << c.what;
        EXPECT_TRUE(NoTemporaryFiles(m_onCard)) << c.what;
        EXPECT_TRUE(NoTemporaryFiles(kCard)) << c.what;
        ExpectImageAgrees(m_onCard);
    }
}

// The FAT16 root holds a fixed number of entries: with one left by the card's count, a file of a one-entry
// name (upper-case 8.3) still goes there.
TEST_F(CardRoom, AOneEntryNameTakesTheRootsLastEntry)
{
    struct Fillers {
        std::vector<std::wstring> paths;
        ~Fillers()
        {
            for (const std::wstring& path : paths) DeleteFileW(path.c_str());
            DeleteFileW((kCard + L"\\ONE.TXT").c_str());
        }
    } fillers;
    for (int i = 0; i < 1000; ++i) {
        wchar_t name[16];
        swprintf(name, 16, L"R%03d.TXT", i);
        const std::wstring path = kCard + L"\\" + name;
        HANDLE file = CeCreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            ASSERT_EQ((DWORD)ERROR_DISK_FULL, GetLastError()) << i;
            break;
        }
        CeCloseHandle(file);
        fillers.paths.push_back(path);
    }
    ASSERT_FALSE(fillers.paths.empty());
    ASSERT_LT(fillers.paths.size(), 1000u) << "the root filled up";
    DeleteFileW(fillers.paths.back().c_str());
    fillers.paths.pop_back();
    PutFile(Work(L"ONE.TXT"), "one");
    ScriptBoxes({});
    EXPECT_EQ((UINT)eFileOpDone, GetFSGUI()->CopyOneFile(Work(L"ONE.TXT").c_str(), kCard.c_str(), FALSE));
    EXPECT_TRUE(Boxes().empty()) << (Boxes().empty() ? L"" : Boxes()[0].text.c_str());
    EXPECT_EQ("one", FileBytes(kCard + L"\\ONE.TXT"));
    EXPECT_TRUE(NoTemporaryFiles(kCard));
    ExpectImageAgrees(kCard);
}

// A folder of 40 files of 64 KB moved onto a card with 600 KB left: the first file that does not fit ends
// the move with one box (every later file would fail alike); what went is whole, the rest stays.
TEST_F(CardRoom, AFullCardEndsAMoveWithOneBox)
{
    const std::wstring source = Work(L"many");
    CreateDirectoryW(source.c_str(), nullptr);
    std::vector<std::string> bytes;
    for (int i = 0; i < 40; ++i) {
        bytes.push_back(Pattern(64 * 1024, 30 + i));
        PutFile(source + L"\\f" + std::to_wstring(i) + L".bin", bytes.back());
    }
    FillCard(OnCard(L"filler.bin"), 600 * 1024);
    ScriptBoxes({});
    CArrayClip items;
    items.Add(ClipItem{eClipFolder, source.c_str()});
    GetFSGUI()->CopySelectionResult(items, m_onCard.c_str(), TRUE);
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_TRUE(BoxSaid(L"0x70")) << Boxes()[0].text.c_str();
    int moved = 0, kept = 0;
    for (int i = 0; i < 40; ++i) {
        const std::wstring name = L"\\f" + std::to_wstring(i) + L".bin";
        if (Exists(OnCard(L"many") + name)) {
            ++moved;
            EXPECT_EQ(bytes[i], FileBytes(OnCard(L"many") + name)) << i;
            EXPECT_FALSE(Exists(source + name)) << i;
        } else {
            ++kept;
            EXPECT_EQ(bytes[i], FileBytes(source + name)) << i;
        }
    }
    EXPECT_GT(moved, 0);
    EXPECT_GT(kept, 0);
    EXPECT_TRUE(NoTemporaryFiles(OnCard(L"many")));
    ExpectImageAgrees(m_onCard);
}

// On a card without a free cluster no folder fits (each takes a cluster), while an empty file still finds
// an entry in its folder's directory.
TEST_F(CardRoom, FoldersOnAFullCardAreRefused)
{
    FillCard(OnCard(L"filler.bin"), 0);
    for (int i = 0; i < 40; ++i) {
        CString name;
        EXPECT_FALSE(m_fsgui.CreateNewFolder(m_onCard.c_str(), name)) << i;
    }
    ASSERT_EQ(40u, Boxes().size());
    EXPECT_NE(std::wstring::npos, Boxes()[0].text.find(L"Error creating folder")) << Boxes()[0].text.c_str();
    EXPECT_EQ((std::vector<std::wstring>{L"filler.bin"}), Listing(m_onCard));
    HANDLE empty = CeCreateFile(OnCard(L"EMPTY.TXT").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, empty) << GetLastError();
    CeCloseHandle(empty);
    ExpectImageAgrees(m_onCard);
}

// A rename on the card resolves each of its paths once: names holding a "~" cost the resolver a look at the
// file system each time (a rename looked at its new path's folders over and over on the way down), and the
// card's image still agrees.
TEST_F(CardRoom, ARenameResolvesItsPathsOnce)
{
    const std::wstring from = OnCard(L"my~note.txt"), to = OnCard(L"my~memo.txt");
    PutFile(from, "note");
    const ULONGLONG before = CeResolverLooks();
    EXPECT_TRUE(m_fsgui.RenameFile(from.c_str(), to.c_str()));
    const ULONGLONG looks = CeResolverLooks() - before;
    // The command's new path, and the device call's two paths once each.
    EXPECT_LE(looks, 3u);
    EXPECT_EQ("note", FileBytes(to));
    EXPECT_FALSE(Exists(from));
    ExpectImageAgrees(m_onCard);
}

// FAT holds a file of 4 GB less one byte at most: a write that would pass it, and the move of a larger file
// onto the card, are refused with that cause and leave both sides as they were (Wine took them, and from then
// on the card's image could not be made).
TEST_F(CardRoom, AFilePastFatsLargestIsRefused)
{
    const std::wstring small = OnCard(L"small.dat");
    PutFile(small, "head");
    HANDLE h = CeCreateFile(small.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    LARGE_INTEGER at;
    at.QuadPart = 0xFFFFFFFF;
    ASSERT_TRUE(SetFilePointerEx(h, at, nullptr, FILE_BEGIN));
    DWORD written = 1;
    EXPECT_FALSE(CeWriteFile(h, "x", 1, &written, nullptr));
    EXPECT_EQ((DWORD)ERROR_FILE_TOO_LARGE, GetLastError()) << "a write at 4 GB less one byte";
    EXPECT_EQ(0u, written);
    CeCloseHandle(h);
    EXPECT_EQ("head", FileBytes(small));

    const std::wstring huge = Work(L"huge.bin");
    ASSERT_EQ(0, Host("truncate -s 4294967296 " + ShellQuote(HostPath(huge))));
    EXPECT_FALSE(CeMoveFile(huge.c_str(), OnCard(L"huge.bin").c_str()));
    EXPECT_EQ((DWORD)ERROR_FILE_TOO_LARGE, GetLastError()) << "a move of 4 GB onto the card";
    EXPECT_FALSE(Exists(OnCard(L"huge.bin")));
    std::string size;
    Host("stat -c %s " + ShellQuote(HostPath(huge)), &size);
    EXPECT_EQ("4294967296\n", size) << "the source stays whole";
    RemoveTree(huge);
    ExpectImageAgrees(m_onCard);
}

// Inside a folder tree every file past FAT's largest is refused on its own, before a byte of it is written
// (a sparse file stands in for 5 GB): the moved tree as a whole, and the copy and move of its files, which
// take every other file and name the large one with its cause. Both sides are checked byte by byte.
TEST_F(CardRoom, AFilePastFatsLargestInsideAFolderIsRefusedOnItsOwn)
{
    const std::wstring tree = Work(L"tree");
    ASSERT_EQ(0, Host("mkdir -p " + ShellQuote(HostPath(tree + L"\\sub"))));
    PutFile(tree + L"\\a.txt", "alpha");
    PutFile(tree + L"\\sub\\b.txt", "beta");
    ASSERT_EQ(0, Host("truncate -s 5G " + ShellQuote(HostPath(tree + L"\\sub\\huge.bin"))));
    auto expectSourceWhole = [&](const char* what) {
        EXPECT_EQ("alpha", FileBytes(tree + L"\\a.txt")) << what;
        EXPECT_EQ("beta", FileBytes(tree + L"\\sub\\b.txt")) << what;
        std::string size;
        Host("stat -c %s " + ShellQuote(HostPath(tree + L"\\sub\\huge.bin")), &size);
        EXPECT_EQ("5368709120\n", size) << what;
    };
    EXPECT_FALSE(CeMoveFile(tree.c_str(), OnCard(L"tree").c_str()));
    EXPECT_EQ((DWORD)ERROR_FILE_TOO_LARGE, GetLastError()) << "the move of the tree by name";
    EXPECT_FALSE(Exists(OnCard(L"tree")));
    expectSourceWhole("the move of the tree by name");
    for (BOOL move : {FALSE, TRUE}) {
        const char* what = move ? "the walk's move" : "the walk's copy";
        ScriptBoxes({});
        CArrayClip items;
        items.Add(ClipItem{eClipFolder, tree.c_str()});
        GetFSGUI()->CopySelectionResult(items, m_onCard.c_str(), move);
        ASSERT_EQ(1u, Boxes().size()) << what;
        EXPECT_TRUE(BoxSaid(L"huge.bin")) << what << ": " << Boxes()[0].text.c_str();
        EXPECT_TRUE(BoxSaid(FormatErrorText(ERROR_FILE_TOO_LARGE).GetString())) << what << ": " << Boxes()[0].text.c_str();
        EXPECT_EQ("alpha", FileBytes(OnCard(L"tree\\a.txt"))) << what;
        EXPECT_EQ("beta", FileBytes(OnCard(L"tree\\sub\\b.txt"))) << what;
        EXPECT_FALSE(Exists(OnCard(L"tree\\sub\\huge.bin"))) << what;
        EXPECT_TRUE(NoTemporaryFiles(OnCard(L"tree\\sub"))) << what;
        std::string size;
        Host("stat -c %s " + ShellQuote(HostPath(tree + L"\\sub\\huge.bin")), &size);
        EXPECT_EQ("5368709120\n", size) << what << ": the large file stays";
        if (!move) expectSourceWhole(what);
        ExpectImageAgrees(m_onCard);
        RemoveTree(OnCard(L"tree"));
    }
    EXPECT_FALSE(Exists(tree + L"\\a.txt")) << "moved";
    RemoveTree(tree);
}


// The size check of a folder moved onto the card by name finds a file past FAT's largest wherever the tree
// holds it: far below (a path past 259 characters), in a folder whose name ends in a dot or a space, or
// behind a link, whose target the card's image would hold; a link to its own folder ends the look.
TEST_F(CardRoom, AFilePastFatsLargestIsFoundAnywhereInAMovedTree)
{
    const std::string deep = std::string(10, 'd') + "/" + std::string(60, 'e') + "/" + std::string(60, 'f') + "/" +
                             std::string(60, 'g') + "/" + std::string(60, 'h');
    struct Case {
        const char* what;
        const char* folder;  // below the tree, where the large file lies (host spelling)
        const char* link;    // when set: a link in the tree to this folder's large file ("file") or to the folder
    } cases[] = {
        {"a path past 259 characters", deep.c_str(), nullptr},
        {"a folder whose name ends in a dot", "sub.", nullptr},
        {"a folder whose name ends in a space", "sub ", nullptr},
        {"a link to the large file", "../aside", "file"},
        {"a link to a folder holding it", "../aside", "folder"},
        {"a link to its own folder", ".", "folder"},
    };
    for (const Case& c : cases) {
        const std::wstring tree = Work(L"tree");
        std::string host = HostPath(tree);
        std::replace(host.begin(), host.end(), '\\', '/');
        const std::string folder = host + "/" + c.folder;
        ASSERT_EQ(0, Host("mkdir -p " + ShellQuote(folder) + " && truncate -s 5G " + ShellQuote(folder + "/huge.bin")))
            << c.what;
        PutFile(tree + L"\\a.txt", "alpha");
        if (c.link) {
            const bool file = std::string(c.link) == "file";
            const std::string target = file ? folder + "/huge.bin" : folder, name = file ? "/huge.bin" : "/linked";
            ASSERT_EQ(0, Host("ln -s " + ShellQuote(target) + " " + ShellQuote(host + name))) << c.what;
        }
        EXPECT_FALSE(CeMoveFile(tree.c_str(), OnCard(L"tree").c_str())) << c.what;
        EXPECT_EQ((DWORD)ERROR_FILE_TOO_LARGE, GetLastError()) << c.what;
        EXPECT_FALSE(Exists(OnCard(L"tree"))) << c.what;
        EXPECT_EQ("alpha", FileBytes(tree + L"\\a.txt")) << c.what << ": the source stays";
        RemoveTree(OnCard(L"tree"));
        RemoveTree(tree);
        RemoveTree(Work(L"aside"));
        ExpectImageAgrees(m_onCard);
    }
}

} // namespace
