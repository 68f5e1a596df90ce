// User-visible texts from the explorer's string table.
#pragma once
#include "platform/classlib/CString.h"

// Loads the text of the id and formats it with the arguments (wvsprintf manner; at most 1023 characters).
// A missing id gives an empty result. Safe on any thread.
void FormatResourceString(CString& out, UINT id, ...);
// The text of the id unformatted, at most 1023 characters; empty when missing.
CString LoadResourceString(UINT id);
