// .bmp files read from memory, every size they state checked against the bytes they hold.
//
// | offset | size | field |
// |---|---|---|
// | 0 | 2 | "BM" |
// | 2 | 8 | file size and reserved words (not relied on) |
// | 10 | 4 | offset of the pixel data; 0: right after the headers and the colour table |
// | 14 | 4 | size of the info header: 12 (16-bit sizes, colour table of RGB triples), 40, 52, 56, 108 or 124 |
//
// Info header of 40 or more: width, height (negative: rows top-down), planes (1), bits per pixel (1, 4, 8, 16,
// 24, 32), compression (0 plain rows, 1 RLE8, 2 RLE4, 3 bit fields), image size, resolutions, colours used,
// colours important; 52 or more hold the red, green and blue masks of bit fields. A 40-byte header with bit
// fields is followed by its three masks. The colour table follows the headers; plain rows are padded to 4
// bytes and stored bottom-up unless the height is negative. Run-length data: a count and a colour index, or 0
// and an escape (0 end of row, 1 end of picture, 2 a move right and up by the next two bytes, n >= 3 that many
// literal indices padded to 2 bytes).
#pragma once
#include <windows.h>

#include <cstddef>
#include <vector>

// Top-down BGRA rows (alpha 255) of the picture; false for anything else: a form above, a size beyond the
// decoder library's limits (WithinImageLimits), plain rows that are not all in the data (both refused before
// memory is taken for the pixels), headers, colour table or rows that lie outside the data, pixel data that
// starts inside the headers, a colour index past the table, run-length data that leaves the picture or ends
// before its end marker.
bool DecodeBmp(const BYTE* data, size_t size, UINT* width, UINT* height, std::vector<BYTE>* bgra);
