// Command-line tokens and commands.
#include "explorer/core/CmdLine.h"

#include "explorer/core/AppLog.h"

namespace {

bool IsQuote(wchar_t ch)
{
    return ch == L'"' || ch == L'\'';
}

// The arguments of a full command line: the program name, quoted or up to the first blank, is skipped.
const wchar_t* SkipProgramName(const wchar_t* line)
{
    while (*line == L' ' || *line == L'\t') ++line;
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"') ++line;
        if (*line) ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t') ++line;
    }
    return line;
}

// Splits a command token (without its "-" or "/") into name and value and hands it on.
void ProcessCommandToken(const CString& rest)
{
    int equals = rest.Find(L'=');
    if (equals < 0) {
        CString name = rest;
        CCmdLine::ProcessCommand(name, FALSE, rest);
        return;
    }
    CString name = rest.Left(equals);
    CString value = rest.Mid(equals + 1);
    bool singleQuoted = !value.IsEmpty() && value[0] == L'\'';
    if (!value.IsEmpty() && IsQuote(value[0])) value = value.Mid(1);
    if (!value.IsEmpty() && (singleQuoted || value[value.GetLength() - 1] == L'"'))
        value = value.Left(value.GetLength() - 1);
    CCmdLine::ProcessCommand(name, TRUE, value);
}

void ProcessToken(const CString& token)
{
    if (token[0] == L'-' || token[0] == L'/') ProcessCommandToken(token.Mid(1));
}

} // namespace

void CCmdLine::ParseCommandLine()
{
    ParseCommandLine(SkipProgramName(GetCommandLineW()));
}

void CCmdLine::ParseCommandLine(const wchar_t* commandLine)
{
    LogTrace(L"CCmdLine::ParseCommandLine()...");
    // The appended blank ends the last token; inside an unclosed quote it belongs to the token.
    CString line = CString(commandLine) + L" ";
    CString token;
    bool inQuote = false;
    for (int i = 0; i < line.GetLength(); ++i) {
        wchar_t ch = line[i];
        if (inQuote) {
            token += ch;
            if (IsQuote(ch)) {
                ProcessToken(token);
                token.Empty();
                inQuote = false;
            }
        } else if (ch == L' ') {
            if (!token.IsEmpty()) ProcessToken(token);
            token.Empty();
        } else {
            token += ch;
            inQuote = IsQuote(ch);
        }
    }
    if (!token.IsEmpty()) ProcessToken(token);
    LogTrace(L"CCmdLine::ParseCommandLine()");
}

BOOL CCmdLine::ProcessCommand(CString& strCommand, BOOL bParam, const CString& strParam)
{
    LogTrace(L"CCmdLine::ProcessCommand(strCommand = '%s', bParam = %s, strParam = '%s')...",
             (const wchar_t*)strCommand, bParam ? L"TRUE" : L"FALSE", (const wchar_t*)strParam);
    strCommand.MakeLower();
    LogTrace(L"CCmdLine::ProcessCommand()");
    return FALSE;
}
