// The detail record of a registry list row, and the registry-mode helpers the list and tree share.
#pragma once
#include "platform/classlib/CString.h"

#include <windows.h>

struct REGITEMINFO {
    CString dataText;     // the Data column
    int icon = 24;        // image in the panes' image lists
    int valueKind = 0;    // RegValueTypeCode
    HKEY root = nullptr;  // root-key rows: that root key
    BOOL unnamed = FALSE; // the row of the key's unnamed (default) value
};

// Detail of a tree registry node: the root key (0 for the registry node) and the key path ("\name\..." for
// a key, empty for a root key and the registry node).
struct TREEKEYINFO {
    HKEY root = nullptr;
    CString path;
};

// The four root keys in the order the list and the tree show them, with their names.
struct REGROOTNAME {
    HKEY root;
    const wchar_t* name;
};
extern const REGROOTNAME kRegListRoots[4];
extern const REGROOTNAME kRegTreeRoots[4];
const wchar_t* GetRootKeyName(HKEY root);

// A root key kept in a 32-bit field (NAVRECORD::param) back as a handle: sign-extended, as the predefined
// handles are on a 64-bit build (HKEY_LOCAL_MACHINE is 0xFFFFFFFF80000002 there).
inline HKEY RootKeyFromParam(int param)
{
    return reinterpret_cast<HKEY>(static_cast<LONG_PTR>(param));
}
inline int RootKeyToParam(HKEY root)
{
    return static_cast<int>(reinterpret_cast<LONG_PTR>(root));
}

// Appends "\" and the name, or only the name when the path already ends in a backslash; an empty path becomes
// "\" followed by the name.
void AppendKeyComponent(CString& path, const wchar_t* name);

// The key path itself when the key can be opened, else its nearest parent that can ("" for the root key
// itself), so a key another program deleted gives way to what is left of it.
CString NearestExistingKey(HKEY root, const wchar_t* path);
