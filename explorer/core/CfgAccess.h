// Settings accessors under HKEY_LOCAL_MACHINE: the application key and the current profile's key.
#pragma once
#include "platform/classlib/CString.h"

// "Software\Kessrow\Ferrovane".
CString GetAppKeyPath();
// "<app key>\<profile>", "Default" standing for the empty profile name; computed anew on every call.
CString GetProfileKeyPath();
// The current profile name, or "Default" when it is empty.
CString GetCurrentProfileName();
// The stored name as it is (empty for the default profile).
const CString& GetCurrentProfileRawName();
// Sets the current profile and writes it as "CurrentProfile"; reloads nothing.
void SetCurrentProfile(const wchar_t* name);
// Sets the in-memory name only (start-up reads it from the registry).
void SetCurrentProfileName(const wchar_t* name);

// Reads return TRUE when the value was found; otherwise the out value is the default.
BOOL CfgReadAppDword(DWORD& value, const wchar_t* name, DWORD defaultValue);
BOOL CfgWriteAppDword(const wchar_t* name, DWORD value);
BOOL CfgReadAppString(CString& value, const wchar_t* name, const wchar_t* defaultValue);
BOOL CfgWriteAppString(const wchar_t* name, const wchar_t* value);
BOOL CfgReadDword(DWORD& value, const wchar_t* name, DWORD defaultValue);
// CfgReadDword for a number that must lie in [least, most]: a stored value outside is logged and read as the
// default (FALSE, as if missing).
BOOL CfgReadDwordIn(DWORD& value, const wchar_t* name, DWORD defaultValue, DWORD least, DWORD most);
BOOL CfgWriteDword(const wchar_t* name, DWORD value);
BOOL CfgReadString(CString& value, const wchar_t* name, const wchar_t* defaultValue);
BOOL CfgWriteString(const wchar_t* name, const wchar_t* value);
