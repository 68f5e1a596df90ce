// Where the calculator's informational message boxes go; tests replace it to answer or observe.
#pragma once

using MessageBoxSink = void (*)(const wchar_t* text, const wchar_t* caption);

// A null sink restores the system message box (no owner window, OK button).
void SetMessageBoxSink(MessageBoxSink sink);
void ShowMessageBox(const wchar_t* text, const wchar_t* caption);
