// The property sheets are built by the dialogs above the panes; the program installs the function that
// shows them, and the panes reach it here. Without one the panes' Properties entries are greyed.
#pragma once
#include <windows.h>

class CWnd;

// Shows the sheet of a file or folder; the result is the sheet's (TRUE when confirmed and applied).
using PropertiesHandler = BOOL (*)(const wchar_t* path, BOOL folder, CWnd* parent);

// Null removes the handler.
void SetPropertiesHandler(PropertiesHandler handler);
BOOL CanShowItemProperties();
// FALSE when no handler is installed.
BOOL ShowItemProperties(const wchar_t* path, BOOL folder, CWnd* parent);
