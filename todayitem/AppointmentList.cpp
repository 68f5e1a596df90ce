/*
 * Keeps owned copies of appointments in a fixed array, sorted by a start key that Insert computes
 * afresh for each comparison. Slots below count_ hold records and the rest are null, which Clear
 * restores after deleting.
 */
#include "AppointmentList.h"

#include "platform/pim/CivilDate.h"

namespace {

// Start as seconds since year 1 (a record the calendar could not date sorts first).
long long StartKey(const AppointmentRecord& r)
{
    if (!IsValidCivilTime(r.start)) return -1;
    return CivilToDays(r.start.wYear, r.start.wMonth, r.start.wDay) * 86400 + r.start.wHour * 3600 +
           r.start.wMinute * 60 + r.start.wSecond;
}

} // namespace

void AppointmentList::Clear()
{
    for (int i = 0; i < count_; ++i) {
        delete records_[i];
        records_[i] = nullptr;
    }
    count_ = 0;
}

int AppointmentList::Insert(const AppointmentRecord* record)
{
    if (!record || count_ >= kCapacity) return 0;
    const long long key = StartKey(*record);
    // The <= passes over equal keys, so of two 9:00 appointments the one inserted first stays
    // first.
    int at = 0;
    while (at < count_ && StartKey(*records_[at]) <= key) ++at;
    // Shifts from the end down, so no pointer is overwritten before it has moved.
    for (int i = count_; i > at; --i) records_[i] = records_[i - 1];
    records_[at] = new AppointmentRecord(*record);
    ++count_;
    return 1;
}

const AppointmentRecord* AppointmentList::Get(int index) const
{
    return index >= 0 && index < count_ ? records_[index] : nullptr;
}
