// The sizes GIF and JPEG files state, read from their headers before the imaging component is handed them: the
// component decodes a whole frame (every frame of a GIF) as it opens the file, before its size can be asked.
//
// GIF:
// | offset | size | field |
// |---|---|---|
// | 0 | 6 | "GIF87a" or "GIF89a" |
// | 6 | 4 | screen width, height (16 bits, little-endian) |
// | 10 | 1 | flags: 0x80 a global colour table of 3 x 2^(1 + (flags & 7)) bytes follows byte 12 |
// | 13 | .. | blocks: 0x2C an image (left, top, width, height of 16 bits, flags as above for its local table,
// |    |    | the LZW code size, data sub-blocks), 0x21 an extension (label, data sub-blocks), 0x3B the end |
//
// Data sub-blocks: a count byte and that many bytes, ended by a count of 0.
//
// JPEG: FF D8, then segments: FF, the marker, and (except for D0-D7 and 01) a 16-bit big-endian length that
// counts itself. A frame header (C0-CF but C4, C8 and CC) holds the precision (1), the height (2) and the width
// (2); the scans (DA) follow it.
#pragma once
#include <windows.h>

#include <cstddef>

// False when a frame the file states (the screen and every image of a GIF, the frame of a JPEG) is beyond the
// decoder library's limits (WithinImageLimits) or a JPEG leaves its height to be told later (0); true for any
// other data, cut or not, which the component then judges.
bool StatedSizesWithinLimits(const BYTE* data, size_t size);
