// Blowfish in ECB mode through libgcrypt; the library takes the halves most significant byte first, so
// each 32-bit half is turned around before and after it.
#include "explorer/storage/BlowfishCipher.h"

#include <gcrypt.h>

namespace {

// The library must be initialised once before the first handle. It is loaded at its first call; a missing
// library (or its error library) fails the key here rather than ending the program in the loader's stub.
bool StartLibrary()
{
    static const bool started = [] {
        if (!LoadLibraryW(L"libgcrypt-20.dll")) return false;
        if (!gcry_check_version(GCRYPT_VERSION)) return false;
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    return started;
}

void SwapHalves(BYTE* data, DWORD length)
{
    for (DWORD i = 0; i < length; i += 4) {
        DWORD half;
        memcpy(&half, data + i, 4);
        half = __builtin_bswap32(half);
        memcpy(data + i, &half, 4);
    }
}

} // namespace

CBlowfishCipher::~CBlowfishCipher()
{
    if (m_handle) gcry_cipher_close(static_cast<gcry_cipher_hd_t>(m_handle));
}

BOOL CBlowfishCipher::SetKey(const BYTE* key, DWORD length)
{
    if (m_handle) {
        gcry_cipher_close(static_cast<gcry_cipher_hd_t>(m_handle));
        m_handle = nullptr;
    }
    if (!StartLibrary() || !key || length == 0) return FALSE;
    gcry_cipher_hd_t handle = nullptr;
    if (gcry_cipher_open(&handle, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_ECB, 0)) return FALSE;
    if (gcry_cipher_setkey(handle, key, length)) {
        gcry_cipher_close(handle);
        return FALSE;
    }
    m_handle = handle;
    return TRUE;
}

BOOL CBlowfishCipher::Run(BYTE* data, DWORD length, bool encrypt) const
{
    if (!m_handle || !data || length == 0 || length % 8) return FALSE;
    gcry_cipher_hd_t handle = static_cast<gcry_cipher_hd_t>(m_handle);
    SwapHalves(data, length);
    gcry_error_t error = encrypt ? gcry_cipher_encrypt(handle, data, length, nullptr, 0)
                                 : gcry_cipher_decrypt(handle, data, length, nullptr, 0);
    SwapHalves(data, length);
    return error ? FALSE : TRUE;
}

BOOL CBlowfishCipher::EncryptBlocks(BYTE* data, DWORD length) const
{
    return Run(data, length, true);
}

BOOL CBlowfishCipher::DecryptBlocks(BYTE* data, DWORD length) const
{
    return Run(data, length, false);
}
