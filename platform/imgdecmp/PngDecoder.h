// PNG files checked against the rules of the format, and the common forms decoded without the imaging
// component, which costs a program tens of milliseconds to load: 8-bit grey, grey with alpha, RGB and RGBA,
// and palettes of 1 to 8 bits, with transparency (tRNS), not interlaced.
//
// | offset | size | field |
// |---|---|---|
// | 0 | 8 | signature 89 50 4E 47 0D 0A 1A 0A |
// | 8 | .. | chunks: length (4, big-endian), type (4), data (length), CRC-32 of type and data (4) |
//
// IHDR (first): width (4), height (4), bit depth (1), colour type (1), compression 0, filter 0, interlace (1).
// PLTE (at most one, before the first IDAT; needed for colour type 3): RGB triples. tRNS (at most one, after
// PLTE and before the first IDAT): alpha per palette entry, or the one transparent grey (2) or RGB (6) sample.
// IDAT (one run of them): the zlib stream of the rows, each a filter byte (0 to 4) and the row's samples. IEND
// ends the file. Ancillary chunks (type starting with a small letter) may stand anywhere, any number of them.
#pragma once
#include <windows.h>

#include <cstddef>
#include <vector>

enum class PngVerdict {
    kDecoded,    // the pixels are given
    kRefused,    // the rules refuse it (a bad CRC, chunks out of place or repeated, a stream that inflates to
                 // fewer or more bytes than its rows, an index past the palette) or it is beyond the limits
    kOtherForm,  // a sound file of a form decoded by the imaging component (16 bits, interlaced, grey of 1 to 4
                 // bits), its stream checked here as for the other forms
};

// Top-down straight-alpha BGRA rows of the picture when it is decoded here. Pictures beyond the decoder
// library's pixel limit are refused whatever their form.
PngVerdict DecodePng(const BYTE* data, size_t size, UINT* width, UINT* height, std::vector<BYTE>* bgra);
