// The encrypted file format: header, chunked Blowfish ECB, CRC-32 of the plain data, run log.
#include "explorer/storage/FileCrypt.h"

#include "explorer/core/AppLog.h"
#include "explorer/storage/BlowfishCipher.h"
#include "explorer/storage/WorkFile.h"
#include "platform/wince/DeviceFileData.h"
#include "platform/wince/DeviceFiles.h"
#include "platform/wince/DeviceFind.h"
#include "platform/wince/DeviceIo.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>
#include <zlib.h>

namespace {

// The one cipher context of the running encryption or decryption.
CBlowfishCipher* g_cipher = nullptr;
// The platform's error of the last run's failed write or commit.
DWORD g_writeError = 0;

// A single-byte code page, so a password of n characters gives n key bytes; PasswordBytes relies
// on this.
constexpr UINT kPasswordCodePage = 1252;
constexpr BYTE kMagic[8] = {'K', 'R', 'C', 'L', 0, 'B', 'I', 'N'};

// The magic is read in the machine's byte order, but CryptHeaderToBytes writes words high byte
// first. On a little-endian machine 'K','R','C','L' becomes 0x4C43524B and stands in the file as
// "LCRK".
DWORD MagicWord(int index)
{
    DWORD word;
    memcpy(&word, kMagic + index * 4, 4);
    return word;
}

// In 64 bits: a size near 4 GB rounds past 32 bits, never back to 0.
ULONGLONG RoundUpToBlock(DWORD size)
{
    // 13 gives 16, 16 stays 16 and 0 stays 0; 0xFFFFFFFF gives 0x100000000.
    return ((ULONGLONG)size + 7) & ~7ull;
}

// The files of one run: the source, and the temporary file beside the destination that replaces it on
// success. Whatever is still open when the run ends is closed; an uncommitted temporary file is deleted.
class CryptFiles {
public:
    // Keeps a reference, so params has to outlive this object.
    explicit CryptFiles(const CRYPTPARAMS& params) : m_params(params) {}
    // The handles are closed first, because an open file could not be deleted. Every early return
    // of Encrypt and Decrypt relies on this cleanup.
    ~CryptFiles()
    {
        CloseSource();
        CloseTemp();
        if (!m_strTemp.IsEmpty()) CeDeleteFile(m_strTemp);
    }

    BOOL OpenSource(const wchar_t* path)
    {
        m_hSource = CeCreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        // A failed open becomes null, the one value that the close methods and the result test
        // for.
        if (m_hSource == INVALID_HANDLE_VALUE) m_hSource = nullptr;
        return m_hSource != nullptr;
    }

