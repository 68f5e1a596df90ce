// The packed font id of the panes from the profile's font settings, as a table of cases.
#include "explorer/core/MainViewFont.h"

#include "explorer/core/Settings.h"

#include <gtest/gtest.h>

TEST(MainViewFont, StyleBitsPlusBaseAndSize)
{
    struct Case {
        DWORD italic, bold, base, size;
        DWORD id;
    } cases[] = {
        {0, 1, 7, 2, 135}, // the profile defaults
        {0, 0, 7, 2, 7},
        {1, 0, 7, 2, 263},
        {1, 1, 7, 2, 391},
        {0, 0, 8, 0, 6},
        {0, 1, 10, 4, 140},
    };
    ProfileSettings saved = GetProfileSettings();
    ProfileSettings& p = GetProfileSettings();
    for (const Case& c : cases) {
        p.m_bFontItalic = c.italic;
        p.m_bFontBold = c.bold;
        p.m_dwFontBase = c.base;
        p.m_dwFontSize = c.size;
        EXPECT_EQ(c.id, GetMainViewFontId()) << c.italic << c.bold << " " << c.base << " " << c.size;
    }
    p = saved;
}
