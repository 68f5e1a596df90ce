// Raw block devices of the storage cards ("DSK1:"), each backed by a FAT image file.
#pragma once
#include <windows.h>
#include <string>

// Points a device name at an image file (Windows path); an empty path takes the name away. The names
// of the device configuration are known without this.
void CeSetRawDeviceImage(const wchar_t* name, const wchar_t* imagePath);
// The image behind a device name (case-insensitive); empty when there is none.
std::wstring CeGetRawDeviceImage(const wchar_t* name);
// The manufacturer and serial texts a device reports in its storage identity (NULL: not valid).
void CeSetRawDeviceIdentity(const wchar_t* name, const char* manufacturer, const char* serial);
// Test hook: the storage-identity answer reports this size word (0: its true size).
void CeSetStorageIdAnswerSize(DWORD size);
// Forgets the names, identities and answer size set above.
void CeResetRawDevices();

// Answers one request on an open image of the named device.
BOOL RawDeviceRequest(HANDLE image, const std::wstring& name, DWORD code, void* in, DWORD inSize, void* out,
                      DWORD outSize, DWORD* returned);