    // A destination that exists must be a file that may be replaced; the output goes to a new file in its
    // folder.
    BOOL OpenDestination(const wchar_t* path)
    {
        const DWORD attributes = CeGetFileAttributes(path);
        const DWORD refused = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY;
        // INVALID_FILE_ATTRIBUTES has all bits set, so it is ruled out first; otherwise a
        // destination that does not exist yet would be refused as a folder.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & refused)) return FALSE;
        // The name is kept before the file is opened for writing, so the destructor also removes
        // the file when that open fails. Being in the destination's folder, it can be moved into
        // place without changing volume.
        m_strTemp = CreateFreshFile(GetFolderOfFile(path), L"fvc");
        if (m_strTemp.IsEmpty()) {
            g_writeError = GetLastError();
            return FALSE;
        }
        m_strDestination = path;
        m_hTemp = CeCreateFile(m_strTemp, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (m_hTemp == INVALID_HANDLE_VALUE) m_hTemp = nullptr;
        return m_hTemp != nullptr;
    }

    // The stage callback; TRUE when it asks to stop.
    BOOL Notify(DWORD stage, DWORD value) const
    {
        // Without a callback a run cannot be stopped. Only the value 1 stops it; other results let
        // it go on.
        if (!m_params.callback) return FALSE;
        return m_params.callback(stage, value, 0, m_params.callbackData) == 1;
    }

    // Gives the result for a stopped run and closes nothing itself; the files go when the caller
    // returns and the CryptFiles object ends.
    DWORD Stop() const
    {
        CFileCrypt::LogLine(m_params.log, L"  recieved callback stop...");
        CFileCrypt::LogLine(m_params.log, L"leave.");
        return eCryptoErrStopped;
    }

    // Clearing the handle makes a second call harmless, so the destructor may follow an explicit
    // close.
    void CloseSource()
    {
        if (m_hSource) CeCloseHandle(m_hSource);
        m_hSource = nullptr;
    }

    void CloseTemp()
    {
        if (m_hTemp) CeCloseHandle(m_hTemp);
        m_hTemp = nullptr;
    }

    // Puts the finished output in the destination's place.
    BOOL Commit()
    {
        // The file has to be closed before the move, since it was not opened with sharing that
        // would let it be renamed.
        CloseTemp();
        if (!CeMoveFile(m_strTemp, m_strDestination, MOVEFILE_REPLACE_EXISTING)) {
            g_writeError = GetLastError();
            return FALSE;
        }
        // With the name gone the destructor has nothing left to delete. After a failed move the
        // name stays and the temporary file is removed.
        m_strTemp.Empty();
        return TRUE;
    }

    HANDLE Source() const { return m_hSource; }
    HANDLE Temp() const { return m_hTemp; }

private:
    const CRYPTPARAMS& m_params;
    HANDLE m_hSource = nullptr, m_hTemp = nullptr;
    // m_strTemp is non-empty exactly while there is an uncommitted temporary file to delete.
    CString m_strTemp, m_strDestination;
};

// The end of the file is a success with read at 0, which ReadNode tells apart from a failed read.
BOOL ReadChunk(HANDLE file, BYTE* buffer, DWORD& read)
{
    read = 0;
    return ReadFile(file, buffer, kCryptBufferSize, &read, nullptr);
}

// Through the device's file calls, so a storage card's room applies; the platform's error is kept.
BOOL WriteAll(HANDLE file, const BYTE* buffer, DWORD length)
{
    DWORD written = 0;
    const BOOL ok = CeWriteFile(file, buffer, length, &written, nullptr);
    if (ok && written == length) return TRUE;
    // A short write that reports success leaves no error code of its own, so ERROR_WRITE_FAULT
    // stands for it.
    g_writeError = ok ? ERROR_WRITE_FAULT : GetLastError();
    return FALSE;
}

// The password is not among the values written to the log.
void LogRunParameters(const CRYPTPARAMS& params, const wchar_t* run, const wchar_t* source,
                      const wchar_t* destination)
{
    HANDLE log = params.log;
    CFileCrypt::LogLine(log, L"%s:", run);
    CFileCrypt::LogLine(log, L"Source file: %s", source);
    CFileCrypt::LogLine(log, L"Destination file: %s", destination);
    CFileCrypt::LogLine(log, L"%s type: %d", run, (int)params.type);
    CFileCrypt::LogLine(log, L"%s algorithm: %d", run, (int)params.algorithm);
    CFileCrypt::LogLine(log, L"Provider name: %s", params.providerName.GetString());
}

// Logs the run's parameters and opens both files with their log lines and stages; 0 or the run's result.
DWORD OpenRunFiles(CryptFiles& files, const CRYPTPARAMS& params, const wchar_t* run, const wchar_t* source,
                   const wchar_t* destination)
{
    LogRunParameters(params, run, source, destination);
    HANDLE log = params.log;
    CFileCrypt::LogLine(log, L"Open the source file: %s", source);
    // The source comes first, so a source that cannot be opened leaves the destination's folder
    // untouched.
    if (!files.OpenSource(source)) {
        CFileCrypt::LogLine(log, L"!!! Error opening the source file!");
        return eCryptoErrOpen;
    }
    CFileCrypt::LogLine(log, L"  notify for successful operation: eOpenSourceOK");
    if (files.Notify(eOpenSourceOK, 0)) return files.Stop();
    CFileCrypt::LogLine(log, L"Open the destination file: %s", destination);
    if (!files.OpenDestination(destination)) {
        CFileCrypt::LogLine(log, L"!!! Error opening the destination file!");
        return eCryptoErrOpen;
    }
    CFileCrypt::LogLine(log, L"  notify for successful operation: eOpenDstOK");
    if (files.Notify(eOpenDstOK, 0)) return files.Stop();
    return eCryptoErrNone;
}

std::unique_ptr<BYTE[]> AllocateBuffer(HANDLE log)
{
    CFileCrypt::LogLine(log, L"Allocate the buffer: %d bytes", (int)kCryptBufferSize);
    // The nothrow form gives null instead of an exception, which TransferChunks turns into
    // eCryptoErrNoMemory.
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[kCryptBufferSize]);
    if (!buffer) CFileCrypt::LogLine(log, L"!!! Error allocate the buffer!");
    return buffer;
}

// One read of the transfer loop with its log lines and stages. kNodeData: `read` bytes to process;
// kNodeEnd: the source is done; anything else is the run's result.
constexpr DWORD kNodeData = 0xFFFF0000, kNodeEnd = 0xFFFF0001;

// The stage eReadNodeOK is also reported for the final empty read, followed by eWriteNodeOK with 0
// bytes. Stopping at either ends the run with the stop result and not with kNodeEnd.
DWORD ReadNode(const CryptFiles& files, HANDLE log, BYTE* buffer, DWORD& read, bool decryption)
{
    CFileCrypt::LogLine(log, L"try to read %d bytes...", (int)kCryptBufferSize);
    if (!ReadChunk(files.Source(), buffer, read)) {
        CFileCrypt::LogLine(log, L"!!! Error reading the buffer!");
        return eCryptoErrRead;
    }
    if (decryption) {
        CFileCrypt::LogLine(log, L"notify for successful operation: eReadNodeOK, %d bytes, dwReadBytes", (int)read);
    } else {
        CFileCrypt::LogLine(log, L"Read %d bytes", (int)read);
        CFileCrypt::LogLine(log, L"notify for successful operation: eReadNodeOK");
    }
    if (files.Notify(eReadNodeOK, read)) return files.Stop();
    if (read) return kNodeData;
    CFileCrypt::LogLine(log, L"notify for successful operation because we read 0 bytes");
    return files.Notify(eWriteNodeOK, 0) ? files.Stop() : kNodeEnd;
}

// Writes one processed chunk; 0 or the run's result.
DWORD WriteNode(const CryptFiles& files, HANDLE log, const BYTE* buffer, DWORD length, const wchar_t* failure)
{
    // The text in failure is used as LogLine's format, so it must not contain percent signs.
    if (!WriteAll(files.Temp(), buffer, length)) {
        CFileCrypt::LogLine(log, failure);
        return eCryptoErrWrite;
    }
    CFileCrypt::LogLine(log, L"notify for successful operation: eWriteNodeOK %d bytes", (int)length);
    return files.Notify(eWriteNodeOK, length) ? files.Stop() : eCryptoErrNone;
}

// The transfer loop of either direction: each chunk read goes through `process(buffer, read, length)`, which
// works in place and gives 0 and the bytes to write, or the run's result; after the loop the buffer goes and
// stage 7 is reported. 0 or the run's result.
template <class Process>
DWORD TransferChunks(const CryptFiles& files, HANDLE log, bool decryption, Process process,
                     const wchar_t* writeFailure)
{
    // The size of the source never controls the loop; it ends when a read gives 0 bytes. An empty
    // source therefore skips process altogether and goes straight to the final stage.
    CFileCrypt::LogLine(log, L"Stream the source data to the destination");
    std::unique_ptr<BYTE[]> buffer = AllocateBuffer(log);
    if (!buffer) return eCryptoErrNoMemory;
    CFileCrypt::LogLine(log, L"Prepare the transfering loop...");
    DWORD read, length, node;
    // process sets length, which may exceed read: when encrypting, 20 bytes read become 24 bytes
    // written.
    while ((node = ReadNode(files, log, buffer.get(), read, decryption)) == kNodeData) {
        if (DWORD result = process(buffer.get(), read, length)) return result;
        if (DWORD result = WriteNode(files, log, buffer.get(), length, writeFailure)) return result;
    }
    // The loop also ends on a read error or a stop, and then node already holds the run's result.
    if (node != kNodeEnd) return node;
    CFileCrypt::LogLine(log, L"Transfer is done.");
    CFileCrypt::LogLine(log, L"delete the buffer.");
    buffer.reset();
    CFileCrypt::LogLine(log, L"notify for successful operation: eProcessFileOK");
    return files.Notify(eProcessFileOK, 0) ? files.Stop() : eCryptoErrNone;
}

// Runs before any file is opened, so refused parameters leave no trace on the card or in the log.
DWORD CheckParams(const CRYPTPARAMS& params)
{
    if (params.type != kCryptType) return eCryptoErrParamType;
    if (params.algorithm != kCryptAlgorithmBlowfish) return eCryptoErrParamAlgorithm;
    return eCryptoErrNone;
}

// The password's code page 1252 bytes; FALSE when a character has none (it would become '?').
BOOL PasswordBytes(const wchar_t* password, int length, BYTE* key)
{
    // WC_NO_BEST_FIT_CHARS keeps a character from being replaced by a similar one, which would let
    // two different passwords give the same key. The length limits are checked by Begin, not here.
    BOOL defaulted = FALSE;
    int bytes = WideCharToMultiByte(kPasswordCodePage, WC_NO_BEST_FIT_CHARS, password, length, (char*)key, length,
                                    nullptr, &defaulted);
    return bytes == length && !defaulted;
}

} // namespace

