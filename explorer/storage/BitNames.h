// Flag words as texts: the names of the set bits joined by ", ".
#pragma once
#include "platform/classlib/CString.h"

struct CBitName {
    DWORD bit;
    const wchar_t* name;
};

// Names of the bits set in value, in table order; empty when none is set.
CString JoinBitNames(DWORD value, const CBitName* names, size_t count);
