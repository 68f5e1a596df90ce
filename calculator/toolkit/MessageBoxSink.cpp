// Where the calculator's informational message boxes go; tests replace it to answer or observe.
#include "MessageBoxSink.h"

#include <windows.h>

namespace {

void SystemMessageBox(const wchar_t* text, const wchar_t* caption)
{
    MessageBoxW(nullptr, text, caption, MB_OK);
}

MessageBoxSink g_sink = SystemMessageBox;

}  // namespace

void SetMessageBoxSink(MessageBoxSink sink)
{
    g_sink = sink ? sink : SystemMessageBox;
}

void ShowMessageBox(const wchar_t* text, const wchar_t* caption)
{
    g_sink(text, caption);
}
