// Captures a window or the whole device screen into a PNG file.
#pragma once
#include <windows.h>
#include <string>

namespace testing_support {

// Writes 24-bit RGB pixels (rows top to bottom, 3 bytes a pixel) as a PNG file; FALSE on failure.
bool WritePng(const std::wstring& path, int width, int height, const unsigned char* rgb);

// Captures the window (its whole rectangle, frame included) into a PNG. A null window captures the screen
// (in a Wine virtual desktop, the device screen).
bool CaptureWindowToPng(HWND window, const std::wstring& path);

} // namespace testing_support
