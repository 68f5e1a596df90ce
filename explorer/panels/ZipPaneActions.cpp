// The panes' ZIP commands over the archive cache and CZipGUI, with the frame's folder picker.
#include "explorer/panels/ZipPaneActions.h"

#include "explorer/panels/PanelPaths.h"
#include "explorer/storage/ZipArchiveCache.h"
#include "explorer/storage/ZipGUI.h"

namespace {

ZipFolderPicker g_picker = nullptr;

} // namespace

void SetZipFolderPicker(ZipFolderPicker picker)
{
    g_picker = picker;
}

BOOL HasZipFolderPicker()
{
    return g_picker != nullptr;
}

CZipFile* OpenBrowsableArchive(const wchar_t* path)
{
    CZipArchiveCache* cache = GetZipArchiveCache();
    CZipFile* archive = cache ? cache->GetArchive(path) : nullptr;
    if (!archive) return nullptr;
    const BOOL opened = archive->Open();
    archive->Close();
    return opened && !archive->IsEmpty() && archive->GetRoot() ? archive : nullptr;
}

CString GetArchiveFolder(const CZipFile* archive)
{
    CString folder;
    if (archive) GetFolderOfPath(archive->GetPath(), folder);
    return folder;
}

CString GetArchiveFolderOfNode(const CZipNode* node)
{
    return GetArchiveFolder(node ? node->owner : nullptr);
}

void PaneExtractArchive(CZipFile* archive, const wchar_t* target)
{
    CZipGUI* gui = GetZipGUI();
    if (gui && archive) gui->ExtractArchive(archive, target);
}

void PaneTestArchive(CZipFile* archive)
{
    CZipGUI* gui = GetZipGUI();
    if (gui && archive) gui->TestArchive(archive);
}

void PaneExtractItem(CZipNode* node, const wchar_t* target)
{
    CZipGUI* gui = GetZipGUI();
    if (gui && node) gui->ExtractItem(node, target);
}

void PaneExtractArchiveTo(HWND parent, CZipFile* archive, const wchar_t* initial)
{
    CString chosen;
    if (archive && g_picker && g_picker(parent, initial, chosen) && !chosen.IsEmpty())
        PaneExtractArchive(archive, chosen);
}

void PaneExtractItemTo(HWND parent, CZipNode* node)
{
    CString chosen;
    if (node && g_picker && g_picker(parent, GetArchiveFolderOfNode(node), chosen) && !chosen.IsEmpty())
        PaneExtractItem(node, chosen);
}

void PaneAddFileToArchive(const wchar_t* path)
{
    if (CZipGUI* gui = GetZipGUI()) gui->AddFileToArchive(path);
}

void PaneAddFolderToArchive(const wchar_t* path)
{
    if (CZipGUI* gui = GetZipGUI()) gui->AddFolderToArchive(path);
}

void PaneAddSelectionToArchive(const CStringArray& names, const wchar_t* folder)
{
    if (CZipGUI* gui = GetZipGUI()) gui->AddSelectionToArchive(names, folder);
}
