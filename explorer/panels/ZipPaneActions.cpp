// The panes' ZIP commands over the archive cache and CZipGUI, with the frame's folder picker.
#include "explorer/panels/ZipPaneActions.h"

#include "explorer/panels/PanelPaths.h"
#include "explorer/storage/ZipArchiveCache.h"
#include "explorer/storage/ZipGUI.h"

namespace {

// Routes pane commands to the objects that do the work: lookups go to the archive cache, extract,
// test and add commands to CZipGUI, fetched anew on each call. The "To" variants first ask the
// picker held here for a target, then hand over to the plain extract commands. A missing CZipGUI
// makes a command end silently.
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
    // The result is kept so that Close runs whether or not the open succeeded; the checks after it
    // use the tree, not the reader. The archive still belongs to the cache, so callers must not
    // delete it.
    const BOOL opened = archive->OpenSettled();
    archive->Close();
    return opened && !archive->IsEmpty() && archive->GetRoot() ? archive : nullptr;
}

CZipFile* OpenArchiveForCommand(const wchar_t* path)
{
    if (CZipFile* archive = OpenBrowsableArchive(path)) return archive;
    CZipFile::ReportNotOpened(path);
    return nullptr;
}

CString GetArchiveFolder(const CZipFile* archive)
{
    CString folder;
    // A null archive leaves the folder empty, which differs from "\" for the root.
    if (archive) GetFolderOfPath(archive->GetPath(), folder);
    return folder;
}

void PaneExtractArchive(const wchar_t* archivePath, const wchar_t* target)
{
    CZipGUI* gui = GetZipGUI();
    if (gui && archivePath) gui->ExtractArchive(archivePath, target);
}

void PaneTestArchive(const wchar_t* archivePath)
{
    CZipGUI* gui = GetZipGUI();
    if (gui && archivePath) gui->TestArchive(archivePath);
}

void PaneExtractItem(const wchar_t* archivePath, const wchar_t* entryPath, const wchar_t* target)
{
    CZipGUI* gui = GetZipGUI();
    if (gui && archivePath && entryPath) gui->ExtractItem(archivePath, entryPath, target);
}

void PaneExtractArchiveTo(HWND parent, const wchar_t* archivePath, const wchar_t* initial)
{
    CString chosen;
    // The order matters: the picker shows only when there is an archive to extract, and an OK with
    // an empty folder counts as no choice.
    if (archivePath && g_picker && g_picker(parent, initial, chosen) && !chosen.IsEmpty())
        PaneExtractArchive(archivePath, chosen);
}

void PaneExtractItemTo(HWND parent, const wchar_t* archivePath, const wchar_t* entryPath)
{
    CString folder, chosen;
    if (archivePath) GetFolderOfPath(archivePath, folder);
    // Both paths are checked before the picker opens, so the user is never asked for a target that
    // cannot be used.
    if (archivePath && entryPath && g_picker && g_picker(parent, folder, chosen) && !chosen.IsEmpty())
        PaneExtractItem(archivePath, entryPath, chosen);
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
