// Raw registry helpers and the settings accessors, against the device registry.
#include "explorer/core/CfgAccess.h"
#include "explorer/core/RegEnumSink.h"
#include "explorer/core/RegistryHelpers.h"
#include "platform/wince/DeviceRegistry.h"

#include "platform/testing/Printers.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// Checks the registry layer from single values up to whole batches: typed reads and writes, keys,
// enumeration into a sink, the settings accessors that build their paths from the current profile,
// and scopes that put off flushing or keep keys open. The helpers take root, path and value name
// on each call, so what lasts between calls is the registry itself, the current profile name and
// any open batch. Where a test needs a state the helpers would not produce, or a change made
// behind their back, it calls the system functions directly.
const wchar_t* const kTestKey = L"Software\\FvRegTest";

class RegistryHelpers : public ::testing::Test {
protected:
    // Clears both trees first, so leftovers of an earlier or aborted run cannot matter; the delete
    // results are ignored because the keys may not exist.
    void SetUp() override
    {
        CeRegDeleteKey(HKEY_CURRENT_USER, kTestKey);
        CeRegDeleteKey(HKEY_LOCAL_MACHINE, L"Software\\Kessrow");
        // An empty name selects the profile called Default.
        SetCurrentProfileName(L"");
    }
    void TearDown() override { CeRegDeleteKey(HKEY_CURRENT_USER, kTestKey); }

    // Stores any mix of type, bytes and size without the helpers' own rules; the size is in bytes.
    // A failed ASSERT here leaves only this function, not the test that called it.
    void SetRaw(const wchar_t* name, DWORD type, const void* data, DWORD size)
    {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, CeRegCreateKeyEx(HKEY_CURRENT_USER, kTestKey, KEY_ALL_ACCESS, &key, nullptr));
        RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
};

// Keeps what the enumerators report, keyed by name, so the checks do not depend on the order in
// which the registry lists things.
struct RecordingSink : CRegEnumSink {
    std::vector<CString> keys;
    std::map<CString, std::pair<BYTE, DWORD>> values;  // name -> (code, registry type)
    std::map<CString, DWORD> sizes;
    std::vector<CString> unnamed;
    BOOL EnumRegKey(REGENUMITEM* item) override
    {
        // Subkeys carry the kind code 11, which sets them apart from the codes given to values.
        EXPECT_EQ(11, item->bKind);
        keys.push_back(item->pszName);
        return FALSE;  // the enumerators go on regardless
    }
    BOOL EnumRegValue(REGENUMITEM* item, DWORD type) override
    {
        values[item->pszName] = {item->bKind, type};
        sizes[item->pszName] = item->dwSize;
        if (item->bUnnamed) unnamed.push_back(item->pszName);
        return FALSE;
    }
};

} // namespace

TEST_F(RegistryHelpers, DwordAndStringRoundTripWithTypeChecks)
{
    DWORD d = 99;
    EXPECT_FALSE(ReadRegDword(d, kTestKey, L"missing", HKEY_CURRENT_USER));
    // A failed read sets the output to 0; the 99 from before does not survive.
    EXPECT_EQ(0u, d);
    ASSERT_TRUE(WriteRegDword(0xDEADBEEF, kTestKey, L"num", HKEY_CURRENT_USER)) << "the key is created";
    ASSERT_TRUE(ReadRegDword(d, kTestKey, L"num", HKEY_CURRENT_USER));
    EXPECT_EQ(0xDEADBEEFu, d);

    CString s = L"junk";
    ASSERT_TRUE(WriteRegString(L"hello", kTestKey, L"text", HKEY_CURRENT_USER));
    ASSERT_TRUE(ReadRegString(s, kTestKey, L"text", HKEY_CURRENT_USER));
    EXPECT_EQ(CString(L"hello"), s);

    // Another type than the one asked for reads as missing.
    EXPECT_FALSE(ReadRegDword(d, kTestKey, L"text", HKEY_CURRENT_USER));
    // The output held 0xDEADBEEF, so this shows that a type mismatch clears it too.
    EXPECT_EQ(0u, d);
    EXPECT_FALSE(ReadRegString(s, kTestKey, L"num", HKEY_CURRENT_USER));
    EXPECT_TRUE(s.IsEmpty());
    // 14 bytes are the six characters and the terminator. The value is well formed, and its type
    // alone makes the string read fail.
    SetRaw(L"expand", REG_EXPAND_SZ, L"%TEMP%", 14);
    EXPECT_FALSE(ReadRegString(s, kTestKey, L"expand", HKEY_CURRENT_USER));
    WORD shortValue = 7;
    // Here the type is right and only the size is wrong, so the reader has to check both.
    SetRaw(L"short", REG_DWORD, &shortValue, sizeof shortValue);
    EXPECT_FALSE(ReadRegDword(d, kTestKey, L"short", HKEY_CURRENT_USER)) << "a DWORD of 2 bytes is broken";
}

