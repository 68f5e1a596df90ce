// Round trips of the calculator's registry values under a throw-away key of the test device.
#include "RegistryStore.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

namespace {

// Writes values through RegistryStore and reads them back, with the plain registry API as a second
// witness where the stored form matters. Calls return 1 for success and 0 for failure, and a
// failed read leaves the caller's buffer as it was. All keys lie under one root that the fixture
// deletes before and after each test, so no test sees another's values.
const wchar_t kRoot[] = L"SOFTWARE\\Zantrel\\AbacorTest";
const wchar_t kCalculator[] = L"SOFTWARE\\Zantrel\\AbacorTest\\Calculator";
const wchar_t kMemory[] = L"SOFTWARE\\Zantrel\\AbacorTest\\Memory";

// Deleting the root takes its subkeys along; when it does not exist, the call merely returns an
// error that is ignored.
class RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, kRoot); }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kRoot); }
    RegistryStore store;
};

// A batch reads what plain reads do, and a write inside it is read back, also from a key that was missing.
TEST_F(RegistryStoreTest, ABatchReadsTheSameValuesAndSeesItsOwnWrites)
{
    ASSERT_EQ(store.WriteDword(kCalculator, L"CalcBase", 16), 1);
    // The batch is not passed to the store: it works from its construction to the end of the test,
    // and the same store calls run under it.
    RegistryReadBatch batch;
    uint32_t value = 0;
    ASSERT_EQ(store.ReadDword(kCalculator, L"CalcBase", &value), 1);
    EXPECT_EQ(value, 16u);
    EXPECT_EQ(store.ReadDword(kCalculator, L"Missing", &value), 0);
    // This miss must not be remembered, because the key is created a few lines further on.
    EXPECT_EQ(store.ReadDword(kMemory, L"Memory1", &value), 0) << "the key does not exist yet";
    {
        // The inner batch ends with this block while the outer one goes on, and the reads after it
        // must still work.
        RegistryReadBatch inner;  // changes nothing
        ASSERT_EQ(store.WriteString(kMemory, L"Memory1", L"42"), 1);
    }
    wchar_t text[8] = {};
    uint32_t capacity = 8;
    ASSERT_EQ(store.ReadString(kMemory, L"Memory1", text, &capacity), 1) << "the key made inside the batch";
    EXPECT_STREQ(text, L"42");
    // Overwrites a value that this batch has already read as 16; a remembered copy would show up
    // as the old number.
    ASSERT_EQ(store.WriteDword(kCalculator, L"CalcBase", 10), 1);
    ASSERT_EQ(store.ReadDword(kCalculator, L"CalcBase", &value), 1);
    EXPECT_EQ(value, 10u);
}

TEST_F(RegistryStoreTest, RoundTripsTheCalculatorValues)
{
    const std::pair<const wchar_t*, uint32_t> kValues[] = {
        {L"CalcBase", 16}, {L"Notation", 3}, {L"RepeatedEquals", 0}, {L"CalcMode", 4}, {L"StackSize", 20}};
    for (const auto& v : kValues)
        ASSERT_EQ(store.WriteDword(kCalculator, v.first, v.second), 1) << v.first;
    // Reading starts only after all five are written, so a write that spoiled a neighbour in the
    // same key would show.
    for (const auto& v : kValues) {
        // A start value that none of the entries has; with 0 a read that stored nothing would pass
        // for RepeatedEquals.
        uint32_t read = 12345;
        ASSERT_EQ(store.ReadDword(kCalculator, v.first, &read), 1) << v.first;
        EXPECT_EQ(read, v.second) << v.first;
    }

    ASSERT_EQ(store.WriteString(kMemory, L"Memory1", L"-1.5e-005"), 1);
    wchar_t text[20] = {};
    uint32_t capacity = 20;
    ASSERT_EQ(store.ReadString(kMemory, L"Memory1", text, &capacity), 1);
    EXPECT_STREQ(text, L"-1.5e-005");
    EXPECT_EQ(capacity, 20u);  // the byte size reported: 9 characters and the terminator

    // The eight raw bytes go in and out unconverted, so exact comparison of the doubles is right.
    const double kDouble = 1234.5678;
    ASSERT_EQ(store.WriteBinary(kRoot, L"WSTest_Real", &kDouble, sizeof kDouble), 1);
    double read = 0;
    uint32_t size = sizeof read;
    ASSERT_EQ(store.ReadBinary(kRoot, L"WSTest_Real", &read, &size), 1);
    EXPECT_EQ(read, kDouble);
    EXPECT_EQ(size, 8u);
}

