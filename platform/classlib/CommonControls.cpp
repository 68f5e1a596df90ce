// Initialization of the common controls at their first use.
#include "platform/classlib/CommonControls.h"

#include <commctrl.h>

#include <mutex>

void AfxInitCommonControls()
{
    static std::once_flag once;
    std::call_once(once, [] {
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
    });
}

void AfxPrepareWindowClass(const wchar_t* className)
{
    if (!className || IS_INTRESOURCE(className)) return;
    WNDCLASSEXW info = {};
    info.cbSize = sizeof info;
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), className, &info)) AfxInitCommonControls();
}
