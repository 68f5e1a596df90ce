// The ZIP layer's halves of the shared transfer buffer: entry or source data in the first, the deflate
// coder's output in the second. Only one ZIP or file operation runs at a time, on the user-interface thread.
#pragma once
#include "explorer/storage/TransferBuffer.h"

constexpr DWORD kZipChunk = kTransferBufferSize / 2;

inline BYTE* ZipDataBuffer() { return TransferBuffer; }
inline BYTE* ZipCoderBuffer() { return TransferBuffer + kZipChunk; }
