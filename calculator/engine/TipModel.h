// Tip, total and share per person from a bill, a tip percentage and a number of people.
#pragma once

class StringUtil;

// Every setter recalculates at once; refused indexes give 0 and change nothing.
class TipModel {
public:
    static constexpr int kPercentCount = 28;
    static constexpr int kPeopleListCount = 20;
    static constexpr int kMaxPeopleIndex = 20;
    static constexpr unsigned kPersonStringId = 364;
    static constexpr unsigned kPeopleStringId = 363;

    TipModel();
    ~TipModel();

    // A text that is no number (or none) gives a bill of 0.
    int SetBill(const wchar_t* text);
    int SelectPercent(int index);  // 0..27
    int SelectPeople(int index);   // 0..20, people = index + 1
    int Recalculate();

    // Outputs are caller buffers of at least 64 characters.
    int GetPercentItemText(int index, wchar_t* out) const;
    // 0 also when the person or people text is not in the string table.
    int GetPeopleItemText(int index, wchar_t* out) const;
    int GetPercent(wchar_t* out) const;
    int GetPeople(wchar_t* out) const;

    double bill;
    double tip;
    double total;
    double perPerson;

private:
    StringUtil* strings_;
    int percent_;
    int people_;
};
