// The common PNG forms decoded without the imaging component, which costs a program tens of milliseconds to
// load: 8-bit grey, grey with alpha, RGB and RGBA, and palettes of 1 to 8 bits, with transparency (tRNS), not
// interlaced.
//
// | offset | size | field |
// |---|---|---|
// | 0 | 8 | signature 89 50 4E 47 0D 0A 1A 0A |
// | 8 | .. | chunks: length (4, big-endian), type (4), data (length), CRC-32 of type and data (4) |
//
// IHDR (first): width (4), height (4), bit depth (1), colour type (1), compression 0, filter 0, interlace (1).
// PLTE: RGB triples. tRNS: alpha per palette entry, or the one transparent grey (2) or RGB (6) sample.
// IDAT: the zlib stream of the rows, each a filter byte (0 to 4) and the row's samples. IEND ends the file.
#pragma once
#include <windows.h>

#include <cstddef>
#include <vector>

// Top-down straight-alpha BGRA rows of the picture; false for a form it does not take and for any damage (a
// bad CRC, a cut stream, an unknown critical chunk), which the caller leaves to the imaging component.
bool DecodeCommonPng(const BYTE* data, size_t size, UINT* width, UINT* height, std::vector<BYTE>* bgra);
