// The encrypted file format: known answers of the cipher and of whole files, an independent implementation
// (Python's cryptography package) writing the same bytes, round trips, damaged and foreign files, stops at
// every stage, the log, and that an existing destination survives every failed run.
#include "explorer/storage/BlowfishCipher.h"
#include "explorer/storage/FileCrypt.h"
#include "explorer/storage/tests/CryptTestFiles.h"
#include "platform/testing/HostCommand.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using crypt_test_files::FolderFiles;
using crypt_test_files::WriteBytes;
using testing_support::ReadFileBytes;

namespace {

// Checks CFileCrypt and CBlowfishCipher against fixed answers, a second implementation and damaged
// input, with the files kept in one folder. Whole-file tests go through Run: Begin keys the
// cipher, EncryptFile or DecryptFile handles the file, End drops the key. Stages reported on the
// way reach RecordStage, which appends them to g_stages and asks for a stop when the stage equals
// g_stopAt. SetUp empties the folder and resets both globals, so file counts and stage lists
// belong to one test. The buffer, password and CRC tests call the class directly.
const wchar_t* const kFolder = L"\\Temp\\crypttest";

std::wstring PathOf(const wchar_t* name)
{
    return std::wstring(kFolder) + L"\\" + name;
}

// Fills the bytes from a linear congruential generator, so the same size and seed give the same
// data in each run. Bits 16 to 23 of the state are taken because the low bits of such a generator
// repeat after a short period. Size 0 gives an empty string.
std::string Pattern(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = (char)(seed >> 16);
    }
    return bytes;
}

std::string Hex(const std::string& bytes)
{
    std::string text;
    char digits[3];
    // The loop variable has to be unsigned: as a signed char, 0xD2 would be widened to 0xFFFFFFD2
    // and would no longer print as two digits. The buffer holds those two digits and the
    // terminator.
    for (unsigned char b : bytes) {
        snprintf(digits, sizeof(digits), "%02X", b);
        text += digits;
    }
    return text;
}

struct StageRecord {
    DWORD stage, value;
};
std::vector<StageRecord> g_stages;
// 0xFFFFFFFF matches none of the reported stages (0 to 9), so with this value a run goes to its
// end.
DWORD g_stopAt = 0xFFFFFFFF;

// The stage is recorded before the stop is decided, so g_stages also holds the stage at which a
// run was stopped. Returning 1 asks CFileCrypt to stop, 0 lets it go on. A stage reported several
// times, such as 5, stops at its first report.
DWORD RecordStage(DWORD stage, DWORD value, DWORD, DWORD)
{
    g_stages.push_back({stage, value});
    return stage == g_stopAt ? 1 : 0;
}

class FileCryptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        crypt_test_files::EmptyFolder(kFolder);
        g_stages.clear();
        g_stopAt = 0xFFFFFFFF;
    }
    // An ASSERT that fails between Begin and End leaves the test body at once; this End keeps its
    // key from reaching the next test. After a normal run it is a second End in a row, which has
    // to stay harmless.
    void TearDown() override { CFileCrypt::End(); }

    // Does one complete run with its own key and returns the result code. A key refused by Begin
    // comes back as eCryptoErrCipher without a file being touched. Stages are appended to
    // g_stages, not started afresh, so a test that compares two runs has to clear the list between
    // them.
    static DWORD Run(bool encrypt, const std::wstring& source, const std::wstring& destination,
                     const wchar_t* password, HANDLE log = nullptr, CRYPTPARAMS* custom = nullptr)
    {
        CRYPTPARAMS params;
        // The custom parameters are copied first and then get the password, callback and log of
        // this run, so a caller sets just the type or algorithm it wants to try.
        if (custom) params = *custom;
        params.password = password;
        params.callback = RecordStage;
        params.log = log;
        if (!CFileCrypt::Begin(params)) return eCryptoErrCipher;
        DWORD result = encrypt ? CFileCrypt::EncryptFile(source.c_str(), destination.c_str(), params)
                               : CFileCrypt::DecryptFile(source.c_str(), destination.c_str(), params);
        CFileCrypt::End();
        return result;
    }
};

