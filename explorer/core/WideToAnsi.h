// Narrow copies of wide texts, for the ZIP layer's entry names.
#pragma once
#include <windows.h>

// A new narrow string of length + 1 bytes converted with the system code page; the caller frees it with
// delete[]. A text that needs more bytes than it has characters gives an empty string; a null text gives null.
char* WideToAnsiAlloc(const wchar_t* text);
