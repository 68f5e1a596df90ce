// Resource kinds windres has no statement for, written in .rc files as custom resource types:
//
//   298 RT_TOOLBAR_ID  BEGIN 1, 16, 16, 4, 32776, 32777, 32778, 32779 END   // version, width, height, count, ids
//   128 RT_MENUBAR_ID  BEGIN 128, 4, ... END                                  // the shell's menu-bar description
//   426 RT_DLGINIT_ID  BEGIN ... END                                          // dialog initialisation data
//
// Integers in such blocks are 16-bit words, little-endian (a trailing L makes a 32-bit one); strings are bytes.
//
// Dialog-init data, read by CDialog::ExecuteDlgInit, is a run of records ended by a 0 word or the end:
//
// | offset | size | field |
// |---|---|---|
// | 0 | 2 | control id |
// | 2 | 2 | message: 0x0401 or LB_ADDSTRING adds to a list box, 0x0403 or CB_ADDSTRING to a combo box |
// | 4 | 4 | length of the text in bytes |
// | 8 | length | the text in the program's code page, zero-terminated or not |
//
//   1072, 0x0403, 6L, "Small\0",                 // records are separated by commas; 0 ends them
#pragma once

#define RT_DLGINIT_ID 240
#define RT_TOOLBAR_ID 241
#define RT_MENUBAR_ID 242

#ifndef RC_INVOKED
#include <windows.h>

#include <vector>

// A toolbar resource: button image size and the command ids (0 for a separator).
struct ToolbarResource {
    WORD width = 0;
    WORD height = 0;
    std::vector<WORD> commandIds;
};

// Reads the toolbar resource of the id from the module; FALSE when it is missing or malformed.
BOOL LoadToolbarResource(HINSTANCE module, UINT id, ToolbarResource& toolbar);

// The raw words of a custom resource (menu bar); empty when missing.
std::vector<WORD> LoadResourceWords(HINSTANCE module, UINT id, UINT type);
// The raw bytes of a custom resource (dialog-init data); empty when missing.
std::vector<BYTE> LoadResourceBytes(HINSTANCE module, UINT id, UINT type);

#endif // RC_INVOKED
