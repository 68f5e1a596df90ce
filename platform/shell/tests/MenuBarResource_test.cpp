// Menu-bar resource words: well-formed bars and the malformed ones refused, as a table.
#include "platform/shell/AygShell.h"
#include "platform/shell/MenuBarResource.h"

#include <gtest/gtest.h>

// Feeds word lists to ParseMenuBarResource, checks the answer and the number of buttons for each,
// then reads single fields back from the first list.
TEST(MenuBarResource, ReadsButtonsAndRefusesMalformedWords)
{
    constexpr WORD N = I_MENUBAR_NOIMAGE, M = MENUBAR_NOMENU;
    struct Case {
        const char* what;
        // Two header words, menu id and button count, then five for each button: image, command,
        // style, text id and submenu. In the first row N, 105, 1, 102, 1 is the second button. The
        // fifth row promises two buttons but has words for one.
        std::vector<WORD> words;
        bool ok;
        size_t buttons;
    } cases[] = {
        {"two drop-downs and a soft key", {128, 3, N, 32780, 1, 55071, 0, N, 105, 1, 102, 1, N, 40, 0, 41, M}, true, 3},
        {"empty bar", {128, 0}, true, 0},
        {"image button", {0, 1, 2, 32789, 0, 0, M}, true, 1},
        {"no header", {128}, false, 0},
        {"count beyond the words", {128, 2, N, 1, 0, 0, M}, false, 0},
        {"unknown style", {128, 1, N, 1, 7, 0, M}, false, 0},
        {"drop-down without submenu", {128, 1, N, 1, 1, 0, M}, false, 0},
    };
    for (const Case& c : cases) {
        MenuBarResource bar;
        EXPECT_EQ(c.ok, ParseMenuBarResource(c.words, bar)) << c.what;
        // A refused list must leave no buttons behind, not even those read before the fault.
        EXPECT_EQ(c.buttons, bar.buttons.size()) << c.what;
    }
    MenuBarResource bar;
    ASSERT_TRUE(ParseMenuBarResource(cases[0].words, bar));
    EXPECT_EQ(128, bar.menuId);
    EXPECT_EQ(105, bar.buttons[1].command);
    EXPECT_EQ(1, bar.buttons[1].submenu);
    EXPECT_EQ(kMenuBarPlainButton, bar.buttons[2].style);
    EXPECT_EQ(41, bar.buttons[2].textId);
}
