// The open-volume cache: one FATVOLUME opened on each storage card's raw device, kept for the whole run and
// read again whenever the card's image was written (the program's own writes included). User-interface
// thread only.
#pragma once
#include "platform/classlib/CString.h"

struct FATVOLUME;

// Marks the cached volume of the path's first component ("\Storage Card\x" marks "Storage Card") as changed;
// the next lookup re-reads its FAT. Paths whose first component is shorter than two characters change nothing.
void MarkVolumeChanged(const wchar_t* path);
// The cached volume of the card folder name (compared without case), opened on first use, after the card's
// image was brought up to date with its folder; opened again when the image was written since; its caches are
// emptied first when it was marked as changed. Null when the name is no card, its image cannot agree with its
// folder (ERROR_CARD_IMAGE_OUT_OF_DATE) or its raw device fails to open. An image that cannot agree is told
// to the user in a warning box, once per card until its image is current again.
FATVOLUME* OpenVolumeByName(const wchar_t* name);
// OpenVolumeByName of the path's first component; null for the root and for paths without one.
FATVOLUME* GetVolumeOfPath(const wchar_t* path);
// Closes and deletes every cached volume and empties the cache (card or media changes, and program exit).
void FreeVolumeList();
// Number of cached volumes (tests).
int GetCachedVolumeCount();
