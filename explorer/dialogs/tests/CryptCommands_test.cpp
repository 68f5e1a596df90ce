// The encrypt and decrypt commands end to end on the test device (password dialog, progress window, boxes,
// files, logs) and the open-file hook.
#include "DialogScript.h"
#include "explorer/dialogs/CryptCommands.h"
#include "explorer/dialogs/OpenFileHook.h"
#include "explorer/storage/tests/CryptTestFiles.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>

using namespace dialog_script;
using crypt_test_files::FolderFiles;
using crypt_test_files::WriteBytes;
using testing_support::ReadFileBytes;

namespace {

// The tests count the files in this folder to find leftovers. The logs are written to the root and
// so stay out of the count.
const wchar_t* const kFolder = L"\\Temp\\cryptcmd";

std::wstring PathOf(const wchar_t* name)
{
    return std::wstring(kFolder) + L"\\" + name;
}

// True for a folder as well as for a file, since any attributes will do.
bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Each test starts with an empty folder and with message boxes that are recorded and answered Yes.
// A test that needs another answer calls RecordBoxes again, which also starts a new list. The
// presenter is global, so TearDown removes it before the next test.
class CryptCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        crypt_test_files::EmptyFolder(kFolder);
        RecordBoxes(IDYES);
    }
    void TearDown() override { SetMessageBoxPresenter(nullptr); }

    // The command's password dialog gets the password and the delete box, then OK.
    static void Answer(Script& script, const wchar_t* title, const wchar_t* password, bool deleteSource)
    {
        bool encrypt = wcscmp(title, L"Encrypt File") == 0;
        // Only the encryption dialog is given a second entry of the password; for decryption there
        // is none to fill.
        const wchar_t* confirm = encrypt ? password : nullptr;
        // The lambda runs when the dialog opens, after this function has returned, so it captures
        // by value; a reference to these locals would be dead by then.
        script.OnDialog(title, [=](HWND d) { FillPassword(d, password, confirm, deleteSource, 1014); });
    }
};

TEST_F(CryptCommandsTest, EncryptAndDecryptWithTheDeleteBoxes)
{
    WriteBytes(PathOf(L"a.txt"), "the plain text of a");
    {
        // The block ends this script before the decryption sets up its own.
        Script script;
        Answer(script, L"Encrypt File", L"commands1", true);
        EXPECT_TRUE(CCryptCommands::Encrypt(PathOf(L"a.txt").c_str()));
        EXPECT_TRUE(script.Done());
    }
    EXPECT_TRUE(Exists(PathOf(L"a.txt.enc")));
    EXPECT_FALSE(Exists(PathOf(L"a.txt"))) << "delete box ticked";
    // The text has 19 bytes, which take 24 in the file, the next multiple of 8, after 40 bytes
    // that do not depend on the text's length.
    EXPECT_EQ(40u + 24u, ReadFileBytes(PathOf(L"a.txt.enc")).size());
    std::string log = ReadFileBytes(L"\\EncryptLog.txt");
    // The log must start with the bracket of an entry's prefix; if it does not, the first 80
    // characters are shown.
    EXPECT_EQ(0u, log.find("[")) << log.substr(0, 80);
    EXPECT_NE(std::string::npos, log.find("]: Encryption:\r\n"));
    EXPECT_NE(std::string::npos, log.find("]: Source file: \\Temp\\cryptcmd\\a.txt\r\n"));
    // The password must not get into the log.
    EXPECT_EQ(std::string::npos, log.find("commands1"));
    {
        Script script;
        Answer(script, L"Decrypt File", L"commands1", false);
        EXPECT_TRUE(CCryptCommands::Decrypt(PathOf(L"a.txt.enc").c_str()));
    }
    EXPECT_EQ("the plain text of a", ReadFileBytes(PathOf(L"a.txt")));
    EXPECT_TRUE(Exists(PathOf(L"a.txt.enc"))) << "delete box not ticked";
    EXPECT_NE(std::string::npos, ReadFileBytes(L"\\DecryptLog.txt").find("]: Decryption:\r\n"));
    EXPECT_TRUE(Boxes().empty());
    // The plain and the encrypted file, and no temporary file beside them.
    EXPECT_EQ(2u, FolderFiles(kFolder).size());
}

