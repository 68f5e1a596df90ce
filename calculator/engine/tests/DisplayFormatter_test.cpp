// Tests of the display formatter: four notations, length limits, locale separators, currency.
#include "DisplayFormatter.h"

#include "Language.h"
#include "StringUtil.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Copies of the three texts the formatter writes: the complete display, and the same split at the
// exponent for a display that draws the two parts separately.
struct Shown {
    std::wstring full, mantissa, exponent;
};

// Sets user-locale values (as the registry's user locale values) and puts the old ones back.
class LocaleOverride {
public:
    // The old value is read and saved before the new one is written, so it can be put back even if
    // a later step of the test fails. The ASSERT leaves only this function; the test itself goes
    // on.
    void Set(LCTYPE type, const wchar_t* value)
    {
        wchar_t old[32] = {};
        GetLocaleInfoW(LOCALE_USER_DEFAULT, type, old, 32);
        saved_.push_back({type, old});
        ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, type, value)) << type;
    }
    // These settings belong to the user and outlive the process. A destructor restores them also
    // when an ASSERT ends the test early.
    ~LocaleOverride()
    {
        // Going backwards matters when one type is set twice: the value saved first, the user's
        // own, is then written last and wins.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            SetLocaleInfoW(LOCALE_USER_DEFAULT, it->first, it->second.c_str());
    }

private:
    std::vector<std::pair<LCTYPE, std::wstring>> saved_;
};

// The formatter and the language are reached through global getters and keep their state between
// calls. Destroying both after each test keeps a notation, a set of separators or a language from
// leaking into the next one.
class DisplayFormatterTest : public ::testing::Test {
protected:
    // A null name gives the handle of the running executable, here the test program.
    void SetUp() override { GetStringUtil()->SetInstance(GetModuleHandleW(nullptr)); }
    // Runs after the local variables of the test body are gone, so a LocaleOverride has already
    // restored the user's settings when the formatter that was used with them is destroyed. The
    // Locale value is deleted so that none stays behind in the registry.
    void TearDown() override
    {
        DestroyDisplayFormatter();
        DestroyLanguage();
        RegDeleteKeyValueW(HKEY_CURRENT_USER, L"SOFTWARE\\Zantrel\\Abacor", L"Locale");
    }

    // Sets the notation on each call, so the result does not depend on the rows formatted before.
    // The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    Shown Format(const wchar_t* text, int notation, int regional = 0, int limit = 13)
    {
        wchar_t full[DisplayFormatter::kTextSize], mantissa[DisplayFormatter::kTextSize],
            exponent[DisplayFormatter::kTextSize];
        DisplayFormatter* f = GetDisplayFormatter();
        EXPECT_EQ(f->SetNotation(notation), 1);
        EXPECT_EQ(f->FormatNumber(text, full, mantissa, exponent, regional, limit), 1);
        // The buffers are copied into strings here, so the result stays valid after they go out of
        // scope.
        return {full, mantissa, exponent};
    }
};