TEST_F(RegistryHelpers, StringsOfAnyLengthReadWhole)
{
    // 511 characters and a terminator fill 512 exactly and 512 go one over, so a fixed buffer of
    // that size would fail here; 40000 is far beyond it.
    for (int length : {511, 512, 600, 40000}) {
        const CString text(L'x', length);
        ASSERT_TRUE(WriteRegString(text, kTestKey, L"text", HKEY_CURRENT_USER));
        CString s;
        EXPECT_TRUE(ReadRegString(s, kTestKey, L"text", HKEY_CURRENT_USER)) << length;
        EXPECT_EQ(text, s) << length;
    }
    const wchar_t unterminated[] = {L'a', L'b', L'c'};
    // Stores 6 bytes without a null. The registry returns them as they are, so the reader must end
    // the string itself.
    SetRaw(L"bare", REG_SZ, unterminated, sizeof unterminated);
    CString s;
    EXPECT_TRUE(ReadRegString(s, kTestKey, L"bare", HKEY_CURRENT_USER));
    EXPECT_EQ(CString(L"abc"), s) << "stored without a terminator";
}

TEST_F(RegistryHelpers, MultiStrings)
{
    CStringArray in;
    in.Add(L"a");
    in.Add(L"bc");
    ASSERT_TRUE(WriteRegMultiString(in, kTestKey, L"multi", HKEY_CURRENT_USER));
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, CeRegOpenKeyEx(HKEY_CURRENT_USER, kTestKey, 0, KEY_READ, &key));
    BYTE raw[32];
    DWORD type = 0, size = sizeof raw;
    RegQueryValueExW(key, L"multi", nullptr, &type, raw, &size);
    RegCloseKey(key);
    EXPECT_EQ((DWORD)REG_MULTI_SZ, type);
    ASSERT_EQ(12u, size) << "a, null, b, c, null and the empty string that ends the list";
    const wchar_t expected[] = {L'a', 0, L'b', L'c', 0, 0};
    EXPECT_EQ(0, memcmp(expected, raw, 12));

    CStringArray out;
    // Reading replaces the array's contents; otherwise the count below would be 3.
    out.Add(L"stale");
    ASSERT_TRUE(ReadRegMultiString(out, kTestKey, L"multi", HKEY_CURRENT_USER));
    ASSERT_EQ(2, out.GetSize());
    EXPECT_EQ(CString(L"a"), out[0]);
    EXPECT_EQ(CString(L"bc"), out[1]);

    ASSERT_TRUE(WriteRegMultiString(CStringArray(), kTestKey, L"multi", HKEY_CURRENT_USER));
    // An empty list that is stored reads as success with no entries, unlike the missing key below,
    // which fails.
    ASSERT_TRUE(ReadRegMultiString(out, kTestKey, L"multi", HKEY_CURRENT_USER));
    EXPECT_EQ(0, out.GetSize());
    EXPECT_FALSE(ReadRegMultiString(out, L"Software\\FvRegTest\\none", L"multi", HKEY_CURRENT_USER));
}

