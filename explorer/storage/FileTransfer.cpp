/*
 * Copies one open file to another, or fills one with a byte value or random bytes, chunk by chunk.
 * Both loops stage their data in the shared TransferBuffer and pass it to WriteChunk, whose result
 * ends the loop unless it is Done. Progress callbacks run while the buffer is in use, so they must
 * not start another transfer.
 */
#include "explorer/storage/FileTransfer.h"

#include "explorer/storage/TransferBuffer.h"
#include "platform/wince/DeviceFileData.h"

#include <cstdlib>
#include <cstring>

namespace {

TransferResult WriteChunk(HANDLE target, DWORD size, DWORD* error)
{
    DWORD put = 0;
    if (CeWriteFile(target, TransferBuffer, size, &put, nullptr) && put == size) return TransferResult::Done;
    *error = GetLastError();
    // A short write may leave no error set; the substitute keeps WriteFailed from carrying
    // ERROR_SUCCESS.
    if (*error == ERROR_SUCCESS) *error = ERROR_WRITE_FAULT;
    return TransferResult::WriteFailed;
}

} // namespace

TransferResult TransferFileData(HANDLE source, HANDLE target, CTransferProgress* progress, DWORD* error)
{
    *error = ERROR_SUCCESS;
    for (;;) {
        DWORD got = 0;
        if (!CeReadFile(source, TransferBuffer, kTransferBufferSize, &got, nullptr)) {
            *error = GetLastError();
            return TransferResult::ReadFailed;
        }
        if (got == 0) return TransferResult::Done;
        if (progress && !progress->GoOn()) return TransferResult::Cancelled;
        TransferResult written = WriteChunk(target, got, error);
        if (written != TransferResult::Done) return written;
        if (progress && !progress->OnChunk(got)) return TransferResult::Cancelled;
    }
}

TransferResult WriteFilledData(HANDLE target, ULONGLONG count, int fill, CTransferProgress* progress, DWORD* error)
{
    *error = ERROR_SUCCESS;
    // The buffer is filled once, so random data longer than it repeats.
    if (fill != kRandomFill) memset(TransferBuffer, fill, kTransferBufferSize);
    else
        for (DWORD i = 0; i < kTransferBufferSize; ++i) TransferBuffer[i] = (BYTE)rand();
    for (ULONGLONG done = 0; done < count;) {
        if (progress && !progress->GoOn()) return TransferResult::Cancelled;
        // The comparison stays in 64 bits before narrowing: a count of 300,000 gives chunks of
        // 262,144 and 37,856.
        DWORD chunk = count - done < kTransferBufferSize ? (DWORD)(count - done) : kTransferBufferSize;
        TransferResult written = WriteChunk(target, chunk, error);
        if (written != TransferResult::Done) return written;
        done += chunk;
        if (progress && !progress->OnChunk(chunk)) return TransferResult::Cancelled;
    }
    return TransferResult::Done;
}
