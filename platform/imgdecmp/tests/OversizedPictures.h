// The pictures of tests/fixtures (made by make-fixtures.py there) that state sizes beyond the decoder library's
// limits or rows they do not hold, for the tests of every loader that takes them; each must be refused within
// these bounds.
#pragma once
#include <windows.h>

namespace oversized_pictures {

// The fixtures folder as the build passes it (IMGDECMP_FIXTURES), in host form.
constexpr const char* kFolder = IMGDECMP_FIXTURES;

// .bmp files, which both SHLoadDIBitmap and DecompressImageIndirect take.
constexpr const char* kBmpFiles[] = {"huge-16777216x1-rle8.bmp", "huge-1x16777216-rle8.bmp",
                                     "huge-16777216x1-rows-missing.bmp", "huge-16384x1024-rows-missing.bmp"};
// Files only DecompressImageIndirect takes.
constexpr const char* kOtherFiles[] = {"huge-16384x16384.jpg", "huge-16384x16384.gif", "huge-65535x1.gif",
                                       "huge-png-16bit-stream-past-rows.png",
                                       "huge-png-interlaced-stream-past-rows.png"};

constexpr DWORD kMostMilliseconds = 1000;
constexpr SIZE_T kMostExtraBytes = SIZE_T(40) << 20;

} // namespace oversized_pictures