// Each pair is encrypted and then decrypted in the same buffer, so the second half of the case
// also shows that the key schedule is unchanged by use.
TEST_F(FileCryptTest, RawCipherGivesTheKnownAnswers)
{
    struct {
        const char* key;
        DWORD left, right, wantLeft, wantRight;
    } cases[] = {{"TESTKEY", 1, 2, 0xDF333FD2, 0x30A71BB4},
                 {"Who is John Galt?", 0xFEDCBA98, 0x76543210, 0xCC91732B, 0x8022F684}};
    for (const auto& c : cases) {
        CBlowfishCipher cipher;
        ASSERT_TRUE(cipher.SetKey((const BYTE*)c.key, (DWORD)strlen(c.key))) << c.key;
        // Halves stored little-endian, as the file holds them.
        DWORD block[2] = {c.left, c.right};
        ASSERT_TRUE(cipher.EncryptBlocks((BYTE*)block, 8));
        EXPECT_EQ(c.wantLeft, block[0]) << c.key;
        EXPECT_EQ(c.wantRight, block[1]) << c.key;
        ASSERT_TRUE(cipher.DecryptBlocks((BYTE*)block, 8));
        EXPECT_EQ(c.left, block[0]);
        EXPECT_EQ(c.right, block[1]);
    }
}

// A copy of this program in a folder without the cipher's libraries runs the key case below; the copy must
// end normally with the key refused.
TEST(CipherLibrary, AMissingLibraryRefusesTheKeyAndTheProgramGoesOn)
{
    wchar_t self[MAX_PATH] = {}, temp[MAX_PATH] = {};
    ASSERT_NE(0u, GetModuleFileNameW(nullptr, self, MAX_PATH));
    ASSERT_NE(0u, GetTempPathW(MAX_PATH, temp));
    // The process id in the name keeps two test runs on one machine out of each other's folder.
    const std::wstring folder = std::wstring(temp) + L"fv-no-cipher-" + std::to_wstring(GetCurrentProcessId());
    const std::wstring copy = folder + L"\\cipherless.exe";
    CreateDirectoryW(folder.c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(self, copy.c_str(), FALSE));
    std::wstring command = L"\"" + copy + L"\" --gtest_filter=CipherLibrary.KeyWithoutTheLibrary";
    // The child inherits the environment as it is at CreateProcessW, so the variable is set before
    // that call and removed straight after it. Left set, it would make KeyWithoutTheLibrary run in
    // this process too, where the library can be found.
    SetEnvironmentVariableW(L"FV_CIPHERLESS", L"1");
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into its command line, hence the pointer into the writable string
    // and not a literal. The new folder is also the child's working directory, which keeps the
    // library search away from the current one.
    BOOL started = CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                                  &startup, &process);
    SetEnvironmentVariableW(L"FV_CIPHERLESS", nullptr);
    ASSERT_TRUE(started);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 60000));
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The copy can be deleted because its process has ended, and RemoveDirectoryW needs the folder
    // empty, so the file goes first.
    DeleteFileW(copy.c_str());
    RemoveDirectoryW(folder.c_str());
    EXPECT_EQ(0u, exitCode) << std::hex << "exit code 0x" << exitCode;
}

TEST(CipherLibrary, KeyWithoutTheLibrary)
{
    // With no buffer the call returns the size the value needs, 2 for "1" and its terminator, and
    // 0 when the variable is not set. In an ordinary run the case is therefore skipped.
    if (!GetEnvironmentVariableW(L"FV_CIPHERLESS", nullptr, 0)) GTEST_SKIP() << "run by the case above";
    // Makes sure the premise holds: with the library already loaded, the refusals below would
    // prove nothing about its absence.
    ASSERT_EQ(nullptr, GetModuleHandleW(L"libgcrypt-20.dll"));
    CBlowfishCipher cipher;
    EXPECT_FALSE(cipher.SetKey(reinterpret_cast<const BYTE*>("TESTKEY"), 7));
    CRYPTPARAMS params;
    params.password = L"password1";
    EXPECT_FALSE(CFileCrypt::Begin(params));
    CFileCrypt::End();
}

