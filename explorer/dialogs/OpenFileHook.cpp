// The open-file hook.
#include "explorer/dialogs/OpenFileHook.h"

#include "explorer/core/PathHelpers.h"
#include "explorer/dialogs/CryptCommands.h"

namespace {

COpenFileHook* g_hook = nullptr;

} // namespace

COpenFileHook::COpenFileHook()
{
    g_hook = this;
}

COpenFileHook::~COpenFileHook()
{
    // A hook that a newer one has replaced must not unpublish it.
    if (g_hook == this) g_hook = nullptr;
}

BOOL COpenFileHook::OpenFile(const wchar_t* path)
{
    CString extension;
    GetExtension(path, extension);
    if (extension.CompareNoCase(L".enc") != 0) return FALSE;
    CCryptCommands::Decrypt(path);
    return TRUE;
}

COpenFileHook* GetOpenFileHook()
{
    return g_hook;
}
