// Disk space as the device reports it: a storage card's from its own FAT volume, not the host disk's.
#pragma once
#include <windows.h>

// GetDiskFreeSpaceEx for device paths; paths inside a card folder, however spelled ("." and ".." steps, short
// names), are answered from the card image, the card found as the card's room count finds it.
BOOL CeGetDiskFreeSpaceEx(const wchar_t* path, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total,
                          ULARGE_INTEGER* totalFree);