TEST_F(DisplayFormatterTest, FormatsInTheFourNotations)
{
    // One input and its three expected texts. The exponent part drops the plus sign but keeps a
    // minus and the three digits: 2.e+012 gives 012, and 1.5e-005 gives -005.
    struct Case {
        const wchar_t* text;
        int notation;
        const wchar_t* full;
        const wchar_t* mantissa;
        const wchar_t* exponent;
    };
    // With a limit of 13, the 12 digits of 100000000000 and their point just fit, while
    // 2000000000000 would need 14 characters and turns to an exponent. Engineering moves the point
    // in steps of three, so 0.5 becomes 500.e-003. An exponent still being typed, as in 1.5e, is
    // passed through whole with an empty exponent part.
    const Case kCases[] = {
        {L"5", kNotationNormal, L"5.", L"5.", L""},
        {L"0.3", kNotationNormal, L"0.3", L"0.3", L""},
        {L"100000000000", kNotationNormal, L"100000000000.", L"100000000000.", L""},
        {L"-100000000000", kNotationNormal, L"-100000000000.", L"-100000000000.", L""},
        {L"2000000000000", kNotationNormal, L"2.e+012", L"2.", L"012"},
        {L"0.666666666666667", kNotationNormal, L"0.66666666667", L"0.66666666667", L""},
        {L"0.333333333333333", kNotationNormal, L"0.333333333333", L"0.333333333333", L""},
        {L"-0.333333333333333", kNotationNormal, L"-0.333333333333", L"-0.333333333333", L""},
        // A leading "-" comes on top of the 13 characters also when the text is rounded up.
        {L"-0.666666666666667", kNotationNormal, L"-0.66666666667", L"-0.66666666667", L""},
        {L"-0.123456789017", kNotationNormal, L"-0.12345678902", L"-0.12345678902", L""},
        {L"-12.3456789012789", kNotationNormal, L"-12.3456789013", L"-12.3456789013", L""},
        {L"-0.000123456789016", kNotationNormal, L"-0.00012345679", L"-0.00012345679", L""},
        {L"-99999.9999999999", kNotationNormal, L"-100000.", L"-100000.", L""},
        {L"0.999999999999999", kNotationNormal, L"1.", L"1.", L""},
        {L"1.e+015", kNotationNormal, L"1.e+015", L"1.", L"015"},
        {L"1.5e-005", kNotationNormal, L"1.5e-005", L"1.5", L"-005"},
        {L"2", kNotationScientific, L"2", L"2", L""},
        {L"20", kNotationScientific, L"2.e+001", L"2.", L"001"},
        {L"0.5", kNotationScientific, L"5.e-001", L"5.", L"-001"},
        {L"123.45", kNotationScientific, L"1.2345e+002", L"1.2345", L"002"},
        {L"0.00123", kNotationScientific, L"1.23e-003", L"1.23", L"-003"},
        {L"-1", kNotationScientific, L"-1", L"-1", L""},
        {L"0", kNotationScientific, L"0.", L"0.", L""},
        {L"12345", kNotationEngineering, L"12.345e+003", L"12.345", L"003"},
        {L"0.5", kNotationEngineering, L"500.e-003", L"500.", L"-003"},
        {L"-123456", kNotationEngineering, L"-123.456e+003", L"-123.456", L"003"},
        {L"1.2345e-005", kNotationFixed, L"0.000012345", L"0.000012345", L""},
        // Fewer digits shown than the text holds: rounded, not cut (3.14159265358 and 12.24744871391).
        {L"3.14159265358979", kNotationFixed, L"3.14159265359", L"3.14159265359", L""},
        {L"9.99999999999999", kNotationFixed, L"10.", L"10.", L""},
        {L"12.2474487139159", kNotationNormal, L"12.24744871392", L"12.24744871392", L""},
        {L"1.e+015", kNotationFixed, L"1.e+015", L"1.", L"015"},
        {L"1.5e3", kNotationNormal, L"1.5e+003", L"1.5", L"003"},
        {L"1.5e", kNotationNormal, L"1.5e", L"1.5e", L""},
        // A typed exponent shows the value that will be used: fixed notation moves the point by it, and
        // a mantissa too long to stand beside the exponent is shown as the number it stands for.
        {L"2e5", kNotationFixed, L"200000.", L"200000.", L""},
        {L"1.5e3", kNotationFixed, L"1500.", L"1500.", L""},
        {L"-1.5e3", kNotationFixed, L"-1500.", L"-1500.", L""},
        {L"12.5e2", kNotationFixed, L"1250.", L"1250.", L""},
        {L"1.5e-3", kNotationFixed, L"0.0015", L"0.0015", L""},
        {L"125e-1", kNotationFixed, L"12.5", L"12.5", L""},
        {L"1234567890123e-2", kNotationNormal, L"12345678901.23", L"12345678901.23", L""},
        {L"-1234567890123e-2", kNotationNormal, L"-12345678901.23", L"-12345678901.23", L""},
        {L"1234567890123e-2", kNotationFixed, L"12345678901.2", L"12345678901.2", L""},
        {L"1234567890123e5", kNotationNormal, L"1.2345678901e+017", L"1.2345678901", L"017"},
        {L"123456789012e-20", kNotationNormal, L"1.2345678901e-009", L"1.2345678901", L"-009"},
        {L"12345678901e3", kNotationNormal, L"12345678901.e+003", L"12345678901.", L"003"},
        {L"2e5", kNotationNormal, L"2.e+005", L"2.", L"005"},
        {L"", kNotationNormal, L"", L"", L""},
    };
    // All three outputs are compared, since a correct full text does not prove that it was split
    // in the right place.
    for (const Case& c : kCases) {
        Shown s = Format(c.text, c.notation);
        EXPECT_EQ(s.full, c.full) << c.text << L" notation " << c.notation;
        EXPECT_EQ(s.mantissa, c.mantissa) << c.text << L" notation " << c.notation;
        EXPECT_EQ(s.exponent, c.exponent) << c.text << L" notation " << c.notation;
    }
}

