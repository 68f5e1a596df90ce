// Location records: equality and the root-key numbers of the profile.
#include "explorer/core/NavRecord.h"

#include <gtest/gtest.h>

namespace {

NAVRECORD Nav(int kind, int param, const wchar_t* path)
{
    NAVRECORD nav;
    nav.kind = kind;
    nav.param = param;
    nav.path = path;
    return nav;
}

} // namespace

// A match is exact: case and a trailing backslash both count, and equal paths under different
// kinds or root keys differ. A default-made record equals kind 0, parameter 0 and an empty path.
TEST(NavRecord, CompareNeedsKindParameterAndPathEqual)
{
    // Root keys are handle-typed constants, while the record keeps its parameter as an int. The
    // cast through LONG_PTR narrows them in a defined way, and the roots stay distinct.
    const int hklm = (int)(LONG_PTR)HKEY_LOCAL_MACHINE;
    const int hkcu = (int)(LONG_PTR)HKEY_CURRENT_USER;
    struct Case {
        NAVRECORD a, b;
        BOOL same;
    } cases[] = {
        {Nav(2, 0, L"\\My Documents"), Nav(2, 0, L"\\My Documents"), TRUE},
        {Nav(2, 0, L"\\My Documents"), Nav(2, 0, L"\\Windows"), FALSE},
        {Nav(2, 0, L"\\My Documents"), Nav(2, 0, L"\\my documents"), FALSE},
        {Nav(2, 0, L"\\Temp"), Nav(2, 0, L"\\Temp\\"), FALSE},
        {Nav(2, 0, L""), Nav(14, 0, L""), FALSE},
        {Nav(11, hklm, L"Software"), Nav(11, hklm, L"Software"), TRUE},
        {Nav(11, hklm, L"Software"), Nav(11, hkcu, L"Software"), FALSE},
        {Nav(10, hklm, L""), Nav(11, hklm, L""), FALSE},
        {NAVRECORD(), Nav(0, 0, L""), TRUE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.same, CompareNavRecord(c.a, c.b)) << c.a.kind << " " << c.b.kind;
        // The same pair with its sides swapped, since the comparison must not depend on the order
        // of its arguments.
        EXPECT_EQ(c.same, CompareNavRecord(c.b, c.a)) << c.a.kind << " " << c.b.kind;
    }
}

// The numbers do not follow the handle values: HKEY_CURRENT_USER is 0x80000001 but has number 3,
// and HKEY_LOCAL_MACHINE is 0x80000002 with number 2. A mapping by arithmetic on the handle would
// therefore fail.
TEST(NavRecord, RootKeyNumbersBothWays)
{
    struct Case {
        HKEY root;
        int index;
    } cases[] = {
        {HKEY_CLASSES_ROOT, 1},
        {HKEY_LOCAL_MACHINE, 2},
        {HKEY_CURRENT_USER, 3},
        {HKEY_USERS, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.index, RootKeyToIndex(c.root));
        EXPECT_EQ(c.root, IndexToRootKey(c.index));
    }
    // Keys without a number give 0, and 0 in turn gives a null key in the loop below, so "no root"
    // survives the trip in both directions.
    for (HKEY other : {HKEY(nullptr), HKEY_CURRENT_CONFIG, HKEY_PERFORMANCE_DATA})
        EXPECT_EQ(0, RootKeyToIndex(other));
    for (int other : {-1, 0, 5, 100}) EXPECT_EQ(nullptr, IndexToRootKey(other)) << other;
}
