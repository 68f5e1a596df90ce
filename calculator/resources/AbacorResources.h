// Resource ids of the calculator program: dialogs, icon, key-click sound and the main dialog's strings.
#pragma once

#define IDD_MAIN 102
#define IDD_CHILD 136
#define IDI_ABACOR 157

#define IDS_CONFIG_READ_ERROR 2
#define IDS_TITLE_UNIT 328
#define IDS_TITLE_TIP 331
#define IDS_TITLE_CURRENCY 337
#define IDS_TITLE_CUSTOM1 338
#define IDS_TITLE_CUSTOM2 339
#define IDS_TITLE_CUSTOM3 340
#define IDS_MENU_OPTIONS 341
#define IDS_MENU_HELP 342
#define IDS_MENU_EXIT 343