TEST_F(RegistryHelpers, KeysCreateCountDelete)
{
    // A missing key gives -1, which keeps it apart from a key without subkeys, 0.
    EXPECT_EQ(-1, CountRegSubKeys(kTestKey, HKEY_CURRENT_USER));
    // 0 means the key was created and 1 that it was there already; a failure gives 2, as a later
    // test shows.
    EXPECT_EQ(0, CreateRegKey(L"Software\\FvRegTest\\one", HKEY_CURRENT_USER));
    EXPECT_EQ(1, CreateRegKey(L"Software\\FvRegTest\\one", HKEY_CURRENT_USER));
    EXPECT_EQ(0, CreateRegKey(L"Software\\FvRegTest\\two\\deep", HKEY_CURRENT_USER));
    // The call before also made the key between, two. Only direct subkeys count: one and two, not
    // deep.
    EXPECT_EQ(2, CountRegSubKeys(kTestKey, HKEY_CURRENT_USER));
    EXPECT_TRUE(DeleteRegKey(kTestKey, L"two", HKEY_CURRENT_USER)) << "a key with subkeys is deleted whole";
    EXPECT_EQ(1, CountRegSubKeys(kTestKey, HKEY_CURRENT_USER));
    EXPECT_FALSE(DeleteRegKey(kTestKey, L"two", HKEY_CURRENT_USER));

    WriteRegDword(1, kTestKey, L"v", HKEY_CURRENT_USER);
    // An empty value name addresses the key's default value, which DeleteRegDefaultValue removes
    // below.
    WriteRegString(L"default", kTestKey, L"", HKEY_CURRENT_USER);
    EXPECT_TRUE(DeleteRegValue(kTestKey, L"v", HKEY_CURRENT_USER));
    EXPECT_FALSE(DeleteRegValue(kTestKey, L"v", HKEY_CURRENT_USER));
    EXPECT_TRUE(DeleteRegDefaultValue(kTestKey, HKEY_CURRENT_USER));
    CString s;
    EXPECT_FALSE(ReadRegString(s, kTestKey, L"", HKEY_CURRENT_USER));
}

TEST_F(RegistryHelpers, EnumerationOfKeysAndValues)
{
    CreateRegKey(L"Software\\FvRegTest\\k1", HKEY_CURRENT_USER);
    CreateRegKey(L"Software\\FvRegTest\\k2", HKEY_CURRENT_USER);
    WriteRegDword(5, kTestKey, L"dw", HKEY_CURRENT_USER);
    WriteRegString(L"unnamed", kTestKey, L"", HKEY_CURRENT_USER);
    SetRaw(L"none", REG_NONE, "", 0);
    BYTE bin[3] = {1, 2, 3};
    SetRaw(L"bin", REG_BINARY, bin, 3);
    DWORD be = 1;
    SetRaw(L"be", REG_DWORD_BIG_ENDIAN, &be, 4);
    SetRaw(L"ms", REG_MULTI_SZ, L"x\0", 4);
    const CString longName(L'n', 300), longestName(L'm', 16383);
    SetRaw(longName, REG_DWORD, &be, 4);
    SetRaw(longestName, REG_DWORD, &be, 4);

    RecordingSink sink;
    // Both enumerations feed the same sink, one filling its keys and the other its values.
    EnumRegSubKeysAt(kTestKey, HKEY_CURRENT_USER, &sink);
    EnumRegValuesAt(kTestKey, HKEY_CURRENT_USER, &sink);
    EXPECT_EQ(2u, sink.keys.size());
    using V = std::pair<BYTE, DWORD>;
    // The first number is the enumerator's own code, not the registry type: a REG_DWORD gets 1 and
    // a REG_SZ gets 5.
    EXPECT_EQ(V(1, REG_DWORD), sink.values[L"dw"]);
    // The default value has no name of its own and is listed under this text; bUnnamed tells it
    // from a value really called that.
    EXPECT_EQ(V(5, REG_SZ), sink.values[L"<NO NAME>"]);
    EXPECT_EQ(V(0, REG_NONE), sink.values[L"none"]);
    EXPECT_EQ(V(3, REG_BINARY), sink.values[L"bin"]);
    EXPECT_EQ(V(2, REG_DWORD_BIG_ENDIAN), sink.values[L"be"]);
    EXPECT_EQ(V(7, REG_MULTI_SZ), sink.values[L"ms"]);
    EXPECT_EQ(V(1, REG_DWORD), sink.values[longName]) << "names of 260 characters and more are listed";
    EXPECT_EQ(V(1, REG_DWORD), sink.values[longestName]) << "up to the registry's 16,383";
    // The six short entries and the two long names: none is missing, and none was cut into a name
    // of its own.
    EXPECT_EQ(8u, sink.values.size());
    EXPECT_EQ(3u, sink.sizes[L"bin"]);
    EXPECT_EQ(std::vector<CString>{L"<NO NAME>"}, sink.unnamed) << "only the unnamed value is marked";

    // Without a sink, or for a key that does not exist, enumeration reports failure.
    EXPECT_FALSE(EnumRegSubKeysAt(kTestKey, HKEY_CURRENT_USER, nullptr));
    EXPECT_FALSE(EnumRegValuesAt(L"Software\\FvRegTest\\absent", HKEY_CURRENT_USER, &sink));
    EXPECT_TRUE(DeleteRegValue(kTestKey, longName, HKEY_CURRENT_USER));
    EXPECT_FALSE(RegValueExists(kTestKey, longName, HKEY_CURRENT_USER));
}