// Words are stored high byte first whatever the machine's order: 40 becomes 00 00 00 28. Ten words
// of four bytes make up the 40-byte header.
void CryptHeaderToBytes(const CRYPTHEADER& header, BYTE bytes[kCryptHeaderSize])
{
    for (int i = 0; i < 10; ++i)
        for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = (BYTE)(header.words[i] >> (24 - 8 * b));
}

// The casts come before the shifts because a BYTE is promoted to a signed int, where a value of
// 0x80 or more shifted by 24 would not fit.
void CryptHeaderFromBytes(const BYTE bytes[kCryptHeaderSize], CRYPTHEADER& header)
{
    for (int i = 0; i < 10; ++i)
        header.words[i] = (DWORD)bytes[i * 4] << 24 | (DWORD)bytes[i * 4 + 1] << 16 |
                          (DWORD)bytes[i * 4 + 2] << 8 | bytes[i * 4 + 3];
}

// Has to succeed before EncryptFile or DecryptFile, which take the cipher from g_cipher and not
// from params.password. An earlier cipher is dropped first, so after a failure none is left and
// chunks cannot be processed with an old key.
BOOL CFileCrypt::Begin(const CRYPTPARAMS& params)
{
    End();
    g_writeError = 0;
    int length = params.password.GetLength();
    if (length < kCryptMinPassword || length > kCryptMaxPassword) return FALSE;
    BYTE key[kCryptMaxPassword + 1] = {};
    if (!PasswordBytes(params.password, length, key)) return FALSE;
    g_cipher = new (std::nothrow) CBlowfishCipher;
    if (!g_cipher) return FALSE;
    BOOL keyed = g_cipher->SetKey(key, (DWORD)length);
    // The cipher has taken the key by now, so the copy on the stack is wiped, by a call that the
    // compiler may not drop as a useless store.
    SecureZeroMemory(key, sizeof(key));
    if (!keyed) End();
    return keyed;
}

