// Whether a folder is the recycle bin's own folder, which the panes leave out of folder listings.
#include "explorer/core/RecycleBinFolder.h"

#include "explorer/core/Settings.h"

BOOL IsNotRecycleBinFolder(const wchar_t* path)
{
    return GetProfileSettings().m_strRecycleBinPath.CompareNoCase(path) != 0;
}