// Buffer calls work just between Begin and End, and on a length that is a multiple of 8 above
// zero. 7 is less than a block and 12 is one and a half; both are refused. The calls before Begin
// and after End use the valid length 8, so the lacking key is the sole reason for their refusal.
TEST_F(FileCryptTest, BufferCipherNeedsAKeyAndWholeBlocks)
{
    BYTE buffer[16] = {};
    EXPECT_FALSE(CFileCrypt::EncryptBuffer(buffer, 8));
    CRYPTPARAMS params;
    params.password = L"secret12";
    ASSERT_TRUE(CFileCrypt::Begin(params));
    EXPECT_FALSE(CFileCrypt::EncryptBuffer(buffer, 0));
    EXPECT_FALSE(CFileCrypt::EncryptBuffer(buffer, 7));
    EXPECT_FALSE(CFileCrypt::DecryptBuffer(buffer, 12));
    EXPECT_TRUE(CFileCrypt::EncryptBuffer(buffer, 16));
    EXPECT_TRUE(CFileCrypt::DecryptBuffer(buffer, 16));
    EXPECT_EQ(std::string(16, '\0'), std::string((char*)buffer, 16));
    CFileCrypt::End();
    EXPECT_FALSE(CFileCrypt::DecryptBuffer(buffer, 8));
}

TEST_F(FileCryptTest, PasswordLengthRuleIsSixToNineteen)
{
    struct {
        int length;
        BOOL keyed;
    } cases[] = {{0, FALSE}, {5, FALSE}, {6, TRUE}, {19, TRUE}, {20, FALSE}, {40, FALSE}};
    // Both sides of each limit are tried: 5 and 20 are refused, 6 and 19 accepted. EncryptBuffer
    // must agree with Begin, which shows that a refused password leaves no usable key behind.
    for (const auto& c : cases) {
        CRYPTPARAMS params;
        params.password = CString(L'p', c.length);
        EXPECT_EQ(c.keyed, CFileCrypt::Begin(params)) << c.length;
        BYTE block[8] = {};
        EXPECT_EQ(c.keyed, CFileCrypt::EncryptBuffer(block, 8)) << c.length;
        CFileCrypt::End();
    }
}

// The cipher is keyed with the password's code page 1252 bytes: a character without one is refused, so two
// passwords of other letters can never key the same cipher through stand-in '?' bytes.
TEST_F(FileCryptTest, PasswordOutsideCodePage1252IsRefused)
{
    // All passwords here have 6 to 8 characters, within the length rule, so a refusal can come
    // just from the letters. The euro sign, e acute and sharp s have the bytes 0x80, 0xE9 and 0xDF
    // in code page 1252. U+0100 has none, although Windows' best-fit conversion would quietly turn
    // it into a plain A. IsKeyablePassword and Begin have to give the same answer.
    struct {
        const wchar_t* password;
        BOOL keyable;
    } cases[] = {{L"\u0430\u0431\u0432\u0433\u0434\u0435" L"12", FALSE}, {L"\u043F\u0430\u0440\u043E\u043B\u044C" L"12", FALSE},
                 {L"pass\u20AC\u00E9\u00DF", TRUE}, {L"plain1", TRUE}, {L"abc\u0100de", FALSE}};
    for (const auto& c : cases) {
        CRYPTPARAMS params;
        params.password = c.password;
        EXPECT_EQ(c.keyable, CFileCrypt::IsKeyablePassword(c.password)) << (int)c.password[0];
        EXPECT_EQ(c.keyable, CFileCrypt::Begin(params)) << (int)c.password[0];
        CFileCrypt::End();
    }
}