BOOL CFileCrypt::IsKeyablePassword(const wchar_t* password)
{
    int length = (int)wcslen(password);
    // One extra byte keeps the vector from being empty for a password of no characters.
    std::vector<BYTE> key(length + 1);
    BOOL keyable = PasswordBytes(password, length, key.data());
    SecureZeroMemory(key.data(), key.size());
    return keyable;
}

// May be called at any time, also twice or without Begin, as deleting null does nothing.
void CFileCrypt::End()
{
    delete g_cipher;
    g_cipher = nullptr;
}

// Does not call Begin: without a keyed cipher the first chunk fails with eCryptoErrCipher.
DWORD CFileCrypt::EncryptFile(const wchar_t* source, const wchar_t* destination, const CRYPTPARAMS& params)
{
    if (DWORD result = CheckParams(params)) return result;
    return Encrypt(source, destination, params);
}

DWORD CFileCrypt::DecryptFile(const wchar_t* source, const wchar_t* destination, const CRYPTPARAMS& params)
{
    if (DWORD result = CheckParams(params)) return result;
    return Decrypt(source, destination, params);
}

// Begin resets the value, not the start of a run, so a second run under the same Begin can still
// show the error of the first.
DWORD CFileCrypt::GetWriteError()
{
    return g_writeError;
}

// Words 4 to 9 are left at zero. Encrypt fills in type, algorithm, buffer size, plain size and, at
// the end, the CRC; word 6 stays zero.
void CFileCrypt::InitHeader(CRYPTHEADER& header)
{
    memset(&header, 0, sizeof(header));
    header.words[0] = MagicWord(0);
    header.words[1] = MagicWord(1);
    header.words[2] = kCryptVersion;
    header.words[3] = kCryptHeaderSize;
}

