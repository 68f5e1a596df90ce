// Splitting texts at a separator, as a table of cases.
#include "explorer/core/SplitString.h"

#include "platform/testing/Printers.h"

#include <gtest/gtest.h>
#include <vector>

// Runs SplitString over a table of texts and checks both results of each call: the first piece it
// returns and the list it fills. The rows set the count limit below, at and above the number of
// pieces, and cover blanks around pieces, doubled and trailing separators, empty text and a
// separator that does not occur.
TEST(SplitString, TableOfCases)
{
    struct Case {
        const wchar_t* text;
        wchar_t separator;
        // Zero and -1 set no limit. A positive count caps the pieces and the last one takes the
        // rest: 2 gives Windows and Start Menu\Programs, while 9 still gives just three.
        int maxCount;
        std::vector<const wchar_t*> pieces;
        // Kept apart from pieces because a limit of 1 leaves the whole text, blanks included, in
        // the list while the returned piece is empty.
        const wchar_t* first;
    } cases[] = {
        {L"\\Windows\\Start Menu", L'\\', 0, {L"", L"Windows", L"Start Menu"}, L""},
        {L"Windows\\Start Menu\\Programs", L'\\', 2, {L"Windows", L"Start Menu\\Programs"}, L"Windows"},
        {L"Windows\\Start Menu\\Programs", L'\\', 0, {L"Windows", L"Start Menu", L"Programs"}, L"Windows"},
        {L"Windows\\Start Menu\\Programs", L'\\', 3, {L"Windows", L"Start Menu", L"Programs"}, L"Windows"},
        {L"Windows\\Start Menu\\Programs", L'\\', 9, {L"Windows", L"Start Menu", L"Programs"}, L"Windows"},
        {L"Windows\\Start Menu\\Programs", L'\\', -1, {L"Windows", L"Start Menu", L"Programs"}, L"Windows"},
        {L"Software\\", L'\\', 0, {L"Software"}, L"Software"},
        {L"a\\\\b", L'\\', 0, {L"a", L"", L"b"}, L"a"},
        {L" a \\ b ", L'\\', 0, {L"a", L"b"}, L"a"},
        // The last piece loses separators before white space, so a separator behind a blank stays.
        {L"a\\ \\b", L'\\', 2, {L"a", L"\\b"}, L"a"},
        {L"a\\\\b\\\\", L'\\', 2, {L"a", L"b"}, L"a"},
        {L"single", L'\\', 0, {L"single"}, L"single"},
        {L"single", L'\\', 2, {L"single"}, L"single"},
        {L"", L'\\', 0, {L""}, L""},
        {L"  ", L'\\', 0, {L""}, L""},
        {L"\\", L'\\', 0, {L""}, L""},
        {L"docs/img/a.png", L'/', 0, {L"docs", L"img", L"a.png"}, L"docs"},
        {L"docs/img/a.png", L'\\', 0, {L"docs/img/a.png"}, L"docs/img/a.png"},
        {L" \\a\\b ", L'\\', 1, {L" \\a\\b "}, L""},
    };
    for (const Case& c : cases) {
        CStringArray list;
        // The old entry must vanish: a call that appended would fail the size check.
        list.Add(L"left over");
        CString first = SplitString(c.text, list, c.separator, c.maxCount);
        EXPECT_EQ(CString(c.first), first) << c.text << " max " << c.maxCount;
        // Stops before the loop, which indexes pieces by the list's size.
        ASSERT_EQ((int)c.pieces.size(), list.GetSize()) << c.text << " max " << c.maxCount;
        for (int i = 0; i < list.GetSize(); ++i)
            EXPECT_EQ(CString(c.pieces[i]), list[i]) << c.text << " max " << c.maxCount << " piece " << i;
    }
}
