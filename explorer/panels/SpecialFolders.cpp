// The built-in folder icon of a path.
#include "explorer/panels/SpecialFolders.h"

#include "explorer/core/PathHelpers.h"
#include "explorer/core/Settings.h"
#include "explorer/storage/FSUtil.h"
#include "platform/device/DevicePaths.h"

namespace {

// Maps a folder path to a built-in icon kind through a fixed series of tests: the profile switch,
// the device root, the device's special folders, the documents folders of the device and of each
// volume, and last the volume type. The first match decides, so the order of the tests matters.
// The device paths are fetched by the first lookup that gets past the root test and stay in one
// shared record for later lookups.
struct SpecialFolderPaths {
    BOOL fetched = FALSE;
    CString myDocuments, myMusic, programFiles, appData, windows;
};

SpecialFolderPaths& Paths()
{
    static SpecialFolderPaths paths;
    return paths;
}

CString SpecialFolderPath(int csidl)
{
    // The call's result is not checked. Because the buffer starts empty, a lookup that writes
    // nothing gives an empty path, which the device comparison skips.
    wchar_t buffer[MAX_PATH] = L"";
    CeGetSpecialFolderPath(nullptr, buffer, csidl, FALSE);
    return buffer;
}

void FetchPaths()
{
    SpecialFolderPaths& p = Paths();
    if (p.fetched) return;
    p.myDocuments = SpecialFolderPath(CE_CSIDL_PERSONAL);
    p.myMusic = SpecialFolderPath(CE_CSIDL_MYMUSIC);
    p.programFiles = SpecialFolderPath(CE_CSIDL_PROGRAM_FILES);
    p.appData = SpecialFolderPath(CE_CSIDL_APPDATA);
    CString core = CeGetCoreLibraryPath().c_str();
    // The Windows folder is whatever holds the core library: for \Windows\coredll.dll the last
    // backslash is at index 8, and Left(8) gives \Windows.
    int last = core.ReverseFind(L'\\');
    p.windows = last >= 0 ? core.Left(last) : CString();
    p.fetched = TRUE;
}

// The kinds of the folders inside a documents folder, on the device or on a card.
struct DocumentsChild {
    const wchar_t* name;  // "" for the documents folder itself
    FolderIconKind kind;
    BOOL cardOnly;        // the device's own My Music is the CSIDL 13 path, compared before
};

const DocumentsChild kDocumentsChildren[] = {
    {L"", eFolderIconMyDocuments, FALSE},
    {L"My Pictures", eFolderIconMyPictures, FALSE},
    {L"My Videos", eFolderIconMyVideos, FALSE},
    {L"Templates", eFolderIconTemplates, FALSE},
    {L"My Music", eFolderIconMyMusic, TRUE},
};

FolderIconKind PlainKind(BOOL open)
{
    return open ? eFolderIconPlainOpen : eFolderIconPlain;
}

} // namespace

void ForgetSpecialFolderPaths()
{
    // The fresh record has fetched at FALSE, so the next FetchPaths reads the paths again.
    Paths() = SpecialFolderPaths();
}

FolderIconKind GetSpecialFolderKind(CString path, BOOL open)
{
    if (!GetProfileSettings().m_bPersonalizeFolderIcons) return PlainKind(open);
    RemoveTrailingBackslash(path);
    if (path.IsEmpty()) return PlainKind(open);
    if (path == L"\\") return open ? eFolderIconRootOpen : eFolderIconRoot;
    FetchPaths();
    const SpecialFolderPaths& p = Paths();
    const struct {
        const CString& folder;
        FolderIconKind kind;
    } device[] = {{p.programFiles, eFolderIconProgramFiles},
                  {p.windows, eFolderIconWindows},
                  {p.myMusic, eFolderIconMyMusic},
                  {p.appData, eFolderIconAppData}};
    for (const auto& d : device)
        if (!d.folder.IsEmpty() && CeSameDevicePath(path, d.folder)) return d.kind;

    int volumes = CFSUtil::GetVolumeCount();
    // Index 0 is the device itself and index i is volume i - 1, which is why the bound is
    // inclusive. With \My Documents on the device and a volume folder Storage Card, the base
    // becomes \Storage Card\My Documents.
    for (int i = 0; i <= volumes; ++i) {
        CString base = p.myDocuments;
        if (i > 0) {
            const FATINFO* volume = CFSUtil::GetVolumeFI(i - 1);
            if (!volume) continue;
            base.Format(L"\\%s%s", (const wchar_t*)volume->strFolderName, (const wchar_t*)p.myDocuments);
        }
        for (const DocumentsChild& child : kDocumentsChildren) {
            if (child.cardOnly && i == 0) continue;
            CString candidate = base;
            if (*child.name) AppendPathComponent(candidate, child.name);
            if (CeSameDevicePath(path, candidate)) return child.kind;
        }
    }

    switch (CFSUtil::GetVolumeType(path)) {
    case eVolumeRawUnknownFAT:
    case eVolumeFAT12:
    case eVolumeFAT16:
    case eVolumeFAT32:
    case eVolumeUnknown:
        return eFolderIconStorageCard;
    case eVolumeFileStore:
        return eFolderIconFileStore;
    case eVolumeNetwork:
        return eFolderIconNetwork;
    default:
        return PlainKind(open);
    }
}