// Covers only the words that InitHeader sets. Decrypt checks type and algorithm itself, so that
// each gets its own result.
BOOL CFileCrypt::CheckHeader(const CRYPTHEADER& header)
{
    return header.words[0] == MagicWord(0) && header.words[1] == MagicWord(1) &&
           header.words[2] == kCryptVersion && header.words[3] == kCryptHeaderSize;
}

// Writes at the file's current position, so the caller has to move back to the start before
// writing the header again.
BOOL CFileCrypt::WriteHeader(const CRYPTHEADER& header, HANDLE file)
{
    BYTE bytes[kCryptHeaderSize];
    CryptHeaderToBytes(header, bytes);
    return WriteAll(file, bytes, kCryptHeaderSize);
}

// Leaves the file position just after the header, where the transfer loop then starts reading. A
// short read counts as a failure.
BOOL CFileCrypt::ReadHeader(CRYPTHEADER& header, HANDLE file)
{
    BYTE bytes[kCryptHeaderSize];
    DWORD read = 0;
    if (!ReadFile(file, bytes, kCryptHeaderSize, &read, nullptr) || read != kCryptHeaderSize) return FALSE;
    CryptHeaderFromBytes(bytes, header);
    return TRUE;
}

// zlib keeps the common CRC-32, the ones' complement of this register.
void CFileCrypt::UpdateCrc32(const BYTE* bytes, DWORD count, DWORD& crc)
{
    // Complementing before and after the call turns the register into zlib's running value and
    // back, so chunks can be added one by one. Starting from 0xFFFFFFFF, the text "123456789"
    // leaves 0x340BC6D9, the complement of the common 0xCBF43926.
    crc = ~(DWORD)crc32(~crc & 0xFFFFFFFFul, bytes, count);
}

// Works in place; FALSE also when no cipher was set up by Begin.
BOOL CFileCrypt::EncryptBuffer(BYTE* buffer, DWORD length)
{
    return g_cipher && g_cipher->EncryptBlocks(buffer, length);
}

BOOL CFileCrypt::DecryptBuffer(BYTE* buffer, DWORD length)
{
    return g_cipher && g_cipher->DecryptBlocks(buffer, length);
}

void CFileCrypt::LogLine(HANDLE log, const wchar_t* format, ...)
{
    if (!log) return;
    wchar_t message[1024];
    va_list args;
    va_start(args, format);
    _vsnwprintf(message, 1023, format, args);
    va_end(args);
    // _vsnwprintf adds no terminator when the text is cut, so the last place is set by hand.
    message[1023] = L'\0';
    SYSTEMTIME now;
    GetLocalTime(&now);
    // The time stamp takes 23 characters with a four-digit year, so with a message of 1023 and the
    // line end a line reaches 1048 and fits.
    wchar_t line[1100];
    int length = _snwprintf(line, 1099, L"[%4d-%02d-%02d %02d:%02d:%02d]: %s\r\n", now.wYear, now.wMonth, now.wDay,
                            now.wHour, now.wMinute, now.wSecond, message);
    if (length < 0) length = 1099;
    line[length] = L'\0';
    // Two bytes per character, as a double-byte ANSI code page may need.
    char narrow[2 * 1100];
    int bytes = WideCharToMultiByte(CP_ACP, 0, line, length, narrow, sizeof(narrow), nullptr, nullptr);
    DWORD written = 0;
    // The position is moved to the end for each line, so lines are appended wherever the handle
    // stood before.
    SetFilePointer(log, 0, nullptr, FILE_END);
    WriteFile(log, narrow, (DWORD)bytes, &written, nullptr);
}

