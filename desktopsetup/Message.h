// CMessage: message boxes with texts from the string table and the program title as caption.
#pragma once
#include <windows.h>
#include <vector>
#include <string>

// The program title (string 1), loaded at start; the caption of every message box.
extern wchar_t g_programTitle[128];

// Loads a string of the setup program, at most maxChars characters; empty when it is missing.
std::wstring LoadSetupString(HINSTANCE instance, UINT id, int maxChars);

class CMessage {
public:
    // Shows string id (up to 512 characters) with MessageBoxW; returns its answer.
    int ShowResourceMessage(HWND owner, UINT id, UINT flags) const;
    // The same with %1, %2, ... of the string filled in from the arguments in order.
    int ShowFormattedMessage(HWND owner, UINT id, UINT flags, const std::vector<std::wstring>& arguments) const;
};

extern CMessage g_message;

// The text of a system error code, without the trailing line break.
std::wstring SystemErrorText(DWORD code);

// The text with %1, %2, ... replaced by the arguments in order; other text stays as it is.
std::wstring FillPlaceholders(const std::wstring& text, const std::vector<std::wstring>& arguments);
