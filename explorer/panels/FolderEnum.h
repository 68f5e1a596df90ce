// Walking a folder for a sink: through the raw FAT reader on FAT cards when the profile asks for it, else
// through the device's folder search; and the open command of a file type.
#pragma once
#include "platform/classlib/CString.h"

class CFSEnumSink;

// Walks the folder with the mask. With UseFATFS on and the folder on a FAT12/16/32 card whose raw device
// opens, the sink gets EnumItemFATFS calls with folders relative to the card (after SetBaseFolder of the
// card root); otherwise EnumItemFS calls. A sink returning FALSE stops the walk; no sink, no walk.
void EnumerateFolder(const wchar_t* folder, const wchar_t* mask, CFSEnumSink* sink, BOOL recursive);
// The "Shell\Open\Command" of the path's file type under HKEY_CLASSES_ROOT; "N/A" when the path has no
// extension or the type no class; "" when the class has no command.
void GetOpenCommand(const wchar_t* path, CString& out);
