// Free names for copies, shortcuts and new folders: the first name of the series that nothing in the folder
// uses yet. Each returns the name alone, without the folder.
#pragma once
#include "platform/classlib/CString.h"

// "Copy of <name>", then "Copy (2) of <name>", "Copy (3) of <name>" ...
CString MakeCopyName(const wchar_t* name, const wchar_t* folder);
// "Shortcut to <file name of source>", then "Shortcut (2) to ..." ...; the caller appends ".lnk", and a
// name counts as taken when the folder holds it with ".lnk".
CString MakeShortcutName(const wchar_t* source, const wchar_t* folder);
// "New Folder", then "New Folder (2)", "New Folder (3)" ...
CString MakeNewFolderName(const wchar_t* folder);
