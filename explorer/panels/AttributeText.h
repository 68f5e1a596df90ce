// Attribute letters for the list's attribute column and the property pages.
#pragma once
#include "platform/classlib/CString.h"

struct FATFINDDATA;

// Nine characters "dacehrsti": each letter when its bit is set, "." when clear: d 0x10, a 0x20, c 0x800,
// e 0x40, h 0x2, r 0x1, s 0x4, t 0x100, i 0x40 (the in-ROM bit shows twice).
void FormatAttributeLetters(DWORD attributes, CString& out);
// Eight characters from a raw FAT entry: d 0x10, a 0x20, ".", ".", h 0x2, r 0x1, s 0x4, ".".
void FormatFatAttributeLetters(const FATFINDDATA& entry, CString& out);
