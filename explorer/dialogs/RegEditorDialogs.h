// The registry editors the list pane runs, over the value editors and the new-key dialog.
#pragma once
#include "explorer/panels/RegistryEditors.h"

class CRegEditorDialogs : public CRegistryEditors {
public:
    BOOL EditDword(CString& name, DWORD& value, BOOL newValue) override;
    BOOL EditString(CString& name, CString& text, BOOL newValue) override;
    BOOL EditMultiString(CString& name, CStringArray& lines, BOOL newValue) override;
    BOOL NewKey(HKEY root, const CString& path) override;
};

// Makes the dialogs the program's registry editors.
void InstallRegistryEditorDialogs();
