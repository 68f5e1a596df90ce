// Tip model; expected amounts from Python float arithmetic, the total the decimal sum of bill and tip.
#include "TipModel.h"

#include "StringUtil.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>

namespace {

// Checks a tip calculator that turns a bill text, a percentage index and a people index into tip,
// total and share per person. The two selections go through list indexes rather than the values
// themselves, and any setter brings the results up to date, so the order of calls is free. The
// tests cover the starting state, the arithmetic, the index mapping and texts, and the refusal of
// bad indexes without a change of state.
TEST(TipModelTest, StartsWithTenPercentForOnePerson)
{
    TipModel m;
    EXPECT_EQ(m.bill, 0.0);
    EXPECT_EQ(m.tip, 0.0);
    EXPECT_EQ(m.total, 0.0);
    EXPECT_EQ(m.perPerson, 0.0);
    EXPECT_EQ(m.GetPercent(nullptr), 10);
    EXPECT_EQ(m.GetPeople(nullptr), 1);
}

TEST(TipModelTest, ComputesTipTotalAndShare)
{
    // Both selections are indexes: percentIndex 21 means 22 %, and peopleIndex 3 means 4 people. A
    // bill of 80 then gives a tip of 17.6, a total of 97.6 and a share of 24.4.
    struct Case {
        const wchar_t* bill;
        int percentIndex, peopleIndex;
        double tip, total, perPerson;
    };
    const Case kCases[] = {
        {L"100", 15, 1, 15.0, 115.0, 57.5},
        {L"80", 21, 0, 17.6, 97.6, 97.6},
        {L"80", 21, 3, 17.6, 97.6, 24.4},
        {L"-40", 15, 1, -6.0, -46.0, -23.0},
        {L"123.45", 18, 2, 22.221, 145.671, 48.556999999999995},
        {L"0.1", 2, 2, 0.002, 0.102, 0.033999999999999996},  // the decimal sum, not 0.10200000000000001
        {L"59.99", 27, 20, 29.995, 89.985, 4.285},
        {L"1e300", 27, 0, 5e+299, 1.5e+300, 1.5e+300},
        {L"33.33", 0, 6, 0.0, 33.33, 4.761428571428572},
        {L"abc", 15, 1, 0.0, 0.0, 0.0},
        {nullptr, 15, 1, 0.0, 0.0, 0.0},
    };
    for (const Case& c : kCases) {
        TipModel m;
        EXPECT_EQ(m.SelectPercent(c.percentIndex), 1);
        EXPECT_EQ(m.SelectPeople(c.peopleIndex), 1);
        // Text that is no number and a null pointer are accepted too: SetBill still returns 1 and
        // the amounts become 0.
        EXPECT_EQ(m.SetBill(c.bill), 1);
        // The doubles are compared exactly, without a tolerance, so even a change in the order of
        // the arithmetic that moves the last bit can fail here.
        EXPECT_EQ(m.tip, c.tip) << (c.bill ? c.bill : L"(none)");
        EXPECT_EQ(m.total, c.total) << (c.bill ? c.bill : L"(none)");
        EXPECT_EQ(m.perPerson, c.perPerson) << (c.bill ? c.bill : L"(none)");
    }
}

TEST(TipModelTest, EverySetterRecalculates)
{
    TipModel m;
    ASSERT_EQ(m.SetBill(L"100"), 1);
    EXPECT_EQ(m.tip, 10.0);  // 10 % after construction
    // Index 23 stands for 30 %, so the total goes from 110 to 130 without another SetBill.
    ASSERT_EQ(m.SelectPercent(23), 1);
    EXPECT_EQ(m.total, 130.0);
    ASSERT_EQ(m.SelectPeople(3), 1);
    EXPECT_EQ(m.perPerson, 32.5);
}

TEST(TipModelTest, SelectsPercentagesAndPeopleByIndex)
{
    struct Case {
        int index, percent;
        const wchar_t* item;
        const wchar_t* current;
    };
    // Index and percentage agree up to 20 and part from there: 21 is 22 %, 22 is 25 %, 27 is 50 %.
    // The list item ends in a space, the current text does not.
    const Case kPercents[] = {{0, 0, L"0 % ", L"0 %"},     {15, 15, L"15 % ", L"15 %"},
                              {20, 20, L"20 % ", L"20 %"}, {21, 22, L"22 % ", L"22 %"},
                              {22, 25, L"25 % ", L"25 %"}, {27, 50, L"50 % ", L"50 %"}};
    for (const Case& c : kPercents) {
        TipModel m;
        wchar_t item[64] = {}, current[64] = {};
        EXPECT_EQ(m.GetPercentItemText(c.index, item), 1);
        EXPECT_STREQ(item, c.item);
        EXPECT_EQ(m.SelectPercent(c.index), 1);
        EXPECT_EQ(m.GetPercent(current), c.percent);
        EXPECT_STREQ(current, c.current);
    }

    // People are the index plus one. Index 20, for 21 people, can be selected although the list
    // has no text for it.
    const std::pair<int, const wchar_t*> kPeople[] = {{0, L"1"}, {1, L"2"}, {19, L"20"}, {20, L"21"}};
    for (const auto& p : kPeople) {
        TipModel m;
        wchar_t text[64] = {};
        EXPECT_EQ(m.SelectPeople(p.first), 1);
        EXPECT_EQ(m.GetPeople(text), p.first + 1);
        EXPECT_STREQ(text, p.second);
    }
}

TEST(TipModelTest, RefusesIndexesOutsideTheLists)
{
    TipModel m;
    ASSERT_EQ(m.SelectPercent(15), 1);
    ASSERT_EQ(m.SelectPeople(1), 1);
    ASSERT_EQ(m.SetBill(L"100"), 1);
    // 28 is the first index past the last percentage, 27. A refused call must leave the caller's
    // buffer as it was, which the "kept" text shows.
    for (int index : {28, -1, 1000}) {
        EXPECT_EQ(m.SelectPercent(index), 0) << index;
        wchar_t text[64] = L"kept";
        EXPECT_EQ(m.GetPercentItemText(index, text), 0) << index;
        EXPECT_STREQ(text, L"kept");
    }
    for (int index : {21, -1}) {
        EXPECT_EQ(m.SelectPeople(index), 0) << index;
        wchar_t text[64] = L"kept";
        EXPECT_EQ(m.GetPeopleItemText(index, text), 0) << index;
        EXPECT_STREQ(text, L"kept");
    }
    wchar_t text[64] = L"kept";
    EXPECT_EQ(m.GetPeopleItemText(20, text), 0);  // the list offers 0..19 only
    EXPECT_STREQ(text, L"kept");
    // An item text needs a buffer, so null is refused here, while GetPercent and GetPeople take
    // null and just return the number.
    EXPECT_EQ(m.GetPercentItemText(0, nullptr), 0);
    EXPECT_EQ(m.GetPercent(nullptr), 15);
    EXPECT_EQ(m.GetPeople(nullptr), 2);
    // The results still belong to 15 % and two people: 100 + 15 = 115, and 115 / 2 = 57.5.
    EXPECT_EQ(m.tip, 15.0);
    EXPECT_EQ(m.total, 115.0);
    EXPECT_EQ(m.perPerson, 57.5);
}

}  // namespace

TEST(TipModelTest, PeopleListReadsNumberAndLocalisedText)
{
    // Must come before the item texts are read: they are localised, and GetModuleHandleW(nullptr)
    // names the running executable as the module to use.
    GetStringUtil()->SetInstance(GetModuleHandleW(nullptr));
    TipModel m;
    struct Case {
        // The wording depends on the count: index 0 reads "Person", the higher ones "People".
        int index;
        const wchar_t* text;
    } cases[] = {{0, L"1 Person "}, {1, L"2 People "}, {19, L"20 People "}};
    for (const Case& c : cases) {
        wchar_t text[64] = L"";
        ASSERT_EQ(m.GetPeopleItemText(c.index, text), 1) << c.index;
        EXPECT_STREQ(c.text, text);
    }
}
