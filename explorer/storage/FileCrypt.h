// The explorer's encrypted files: a 40-byte header of ten big-endian words (magic "KRCL\0BIN" stored as two
// little-endian words, version 256, header size 40, type 2, algorithm 0, reserved, buffer size 4096, plain
// size, CRC-32 register of the plain data) followed by the data in Blowfish ECB, 4096-byte chunks, the last
// padded with zeros to a multiple of 8.
//
// Order of a run: Begin, then one EncryptFile or DecryptFile (only after Begin gave TRUE), then End. The
// output is written, through the device's file calls, to a temporary file beside the destination, which
// replaces the destination only when the run succeeds: a failed, stopped or wrongly keyed run leaves an
// existing destination as it was, and a storage card's room applies to every byte.
#pragma once
#include "platform/classlib/CString.h"

#include <windows.h>

enum CryptResult : DWORD {
    eCryptoErrNone = 0,
    eCryptoErrStopped = 1,
    eCryptoErrNoMemory = 2,
    eCryptoErrCipher = 3,
    eCryptoErrBadPassword = 4,
    eCryptoErrReadHeader = 5,
    eCryptoErrBadHeader = 6,
    eCryptoErrBadType = 7,
    eCryptoErrBadAlgorithm = 8,
    eCryptoErrOpen = 9,
    eCryptoErrFileSize = 11,
    eCryptoErrRead = 12,
    eCryptoErrWrite = 13,
    eCryptoErrParamType = 14,
    eCryptoErrParamAlgorithm = 15,
    // The cipher text is not as long as the header's plain size needs: the file is damaged.
    eCryptoErrDamaged = 16,
};

enum CryptStage : DWORD {
    eOpenSourceOK = 0,
    eOpenDstOK = 1,
    ePrepareHeaderOK = 2,
    eCheckHeaderOK = 3,
    eWriteHeaderOK = 4,
    eReadNodeOK = 5,
    eWriteNodeOK = 6,
    eProcessFileOK = 7,
    eSourceClosed = 8,
    eDestinationClosed = 9,
};

constexpr DWORD kCryptType = 2;
constexpr DWORD kCryptAlgorithmBlowfish = 0;
constexpr DWORD kCryptHeaderSize = 40;
constexpr DWORD kCryptBufferSize = 4096;
constexpr DWORD kCryptVersion = 256;
constexpr int kCryptMinPassword = 6;
constexpr int kCryptMaxPassword = 19;

struct CRYPTHEADER {
    DWORD words[10];
};

// A stage report; a result of 1 stops the run (stages 0-7).
using CryptStageCallback = DWORD (*)(DWORD stage, DWORD value, DWORD reserved, DWORD data);

struct CRYPTPARAMS {
    DWORD type = kCryptType;
    CString providerName;
    DWORD algorithm = kCryptAlgorithmBlowfish;
    CString password;
    CryptStageCallback callback = nullptr;
    DWORD callbackData = 0;
    HANDLE log = nullptr;  // an open file the run appends its lines to, or null
};

class CFileCrypt {
public:
    // Keys the run's cipher from the password (6 to 19 characters, its bytes in code page 1252).
    // A password with a character outside that code page is refused, never keyed with a stand-in byte.
    static BOOL Begin(const CRYPTPARAMS& params);
    // TRUE when every character of the password has its own byte in code page 1252.
    static BOOL IsKeyablePassword(const wchar_t* password);
    static DWORD EncryptFile(const wchar_t* source, const wchar_t* destination, const CRYPTPARAMS& params);
    static DWORD DecryptFile(const wchar_t* source, const wchar_t* destination, const CRYPTPARAMS& params);
    static void End();
    // The platform's error behind the last run's failure to make its output (ERROR_DISK_FULL for a full
    // storage card), 0 when none failed since Begin.
    static DWORD GetWriteError();

    static void InitHeader(CRYPTHEADER& header);
    static BOOL CheckHeader(const CRYPTHEADER& header);
    // TRUE only when all 40 bytes were written (read).
    static BOOL WriteHeader(const CRYPTHEADER& header, HANDLE file);
    static BOOL ReadHeader(CRYPTHEADER& header, HANDLE file);
    // register := table[(register ^ b) & 0xFF] ^ (register >> 8) for each byte; no final inversion.
    static void UpdateCrc32(const BYTE* bytes, DWORD count, DWORD& crc);
    // In place with the keyed context; FALSE without one, or for a length of 0 or not a multiple of 8.
    static BOOL EncryptBuffer(BYTE* buffer, DWORD length);
    static BOOL DecryptBuffer(BYTE* buffer, DWORD length);
    // "[YYYY-MM-DD hh:mm:ss]: <message>\r\n" in the 8-bit code page; nothing without a log.
    static void LogLine(HANDLE log, const wchar_t* format, ...);

private:
    static DWORD Encrypt(const wchar_t* source, const wchar_t* destination, const CRYPTPARAMS& params);
    static DWORD Decrypt(const wchar_t* source, const wchar_t* destination, const CRYPTPARAMS& params);
};

// The header's words as the file holds them (each most significant byte first) and back.
void CryptHeaderToBytes(const CRYPTHEADER& header, BYTE bytes[kCryptHeaderSize]);
void CryptHeaderFromBytes(const BYTE bytes[kCryptHeaderSize], CRYPTHEADER& header);
