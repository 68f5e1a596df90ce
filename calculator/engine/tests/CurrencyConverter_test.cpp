// Tests of the currency converter; expected numbers from Python float arithmetic.
#include "CurrencyConverter.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

namespace {

// Drives a CurrencyConverter through its public calls against a real rates file that the tests
// write, replace and delete. The usual path is WriteRates, then LoadCurrencies, then selecting two
// currencies and an amount, and last reading the result as text or as a double. List indices cover
// four recent entries, a separator at 4 and the 83 table entries from 5 to 87, while PushRecent
// and the selection getters use table indices from 0 to 82. Nothing can be listed or selected
// before LoadCurrencies has run.
const wchar_t kFolder[] = L"\\Temp\\CurrencyConverterTest";
const wchar_t kRatesPath[] = L"\\Temp\\CurrencyConverterTest\\Currency\\Currency.ini";
// The address expected whenever the loaded file gives no acceptable one of its own.
const wchar_t kDefaultDownload[] = L"http://www.zantrel.example/currency.ini";

// List indices of some table entries (table index + 5).
const int kUsd = 5;
// Table index 1 plus 5: four recent entries and the separator come first in the list.
const int kEur = 6;
const int kBbd = 12;
const int kGbp = 34;
const int kJpy = 49;
const int kVnd = 87;

// Replaces the rates file with exactly these bytes; CREATE_ALWAYS empties an old file, so a
// shorter text leaves no tail of the previous case. A failed ASSERT here leaves this helper, not
// the calling test.
void WriteRates(const std::string& bytes)
{
    HANDLE file = CreateFileW(kRatesPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot create the rates file";
    DWORD written = 0;
    // An empty text still leaves an empty file behind, which is a different case from a missing
    // one; written stays 0 and matches the size.
    if (!bytes.empty()) {
        EXPECT_TRUE(WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr));
    }
    EXPECT_EQ(written, bytes.size());
    // The file was opened with share mode 0, so the converter could not open it while this handle
    // exists.
    CloseHandle(file);
}

class CurrencyConverterTest : public ::testing::Test {
protected:
    // Gives each test an existing folder without a rates file.
    void SetUp() override
    {
        // CreateDirectoryW makes one level at a time, so the parents come first. The results are
        // ignored because the folders may remain from an earlier run.
        CreateDirectoryW(L"\\Temp", nullptr);
        CreateDirectoryW(kFolder, nullptr);
        CreateDirectoryW((std::wstring(kFolder) + L"\\Currency").c_str(), nullptr);
        // A file left by a run that broke off would otherwise be loaded by the tests that expect
        // none.
        DeleteFileW(kRatesPath);
        ASSERT_EQ(cc->SetAppFolder(kFolder), 1);
    }
    void TearDown() override { DeleteFileW(kRatesPath); }

    // Writes the bytes and loads them at once. An expected 1 means the file was taken, even if it
    // holds no usable rate; 0 means it was refused and the table in use stays.
    void LoadFile(const std::string& bytes, int expected)
    {
        WriteRates(bytes);
        ASSERT_EQ(cc->LoadCurrencies(), expected);
    }

    // The marker keeps a refusal apart from an empty text, which the separator entry returns with
    // success.
    std::wstring Rate(int listIndex)
    {
        wchar_t text[CurrencyConverter::kTextSize];
        return cc->GetRateText(listIndex, text) ? std::wstring(text) : L"<refused>";
    }

    // Name and symbol are fetched although unused, because GetEntry refuses a null buffer.
    std::wstring Code(int listIndex)
    {
        wchar_t code[CurrencyConverter::kTextSize], name[CurrencyConverter::kTextSize];
        wchar_t symbol[CurrencyConverter::kTextSize];
        return cc->GetEntry(listIndex, code, name, symbol) ? std::wstring(code) : L"<refused>";
    }

    // The recent currencies are the first entries of the list, so their codes are read by list
    // index 0 to 3, each followed by a space.
    std::wstring Recent()
    {
        std::wstring codes;
        for (int i = 0; i < CurrencyConverter::kRecentCount; ++i)
            codes += Code(i) + L" ";
        return codes;
    }

