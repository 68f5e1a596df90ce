// The main dialog's Options command: runs the options sheet and rebuilds what it changed, once.
#include "MainDialog.h"

#include "OptionsDialog.h"
#include "ScreenState.h"
#include "Settings.h"
#include "SysUtil.h"

namespace {

constexpr int kCurrencyKind = 2;

}  // namespace

void MainDialog::RunOptions()
{
    ScreenState& screens = Screens();
    const int fromWorksheet = screens.worksheetOpen;
    {
        OptionsDialog options(this, !fromWorksheet && SelectedKind() == kCurrencyKind, fromWorksheet);
        options.Run();
    }
    Settings* settings = GetSettings();
    sys_->SetClearType(int(settings->clearType));
    if (screens.skinChanged || screens.groupsChanged) {
        // A new skin, layout, custom group or menu: the screen is built again in one go, without a slide.
        if (screens.groupsChanged) settings->selectedWindow = 0;
        FreeMenuEntries();
        DestroyScreenWindows();
        if (LoadSkin()) {
            if (screens.skinChanged) CreateFonts();
            BuildMenu();
            CreateScreenWindows();
            // Shown as it is: no slide from the picture of the screen before the options.
            screens.transitionPending = 0;
        }
        screens.skinChanged = 0;
        screens.groupsChanged = 0;
    }
    Redraw();
}
