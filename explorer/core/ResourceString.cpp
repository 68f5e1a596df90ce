// String-table texts; buffers belong to the call so any thread may use them.
#include "explorer/core/ResourceString.h"

#include <cstdarg>

namespace {
constexpr int kMaxChars = 1024;
}

CString LoadResourceString(UINT id)
{
    wchar_t text[kMaxChars];
    int n = LoadStringW(GetModuleHandleW(nullptr), id, text, kMaxChars);
    return n > 0 ? CString(text, n) : CString();
}

void FormatResourceString(CString& out, UINT id, ...)
{
    CString format = LoadResourceString(id);
    wchar_t result[kMaxChars];
    va_list args;
    va_start(args, id);
    int n = wvsprintfW(result, format, args);
    va_end(args);
    out = n > 0 ? CString(result, n) : CString();
}
