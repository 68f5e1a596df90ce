// The options pages' rules without windows: the group choice of the Groups page, the Currency page's
// progress bar and the General page's language list.
#include "CurrencyPage.h"
#include "GeneralPage.h"
#include "GroupsPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The position in this list is the group's kind number, from 0 for Tip to 6 for Main, because the
// test looks a title up as kTitles[kind].
const std::vector<std::wstring> kTitles = {L"Tip", L"Unit", L"Currency", L"Custom 1", L"Custom 2", L"Custom 3",
                                           L"Main"};

// One menu and the list BuildChoices has to make of it. wantKinds and wantMarked run in parallel
// with one entry per row, and both need as many entries as kTitles, since the test indexes them by
// row.
struct ChoiceCase {
    const char* what;
    std::vector<uint32_t> menu;
    uint32_t menuCount;
    std::vector<int> wantKinds;   // in list order
    std::vector<int> wantMarked;
};

// The expected orders are those of swapping each menu kind into the next free row. For {6, 1, 3}
// the list 0..6 becomes 6 1 2 3 4 5 0, kind 1 already stands in row 1, and 3 changes places with
// 2, giving 6 1 3 2 4 5 0.
const ChoiceCase kChoiceCases[] = {
        {"the menu's groups first, in menu order", {6, 1, 3}, 3, {6, 1, 3, 2, 4, 5, 0}, {1, 1, 1, 0, 0, 0, 0}},
        {"no menu: kind order, nothing marked", {}, 0, {0, 1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0, 0}},
        {"a kind the list does not hold marks nothing", {2, 40, 5}, 3, {2, 5, 0, 3, 4, 1, 6}, {1, 1, 0, 0, 0, 0, 0}},
        {"a kind twice is placed once", {4, 4, 0}, 3, {4, 0, 2, 3, 1, 5, 6}, {1, 1, 0, 0, 0, 0, 0}},
        {"more menu items than groups reads no record past the list",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 20, {0, 1, 2, 3, 4, 5, 6},
         {1, 1, 1, 1, 1, 1, 1}},
};

} // namespace

TEST(GroupsPageChoices, MenuGroupsComeFirstMarkedAndTheOthersFollow)
{
    for (const ChoiceCase& c : kChoiceCases) {
        // For the empty menu data() may be null, so a count of 0 has to keep BuildChoices from
        // reading it.
        const std::vector<GroupsPage::GroupChoice> choices =
                GroupsPage::BuildChoices(kTitles, c.menu.data(), c.menuCount);
        // A wrong size ends the test here, before the rows are used as indexes into the expected
        // values.
        ASSERT_EQ(kTitles.size(), choices.size()) << c.what;
        for (size_t i = 0; i < choices.size(); ++i) {
            EXPECT_EQ(c.wantKinds[i], choices[i].kind) << c.what << ", row " << i;
            EXPECT_EQ(c.wantMarked[i], choices[i].marked) << c.what << ", row " << i;
            EXPECT_EQ(kTitles[size_t(choices[i].kind)], choices[i].title) << c.what << ", row " << i;
        }
    }
}

TEST(CurrencyPageProgress, BytesMoveTheBarToAtMostAHundred)
{
    // The positions fit one step per 1379 bytes, rounded down: 137890 is still 99 and 137900 is
    // 100. A negative count expects the full bar.
    const struct {
        long long bytes;
        int position;
    } kCases[] = {{0, 0}, {13790, 10}, {137890, 99}, {137900, 100}, {10000000, 100}, {-5000, 100}};
    for (const auto& c : kCases) EXPECT_EQ(c.position, CurrencyPage::ProgressPosition(c.bytes)) << c.bytes;
}

TEST(GeneralPageLanguages, EntriesAndLanguagesMatchBothWays)
{
    const uint32_t kLanguages[] = {9, 12, 7, 10, 16, 3, 22, 4};
    for (int entry = 0; entry < 8; ++entry) EXPECT_EQ(kLanguages[entry], GeneralPage::LanguageOfEntry(entry)) << entry;
    // The way back stops at entry 6, because language 4 of entry 7 does not return to its own
    // entry but to 0.
    for (int entry = 0; entry < 7; ++entry) EXPECT_EQ(entry, GeneralPage::EntryOfLanguage(kLanguages[entry])) << entry;
    EXPECT_EQ(0, GeneralPage::EntryOfLanguage(4)) << "Chinese opens with English selected";
    EXPECT_EQ(0, GeneralPage::EntryOfLanguage(5));
    EXPECT_EQ(9u, GeneralPage::LanguageOfEntry(-1)) << "no selection counts as English";
}
