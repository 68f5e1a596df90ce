// Error codes as texts: the log record of an error code and the message-box text of one.
#pragma once
#include "platform/classlib/CString.h"

// Logs error "Error code: 0x%x, description: %s" with the system text of the code.
void LogLastError(DWORD code);
// Resource text "Error code: 0x%x, %s" with the code and its system text.
CString FormatErrorText(DWORD code);
// The system's message text of a code, cut at its first carriage return or form feed.
CString GetSystemErrorText(DWORD code);
