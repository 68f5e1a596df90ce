// Narrow copies of wide texts in the system code page (1252 on the test device).
#include "explorer/core/WideToAnsi.h"

#include <gtest/gtest.h>
#include <string>

TEST(WideToAnsi, CopiesIntoANewNarrowString)
{
    struct Case {
        const wchar_t* wide;
        const char* narrow;
    } cases[] = {
        {L"", ""},
        {L"readme.txt", "readme.txt"},
        {L"docs/img/a b.png", "docs/img/a b.png"},
        {L"caf\u00e9 \u00fcber", "caf\xe9 \xfc" "ber"},
    };
    ASSERT_EQ(1252u, GetACP());
    for (const Case& c : cases) {
        char* narrow = WideToAnsiAlloc(c.wide);
        ASSERT_NE(nullptr, narrow);
        EXPECT_EQ(std::string(c.narrow), std::string(narrow));
        delete[] narrow;
    }
    EXPECT_EQ(nullptr, WideToAnsiAlloc(nullptr));
}