TEST_F(CryptCommandsTest, WrongPasswordKeepsEveryFile)
{
    WriteBytes(PathOf(L"w.txt"), "secret data");
    {
        Script script;
        Answer(script, L"Encrypt File", L"rightpass", false);
        ASSERT_TRUE(CCryptCommands::Encrypt(PathOf(L"w.txt").c_str()));
    }
    // The plain file is changed after the encryption, so a decryption that touched it, even with
    // the old text, would show. Its presence also brings up the replace question, which SetUp's
    // Yes accepts.
    WriteBytes(PathOf(L"w.txt"), "a newer plain file");
    std::string encrypted = ReadFileBytes(PathOf(L"w.txt.enc"));
    Script script;
    Answer(script, L"Decrypt File", L"wrongpass", true);
    EXPECT_FALSE(CCryptCommands::Decrypt(PathOf(L"w.txt.enc").c_str()));
    ASSERT_EQ(2u, Boxes().size()) << "asked to replace w.txt, then told of the password";
    EXPECT_EQ(L"Error decrypting file: bad password!", Boxes()[1].text);
    EXPECT_EQ(L"File decryption", Boxes()[1].title);
    EXPECT_EQ(L"", Boxes()[1].subtitle);
    // The user agreed to the replacement, yet the old file must survive, because the password
    // turned out wrong. The encrypted source stays too, although its delete box was ticked.
    EXPECT_EQ("a newer plain file", ReadFileBytes(PathOf(L"w.txt")));
    EXPECT_TRUE(ReadFileBytes(PathOf(L"w.txt.enc")) == encrypted);
    EXPECT_EQ(2u, FolderFiles(kFolder).size());
}

TEST_F(CryptCommandsTest, CancelDuringALargeFileLeavesNoOutput)
{
    // 20 MiB, so that the run lasts long enough to be cancelled halfway.
    std::string plain(20u << 20, '\0');
    // Marks the start of each 4096-byte block with the low byte of its number, so neighbouring
    // blocks differ; the marks repeat after 256 blocks, or 1 MiB.
    for (size_t i = 0; i < plain.size(); i += 4096) plain[i] = (char)(i >> 12);
    WriteBytes(PathOf(L"big.bin"), plain);
    Script script;
    Answer(script, L"Encrypt File", L"cancelled", true);
    // Pressed once the file is being written: a loaded machine may take longer than the delay to derive the key.
    ClickWhenShown cancel(1046, 1015, 150, [] { return GetCryptProgressState().position > 0; });
    EXPECT_FALSE(CCryptCommands::Encrypt(PathOf(L"big.bin").c_str()));
    // If Cancel was never pressed the checks below would mean nothing, so the test stops here.
    ASSERT_TRUE(cancel.Clicked());
    const CryptProgressState& state = GetCryptProgressState();
    // The progress state can still be read after the run: it keeps the last position and range,
    // while its window is null again.
    EXPECT_EQ(plain.size(), state.range);
    EXPECT_GT(state.position, 0u) << "cancelled while running";
    EXPECT_LT(state.position, plain.size());
    EXPECT_TRUE(Boxes().empty()) << "a cancelled encryption ends silently";
    EXPECT_FALSE(Exists(PathOf(L"big.bin.enc")));
    EXPECT_TRUE(ReadFileBytes(PathOf(L"big.bin")) == plain) << "delete box honoured only after success";
    // Only the source is left; the partly written output is gone under any name.
    EXPECT_EQ(1u, FolderFiles(kFolder).size());
    EXPECT_EQ(nullptr, GetCryptProgressState().window);
}

// Both directions ask before replacing an existing file; No changes nothing, Yes runs the command.
TEST_F(CryptCommandsTest, ExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    WriteBytes(PathOf(L"r.txt"), "plain");
    const struct {
        const wchar_t* dialog;
        const wchar_t* source;
        const wchar_t* existing;
        const char* existingBytes;
        const wchar_t* title;
        const wchar_t* subtitle;
        size_t replacedSize;  // of the existing file's name after Yes
    } cases[] = {
        {L"Encrypt File", L"r.txt", L"r.txt.enc", "an older encrypted file", L"File encryption",
         L"The encrypted file exists", 48},
        {L"Decrypt File", L"r.txt.enc", L"r.txt", "a newer plain file", L"File decryption",
         L"The decrypted file exists", 5},
    };
    for (const auto& c : cases) {
        bool encrypt = c.dialog[0] == L'E';
        SCOPED_TRACE(encrypt ? "encryption" : "decryption");
        // Each run opens one password dialog and so gets a fresh script with one answer.
        auto run = [&](bool deleteSource) {
            Script script;
            Answer(script, c.dialog, L"replace1", deleteSource);
            return encrypt ? CCryptCommands::Encrypt(PathOf(c.source).c_str())
                           : CCryptCommands::Decrypt(PathOf(c.source).c_str());
        };
        // Puts a file in the way of the output. In the second row this overwrites the plain source
        // of the first, so the final check can pass only if decryption brought the text back.
        WriteBytes(PathOf(c.existing), c.existingBytes);
        RecordBoxes(IDNO);
        // The delete box is ticked although the answer is No, to show that a refused run does not
        // delete its source.
        EXPECT_FALSE(run(true));
        ASSERT_EQ(1u, Boxes().size());
        EXPECT_EQ(L"The file \\Temp\\cryptcmd\\" + std::wstring(c.existing) + L" already exists. Replace it?",
                  Boxes()[0].text);
        EXPECT_EQ(c.title, Boxes()[0].title);
        EXPECT_EQ(c.subtitle, Boxes()[0].subtitle);
        EXPECT_EQ(c.existingBytes, ReadFileBytes(PathOf(c.existing)));
        EXPECT_TRUE(Exists(PathOf(c.source))) << "the delete box is honoured only after a run";

        RecordBoxes(IDYES);
        EXPECT_TRUE(run(false));
        // For encryption 48 is 40 bytes plus the 5 bytes of text rounded up to 8; for decryption
        // it is the 5 bytes themselves.
        EXPECT_EQ(c.replacedSize, ReadFileBytes(PathOf(c.existing)).size());
    }
    EXPECT_EQ("plain", ReadFileBytes(PathOf(L"r.txt")));
}

