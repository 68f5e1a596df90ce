// Device handles as the platform gives them: raw card devices ("DSK1:") and volume devices
// ("\Storage Card\VOL:") opened by name, driven by requests, closed; other names open files.
#pragma once
#include <windows.h>

// Opens a device or a file; opening an existing read-only or in-ROM file for writing (or truncating it)
// fails with ERROR_ACCESS_DENIED, also for root. A raw device name with no image behind it fails with ERROR_DEV_NOT_EXIST,
// a volume device of a folder that is no storage card with ERROR_FILE_NOT_FOUND.
// A new file on a storage card whose image has no room for its name fails with ERROR_DISK_FULL. Sharing is not enforced
// on devices: several handles to one device may be open at once.
HANDLE CeCreateFile(const wchar_t* name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                    DWORD creation, DWORD flags, HANDLE templateFile);
// Sends one request (codes and records in DiskIoctl.h) to an open device.
BOOL CeDeviceIoControl(HANDLE device, DWORD code, void* in, DWORD inSize, void* out, DWORD outSize,
                       DWORD* returned, LPOVERLAPPED overlapped);
BOOL CeCloseHandle(HANDLE handle);
BOOL CeFlushFileBuffers(HANDLE handle);

// Test hooks: make calls fail on their own.
// The next `count` requests with this code fail with lastError; with lastError 0 the request is carried
// out and then reported as failed without an error code, as some drivers do.
void CeFailNextRequest(DWORD code, DWORD lastError, int count = 1);
// The next `count` opens of any name fail with lastError.
void CeFailNextOpen(DWORD lastError, int count = 1);
// Forgets every pending failure and the request counts.
void CeClearDeviceFaults();
// How many requests with this code open devices were sent since the faults were last cleared.
DWORD CeRequestCount(DWORD code);
