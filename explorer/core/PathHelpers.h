// Path and file-name functions, the attribute filter and the folder walker.
// Paths have a leading backslash and no trailing one, except the root "\".
#pragma once
#include "platform/classlib/CString.h"

// Attribute filter bits.
enum AttributeFilterBits : DWORD {
    eFilterFiles = 0x80,
    eFilterSystem = 0x100,
    eFilterHidden = 0x200,
    eFilterRom = 0x400,
    eFilterReadOnly = 0x800,
};

// Entry kinds of GetEntryKind.
enum EntryKind : int {
    eEntryFolder = 1,
    eEntryFile = 3,
};

// Receives the entries of WalkFolderEntries; FALSE stops the walk of that folder.
class CFolderWalkCallback {
public:
    virtual ~CFolderWalkCallback() = default;
    virtual BOOL OnFolderEntry(const WIN32_FIND_DATAW& entry, const wchar_t* folder) = 0;
};

const wchar_t* FindLastChar(const wchar_t* text, wchar_t ch);
void AddTrailingBackslash(CString& path);
void RemoveTrailingBackslash(CString& path);
void AppendPathComponent(CString& path, const wchar_t* name);
void GetExtension(const wchar_t* path, CString& extension);
void GetNameWithoutExtension(const wchar_t* name, const WIN32_FIND_DATAW& entry, CString& result);
void GetParentPath(const wchar_t* path, CString& parent);
BOOL MatchesAttributeFilter(const WIN32_FIND_DATAW& entry, const DWORD* filterMask);
int GetEntryKind(const WIN32_FIND_DATAW& entry);
BOOL IsFolderEmptyFiltered(const wchar_t* searchPattern, const DWORD* filterMask);
void WalkFolderEntries(const wchar_t* folder, const wchar_t* pattern, CFolderWalkCallback* callback, BOOL recurse);
