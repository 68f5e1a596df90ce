// The Encrypt and Decrypt commands of the panes' file menus: the password dialog, the progress window, the
// run with its log file in the root folder ("\EncryptLog.txt", "\DecryptLog.txt", the last run only), the
// outcome's box, the change notifications and, on request, the source's deletion after success.
#pragma once
#include "platform/classlib/CString.h"

#include <windows.h>

class CDlg_CryptProgress;

// The window the stage callbacks feed during a command, and the run's range and position.
struct CryptProgressState {
    CDlg_CryptProgress* window = nullptr;
    unsigned long long range = 0;
    unsigned long long position = 0;
};
CryptProgressState& GetCryptProgressState();

class CCryptCommands {
public:
    // TRUE when "<path>.enc" was made.
    static BOOL Encrypt(const wchar_t* path);
    // TRUE when the plain file (the path without its ".enc") was made.
    static BOOL Decrypt(const wchar_t* path);

    // One run with its log file; the result of the file cipher (3 when the password cannot key it).
    static DWORD RunEncrypt(const wchar_t* source, const wchar_t* destination, const CString& password);
    static DWORD RunDecrypt(const wchar_t* source, const wchar_t* destination, const CString& password);

    // The stage callbacks: range, position and the window's cancel flag (1 stops the run).
    static DWORD EncryptProgress(DWORD stage, DWORD value);
    static DWORD DecryptProgress(DWORD stage, DWORD value);
};