TEST_F(RegistryHelpers, RawValuesOfAnyTypeAndSizeAndTheReasonOfAFailure)
{
    std::vector<wchar_t> large(40000, L'x');
    large.back() = 0;
    // The size is in bytes: 40000 characters of two bytes make 80000, the terminator included.
    ASSERT_TRUE(WriteRegValue(kTestKey, L"large", HKEY_CURRENT_USER, REG_EXPAND_SZ, large.data(),
                              (DWORD)(large.size() * sizeof(wchar_t))));
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(ReadRegValue(kTestKey, L"large", HKEY_CURRENT_USER, type, data));
    EXPECT_EQ((DWORD)REG_EXPAND_SZ, type);
    EXPECT_EQ(large.size() * sizeof(wchar_t), data.size());
    EXPECT_TRUE(RegValueExists(kTestKey, L"large", HKEY_CURRENT_USER));
    EXPECT_FALSE(RegValueExists(kTestKey, L"absent", HKEY_CURRENT_USER));
    // A null pointer is accepted with size 0, and the value then exists with no data.
    ASSERT_TRUE(WriteRegValue(kTestKey, L"empty", HKEY_CURRENT_USER, REG_BINARY, nullptr, 0));
    ASSERT_TRUE(ReadRegValue(kTestKey, L"empty", HKEY_CURRENT_USER, type, data));
    EXPECT_EQ((DWORD)REG_BINARY, type);
    // The buffer held 80000 bytes from the read before, so an empty value has to clear it.
    EXPECT_TRUE(data.empty());

    // Cleared before each call, so the code checked afterwards must have been set by that call.
    SetLastError(0);
    EXPECT_FALSE(ReadRegValue(kTestKey, L"absent", HKEY_CURRENT_USER, type, data));
    EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, GetLastError());
    SetLastError(0);
    EXPECT_FALSE(DeleteRegKey(kTestKey, L"absent", HKEY_CURRENT_USER));
    EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, GetLastError());
    SetLastError(0);
    // The root is not an open key, so creation fails with 2 and the reason is left in the last
    // error.
    EXPECT_EQ(2, CreateRegKey(L"x", reinterpret_cast<HKEY>(static_cast<LONG_PTR>(0x7A000001))));
    EXPECT_EQ((DWORD)ERROR_INVALID_HANDLE, GetLastError());
}

