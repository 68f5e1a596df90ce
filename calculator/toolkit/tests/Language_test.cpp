// Tests of the calculator language: string-id mapping for the eight languages and the "Locale" value.
#include "Language.h"
#include "RegistryStore.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// Checks how Language picks its language and shifts string ids by it. The language comes from the
// stored "Locale" value or, without one, from the user's locale, and LocalizeStringId then uses it
// unless a call names another. Load reads the registry once per object, so a test that stores a
// new value needs a new Language to see it.
const wchar_t kAppKey[] = L"SOFTWARE\\Zantrel\\Abacor";

// Removes the value on both sides of each test, since it lies under the user's real key and would
// decide what the next Load finds. A value that is already missing is no error here.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override { RegDeleteKeyValueW(HKEY_CURRENT_USER, kAppKey, L"Locale"); }
    void TearDown() override { RegDeleteKeyValueW(HKEY_CURRENT_USER, kAppKey, L"Locale"); }
};

TEST_F(LanguageTest, MapsStringIdsForEveryLanguage)
{
    struct Case {
        int language;
        unsigned id;
        unsigned mapped;
    };
    // Ids up to 1000 gain language * 1000: 7 * 1000 + 378 = 7378, and 1000 itself becomes 8000,
    // while 1001 and 1500 stay. English (9) and the out-of-range 300 change nothing.
    const Case kCases[] = {
        {9, 378, 378},     {3, 378, 3378},   {4, 378, 4378},   {7, 378, 7378},   {10, 378, 10378},
        {12, 378, 12378},  {16, 378, 16378}, {22, 378, 22378}, {22, 1500, 1500}, {7, 1000, 8000},
        {7, 1001, 1001},   {300, 378, 378},  {5, 378, 5378},   {12, 0, 12000},
    };
    Language language;
    for (const Case& c : kCases)
        EXPECT_EQ(language.LocalizeStringId(c.id, c.language), c.mapped) << c.language << " " << c.id;
    EXPECT_EQ(language.LocalizeStringId(378), 378u);  // English at construction
}

TEST_F(LanguageTest, TakesThePrimaryLanguageOfTheUserLocale)
{
    struct Case {
        const wchar_t* text;
        uint32_t language;
    };
    // The text is a hexadecimal locale id whose low ten bits are the primary language: 0816 gives
    // 0x16 = 22, and 0c0c gives 12 just as 040c does. Languages without a table, such as 0411,
    // give 9, as do empty and null texts.
    const Case kCases[] = {
        {L"040c", 12}, {L"0c0c", 12}, {L"0411", 9}, {L"0407", 7},  {L"0c07", 7},  {L"0409", 9}, {L"0403", 3},
        {L"0804", 4},  {L"0c0a", 10}, {L"0410", 16}, {L"0816", 22}, {L"0419", 9}, {L"", 9},     {nullptr, 9},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Language::FromLocaleLanguageText(c.text), c.language) << (c.text ? c.text : L"null");
}

TEST_F(LanguageTest, LoadsTheStoredLocaleOnceAndWritesNewOnes)
{
    RegistryStore store;
    ASSERT_EQ(store.WriteDword(kAppKey, L"Locale", 7), 1);
    Language language;
    language.Load();
    EXPECT_EQ(language.GetLanguage(), 7u);
    EXPECT_EQ(language.LocalizeStringId(378), 7378u);

    ASSERT_EQ(store.WriteDword(kAppKey, L"Locale", 12), 1);
    language.Load();
    EXPECT_EQ(language.GetLanguage(), 7u);  // only the first call reads

    // SetLanguage both writes the registry value and switches the mapping of this object at once.
    language.SetLanguage(22);
    uint32_t stored = 0;
    ASSERT_EQ(store.ReadDword(kAppKey, L"Locale", &stored), 1);
    EXPECT_EQ(stored, 22u);
    EXPECT_EQ(language.LocalizeStringId(378), 22378u);
}

TEST_F(LanguageTest, StoredLocalesWithoutStringTablesFallBackToEnglish)
{
    RegistryStore store;
    // 5 is refused here although LocalizeStringId shifts ids for it when it is passed directly.
    for (uint32_t stored : {5u, 0u, 8u, 300u, 0xFFFFFFFFu}) {
        ASSERT_EQ(store.WriteDword(kAppKey, L"Locale", stored), 1);
        Language language;
        language.Load();
        EXPECT_EQ(language.GetLanguage(), 9u) << stored;
        EXPECT_EQ(language.LocalizeStringId(378), 378u) << stored;
    }
}

TEST_F(LanguageTest, FallsBackToTheUserLocaleWithoutAStoredValue)
{
    // The test device runs with LANG=en_US.UTF-8: an English (United States) user locale, 0409.
    wchar_t text[16] = {};
    ASSERT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ILANGUAGE, text, 16), 0);
    ASSERT_STREQ(text, L"0409");
    Language language;
    language.Load();
    EXPECT_EQ(language.GetLanguage(), 9u);
}

}  // namespace