TEST_F(FileCryptTest, FilesGiveTheKnownBytes)
{
    // The same key and halves as in the raw cipher test, 1 and 2 stored little-endian. The answer
    // 0xDF333FD2 therefore appears in the file as D2 3F 33 DF and 0x30A71BB4 as B4 1B A7 30, right
    // after the 40 header bytes.
    WriteBytes(PathOf(L"eight.bin"), std::string("\x01\0\0\0\x02\0\0\0", 8));
    ASSERT_EQ(eCryptoErrNone, Run(true, PathOf(L"eight.bin"), PathOf(L"eight.bin.enc"), L"TESTKEY"));
    std::string eight = ReadFileBytes(PathOf(L"eight.bin.enc"));
    ASSERT_EQ(48u, eight.size());
    EXPECT_EQ("D23F33DFB41BA730", Hex(eight.substr(40, 8)));

    WriteBytes(PathOf(L"abc.txt"), "abc");
    ASSERT_EQ(eCryptoErrNone, Run(true, PathOf(L"abc.txt"), PathOf(L"abc.txt.enc"), L"secret12"));
    // Ten big-endian header words, then one cipher block. 0x28 is the header size 40, the 2 after
    // it the type, the next 0 the algorithm, 3 the plain size and CADBBE3D the CRC register of
    // "abc". The three plain bytes take a whole block of 8, so the file has 48 bytes.
    EXPECT_EQ("4C43524B" "4E494200" "00000100" "00000028" "00000002" "00000000" "00000000" "00001000" "00000003"
              "CADBBE3D" "176C4ACC" "567C696B",
              Hex(ReadFileBytes(PathOf(L"abc.txt.enc"))));
}

TEST_F(FileCryptTest, RoundTripsKeepEveryByte)
{
    // The sizes cover no data, a part of a block, exactly 4096 bytes, one byte more, and a
    // megabyte.
    for (size_t size : {(size_t)0, (size_t)5, (size_t)4096, (size_t)4097, (size_t)1 << 20}) {
        SCOPED_TRACE(size);
        std::string plain = Pattern(size, (unsigned)size);
        WriteBytes(PathOf(L"plain.bin"), plain);
        ASSERT_EQ(eCryptoErrNone, Run(true, PathOf(L"plain.bin"), PathOf(L"plain.bin.enc"), L"round trip"));
        std::string encrypted = ReadFileBytes(PathOf(L"plain.bin.enc"));
        // The data is rounded up to whole blocks behind the 40 header bytes: 5 gives 40 + 8 = 48,
        // 4097 gives 40 + 4104 = 4144, and 0 gives the header alone.
        ASSERT_EQ(40 + ((size + 7) / 8) * 8, encrypted.size());
        CRYPTHEADER header;
        CryptHeaderFromBytes((const BYTE*)encrypted.data(), header);
        EXPECT_TRUE(CFileCrypt::CheckHeader(header));
        // The first eight words are the same for all sizes; what varies is word 8, the plain size,
        // and word 9, the CRC. The plain size is what lets decryption drop the padding again.
        EXPECT_EQ("4C43524B4E494200000001000000002800000002000000000000000000001000", Hex(encrypted.substr(0, 32)));
        EXPECT_EQ(size, header.words[8]);
        if (size == 0) {
            // Without data the CRC register keeps its starting value.
            EXPECT_EQ(0xFFFFFFFFu, header.words[9]);
        }

        ASSERT_EQ(eCryptoErrNone, Run(false, PathOf(L"plain.bin.enc"), PathOf(L"back.bin"), L"round trip"));
        EXPECT_TRUE(ReadFileBytes(PathOf(L"back.bin")) == plain);
    }
}

// Python's cryptography package writes the same file from the same plain bytes and password (with two
// letters of code page 1252 outside ASCII).
const wchar_t* const kCrossPassword = L"Kr\x00e9yp-6\x00e4";