TEST_F(RegistryHelpers, AccessorsUseTheAppAndProfileKeys)
{
    EXPECT_EQ(CString(L"Software\\Kessrow\\Ferrovane"), GetAppKeyPath());
    EXPECT_EQ(CString(L"Software\\Kessrow\\Ferrovane\\Default"), GetProfileKeyPath());
    EXPECT_EQ(CString(L"Default"), GetCurrentProfileName());

    ASSERT_TRUE(CfgWriteDword(L"Probe", 42));
    DWORD d = 0;
    // Reads the value back by its full path, which proves where the accessor put it: in the
    // profile's key under HKEY_LOCAL_MACHINE.
    ASSERT_TRUE(ReadRegDword(d, L"Software\\Kessrow\\Ferrovane\\Default", L"Probe", HKEY_LOCAL_MACHINE));
    EXPECT_EQ(42u, d);

    // Switching the profile also stores its name in the application key, and profile paths built
    // from now on end in the new name.
    SetCurrentProfile(L"Travel");
    CString stored;
    ASSERT_TRUE(ReadRegString(stored, GetAppKeyPath(), L"CurrentProfile", HKEY_LOCAL_MACHINE));
    EXPECT_EQ(CString(L"Travel"), stored);
    EXPECT_EQ(CString(L"Software\\Kessrow\\Ferrovane\\Travel"), GetProfileKeyPath());
    EXPECT_FALSE(CfgReadDword(d, L"Probe", 7)) << "the new profile has no such value yet";
    // The output gets the caller's default although the call returns FALSE, so the result only
    // tells whether a stored value was found.
    EXPECT_EQ(7u, d);
    CString s;
    EXPECT_FALSE(CfgReadString(s, L"Nothing", L"fallback"));
    EXPECT_EQ(CString(L"fallback"), s);

    ASSERT_TRUE(CfgWriteAppString(L"AppText", L"t"));
    ASSERT_TRUE(CfgReadAppString(s, L"AppText", L""));
    EXPECT_EQ(CString(L"t"), s);
    ASSERT_TRUE(CfgWriteAppDword(L"AppNum", 3));
    ASSERT_TRUE(CfgReadAppDword(d, L"AppNum", 0));
    EXPECT_EQ(3u, d);
    EXPECT_FALSE(CfgReadAppDword(d, L"AppText", 11)) << "wrong type falls back to the default";
    EXPECT_EQ(11u, d);
    // The profile name is shared by the whole process, so later tests should not inherit Travel.
    SetCurrentProfileName(L"");
}

TEST_F(RegistryHelpers, ValuesStoredAlreadyAreNotWrittenAgainAndBatchesFlushOnce)
{
    ASSERT_TRUE(WriteRegDword(7, kTestKey, L"num", HKEY_CURRENT_USER));
    ASSERT_TRUE(WriteRegString(L"same", kTestKey, L"text", HKEY_CURRENT_USER));
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, CeRegOpenKeyEx(HKEY_CURRENT_USER, kTestKey, 0, KEY_NOTIFY, &key));
    // Manual reset: once signalled it stays so until watch resets it, so a change is not lost
    // before the wait.
    HANDLE changed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Asks for one notice of the next value change in the key and returns at once. It has to be
    // armed before the writes it should see.
    auto watch = [&] {
        ResetEvent(changed);
        ASSERT_EQ(ERROR_SUCCESS, RegNotifyChangeKeyValue(key, FALSE, REG_NOTIFY_CHANGE_LAST_SET, changed, TRUE));
    };
    // The counter runs on through the whole process, so only differences from this value mean
    // anything.
    const int flushes = RegFlushCount();
    watch();
    EXPECT_TRUE(WriteRegDword(7, kTestKey, L"num", HKEY_CURRENT_USER));
    EXPECT_TRUE(WriteRegString(L"same", kTestKey, L"text", HKEY_CURRENT_USER));
    // Waits the full 200 ms for a change that must not come. As nothing was written, the watch
    // stays armed and serves the next write too.
    EXPECT_EQ((DWORD)WAIT_TIMEOUT, WaitForSingleObject(changed, 200)) << "the same values are not written";
    EXPECT_EQ(flushes, RegFlushCount());

    // Equal bytes of another type, or another value, are written and flushed.
    const DWORD seven = 7;
    // The four bytes equal the stored ones and only the type differs, so the check for an
    // unchanged value must compare types as well.
    EXPECT_TRUE(WriteRegValue(kTestKey, L"num", HKEY_CURRENT_USER, REG_BINARY, &seven, sizeof seven));
    EXPECT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(changed, 2000));
    EXPECT_EQ(flushes + 1, RegFlushCount());
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(ReadRegValue(kTestKey, L"num", HKEY_CURRENT_USER, type, data));
    EXPECT_EQ((DWORD)REG_BINARY, type);

    // A batch flushes once at its end, nested or not, and not at all when nothing was written.
    {
        CRegFlushBatch outer;
        EXPECT_TRUE(WriteRegDword(1, kTestKey, L"a", HKEY_CURRENT_USER));
        {
            CRegFlushBatch inner;
            EXPECT_TRUE(WriteRegString(L"b", kTestKey, L"b", HKEY_CURRENT_USER));
            EXPECT_TRUE(DeleteRegValue(kTestKey, L"text", HKEY_CURRENT_USER));
        }
        // Still the count from before the batch: neither the two writes, the deletion nor the end
        // of the inner batch has flushed.
        EXPECT_EQ(flushes + 1, RegFlushCount());
    }
    // Three changes, one flush, made when the outermost batch ended.
    EXPECT_EQ(flushes + 2, RegFlushCount());
    DWORD a = 0;
    EXPECT_TRUE(ReadRegDword(a, kTestKey, L"a", HKEY_CURRENT_USER));
    EXPECT_EQ(1u, a);
    {
        CRegFlushBatch idle;
        // The value 1 is stored already, so this batch has nothing to flush.
        EXPECT_TRUE(WriteRegDword(1, kTestKey, L"a", HKEY_CURRENT_USER));
    }
    EXPECT_EQ(flushes + 2, RegFlushCount());
    CloseHandle(changed);
    RegCloseKey(key);
}

