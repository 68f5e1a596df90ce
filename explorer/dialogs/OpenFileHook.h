// The main frame's open-file hook: a file the user opens from a pane reaches the hook before the shell;
// ".enc" files (any letter case) start the decryption.
#pragma once
#include <windows.h>

class COpenFileHook {
public:
    // Publishes the hook; a member of the main frame, so it lives as long as the frame.
    COpenFileHook();
    ~COpenFileHook();
    COpenFileHook(const COpenFileHook&) = delete;
    COpenFileHook& operator=(const COpenFileHook&) = delete;

    // TRUE when the hook took the file (whatever the decryption gave); FALSE leaves it to the shell.
    BOOL OpenFile(const wchar_t* path);
};

// The frame's hook, or null while there is none.
COpenFileHook* GetOpenFileHook();
