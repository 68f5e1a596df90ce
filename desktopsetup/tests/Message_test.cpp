// Placeholders of the report texts are filled in order; other percent signs stay.
#include "Message.h"

#include <gtest/gtest.h>

namespace {

// Compares FillPlaceholders' result with the expected text, row by row. The last row shows that
// inserted text is not scanned again: %1%1 with %2 as the first argument gives %2%2, not xx.
TEST(FillPlaceholders, FillsNumberedPlaceholders)
{
    const struct {
        const wchar_t* text;
        std::vector<std::wstring> arguments;
        const wchar_t* expected;
    } cases[] = {
        {L"file %1 in %2", {L"a.ini", L"C:\\x"}, L"file a.ini in C:\\x"},
        {L"%2 before %1", {L"one", L"two"}, L"two before one"},
        {L"no argument for %3", {L"one"}, L"no argument for %3"},
        {L"100% sure, %1", {L"yes"}, L"100% sure, yes"},
        {L"ends in %", {}, L"ends in %"},
        {L"%1%1", {L"%2", L"x"}, L"%2%2"},
    };
    for (const auto& c : cases) EXPECT_EQ(FillPlaceholders(c.text, c.arguments), c.expected) << c.text;
}

} // namespace
