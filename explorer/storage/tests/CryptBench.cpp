// Encrypts a file and decrypts it again through the explorer's file cipher, timed; run by bench-crypt.
//   crypt_bench PLAIN ENCRYPTED DECRYPTED
// Prints "encrypt <ms>" and "decrypt <ms>", the best of three runs each; exit code 1 when a run fails or the
// round trip differs in size.
#include "explorer/storage/FileCrypt.h"

#include <cstdio>

namespace {

DWORD Timed(bool encrypt, const wchar_t* source, const wchar_t* destination, DWORD& best)
{
    CRYPTPARAMS params;
    params.password = L"benchmark-key";
    if (!CFileCrypt::Begin(params)) return eCryptoErrCipher;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    DWORD result = encrypt ? CFileCrypt::EncryptFile(source, destination, params)
                           : CFileCrypt::DecryptFile(source, destination, params);
    QueryPerformanceCounter(&end);
    CFileCrypt::End();
    DWORD ms = (DWORD)((end.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart);
    if (ms < best) best = ms;
    return result;
}

LONGLONG SizeOf(const wchar_t* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return -1;
    return (LONGLONG)data.nFileSizeHigh << 32 | data.nFileSizeLow;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: crypt_bench PLAIN ENCRYPTED DECRYPTED\n");
        return 2;
    }
    DWORD encryptMs = 0xFFFFFFFF, decryptMs = 0xFFFFFFFF;
    for (int run = 0; run < 3; ++run) {
        if (Timed(true, argv[1], argv[2], encryptMs) || Timed(false, argv[2], argv[3], decryptMs)) return 1;
    }
    if (SizeOf(argv[1]) != SizeOf(argv[3])) return 1;
    printf("encrypt %lu\ndecrypt %lu\n", encryptMs, decryptMs);
    return 0;
}
