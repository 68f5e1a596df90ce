// Narrow copies of wide texts, for the ZIP layer's entry names.
#include "explorer/core/WideToAnsi.h"

#include <cwchar>

char* WideToAnsiAlloc(const wchar_t* text)
{
    if (!text) return nullptr;
    int length = (int)wcslen(text);
    char* narrow = new char[length + 1];
    int written = WideCharToMultiByte(CP_ACP, 0, text, length, narrow, length, nullptr, nullptr);
    narrow[written] = '\0';
    return narrow;
}
