// The program's command line: blank-separated tokens, commands ("-name" or "/name", optionally "=value") logged.
#pragma once
#include "platform/classlib/CString.h"

class CCmdLine {
public:
    // Parses the platform's command line without the program name.
    static void ParseCommandLine();
    // Parses the given text; tokens outside quotes are separated by blanks.
    static void ParseCommandLine(const wchar_t* commandLine);
    // Records the command in the log; the command comes back in lower case. No command has an effect: FALSE.
    static BOOL ProcessCommand(CString& strCommand, BOOL bParam, const CString& strParam);
};
