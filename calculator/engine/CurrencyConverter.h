// The currency converter: the built-in currencies, rates from the rates file "Currency\Currency.ini"
// under the program folder, the recent list and one conversion between two currencies.
#pragma once

#include "IniDocument.h"
#include "StringUtil.h"

#include <string>

// Rates are values of one unit in US dollars. List indices 0 to 3 are the recent currencies, 4 the
// separator and 5 to 87 the table (table index + 5); before the first load the list is empty.
// Operations return 1 for done and 0 for refused, leaving everything unchanged when refused.
class CurrencyConverter {
public:
    static constexpr int kSlotCount = 89;
    static constexpr int kRecentCount = 4;
    static constexpr int kSeparator = 4;
    static constexpr int kListCount = 88;
    static constexpr int kTextSize = 40;  // characters that always hold a code, name, symbol, rate or result text
    static constexpr int kMaxFolderLength = 200;
    static constexpr double kMinRate = 1e-12;  // rates of the file outside these bounds are not used
    static constexpr double kMaxRate = 1e12;
    // Pairs a section of the rates file may hold: every currency of the table and more.
    static constexpr int kRatesPairLimit = 256;
    // Bytes a downloaded rates file may have: the table many times over.
    static constexpr unsigned kMaxRatesFileBytes = 256 * 1024;

    CurrencyConverter();
    virtual ~CurrencyConverter() = default;
    CurrencyConverter(const CurrencyConverter&) = delete;
    CurrencyConverter& operator=(const CurrencyConverter&) = delete;

    // The program folder holding "Currency\Currency.ini"; 0 for null or longer than kMaxFolderLength.
    int SetAppFolder(const wchar_t* folder);
    std::wstring RatesPath() const;  // the rates file under the program folder

    // 1 when the rates file was read: the table gets the built-in rates with the file's valid rates
    // over them, the recent list its defaults and the download address the file's. A valid rate is a
    // value that is wholly a decimal number from kMinRate to kMaxRate ("1,25" is none). 0 when the file
    // is missing, unreadable or has no section "Conversions": a loaded table stays as it was, an
    // empty one gets the built-in rates.
    int LoadCurrencies();
    // Whether a downloaded file may replace the rates file: LoadCurrencies would read it, and it gives
    // at least one currency of the table a valid rate (else the update would only take the user's
    // rates back to the built-in ones).
    static bool IsRatesFile(const wchar_t* path);
    // Whether a file is a rates file (IsRatesFile) of at most kMaxRatesFileBytes whose last line is ended. A
    // body whose length the server did not state is checked with it: its content by the same rule as one of
    // stated length, and a connection broken off mid-line leaves a last line without its end.
    static bool IsWholeRatesFile(const wchar_t* path);

    int GetListCount() const { return listCount_; }
    int GetEntry(int listIndex, wchar_t* code, wchar_t* name, wchar_t* symbol);
    int GetRateText(int listIndex, wchar_t* text);  // "%f"; the separator gives an empty text
    int SelectSourceCurrency(int listIndex, int remember);
    int SelectTargetCurrency(int listIndex, int remember);
    int GetSourceIndex() const { return source_; }  // table indices
    int GetTargetIndex() const { return target_; }
    int SetAmount(const wchar_t* text);  // refuses null and texts that are not a number
    double GetResult() const { return result_; }
    // The whole result text (part 0), its mantissa (1) or its exponent digits (2); other parts write nothing.
    int GetResultText(wchar_t* text, int part);
    int PushRecent(int tableIndex);  // 0 when already listed or not a table index
    // For the settings' download address; the buffer holds IniDocument::kMaxTextLength + 1 characters.
    int GetDownloadAddress(wchar_t* text);
    // Whether the download address came from the rates file ("[Init] Download") rather than the
    // built-in one: only then does it replace the address of the settings.
    bool HasFileDownloadAddress() const { return fileAddress_; }

private:
    struct CurrencyEntry {
        const wchar_t* symbol;
        const wchar_t* name;
        const wchar_t* code;
        double rate;
    };

    int TableIndex(int listIndex) const;  // -1 for the separator and indices outside the list
    int Select(int listIndex, int remember, int* tableIndex);
    void FillBuiltIn();
    static bool ReadRate(IniDocument& file, const wchar_t* code, double* rate);
    static bool HasUsableRate(IniDocument& file);
    void ReadRates();
    void ReadDownloadAddress();
    void Convert();

    StringUtil* util_;
    CurrencyEntry slots_[kSlotCount];
    wchar_t resultText_[23];
    int recent_[kRecentCount];
    int listCount_;
    int target_;
    int source_;
    double amount_;
    double result_;
    wchar_t folder_[kMaxFolderLength + 1];
    wchar_t download_[IniDocument::kMaxTextLength + 1];
    IniDocument rates_;
    bool fileAddress_;
};
