// Moves a file's bytes from one open handle to another through TransferBuffer, in chunks of at most
// 262,144 bytes, until a read returns nothing. Every read and write result is checked: a short write is a
// failure, never the end of the data.
#pragma once
#include <windows.h>

enum class TransferResult {
    Done,
    Cancelled,    // the progress callback asked to stop
    ReadFailed,   // the source could not be read (error kept)
    WriteFailed,  // the target took fewer bytes than given or refused them (error kept)
};

// Asked before every chunk is written and told after it; FALSE from either stops the transfer (Cancelled),
// from GoOn before a byte of the chunk is written.
class CTransferProgress {
public:
    virtual ~CTransferProgress() = default;
    virtual BOOL GoOn() { return TRUE; }
    virtual BOOL OnChunk(DWORD bytes) = 0;
};

// progress may be NULL. On ReadFailed and WriteFailed, *error holds the platform's error code
// (ERROR_WRITE_FAULT for a write that took fewer bytes without saying why).
TransferResult TransferFileData(HANDLE source, HANDLE target, CTransferProgress* progress, DWORD* error);

// Writes count bytes of TransferBuffer filled with one byte value, or of fresh random bytes, from the file's
// current position; the same checks as above.
TransferResult WriteFilledData(HANDLE target, ULONGLONG count, int fill, CTransferProgress* progress, DWORD* error);
constexpr int kRandomFill = -1;
