// The program's registry editors.
#include "explorer/panels/RegistryEditors.h"

namespace {
CRegistryEditors* g_pRegistryEditors = nullptr;
}

CRegistryEditors* GetRegistryEditors()
{
    return g_pRegistryEditors;
}

void SetRegistryEditors(CRegistryEditors* editors)
{
    // Replaces the editors installed before; null uninstalls them. The previous object is not
    // deleted here.
    g_pRegistryEditors = editors;
}