    // Part 0 is the whole text, 1 the mantissa and 2 the exponent. The buffer is filled beforehand
    // so that a call which succeeds without writing, as part 3 does, can be seen.
    std::wstring Result(int part)
    {
        wchar_t text[CurrencyConverter::kTextSize] = L"<untouched>";
        EXPECT_EQ(cc->GetResultText(text, part), 1);
        return text;
    }

    // Passes 0 as the second argument of both selections, which leaves the recent list as it is.
    // The selections and the amount stay set afterwards, so a test can go on to read GetResult or
    // the other parts.
    std::wstring Convert(int source, int target, const wchar_t* amount)
    {
        EXPECT_EQ(cc->SelectSourceCurrency(source, 0), 1);
        EXPECT_EQ(cc->SelectTargetCurrency(target, 0), 1);
        EXPECT_EQ(cc->SetAmount(amount), 1);
        return Result(0);
    }

    std::wstring Download()
    {
        // One more than the longest INI text, for the terminating null.
        wchar_t text[IniDocument::kMaxTextLength + 1];
        EXPECT_EQ(cc->GetDownloadAddress(text), 1);
        return text;
    }

    // Google Test builds a new fixture for each test, so no table, selection or recent list
    // carries over.
    std::unique_ptr<CurrencyConverter> cc = std::make_unique<CurrencyConverter>();
};

TEST_F(CurrencyConverterTest, BeforeLoadingTheListIsEmptyAndNothingConverts)
{
    EXPECT_EQ(cc->GetListCount(), 0);
    EXPECT_EQ(Code(0), L"<refused>");
    EXPECT_EQ(Rate(kUsd), L"<refused>");
    // With no table even a valid index is refused, whereas the amount below is accepted and the
    // result is still 0.
    EXPECT_EQ(cc->SelectSourceCurrency(kEur, 0), 0);
    EXPECT_EQ(cc->SetAmount(L"10"), 1);
    EXPECT_EQ(Result(0), L"0");
}

TEST_F(CurrencyConverterTest, WithoutARatesFileTheBuiltInTableIsUsed)
{
    // The return value 0 says that no file was used, not that there is no table: the built-in one
    // is ready afterwards.
    EXPECT_EQ(cc->LoadCurrencies(), 0);
    // 4 recent entries + 1 separator + 83 currencies = 88.
    EXPECT_EQ(cc->GetListCount(), 88);
    struct Case {
        int listIndex;
        const wchar_t* code;
        const wchar_t* name;
        const wchar_t* symbol;
        const wchar_t* rate;
    };
    const Case kCases[] = {
        {0, L"USD", L"United States Dollar", L"$", L"1.000000"},
        {1, L"EUR", L"European Monetary Union", L"\u20AC", L"1.642700"},
        {2, L"CAD", L"Canadian Dollar", L"$", L"0.740000"},
        {3, L"GHC", L"Ghanaian Cedi", L"\u00A2", L"0.000153"},
        {4, L"", L"", L"$", L""},
        {kUsd, L"USD", L"United States Dollar", L"$", L"1.000000"},
        {kBbd, L"BBD", L"Barbados Dollar", L"BD$", L"0.505051"},
        {18, L"KYD", L"Cayman Islands Dollar", L"CI$", L"1.176471"},
        {26, L"DJK", L"Djiboutian Franc", L"DF", L"0.005627"},
        {29, L"AED", L"Emirati Dirhams", L"ED", L"0.272294"},
        {kGbp, L"GBP", L"GB Pound Sterling", L"\u00A3", L"2.337100"},
        {kJpy, L"JPY", L"Japanese Yen", L"\u00A5", L"0.012325"},
        {62, L"XPF", L"Pacific Financial Community Franc", L"$", L"0.013770"},
        {75, L"ZAR", L"South African Rand", L"R ", L"0.191900"},
        {kVnd, L"VND", L"Vietnamese Dong", L"d", L"0.000070"},
    };
    for (const Case& c : kCases) {
        wchar_t code[CurrencyConverter::kTextSize], name[CurrencyConverter::kTextSize];
        wchar_t symbol[CurrencyConverter::kTextSize];
        ASSERT_EQ(cc->GetEntry(c.listIndex, code, name, symbol), 1) << c.listIndex;
        EXPECT_STREQ(code, c.code) << c.listIndex;
        EXPECT_STREQ(name, c.name) << c.listIndex;
        EXPECT_STREQ(symbol, c.symbol) << c.listIndex;
        EXPECT_EQ(Rate(c.listIndex), c.rate) << c.listIndex;
    }
    EXPECT_EQ(Download(), kDefaultDownload);
}

TEST_F(CurrencyConverterTest, EveryTableEntryHasAThreeLetterCodeAndAPositiveRate)
{
    cc->LoadCurrencies();
    // Starts behind the separator, whose code and rate are empty. A rate below half a millionth
    // would also fail here, since the text has six decimals.
    for (int i = 5; i < 88; ++i) {
        EXPECT_EQ(Code(i).size(), 3u) << i;
        EXPECT_NE(Rate(i), L"0.000000") << i;
    }
}

TEST_F(CurrencyConverterTest, FractionRatesAreTheNearestDoubles)
{
    cc->LoadCurrencies();
    const struct {
        int listIndex;
        double rate;
    } kCases[] = {{kBbd, 0.5050505050505051}, {18, 1.1764705882352942}, {26, 0.005626797058310498},
                  {29, 0.27229407760381213}};
    for (const auto& c : kCases) {
        // Converting 1 into U.S. dollars, whose rate is 1, gives the source's bare rate. The exact
        // comparison of doubles catches an error that the six-decimal rate text would hide.
        Convert(c.listIndex, kUsd, L"1");
        EXPECT_EQ(cc->GetResult(), c.rate) << c.listIndex;
    }
}

TEST_F(CurrencyConverterTest, Conversions)
{
    // The result is amount * source rate / target rate: 250 euros are 250 * 1.6427 / 2.3371 =
    // 175.7199... pounds. The text keeps up to 15 significant digits without trailing zeros, and
    // an amount that is an error word converts as 0.
    cc->LoadCurrencies();
    const struct {
        int source;
        int target;
        const wchar_t* amount;
        double result;
        const wchar_t* text;
    } kCases[] = {
        {kUsd, kJpy, L"1", 81.13590263691684, L"81.1359026369168"},
        {kEur, kGbp, L"250", 175.71990928929014, L"175.71990928929"},
        {kGbp, kJpy, L"3.5", 663.6795131845843, L"663.679513184584"},
        {kEur, kEur, L"-7", -7, L"-7"},
        {kUsd, kUsd, L"syntax error", 0, L"0"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(Convert(c.source, c.target, c.amount), c.text) << c.amount;
        EXPECT_EQ(cc->GetResult(), c.result) << c.amount;
    }
}

TEST_F(CurrencyConverterTest, ARatesFileOverridesOnlyItsCurrencies)
{
    // Section and key are in lower case on purpose: both are matched without regard to case.
    LoadFile("[conversions]\r\neur=2\r\n", 1);
    EXPECT_EQ(cc->GetListCount(), 88);
    EXPECT_EQ(Rate(kEur), L"2.000000");
    EXPECT_EQ(Rate(kUsd), L"1.000000");
    EXPECT_EQ(Rate(kJpy), L"0.012325");
    EXPECT_EQ(Convert(kEur, kUsd, L"10"), L"20");
    EXPECT_EQ(Download(), kDefaultDownload);
}

TEST_F(CurrencyConverterTest, AFileWithEveryCurrencyGivesEveryRateIncludingThe83rd)
{
    // 83 keys in one section: one more than an INI document usually keeps.
    std::string text = "[Init]\r\nDownload=http://rates.example/currency.ini\r\n[Conversions]\r\n";
    // The codes can be read only after a load, and a bare section header is enough for one. The
    // loop then builds a file from those codes, with the rates 1 to 83.
    LoadFile("[Conversions]\n", 1);
    for (int i = 0; i < 83; ++i) {
        std::wstring code = Code(i + 5);
        // Copying wide characters into narrow ones loses nothing here, as the codes are plain
        // letters.
        text += std::string(code.begin(), code.end()) + "=" + std::to_string(i + 1) + "\r\n";
    }
    LoadFile(text, 1);
    for (int i = 0; i < 83; ++i)
        EXPECT_EQ(Rate(i + 5), std::to_wstring(i + 1) + L".000000") << Code(i + 5);
    EXPECT_EQ(Download(), L"http://rates.example/currency.ini");
}

TEST_F(CurrencyConverterTest, OnlyFilesItWouldReadAreRatesFiles)
{
    // IsRatesFile is stricter than LoadCurrencies, which takes a section without rates. One usable
    // rate of a known currency is enough, whatever stands beside it: GBP=1.5 carries the second
    // case. The binary case passes its length because the literal starts with a zero byte, where a
    // plain construction would stop.
    const struct {
        std::string bytes;
        bool rates;
    } kCases[] = {
        {"[Conversions]\nEUR=2\n", true},
        {"[conversions]\nXYZ=2\nEUR=abc\nGBP=1.5\n", true},
        // No rate that would be used: taking it would only bring back the built-in rates.
        {"[conversions]\n", false},
        {"[Conversions]\nEUR=0\nGBP=-2\nJPY=nan\nCAD=1,25\nXYZ=2\n", false},
        {"<html><body>Error</body></html>", false},
        {"[Init]\nDownload=http://rates.example/currency.ini\n", false},
        {std::string("\x00\xff[Conversions]\nEUR=3\n", 21), false},
    };
    for (const auto& c : kCases) {
        WriteRates(c.bytes);
        EXPECT_EQ(CurrencyConverter::IsRatesFile(kRatesPath), c.rates) << c.bytes;
    }
    DeleteFileW(kRatesPath);
    EXPECT_FALSE(CurrencyConverter::IsRatesFile(kRatesPath));
    EXPECT_FALSE(CurrencyConverter::IsRatesFile(nullptr));
}

// A body without a stated length is judged as one with it (what the rates reader takes), and taken only when
// its last line is ended: a connection broken off mid-line leaves a last line without its end.
TEST_F(CurrencyConverterTest, ABodyWithoutALengthIsJudgedAsOneWithItAndNeedsItsLastLineEnded)
{
    const std::string kServed =
        "[Init]\r\nDownload=http://127.0.0.1/rates.ini\r\n\r\n[Conversions]\r\nEUR=1.25\r\nGBP=1.875\r\n";
    // The cut-off cases break the served text at different places: inside a key, inside a number
    // and between CR and LF. The last case is well formed but 20 bytes over kMaxRatesFileBytes.
    const struct {
        std::string bytes;
        bool whole;
    } kCases[] = {
        {kServed, true},
        {"; rates\n[Conversions]\nEUR = 2\n\n[Other]\nNote=anything\n", true},
        {"\xef\xbb\xbf" + kServed, true},                                  // a byte-order mark
        {"# rates of the day\r\n" + kServed + "# end\r\n", true},         // comment lines
        {"[Conversions]\nEUR=\nGBP=3\n", true},                          // an empty rate
        {"[Conversions]\nEUR=n/a\nGBP=1.2.3x\nJPY=0x10\n", false},      // no rate that is a number
        {kServed.substr(0, kServed.find("GBP=") + 4) + "\r\n", true},    // an empty last rate
        {"[Conversions]\nEUR=2\nGBP\n", true},                           // a line the reader passes over
        {"EUR=2\n[Conversions]\nGBP=3\n", true},                         // a pair before any section
        {"[Conversions]\nEUR=2\nGBP=3", false},                          // the last line without its end
        {kServed.substr(0, kServed.find("EUR") + 2), false},             // "[Conversions]\r\nEU"
        {kServed.substr(0, kServed.find("GBP=1.8") + 7), false},
        {kServed.substr(0, kServed.size() - 1), false},                  // cut between CR and LF
        {"[Init]\nDownload=http://rates.example/currency.ini\n", false},  // no rates file at all
        {"[Conversions]\nEUR=2\n" + std::string(CurrencyConverter::kMaxRatesFileBytes, '\n'), false},
    };
    for (const auto& c : kCases) {
        WriteRates(c.bytes);
        EXPECT_EQ(CurrencyConverter::IsWholeRatesFile(kRatesPath), c.whole) << c.bytes.substr(0, 120);
        const bool ended = !c.bytes.empty() && c.bytes.back() == '\n';
        // Both checks must agree on a text that is ended and within the size limit. An unended one
        // is left out, since there IsWholeRatesFile alone demands the line end.
        if (ended && c.bytes.size() <= CurrencyConverter::kMaxRatesFileBytes) {
            EXPECT_EQ(CurrencyConverter::IsRatesFile(kRatesPath), c.whole) << "with a length: " << c.bytes.substr(0, 120);
        }
    }
    DeleteFileW(kRatesPath);
    EXPECT_FALSE(CurrencyConverter::IsWholeRatesFile(kRatesPath));
}

TEST_F(CurrencyConverterTest, RatesThatAreNotUsablePositiveNumbersKeepTheBuiltInRate)
{
    // Accepted rates run from 1e-12 to 1e12, both included; 1e-13 and 1.1e12 fall outside. 1e-12
    // is taken although its text shows 0.000000. Blanks around the number are allowed, but a
    // comma, a trailing letter or hexadecimal is not. A rejected value does not fail the load: it
    // returns 1 and the euro keeps 1.642700.
    const struct {
        const char* value;
        const wchar_t* rate;
    } kCases[] = {
        {"1,5", L"1.642700"},      {"1.250,5", L"1.642700"},  {"1.25x", L"1.642700"},  {" 0.5 ", L"0.500000"},    {"1e-12", L"0.000000"}, {"1e12", L"1000000000000.000000"},
        {"abc", L"1.642700"},      {"0", L"1.642700"},        {"-3", L"1.642700"},    {"", L"1.642700"},
        {"1e400", L"1.642700"},    {"nan", L"1.642700"},      {"inf", L"1.642700"},   {"1.1e12", L"1.642700"},
        {"1e-13", L"1.642700"},    {"0x10", L"1.642700"},
    };
    for (const auto& c : kCases) {
        LoadFile(std::string("[Conversions]\nEUR=") + c.value + "\n", 1);
        EXPECT_EQ(Rate(kEur), c.rate) << c.value;
    }
    // If the long value were cut within its zeros it would read as 0 and bring back the built-in
    // rate.
    LoadFile("[Conversions]\nEUR=" + std::string(200, '0') + "1.5\n", 1);
    EXPECT_EQ(Rate(kEur), L"1.500000") << "a rate written with 200 leading zeros";
}

TEST_F(CurrencyConverterTest, UnusableFilesAreRefusedAndThePreviousRatesKept)
{
    // An overlong line below the section header does not make a file unusable, so this text is
    // checked apart from the refused ones.
    const std::string kHuge = "[Conversions]\n" + std::string(40000, 'x') + "\n";
    // The same two lines load when they stand at the start; here 30000 line ends precede them.
    const std::string kLate = std::string(30000, '\n') + "[Conversions]\nEUR=3\n";
    const std::string kBinary("\x00\xff[Conversions]\nEUR=3\n", 21);
    const std::string kCases[] = {
        "",
        "[Init]\nDownload=http://rates.example/currency.ini\n",
        "<html><body>Not found</body></html>",
        "EUR=3\n",
        kLate,
        kBinary,
        std::string(100000, '['),
    };
    for (const std::string& bytes : kCases) {
        // Each round starts from a changed rate and a changed recent list, so that a refused file
        // which reset either would show. The load must come before PushRecent because a successful
        // load restores the starting recent list.
        LoadFile("[Conversions]\nEUR=2\n", 1);
        ASSERT_EQ(cc->PushRecent(29), 1);
        LoadFile(bytes, 0);
        EXPECT_EQ(cc->GetListCount(), 88);
        EXPECT_EQ(Rate(kEur), L"2.000000") << bytes.size();
        EXPECT_EQ(Recent(), L"GBP USD EUR CAD ") << bytes.size();
        EXPECT_EQ(Download(), kDefaultDownload) << bytes.size();
    }
    LoadFile(kHuge, 1);
    // A taken file starts again from the built-in rates, so the 2 from the loop is gone.
    EXPECT_EQ(Rate(kEur), L"1.642700");
}

TEST_F(CurrencyConverterTest, AMissingFileAfterALoadKeepsTheTable)
{
    LoadFile("[Conversions]\nEUR=2\n", 1);
    DeleteFileW(kRatesPath);
    // Returns 0 as on a first load without a file, but the rates loaded earlier stay instead of
    // the built-in ones.
    EXPECT_EQ(cc->LoadCurrencies(), 0);
    EXPECT_EQ(Rate(kEur), L"2.000000");
}

TEST_F(CurrencyConverterTest, DownloadAddressIsTakenOnlyWhenItIsAWebAddress)
{
    // The scheme may be in upper or lower case and must be http or https with something after it.
    // An address that fails this leaves the default in place without failing the load.
    const struct {
        const char* value;
        const wchar_t* address;
    } kCases[] = {
        {"http://rates.example/currency.ini", L"http://rates.example/currency.ini"},
        {"HTTPS://rates.example/c.ini", L"HTTPS://rates.example/c.ini"},
        {"ftp://rates.example/currency.ini", kDefaultDownload},
        {"file:\\\\Windows\\x.ini", kDefaultDownload},
        {"http://", kDefaultDownload},
        {"", kDefaultDownload},
    };
    for (const auto& c : kCases) {
        // The empty Conversions section is needed, as a file with Init alone is refused.
        LoadFile(std::string("[Conversions]\n[Init]\nDownload=") + c.value + "\n", 1);
        EXPECT_EQ(Download(), c.address) << c.value;
    }
}

TEST_F(CurrencyConverterTest, SelectionsOutsideTheCurrenciesAreRefused)
{
    cc->LoadCurrencies();
    Convert(kEur, kUsd, L"10");
    // 4 is the separator and 88 the first index past the list. The second argument 1 asks for an
    // entry in the recent list, which a refused selection must not make.
    for (int index : {-1, 4, 88, 1000}) {
        EXPECT_EQ(cc->SelectSourceCurrency(index, 1), 0) << index;
        EXPECT_EQ(cc->SelectTargetCurrency(index, 1), 0) << index;
    }
    // The getters return table indices: list index 6 for the euro comes back as 1.
    EXPECT_EQ(cc->GetSourceIndex(), 1);
    EXPECT_EQ(cc->GetTargetIndex(), 0);
    EXPECT_EQ(Recent(), L"USD EUR CAD GHC ");
    EXPECT_EQ(Result(0), L"16.427");
}

TEST_F(CurrencyConverterTest, RecentList)
{
    cc->LoadCurrencies();
    // The rows build on each other. A currency already listed returns 0 and keeps its place; a new
    // one goes to the front and pushes out the last, so GHC leaves when GBP enters and can then
    // enter again. -1 and 83 lie just outside the table.
    const struct {
        int tableIndex;
        int result;
        const wchar_t* recent;
    } kCases[] = {
        {1, 0, L"USD EUR CAD GHC "},  {29, 1, L"GBP USD EUR CAD "}, {31, 1, L"GHC GBP USD EUR "},
        {31, 0, L"GHC GBP USD EUR "}, {-1, 0, L"GHC GBP USD EUR "}, {83, 0, L"GHC GBP USD EUR "},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(cc->PushRecent(c.tableIndex), c.result) << c.tableIndex;
        EXPECT_EQ(Recent(), c.recent) << c.tableIndex;
    }
    EXPECT_EQ(cc->SelectSourceCurrency(kJpy, 1), 1);
    EXPECT_EQ(Recent(), L"JPY GHC GBP USD ");
    EXPECT_EQ(cc->SelectTargetCurrency(kVnd, 0), 1);
    EXPECT_EQ(Recent(), L"JPY GHC GBP USD ");
    // List index 2 is GBP at this moment, so the target becomes table index 29. GBP is already
    // listed and the order stays.
    EXPECT_EQ(cc->SelectTargetCurrency(2, 1), 1);
    EXPECT_EQ(cc->GetTargetIndex(), 29);
    EXPECT_EQ(Recent(), L"JPY GHC GBP USD ");

    // A reload resets the recent list but keeps both selections, which are reported by table index
    // and so do not depend on the order of that list.
    LoadFile("[Conversions]\n", 1);
    EXPECT_EQ(Recent(), L"USD EUR CAD GHC ");
    EXPECT_EQ(cc->GetSourceIndex(), 44);
    EXPECT_EQ(cc->GetTargetIndex(), 29);
}

TEST_F(CurrencyConverterTest, ResultTextParts)
{
    cc->LoadCurrencies();
    // With an exponent, part 1 is cut to ten digits and part 2 drops the "e" and a plus sign but
    // keeps a minus. Without one, part 1 is the whole text, uncut even at twelve digits, and part
    // 2 is empty. Dividing 1e308 by the small rate of VND exceeds the range of a double, hence
    // infinity.
    const struct {
        int source;
        int target;
        const wchar_t* amount;
        const wchar_t* whole;
        const wchar_t* mantissa;
        const wchar_t* exponent;
    } kCases[] = {
        {kUsd, kUsd, L"1234567890123456", L"1.23456789012346e+015", L"1.234567890", L"015"},
        {kUsd, kUsd, L"1.5e-12", L"1.5e-012", L"1.5", L"-012"},
        {kUsd, kUsd, L"-2.5e20", L"-2.5e+020", L"-2.5", L"020"},
        {kUsd, kUsd, L"100000000000", L"100000000000", L"100000000000", L""},
        {kUsd, kVnd, L"1e308", L"infinity", L"infinity", L""},
        {kUsd, kVnd, L"-1e308", L"-infinity", L"-infinity", L""},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(Convert(c.source, c.target, c.amount), c.whole) << c.amount;
        EXPECT_EQ(Result(1), c.mantissa) << c.amount;
        EXPECT_EQ(Result(2), c.exponent) << c.amount;
        EXPECT_EQ(Result(3), L"<untouched>") << c.amount;
    }
}

TEST_F(CurrencyConverterTest, NullBuffersAndAmountsAreRefused)
{
    cc->LoadCurrencies();
    // Sets a known result first, so the check after the refused calls shows that a null amount
    // left the old one in place.
    Convert(kEur, kUsd, L"10");
    wchar_t a[CurrencyConverter::kTextSize], b[CurrencyConverter::kTextSize];
    EXPECT_EQ(cc->GetEntry(kUsd, nullptr, a, b), 0);
    EXPECT_EQ(cc->GetEntry(kUsd, a, nullptr, b), 0);
    EXPECT_EQ(cc->GetEntry(kUsd, a, b, nullptr), 0);
    EXPECT_EQ(cc->GetRateText(kUsd, nullptr), 0);
    EXPECT_EQ(cc->GetResultText(nullptr, 0), 0);
    EXPECT_EQ(cc->GetDownloadAddress(nullptr), 0);
    EXPECT_EQ(cc->SetAmount(nullptr), 0);
    EXPECT_EQ(Result(0), L"16.427");
    EXPECT_EQ(cc->SetAmount(L"nan"), 1);
    EXPECT_EQ(Result(0), L"0") << "no number: converts as 0, like an error word";
    EXPECT_EQ(cc->SetAppFolder(nullptr), 0);
    // 200 characters is the longest folder accepted. The accepted one comes last because it
    // replaces the test folder.
    EXPECT_EQ(cc->SetAppFolder(std::wstring(201, L'a').c_str()), 0);
    EXPECT_EQ(cc->SetAppFolder(std::wstring(200, L'a').c_str()), 1);
}

}  // namespace
