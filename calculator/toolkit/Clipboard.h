// Unicode text transfer through the system clipboard.
#pragma once

#include <string>

// Reads the clipboard's Unicode text; 0 when the clipboard cannot be opened.
int ReadClipboardText(std::wstring* text);
// Replaces the clipboard's content by a copy of text; owner may be null.
int WriteClipboardText(const wchar_t* text, void* owner);
