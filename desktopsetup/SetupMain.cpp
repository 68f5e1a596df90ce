// setup: registers the uninstall entry and runs the installation wizard; "-u" runs the uninstaller instead.
#include "General.h"
#include "Message.h"
#include "ProgramFolder.h"
#include "Uninstall.h"
#include "resources/SetupIds.h"

#include <cwchar>

namespace {

void Uninstall()
{
    UninstallResult result = CUninstall().RunUninstaller(HKEY_LOCAL_MACHINE, TempFolder());
    if (result.kind == UninstallResult::CopyFailed) {
        g_message.ShowFormattedMessage(nullptr, IDS_UNINSTALLER_NOT_COPIED, MB_ICONERROR,
                                       {result.source, TempFolder(), SystemErrorText(result.error)});
    } else if (result.kind == UninstallResult::StartFailed) {
        g_message.ShowFormattedMessage(nullptr, IDS_UNINSTALLER_NOT_STARTED, MB_ICONERROR,
                                       {result.target, SystemErrorText(result.error)});
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int)
{
    lstrcpynW(g_programTitle, LoadSetupString(instance, IDS_TITLE, 128).c_str(), 128);
    if (std::wcscmp(arguments, L"-u") == 0) {
        Uninstall();
        return 0;
    }
    // Written on every start, also when the user then cancels; a refused write is reported, not fatal.
    LONG status = CUninstall().RegisterUninstallEntry(HKEY_LOCAL_MACHINE, ProgramPath());
    if (status != ERROR_SUCCESS)
        g_message.ShowFormattedMessage(nullptr, IDS_ENTRY_NOT_WRITTEN, MB_ICONWARNING, {SystemErrorText(status)});
    CGeneral general(instance, ProgramFolder(), ReadAppManagerPath(HKEY_LOCAL_MACHINE));
    general.RunWizard();
    return 0;
}
