// Error-code texts from the system's message table.
#include "explorer/storage/StorageErrors.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/ResourceString.h"
#include "explorer/resources/ExplorerIds.h"
#include "platform/wince/DeviceFind.h"

namespace {

// Codes the device's calls set whose system text the host has not.
const struct {
    DWORD code;
    UINT text;
} kDeviceErrorTexts[] = {
    {ERROR_DEVICE_LINK, IDS_ERROR_DEVICE_LINK},
    {ERROR_FILE_TOO_LARGE, IDS_ERROR_FILE_TOO_LARGE},
};

} // namespace

CString GetSystemErrorText(DWORD code)
{
    // The table is searched first, so its codes get their resource text whatever the system holds
    // for them.
    for (const auto& known : kDeviceErrorTexts)
        if (known.code == code) return LoadResourceString(known.text);
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast and the
    // LocalFree below. Inserts such as %1 stay as written, because no arguments are supplied for
    // them.
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), (wchar_t*)&text, 0, nullptr);
    CString result = n && text ? CString(text, (int)n) : CString();
    if (text) LocalFree(text);
    for (int i = 0; i < result.GetLength(); ++i) {
        // System messages usually end in a line break: "Access is denied.\r\n" becomes "Access is
        // denied."
        if (result[i] == L'\r' || result[i] == L'\f') return result.Left(i);
    }
    return result;
}

void LogLastError(DWORD code)
{
    // The cast passes a plain pointer through the variable arguments; the temporary CString lives
    // until the call returns.
    LogError(L"Error code: 0x%x, description: %s", code, (const wchar_t*)GetSystemErrorText(code));
}

CString FormatErrorText(DWORD code)
{
    CString text;
    FormatResourceString(text, IDS_ERROR_CODE_TEXT, code, (const wchar_t*)GetSystemErrorText(code));
    return text;
}