TEST_F(DisplayFormatterTest, RefusesUnknownNotations)
{
    DisplayFormatter* f = GetDisplayFormatter();
    // A known notation is set first, so that a refused one can be seen to leave it in force.
    ASSERT_EQ(f->SetNotation(kNotationScientific), 1);
    for (int notation : {-1, 4, 99}) {
        EXPECT_EQ(f->SetNotation(notation), 0) << notation;
        EXPECT_EQ(f->GetNotation(), kNotationScientific) << notation;
    }
    // Formatting again shows that the kept notation is really used, not only reported. The null
    // pointers show that a caller may leave out the mantissa and the exponent.
    wchar_t full[DisplayFormatter::kTextSize];
    ASSERT_EQ(f->FormatNumber(L"20", full, nullptr, nullptr, 0, 13), 1);
    EXPECT_STREQ(full, L"2.e+001");
}

TEST_F(DisplayFormatterTest, ShowsErrorWordsInTheCurrentLanguage)
{
    // The input is the lower-case word the formatter recognises, and the output is the wording of
    // the current language. The whole word goes into the mantissa and the exponent stays empty,
    // whatever the notation.
    Shown s = Format(L"syntax error", kNotationNormal);
    EXPECT_EQ(s.full, L"Syntax Error");
    EXPECT_EQ(s.mantissa, L"Syntax Error");
    EXPECT_EQ(s.exponent, L"");
    EXPECT_EQ(Format(L"infinity", kNotationScientific).full, L"Infinity");
    EXPECT_EQ(Format(L"imaginary", kNotationFixed).full, L"Imaginary");
    // The minus sign is not part of the translated word; it is kept and put in front, which has to
    // work in each language, as with -Infini below.
    EXPECT_EQ(Format(L"-infinity", kNotationNormal).full, L"-Infinity");
    EXPECT_EQ(Format(L"-infinity", kNotationNormal).mantissa, L"-Infinity");
    EXPECT_EQ(Format(L"undefined", kNotationNormal).full, L"Undefined");
    // The formatter is not rebuilt here: the words must follow the language in force at the time
    // of the call.
    GetLanguage()->SetLanguage(7);
    EXPECT_EQ(Format(L"syntax error", kNotationNormal).full, L"Syntaxfehler");
    EXPECT_EQ(Format(L"undefined", kNotationNormal).full, L"Undefiniert");
    GetLanguage()->SetLanguage(12);
    EXPECT_EQ(Format(L"infinity", kNotationNormal).full, L"Infini");
    EXPECT_EQ(Format(L"-infinity", kNotationNormal).full, L"-Infini");
    // Returns 0 for a text that is not an error word, which tells a number from a message; the
    // outputs may be null.
    EXPECT_EQ(GetDisplayFormatter()->LocalizeErrorText(L"12", nullptr, nullptr, nullptr), 0);
}

TEST_F(DisplayFormatterTest, UsesLocaleSeparatorsWhereTheyFit)
{
    LocaleOverride locale;
    locale.Set(LOCALE_SDECIMAL, L",");
    locale.Set(LOCALE_STHOUSAND, L".");
    // The next GetDisplayFormatter then creates a new formatter, which starts with the separators
    // set above.
    DestroyDisplayFormatter();
    // Grouping applies only to the digits before the point, and a whole number keeps its trailing
    // decimal separator: 123 becomes 123 with a comma.
    EXPECT_EQ(Format(L"1234567.5", kNotationNormal, 1).full, L"1.234.567,5");
    EXPECT_EQ(Format(L"-123456", kNotationNormal, 1).full, L"-123.456,");
    EXPECT_EQ(Format(L"-1234", kNotationNormal, 1).full, L"-1.234,");
    EXPECT_EQ(Format(L"123", kNotationNormal, 1).full, L"123,");
    // Three group separators would make 16 characters of this number, over the limit of 13, so
    // they are left out. The 12 digits and the decimal comma fit exactly.
    EXPECT_EQ(Format(L"123456789012", kNotationNormal, 1).full, L"123456789012,");
    // The decimal separator is replaced in both the full text and the mantissa, so a display that
    // draws the parts separately agrees with the full text.
    Shown s = Format(L"20", kNotationScientific, 1);
    EXPECT_EQ(s.full, L"2,e+001");
    EXPECT_EQ(s.mantissa, L"2,");
    // Without the regional flag the same formatter writes a plain point and no groups, even though
    // the locale says otherwise.
    EXPECT_EQ(Format(L"1234567.5", kNotationNormal, 0).full, L"1234567.5");
}

