// Resource ids of the panes' ZIP views: the ZIP listing's column texts, the archive and entry popup menus of
// the list and the tree, and their commands.
#pragma once

#define IDS_ZIP_TYPE_FOLDER 129
#define IDS_ZIP_COL_COMPRESSED 130
#define IDS_ZIP_COL_SIZE 131

// List pane: archive row, folder entry row, file entry row.
#define IDM_LIST_ZIP 517
#define IDM_LIST_ZIP_FOLDER 518
#define IDM_LIST_ZIP_FILE 519
#define ID_LIST_ZIP_EXTRACT_HERE 33046
#define ID_LIST_ZIP_EXTRACT_TO 33024
#define ID_LIST_ZIP_CHECK 33028
#define ID_LIST_ZIP_FOLDER_EXTRACT_HERE 33055
#define ID_LIST_ZIP_FILE_EXTRACT_HERE 33054
#define ID_LIST_ZIP_FOLDER_EXTRACT_TO 33034
#define ID_LIST_ZIP_FILE_EXTRACT_TO 33041

// Tree pane: archive node, folder in an archive, file in an archive.
#define IDM_TREE_ZIP 345
#define IDM_TREE_ZIP_FOLDER 515
#define IDM_TREE_ZIP_FILE 516
#define ID_TREE_ZIP_EXTRACT_HERE 33020
#define ID_TREE_ZIP_CHECK 32846
#define ID_TREE_ZIP_EXTRACT_TO 32845
#define ID_TREE_ZIP_FOLDER_EXTRACT 33053
#define ID_TREE_ZIP_FILE_EXTRACT 33052
#define ID_TREE_ZIP_FOLDER_EXTRACT_TO 33013
#define ID_TREE_ZIP_FILE_EXTRACT_TO 33019
#define ID_TREE_FILE_ADD_TO_ARCHIVE 33048
#define ID_TREE_FOLDER_ADD_TO_ARCHIVE 33049
// The file commands of the tree's file menu, which the archive menu shares.
#include "TreeMenuIds.h"
