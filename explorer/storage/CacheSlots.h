// Slot tables of the FAT-sector and cluster caches: n keys (0 = free) followed by n reference counts.
#pragma once
#include <windows.h>

// The key of a free slot; it is never found and never hits, so key 0 is never taken from the cache.
constexpr DWORD kFreeSlot = 0;

struct CSlotPolicy {
    DWORD hitIncrease;  // added when a key already cached is placed again
    DWORD countNew;     // count of a newly filled slot
    DWORD ageDecrease;  // times every count drops by one when a slot must be freed
    DWORD minAge;       // counts never drop below this
};

enum SlotChoice {
    eSlotHit,     // the key is cached; its count was raised
    eSlotFree,    // a free slot
    eSlotVictim,  // the least-counted slot, chosen before every count aged
    eSlotNone,    // the table has no slots
};

// Index of the slot holding key, or -1 (always for kFreeSlot).
int FindSlot(const DWORD* table, DWORD slots, DWORD key);
// Chooses where key goes; *slot receives the index for every choice but eSlotNone. kFreeSlot never hits.
SlotChoice ChooseSlot(DWORD* table, DWORD slots, DWORD key, const CSlotPolicy& policy, DWORD* slot);
// Gives a slot to key with the new count.
void FillSlot(DWORD* table, DWORD slots, DWORD slot, DWORD key, const CSlotPolicy& policy);