// A source that cannot be deleted after the run (read-only) stays whole, and the user is told it was kept,
// by its name; the new file is made all the same.
TEST_F(CryptCommandsTest, AReadOnlySourceIsKeptAndNamed)
{
    // The name starts with a letter outside ASCII, which must come through unchanged in the file
    // names and in the warning.
    WriteBytes(PathOf(L"\u00c4rger.txt"), "plain");
    const struct {
        const wchar_t* dialog;
        const wchar_t* source;
        const wchar_t* made;
    } cases[] = {
        {L"Encrypt File", L"\u00c4rger.txt", L"\u00c4rger.txt.enc"},
        {L"Decrypt File", L"\u00c4rger.txt.enc", L"\u00c4rger.txt"},
    };
    for (const auto& c : cases) {
        bool encrypt = c.dialog[0] == L'E';
        SCOPED_TRACE(encrypt ? "encryption" : "decryption");
        // Removes the plain file left by the first pass; otherwise a replace question would add a
        // second box to the one expected below.
        if (!encrypt) DeleteFileW(PathOf(c.made).c_str());
        const std::string bytes = ReadFileBytes(PathOf(c.source));
        ASSERT_TRUE(SetFileAttributesW(PathOf(c.source).c_str(), FILE_ATTRIBUTE_READONLY));
        RecordBoxes(IDOK);
        Script script;
        Answer(script, c.dialog, L"readonly1", true);
        // The command still counts as done: the output was made, and only the deletion of the
        // source failed.
        EXPECT_TRUE(encrypt ? CCryptCommands::Encrypt(PathOf(c.source).c_str())
                            : CCryptCommands::Decrypt(PathOf(c.source).c_str()));
        EXPECT_EQ(bytes, ReadFileBytes(PathOf(c.source)));
        EXPECT_TRUE(Exists(PathOf(c.made)));
        ASSERT_EQ(1u, Boxes().size());
        EXPECT_EQ(2, Boxes()[0].type) << "a warning";
        EXPECT_NE(std::wstring::npos, Boxes()[0].text.find(PathOf(c.source) + L" could not be deleted and was kept"))
            << Boxes()[0].text;
        // Makes the file deletable again. The second pass has to delete the first one's source,
        // and the next test has to empty the folder.
        SetFileAttributesW(PathOf(c.source).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(CryptCommandsTest, DecryptionErrorsNameTheFileAndCode)
{
    WriteBytes(PathOf(L"x.bin"), "not encrypted");
    // Four bytes with the right ending get past the name check and fail later, with another code
    // than x.bin.
    WriteBytes(PathOf(L"cut.enc"), "LCRK");
    WriteBytes(PathOf(L"B.ENC"), "");
    WriteBytes(PathOf(L"B.txt"), "B source");
    {
        Script script;
        Answer(script, L"Encrypt File", L"upper-case", false);
        ASSERT_TRUE(CCryptCommands::Encrypt(PathOf(L"B.txt").c_str()));
    }
    // Renaming gives a valid encrypted file with an upper-case ending and replaces the empty file
    // of that name written above.
    ASSERT_TRUE(MoveFileExW(PathOf(L"B.txt.enc").c_str(), PathOf(L"B.ENC").c_str(), MOVEFILE_REPLACE_EXISTING));
    std::string encrypted = ReadFileBytes(PathOf(L"B.ENC"));
    // Eight bytes less keeps the size a multiple of 8, so it is the length given in the header
    // that shows the damage.
    WriteBytes(PathOf(L"trunc.enc"), encrypted.substr(0, encrypted.size() - 8));

    const struct {
        const wchar_t* file;
        const wchar_t* text;
        const wchar_t* subtitle;
    } cases[] = {
        {L"x.bin", L"\\Temp\\cryptcmd\\x.bin is not an encrypted file: its name does not end in .enc.", L"Error code: 9"},
        {L"cut.enc", L"Error decrypt file \\Temp\\cryptcmd\\cut.enc.", L"Error code: 6"},
        {L"trunc.enc",
         L"Error decrypting file \\Temp\\cryptcmd\\trunc.enc: the file is damaged (shorter or longer than its header "
         L"says).",
         L"Error code: 16"},
    };
    for (const auto& c : cases) {
        RecordBoxes(IDOK);
        Script script;
        // The delete box is ticked in each case, so the check that the file still exists also
        // shows that a failed run deletes nothing.
        Answer(script, L"Decrypt File", L"upper-case", true);
        EXPECT_FALSE(CCryptCommands::Decrypt(PathOf(c.file).c_str())) << c.file;
        ASSERT_EQ(1u, Boxes().size()) << c.file;
        EXPECT_EQ(c.text, Boxes()[0].text);
        EXPECT_EQ(L"File decryption", Boxes()[0].title);
        EXPECT_EQ(c.subtitle, Boxes()[0].subtitle);
        EXPECT_TRUE(Exists(PathOf(c.file)));
    }
    // x.bin, cut.enc, B.ENC, B.txt and trunc.enc: no failed run left an output behind.
    EXPECT_EQ(5u, FolderFiles(kFolder).size());

    Script script;
    Answer(script, L"Decrypt File", L"upper-case", true);
    EXPECT_TRUE(CCryptCommands::Decrypt(PathOf(L"B.ENC").c_str()));
    // The ending is recognised in upper case and taken off, so B.ENC becomes B. The original name
    // B.txt does not come back.
    EXPECT_EQ("B source", ReadFileBytes(PathOf(L"B")));
    EXPECT_FALSE(Exists(PathOf(L"B.ENC")));
}

// A folder of the output's name is told as one, and nothing is asked (a replace question for a "file" was
// followed by a bare error code); the source keeps its bytes.
TEST_F(CryptCommandsTest, AFolderOfTheOutputsNameIsTold)
{
    WriteBytes(PathOf(L"f.txt"), "plain");
    ASSERT_TRUE(CreateDirectoryW(PathOf(L"f.txt.enc").c_str(), nullptr));
    // Yes is ready for a replace question, so if one were asked the run would go on and the count
    // of one box would fail.
    RecordBoxes(IDYES);
    {
        Script script;
        Answer(script, L"Encrypt File", L"folder", true);
        EXPECT_FALSE(CCryptCommands::Encrypt(PathOf(L"f.txt").c_str()));
    }
    ASSERT_EQ(1u, Boxes().size());
    EXPECT_EQ(PathOf(L"f.txt.enc") + L" is a folder: the file cannot take its name.", Boxes()[0].text);
    EXPECT_EQ("plain", ReadFileBytes(PathOf(L"f.txt")));
    // Removing a directory works only when it is empty, so success also shows that nothing was
    // written into it.
    EXPECT_TRUE(RemoveDirectoryW(PathOf(L"f.txt.enc").c_str())) << "the folder stays, empty";
}

TEST_F(CryptCommandsTest, OpenFileHookTakesEncryptedFilesOnly)
{
    EXPECT_EQ(nullptr, GetOpenFileHook());
    // The content is no encrypted file and the ending is in mixed case: the hook goes by the name
    // alone, in any case.
    WriteBytes(PathOf(L"x.Enc"), "whatever");
    {
        // The hook registers itself when it is made and is gone again after the block, as the
        // checks before and after show.
        COpenFileHook hook;
        ASSERT_EQ(&hook, GetOpenFileHook());
        Script script;
        bool asked = false;
        script.OnDialog(L"Decrypt File", [&](HWND d) {
            asked = true;
            // Posting queues the press of Cancel, so this handler returns before the dialog
            // closes.
            PostMessageW(d, WM_COMMAND, MAKEWPARAM(1015, BN_CLICKED), (LPARAM)GetDlgItem(d, 1015));
        });
        // TRUE means that the hook has taken the file, even though the user then cancelled.
        EXPECT_TRUE(hook.OpenFile(PathOf(L"x.Enc").c_str()));
        EXPECT_TRUE(asked);

        // This script waits for a dialog that must not come, so Done has to stay false. Should one
        // open after all, it is cancelled and the test does not hang.
        Script none;
        none.OnDialog(L"Decrypt File", [](HWND d) { PostMessageW(d, WM_COMMAND, IDCANCEL, 0); });
        EXPECT_FALSE(hook.OpenFile(PathOf(L"x.txt").c_str()));
        // Without the dot the letters enc are just part of the name.
        EXPECT_FALSE(hook.OpenFile(PathOf(L"xenc").c_str()));
        EXPECT_FALSE(none.Done()) << "no dialog for other files";
    }
    EXPECT_EQ(nullptr, GetOpenFileHook());
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
