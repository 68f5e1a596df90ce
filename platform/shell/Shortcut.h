// Device shortcuts: a ".lnk" text file "<length>#<target>" whose target may be quoted and carry arguments.
#pragma once
#include <windows.h>

// Creates (or replaces) the shortcut file; FALSE when it cannot be written.
BOOL CeSHCreateShortcut(const wchar_t* shortcutPath, const wchar_t* target);
// Reads the target text into buffer (maxChars with the terminator); FALSE when the file is no shortcut.
BOOL CeSHGetShortcutTarget(const wchar_t* shortcutPath, wchar_t* buffer, int maxChars);