TEST_F(DisplayFormatterTest, FormatsCurrencyAmounts)
{
    LocaleOverride locale;
    locale.Set(LOCALE_SDECIMAL, L",");
    locale.Set(LOCALE_STHOUSAND, L".");
    locale.Set(LOCALE_SCURRENCY, L"\x20AC");
    // Format 3 puts the symbol after the amount with a space between. The grouping 3;0 repeats
    // groups of three; both are fixed here because the expected text would otherwise depend on the
    // user's settings.
    locale.Set(LOCALE_ICURRENCY, L"3");
    locale.Set(LOCALE_SGROUPING, L"3;0");
    DestroyDisplayFormatter();
    DisplayFormatter* f = GetDisplayFormatter();
    wchar_t full[DisplayFormatter::kTextSize], mantissa[DisplayFormatter::kTextSize],
        exponent[DisplayFormatter::kTextSize];

    // The local form follows the locale in full, which includes filling up to two decimals: 1234.5
    // becomes 1.234,50.
    ASSERT_EQ(f->FormatLocalCurrency(L"1234.5", full, mantissa, exponent, 1, 13), 1);
    EXPECT_STREQ(full, L"1.234,50 \x20AC");
    EXPECT_STREQ(exponent, L"");

    // With a symbol passed in, the symbol goes in front and the digits stay as they are, with no
    // second decimal added.
    ASSERT_EQ(f->FormatCurrency(L"1234.5", L"$", full, mantissa, exponent, 0, 13), 1);
    EXPECT_STREQ(full, L"$1234.5");
    EXPECT_STREQ(mantissa, L"$1234.5");

    // Fifteen digits do not fit into 13 characters, so the amount turns to an exponent: the point
    // moves 14 places, which gives 014. The symbol belongs to the mantissa and is not repeated
    // before the exponent.
    ASSERT_EQ(f->FormatCurrency(L"123456789012345", L"$", full, mantissa, exponent, 1, 13), 1);
    EXPECT_STREQ(mantissa, L"$1.234567890");
    EXPECT_STREQ(exponent, L"014");
    EXPECT_STREQ(full, L"$1.234567890e+014");

    // Of the 20 letters of the symbol only the first 15, A to O, are used. The limit is raised to
    // 30 so that the length of the whole text is not what cuts it.
    ASSERT_EQ(f->FormatCurrency(L"5", L"ABCDEFGHIJKLMNOPQRST", full, mantissa, exponent, 0, 30), 1);
    EXPECT_STREQ(full, L"ABCDEFGHIJKLMNO5.");
    EXPECT_EQ(f->FormatCurrency(nullptr, L"$", full, mantissa, exponent, 0, 13), 0);
}

// These functions work on the text as it stands: LimitLength and SplitRaw do not reformat the
// digits, and FormatMoney changes its argument in place.
TEST_F(DisplayFormatterTest, LimitsSplitsAndRoundsMoney)
{
    DisplayFormatter* f = GetDisplayFormatter();
    wchar_t full[DisplayFormatter::kTextSize], mantissa[DisplayFormatter::kTextSize],
        exponent[DisplayFormatter::kTextSize];
    // 32 binary digits are far more than the 13 characters used elsewhere, but within the limit of
    // 50 passed here, and must come back unchanged.
    std::wstring binary(32, L'1');
    ASSERT_EQ(f->LimitLength(binary.c_str(), full, mantissa, exponent, 50), 1);
    EXPECT_EQ(full, binary);
    EXPECT_STREQ(exponent, L"");
    // One character over the limit. The text is replaced by a message and not shortened, because a
    // binary number with digits missing would read as a different number.
    std::wstring tooLong(51, L'1');
    ASSERT_EQ(f->LimitLength(tooLong.c_str(), full, mantissa, nullptr, 50), 1);
    EXPECT_STREQ(full, L"Display too large");
    EXPECT_STREQ(mantissa, L"Display too large");

    ASSERT_EQ(f->SplitRaw(L"1.e+015", full, mantissa, exponent), 1);
    EXPECT_STREQ(full, L"1.e+015");
    EXPECT_STREQ(mantissa, L"1.");
    EXPECT_STREQ(exponent, L"015");
    // The full text may be left out. Both minus signs survive, each in its own part: -2.5 and
    // -007.
    ASSERT_EQ(f->SplitRaw(L"-2.5e-007", nullptr, mantissa, exponent), 1);
    EXPECT_STREQ(mantissa, L"-2.5");
    EXPECT_STREQ(exponent, L"-007");

    // Money rounds half away from 0 at the third decimal; it was cut (35493.8175 showed 35493.81).
    const std::pair<const wchar_t*, const wchar_t*> kMoney[] = {
        {L"12", L"12.00"},          {L"12.3456", L"12.35"},  {L"12.3", L"12.3"},    {L"0.999", L"1.00"},
        {L"35493.8175", L"35493.82"}, {L"12.344999", L"12.34"}, {L"99.995", L"100.00"}, {L"-2.345", L"-2.35"},
        {L"-999.999", L"-1000.00"}, {L"0.004", L"0.00"},      {L"1.005", L"1.01"}};
    // Only the third decimal decides, so 12.344999 stays at 12.34 and is not first rounded to
    // 12.345. 1.005 has to give 1.01 although the nearest double lies slightly below it, so the
    // decimal digits must decide. One decimal, as in 12.3, is not filled up.
    for (const auto& m : kMoney) {
        // The text is copied into a writable buffer with room to spare, because the result can be
        // longer than the input: 12 becomes 12.00.
        wchar_t text[32];
        wcscpy(text, m.first);
        f->FormatMoney(text);
        EXPECT_STREQ(text, m.second) << m.first;
    }
    EXPECT_EQ(f->FormatNumber(nullptr, full, mantissa, exponent, 0, 13), 0);
}

