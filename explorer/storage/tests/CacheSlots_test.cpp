// The slot tables both caches share: lookups and slot choices, with key 0 standing only for a free slot.
#include "explorer/storage/CacheSlots.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Checks a table that holds its keys first and their counts after them, through a lookup and a
// slot choice that may change the counts. One test runs both calls on a separate table per case;
// the other chains a hit, a victim and a fill on one table, so the later steps start from the
// counts left before.
const CSlotPolicy kPolicy = {3, 20, 1, 1};

struct SlotCase {
    const char* what;
    std::vector<DWORD> table;  // n keys, then n counts
    DWORD key;
    int found;                 // FindSlot
    SlotChoice choice;         // ChooseSlot
    DWORD slot;                // the slot ChooseSlot gives
};

TEST(CacheSlots, LookupsAndChoicesFollowTheTable)
{
    const SlotCase cases[] = {
        {"key 0 in an empty table", {0, 0, 0, 0, 0, 0}, 0, -1, eSlotFree, 0},
        {"key 0 beside used slots", {7, 0, 9, 20, 0, 20}, 0, -1, eSlotFree, 1},
        {"key 0 in a full table", {7, 8, 9, 20, 5, 20}, 0, -1, eSlotVictim, 1},
        {"a cached key", {7, 8, 0, 20, 20, 0}, 8, 1, eSlotHit, 1},
        {"a new key takes the first free slot", {7, 0, 0, 20, 0, 0}, 5, -1, eSlotFree, 1},
        {"a new key in a full table replaces the first least counted", {7, 8, 9, 21, 20, 20}, 5, -1, eSlotVictim, 1},
        {"no slots", {}, 5, -1, eSlotNone, 0},
    };
    for (const SlotCase& c : cases) {
        // A copy, because ChooseSlot writes to the counts and the cases are const.
        std::vector<DWORD> table = c.table;
        const DWORD slots = (DWORD)table.size() / 2;
        EXPECT_EQ(c.found, FindSlot(table.data(), slots, c.key)) << c.what;
        DWORD slot = 0;
        EXPECT_EQ(c.choice, ChooseSlot(table.data(), slots, c.key, kPolicy, &slot)) << c.what;
        EXPECT_EQ(c.slot, slot) << c.what;
    }
}

TEST(CacheSlots, HitsRaiseTheCountAndVictimsAgeEveryCount)
{
    std::vector<DWORD> table = {7, 8, 21, 20};
    DWORD slot = 0;
    ASSERT_EQ(eSlotHit, ChooseSlot(table.data(), 2, 8, kPolicy, &slot));
    // The hit adds the policy's 3 to the count of slot 1: 20 becomes 23.
    EXPECT_EQ((std::vector<DWORD>{7, 8, 21, 23}), table);
    ASSERT_EQ(eSlotVictim, ChooseSlot(table.data(), 2, 5, kPolicy, &slot));
    // Slot 0 has the lower count, 21 against 23; choosing it also takes 1 off both.
    EXPECT_EQ(0u, slot);
    EXPECT_EQ((std::vector<DWORD>{7, 8, 20, 22}), table);
    // ChooseSlot left key 7 in place; the new key enters here.
    FillSlot(table.data(), 2, slot, 5, kPolicy);
    EXPECT_EQ((std::vector<DWORD>{5, 8, 20, 22}), table);
}

} // namespace
