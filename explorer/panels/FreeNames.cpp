// Free names for copies, shortcuts and new folders.
#include "explorer/panels/FreeNames.h"

#include "explorer/core/PathHelpers.h"
#include "explorer/panels/FileWrappers.h"
#include "explorer/resources/PanelHelperIds.h"

namespace {

// TRUE when the folder holds a file or folder of the name (with the suffix appended).
BOOL NameTaken(const wchar_t* folder, const CString& name, const wchar_t* suffix)
{
    CString path(folder);
    AppendPathComponent(path, name + suffix);
    return FileExists(path);
}

// The first name is firstId formatted with the text; the later ones nextId with the counter 2, 3, ...
// (firstId's text needs no argument when text is null).
CString FirstFreeName(UINT firstId, UINT nextId, const wchar_t* text, const wchar_t* folder, const wchar_t* suffix)
{
    CString format, name;
    format.LoadString(firstId);
    if (text)
        name.Format(format, text);
    else
        name = format;
    if (!NameTaken(folder, name, suffix)) return name;
    format.LoadString(nextId);
    for (int counter = 2;; ++counter) {
        if (text)
            name.Format(format, counter, text);
        else
            name.Format(format, counter);
        if (!NameTaken(folder, name, suffix)) return name;
    }
}

} // namespace

CString MakeCopyName(const wchar_t* name, const wchar_t* folder)
{
    return FirstFreeName(IDS_COPY_OF, IDS_COPY_N_OF, name ? name : L"", folder, L"");
}

CString MakeShortcutName(const wchar_t* source, const wchar_t* folder)
{
    const wchar_t* slash = FindLastChar(source, L'\\');
    const wchar_t* fileName = slash ? slash + 1 : (source ? source : L"");
    return FirstFreeName(IDS_SHORTCUT_TO, IDS_SHORTCUT_N_TO, fileName, folder, L".lnk");
}

CString MakeNewFolderName(const wchar_t* folder)
{
    return FirstFreeName(IDS_NEW_FOLDER, IDS_NEW_FOLDER_N, nullptr, folder, L"");
}