// A rounding that carries into the next power keeps the notation's form: engineering exponents stay
// multiples of 3 with 1 to 999 before the point, scientific mantissas 1 to 9.99...; 0.999999999999999 showed
// 100.00000000e-002, 9.99999999999999e-100 100.00000000e-101 and, in scientific notation, 9.99999999999999
// showed 10.00000000000 without an exponent.
TEST_F(DisplayFormatterTest, RoundingIntoTheNextPowerKeepsTheNotation)
{
    // The rows hold values and not expected texts, since the test is about the form of the result:
    // its size, the range of its mantissa and its exponent. The different limits move the place
    // where the rounding happens.
    const struct {
        const char* what;
        const wchar_t* text;
        int notation;
        int limit;
        double value;  // the text rounded to the digits shown
    } kCases[] = {
        {"engineering, 1", L"0.999999999999999", kNotationEngineering, 13, 1},
        {"engineering, 1e5", L"99999.9999999999", kNotationEngineering, 13, 1e5},
        {"engineering, 1e14", L"99999999999999.9", kNotationEngineering, 14, 1e14},
        {"engineering, -1e-4", L"-9.99999999999999e-005", kNotationEngineering, 13, -1e-4},
        {"engineering, 1e-99", L"9.99999999999999e-100", kNotationEngineering, 15, 1e-99},
        {"engineering, 1e100", L"9.99999999999999e+099", kNotationEngineering, 13, 1e100},
        {"scientific, 10", L"9.99999999999999", kNotationScientific, 13, 10},
        {"scientific, 10 in 14 digits", L"9.99999999999999", kNotationScientific, 14, 10},
    };
    for (const auto& c : kCases) {
        const Shown s = Format(c.text, c.notation, 0, c.limit);
        // The value is rebuilt from the two parts, which catches a mantissa that was carried
        // without its exponent being adjusted, or the reverse.
        const double mantissa = std::wcstod(s.mantissa.c_str(), nullptr);
        // An empty exponent means 10 to the power 0. Base 10 is given explicitly because the
        // exponents have leading zeros, which base 0 would read as octal.
        const int exponent = s.exponent.empty() ? 0 : std::wcstol(s.exponent.c_str(), nullptr, 10);
        // The tolerance is relative, because the values run from 1e-99 to 1e100 and no fixed one
        // would suit both ends.
        EXPECT_NEAR(mantissa * std::pow(10.0, exponent), c.value, 1e-12 * std::fabs(c.value)) << c.what << ": " << s.full;
        const double size = std::fabs(mantissa);
        if (c.notation == kNotationEngineering) {
            // The remainder of a negative number is 0 only for multiples of 3 as well, so the
            // check also holds for -99.
            EXPECT_EQ(exponent % 3, 0) << c.what << ": " << s.full;
            // 1e14 has to appear as 100 with exponent 12, and 1e100 as 10 with exponent 99. A
            // mantissa of 1000 means that the carry was not passed on to the exponent.
            EXPECT_TRUE(size >= 1 && size < 1000) << c.what << ": " << s.full;
        } else {
            // The upper limit is exclusive: 9.99999999999999 rounds to 10, which must be shown as
            // 1 with exponent 1.
            EXPECT_TRUE(size >= 1 && size < 10) << c.what << ": " << s.full;
        }
    }
}

}  // namespace