// The header is written twice: first to take up its 40 bytes, and again once the CRC of the whole
// source is known. All output goes to the temporary file, so an existing destination stays as it
// was until Commit.
DWORD CFileCrypt::Encrypt(const wchar_t* source, const wchar_t* destination, const CRYPTPARAMS& params)
{
    HANDLE log = params.log;
    // The register's starting value. An empty source leaves it unchanged, and it is stored in this
    // form.
    DWORD crc = 0xFFFFFFFF;
    CryptFiles files(params);
    if (DWORD result = OpenRunFiles(files, params, L"Encryption", source, destination)) return result;

    LogLine(log, L"Prepare the header");
    LARGE_INTEGER size;
    // The header's size word has 32 bits: larger sources cannot be described.
    if (!GetFileSizeEx(files.Source(), &size) || size.QuadPart > 0xFFFFFFFFll) {
        LogLine(log, L"!!! Error get the file size!");
        return eCryptoErrFileSize;
    }
    CRYPTHEADER header;
    InitHeader(header);
    header.words[4] = params.type;
    header.words[5] = params.algorithm;
    header.words[7] = kCryptBufferSize;
    header.words[8] = (DWORD)size.QuadPart;
    LogLine(log, L"File size: %d, encryption buffer size: %d", (int)header.words[8], (int)kCryptBufferSize);
    LogLine(log, L"notify for successful operation: ePrepareHeaderOK");
    if (files.Notify(ePrepareHeaderOK, header.words[8])) return files.Stop();

    LogLine(log, L"Write the header");
    if (!WriteHeader(header, files.Temp())) {
        LogLine(log, L"!!! Error write the header!");
        return eCryptoErrWrite;
    }
    LogLine(log, L"  written %d bytes", (int)kCryptHeaderSize);
    LogLine(log, L"notify for successful operation: eWriteHeaderOK");
    if (files.Notify(eWriteHeaderOK, kCryptHeaderSize)) return files.Stop();

    auto encryptChunk = [&](BYTE* buffer, DWORD read, DWORD& length) -> DWORD {
        LogLine(log, L"encrypt the buffer.");
        LogLine(log, L"calculate the CRC32.");
        // Has to come before the padding and the encryption, which change the same buffer: the CRC
        // covers just the plain bytes read.
        UpdateCrc32(buffer, read, crc);
        LogLine(log, L"CRC32 done.");
        LogLine(log, L"align the buffer: %d", (int)read);
        // 20 bytes read become 24, the last 4 of them zero. The padding stays inside the buffer
        // only if kCryptBufferSize is a multiple of 8, and chunks before the last have to be full,
        // or zeros would end up in the middle of the data.
        length = (DWORD)RoundUpToBlock(read);
        memset(buffer + read, 0, length - read);
        LogLine(log, L"encrypt the buffer...");
        if (!EncryptBuffer(buffer, length)) {
            LogLine(log, L"!!! Error encrypting the buffer!");
            return eCryptoErrCipher;
        }
        LogLine(log, L"Writing the encrypted buffer...");
        return eCryptoErrNone;
    };
    if (DWORD result = TransferChunks(files, log, false, encryptChunk, L"!!! Error write the buffer!")) return result;

    LogLine(log, L"write the header again");
    header.words[9] = crc;
    // SetFilePointer returns the new position, so 0 is the success value here.
    if (SetFilePointer(files.Temp(), 0, nullptr, FILE_BEGIN) != 0 || !WriteHeader(header, files.Temp())) {
        LogLine(log, L"!!! Error write the header in the dest file!");
        return eCryptoErrWrite;
    }
    LogLine(log, L"Close the source file.");
    files.CloseSource();
    // From here on the callback's answer is ignored and the run can no longer be stopped.
    files.Notify(eSourceClosed, 0);
    LogLine(log, L"Close the destination file.");
    if (!files.Commit()) {
        LogLine(log, L"!!! Error write the header in the dest file!");
        return eCryptoErrWrite;
    }
    files.Notify(eDestinationClosed, 0);
    LogLine(log, L"Return eCryptoErrNone.");
    return eCryptoErrNone;
}

