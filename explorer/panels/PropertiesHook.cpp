// The installed properties handler.
#include "explorer/panels/PropertiesHook.h"

namespace {

PropertiesHandler g_handler = nullptr;

} // namespace

void SetPropertiesHandler(PropertiesHandler handler)
{
    g_handler = handler;
}

BOOL CanShowItemProperties()
{
    return g_handler != nullptr;
}

BOOL ShowItemProperties(const wchar_t* path, BOOL folder, CWnd* parent)
{
    // The null test keeps the call from going through an empty pointer before a handler is
    // installed or after one is removed.
    return g_handler ? g_handler(path, folder, parent) : FALSE;
}
