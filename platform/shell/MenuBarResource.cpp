// Reading the menu-bar resource words.
#include "platform/shell/MenuBarResource.h"

#include "platform/shell/AygShell.h"

// Fills a local record from the flat word list and copies it to out as the last step, so out keeps
// its old contents when a check fails. Words beyond the counted buttons are ignored: a count of 2
// needs 2 + 2 * 5 = 12 words, and a list of 15 passes too.
bool ParseMenuBarResource(const std::vector<WORD>& words, MenuBarResource& out)
{
    constexpr size_t kButtonWords = 5;
    if (words.size() < 2) return false;
    const size_t count = words[1];
    if (words.size() < 2 + count * kButtonWords) return false;
    MenuBarResource parsed;
    parsed.menuId = words[0];
    for (size_t i = 0; i < count; ++i) {
        const WORD* w = &words[2 + i * kButtonWords];
        MenuBarButton button = {w[0], w[1], w[2], w[3], w[4]};
        if (button.style != kMenuBarPlainButton && button.style != kMenuBarDropDown) return false;
        if (button.style == kMenuBarDropDown && button.submenu == MENUBAR_NOMENU) return false;
        parsed.buttons.push_back(button);
    }
    out = parsed;
    return true;
}
