// Message boxes of the setup program.
#include "Message.h"

#include <vector>

// Turns string table ids into message boxes: the text is loaded, its placeholders are filled and
// the result is shown under the shared program title. The plain form is the formatted one with no
// arguments.
wchar_t g_programTitle[128];
CMessage g_message;

std::wstring LoadSetupString(HINSTANCE instance, UINT id, int maxChars)
{
    std::vector<wchar_t> text(maxChars, L'\0');
    int n = LoadStringW(instance, id, text.data(), maxChars);
    // A missing string gives an empty text, which callers can test for.
    return std::wstring(text.data(), n > 0 ? n : 0);
}

int CMessage::ShowResourceMessage(HWND owner, UINT id, UINT flags) const
{
    return ShowFormattedMessage(owner, id, flags, {});
}

int CMessage::ShowFormattedMessage(HWND owner, UINT id, UINT flags,
                                   const std::vector<std::wstring>& arguments) const
{
    // The buffer of 512 includes the terminator, so a text is cut after 511 characters, before the
    // arguments go in.
    std::wstring text = FillPlaceholders(LoadSetupString(GetModuleHandleW(nullptr), id, 512), arguments);
    return MessageBoxW(owner, text.c_str(), g_programTitle, flags);
}

std::wstring SystemErrorText(DWORD code)
{
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system stores a pointer to its own memory in buffer, which must be
    // freed with LocalFree after copying.
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = n && buffer ? std::wstring(buffer, n) : L"error " + std::to_wstring(code);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    return text;
}

std::wstring FillPlaceholders(const std::wstring& text, const std::vector<std::wstring>& arguments)
{
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'%' && i + 1 < text.size() && text[i + 1] >= L'1' && text[i + 1] <= L'9') {
            size_t n = text[i + 1] - L'1';
            // With two arguments %2 is replaced and %3 stays as written. Inserted text is not
            // scanned again, so a %1 inside a path survives.
            if (n < arguments.size()) {
                out += arguments[n];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
