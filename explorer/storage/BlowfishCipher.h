// Blowfish (16 rounds, the published key schedule) in electronic-codebook mode, over the system's
// cryptography library. The halves of a block are little-endian 32-bit numbers (bytes 0-3 left, 4-7
// right), the order of the explorer's encrypted files.
#pragma once
#include <windows.h>

class CBlowfishCipher {
public:
    CBlowfishCipher() = default;
    ~CBlowfishCipher();
    CBlowfishCipher(const CBlowfishCipher&) = delete;
    CBlowfishCipher& operator=(const CBlowfishCipher&) = delete;

    // Keys the cipher with 1 to 56 bytes; FALSE when the library refuses the key or cannot start.
    BOOL SetKey(const BYTE* key, DWORD length);
    BOOL IsKeyed() const { return m_handle != nullptr; }
    // Every 8-byte block in place; FALSE without a key, or for a length of 0 or not a multiple of 8.
    BOOL EncryptBlocks(BYTE* data, DWORD length) const;
    BOOL DecryptBlocks(BYTE* data, DWORD length) const;

private:
    BOOL Run(BYTE* data, DWORD length, bool encrypt) const;
    void* m_handle = nullptr;
};
