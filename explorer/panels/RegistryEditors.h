// The registry editors the list pane runs (the dialogs live above the panes and install themselves here).
#pragma once
#include "platform/classlib/CArray.h"

#include <windows.h>

class CRegistryEditors {
public:
    virtual ~CRegistryEditors() = default;

    // Each runs its editor over the members; TRUE after OK. newValue: the editor proposes a name and lets it be
    // edited; otherwise the name is shown as given and stays.
    virtual BOOL EditDword(CString& name, DWORD& value, BOOL newValue) = 0;
    virtual BOOL EditString(CString& name, CString& text, BOOL newValue) = 0;
    virtual BOOL EditMultiString(CString& name, CStringArray& lines, BOOL newValue) = 0;
    // Asks for a name and creates the key below root\path; TRUE when it was created, or found gone (the lists
    // are to be read again).
    virtual BOOL NewKey(HKEY root, const CString& path) = 0;
};

// The program's editors, or null (their commands are greyed then).
CRegistryEditors* GetRegistryEditors();
void SetRegistryEditors(CRegistryEditors* editors);
