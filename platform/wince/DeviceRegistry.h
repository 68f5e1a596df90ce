// Registry calls with the device's rules: key paths may begin with a backslash, deleting a key
// deletes its subkeys.
#pragma once
#include <windows.h>

LONG CeRegOpenKeyEx(HKEY root, const wchar_t* path, DWORD options, REGSAM access, HKEY* result);
LONG CeRegCreateKeyEx(HKEY root, const wchar_t* path, REGSAM access, HKEY* result, DWORD* disposition);

// Deletes the key path below root with all its subkeys.
LONG CeRegDeleteKey(HKEY root, const wchar_t* path);
