// Resource ids of the tree pane's node menus and their commands.
#pragma once

// Node menus: file node, folder node, root folder of a storage volume.
#define IDM_TREE_FILE 146
#define IDM_TREE_FOLDER 319
#define IDM_TREE_VOLUME 479

// Commands on a file node (the archive node's menu shares them).
#define ID_TREE_FILE_CUT 32820
#define ID_TREE_FILE_COPY 32821
#define ID_TREE_FILE_RENAME 32822
#define ID_TREE_FILE_DELETE 32823
#define ID_TREE_FILE_RECYCLE 32824
#define ID_TREE_FILE_PASTE 32825
#define ID_TREE_FILE_PASTE_SHORTCUT 32826
#define ID_TREE_FILE_PROPERTIES 32827
#define ID_TREE_FILE_ENCRYPT 32828
#define ID_TREE_FILE_DECRYPT 32829
#define ID_TREE_FILE_SHRED 32995

// Commands on a folder node.
#define ID_TREE_FOLDER_CUT 32830
#define ID_TREE_FOLDER_COPY 32831
#define ID_TREE_FOLDER_RENAME 32832
#define ID_TREE_FOLDER_DELETE 32833
#define ID_TREE_FOLDER_RECYCLE 32834
#define ID_TREE_FOLDER_PASTE 32835
#define ID_TREE_FOLDER_PASTE_SHORTCUT 32836
#define ID_TREE_FOLDER_PROPERTIES 32837
#define ID_TREE_FOLDER_SHRED 32998
#define ID_TREE_FOLDER_REFRESH 32972
// Commands on the root of a storage volume.
#define ID_TREE_VOLUME_COPY 32985
#define ID_TREE_VOLUME_PROPERTIES 32977

// Entries without behaviour in the tree (always greyed).
#define ID_TREE_NO_ACTION 65535
