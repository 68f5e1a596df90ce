// The one 256 KB buffer through which copy, move, shred, the recycle bin and the ZIP layer move file data.
// Only one operation uses it at a time: all of them run on the user-interface thread.
#pragma once
#include <windows.h>

constexpr DWORD kTransferBufferSize = 262144;

extern BYTE TransferBuffer[kTransferBufferSize];