TEST_F(FileCryptTest, IndependentImplementationWritesTheSameFile)
{
    const wchar_t* python = L"Z:\\usr\\bin\\python3";
    wchar_t home[MAX_PATH] = {};
    GetEnvironmentVariableW(L"DEVICE_HOME", home, MAX_PATH);
    if (GetFileAttributesW(python) == INVALID_FILE_ATTRIBUTES || !home[0])
        GTEST_SKIP() << "no python3 on this machine: the known answers stand alone";
    // 10001 is 1250 blocks and one byte, so both programs also have to agree on how the last 7
    // bytes are padded.
    std::string plain = Pattern(10001, 77);
    WriteBytes(PathOf(L"cross.bin"), plain);
    // The host's own path to the folder that this program knows as kFolder; python3 runs outside
    // Wine and cannot use device paths.
    std::wstring unixFolder = std::wstring(home) + L"/device/Temp/crypttest/";
    std::wstring passwordHex;
    // The password travels as the hex of its UTF-16 units, low byte first, so that the command
    // line stays ASCII: K becomes 4B00 and e acute E900.
    for (wchar_t ch : std::wstring(kCrossPassword)) {
        wchar_t digits[8];
        swprintf(digits, 8, L"%02X%02X", ch & 0xFF, ch >> 8);
        passwordHex += digits;
    }
    std::wstring command = std::wstring(python) + L" " FV_CRYPT_CROSSCHECK L" \"" + unixFolder + L"cross.bin\" " +
                           passwordHex + L" \"" + unixFolder + L"cross.py.enc\"";
    ASSERT_TRUE(testing_support::StartHostProgram(command));
    // Wine does not wait for a host program: its status file says when it is done.
    std::string status;
    // Waits at most 600 times 100 ms, one minute. If no status arrives, it is still empty and the
    // comparison with "ok" below fails.
    for (int waited = 0; status.empty() && waited < 600; ++waited) {
        Sleep(100);
        status = ReadFileBytes(PathOf(L"cross.py.enc.status"));
    }
    if (status.rfind("missing", 0) == 0) GTEST_SKIP() << status << ": the known answers stand alone";
    ASSERT_EQ("ok", status);

    ASSERT_EQ(eCryptoErrNone, Run(true, PathOf(L"cross.bin"), PathOf(L"cross.bin.enc"), kCrossPassword));
    std::string ours = ReadFileBytes(PathOf(L"cross.bin.enc"));
    std::string theirs = ReadFileBytes(PathOf(L"cross.py.enc"));
    ASSERT_EQ(theirs.size(), ours.size());
    EXPECT_TRUE(ours == theirs) << "first bytes " << Hex(ours.substr(0, 48)) << " / " << Hex(theirs.substr(0, 48));
    // The other direction as well: the file written by python3 is decrypted here and must give
    // back the plain bytes.
    ASSERT_EQ(eCryptoErrNone, Run(false, PathOf(L"cross.py.enc"), PathOf(L"cross.back"), kCrossPassword));
    EXPECT_TRUE(ReadFileBytes(PathOf(L"cross.back")) == plain);
}

