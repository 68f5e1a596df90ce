// Volume devices of the storage cards ("\Storage Card\VOL:"), answered from the card image's own boot
// sector and FAT, never from the host disk.
#pragma once
#include <windows.h>
#include <string>

// Points a card folder (name at the device root, no backslash) at an image file; an empty path takes it
// away. The cards of the device configuration are known without this.
void CeSetVolumeImage(const wchar_t* folder, const wchar_t* imagePath);
// The image behind a card folder (case-insensitive); empty when the folder is no storage card.
std::wstring CeGetVolumeImage(const wchar_t* folder);
// Forgets the folders set above.
void CeResetVolumeDevices();

// Answers one request on an open card image: IOCTL_DISK_GET_VOLUME_PARAMETERS and
// IOCTL_DISK_GET_FREE_SPACE; a card without a readable FAT volume fails with ERROR_UNRECOGNIZED_VOLUME.
BOOL VolumeDeviceRequest(HANDLE image, DWORD code, void* out, DWORD outSize, DWORD* returned);