TEST_F(RegistryHelpers, AReadBatchOpensEachKeyOnceAndSeesChanges)
{
    const CString sub = CString(kTestKey) + L"\\sub";
    ASSERT_TRUE(WriteRegDword(1, kTestKey, L"a", HKEY_CURRENT_USER));
    ASSERT_TRUE(WriteRegString(L"two", kTestKey, L"b", HKEY_CURRENT_USER));
    ASSERT_TRUE(WriteRegDword(3, sub, L"c", HKEY_CURRENT_USER));
    DWORD d = 0;
    CString text;
    {
        CRegReadBatch outer;
        {
            CRegReadBatch inner;
            EXPECT_TRUE(ReadRegDword(d, kTestKey, L"a", HKEY_CURRENT_USER));
            EXPECT_TRUE(ReadRegString(text, kTestKey, L"b", HKEY_CURRENT_USER));
            EXPECT_TRUE(RegValueExists(kTestKey, L"a", HKEY_CURRENT_USER));
            // Three calls on the same key, yet one key is kept.
            EXPECT_EQ(1, RegReadBatchKeyCount()) << "one key for the values of one key";
            EXPECT_FALSE(ReadRegDword(d, CString(kTestKey) + L"\\missing", L"a", HKEY_CURRENT_USER));
            EXPECT_TRUE(ReadRegDword(d, sub, L"c", HKEY_CURRENT_USER));
            EXPECT_EQ(2, RegReadBatchKeyCount()) << "a missing key is not held open";
        }
        EXPECT_EQ(2, RegReadBatchKeyCount()) << "the outer batch keeps the keys";
        // The comma runs the read first and then yields the output for the comparison.
        EXPECT_EQ(1u, (ReadRegDword(d, kTestKey, L"a", HKEY_CURRENT_USER), d));
        EXPECT_EQ(CString(L"two"), (ReadRegString(text, kTestKey, L"b", HKEY_CURRENT_USER), text));

        // A value set by other means is read through the kept key.
        const DWORD five = 5;
        // Goes through a handle of its own. The batch keeps keys, not values, so the next read
        // must fetch the 5.
        SetRaw(L"a", REG_DWORD, &five, sizeof five);
        EXPECT_TRUE(ReadRegDword(d, kTestKey, L"a", HKEY_CURRENT_USER));
        EXPECT_EQ(5u, d);

        // A key deleted and made anew through the helpers is read afresh.
        ASSERT_TRUE(DeleteRegKey(kTestKey, L"sub", HKEY_CURRENT_USER));
        // Deleting one key drops all those kept, from 2 to 0, so no read can go through a handle
        // to a deleted key.
        EXPECT_EQ(0, RegReadBatchKeyCount());
        // This failed read happens inside the batch, so the write below must also undo the memory
        // of the missing key.
        EXPECT_FALSE(ReadRegDword(d, sub, L"c", HKEY_CURRENT_USER));
        ASSERT_TRUE(WriteRegDword(4, sub, L"c", HKEY_CURRENT_USER));
        EXPECT_TRUE(ReadRegDword(d, sub, L"c", HKEY_CURRENT_USER));
        EXPECT_EQ(4u, d);
        // Only sub has been opened again since the deletion; reading b below brings back the
        // second.
        EXPECT_EQ(1, RegReadBatchKeyCount());

        // Values written and deleted through the helpers are seen through the kept keys.
        ASSERT_TRUE(WriteRegString(L"three", kTestKey, L"b", HKEY_CURRENT_USER));
        EXPECT_EQ(CString(L"three"), (ReadRegString(text, kTestKey, L"b", HKEY_CURRENT_USER), text));
        ASSERT_TRUE(DeleteRegValue(kTestKey, L"b", HKEY_CURRENT_USER));
        EXPECT_FALSE(ReadRegString(text, kTestKey, L"b", HKEY_CURRENT_USER));
        EXPECT_EQ(2, RegReadBatchKeyCount());
    }
    // The reads after this point work without a batch and find the same values.
    EXPECT_EQ(0, RegReadBatchKeyCount()) << "the last batch closes its keys";
    EXPECT_TRUE(ReadRegDword(d, sub, L"c", HKEY_CURRENT_USER));
    EXPECT_EQ(4u, d);
}

