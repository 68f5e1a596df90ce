// A small skin written to a temporary folder for the toolkit tests: button file, layout file, pictures.
#pragma once
#include <windows.h>

#include <string>

namespace skin_fixture {

// A fresh temporary folder ending in a backslash.
std::wstring Folder(const wchar_t* name);
void WriteText(const std::wstring& path, const std::string& text);
// A PNG of one colour (through the capture code's writer).
void WritePicture(const std::wstring& path, int width, int height, COLORREF color);

// A button file with keys "One" (digit 1), "Plus" (operator 0), "Pow" (operator 4), "Back" (edit 3),
// "Exp10" (function 27), "Ans" (constant 99), "Exp" (operator 5), "MS" (memory 0), "Bare" (no colours),
// "Menu" (a menu button), "KeylessMenu" (menu keys without key entries), "HalfMenu" (key entries
// without all menu keys) and colour sets 1 and 2.
std::string ButtonFile(const std::string& menuBackground = "menu.png");

} // namespace skin_fixture
