// Unicode text transfer through the system clipboard.
#include "Clipboard.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

int ReadClipboardText(std::wstring* text)
{
    if (!text || !OpenClipboard(nullptr))
        return 0;
    // Cleared only once the clipboard is open: a failed open leaves the caller's string as it was,
    // while a clipboard without Unicode text gives 1 and an empty string.
    text->clear();
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
            *text = locked;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return 1;
}

int WriteClipboardText(const wchar_t* text, void* owner)
{
    if (!text || !OpenClipboard(static_cast<HWND>(owner)))
        return 0;
    int ok = 0;
    EmptyClipboard();
    // The terminator is copied too: "12" takes (2 + 1) * 2 = 6 bytes.
    size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    // Desktop clipboards take global memory where the device takes local memory.
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* locked = GlobalLock(block)) {
            std::memcpy(locked, text, bytes);
            GlobalUnlock(block);
            ok = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
        }
        // Once SetClipboardData succeeds the system owns the block, so it is freed here only when
        // the lock or the hand-over failed.
        if (!ok)
            GlobalFree(block);
    }
    CloseClipboard();
    return ok;
}