TEST_F(FileCryptTest, FailedDecryptionsLeaveAnExistingFileAlone)
{
    // 9000 bytes are exactly 1125 blocks, so the good file has 9040 bytes and no padding.
    std::string plain = Pattern(9000, 3);
    WriteBytes(PathOf(L"data.bin"), plain);
    ASSERT_EQ(eCryptoErrNone, Run(true, PathOf(L"data.bin"), PathOf(L"data.bin.enc"), L"correct horse"));
    std::string good = ReadFileBytes(PathOf(L"data.bin.enc"));

    auto withByte = [&](size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // The header alone, its plain size word (bytes 32-35) and CRC word (36-39) replaced.
    auto headerClaiming = [&](DWORD plainSize) {
        std::string bytes = good.substr(0, 32);
        for (DWORD word : {plainSize, (DWORD)0xFFFFFFFF})
            for (int shift = 24; shift >= 0; shift -= 8) bytes += (char)(word >> shift);
        return bytes;
    };
    // Header words are big-endian, so a small value sits in the last byte of its word: 15 is the
    // header size, 19 the type, 23 the algorithm. A wrong key and a changed cipher byte both show
    // up just as a CRC mismatch, so they share eCryptoErrBadPassword. The claim 0xFFFFFFF9 guards
    // the rounding to blocks: in 32 bits, adding 7 wraps to 0, and a header with no data and the
    // CRC of no data would pass for a complete file.
    struct {
        const char* what;
        std::string file;
        const wchar_t* password;
        DWORD result;
    } cases[] = {
        {"wrong password", good, L"correct horsf", eCryptoErrBadPassword},
        {"flipped cipher byte", withByte(5000, (char)(good[5000] ^ 0x40)), L"correct horse", eCryptoErrBadPassword},
        {"under 40 bytes", good.substr(0, 39), L"correct horse", eCryptoErrBadHeader},
        {"empty", std::string(), L"correct horse", eCryptoErrBadHeader},
        {"bad magic", withByte(0, 'X'), L"correct horse", eCryptoErrBadHeader},
        {"bad version", withByte(10, 2), L"correct horse", eCryptoErrBadHeader},
        {"bad header size", withByte(15, 41), L"correct horse", eCryptoErrBadHeader},
        {"type 3", withByte(19, 3), L"correct horse", eCryptoErrBadType},
        {"algorithm 1", withByte(23, 1), L"correct horse", eCryptoErrBadAlgorithm},
        {"cut short", good.substr(0, good.size() - 8), L"correct horse", eCryptoErrDamaged},
        {"cut inside a block", good.substr(0, good.size() - 3), L"correct horse", eCryptoErrDamaged},
        {"lengthened", good + std::string(8, 'z'), L"correct horse", eCryptoErrDamaged},
        {"header alone claiming 0xFFFFFFF9 bytes", headerClaiming(0xFFFFFFF9), L"any password", eCryptoErrDamaged},
        {"header alone claiming 0xFFFFFFFF bytes", headerClaiming(0xFFFFFFFF), L"correct horse", eCryptoErrDamaged},
        {"header alone claiming 8 bytes", headerClaiming(8), L"correct horse", eCryptoErrDamaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(PathOf(L"in.enc"), c.file);
        WriteBytes(PathOf(L"in"), "an existing plain file");
        EXPECT_EQ(c.result, Run(false, PathOf(L"in.enc"), PathOf(L"in"), c.password));
        EXPECT_EQ("an existing plain file", ReadFileBytes(PathOf(L"in")));
        EXPECT_TRUE(ReadFileBytes(PathOf(L"in.enc")) == c.file);
        // The two data files, in.enc and in: a temporary file left behind by the failed run would
        // be a fifth.
        EXPECT_EQ(4u, FolderFiles(kFolder).size());
    }
}

TEST_F(FileCryptTest, EncryptionStagesAndValues)
{
    WriteBytes(PathOf(L"s.bin"), Pattern(4097, 9));
    ASSERT_EQ(eCryptoErrNone, Run(true, PathOf(L"s.bin"), PathOf(L"s.bin.enc"), L"stages!"));
    // The pairs are stage and value. 4097 bytes go as 4096 and 1; the single byte is 1 at stage 5
    // and a padded block of 8 at stage 6. The pair of zeros after them is the pass that finds the
    // end of the file.
    std::vector<std::pair<DWORD, DWORD>> want = {{0, 0}, {1, 0}, {2, 4097}, {4, 40}, {5, 4096}, {6, 4096}, {5, 1},
                                                 {6, 8}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}};
    std::vector<std::pair<DWORD, DWORD>> got;
    for (const StageRecord& r : g_stages) got.push_back({r.stage, r.value});
    EXPECT_EQ(want, got);

    g_stages.clear();
    ASSERT_EQ(eCryptoErrNone, Run(false, PathOf(L"s.bin.enc"), PathOf(L"s.out"), L"stages!"));
    // Decryption reports the plain size at stage 3 instead of 2 and has no stage 4. Its last
    // portion is 8 at both stages, since whole blocks are read, although one byte of it belongs to
    // the plain file.
    want = {{0, 0}, {1, 0}, {3, 4097}, {5, 4096}, {6, 4096}, {5, 8}, {6, 8}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}};
    got.clear();
    for (const StageRecord& r : g_stages) got.push_back({r.stage, r.value});
    EXPECT_EQ(want, got);
}

