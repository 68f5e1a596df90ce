// A location of a pane (folder, registry key, recycle bin) and the registry root-key numbering.
#pragma once
#include "platform/classlib/CString.h"

struct NAVRECORD {
    int kind = 0;   // ItemKind: 2 folder, 3 parent, 9 registry root, 10 root key, 11 key, 14 recycle bin
    int param = 0;  // the root key (as its 32-bit handle value) for kinds 10 and 11, else 0
    CString path;
};

// TRUE when kind, parameter and path (exactly, with case) are equal.
BOOL CompareNavRecord(const NAVRECORD& a, const NAVRECORD& b);

// 1 HKEY_CLASSES_ROOT, 2 HKEY_LOCAL_MACHINE, 3 HKEY_CURRENT_USER, 4 HKEY_USERS, 0 any other.
int RootKeyToIndex(HKEY root);
HKEY IndexToRootKey(int index);
