// Tip, total and share per person from a bill, a tip percentage and a number of people.
#include "TipModel.h"

#include "EngineMath.h"
#include "Language.h"
#include "StringUtil.h"

namespace {

// Positions 0 to 20 hold their own number; after that the steps widen, so index 21 gives 22
// percent, 22 gives 25 and 27 gives 50.
const int kPercentTable[TipModel::kPercentCount] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                    10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                                    20, 22, 25, 30, 35, 40, 45, 50};
const int kItemTextSize = 40;

}  // namespace

// The amounts start at 0, which already agrees with a bill of 0 at 10 percent for one person, so
// no Recalculate is needed here.
TipModel::TipModel()
    : bill(0), tip(0), total(0), perPerson(0), strings_(GetStringUtil()), percent_(10), people_(1)
{
}

TipModel::~TipModel() = default;

int TipModel::SetBill(const wchar_t* text)
{
    bill = text && strings_ ? strings_->TextToDouble(text) : 0.0;
    return Recalculate();
}

int TipModel::SelectPercent(int index)
{
    if (index < 0 || index >= kPercentCount)
        return 0;
    percent_ = kPercentTable[index];
    return Recalculate();
}

int TipModel::SelectPeople(int index)
{
    // The bound is inclusive: index 20 is accepted and gives 21 people. people_ is thus at least
    // 1, and Recalculate can divide by it.
    if (index < 0 || index > kMaxPeopleIndex)
        return 0;
    people_ = index + 1;
    return Recalculate();
}

int TipModel::Recalculate()
{
    // A bill of 80 at 15 percent gives 1200 * 0.01 = 12, a total of 92 and, for 4 people, 23 each.
    // The share is not rounded here.
    tip = (double(percent_) * bill) * 0.01;
    total = DecimalSum(tip, bill);
    perPerson = total / double(people_);
    return 1;
}

int TipModel::GetPercentItemText(int index, wchar_t* out) const
{
    if (index < 0 || index >= kPercentCount || !out || !strings_)
        return 0;
    strings_->IntToText(out, kPercentTable[index]);
    strings_->Append(out, L" % ");
    return 1;
}

int TipModel::GetPeopleItemText(int index, wchar_t* out) const
{
    if (index < 0 || index >= kPeopleListCount || !out || !strings_)
        return 0;
    unsigned id = index == 0 ? kPersonStringId : kPeopleStringId;
    Language* language = GetLanguage();
    wchar_t word[kItemTextSize] = {};
    // The word is loaded before out is touched, so a missing text leaves the caller's buffer as it
    // was.
    if (strings_->LoadResString(word, language ? language->LocalizeStringId(id) : id, kItemTextSize) <= 0)
        return 0;
    strings_->IntToText(out, index + 1);
    // No space is added between number and word; any gap has to come from the resource text.
    strings_->Append(out, word);
    return 1;
}

int TipModel::GetPercent(wchar_t* out) const
{
    if (out && strings_) {
        strings_->IntToText(out, percent_);
        strings_->Append(out, L" %");
    }
    return percent_;
}

int TipModel::GetPeople(wchar_t* out) const
{
    if (out && strings_)
        strings_->IntToText(out, people_);
    return people_;
}