TEST_F(RegistryStoreTest, MissingKeysAndValuesLeaveTheOutputAlone)
{
    uint32_t value = 77;
    EXPECT_EQ(store.ReadDword(L"SOFTWARE\\Zantrel\\AbacorTest\\Nowhere", L"CalcBase", &value), 0);
    EXPECT_EQ(value, 77u);
    HKEY key;
    // The failed read must not have created the key it looked for.
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Zantrel\\AbacorTest\\Nowhere", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    ASSERT_EQ(store.WriteDword(kCalculator, L"CalcBase", 2), 1);
    EXPECT_EQ(store.ReadDword(kCalculator, L"Missing", &value), 0);
    EXPECT_EQ(value, 77u);
    wchar_t text[8] = L"default";
    uint32_t capacity = 8;
    EXPECT_EQ(store.ReadString(kCalculator, L"Missing", text, &capacity), 0);
    EXPECT_STREQ(text, L"default");
    // The value exists, so the 0 comes from the null output pointer alone; a null text is likewise
    // refused for writing.
    EXPECT_EQ(store.ReadDword(kCalculator, L"CalcBase", nullptr), 0);
    EXPECT_EQ(store.WriteString(kCalculator, L"Text", nullptr), 0);
}

TEST_F(RegistryStoreTest, StringCapacityIsPassedInBytes)
{
    ASSERT_EQ(store.WriteString(kMemory, L"Empty", L""), 1);
    HKEY key;
    // Asks the registry directly for type and size, with no data buffer. An empty text is stored
    // as a real value of 2 bytes, its terminator.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kMemory, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExW(key, L"Empty", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, DWORD(REG_SZ));
    EXPECT_EQ(size, 2u);

    ASSERT_EQ(store.WriteString(kMemory, L"Memory2", L"255"), 1);
    wchar_t text[256] = {};
    uint32_t capacity = 256;
    ASSERT_EQ(store.ReadString(kMemory, L"Memory2", text, &capacity), 1);
    EXPECT_STREQ(text, L"255");
    // On return the capacity holds the bytes read: three characters and the terminator, 4 * 2 = 8.
    EXPECT_EQ(capacity, 8u);

    // A stored text longer than the buffer fails and leaves the buffer as it was.
    ASSERT_EQ(store.WriteString(kMemory, L"Long", L"0123456789012345678901234"), 1);
    // The stored 25 characters and terminator take 52 bytes, while this buffer has 40.
    wchar_t small[20] = L"keep";
    uint32_t smallCapacity = 20;
    EXPECT_EQ(store.ReadString(kMemory, L"Long", small, &smallCapacity), 0);
    EXPECT_STREQ(small, L"keep");
}

TEST_F(RegistryStoreTest, OutOfRangeValuesAreReadUnchanged)
{
    // The store passes numbers through without a range check, so limits such as the stack size are
    // up to whoever reads the value.
    ASSERT_EQ(store.WriteDword(kCalculator, L"StackSize", 0xFFFFFFFFu), 1);
    uint32_t value = 0;
    ASSERT_EQ(store.ReadDword(kCalculator, L"StackSize", &value), 1);
    EXPECT_EQ(value, 0xFFFFFFFFu);
}

}  // namespace
