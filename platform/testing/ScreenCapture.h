// Captures a window or the whole device screen into a PNG file.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace testing_support {

// Writes 24-bit RGB pixels (rows top to bottom, 3 bytes a pixel) as a PNG file; FALSE on failure.
bool WritePng(const std::wstring& path, int width, int height, const unsigned char* rgb);

// Captures the window (its whole rectangle, frame included) as 24-bit RGB pixels, rows top to bottom. A null
// window captures the screen (in a Wine virtual desktop, the device screen).
bool CaptureWindowPixels(HWND window, int& width, int& height, std::vector<unsigned char>& rgb);

// The same capture written into a PNG.
bool CaptureWindowToPng(HWND window, const std::wstring& path);

// The screen written into a PNG once it has settled: two captures a short while apart showed the same pixels
// (up to kPatientMs, after which the last capture is written), so paints and slides under way have ended.
bool CaptureSettledScreenToPng(const std::wstring& path);

// The width on the screen of a check box's or radio button's box: the columns from the button's left edge up to
// the first that shows nothing but the button's background (the gap before the label).
int CheckBoxWidthOnScreen(HWND button);

} // namespace testing_support
