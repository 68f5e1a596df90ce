// Opening programs, documents and shortcuts as the device's shell does.
#pragma once
#include <windows.h>
#include <shellapi.h>

// Opens lpFile with the verb (NULL: "open") and lpParameters:
// - a program (".exe" or no extension; bare names from "\Windows") starts with the parameters;
// - a shortcut ".lnk" opens its target "N#target" (quoted or not, with its own arguments first);
// - a name beginning with ":" starts the program registered as HKEY_CLASSES_ROOT\<name>\Shell\Open\Command;
// - a document or folder starts the command of its type (HKEY_CLASSES_ROOT\.ext, then the class's
//   Shell\<verb>\Command, class "Folder" for folders) with "%1" replaced by its device path.
// SEE_MASK_NOCLOSEPROCESS returns the process in hProcess. On failure hInstApp holds SE_ERR_FNF
// (ERROR_FILE_NOT_FOUND: missing file, program or shortcut target), SE_ERR_NOASSOC (ERROR_NO_ASSOCIATION)
// or ERROR_BAD_FORMAT (also the last error) for a shortcut whose text is not "N#target" or that leads
// through more than 8 shortcuts; ERROR_INVALID_PARAMETER for no record or a wrong cbSize.
BOOL CeShellExecuteEx(SHELLEXECUTEINFOW* info);
