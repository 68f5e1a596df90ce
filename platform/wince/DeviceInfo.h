// Device identity: Windows CE version, platform type, OEM text, object store and idle time.
#pragma once
#include <windows.h>

// Platform parameters only the device answers (SystemParametersInfo actions).
enum : UINT {
    CE_SPI_GETPLATFORMTYPE = 257,
    CE_SPI_GETOEMINFO = 258,
};

// The object store's size and free bytes.
struct CE_STORE_INFORMATION {
    DWORD dwStoreSize;
    DWORD dwFreeSize;
};

// GetVersionEx as the device answers: platform CE, the configured version (5.1 by default).
BOOL CeGetVersionEx(OSVERSIONINFOW* info);

// Overrides the reported version (tests); a major of 0 returns to the configured one.
void CeSetReportedVersion(DWORD major, DWORD minor, DWORD build);

// SystemParametersInfo that also answers CE_SPI_GETPLATFORMTYPE and CE_SPI_GETOEMINFO with text of at most
// size characters (size in bytes for these actions, as on the device).
BOOL CeSystemParametersInfo(UINT action, UINT size, void* buffer, UINT winIni);

// Size and free space of the object store (the device root outside the storage cards).
BOOL CeGetStoreInformation(CE_STORE_INFORMATION* info);

// Milliseconds the processor spent idle since start; grows monotonically.
DWORD CeGetIdleTime();
