// Whether a folder is the recycle bin's own folder, which the panes leave out of folder listings.
#include "explorer/core/RecycleBinFolder.h"

#include "explorer/core/Settings.h"
#include "platform/wince/DevicePaths.h"

BOOL IsNotRecycleBinFolder(const wchar_t* path)
{
    return !CeSameDevicePath(GetProfileSettings().m_strRecycleBinPath, path);
}
