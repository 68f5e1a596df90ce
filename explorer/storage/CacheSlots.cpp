// Reference-counted slot choice shared by the FAT-sector and cluster caches.
#include "explorer/storage/CacheSlots.h"

// Finds or picks a slot for a key in one pass, noting the first free slot and the least-counted
// one on the way. ChooseSlot never writes a key, so after a free slot or a victim the caller
// stores its data and calls FillSlot.
int FindSlot(const DWORD* table, DWORD slots, DWORD key)
{
    if (key == kFreeSlot) return -1;
    for (DWORD i = 0; i < slots; ++i)
        if (table[i] == key) return (int)i;
    return -1;
}

SlotChoice ChooseSlot(DWORD* table, DWORD slots, DWORD key, const CSlotPolicy& policy, DWORD* slot)
{
    DWORD* counts = table + slots;
    int free = -1, least = -1;
    for (DWORD i = 0; i < slots; ++i) {
        if (table[i] == key && key != kFreeSlot) {
            counts[i] += policy.hitIncrease;
            *slot = i;
            return eSlotHit;
        }
        if (table[i] == kFreeSlot) {
            if (free < 0) free = (int)i;
        } else if (least < 0 || counts[i] < counts[least]) {
            least = (int)i;
        }
    }
    if (free >= 0) {
        *slot = (DWORD)free;
        return eSlotFree;
    }
    if (least < 0) return eSlotNone;
    // Counts 5, 2, 9 with ageDecrease 3 and minAge 1 become 2, 1, 6, and slot 1 is the victim.
    for (DWORD i = 0; i < slots; ++i)
        for (DWORD a = 0; a < policy.ageDecrease; ++a)
            if (counts[i] > policy.minAge) --counts[i];
    *slot = (DWORD)least;
    return eSlotVictim;
}

void FillSlot(DWORD* table, DWORD slots, DWORD slot, DWORD key, const CSlotPolicy& policy)
{
    table[slot] = key;
    table[slots + slot] = policy.countNew;
}
