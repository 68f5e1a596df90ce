// Where the calculator's informational message boxes and refusal beeps go; tests replace them to
// answer or observe.
#pragma once

using MessageBoxSink = void (*)(const wchar_t* text, const wchar_t* caption);

// A null sink restores the system message box (no owner window, OK button).
void SetMessageBoxSink(MessageBoxSink sink);
void ShowMessageBox(const wchar_t* text, const wchar_t* caption);

using RefusalSink = void (*)();

// A null sink restores the system beep.
void SetRefusalSink(RefusalSink sink);
// The short sound of a refused input.
void SignalRefusal();
