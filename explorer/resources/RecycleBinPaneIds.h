// Resource ids of the list pane's recycle-bin view: its row menu, its commands and its questions.
#pragma once

#define IDM_LIST_RECYCLED 510

#define ID_RECYCLED_PROPERTIES 33007
#define ID_RECYCLED_DELETE 33008
#define ID_RECYCLED_RESTORE 33009

#define IDS_RB_DELETE_FOLDER_QUESTION 103
#define IDS_RB_DELETE_ITEMS_QUESTION 61216
#define IDS_RB_CONFIRM_DELETE 61218
#define IDS_RB_DELETE_FILE_QUESTION 61221
