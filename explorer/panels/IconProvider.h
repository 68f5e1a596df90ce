// The two image lists every pane shares (small and large, the same images at the same indices): 37 built-in
// icons first, then file-type icons appended as they are first needed; and the file-type texts of the Type
// columns. Every lookup runs under one program-wide lock: the user-interface thread and the list workers
// share the lists and caches.
#pragma once
#include "platform/classlib/CImageList.h"
#include "platform/classlib/CString.h"

// Fixed indices of the built-in icons (0 to 15 are also the FolderIconKind values).
enum BuiltInIcon : int {
    eIconRoot = 0,
    eIconRootOpen = 1,
    eIconFolder = 2,
    eIconFolderOpen = 3,
    eIconParent = 13,
    eIconZip = 16,           // also a shortcut whose target cannot be read
    eIconZipOpen = 17,
    eIconDefault = 18,       // a file whose type is not looked up
    eIconFailed = 19,        // a type without class or icon, or lists out of step
    eIconRegRoot = 23,
    eIconRegKey = 24,
    eIconRegKeyOpen = 25,
    eIconRegValue = 26,      // 26 + the value kind (0 to 7) of the registry rows
    eIconRecycleBin = 36,
    eBuiltInIconCount = 37,
};

class CIconProvider {
public:
    virtual ~CIconProvider() = default;
    virtual CImageList* GetSmallImageList() = 0;
    virtual CImageList* GetLargeImageList() = 0;
    // The icon of a folder; flags bit 2 asks for its special-folder kind.
    virtual int GetFolderIcon(const wchar_t* path, BOOL open, DWORD flags) = 0;
    virtual int GetFileIcon(const wchar_t* path) = 0;
};

enum : DWORD { eFolderIconSpecial = 2 };

// The panes' provider: the shared lists, GetSpecialFolderKind and GetFileIconIndex.
class CPanelIconProvider : public CIconProvider {
public:
    CImageList* GetSmallImageList() override;
    CImageList* GetLargeImageList() override;
    int GetFolderIcon(const wchar_t* path, BOOL open, DWORD flags) override;
    int GetFileIcon(const wchar_t* path) override;
};

// Creates the provider, both lists (16 and 32 pixels, doubled on high-resolution screens) with the built-in
// icons, and the caches; TRUE. Again after DestroyIconProvider, a fresh set.
BOOL CreateIconProvider();
// Deletes the provider, both lists and the caches.
void DestroyIconProvider();
// The provider and its list handles; null before CreateIconProvider.
CIconProvider* GetIconProvider();
HIMAGELIST GetPanelSmallImageList();
HIMAGELIST GetPanelLargeImageList();
// The list whose images are `pixels` wide (a dialog drawn at twice the screen's dpi draws the large one), or
// null when neither is.
HIMAGELIST GetPanelImageListOfSize(int pixels);

// The image index of a file: 18 without extension; a shortcut's target's icon (16 when it cannot be read
// or leads on for more than 8 shortcuts); a cached type's index; else looked up in the registry and the shell
// and appended to both lists. Types whose icon is the file itself ("%1") and programs are cached by path,
// so each file adds its icon once.
int GetFileIconIndex(const wchar_t* path);
// An entry inside an archive: 18 for ".exe" and ".ico" entries and names without extension, else as a file.
int GetZipEntryIconIndex(const wchar_t* name);
// The cached index of the name's extension, or 18; never appends.
int LookupCachedIconIndex(const wchar_t* name);
// The type's DefaultIcon ("file,number" or "%1") extracted and appended; 19 when the type has no class or
// icon location; the shell's icon of the file when nothing can be extracted.
int GetRegistryIconIndex(const wchar_t* path, const wchar_t* extension);
// The shell's small and large system icons of the file appended; 19 when the shell has none for it or the
// lists went out of step.
int AddSystemIcon(const wchar_t* path, const wchar_t* extension);
// The Type column's text: "File" without extension, the type name of HKEY_CLASSES_ROOT (cached), else
// ".xyz File".
void GetFileTypeName(const wchar_t* name, CString& out);
// Number of images in the small list (tests).
int GetPanelImageCount();
