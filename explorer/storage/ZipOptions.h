// The record the ZIP options dialog edits for the add-to-archive commands.
#pragma once
#include "platform/classlib/CString.h"

struct ZIPOPTIONS {
    CString folder;
    CString name;  // with extension
    DWORD action = 0;  // 0 "Add (and replace) files", the only action
    DWORD level = 4;   // item data of the chosen level: 8, 6, 4, 3, 2, or 1 for "None" (stored)
    DWORD encrypt = FALSE;
    DWORD fullPath = FALSE;
    DWORD archiveOnly = FALSE;
};

// Shows the options dialog over the proposal; TRUE and the edited record when the user confirmed.
using ZipOptionsPrompt = BOOL (*)(ZIPOPTIONS& options);
