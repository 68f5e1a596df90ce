// The Start-menu shortcut to the explorer: looking for one and creating it.
#include "explorer/core/Cfg.h"

#include "explorer/core/AppLog.h"
#include "explorer/core/ExecutablePath.h"
#include "explorer/core/SysInfo.h"
#include "platform/shell/Shortcut.h"
#include "platform/wince/DeviceFind.h"
#include "platform/device/DevicePaths.h"

namespace {

// Folder kinds as CSysInfo::GetSpecialFolder takes them. HasStartShortcut looks in both,
// CreateStartShortcut writes only to the Programs one.
constexpr int kStartMenu = 4;
constexpr int kStartMenuPrograms = 5;

// The program path of a shortcut target: quoted text, else up to the first blank, '?', ',', CR or LF.
CString TargetProgramPath(const CString& target)
{
    // Quotes win over the stop characters, so a quoted path may contain blanks: "\My Apps\x.exe"
    // -a gives \My Apps\x.exe. With a single quote, all the text after it is taken.
    int firstQuote = target.Find(L'"');
    if (firstQuote >= 0) {
        int lastQuote = target.ReverseFind(L'"');
        return lastQuote > firstQuote ? target.Mid(firstQuote + 1, lastQuote - firstQuote - 1)
                                      : target.Mid(firstQuote + 1);
    }
    for (wchar_t stop : {L' ', L'?', L',', L'\r', L'\n'}) {
        int at = target.Find(stop);
        if (at >= 0) return target.Left(at);
    }
    return target;
}

BOOL FolderHasShortcutTo(const CString& folder, const CString& exe)
{
    WIN32_FIND_DATAW entry;
    HANDLE search = CeFindFirstFile(folder + L"\\*.lnk", &entry);
    if (search == INVALID_HANDLE_VALUE) return FALSE;
    BOOL found = FALSE;
    // The first search call has already filled entry, so the body runs before CeFindNextFile. A
    // match ends the loop without another step, and both ways out reach CeFindClose.
    do {
        wchar_t target[MAX_PATH];
        // target is uninitialized until the call succeeds, so the comparison must stay behind it.
        if (CeSHGetShortcutTarget(folder + L"\\" + entry.cFileName, target, MAX_PATH) &&
            CeSameDevicePath(TargetProgramPath(target), exe))
            found = TRUE;
    } while (!found && CeFindNextFile(search, &entry));
    CeFindClose(search);
    return found;
}

} // namespace

BOOL CCfg::HasStartShortcut()
{
    CMethodTrace trace(L"CCfg::HasStartShortcut");
    CString exe = GetExecutablePath();
    for (int kind : {kStartMenuPrograms, kStartMenu}) {
        CString folder;
        CSysInfo::GetSpecialFolder(folder, kind);
        // An empty folder would turn the pattern into "\*.lnk" and search the root instead.
        if (!folder.IsEmpty() && FolderHasShortcutTo(folder, exe)) return TRUE;
    }
    return FALSE;
}

BOOL CCfg::CreateStartShortcut()
{
    CMethodTrace trace(L"CCfg::CreateStartShortcut");
    CString folder;
    CSysInfo::GetSpecialFolder(folder, kStartMenuPrograms);
    CString shortcut;
    shortcut.Format(L"%s\\Ferrovane.lnk", (const wchar_t*)folder);
    if (GetFileAttributesW(shortcut) != INVALID_FILE_ATTRIBUTES) {
        // DeleteFileW refuses a read-only file, so the attributes are cleared before the old
        // shortcut is removed.
        SetFileAttributesW(shortcut, FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(shortcut);
    }
    // The quotes let TargetProgramPath recover the whole path when it contains blanks, so
    // HasStartShortcut can match this shortcut later.
    return CeSHCreateShortcut(shortcut, L"\"" + GetExecutablePath() + L"\"");
}