TEST_F(RegistryHelpers, AReadBatchRemembersAMissingKeyUntilTheHelpersCreateOne)
{
    const CString missing = CString(kTestKey) + L"\\later";
    DWORD d = 0;
    {
        CRegReadBatch batch;
        // The first failed lookup is what the batch remembers for this path.
        EXPECT_FALSE(ReadRegDword(d, missing, L"a", HKEY_CURRENT_USER));
        // Made by other means, the key stays missing for the batch: it is not opened again for each value.
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, CeRegCreateKeyEx(HKEY_CURRENT_USER, missing, KEY_ALL_ACCESS, &key, nullptr));
        const DWORD seven = 7;
        RegSetValueExW(key, L"a", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seven), sizeof seven);
        RegCloseKey(key);
        // The value 7 exists by now, but the remembered miss answers before the registry is asked;
        // RegValueExists follows the same rule.
        EXPECT_FALSE(ReadRegDword(d, missing, L"a", HKEY_CURRENT_USER));
        EXPECT_FALSE(RegValueExists(missing, L"a", HKEY_CURRENT_USER));
        // A key the helpers make may be any key found missing: they are all looked up again.
        ASSERT_TRUE(WriteRegDword(1, CString(kTestKey) + L"\\other", L"b", HKEY_CURRENT_USER));
        // Creating the unrelated key made the batch forget its misses, so this read finds the 7
        // stored directly above.
        EXPECT_TRUE(ReadRegDword(d, missing, L"a", HKEY_CURRENT_USER));
        EXPECT_EQ(7u, d);
        // A value written into a key found missing is read back.
        EXPECT_FALSE(ReadRegDword(d, CString(kTestKey) + L"\\new", L"c", HKEY_CURRENT_USER));
        // The read just before recorded this path as missing, so the write has to cancel that for
        // the next read to return 9.
        ASSERT_TRUE(WriteRegDword(9, CString(kTestKey) + L"\\new", L"c", HKEY_CURRENT_USER));
        EXPECT_TRUE(ReadRegDword(d, CString(kTestKey) + L"\\new", L"c", HKEY_CURRENT_USER));
        EXPECT_EQ(9u, d);
    }
}