// A stop at any stage gives 1, leaves no output and keeps an existing destination.
TEST_F(FileCryptTest, StopAtEveryStageLeavesNothing)
{
    WriteBytes(PathOf(L"stop.bin"), Pattern(5000, 1));
    // The encrypted input for the decrypting half has to be made while g_stopAt still lets a run
    // finish.
    ASSERT_EQ(eCryptoErrNone, Run(true, PathOf(L"stop.bin"), PathOf(L"stop.ref"), L"stopping"));
    for (bool encrypt : {true, false}) {
        for (DWORD stage : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u}) {
            // Stage 3 is not reported when encrypting, nor 2 and 4 when decrypting; such a run
            // would never be stopped and would replace stop.out.
            if (stage == (encrypt ? 3u : 2u) || (!encrypt && stage == 4u)) continue;
            SCOPED_TRACE(testing::Message() << (encrypt ? "encrypt" : "decrypt") << " stage " << stage);
            WriteBytes(PathOf(L"stop.out"), "kept");
            g_stopAt = stage;
            EXPECT_EQ(eCryptoErrStopped,
                      Run(encrypt, PathOf(encrypt ? L"stop.bin" : L"stop.ref"), PathOf(L"stop.out"), L"stopping"));
            EXPECT_EQ("kept", ReadFileBytes(PathOf(L"stop.out")));
            // stop.bin, stop.ref and stop.out, with no partial output beside them.
            EXPECT_EQ(3u, FolderFiles(kFolder).size());
        }
    }
}

