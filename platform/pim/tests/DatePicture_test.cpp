// Dates read back from the texts the system writes with every short-date picture its locales offer.
#include "platform/pim/DatePicture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// Global because EnumDateFormatsW hands its callback nothing but the picture, so there is no
// argument to carry a list.
std::vector<std::wstring> g_pictures;

// Appends a copy of the picture; returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectPicture(LPWSTR picture)
{
    g_pictures.push_back(picture);
    return TRUE;
}

// The zeroed buffer makes a failed call come back as an empty string, which the round-trip test
// asserts against before it reads anything back.
std::wstring Written(LCID locale, const std::wstring& picture, const SYSTEMTIME& date)
{
    wchar_t text[256] = {};
    GetDateFormatW(locale, 0, &date, picture.c_str(), text, 256);
    return text;
}

// UTF-8 for the failure messages, which are narrow strings. The length -1 converts up to and
// including the terminator, so out ends properly.
std::string Narrow(const std::wstring& text)
{
    char out[512] = {};
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out, sizeof(out), nullptr, nullptr);
    return out;
}

// Every short-date picture of these locales (month names, quoted text, eras, years of two digits among them),
// each date of every month written and read back.
TEST(DatePicture, EveryShortDatePictureOfTheLocalesReadsBackAsTheDateItWrote)
{
    const LCID locales[] = {
        MAKELCID(0x0409, SORT_DEFAULT), MAKELCID(0x0809, SORT_DEFAULT), MAKELCID(0x0402, SORT_DEFAULT),
        MAKELCID(0x0407, SORT_DEFAULT), MAKELCID(0x0419, SORT_DEFAULT), MAKELCID(0x0411, SORT_DEFAULT),
        MAKELCID(0x0804, SORT_DEFAULT), MAKELCID(0x0412, SORT_DEFAULT), MAKELCID(0x040E, SORT_DEFAULT),
        MAKELCID(0x040C, SORT_DEFAULT), MAKELCID(0x0415, SORT_DEFAULT), MAKELCID(0x0426, SORT_DEFAULT),
        MAKELCID(0x0427, SORT_DEFAULT), MAKELCID(0x0405, SORT_DEFAULT), MAKELCID(0x040B, SORT_DEFAULT),
        MAKELCID(0x0404, SORT_DEFAULT), MAKELCID(0x042A, SORT_DEFAULT), MAKELCID(0x041F, SORT_DEFAULT),
        MAKELCID(0x0C0A, SORT_DEFAULT), MAKELCID(0x0413, SORT_DEFAULT), MAKELCID(0x041E, SORT_DEFAULT),
        MAKELCID(0x0401, SORT_DEFAULT), MAKELCID(0x040D, SORT_DEFAULT), MAKELCID(0x0429, SORT_DEFAULT),
        MAKELCID(0x0439, SORT_DEFAULT), MAKELCID(0x0408, SORT_DEFAULT)};
    int pictures = 0;
    for (LCID locale : locales) {
        // CollectPicture only appends, so without this the pictures of the previous locale would
        // be tried again under this one.
        g_pictures.clear();
        ASSERT_TRUE(EnumDateFormatsW(CollectPicture, locale, DATE_SHORTDATE)) << std::hex << locale;
        // And the user's own choices this test is about: month names, quoted text.
        g_pictures.insert(g_pictures.end(), {L"dd-MMM-yy", L"d.M.yyyy '\x0433.'", L"dddd, d MMMM yyyy 'y'''",
                                             L"yyyyMMdd"});
        // In the added picture with 'y''' the doubled quote stands for one quote mark, so the text
        // written ends in y' and the reader has to match that too.
        for (const std::wstring& picture : g_pictures) {
            ++pictures;
            // With a two-digit picture such as dd-MMM-yy the years are written 26, 00 and 99, and
            // each must come back in its own century. The days cover one and two digits, and 28
            // exists in every month, so no combination is an invalid date.
            for (WORD year : {WORD(2026), WORD(2000), WORD(1999)})
                for (WORD month = 1; month <= 12; ++month)
                    for (WORD day : {WORD(1), WORD(9), WORD(10), WORD(28)}) {
                        // The weekday field stays 0; GetDateFormatW works out the weekday name
                        // from the date itself.
                        const SYSTEMTIME date = {year, month, 0, day, 0, 0, 0, 0};
                        const std::wstring text = Written(locale, picture, date);
                        SYSTEMTIME read = {};
                        // The locale appears in decimal here, so 0x0409 reads 1033, while the
                        // enumeration failure above prints it in hexadecimal.
                        const std::string what = "locale " + std::to_string(locale) + ", picture \"" +
                                                 Narrow(picture) + "\", text \"" + Narrow(text) + "\"";
                        ASSERT_FALSE(text.empty()) << what;
                        // A refusal ends the whole test, since the fields of read would mean
                        // nothing; a wrong field below is only recorded and the loop goes on.
                        ASSERT_TRUE(ReadDateInPicture(text, locale, picture, &read)) << what;
                        EXPECT_EQ(year, read.wYear) << what;
                        EXPECT_EQ(month, read.wMonth) << what;
                        EXPECT_EQ(day, read.wDay) << what;
                    }
        }
    }
    EXPECT_GT(pictures, 2 * int(std::size(locales)));
}

// Texts the picture does not write are refused, whatever they share with it.
TEST(DatePicture, TextsThePictureDoesNotWriteAreRefused)
{
    const LCID english = MAKELCID(0x0409, SORT_DEFAULT);
    // Each text comes close to its picture and breaks it in one way. 18 December 2026 is a Friday,
    // so "Monday" contradicts the date, and "Dez" is no English month abbreviation. A single M
    // writes 12 without a zero in front, which rules out "012".
    const struct {
        const char* what;
        const wchar_t* picture;
        const wchar_t* text;
    } cases[] = {
        {"a day past the month", L"M/d/yyyy", L"2/30/2026"},
        {"month 13", L"M/d/yyyy", L"13/1/2026"},
        {"text after the date", L"M/d/yyyy", L"12/18/2026x"},
        {"a cut year", L"M/d/yyyy", L"12/18/"},
        {"another separator", L"M/d/yyyy", L"12.18.2026"},
        {"no month of that name", L"dd-MMM-yy", L"18-Dez-26"},
        {"the quoted text left out", L"d.M.yyyy '\x0433.'", L"18.12.2026"},
        {"the quoted text otherwise", L"d.M.yyyy '\x0433.'", L"18.12.2026 r."},
        {"a weekday that is not the date's", L"dddd, MMMM d, yyyy", L"Monday, December 18, 2026"},
        {"leading zeros the picture does not write", L"M/d/yyyy", L"012/18/2026"},
        {"year 0", L"M/d/yyyy", L"12/18/0"},
    };
    // Only the refusal is checked, not what read holds afterwards.
    for (const auto& c : cases) {
        SYSTEMTIME read = {};
        EXPECT_FALSE(ReadDateInPicture(c.text, english, c.picture, &read)) << c.what;
    }
}

} // namespace
