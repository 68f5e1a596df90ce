// Where the calculator's informational message boxes and refusal beeps go.
#include "MessageBoxSink.h"

#include <windows.h>

namespace {

// Routes message boxes and refusal beeps through two process-wide function pointers that start at
// the system versions. Because both setters swap a null for the system function, the pointers can
// be called without a check.
void SystemMessageBox(const wchar_t* text, const wchar_t* caption)
{
    MessageBoxW(nullptr, text, caption, MB_OK);
}

void SystemBeep()
{
    MessageBeep(MB_OK);
}

MessageBoxSink g_sink = SystemMessageBox;
RefusalSink g_refusalSink = SystemBeep;

}  // namespace

void SetMessageBoxSink(MessageBoxSink sink)
{
    g_sink = sink ? sink : SystemMessageBox;
}

void ShowMessageBox(const wchar_t* text, const wchar_t* caption)
{
    g_sink(text, caption);
}

void SetRefusalSink(RefusalSink sink)
{
    g_refusalSink = sink ? sink : SystemBeep;
}

void SignalRefusal()
{
    g_refusalSink();
}
