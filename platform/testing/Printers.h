// Readable GoogleTest output for the class library's strings.
#pragma once
#include "platform/classlib/CString.h"

#include <ostream>

// Converts the string to UTF-8 with two calls, one to measure and one to fill, and prints it
// between double quotes.
inline void PrintTo(const CString& text, std::ostream* out)
{
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, text.GetLength(), nullptr, 0, nullptr, nullptr);
    std::string utf8(bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, text.GetLength(), &utf8[0], bytes, nullptr, nullptr);
    *out << '"' << utf8 << '"';
}
