// The sizes GIF and JPEG files state, read from their headers before the imaging component is handed them: the
// component decodes a whole frame (every frame of a GIF) as it opens the file, before its size can be asked.
// A GIF is handed over cut after its first image, the only one shown, so the work is that of one frame.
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
// (2); the scans (DA) follow it. The component passes over any bytes between segments up to the next FF, any
// number of fill FFs before a marker, and FF 00; so does the walk here. Each scan (DA, then its coded data, in
// which an FF is followed by 00 or a restart marker D0-D7) is a pass over the whole frame: at most 100 are
// taken.
#pragma once
#include <windows.h>

#include <cstddef>
#include <vector>

// False when a frame the file states (the screen and first image of a GIF, the frame of a JPEG) is beyond the
// decoder library's limits (WithinImageLimits), a JPEG leaves its height to be told later (0) or has more than
// 100 scans; true for any other data, cut or not, which the component then judges.
bool StatedSizesWithinLimits(const BYTE* data, size_t size);

// A GIF cut just after its first image's data, the trailer put after it; other data, and a GIF whose first
// image is cut short or missing, are left as they are.
void KeepFirstGifImage(std::vector<BYTE>* data);
