// Record lines from the string table, logged as they are made.
#include "explorer/storage/StorageTexts.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/ResourceString.h"

#include <cstdarg>

void NoticeResourceLine(CString& target, UINT id, ...)
{
    CString format = LoadResourceString(id);
    wchar_t text[1024];
    va_list args;
    va_start(args, id);
    int n = wvsprintfW(text, format, args);
    va_end(args);
    target = n > 0 ? CString(text, n) : CString();
    LogNotice(L"  %s", (const wchar_t*)target);
}
