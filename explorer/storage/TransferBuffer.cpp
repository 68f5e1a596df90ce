/*
 * Reserves static storage for the buffer, so its 256 KB never burdens a stack.
 */
#include "explorer/storage/TransferBuffer.h"

BYTE TransferBuffer[kTransferBufferSize];
