// Resource ids of the desktop setup program: bitmaps, the wizard template, its controls and the strings.
#pragma once

#define IDI_SETUP 101
#define IDB_HEADER 102
#define IDB_FERROVANE 103  // the product pictures, in the order of the products
#define IDB_ABACOR 104
#define IDB_CARDWRIGHT 105

#define IDD_WIZARD 202
#define IDC_BACK 400
#define IDC_PRODUCT_FIRST 1002  // 1002 to 1004, the product check boxes
#define IDC_NEXT 1007
#define IDC_CHOICE_TEXT 1008
#define IDC_MAIN_TEXT 1009
#define IDC_DESCRIPTION 1010

#define IDS_TITLE 1
#define IDS_INI_DAYSTRIP 2
#define IDS_INSTALL_FAILED 3
#define IDS_WELCOME 9
#define IDS_DESCRIPTION_FIRST 10  // 10 to 12
#define IDS_CHOICE 13
#define IDS_FINISH 14
#define IDS_COMPLETE 15
#define IDS_NAME_FIRST 16  // 16 to 18
#define IDS_INI_FERROVANE 19
#define IDS_INI_ABACOR 20
#define IDS_INI_CARDWRIGHT 21
#define IDS_UNINSTALL_PREVIOUS 23
// Reports of failures the program does not pass over in silence; %1, %2 are filled in.
#define IDS_ENTRY_NOT_WRITTEN 30
#define IDS_UNINSTALLER_NOT_COPIED 31
#define IDS_UNINSTALLER_NOT_STARTED 32
#define IDS_INI_MISSING 33