TEST_F(FileCryptTest, ParametersAndFilesThatCannotBeUsed)
{
    WriteBytes(PathOf(L"p.bin"), "plain");
    CRYPTPARAMS badType;
    badType.type = 3;
    // Unusable parameters have their own codes, apart from eCryptoErrBadType and
    // eCryptoErrBadAlgorithm for a file's header. They are refused before the first stage and
    // before the source is judged: p.bin is no encrypted file, yet the decryption below reports
    // the algorithm.
    EXPECT_EQ(eCryptoErrParamType, Run(true, PathOf(L"p.bin"), PathOf(L"p.bin.enc"), L"password", nullptr, &badType));
    CRYPTPARAMS badAlgorithm;
    badAlgorithm.algorithm = 1;
    EXPECT_EQ(eCryptoErrParamAlgorithm,
              Run(false, PathOf(L"p.bin"), PathOf(L"p.out"), L"password", nullptr, &badAlgorithm));
    EXPECT_TRUE(g_stages.empty());
    EXPECT_EQ(eCryptoErrOpen, Run(true, PathOf(L"missing.bin"), PathOf(L"missing.bin.enc"), L"password"));

    // A read-only destination is not replaced.
    WriteBytes(PathOf(L"ro.enc"), "read-only");
    SetFileAttributesW(PathOf(L"ro.enc").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(eCryptoErrOpen, Run(true, PathOf(L"p.bin"), PathOf(L"ro.enc"), L"password"));
    EXPECT_EQ("read-only", ReadFileBytes(PathOf(L"ro.enc")));
    // p.bin and ro.enc: none of the refused runs above created its destination. The count has to
    // come before the host adds its two files.
    EXPECT_EQ(2u, FolderFiles(kFolder).size());
    // So is one another program named "ro." beside a writable "ro" (Wine's path rules asked "ro").
    const std::string host = testing_support::HostDeviceRoot() + "/Temp/crypttest/";
    // Made by the host's shell because Windows path rules drop a trailing dot, so the two names
    // could not be told apart through the file functions here.
    ASSERT_EQ(0, testing_support::RunHostCommand("cd " + testing_support::ShellQuote(host) + " && printf writable > ro"
                                                 " && printf read-only > ro. && chmod a-w ro."));
    EXPECT_EQ(eCryptoErrOpen, Run(true, PathOf(L"p.bin"), PathOf(L"ro."), L"password"));
    std::string both;
    // Read through the host for the same reason. "ro." is printed first, so the joined text shows
    // that neither file was changed or mistaken for the other.
    testing_support::RunHostCommand("cd " + testing_support::ShellQuote(host) + " && cat ro. ro && rm ro. ro", &both);
    EXPECT_EQ("read-onlywritable", both);
}

TEST_F(FileCryptTest, LogRecordsTheRunWithoutPasswordOrDataValues)
{
    WriteBytes(PathOf(L"log.bin"), Pattern(10000, 5));
    HANDLE log = CreateFileW(PathOf(L"run.log").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0,
                             nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, log);
    ASSERT_EQ(eCryptoErrNone, Run(true, PathOf(L"log.bin"), PathOf(L"log.bin.enc"), L"SeCrEt-PaSs", log));
    ASSERT_EQ(eCryptoErrBadPassword, Run(false, PathOf(L"log.bin.enc"), PathOf(L"log.out"), L"SeCrEt-PaSt", log));
    CloseHandle(log);
    std::string text = ReadFileBytes(PathOf(L"run.log"));
    std::vector<std::string> lines;
    // Cuts the text at each CR LF; a tail without a line end would not be counted as a line.
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    ASSERT_GE(lines.size(), 3u);
    for (const std::string& line : lines) {
        // A line is a bracket, 19 characters of stamp, "]: " at positions 20 to 22, and the
        // message from 23 on.
        ASSERT_GT(line.size(), 24u);
        EXPECT_EQ('[', line[0]);
        EXPECT_EQ("]: ", line.substr(20, 3)) << line;
    }
    EXPECT_EQ("Encryption:", lines[0].substr(23));
    EXPECT_EQ("Source file: \\Temp\\crypttest\\log.bin", lines[1].substr(23));
    EXPECT_EQ("Destination file: \\Temp\\crypttest\\log.bin.enc", lines[2].substr(23));
    // Both passwords begin with these letters, so one search covers the right and the wrong one.
    EXPECT_EQ(std::string::npos, text.find("SeCrEt")) << "a password in the log";
    // Neither the header's CRC register nor any running value of it.
    CRYPTHEADER header;
    CryptHeaderFromBytes((const BYTE*)ReadFileBytes(PathOf(L"log.bin.enc")).data(), header);
    // Searched in signed decimal, so a register with its top bit set is looked for as a negative
    // number.
    EXPECT_EQ(std::string::npos, text.find(std::to_string((int)header.words[9])));
    EXPECT_EQ(std::string::npos, text.find("CRC32 done: "));
    EXPECT_NE(std::string::npos, text.find("]: Different CRC32 - bad password!\r\n"));
}

// The usual CRC-32 of "abc" is 0x352441C2; the register before the final inversion is its
// complement, 0xCADBBE3D, the value stored in the header. The second half feeds "a" and then "bc"
// to show that the register can be carried from one call to the next.
TEST_F(FileCryptTest, CrcRegisterHasNoFinalInversion)
{
    DWORD crc = 0xFFFFFFFF;
    CFileCrypt::UpdateCrc32((const BYTE*)"abc", 3, crc);
    EXPECT_EQ(0xCADBBE3Du, crc);
    crc = 0xFFFFFFFF;
    CFileCrypt::UpdateCrc32((const BYTE*)"a", 1, crc);
    CFileCrypt::UpdateCrc32((const BYTE*)"bc", 2, crc);
    EXPECT_EQ(0xCADBBE3Du, crc);
}

} // namespace