// The header is checked in full before a byte is decrypted. The password has no check of its own:
// a wrong one shows as a different CRC after all the data has been processed, and until then the
// output stays in the temporary file.
DWORD CFileCrypt::Decrypt(const wchar_t* source, const wchar_t* destination, const CRYPTPARAMS& params)
{
    HANDLE log = params.log;
    DWORD crc = 0xFFFFFFFF;
    CryptFiles files(params);
    if (DWORD result = OpenRunFiles(files, params, L"Decryption", source, destination)) return result;

    LogLine(log, L"Check the source file size");
    LARGE_INTEGER size;
    if (!GetFileSizeEx(files.Source(), &size) || size.QuadPart < (LONGLONG)kCryptHeaderSize) {
        LogLine(log, L"!!! Error: the file size is less than the header size!");
        return eCryptoErrBadHeader;
    }
    LogLine(log, L"Read the header");
    CRYPTHEADER header;
    if (!ReadHeader(header, files.Source())) {
        LogLine(log, L"!!! Error reading the header!");
        return eCryptoErrReadHeader;
    }
    LogLine(log, L"Check the magic data and version");
    if (!CheckHeader(header)) {
        LogLine(log, L"!!! Error: Invalid encrypted file (bad header)!");
        return eCryptoErrBadHeader;
    }
    if (header.words[4] != kCryptType) {
        LogLine(log, L"!!! Error: Invalid crypt provider!");
        return eCryptoErrBadType;
    }
    if (header.words[5] != kCryptAlgorithmBlowfish) {
        LogLine(log, L"!!! Error: Invalid crypt algorithm!");
        return eCryptoErrBadAlgorithm;
    }
    // A plain size of 20 calls for 24 bytes of data after the 40-byte header, so the file must
    // have exactly 64 bytes.
    DWORD plainSize = header.words[8];
    // A cut or lengthened file would otherwise be taken for a wrong password.
    if (size.QuadPart - kCryptHeaderSize != (LONGLONG)RoundUpToBlock(plainSize)) {
        LogLine(log, L"!!! Error: the encrypted data does not match the plain size of the header!");
        return eCryptoErrDamaged;
    }
    LogLine(log, L"notify for successful operation: eCheckHeaderOK");
    if (files.Notify(eCheckHeaderOK, plainSize)) return files.Stop();

    // Plain bytes already added to the CRC. It never passes plainSize, so the subtraction in
    // decryptChunk cannot wrap.
    DWORD counted = 0;
    auto decryptChunk = [&](BYTE* buffer, DWORD read, DWORD& length) -> DWORD {
        LogLine(log, L"... decrypt the buffer");
        if (!DecryptBuffer(buffer, read)) {
            LogLine(log, L"!!! Error decrypt the buffer!");
            return eCryptoErrCipher;
        }
        LogLine(log, L"calculate the CRC32.");
        // Leaves the padding out of the CRC, as Encrypt did: with a plain size of 20 and 24 bytes
        // read, 20 are counted.
        DWORD plainBytes = plainSize - counted < read ? plainSize - counted : read;
        UpdateCrc32(buffer, plainBytes, crc);
        counted += plainBytes;
        LogLine(log, L"CRC32 done.");
        LogLine(log, L"Writing the decrypted buffer...");
        // The padding is written as well and cut off after the loop, which keeps the loop free of
        // a special last chunk.
        length = read;
        return eCryptoErrNone;
    };
    if (DWORD result = TransferChunks(files, log, true, decryptChunk, L"!!! Error writing the decrypted buffer!"))
        return result;
    LogLine(log, L"Close the source file.");
    files.CloseSource();
    files.Notify(eSourceClosed, 0);
    LogLine(log, L"Truncate the destination file to %d bytes", (int)plainSize);
    LARGE_INTEGER end;
    end.QuadPart = plainSize;
    // SetEndOfFile cuts at the current position, so the move has to come first. The 64-bit call is
    // needed because plain sizes above 2 GB do not fit a signed 32-bit distance.
    if (!SetFilePointerEx(files.Temp(), end, nullptr, FILE_BEGIN) || !SetEndOfFile(files.Temp())) {
        LogLine(log, L"!!! Error writing the decrypted buffer!");
        return eCryptoErrWrite;
    }
    LogLine(log, L"close the destination file");
    files.CloseTemp();
    // This stage comes before the CRC check, so a callback must not take it as a sign of success.
    files.Notify(eDestinationClosed, 0);
    LogLine(log, L"Check the CRC32 status");
    // Returning without Commit lets the destructor delete the temporary file, and a destination
    // that existed before keeps its contents.
    if (crc != header.words[9]) {
        LogLine(log, L"Different CRC32 - bad password!");
        LogLine(log, L"Delete the destination file!");
        return eCryptoErrBadPassword;
    }
    if (!files.Commit()) {
        LogLine(log, L"!!! Error writing the decrypted buffer!");
        return eCryptoErrWrite;
    }
    LogLine(log, L"Return eCryptoErrNone.");
    return eCryptoErrNone;
}
