// Icons side by side in one 32-bit bitmap, so an image list takes them all in one add: adding icons one at
// a time, or even making them as icon objects, costs about a millisecond each under Wine, and the panes'
// lists start with dozens.
//
// An icon resource's image (RT_ICON) at 32 bits, read without making an icon:
//   offset        size              meaning
//   0             40                BITMAPINFOHEADER: biSize 40, biWidth w, biHeight 2*h (colour + mask),
//                                   biPlanes 1, biBitCount 32, biCompression BI_RGB
//   40            w*h*4             colour rows, bottom row first, blue, green, red, alpha
//   40 + w*h*4    h*((w+31)/32)*4   mask rows, bottom row first, a set bit is see-through (used only when
//                                   no pixel carries alpha)
// The art pipeline writes every icon so; any other image (fewer bits, PNG, another size) is not read.
#pragma once
#include <windows.h>

// A top-down 32-bit DIB section of count images of size x size pixels: the module's icon resources
// iconIds[0..count) at that size, each in its place with its alpha; an icon missing or in another format
// leaves its place clear. nullptr when the bitmap cannot be made. The caller deletes it.
HBITMAP MakeIconStrip(HMODULE module, const UINT* iconIds, int count, int size);

// The id of the image (RT_ICON) an icon group directory (RT_GROUP_ICON, length bytes) holds at exactly
// size x size, the 32-bit one when there are several; 0 when there is none or the directory is cut short.
// Read from the directory alone: the system's lookup asks the display for its colour depth each time, three
// requests to Wine's server per icon.
UINT PickIconImage(const BYTE* group, DWORD length, int size);
